// Profiles are records of static zone memory, never freed: their console
// variables are registered by address and live for the whole run.
#include "game/d_prof.h"

#include <glib.h>

#include <cstring>
#include <initializer_list>
#include <new>

#include "core/console.h"
#include "core/z_zone.h"
#include "core/m_misc.h"
#include "core/v_video.h"
#include "core/w_wad.h"
#include "front/m_menu.h"
#include "front/m_menufn.h"
#include "game/d_clisrv.h"
#include "game/g_input.h"
#include "play/dstrings.h"
#include "render/r_draw.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "play/p_mobj.h"
#include "render/r_main.h"
#include "render/r_things.h"

// Keeps a linked list of named player profiles, gives them console variables for name, colour,
// skin and autoaim, and runs the menus that edit or pick one. PROF_Init puts "default" in the
// list, and later profiles come from PROF_HandleVAR or from the create menu, both through
// PROF_CreateProfile, which also rebuilds the table shared by the two choosers. A profile reaches
// a player through ApplyProfile, either when M_ProfilePrompt leads to M_ProfAccept or when a
// profile variable changes during a level. The choosers name a profile by text, so menu code looks
// it up again through them instead of keeping a pointer.
Profile* Profiles = nullptr;

namespace {

// Value table of both choosers: row i names the i-th profile.
PossibleValue* DynPossible = nullptr;
// Number of rows whose names are owned by the table, without the closing row. It must match the
// table, as the next rebuild frees exactly that many names.
int DynPossibleCount = 0;

// Pattern for one of a profile's variables: the last part of its console name, its default, and
// its table of allowed values, null for free text.
struct Template {
  const char* part;
  const char* defaultvalue;
  PossibleValue* values;
};
// Filled when first used: the colour table is only complete once the client
// variables are registered.
Template Templates(int i) {
  switch (i) {
    case PROFVAR_NAME: return {"name", "Player", nullptr};
    // Before the client variables fill the colour table there is none to
    // check against.
    case PROFVAR_COLOR: return {"color", "0", Color_cons_t[0].name ? Color_cons_t : nullptr};
    case PROFVAR_SKIN: return {"skin", "marine", nullptr};
    default: return {"autoaim", "1", CV_YesNo};
  }
}

// The profile a chooser names, its case ignored; NULL when none.
Profile* ProfileNamedByChooser(const ConsoleVariable* chooser) {
  // A chooser that is not registered yet may have no string; it is then treated as an empty name.
  const char* name = chooser->string ? chooser->string : "";
  for (Profile* p = Profiles; p; p = p->next) {
    if (g_ascii_strcasecmp(p->name, name) == 0) return p;
  }
  return nullptr;
}

// The player being given a profile by the chooser.
Player* ModPlayer = nullptr;

// Walks to the tail so that new profiles are appended and the list keeps its order of creation.
// Null when the list is empty.
Profile* Last() {
  Profile* p = Profiles;
  while (p && p->next) p = p->next;
  return p;
}

// Must run after a new profile is linked in, since the rows are copied from the list. It also puts
// both choosers back on the first profile, so a caller that wants the new one selected has to set
// the chooser afterwards, as M_AcceptNewProfile does.
void RebuildChoosers() {
  for (int i = 0; i < DynPossibleCount; ++i) g_free(const_cast<char*>(DynPossible[i].name));
  g_free(DynPossible);
  const int n = PROF_NumProfiles();
  DynPossible = g_new0(PossibleValue, n + 1);
  int i = 0;
  for (Profile* p = Profiles; p; p = p->next, ++i) DynPossible[i] = {i, g_strdup(p->name)};
  // A row with a null name closes the table. With no profiles this is row 0.
  DynPossible[n] = {0, nullptr};
  DynPossibleCount = n;
  // Both variables still point at the freed table until here, so they are redirected before CV_Set
  // is called on them.
  cv_prof_dynchooser.possiblevalues = DynPossible;
  cv_prof_ingamechooser.possiblevalues = DynPossible;
  // Straight to the first row; the change actions run only once registered.
  for (ConsoleVariable* v : {&cv_prof_dynchooser, &cv_prof_ingamechooser}) {
    if (v->string) CV_Set(v, DynPossible[0].name);
  }
}

// Applies the profile's settings to the player in slot `slot`.
void ApplyProfile(Profile* prof, int slot) {
  Player& p = players[slot];
  g_strlcpy(player_names[slot], prof->vars[PROFVAR_NAME].string ? prof->vars[PROFVAR_NAME].string : "",
            MAXPLAYERNAME);
  // Brings any value into 0 to 15, negative ones too: 18 gives 2, and -3 gives -3 + 16 = 13.
  p.skincolor = ((prof->vars[PROFVAR_COLOR].value % 16) + 16) % 16;
  // Without a body there are no flags to change yet, but the colour is still kept in the player
  // record.
  if (p.mo) {
    p.mo->flags = (p.mo->flags & ~MF_TRANSLATION) | (static_cast<uint32_t>(p.skincolor) << MF_TRANSSHIFT);
  }
  SetPlayerSkin(slot, prof->vars[PROFVAR_SKIN].string ? prof->vars[PROFVAR_SKIN].string : "marine");
  p.autoaim = prof->vars[PROFVAR_AUTOAIM].value;
}

}  // namespace

