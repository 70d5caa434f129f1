/*
 * Keeps and draws the in-game status bar, its face, the overlay numbers of full-screen views and
 * the palette tints for damage and pickups. Pictures are loaded first; starting the bar then picks
 * a player and hands the widgets the addresses of that player's fields and of the shared values
 * here. Each tic refreshes those values and the face, and drawing paints from them. One pointer
 * names the player shown, and the overlay moves it from one local player to the next while
 * drawing, so it has to be put back before anything else reads it.
 */
#include "front/st_stuff.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/console.h"
#include "core/m_random.h"
#include "core/v_video.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "front/am_map.h"
#include "front/st_lib.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "platform/i_util.h"
#include "play/info.h"
#include "play/p_mobj.h"
#include "play/p_specials.h"
#include "render/r_data.h"
#include "render/r_draw.h"
#include "render/r_main.h"
#include "render/r_point.h"

int st_x = 0;
int ST_Y = 168;
float st_scalex = 1.0f;
float st_scaley = 1.0f;
int st_recalc = 0;
int st_overlay = 0;
uint8_t* scr_borderpatch = nullptr;
int st_borderpatchnum = -1;

ConsoleVariable cv_stbaroverlay = {"overlay", "kahmf", CV_SAVE};

namespace {
// The player shown: the bar's player, or the one whose overlay is drawn.
Player* plyr = nullptr;
}  // namespace
int statusbarplayer = 0;
int overlaypnum = 0;

int32_t st_faceindex = 0;
// Shared by the bar and the overlay: the ticker writes the score of the bar's player, and the
// overlay overwrites it with the score of the player it is drawing.
int32_t st_fragscount = 0;
// Palette set last. -1 equals no real palette, so the next ST_doPaletteStuff is sure to set one.
int32_t st_palette = -1;
// Index into keys for each box: -1 none, 0 to 2 a card, 3 to 5 a skull, 6 to 8 both.
int32_t keyboxes[3] = {-1, -1, -1};
int32_t st_readyammo = ST_NOTHING;
// ST_Ticker does nothing until ST_Start clears this.
int32_t st_stopped = 1;

Patch* tallnum[10];
Patch* shortnum[10];
Patch* keys[13];
// Five pain levels of eight pictures fill 0 to 39, followed by the god face at 40 and the dead
// face at 41.
Patch* faces[ST_NUMFACES];
Patch* faceback = nullptr;
Patch* sbar = nullptr;
int sbohealth = -1, sboarmor = -1, sbofrags = -1;
// Indexed by weapon number, not by ammunition type. Entries 0 and 7 stay -1, which hides the
// overlay's ammunition item for those weapons.
int sboammo[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};

