// Profiles are records of static zone memory, never freed: their console
// variables are registered by address and live for the whole run.
#include "game/d_prof.h"

#include <glib.h>

#include <cstring>
#include <initializer_list>
#include <new>

#include "core/console.h"
#include "core/z_zone.h"
#include "front/m_menu.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "play/p_mobj.h"
#include "render/r_main.h"
#include "render/r_things.h"

Profile* Profiles = nullptr;

namespace {

// Value table of both choosers: row i names the i-th profile.
PossibleValue* DynPossible = nullptr;
int DynPossibleCount = 0;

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
    case PROFVAR_COLOR: return {"color", "0", Color_cons_t};
    case PROFVAR_SKIN: return {"skin", "marine", nullptr};
    default: return {"autoaim", "1", CV_YesNo};
  }
}

// The player being given a profile by the chooser.
Player* ModPlayer = nullptr;

Profile* Last() {
  Profile* p = Profiles;
  while (p && p->next) p = p->next;
  return p;
}

void RebuildChoosers() {
  for (int i = 0; i < DynPossibleCount; ++i) g_free(const_cast<char*>(DynPossible[i].name));
  g_free(DynPossible);
  const int n = PROF_NumProfiles();
  DynPossible = g_new0(PossibleValue, n + 1);
  int i = 0;
  for (Profile* p = Profiles; p; p = p->next, ++i) DynPossible[i] = {i, g_strdup(p->name)};
  DynPossible[n] = {0, nullptr};
  DynPossibleCount = n;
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
  p.skincolor = ((prof->vars[PROFVAR_COLOR].value % 16) + 16) % 16;
  if (p.mo) {
    p.mo->flags = (p.mo->flags & ~MF_TRANSLATION) | (static_cast<uint32_t>(p.skincolor) << MF_TRANSSHIFT);
  }
  SetPlayerSkin(slot, prof->vars[PROFVAR_SKIN].string ? prof->vars[PROFVAR_SKIN].string : "marine");
  p.autoaim = prof->vars[PROFVAR_AUTOAIM].value;
}

}  // namespace

ConsoleVariable cv_prof_dynchooser = {"prof_dynchooser", "default", CV_HIDDEN | CV_CALL, nullptr, PROF_M_ChangeProfile};
ConsoleVariable cv_prof_ingamechooser = {"prof_ingamechooser", "default", CV_HIDDEN, nullptr, nullptr};
ConsoleVariable cv_prof_tempname = {"prof_tempname", "", CV_HIDDEN, nullptr, nullptr};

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
  return n == 0 ? p : nullptr;
}

Profile* PROF_FindProfile(const char* name) {
  if (!name) return nullptr;
  for (Profile* p = Profiles; p; p = p->next) {
    if (strcmp(p->name, name) == 0) return p;
  }
  return nullptr;
}

Profile* PROF_CreateProfile(const char* name) {
  char cut[PROFILENAMESIZE + 1];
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

void PROF_HandleVAR(const char* word, const char* value) {
  static const char prefix[] = "profile_";
  if (!word || strncmp(word, prefix, sizeof prefix - 1) != 0) return;
  const char* name = word + sizeof prefix - 1;
  const char* under = strchr(name, '_');
  if (!under || under == name) return;  // no name, or no variable part
  const char* part = under + 1;
  size_t partlen = strcspn(part, " \t");
  if (partlen == 0) return;
  char profname[PROFILENAMESIZE + 1];
  g_strlcpy(profname, name, MIN(sizeof profname, static_cast<size_t>(under - name) + 1));
  StrLwr(profname);
  if (partlen > 23) partlen = 23;
  char partname[24];
  g_strlcpy(partname, part, partlen + 1);
  Profile* prof = PROF_CreateProfile(profname);
  if (!prof) return;
  char varname[64];
  g_snprintf(varname, sizeof varname, "profile_%s_%s", prof->name, partname);
  if (ConsoleVariable* v = CV_FindVar(varname)) CV_Set(v, value ? value : "");
}

void PROF_CVARWasChanged() {
  if (gamestate != GS_LEVEL || demoplayback) return;
  for (Profile* prof = Profiles; prof; prof = prof->next) {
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
  PROF_CreateProfile("default");
  CV_RegisterVar(&cv_prof_dynchooser);
  // Registered (hidden) so that it can be set like the other chooser.
  CV_RegisterVar(&cv_prof_ingamechooser);
}

// Points the profile menu's items at the chosen profile's variables; the
// profile menu is drawn from those.
void PROF_M_ChangeProfile() {}

void PROF_Shutdown() { CONS_Printf("PROF_Init: Stopping profile subsystem...\n"); }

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
  const char* wanted = cv_prof_ingamechooser.string ? cv_prof_ingamechooser.string : "";
  Profile* chosen = nullptr;
  for (Profile* p = Profiles; p; p = p->next) {
    if (g_ascii_strcasecmp(p->name, wanted) == 0) {
      chosen = p;
      break;
    }
  }
  if (!chosen) chosen = Profiles;
  if (!chosen) return;
  ModPlayer->profile = chosen;
  const int slot = static_cast<int>(ModPlayer - players);
  ApplyProfile(chosen, slot);
  ModPlayer = nullptr;
}

void M_ProfilePrompt(int slot) {
  int screen = -1;
  for (int i = 0; i < 4; ++i) {
    if (consoleplayer[i] == slot) {
      screen = i;
      break;
    }
  }
  if (screen < 0 || slot < 0 || slot >= MAXPLAYERS) return;
  // With no profile at all there is nothing to choose: the chooser would
  // only hold the game still behind an empty menu.
  if (PROF_NumProfiles() == 0) return;
  ModPlayer = &players[slot];
  if (PROF_NumProfiles() == 1) {
    CV_Set(&cv_prof_ingamechooser, Profiles->name);
    M_ProfAccept(0);
    return;
  }
  M_StartControlPanel();
}