// Setting this one calls PROF_M_ChangeProfile, so the profile menu follows the choice. The in-game
// chooser has no such call and is read when M_ProfAccept runs.
ConsoleVariable cv_prof_dynchooser = {"prof_dynchooser", "default", CV_HIDDEN | CV_CALL, nullptr, PROF_M_ChangeProfile};
ConsoleVariable cv_prof_ingamechooser = {"prof_ingamechooser", "default", CV_HIDDEN, nullptr, nullptr};
ConsoleVariable cv_prof_tempname = {"prof_tempname", "", CV_HIDDEN, nullptr, nullptr};

// Works in place and changes ASCII letters alone; other bytes stay as they are.
char* StrLwr(char* text) {
  for (char* c = text; *c; ++c) {
    if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
  }
  return text;
}

int PROF_NumProfiles() {
  int n = 0;
  for (Profile* p = Profiles; p; p = p->next) ++n;
  return n;
}

Profile* PROF_GetNumber(int n) {
  Profile* p = Profiles;
  for (; p && n > 0; --n) p = p->next;
  // A negative n skips the loop and gives null. Past the end the result is null too: with two
  // profiles, n = 2 leaves p null, and n = 5 stops early with n still above 0.
  return n == 0 ? p : nullptr;
}

Profile* PROF_FindProfile(const char* name) {
  if (!name) return nullptr;
  for (Profile* p = Profiles; p; p = p->next) {
    // Case matters here, unlike in the chooser lookup. Names from PROF_HandleVAR and the create
    // menu are lower-cased before they arrive.
    if (strcmp(p->name, name) == 0) return p;
  }
  return nullptr;
}

// Returns the existing profile when the name is taken, and null when the list is full, so callers
// must check the result.
Profile* PROF_CreateProfile(const char* name) {
  char cut[PROFILENAMESIZE + 1];
  // Cut before the search, so that an overlong name finds the profile stored earlier under its
  // shortened form.
  g_strlcpy(cut, name ? name : "", sizeof cut);
  if (Profile* found = PROF_FindProfile(cut)) return found;
  // Profiles live for the whole run: a configuration naming endless new
  // ones must not use up the memory.
  if (PROF_NumProfiles() >= MAXPROFILES) {
    CONS_Printf("PROF_CreateProfile: no room for profile \"%s\" (at most %d)\n", cut, MAXPROFILES);
    return nullptr;
  }
  auto* prof = new (Z_Malloc(sizeof(Profile), PU_STATIC, nullptr)) Profile{};
  g_strlcpy(prof->name, cut, sizeof prof->name);
  if (Profile* last = Last()) {
    last->next = prof;
    prof->prev = last;
  } else {
    Profiles = prof;
  }
  for (int i = 0; i < NUMPROFVARS; ++i) {
    const Template t = Templates(i);
    ConsoleVariable& v = prof->vars[i];
    char* varname = g_strdup_printf("profile_%s_%s", prof->name, t.part);
    // The variable keeps a pointer to its name, so the text goes into static zone memory that
    // lasts as long as the profile. For "default" the names run from profile_default_name to
    // profile_default_autoaim.
    v.name = Z_StrDup(varname, PU_STATIC, nullptr);
    g_free(varname);
    v.defaultvalue = t.defaultvalue;
    v.flags = CV_SAVE | CV_CALL;
    v.possiblevalues = t.values;
    v.func = PROF_CVARWasChanged;
    CV_RegisterVar(&v);
  }
  RebuildChoosers();
  CONS_Printf("PROF_Init: Created profile \"%s\"!\n", prof->name);
  return prof;
}