namespace {

// Face offsets within a pain level, and how long each look lasts.
constexpr int ST_FACESTRIDE = 8;
// The right turn is at this offset and the left turn at the next one.
constexpr int ST_TURNOFFSET = 3;
constexpr int ST_OUCHOFFSET = 5;
constexpr int ST_EVILGRINOFFSET = 6;
constexpr int ST_RAMPAGEOFFSET = 7;
constexpr int ST_EVILGRINCOUNT = 2 * TICRATE;
constexpr int ST_STRAIGHTFACECOUNT = TICRATE / 2;
constexpr int ST_TURNCOUNT = TICRATE;
constexpr int ST_RAMPAGEDELAY = 2 * TICRATE;
// The test is strict: losing 20 health within a tic is ordinary pain, losing 21 is much pain.
constexpr int ST_MUCHPAIN = 20;

// Palettes of "PLAYPAL".
constexpr int STARTREDPALS = 1;
// The ranges adjoin: red uses 1 to 8, bonus 9 to 12 and radiation 13.
constexpr int NUMREDPALS = 8;
constexpr int STARTBONUSPALS = 9;
constexpr int NUMBONUSPALS = 4;
constexpr int RADIATIONPAL = 13;

// Ammunition type of the weapons that use none.
constexpr int AM_NOAMMO = 5;

// Makes the next drawing of the bar repaint the background and every widget, whatever its refresh
// argument says.
int32_t st_firsttime = 1;
int32_t st_statusbaron = 1;
int32_t st_notdeathmatch = 1;
int32_t st_armson = 1;
int32_t st_fragson = 0;
Tic st_clock = 0;
int st_randomnumber = 0;
// Tics the present look still lasts. At 0 a new straight face is picked.
int st_facecount = 0;
// Rank of the present look. A weaker event can't replace it until the count runs out and the rank
// drops to 0.
int st_facepriority = 0;
// -1 while fire is up, otherwise the tics left before holding it brings the rampage look.
int st_lastattackdown = -1;
// Health at the end of the previous tic. The -1 set at start makes the first difference negative
// for a living player, so no loss is seen then.
int st_oldhealth = -1;
// Weapons already seen by the face; a difference from the player's record is what causes the grin.
int32_t oldweaponsowned[NUMWEAPONS];
// Picture index of each arms digit: 0 grey, 1 yellow.
int32_t st_armsowned[6];
int st_lastcalc = 0;
// Health for which st_lastcalc was worked out; -1 forces a new calculation, as clamped health is
// never negative.
int st_painhealth = -1;

Patch* tallpercent = nullptr;
Patch* armsbg = nullptr;
Patch* arms[6][2];

StNumber w_ready;
StPercent w_health;
StBinIcon w_armsbg;
StMultIcon w_arms[6];
StNumber w_frags;
StMultIcon w_faces;
StPercent w_armor;
StMultIcon w_keyboxes[3];
StNumber w_ammo[NUMAMMO];
StNumber w_maxammo[NUMAMMO];

// Pictures the status bar copied for itself.
void Release(Patch*& p) {
  // These blocks came from Z_Malloc in ST_HoldPicture, so they are freed outright. Clearing the
  // pointer makes a second release do nothing.
  if (p) Z_Free(p);
  p = nullptr;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

const WeaponInfo* WeaponTable(const Player* p) { return p->weaponinfo ? p->weaponinfo : wpnlev1info; }

// Ammunition type of the player's ready weapon; -1 for none or a value
// outside the tables (a patch may write anything there).
int ReadyAmmoType(const Player* p) {
  if (p->readyweapon < 0 || p->readyweapon >= NUMWEAPONS) return -1;
  const int type = WeaponTable(p)[p->readyweapon].ammo;
  return type >= 0 && type < NUMAMMO ? type : -1;
}

// Returns the first face index of the pain level. Health 100 gives 0; health 50 gives 50 * 5 / 101
// = 2, so 16; health 0 gives 500 / 101 = 4, so 32. Dividing by 101 and clamping the health keep
// the level within 0 to 4.
int CalcPainOffset() {
  const int health = Clamp(plyr->health, 0, 100);
  if (health != st_painhealth) {
    st_lastcalc = ST_FACESTRIDE * (((100 - health) * 5) / 101);
    st_painhealth = health;
  }
  return st_lastcalc;
}

// The values that the widgets show but the player record does not hold.
void UpdateShownValues() {
  if (!plyr) return;
  const int type = ReadyAmmoType(plyr);
  st_readyammo = type < 0 ? ST_NOTHING : plyr->ammo[type];
  // Bits 0 to 2 of cards are the cards and bits 3 to 5 the skulls of the same three boxes. For box
  // 1, bit value 2 alone gives 1, 16 alone gives 4, and both give 7.
  for (int i = 0; i < 3; i++) {
    keyboxes[i] = -1;
    const bool card = plyr->cards & (1 << i);
    if (card) keyboxes[i] = i;
    if (plyr->cards & (8 << i)) keyboxes[i] = card ? i + 6 : i + 3;
  }
  // Weapon 0 has no digit on the arms panel; box i stands for weapon i + 1 and shows the digit i +
  // 2.
  for (int i = 0; i < 6; i++) st_armsowned[i] = plyr->weaponowned[i + 1] ? 1 : 0;
}

// Tests the events from the highest rank down. A branch that fires raises st_facepriority and so
// shuts out the weaker ones below it. It compares against st_oldhealth, so it must run before
// ST_Ticker stores the new health.
void UpdateFaceWidget() {
  Player* p = plyr;
  // Ranks stay below 10, so this fires on every tic spent dead. The count of 1 runs out at the end
  // of the tic, which lets a straight face return as soon as the player lives again.
  if (st_facepriority < 10 && p->health <= 0) {
    st_facepriority = 9;
    st_faceindex = ST_DEADFACE;
    st_facecount = 1;
  }
  if (st_facepriority < 9 && p->bonuscount) {
    bool grin = false;
    // The loop doesn't stop at the first difference: all weapons must be brought up to date, or a
    // second one taken at the same time would start another grin later.
    for (int i = 0; i < NUMWEAPONS; i++) {
      if (oldweaponsowned[i] != p->weaponowned[i]) {
        grin = true;
        oldweaponsowned[i] = p->weaponowned[i];
      }
    }
    if (grin) {
      st_facepriority = 8;
      st_facecount = ST_EVILGRINCOUNT;
      st_faceindex = CalcPainOffset() + ST_EVILGRINOFFSET;
    }
  }
  const bool muchpain = st_oldhealth - p->health > ST_MUCHPAIN;
  // Self-inflicted damage is left to the next branch, and both objects are needed to work out a
  // direction. Rank 7 passes this test again, so the look follows the attacker while damagecount
  // lasts.
  if (st_facepriority < 8 && p->damagecount && p->attacker && p->attacker != p->mo && p->mo) {
    st_facepriority = 7;
    st_facecount = ST_TURNCOUNT;
    if (muchpain) {
      st_faceindex = CalcPainOffset() + ST_OUCHOFFSET;
    } else {
      const Angle badguy = R_PointToAngle2(p->mo->x, p->mo->y, p->attacker->x, p->attacker->y);
      Angle diff;
      bool right;
      // Subtracting the smaller angle from the larger keeps the difference from wrapping. Facing 0
      // degrees with the attacker at 270, the difference is 270, above 180, so he is on the right.
      // Facing 90 with the attacker at 0, it is 90, which is also the right.
      if (badguy > p->mo->angle) {
        diff = badguy - p->mo->angle;
        right = diff > ANG180;
      } else {
        diff = p->mo->angle - badguy;
        right = diff <= ANG180;
      }
      st_faceindex = CalcPainOffset();
      if (diff < ANG45)
        st_faceindex += ST_RAMPAGEOFFSET;
      else
        st_faceindex += right ? ST_TURNOFFSET : ST_TURNOFFSET + 1;
    }
  }
  // Damage with no attacker, or by the player himself, has no direction to look in. Much pain
  // takes rank 7 and the rest rank 6.
  if (st_facepriority < 7 && p->damagecount) {
    st_facecount = ST_TURNCOUNT;
    if (muchpain) {
      st_facepriority = 7;
      st_faceindex = CalcPainOffset() + ST_OUCHOFFSET;
    } else {
      st_facepriority = 6;
      st_faceindex = CalcPainOffset() + ST_RAMPAGEOFFSET;
    }
  }
  // Holding fire starts the countdown. When it ends, the counter is set back to 1, so the next tic
  // reaches 0 again and the rampage look is renewed until fire is released.
  if (st_facepriority < 6) {
    if (p->attackdown) {
      if (st_lastattackdown == -1) {
        st_lastattackdown = ST_RAMPAGEDELAY;
      } else if (!--st_lastattackdown) {
        st_facepriority = 5;
        st_faceindex = CalcPainOffset() + ST_RAMPAGEOFFSET;
        st_facecount = 1;
        st_lastattackdown = 1;
      }
    } else {
      st_lastattackdown = -1;
    }
  }
  // The god face keeps its count of 1 instead of spending it, so it stays for one more tic after
  // the cheat or power ends.
  bool god = false;
  if (st_facepriority < 5 && ((p->cheats & CF_GODMODE) || p->powers[pw_invulnerability])) {
    st_facepriority = 4;
    st_faceindex = ST_GODFACE;
    st_facecount = 1;
    god = true;
  }
  // Picks one of the level's three straight faces and drops the rank to 0, so that any event can
  // take over again.
  if (!st_facecount) {
    st_faceindex = CalcPainOffset() + st_randomnumber % 3;
    st_facecount = ST_STRAIGHTFACECOUNT;
    st_facepriority = 0;
  }
  if (!god) st_facecount--;
}

// Chooses the player and clears the face state. It has to run before ST_createWidgets, which takes
// addresses inside the chosen player's record.
void InitData() {
  st_firsttime = 1;
  statusbarplayer = singledemo ? displayplayer[0] : consoleplayer[0];
  if (statusbarplayer < 0 || statusbarplayer >= MAXPLAYERS) statusbarplayer = 0;
  plyr = &players[statusbarplayer];
  st_clock = 0;
  st_statusbaron = 1;
  st_faceindex = 0;
  st_facecount = 0;
  st_facepriority = 0;
  st_lastattackdown = -1;
  st_palette = -1;
  st_oldhealth = -1;
  st_painhealth = -1;
  // Starting from the weapons already owned keeps the first pickup from grinning about them.
  for (int i = 0; i < NUMWEAPONS; i++) oldweaponsowned[i] = plyr->weaponowned[i];
  for (int& k : keyboxes) k = -1;
  STlib_init();
}

bool Scaled() { return cv_scalestatusbar.value || cv_viewsize.value > 10; }

// The bar is drawn into screen 1 and blended over the view.
bool Translucent() { return STlib_target().screen == 1; }

// Paints the bar and the face's backdrop into screen 1. An opaque bar is copied to the view at
// once, with the widgets drawn afterwards; a translucent one stays there until ST_Drawer blends it
// with its widgets.
void RefreshBackground() {
  const bool scaled = Scaled();
  const int flags = 1 | (scaled ? 0 : V_NOSCALESTART | V_NOSCALEPATCH);
  V_DrawScaledPatch(st_x, ST_Y, flags, sbar);
  const int colour = plyr ? plyr->skincolor : 0;
  // Tables start at colour 1 and take 256 bytes each, so colour 3 begins at byte 512. Colour 0 has
  // none and goes through colormaps.
  const uint8_t* translation = colour > 0 && colour < MAXSKINCOLORS && translationtables
                                   ? translationtables + (colour - 1) * 256
                                   : colormaps;
  V_DrawMappedPatch(st_x + 143, ST_Y, flags, faceback, translation);
  if (!Translucent()) {
    const int top = vid.height - stbarheight;
    V_CopyRect(0, top, 1, vid.width, stbarheight, 0, top, 0);
  }
}

// The plain numbers take no refresh flag, while the percentages and icons are told whether the
// background beneath them was just repainted.
void DrawWidgets(int refresh) {
  UpdateShownValues();
  STlib_updateNum(&w_ready);
  if (!cv_infiniteammo.value) {
    for (int i = 0; i < NUMAMMO; i++) {
      STlib_updateNum(&w_ammo[i]);
      STlib_updateNum(&w_maxammo[i]);
    }
  }
  STlib_updatePercent(&w_health, refresh);
  STlib_updatePercent(&w_armor, refresh);
  STlib_updateBinIcon(&w_armsbg, refresh);
  for (auto& w : w_arms) STlib_updateMultIcon(&w, refresh);
  STlib_updateMultIcon(&w_faces, refresh);
  for (auto& w : w_keyboxes) STlib_updateMultIcon(&w, refresh);
  STlib_updateNum(&w_frags);
}


}  // namespace

// Copies the whole lump into a block the status bar owns. The result may be null and has to be
// given back through Release.
Patch* ST_HoldPicture(const char* name) {
  int lump = W_CheckNumForName(name);
  if (lump < 0) {
    CONS_Printf("ST_HoldPicture: picture \"%.8s\" is missing; a stand-in is shown\n", name);
    lump = W_CheckNumForName("BRDR_MM");
    if (lump < 0) return nullptr;
  }
  const void* data = W_CachePatchNum(lump, PU_CACHE);
  const int length = W_LumpLength(lump);
  if (!data || length < 8) return nullptr;
  void* copy = Z_Malloc(static_cast<size_t>(length), PU_STATIC, nullptr);
  std::memcpy(copy, data, static_cast<size_t>(length));
  return static_cast<Patch*>(copy);
}

void ST_TransSTChange() { R_ExecuteSetViewSize(); }

void ST_AddCommands() { CV_RegisterVar(&cv_stbaroverlay); }

void ST_loadFaceGraphics(const char* prefix) {
  // Room for three characters and the terminator: longer prefixes are cut, which keeps a name such
  // as "STFOUCH4" within the eight characters of a lump name.
  char p[4] = {};
  std::snprintf(p, sizeof p, "%s", prefix ? prefix : "STF");
  // The old faces are owned copies and would leak if they were simply overwritten.
  ST_unloadFaceGraphics();
  char name[16];
  int f = 0;
  // The loading order is the index order the face code relies on: three straight faces, right,
  // left, ouch, grin and rampage, matching offsets 0 to 7 within a level.
  for (int i = 0; i < 5; i++) {
    for (int j = 0; j < 3; j++) {
      std::snprintf(name, sizeof name, "%sST%d%d", p, i, j);
      faces[f++] = ST_HoldPicture(name);
    }
    std::snprintf(name, sizeof name, "%sTR%d0", p, i);
    faces[f++] = ST_HoldPicture(name);
    std::snprintf(name, sizeof name, "%sTL%d0", p, i);
    faces[f++] = ST_HoldPicture(name);
    std::snprintf(name, sizeof name, "%sOUCH%d", p, i);
    faces[f++] = ST_HoldPicture(name);
    std::snprintf(name, sizeof name, "%sEVL%d", p, i);
    faces[f++] = ST_HoldPicture(name);
    std::snprintf(name, sizeof name, "%sKILL%d", p, i);
    faces[f++] = ST_HoldPicture(name);
  }
  std::snprintf(name, sizeof name, "%sGOD0", p);
  faces[f++] = ST_HoldPicture(name);
  std::snprintf(name, sizeof name, "%sDEAD0", p);
  faces[f++] = ST_HoldPicture(name);
  std::snprintf(name, sizeof name, "%sB0", p);
  faceback = ST_HoldPicture(W_CheckNumForName(name) >= 0 ? name : "STFB0");
  st_firsttime = 1;
}

void ST_unloadFaceGraphics() {
  for (Patch*& f : faces) Release(f);
  Release(faceback);
}

// Loads everything except the widgets' positions. A dedicated server draws nothing and skips it
// all, so the picture pointers stay null there.
void ST_Init() {
  if (dedicated) return;
  st_borderpatchnum = W_GetNumForName(gamemode == 2 ? "GRNROCK" : "FLOOR7_2");
  scr_borderpatch = static_cast<uint8_t*>(W_CacheLumpNum(st_borderpatchnum, PU_STATIC));

  char name[16];
  for (int i = 0; i < 10; i++) {
    std::snprintf(name, sizeof name, "STTNUM%d", i);
    tallnum[i] = ST_HoldPicture(name);
    std::snprintf(name, sizeof name, "STYSNUM%d", i);
    shortnum[i] = ST_HoldPicture(name);
  }
  tallpercent = ST_HoldPicture("STTPRCNT");
  for (int i = 0; i < 13; i++) {
    std::snprintf(name, sizeof name, "STKEYS%d", i);
    keys[i] = ST_HoldPicture(name);
  }
  armsbg = ST_HoldPicture("STARMS");
  for (int i = 0; i < 6; i++) {
    std::snprintf(name, sizeof name, "STGNUM%d", i + 2);
    arms[i][0] = ST_HoldPicture(name);
    // Borrowed from shortnum, which must be loaded by now; digit 2 belongs to i = 0.
    arms[i][1] = shortnum[i + 2];
  }
  sbar = ST_HoldPicture("STBAR");
  ST_loadFaceGraphics("STF");

  sbohealth = W_GetNumForName("SBOHEALT");
  sbofrags = W_GetNumForName("SBOFRAGS");
  sboarmor = W_GetNumForName("SBOARMOR");
  for (int i = 0; i < 9; i++) {
    sboammo[i] = -1;
    if (i == 0 || i == 7) continue;
    std::snprintf(name, sizeof name, "SBOAMMO%c", i == 8 ? '8' : '0' + i);
    sboammo[i] = W_GetNumForName(name);
  }
  STlib_init();
}

void ST_unloadGraphics() {
  for (int i = 0; i < 10; i++) {
    Release(tallnum[i]);
    Release(shortnum[i]);
  }
  for (auto& a : arms) {
    Release(a[0]);
    // Only cleared, because the picture belongs to shortnum and was freed in the loop above;
    // releasing it here would free it twice.
    a[1] = nullptr;
  }
  Release(tallpercent);
  for (Patch*& k : keys) Release(k);
  Release(armsbg);
  Release(sbar);
  ST_unloadFaceGraphics();
}

void ST_unloadData() { ST_unloadGraphics(); }

void ST_ExternrefreshBackground() {
  if (st_statusbaron) RefreshBackground();
}

// Scaled positions are in 320 x 200 units: height 400, bar 64 and scale 2 give (400 - 64) / 2 =
// 168. Unscaled ones are real pixels, centred: width 640 gives x = 160.
void ST_CalcPos() {
  if (Scaled()) {
    st_x = 0;
    ST_Y = vid.floatscaley > 0 ? static_cast<int>((vid.height - stbarheight) / vid.floatscaley) : 168;
    st_scalex = vid.floatscalex;
    st_scaley = vid.floatscaley;
  } else {
    st_x = (vid.width - 320) / 2;
    ST_Y = vid.height - stbarheight;
    st_scalex = st_scaley = 1.0f;
  }
}

// Positions and addresses are fixed into the widgets here, so a change of layout or player needs
// another call. The player must already be chosen.
void ST_createWidgets() {
  ST_CalcPos();
  Player* p = plyr;
  STlib_initNum(&w_ready, st_x + 44, ST_Y + 3, tallnum, &st_readyammo, &st_statusbaron, 3);
  STlib_initPercent(&w_health, st_x + 90, ST_Y + 3, tallnum, &p->health, &st_statusbaron, tallpercent);
  STlib_initBinIcon(&w_armsbg, st_x + 104, ST_Y, armsbg, &st_notdeathmatch, &st_statusbaron);
  // Two rows of three digits: i = 4 is the middle of the second row, 12 units right of the first
  // column and 10 below the first row.
  for (int i = 0; i < 6; i++)
    STlib_initMultIcon(&w_arms[i], st_x + 111 + 12 * (i % 3), ST_Y + 4 + 10 * (i / 3), arms[i], &st_armsowned[i],
                       &st_armson);
  STlib_initNum(&w_frags, st_x + 138, ST_Y + 3, tallnum, &st_fragscount, &st_fragson, 2);
  STlib_initMultIcon(&w_faces, st_x + 143, ST_Y, faces, &st_faceindex, &st_statusbaron);
  STlib_initPercent(&w_armor, st_x + 221, ST_Y + 3, tallnum, &p->armorpoints, &st_statusbaron, tallpercent);
  static const int keyy[3] = {3, 13, 23};
  for (int i = 0; i < 3; i++)
    STlib_initMultIcon(&w_keyboxes[i], st_x + 239, ST_Y + keyy[i], keys, &keyboxes[i], &st_statusbaron);
  // Types 2 and 3 are not in row order: type 3 is shown above type 2.
  static const int ammoy[NUMAMMO] = {5, 11, 23, 17};
  for (int t = 0; t < NUMAMMO; t++) {
    STlib_initNum(&w_ammo[t], st_x + 288, ST_Y + ammoy[t], shortnum, &p->ammo[t], &st_statusbaron, 3);
    STlib_initNum(&w_maxammo[t], st_x + 314, ST_Y + ammoy[t], shortnum, &p->maxammo[t], &st_statusbaron, 3);
  }
  UpdateShownValues();
}

void ST_Start() {
  // A restart may come while the screen is tinted, so the normal palette is put back first.
  if (!st_stopped) {
    // Without a display there is no palette to set back.
    if (graphics_started) V_SetPalette(0);
    st_stopped = 1;
  }
  InitData();
  ST_createWidgets();
  st_stopped = 0;
  // The widgets were just built with the present layout, so a pending rebuild is no longer needed.
  st_recalc = 0;
}

void ST_changeDemoView() { ST_Start(); }

void ST_Invalidate() { st_firsttime = 1; }

int ST_Responder(InputEvent* event) {
  if (event && event->type == ev_keyup && static_cast<uint32_t>(event->code) == 0x616D6500u) st_firsttime = 1;
  // The event is never claimed, even when it caused a repaint.
  return 0;
}

// Without team play the answer is false even for a player and himself, so callers have to handle
// that case.
bool ST_SameTeam(Player* a, Player* b) {
  if (!a || !b) return false;
  switch (cv_teamplay.value) {
    case 1: return a->skincolor == b->skincolor;
    case 2: return a->skin == b->skin;
    default: return false;
  }
}

// Adds the frags against opponents and subtracts those against the player himself or his team.
// Three and two frags on others with one suicide give 3 + 2 - 1 = 4, plus addfrags. A slot out of
// range scores 0.
int ST_PlayerFrags(int p) {
  if (p < 0 || p >= MAXPLAYERS) return 0;
  Player& pl = players[p];
  int frags = pl.addfrags;
  for (int i = 0; i < MAXPLAYERS; i++) {
    const bool against = cv_teamplay.value ? !ST_SameTeam(&players[i], &pl) : i != p;
    if (against)
      frags += pl.frags[i];
    else
      frags -= pl.frags[i];
  }
  return frags;
}

void ST_Ticker() {
  if (st_stopped) return;
  st_clock++;
  st_randomnumber = M_Random();
  if (!plyr) {
    CONS_Printf("WARNING - ST_updateWidgets: plyr is NULL (%s:%i).\n", "src/st_stuff", __LINE__);
    return;
  }
  UpdateShownValues();
  UpdateFaceWidget();
  st_notdeathmatch = !cv_deathmatch.value;
  // The arms panel and the frag count use the same part of the bar, so the two flags are never on
  // together.
  st_armson = st_statusbaron && !cv_deathmatch.value;
  st_fragson = st_statusbaron && cv_deathmatch.value;
  st_fragscount = ST_PlayerFrags(statusbarplayer);
  // Stored last: the face needed the old value to measure this tic's loss.
  st_oldhealth = plyr->health;
}

void ST_doPaletteStuff() {
  if (!plyr) return;
  int c = plyr->damagecount;
  if (plyr->powers[pw_strength]) {
    // The berserk tint weakens as the counter grows: 12 at counter 1, 11 at 64 and gone at 768.
    // The stronger of this and the damage tint wins.
    const int bzc = 12 - (plyr->powers[pw_strength] >> 6);
    if (bzc > c) c = bzc;
  }
  int palette;
  if (c > 0) {
    // Rounds up in steps of eight: 1 gives 1 + 1 = 2, 20 gives 1 + 3 = 4, and 49 or more stops at
    // palette 8.
    palette = STARTREDPALS + std::min((c + 7) >> 3, NUMREDPALS - 1);
  } else if (plyr->bonuscount > 0) {
    // A count of 6 gives step 1 and palette 10; 17 or more gives the strongest, 12.
    palette = (plyr->bonuscount + 7) >> 3;
    if (palette >= NUMBONUSPALS) palette = NUMBONUSPALS - 1;
    // Steady above 128 tics. After that bit 3 switches it on and off every eight tics, which warns
    // that the power is ending.
    palette += STARTBONUSPALS;
  } else if (plyr->powers[pw_ironfeet] > 4 * 32 || (plyr->powers[pw_ironfeet] & 8)) {
    palette = RADIATIONPAL;
  } else {
    palette = 0;
  }
  // The palette covers the whole screen, so one player's tint would spill into the other views.
  if (cv_splitscreen.value) palette = 0;
  if (palette != st_palette) {
    st_palette = palette;
    V_SetPalette(palette);
  }
}

// Draws either the bar or the overlay. The flag is worked out first because the widgets were given
// its address.
void ST_Drawer(int refresh) {
  st_statusbaron = cv_viewsize.value <= 10 || (automapactive && !automapoverlay);
  // Forgetting the last palette makes it be set again after the video mode changed.
  if (vid.recalc) st_palette = -1;
  ST_doPaletteStuff();
  if (!plyr) return;

  if (st_statusbaron) {
    if (st_recalc) {
      ST_createWidgets();
      st_recalc = 0;
    }
    // A blended bar is rebuilt each frame, since the view showing through it changes.
    const bool translucent = Translucent();
    if (refresh || st_firsttime || translucent) {
      st_firsttime = 0;
      RefreshBackground();
      DrawWidgets(1);
    } else {
      DrawWidgets(0);
    }
    // Blending waits until the widgets are in screen 1 too. An unscaled bar covers only the middle
    // 320 columns: 160 to 479 at width 640.
    if (translucent) {
      const int top = vid.height - stbarheight;
      const int table = cv_st_transparentmode.value == 1 ? tr_transhi : tr_transmed;
      if (Scaled())
        V_CopyRectTrans(0, top, 1, vid.width, stbarheight, 0, top, 0, table);
      else
        V_CopyRectTrans(vid.width / 2 - 160, top, 1, 320, stbarheight, vid.width / 2 - 160, top, 0, table);
    }
  } else if (st_overlay) {
    for (int i = 0; i <= cv_splitscreen.value && i < 4; i++) {
      const int slot = displayplayer[i];
      if (slot < 0 || slot >= MAXPLAYERS || !playeringame[slot]) continue;
      // The overlay helpers read plyr and overlaypnum rather than taking arguments, so both are
      // set for each view. Slots out of range or not in the game are passed over.
      plyr = &players[slot];
      overlaypnum = i;
      ST_overlayDrawer();
    }
    // The face and the palette follow the bar's player in the next tic.
    plyr = &players[statusbarplayer];
    overlaypnum = 0;
  }
}

// ---- Overlay HUD -------------------------------------------------------------

namespace {

int Screens() { return cv_splitscreen.value + 1; }
bool Quadrants() { return Screens() >= 3; }

int PlaceY(int layouty) {
  int y = static_cast<int>(vid.floatscaley * layouty);
  const int n = Screens();
  if (n == 2) {
    y /= 2;
    if (overlaypnum == 1) y += vid.height / 2;
  } else if (n >= 3) {
    y /= 2;
    if (overlaypnum >= 2) y += vid.height / 2;
  }
  return y;
}

// Two views lie one above the other and keep the full width; only with three or more is x halved.
// At width 640 and scale 2, x = 50 becomes 50 on the left and 370 on the right.
int PlaceX(int layoutx) {
  int x = static_cast<int>(vid.floatscalex * layoutx);
  if (Quadrants()) {
    x /= 2;
    if (overlaypnum == 1 || overlaypnum == 3) x += vid.width / 2;
  }
  return x;
}

int Trunc(float sy, int n) { return static_cast<int>(sy * n); }

// A small number of a quadrant, right-aligned at layout x `right`.
void SmallNumber(int right, int value) {
  // Just holds the longest int, a sign and ten digits, with its terminator.
  char text[12];
  std::snprintf(text, sizeof text, "%i", value);
  const int w = V_StringWidthA(0, 0, text);
  V_DrawStringA(0, V_TEXTREALPOS, text, PlaceX(right - w), PlaceY(198) - Trunc(vid.floatscaley, 12));
}

// Here y is a real pixel, while the right edge is in layout units.
void Counter(int y, int count, int total) {
  char text[16];
  std::snprintf(text, sizeof text, "%d/%d", count, total);
  const int w = V_StringWidthA(0, 0, text);
  V_DrawStringA(0, V_TEXTREALPOS, text, PlaceX(318 - w), y);
}

}  // namespace

void ST_drawOverlayNum(int x, int y, int value, Patch** digits) {
  if (!digits || !digits[0]) return;
  const float sx = vid.floatscalex;
  // Widened so that the lowest int can be negated too.
  int64_t num = value;
  const bool negative = num < 0;
  if (negative) num = -num;
  // Draws one digit to the left of the last one, moving x by its scaled width. The lowest digit
  // comes first, so -25 is drawn as 5, then 2, then the minus sign.
  auto draw = [&](int d) {
    const Patch* p = digits[d];
    if (!p) return;
    x -= static_cast<int>(p->width * sx);
    V_DrawScaledPatch(x, y, V_NOSCALESTART, p);
  };
  // The loop below draws nothing for zero.
  if (num == 0) draw(0);
  while (num) {
    draw(static_cast<int>(num % 10));
    num /= 10;
  }
  if (negative && sttminus) V_DrawScaledPatch(x - static_cast<int>(8 * sx), y, V_NOSCALESTART, sttminus);
}

void ST_overlayDrawer() {
  if (!plyr || !cv_stbaroverlay.string) return;
  const float sx = vid.floatscalex, sy = vid.floatscaley;
  const bool quad = Quadrants();
  const bool big = !quad;
  const int base = PlaceY(198);
  const int lowy = base - Trunc(sy, 16);
  for (const char* c = cv_stbaroverlay.string; *c; c++) {
    // Setting this bit folds capitals to small letters. Each item has a fixed place, so the order
    // of the letters doesn't move anything.
    switch (*c | 0x20) {
      case 'h':
        if (big)
          ST_drawOverlayNum(PlaceX(50), lowy, plyr->health, tallnum);
        else
          SmallNumber(45, plyr->health);
        V_DrawScalePic(PlaceX(52) + (quad ? Trunc(sx, 8) : 0), lowy, 0, sbohealth);
        break;
      case 'm':
        if (big)
          ST_drawOverlayNum(PlaceX(300), lowy, plyr->armorpoints, tallnum);
        else
          SmallNumber(250, plyr->armorpoints);
        V_DrawScalePic(PlaceX(302) - (quad ? Trunc(sx, 8) : 0), lowy, 0, sboarmor);
        break;
      case 'a': {
        const int type = ReadyAmmoType(plyr);
        const int weapon = plyr->readyweapon;
        // Weapon numbers index sboammo, which has nine entries. Weapons without ammunition or an
        // icon show neither number nor picture.
        if (cv_infiniteammo.value || type < 0 || weapon < 0 || weapon >= 9 || sboammo[weapon] < 0) break;
        if (big)
          ST_drawOverlayNum(PlaceX(234), lowy, plyr->ammo[type], tallnum);
        else
          SmallNumber(145, plyr->ammo[type]);
        V_DrawScalePic(PlaceX(236) - (quad ? Trunc(sx, 32) : 0), lowy, 0, sboammo[weapon]);
        break;
      }
      case 'f': {
        if (!cv_deathmatch.value) break;
        // The slot comes from the pointer, since the player drawn need not be the bar's player.
        st_fragscount = ST_PlayerFrags(static_cast<int>(plyr - players));
        const int shift = quad ? Trunc(sx, 8) : 0;
        ST_drawOverlayNum(PlaceX(300) - shift, PlaceY(2), st_fragscount, tallnum);
        V_DrawScalePic(PlaceX(302) - shift, PlaceY(2), 0, sbofrags);
        break;
      }
      case 'k': {
        int n = 0;
        for (int i = 0; i < 3; i++) {
          const bool card = plyr->cards & (1 << i);
          const bool skull = plyr->cards & (8 << i);
          if (!card && !skull) continue;
          const int pic = card && skull ? i + 6 : skull ? i + 3 : i;
          n++;
          // Only keys that are held advance n, so they close up from the right: the first starts
          // at 8 units from the edge, the second at 16.
          const int x = static_cast<int>(PlaceX(318) - n * 8 * sx);
          V_DrawScaledPatch(x, base - Trunc(sy, 24), V_NOSCALESTART, keys[pic]);
        }
        break;
      }
      case 'e':
        if (!cv_deathmatch.value && Screens() == 1) Counter(Trunc(sy, 1), plyr->killcount, totalkills);
        break;
      case 's':
        if (!cv_deathmatch.value && Screens() == 1) Counter(Trunc(sy, 11), plyr->secretcount, totalsecret);
        break;
      default: break;
    }
  }
}