// Takes a word such as "profile_bob_color" with its value and creates the profile if needed, so a
// setting can arrive before its profile exists. Words without the prefix are ignored.
void PROF_HandleVAR(const char* word, const char* value) {
  static const char prefix[] = "profile_";
  if (!word || strncmp(word, prefix, sizeof prefix - 1) != 0) return;
  const char* name = word + sizeof prefix - 1;
  // The first underscore ends the profile name, which therefore can't contain one itself.
  const char* under = strchr(name, '_');
  if (!under || under == name) return;  // no name, or no variable part
  const char* part = under + 1;
  size_t partlen = strcspn(part, " \t");
  if (partlen == 0) return;
  char profname[PROFILENAMESIZE + 1];
  // The size counts the terminator: for "bob_color" the underscore is at 3, so a size of 4 copies
  // "bob". A longer name is limited by the buffer.
  g_strlcpy(profname, name, MIN(sizeof profname, static_cast<size_t>(under - name) + 1));
  StrLwr(profname);
  // Leaves room for the terminator in partname.
  if (partlen > 23) partlen = 23;
  char partname[24];
  g_strlcpy(partname, part, partlen + 1);
  Profile* prof = PROF_CreateProfile(profname);
  if (!prof) return;
  char varname[64];
  g_snprintf(varname, sizeof varname, "profile_%s_%s", prof->name, partname);
  // A part that matches no variable sets nothing, though the profile has been created by then.
  if (ConsoleVariable* v = CV_FindVar(varname)) CV_Set(v, value ? value : "");
}

// The callback isn't told which variable changed, so it reapplies the profile of every local
// player in the game. Outside a level and during demo playback it does nothing.
void PROF_CVARWasChanged() {
  if (gamestate != GS_LEVEL || demoplayback) return;
  for (Profile* prof = Profiles; prof; prof = prof->next) {
    // The split-screen value is one less than the number of views: 0 checks just the first local
    // player.
    for (int i = 0; i <= cv_splitscreen.value && i < 4; ++i) {
      const int slot = consoleplayer[i];
      if (slot < 0 || slot >= MAXPLAYERS || !playeringame[slot]) continue;
      if (players[slot].profile == prof) ApplyProfile(prof, slot);
    }
  }
}

void PROF_Init() {
  CONS_Printf("PROF_Init: Initializing profile subsystem...\n");
  CV_RegisterVar(&cv_prof_tempname);
  // Created before the choosers are registered, so that their value table already holds the
  // "default" they start with.
  PROF_CreateProfile("default");
  CV_RegisterVar(&cv_prof_dynchooser);
  // Registered (hidden) so that it can be set like the other chooser.
  CV_RegisterVar(&cv_prof_ingamechooser);
}

// ---- The profile menus ------------------------------------------------------

#define TXT(id) (&UnicodeStrings[USTR_##id].text)

namespace {

constexpr uint32_t TEXTLINE = IT_STRING | IT_SPACE | IT_CENTER;
// ChooserItems stores the address of this pointer, so assigning a new text changes the menu row
// without touching the item.
const char* promptline = "";  // the chooser's second line, set by the prompt

MenuItem ChooserItems[] = {
    {TEXTLINE, nullptr, TXT(MENU_SELECTPROFILE_PLEASESELECT), nullptr, nullptr, nullptr, 0},
    {TEXTLINE, nullptr, &promptline, nullptr, nullptr, nullptr, 0},
    {IT_STRING | IT_CVAR, nullptr, TXT(MENU_SELECTPROFILE_PROFILE), nullptr, nullptr, "prof_ingamechooser", 0},
    {IT_STRING | IT_CALL, nullptr, TXT(MENU_SELECTPROFILE_ACCEPT), M_ProfAccept, nullptr, nullptr, 0},
};
MenuItem CreateItems[] = {
    {TEXTLINE, nullptr, TXT(MENU_CREATEPROFILE_PLEASENAME), nullptr, nullptr, nullptr, 0},
    {IT_STRING | IT_CVAR | IT_CV_STRING, nullptr, TXT(MENU_CREATEPROFILE_NAME), nullptr, nullptr, "prof_tempname", 0},
    {IT_STRING | IT_CALL, nullptr, TXT(MENU_CREATEPROFILE_ACCEPT), M_AcceptNewProfile, nullptr, nullptr, 0},
};
// Row numbers of ProfileItems. PROF_M_ChangeProfile writes through them, so the two must stay in
// the same order.
enum { PI_CREATE, PI_CHOOSER, PI_SPACE, PI_NAME, PI_COLOR, PI_SKIN, PI_AUTOAIM };
MenuItem ProfileItems[] = {
    {IT_STRING | IT_CALL, nullptr, TXT(MENU_PROFILES_CREATEPROFILE), M_CreateProfile, nullptr, nullptr, 0},
    {IT_STRING | IT_CVAR, nullptr, TXT(MENU_PROFILES_CURRENTPROFILE), nullptr, nullptr, "prof_dynchooser", 0},
    {IT_STRING | IT_SPACE, nullptr, TXT(MENU_NULLSPACE), nullptr, nullptr, nullptr, 0},
    {IT_STRING | IT_CVAR | IT_CV_STRING, nullptr, TXT(MENU_PROFILES_NAME), nullptr, nullptr, "profile_default_name", 0},
    {IT_STRING | IT_CVAR, nullptr, TXT(MENU_PROFILES_COLOR), nullptr, nullptr, "profile_default_color", 0},
    {IT_STRING | IT_KEYHANDLER, nullptr, TXT(MENU_PROFILES_SKIN), M_HandleSkinChanger, nullptr, nullptr, 0},
    {IT_STRING | IT_CVAR, nullptr, TXT(MENU_PROFILES_AUTOAIM), nullptr, nullptr, "profile_default_autoaim", 0},
};

// The profile the profile menu edits: the one "prof_dynchooser" names.
Profile* EditedProfile() {
  Profile* p = ProfileNamedByChooser(&cv_prof_dynchooser);
  // Falls back to the first profile when the chooser names none; null if there are no profiles at
  // all.
  return p ? p : Profiles;
}

}  // namespace

// The number after each item array is its row count and has to change along with the array.
MenuDef ProfileChooser = M_DefineMenu(nullptr, TXT(MENU_SELECTPROFILE_TITLE), ChooserItems, 4, nullptr, M_DrawGenericMenu);
MenuDef CreateProfileDef = M_DefineMenu(nullptr, TXT(MENU_CREATEPROFILE_TITLE), CreateItems, 3, nullptr, M_DrawGenericMenu);
MenuDef ProfileDef = M_DefineMenu("M_OPTION", TXT(MENU_PROFILES_TITLE), ProfileItems, 7, nullptr, M_DrawProfileMenu);

// Points the menu's variable rows at the edited profile. The skin row needs no update, since its
// key handler looks up the profile on each key.
void PROF_M_ChangeProfile() {
  Profile* prof = EditedProfile();
  if (!prof) return;
  ProfileItems[PI_NAME].variable = prof->vars[PROFVAR_NAME].name;
  ProfileItems[PI_COLOR].variable = prof->vars[PROFVAR_COLOR].name;
  ProfileItems[PI_AUTOAIM].variable = prof->vars[PROFVAR_AUTOAIM].name;
}

void M_StartProfiler(int) {
  CV_Set(&cv_prof_dynchooser, "default");
  PROF_M_ChangeProfile();
  M_StartControlPanel();
  ProfileDef.previous = currentMenu;
  if (currentMenu) currentMenu->lastItem = itemOn;
  M_SetupNextMenu(&ProfileDef);
  Profile* prof = EditedProfile();
  // A skin that resolves to index 0 is set to "marine" through the command buffer, for example as
  // profile_default_skin "marine".
  if (prof && R_SkinAvailable(prof->vars[PROFVAR_SKIN].string) == 0) {
    COM_BufAddText(va("%s \"%s\"\n", prof->vars[PROFVAR_SKIN].name, "marine"));
  }
}

void M_CreateProfile(int) {
  CV_Set(&cv_prof_tempname, "");
  CreateProfileDef.previous = currentMenu;
  // Row 1 is the name field; row 0 is plain text.
  CreateProfileDef.lastItem = 1;
  M_SetupNextMenu(&CreateProfileDef);
}

void M_AcceptNewProfile(int) {
  const char* typed = cv_prof_tempname.string ? cv_prof_tempname.string : "";
  if (!typed[0]) return;
  char name[PROFILENAMESIZE + 1];
  g_strlcpy(name, typed, sizeof name);
  if (strcmp(name, "bananacreampie") != 0) PROF_CleanName(name);
  else StrLwr(name);
  // A name made of punctuation alone, such as "!!", is empty after cleaning. The substitute is
  // also written back to the input field.
  if (!name[0]) {
    g_strlcpy(name, "bananacreampie", sizeof name);
    CV_Set(&cv_prof_tempname, name);
  }
  // With a name already in use the menu stays open and nothing is created.
  if (PROF_FindProfile(name)) return;
  if (!PROF_CreateProfile(name)) return;
  // Needed because creating the profile has just reset the chooser to the first one.
  CV_Set(&cv_prof_dynchooser, name);
  PROF_M_ChangeProfile();
  ProfileDef.previous = currentMenu;
  M_SetupNextMenu(&ProfileDef);
}

void M_HandleSkinChanger(int key) {
  Profile* prof = EditedProfile();
  if (!prof) return;
  const int current = R_SkinAvailable(prof->vars[PROFVAR_SKIN].string);
  int skin = current;
  switch (key) {
    case 8:  // backspace
    case 27:  // escape
      if (currentMenu && currentMenu->previous) M_SetupNextMenu(currentMenu->previous);
      else M_ClearMenus(false);
      return;
    case KEY_ENTER:
    case KEY_RIGHTARROW:
      // Wraps at both ends: with 3 skins, right from 2 gives 0, and left from 0 gives (0 + 3 - 1)
      // % 3 = 2.
      skin = numskins > 0 ? (current + 1) % numskins : 0;
      break;
    case KEY_LEFTARROW:
      skin = numskins > 0 ? (current + numskins - 1) % numskins : 0;
      break;
    case KEY_UPARROW:
      // This row takes the cursor keys itself, so it has to move the cursor too: from row 5 of 7,
      // up gives 11 % 7 = 4.
      itemOn = static_cast<int16_t>((itemOn + ProfileDef.itemCount - 1) % ProfileDef.itemCount);
      return;
    case KEY_DOWNARROW:
      itemOn = static_cast<int16_t>((itemOn + 1) % ProfileDef.itemCount);
      return;
    default:
      return;
  }
  // Nothing is queued when the skin stays the same, as with a single skin, or when no skins are
  // loaded.
  if (skin != current && skin >= 0 && skin < numskins) {
    COM_BufAddText(va("%s \"%s\"\n", prof->vars[PROFVAR_SKIN].name, skins[skin].name));
  }
}

void M_DrawProfileMenu() {
  Profile* prof = EditedProfile();
  const MenuDef& m = ProfileDef;
  if (prof) {
    const int skin = R_SkinAvailable(prof->vars[PROFVAR_SKIN].string);
    const SpriteDef* def = skin >= 0 && skin < numskins ? skins[skin].spritedef : nullptr;
    // The frame wraps by the frames the skin has: a short skin still draws.
    if (def && def->numframes > 0 && def->spriteframes) {
      // Each frame lasts four tics. At gametic 30 the step is 7 % 4 = 3, and a skin with two
      // frames shows frame 1.
      const int frame = static_cast<int>((gametic / 4) % 4 % static_cast<Tic>(def->numframes));
      const int lump = def->spriteframes[frame].lumppat[0];
      const auto* patch = lump >= 0 ? static_cast<const Patch*>(W_CachePatchNum(lump, PU_CACHE)) : nullptr;
      if (patch) {
        const int color = ((prof->vars[PROFVAR_COLOR].value % MAXSKINCOLORS) + MAXSKINCOLORS) % MAXSKINCOLORS;
        // Colour 0 is drawn unchanged and has no table, so colour 1 uses the first 256 bytes and
        // colour 3 starts at byte 512.
        const uint8_t* translation =
            color > 0 && translationtables ? translationtables + static_cast<size_t>(color - 1) * 256 : nullptr;
        const int x = m.x + m.width - patch->width + patch->xorigin;
        const int y = m.y + m.height - patch->height + patch->yorigin;
        if (translation) V_DrawMappedPatch(x, y, 0, patch, translation);
        else V_DrawScaledPatch(x, y, 0, patch);
      }
    }
  }
  // Drawn after the sprite, so menu text lies on top where they overlap.
  M_DrawGenericMenu();
  if (prof && skins[0].name[0]) {
    const int skin = R_SkinAvailable(prof->vars[PROFVAR_SKIN].string);
    const char* name = skin >= 0 && skin < numskins ? skins[skin].name : "";
    V_DrawStringA(0, 10 | V_TEXTRIGHTTOLEFT, name, m.x + m.width, m.y + 50);
  }
}

void PROF_Shutdown() { CONS_Printf("PROF_Init: Stopping profile subsystem...\n"); }

// Lower-cases, then packs the kept characters to the front in place: "My_Name 1" becomes
// "myname1". Dropping underscores keeps the name readable for PROF_HandleVAR.
void PROF_CleanName(char* name) {
  StrLwr(name);
  char* out = name;
  for (const char* in = name; *in; ++in) {
    if ((*in >= 'a' && *in <= 'z') || (*in >= '0' && *in <= '9')) *out++ = *in;
  }
  *out = '\0';
}

void M_ProfAccept(int) {
  if (!ModPlayer) return;
  Profile* chosen = ProfileNamedByChooser(&cv_prof_ingamechooser);
  if (!chosen) chosen = Profiles;
  if (!chosen) return;
  ModPlayer->profile = chosen;
  // The distance from the start of the array is the slot, so ModPlayer must point into players.
  const int slot = static_cast<int>(ModPlayer - players);
  ApplyProfile(chosen, slot);
  // Ends the request: another accept does nothing until M_ProfilePrompt sets a player again.
  ModPlayer = nullptr;
  // With a single profile, the prompt calls this without opening the chooser.
  if (menuactive) M_ClearMenus(false);
}

void M_ProfilePrompt(int slot) {
  int screen = -1;
  for (int i = 0; i < 4; ++i) {
    if (consoleplayer[i] == slot) {
      screen = i;
      break;
    }
  }
  // Players who are not on one of the local screens are not asked.
  if (screen < 0 || slot < 0 || slot >= MAXPLAYERS) return;
  // With no profile at all there is nothing to choose: the chooser would
  // only hold the game still behind an empty menu.
  if (PROF_NumProfiles() == 0) return;
  ModPlayer = &players[slot];
  // A sole profile is assigned at once, with no menu.
  if (PROF_NumProfiles() == 1) {
    CV_Set(&cv_prof_ingamechooser, Profiles->name);
    M_ProfAccept(0);
    return;
  }
  // The chooser's second line says whom it asks.
  static const int lines[4][4] = {
      {USTR_MENU_SELECTPROFILE_FORYOU, 0, 0, 0},
      {USTR_MENU_SELECTPROFILE_TWOSPLITA, USTR_MENU_SELECTPROFILE_TWOSPLITB, 0, 0},
      {USTR_MENU_SELECTPROFILE_FOURSPLITA, USTR_MENU_SELECTPROFILE_FOURSPLITB, USTR_MENU_SELECTPROFILE_FOURSPLITC,
       USTR_MENU_SELECTPROFILE_FOURSPLITD},
      {USTR_MENU_SELECTPROFILE_FOURSPLITA, USTR_MENU_SELECTPROFILE_FOURSPLITB, USTR_MENU_SELECTPROFILE_FOURSPLITC,
       USTR_MENU_SELECTPROFILE_FOURSPLITD},
  };
  // Values outside 0 to 3 count as a single screen, which keeps the table index in range.
  const int split = cv_splitscreen.value >= 0 && cv_splitscreen.value <= 3 ? cv_splitscreen.value : 0;
  // The row is the split mode and the column the screen: mode 3 with screen 1 gives FOURSPLITB. A
  // single screen uses the first column whichever screen was found.
  promptline = UnicodeStrings[lines[split][split == 0 ? 0 : screen]].text;
  M_StartControlPanel();
  if (currentMenu) currentMenu->lastItem = itemOn;
  ProfileChooser.previous = nullptr;
  // Starts on the profile row, as the two rows above it are plain text.
  ProfileChooser.lastItem = 2;
  M_SetupNextMenu(&ProfileChooser);
}
