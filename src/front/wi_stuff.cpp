/*
 * Runs the screen between two levels: statistics that count up, or a deathmatch table, then the
 * way to the next level. Starting it takes the finished level's record, loads the pictures and
 * picks the single, cooperative or deathmatch form. The ticker moves wi_state from 0, the
 * statistics, to 1, the next location, and then to -1, a short wait before the next level is asked
 * for; commercial games and deathmatch skip 1. A button press only sets acceleratestage, which the
 * running stage consumes. Drawing begins each frame from a background kept in screen 1.
 */
#include "front/wi_stuff.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/console.h"
#include "core/m_random.h"
#include "core/s_sound.h"
#include "core/v_video.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "front/hu_stuff.h"
#include "front/st_stuff.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "platform/i_util.h"
#include "play/dstrings.h"
#include "play/p_info.h"
#include "render/r_data.h"
#include "render/r_draw.h"

int32_t wi_state = 0;
int32_t acceleratestage = 0;
// Odd values are pauses, even ones count a figure up, and 10 waits for a button. ng_state follows
// the same scheme.
int32_t sp_state = 0;
int32_t ng_state = 0;
int32_t cnt_kills[32], cnt_items[32], cnt_secret[32], cnt_frags[32];
// Tics left in a pause between two figures, or until a deathmatch table closes.
int32_t cnt_time = 0, cnt_par = 0, cnt_pause = 0;
// Tics since the screen started; the animations keep their next step as a value of this clock.
int32_t bcnt = 0;

namespace {

constexpr int NUMMAPS = 9;
constexpr int NUMCMAPS = 32;
constexpr int SP_STATSX = 50, SP_STATSY = 50;
constexpr int SP_TIMEX = 16, SP_TIMEY = 168;
constexpr int NG_STATSY = 50;
constexpr int SHOWNEXTLOCDELAY = 4;

IntermissionInfo* wbs = nullptr;
IntermissionPlayer* plrs = nullptr;
int me = 0;
// Tics left in the next-location stage or in the final wait.
int cnt = 0;
int firstrefresh = 1;
int snl_pointeron = 0;
int dofrags = 0;
int leaving = 0;
// Row i holds the frags of i, column j those made against j.
int dm_frags[32][32];
int dm_totals[32];

Patch* bg = nullptr;
Patch* yah[2];
Patch* splat = nullptr;
Patch* wiminus = nullptr;
Patch* num[10];
Patch* percent = nullptr;
Patch* colon = nullptr;
Patch* sucks = nullptr;
Patch* star = nullptr;  // the live face marking the local player
Patch* stpb = nullptr;
Patch* lnames[NUMCMAPS];

struct Point {
  int x, y;
};
// Places of the levels on each episode's map, in 320 x 200 units, indexed by episode and then
// level, both from 0.
const Point lnodes[3][NUMMAPS] = {
    {{185, 164}, {148, 143}, {69, 122}, {209, 102}, {116, 89}, {166, 55}, {71, 56}, {135, 29}, {71, 24}},
    {{254, 25}, {97, 50}, {188, 64}, {128, 78}, {214, 92}, {133, 130}, {208, 136}, {148, 140}, {235, 158}},
    {{156, 168}, {48, 154}, {174, 95}, {265, 75}, {130, 48}, {279, 23}, {198, 48}, {140, 25}, {281, 136}},
};

// ALWAYS loops without end, RANDOM plays through once and then hides for a while, and LEVEL runs
// only for one next level and stops on its last picture.
enum AnimType { ANIM_ALWAYS = 0, ANIM_RANDOM = 1, ANIM_LEVEL = 2 };
// The period is the number of tics between pictures. For LEVEL, data1 is the next level that
// starts it; for RANDOM, data1 is the random part of the wait and data2 the fixed part. A ctr of
// -1 means nothing is shown yet.
struct Anim {
  int type, period, nanims, x, y, data1, data2;
  Patch* p[3];
  int nexttic;
  int ctr;
};
Anim epsd0[] = {
    {0, 11, 3, 224, 104, 0, 0, {}, 0, 0}, {0, 11, 3, 184, 160, 0, 0, {}, 0, 0}, {0, 11, 3, 112, 136, 0, 0, {}, 0, 0},
    {0, 11, 3, 72, 112, 0, 0, {}, 0, 0},  {0, 11, 3, 88, 96, 0, 0, {}, 0, 0},   {0, 11, 3, 64, 48, 0, 0, {}, 0, 0},
    {0, 11, 3, 192, 40, 0, 0, {}, 0, 0},  {0, 11, 3, 136, 16, 0, 0, {}, 0, 0},  {0, 11, 3, 80, 16, 0, 0, {}, 0, 0},
    {0, 11, 3, 64, 24, 0, 0, {}, 0, 0},
};
Anim epsd1[] = {
    {2, 11, 1, 128, 136, 1, 0, {}, 0, 0}, {2, 11, 1, 128, 136, 2, 0, {}, 0, 0}, {2, 11, 1, 128, 136, 3, 0, {}, 0, 0},
    {2, 11, 1, 128, 136, 4, 0, {}, 0, 0}, {2, 11, 1, 128, 136, 5, 0, {}, 0, 0}, {2, 11, 1, 128, 136, 6, 0, {}, 0, 0},
    {2, 11, 1, 128, 136, 7, 0, {}, 0, 0}, {2, 11, 3, 192, 144, 8, 0, {}, 0, 0}, {2, 11, 1, 128, 136, 8, 0, {}, 0, 0},
};
Anim epsd2[] = {
    {0, 11, 3, 104, 168, 0, 0, {}, 0, 0}, {0, 11, 3, 40, 136, 0, 0, {}, 0, 0}, {0, 11, 3, 160, 96, 0, 0, {}, 0, 0},
    {0, 11, 3, 104, 80, 0, 0, {}, 0, 0},  {0, 11, 3, 120, 32, 0, 0, {}, 0, 0}, {0, 8, 3, 40, 0, 0, 0, {}, 0, 0},
};
Anim* const anims[3] = {epsd0, epsd1, epsd2};
// Must match the lengths of the three tables above, since each loop over them takes its limit from
// here.
const int NUMANIMS[3] = {10, 9, 6};

// Guards the use of lnodes and anims, which have entries for episodes 0 to 2 only.
bool EpisodeMap() { return gamemode != commercial && wbs && wbs->episode >= 0 && wbs->episode < 3; }

// A picture by name: a missing one gets the resource archive's stand-in and
// one console line; none when the stand-in is missing too.
Patch* Picture(const char* name, uint32_t tag = PU_STATIC) {
  // Hands out the cache's own block, unlike ST_HoldPicture. The static tag keeps it in memory
  // until Release changes it.
  int lump = W_CheckNumForName(name);
  if (lump < 0) {
    CONS_Printf("WI_Start: picture \"%.8s\" is missing; a stand-in is shown\n", name);
    lump = W_CheckNumForName("BRDR_MM");
    if (lump < 0) return nullptr;
  }
  return static_cast<Patch*>(W_CachePatchNum(lump, tag));
}

// What the intermission alone uses goes back to the cache; the faces
// belong to the status bar, which holds copies of its own.
void Release(Patch*& p) {
  // The block belongs to the archive cache, so it is made purgeable again instead of being freed.
  if (p) Z_ChangeTag(p, PU_CACHE);
  p = nullptr;
}

void UnloadData() {
  Release(bg);
  for (Patch*& p : yah) Release(p);
  Release(splat);
  Release(wiminus);
  for (Patch*& p : num) Release(p);
  Release(percent);
  Release(colon);
  Release(sucks);
  Release(stpb);
  // Only forgotten: normally it is the status bar's own face picture, which has to outlive this
  // screen.
  star = nullptr;
  for (Patch*& p : lnames) Release(p);
  for (int e = 0; e < 3; e++)
    for (int i = 0; i < NUMANIMS[e]; i++)
      for (Patch*& p : anims[e][i].p) {
        // The entry that owns the picture comes earlier in the loop and has already released it.
        if (!(e == 1 && i == 8)) Release(p);  // the ninth of the second episode borrows
        p = nullptr;
      }
}

void LoadData() {
  char name[32];
  if (gamemode == commercial) {
    for (int i = 0; i < NUMCMAPS; i++) {
      std::snprintf(name, sizeof name, "CWILV%2.2d", i);
      lnames[i] = Picture(name);
    }
  } else {
    for (int i = 0; i < NUMMAPS; i++) {
      std::snprintf(name, sizeof name, "WILV%d%d", wbs->episode, i);
      lnames[i] = Picture(name);
    }
    yah[0] = Picture("WIURH0");
    yah[1] = Picture("WIURH1");
    splat = Picture("WISPLAT");
    if (EpisodeMap()) {
      const int e = wbs->episode;
      // The order matters: the ninth entry copies a pointer that the fifth must have loaded before
      // it.
      for (int j = 0; j < NUMANIMS[e]; j++) {
        Anim& a = anims[e][j];
        for (int i = 0; i < a.nanims; i++) {
          // The ninth of the second episode shows the fifth's pictures.
          if (e == 1 && j == 8) {
            a.p[i] = anims[1][4].p[i];
            continue;
          }
          // Episode, animation and picture number: 0, 3 and 2 give "WIA00302".
          std::snprintf(name, sizeof name, "WIA%d%.2d%.2d", e, j, i);
          a.p[i] = Picture(name);
        }
      }
    }
  }
  wiminus = Picture("WIMINUS");
  for (int i = 0; i < 10; i++) {
    std::snprintf(name, sizeof name, "WINUM%d", i);
    num[i] = Picture(name);
  }
  percent = Picture("WIPCNT");
  colon = Picture("WICOLON");
  sucks = Picture("WISUCKS");
  star = faces[1] ? faces[1] : Picture("STFST01");
  stpb = Picture("STPB0");
}

// Hides all animations and sets their first step. The extra 1 is needed because the clock advances
// before it is compared, and a step set for a tic already past would never match. The random part
// keeps looping animations from moving in unison.
void InitAnimatedBack() {
  if (!EpisodeMap()) return;
  const int e = wbs->episode;
  for (int i = 0; i < NUMANIMS[e]; i++) {
    Anim& a = anims[e][i];
    a.ctr = -1;
    if (a.type == ANIM_ALWAYS)
      a.nexttic = bcnt + 1 + M_Random() % a.period;
    else if (a.type == ANIM_RANDOM)
      a.nexttic = bcnt + 1 + a.data2 + M_Random() % std::max(a.data1, 1);
    else
      a.nexttic = bcnt + 1;
  }
}

void UpdateAnimatedBack() {
  if (!EpisodeMap()) return;
  const int e = wbs->episode;
  for (int i = 0; i < NUMANIMS[e]; i++) {
    Anim& a = anims[e][i];
    // Tested for equality, so an entry whose nexttic isn't renewed stands still until
    // InitAnimatedBack sets it again.
    if (bcnt != a.nexttic) continue;
    switch (a.type) {
      case ANIM_ALWAYS:
        if (++a.ctr >= a.nanims) a.ctr = 0;
        a.nexttic = bcnt + a.period;
        break;
      case ANIM_RANDOM:
        // After the last picture the animation hides and waits data2 tics plus a random part
        // before its next run.
        if (++a.ctr == a.nanims) {
          a.ctr = -1;
          a.nexttic = bcnt + a.data2 + M_Random() % std::max(a.data1, 1);
        } else {
          a.nexttic = bcnt + a.period;
        }
        break;
      case ANIM_LEVEL:
        // The eighth entry is held back during the statistics. Its step time then passes, and it
        // can only start because InitShowNextLoc sets the animations up anew.
        if (!(wi_state == 0 && i == 7) && wbs->nextmap == a.data1) {
          // Stays on the last picture rather than starting over.
          if (++a.ctr == a.nanims) a.ctr--;
          a.nexttic = bcnt + a.period;
        }
        break;
    }
  }
}

void DrawAnimatedBack() {
  if (!EpisodeMap()) return;
  const int e = wbs->episode;
  for (int i = 0; i < NUMANIMS[e]; i++) {
    const Anim& a = anims[e][i];
    if (a.ctr >= 0 && a.ctr < 3 && a.p[a.ctr]) V_DrawScaledPatch(a.x, a.y, 0, a.p[a.ctr]);
  }
}

// Restoring the whole frame wipes the last one's text, numbers and animations, so the drawing code
// needn't erase anything.
void SlamBackground() {
  V_CopyRect(0, 0, 1, vid.width, vid.height, 0, 0, 0);
  V_MarkRect(0, 0, vid.width, vid.height);
}

// An empty name has no height of its own; the font's height keeps the next line from landing on
// top of it.
int LargeHeight(const char* s) {
  const int h = V_StringHeightA(1, 0, s);
  return h > 0 ? h : V_FontHeight(1);
}

void DrawLF() {
  const char* name = P_LevelName();
  if (!name) name = "";
  V_DrawStringA(1, V_TEXTCENTER, name, 0, 2);
  // Leaves a quarter of the text height as a gap: height 16 puts the second line at 2 + 20 = 22.
  const int y = 2 + (5 * LargeHeight(name)) / 4;
  V_DrawStringA(1, V_TEXTCENTER, UnicodeStrings[USTR_INTERMISSION_FINISHED].text, 0, y);
}

void DrawEL() {
  const char* entering = UnicodeStrings[USTR_INTERMISSION_ENTERING].text;
  V_DrawStringA(1, V_TEXTCENTER, entering, 0, 2);
  // The record counts episodes and levels from 0, while this lookup is given numbers from 1.
  const char* name = P_LevelNameByNum(wbs->episode + 1, wbs->nextmap + 1);
  if (!name) name = "";
  V_DrawStringA(1, V_TEXTCENTER, name, 0, 2 + (5 * LargeHeight(entering)) / 4);
}

// Draws the first of two pictures that lies wholly within 320 x 200, so that a pointer near an
// edge can use its other form. A null entry is skipped. The episode isn't checked here, so the
// caller must have tested EpisodeMap.
void DrawOnLnode(int n, Patch* const* c) {
  if (n < 0 || n >= NUMMAPS) return;
  const Point& p = lnodes[wbs->episode][n];
  for (int i = 0; i < 2; i++) {
    if (!c[i]) continue;
    const int left = p.x - c[i]->xorigin, top = p.y - c[i]->yorigin;
    const int right = left + c[i]->width, bottom = top + c[i]->height;
    if (left >= 0 && right < 320 && top >= 0 && bottom < 200) {
      V_DrawScaledPatch(p.x, p.y, 0, c[i]);
      return;
    }
  }
  CONS_Printf("Could not place patch on level %d\n", n + 1);
}

void DrawShowNextLoc() {
  if (EpisodeMap()) {
    // Level index 8 lies outside the normal order, so after it the finished levels are those
    // before the next one: a next index of 4 marks 0 to 3.
    const int last = wbs->lastmap == 8 ? wbs->nextmap - 1 : wbs->lastmap;
    Patch* splats[2] = {splat, nullptr};
    for (int i = 0; i <= last && i < NUMMAPS; i++) DrawOnLnode(i, splats);
    if (wbs->secrettaken) DrawOnLnode(8, splats);
    if (snl_pointeron) DrawOnLnode(wbs->nextmap, yah);
  }
  if (gamemode != commercial || wbs->nextmap != 30) DrawEL();
}

// Multiplies in 64 bits to avoid overflow and rounds down: 7 of 9 is 77. A zero total gives 0, and
// results above 100 are not cut.
int PercentOf(int part, int total) { return total ? static_cast<int>((int64_t{part} * 100) / total) : 0; }

// One count step toward its target: stops on it, from either side.
bool Step(int32_t& value, int32_t target, int by) {
  // With a step of 2 and a target of 99, 96 goes to 98 and then stops on 99. Counting down is
  // needed for negative frag scores. A value already on its target returns true at once.
  if (value < target) value = std::min(value + by, target);
  else if (value > target) value = std::max(value - by, target);
  return value == target;
}

// ---- Single player --------------------------------------------------------

void InitStats() {
  wi_state = 0;
  acceleratestage = 0;
  sp_state = 1;
  // -1 is the sign for "not counted yet": the percent and time drawing skip negative values, so
  // each line appears when its own count begins.
  cnt_kills[0] = cnt_items[0] = cnt_secret[0] = -1;
  cnt_time = cnt_par = -1;
  cnt_pause = TICRATE;
  InitAnimatedBack();
}

// Sets the animations up again, because some of them may only run in this stage.
void InitShowNextLoc() {
  wi_state = 1;
  acceleratestage = 0;
  cnt = SHOWNEXTLOCDELAY * TICRATE;
  InitAnimatedBack();
}

void InitNoState() {
  wi_state = -1;
  acceleratestage = 0;
  // Long enough to show a few last frames of the next location before the level changes.
  cnt = 10;
}

void EndCount() {
  // Commercial games have no episode map to point at, so they go straight to the final wait.
  if (gamemode == commercial)
    InitNoState();
  else
    InitShowNextLoc();
}

// Walks through kills, items, secrets and then time with par, with a pause before each. The first
// button press fills in all the figures and is used up; a press in state 10 moves on.
void UpdateStats() {
  const int kills = PercentOf(plrs[me].kills, wbs->totalkills);
  const int items = PercentOf(plrs[me].items, wbs->totalitems);
  const int secrets = PercentOf(plrs[me].secrets, wbs->totalsecret);
  const int time = plrs[me].time / TICRATE;
  const int par = wbs->partime / TICRATE;
  if (acceleratestage && sp_state != 10) {
    acceleratestage = 0;
    cnt_kills[0] = kills;
    cnt_items[0] = items;
    cnt_secret[0] = secrets;
    cnt_time = time;
    cnt_par = par;
    sp_state = 10;
    return;
  }
  switch (sp_state) {
    case 2:
      if (Step(cnt_kills[0], kills, 2)) sp_state++;
      break;
    case 4:
      if (Step(cnt_items[0], items, 2)) sp_state++;
      break;
    case 6:
      if (Step(cnt_secret[0], secrets, 2)) sp_state++;
      break;
    case 8: {
      // Both steps are made before the test; joined in one condition, par would stand still until
      // the time was done.
      const bool t = Step(cnt_time, time, 3);
      const bool p = Step(cnt_par, par, 3);
      if (t && p) sp_state++;
      break;
    }
    case 10:
      if (acceleratestage) EndCount();
      break;
    default:
      // The pause is reloaded as it ends, ready for the next odd state.
      if (sp_state & 1) {
        if (!--cnt_pause) {
          sp_state++;
          cnt_pause = TICRATE;
        }
      }
      break;
  }
}

void DrawStats() {
  // One and a half digit heights: 12 gives 18 lines between rows.
  const int lh = num[0] ? (3 * num[0]->height) / 2 : 12;
  DrawLF();
  V_DrawStringA(1, 0, UnicodeStrings[USTR_INTERMISSION_KILLS].text, SP_STATSX, SP_STATSY);
  WI_drawPercent(320 - SP_STATSX, SP_STATSY, cnt_kills[0]);
  V_DrawStringA(1, 0, UnicodeStrings[USTR_INTERMISSION_ITEMS].text, SP_STATSX, SP_STATSY + lh);
  WI_drawPercent(320 - SP_STATSX, SP_STATSY + lh, cnt_items[0]);
  V_DrawStringA(1, 0, UnicodeStrings[USTR_INTERMISSION_SECRETS].text, SP_STATSX, SP_STATSY + 2 * lh);
  WI_drawPercent(320 - SP_STATSX, SP_STATSY + 2 * lh, cnt_secret[0]);
  V_DrawStringA(1, 0, UnicodeStrings[USTR_INTERMISSION_TIME].text, SP_STATSX, SP_TIMEY);
  WI_drawTime(160 - SP_TIMEX, SP_TIMEY, cnt_time);
  if (wbs->episode < 3) {
    V_DrawStringA(1, 0, UnicodeStrings[USTR_INTERMISSION_PAR].text, 160 + SP_TIMEX, SP_TIMEY);
    WI_drawTime(320 - SP_TIMEX, SP_TIMEY, cnt_par);
  }
}

// ---- Cooperative ------------------------------------------------------------

void InitNetgameStats() {
  // The counters start from 0 here, so all the columns show zeros during the first pause.
  wi_state = 0;
  acceleratestage = 0;
  ng_state = 1;
  cnt_pause = TICRATE;
  dofrags = 0;
  for (int i = 0; i < MAXPLAYERS; i++) {
    cnt_kills[i] = cnt_items[i] = cnt_secret[i] = cnt_frags[i] = 0;
    // One player with a score other than 0 is enough to bring in the frag column and its counting
    // state.
    if (plrs[i].ingame && ST_PlayerFrags(i)) dofrags = 1;
  }
  InitAnimatedBack();
}

void UpdateNetgameStats() {
  auto target = [](int i, int what) {
    switch (what) {
      case 0: return PercentOf(plrs[i].kills, wbs->totalkills);
      case 1: return PercentOf(plrs[i].items, wbs->totalitems);
      case 2: return PercentOf(plrs[i].secrets, wbs->totalsecret);
      default: return ST_PlayerFrags(i);
    }
  };
  int32_t* const counters[4] = {cnt_kills, cnt_items, cnt_secret, cnt_frags};
  if (acceleratestage && ng_state != 10) {
    acceleratestage = 0;
    for (int i = 0; i < MAXPLAYERS; i++) {
      if (!plrs[i].ingame) continue;
      for (int w = 0; w < 4; w++) counters[w][i] = target(i, w);
    }
    ng_state = 10;
    return;
  }
  // States 2, 4, 6 and 8 select counters 0 to 3: state 8 gives 8 / 2 - 1 = 3, the frags. The state
  // ends only when every player has reached his own target.
  if (ng_state >= 2 && ng_state <= 8 && !(ng_state & 1)) {
    const int what = ng_state / 2 - 1;
    bool done = true;
    for (int i = 0; i < MAXPLAYERS; i++) {
      if (!plrs[i].ingame) continue;
      // Step is called for every player even after one was found unfinished, so they all count
      // together.
      if (!Step(counters[what][i], target(i, what), what == 3 ? 1 : 2)) done = false;
    }
    // Without a frag column the pause and the frag count are left out and the state goes from 6 to
    // 10.
    if (done) ng_state = (ng_state == 6 && !dofrags) ? 10 : ng_state + 1;
  } else if (ng_state == 10) {
    if (acceleratestage) EndCount();
  } else if (ng_state & 1) {
    if (!--cnt_pause) {
      ng_state++;
      cnt_pause = TICRATE;
    }
  }
}

void DrawNetgameStats() {
  // Column edges are kept in step in two ways: x0 plus 64, 128 and 192 here equals sw + 96 + 64 *
  // i + shift in the headings. With sw = 12, the first edge is 108 with frags and 140 without. A
  // change to one formula needs the same change to the other.
  const int sw = star ? star->width / 2 : 12;
  const int x0 = dofrags ? sw + 32 : sw + 64;
  const int pw = percent ? percent->width : 0;
  DrawLF();
  const int shift = dofrags ? 0 : 32;
  const char* labels[3] = {UnicodeStrings[USTR_INTERMISSION_NETKILLS].text,
                           UnicodeStrings[USTR_INTERMISSION_NETITEMS].text,
                           UnicodeStrings[USTR_INTERMISSION_NETSECRETS].text};
  for (int i = 0; i < 3; i++) {
    const int right = sw + 96 + 64 * i + shift;
    V_DrawStringA(1, 0, labels[i], right - V_StringWidthA(1, 0, labels[i]), NG_STATSY);
  }
  if (dofrags) {
    const char* f = UnicodeStrings[USTR_INTERMISSION_NETFRAGS].text;
    V_DrawStringA(1, 0, f, sw + 288 - V_StringWidthA(1, 0, f), NG_STATSY);
  }
  int y = NG_STATSY + LargeHeight(labels[0]);
  for (int i = 0; i < MAXPLAYERS; i++) {
    if (!plrs[i].ingame) continue;
    if (stpb) {
      const int colour = players[i].skincolor;
      const uint8_t* translation = colour > 0 && colour < MAXSKINCOLORS && translationtables
                                       ? translationtables + (colour - 1) * 256
                                       : nullptr;
      V_DrawMappedPatch(x0 - stpb->width, y, 0, stpb, translation);
      // The face goes over the coloured square, marking the local player's row.
      if (i == me && star) V_DrawScaledPatch(x0 - stpb->width, y, 0, star);
    }
    WI_drawPercent(x0 - pw + 64, y + 10, cnt_kills[i]);
    WI_drawPercent(x0 - pw + 128, y + 10, cnt_items[i]);
    WI_drawPercent(x0 - pw + 192, y + 10, cnt_secret[i]);
    if (dofrags) WI_drawNum(x0 + 256, y + 10, cnt_frags[i], -1);
    y += 16;
    // Rows are 16 lines apart and stop at the bottom: starting at 66, nine fit, the last at 194.
    if (y >= 200) break;
  }
}

// ---- Deathmatch ---------------------------------------------------------------

}  // namespace

// The team number is a colour in team mode 1 and a skin in mode 2. With team play off no team is
// in the game.
bool teamingame(int team) {
  for (int i = 0; i < MAXPLAYERS; i++) {
    if (!playeringame[i]) continue;
    if (cv_teamplay.value == 1 && players[i].skincolor == team) return true;
    if (cv_teamplay.value == 2 && players[i].skin == team) return true;
  }
  return false;
}

namespace {

// Takes the score table once, at the start. Slots not in the game keep zeros both as a row and as
// a column.
void InitDeathmatchStats() {
  wi_state = 0;
  acceleratestage = 0;
  cnt_pause = 20 * TICRATE;
  for (int i = 0; i < MAXPLAYERS; i++) {
    dm_totals[i] = 0;
    for (int j = 0; j < MAXPLAYERS; j++) dm_frags[i][j] = 0;
    if (!playeringame[i]) continue;
    for (int j = 0; j < MAXPLAYERS; j++)
      if (playeringame[j]) dm_frags[i][j] = plrs[i].frags[j];
    dm_totals[i] = ST_PlayerFrags(i);
  }
  InitAnimatedBack();
}

void UpdateDeathmatchStats() {
  acceleratestage = 0;  // the buttons do not shorten it
  if (paused) return;
  // Stands still while paused, then leaves by itself without showing the next-location stage.
  if (--cnt_pause <= 0) InitNoState();
}

// Builds four rankings from the same frag matrix on each frame: the frags, a score weighted by the
// opponents' strength, a score of won duels, and the deaths.
void DrawDeathmatchStats() {
  TeamFragRow rows[4][MAXPLAYERS];
  int count = 0;
  int highlight = demoplayback ? displayplayer[0] : consoleplayer[0];
  int y = 60;
  if (cv_teamplay.value) {
    y = 80;
    count = HU_CreateTeamFragTbl(rows[0], dm_totals, dm_frags);
    // Rows carry team numbers in this mode, so the local player is replaced by his team for the
    // highlight to match.
    if (highlight >= 0 && highlight < MAXPLAYERS)
      highlight = cv_teamplay.value == 1 ? players[highlight].skincolor : players[highlight].skin;
    for (int i = 0; i < count; i++) {
      // From here on dm_frags and dm_totals are read by team number rather than by player slot.
      const int t = rows[0][i].num;
      int buchholz = 0, indiv = 0, deads = 0;
      for (int j = 0; j < count; j++) {
        const int o = rows[0][j].num;
        // Counted before the row's own entry is skipped, so kills within the team are among the
        // deaths.
        deads += dm_frags[o][t];
        if (j == i) continue;
        buchholz += dm_frags[t][o] * dm_totals[o];
        if (dm_frags[t][o] > dm_frags[o][t]) indiv += 3;
        else if (dm_frags[t][o] == dm_frags[o][t]) indiv += 1;
      }
      rows[1][i] = {buchholz, t, rows[0][i].color, team_names[t]};
      rows[2][i] = {indiv, t, rows[0][i].color, team_names[t]};
      rows[3][i] = {deads, t, rows[0][i].color, team_names[t]};
    }
  } else {
    for (int k = 0; k < MAXPLAYERS; k++) {
      if (!playeringame[k]) continue;
      int buchholz = 0, indiv = 0, deads = 0;
      for (int l = 0; l < MAXPLAYERS; l++) {
        if (!playeringame[l]) continue;
        deads += dm_frags[l][k];
        if (l == k) continue;
        // Adding the opponent's suicides back undoes their subtraction in his total. An opponent
        // with total 5 and one suicide counts as 6, so three frags against him add 18.
        buchholz += (dm_totals[l] + dm_frags[l][l]) * dm_frags[k][l];
        // Three points for more frags than the opponent made in return and one for a tie, so a
        // pair that never met gives one point each.
        if (dm_frags[k][l] > dm_frags[l][k]) indiv += 3;
        else if (dm_frags[k][l] == dm_frags[l][k]) indiv += 1;
      }
      const int c = players[k].skincolor;
      rows[0][count] = {dm_totals[k], k, c, player_names[k]};
      rows[1][count] = {buchholz, k, c, player_names[k]};
      rows[2][count] = {indiv, k, c, player_names[k]};
      rows[3][count] = {deads, k, c, player_names[k]};
      count++;
    }
  }
  static const char* const titles[4] = {"Frags", "Buchholz", "indiv.", "deads"};
  for (int c = 0; c < 4; c++) WI_drawRancking(titles[c], 5 + 80 * c, y, rows[c], count, false, highlight);
  char line[32];
  std::snprintf(line, sizeof line, "start in %d", cnt_pause / TICRATE);
  V_DrawStringA(0, 10, line, 200, 30);
}

}  // namespace

int WI_Responder(InputEvent*) { return 0; }

// Draws from the right edge x and returns the left edge, from which WI_drawTime goes on. Negative
// digits means as many as the number needs; a fixed count pads with zeros, so 5 in two digits is
// 05.
int WI_drawNum(int x, int y, int n, int digits) {
  if (!num[0]) return x;
  const int fontwidth = num[0]->width;
  if (digits < 0) {
    if (!n) {
      digits = 1;
    } else {
      digits = 0;
      // Division rounds toward zero, so this ends for negative numbers as well.
      for (int64_t t = n; t; t /= 10) digits++;
    }
  }
  if (n == 1994) return 0;
  const bool neg = n < 0;
  // Widened before the sign is changed, as the lowest int has no positive counterpart.
  int64_t v = neg ? -int64_t{n} : n;
  for (int i = 0; i < digits && i < 11; i++) {
    x -= fontwidth;
    V_DrawScaledPatch(x, y, 0, num[v % 10]);
    v /= 10;
  }
  if (neg && wiminus) V_DrawScaledPatch(x -= 8, y, 0, wiminus);
  return x;
}

void WI_drawPercent(int x, int y, int p) {
  if (p < 0) return;
  // x is the left edge of the sign and the right edge of the number.
  if (percent) V_DrawScaledPatch(x, y, 0, percent);
  WI_drawNum(x, y, p, -1);
}

// Builds the time from the right: 125 gives 05, the colon, then 02. Below a minute only the colon
// and seconds appear, and from 3600 seconds on a picture replaces the figures. Negative means not
// counted yet.
void WI_drawTime(int x, int y, int t) {
  if (t < 0) return;
  if (t >= 3600) {
    if (sucks) V_DrawScaledPatch(x - sucks->width, y, 0, sucks);
    return;
  }
  // Seconds, then minutes left of the colon when there are any.
  x = WI_drawNum(x, y, t % 60, 2);
  if (colon) {
    x -= colon->width;
    V_DrawScaledPatch(x, y, 0, colon);
  }
  if (t >= 60) WI_drawNum(x, y, t / 60, 2);
}

void WI_Start(IntermissionInfo* info) {
  if (!info) return;
  // The record is kept by address and also altered below, so it has to stay in place until this
  // screen is done.
  wbs = info;
  acceleratestage = 0;
  bcnt = 0;
  cnt = 0;
  leaving = 0;
  firstrefresh = 1;
  me = info->localplayer >= 0 && info->localplayer < MAXPLAYERS ? info->localplayer : 0;
  plrs = info->players;
  // A level with nothing to find then has a total of 1, and the player's 0 still shows as 0
  // percent.
  if (!wbs->totalkills) wbs->totalkills = 1;
  if (!wbs->totalitems) wbs->totalitems = 1;
  if (!wbs->totalsecret) wbs->totalsecret = 1;
  // Except in game mode 3, episodes above 2 reuse the maps and names of the first three: 3 becomes
  // 0.
  if (gamemode != 3 && wbs->episode > 2) wbs->episode -= 3;
  if (wbs->episode < 0) wbs->episode = 0;

  // Background.
  char name[16];
  // A picture named by the level comes first, then the general one, then the episode's map.
  if (info_interpic && *info_interpic)
    std::snprintf(name, sizeof name, "%.8s", info_interpic);
  else if (gamemode == commercial || (gamemode == 3 && wbs->episode == 3))
    std::snprintf(name, sizeof name, "INTERPIC");
  else
    std::snprintf(name, sizeof name, "WIMAP%d", wbs->episode);
  // Both screens are cleared, so a missing or smaller picture leaves black around it instead of
  // the last game view.
  if (screens[0]) std::memset(screens[0], 0, static_cast<size_t>(vid.width) * vid.height);
  if (screens[1]) std::memset(screens[1], 0, static_cast<size_t>(vid.width) * vid.height);
  bg = Picture(name, PU_CACHE);
  if (bg) V_DrawScaledPatch(0, 0, 1, bg);
  bg = nullptr;  // drawn once into the background copy

  // Needs the episode number adjusted above, since it goes into lump names and table indexes.
  LoadData();
  if (cv_deathmatch.value)
    InitDeathmatchStats();
  else if (multiplayer)
    InitNetgameStats();
  else
    InitStats();
}

// Advances the clock, then the buttons, the animations and the stage, in that order. Stage changes
// made at the end set their animations for the following tic.
void WI_Ticker() {
  if (!wbs) return;
  bcnt++;
  if (bcnt == 1) S_ChangeMusic(gamemode == commercial ? 67 : 28, 1);

  for (int i = 0; i < MAXPLAYERS; i++) {
    if (!playeringame[i]) continue;
    Player& p = players[i];
    // Only a fresh press counts: attackdown and usedown remember a held button, so holding it
    // can't run through several stages. Any player in the game can speed things up.
    if (p.cmd.buttons & BT_ATTACK) {
      if (!p.attackdown) acceleratestage = 1;
      p.attackdown = 1;
    } else {
      p.attackdown = 0;
    }
    if (p.cmd.buttons & BT_USE) {
      if (!p.usedown) acceleratestage = 1;
      p.usedown = 1;
    } else {
      p.usedown = 0;
    }
  }

  UpdateAnimatedBack();

  switch (wi_state) {
    case 0:
      if (cv_deathmatch.value)
        UpdateDeathmatchStats();
      else if (multiplayer)
        UpdateNetgameStats();
      else
        UpdateStats();
      break;
    case 1:
      if (!--cnt || acceleratestage) {
        InitNoState();
      } else {
        // The pointer blinks in cycles of 32 tics, shown for 20 and hidden for 12.
        snl_pointeron = (cnt & 31) < 20;
      }
      break;
    case -1:
      // The count goes on below zero if more tics arrive, so leaving makes the release and the
      // request for the next level happen once.
      if (--cnt <= 0 && !leaving) {
        leaving = 1;
        UnloadData();
        G_NextLevel();
      }
      break;
    default: break;
  }
}

void WI_Drawer() {
  if (!wbs) return;
  SlamBackground();
  DrawAnimatedBack();
  switch (wi_state) {
    case 0:
      if (cv_deathmatch.value)
        DrawDeathmatchStats();
      else if (multiplayer)
        DrawNetgameStats();
      else
        DrawStats();
      break;
    case 1:
    case -1:
      // The pointer stays lit during the final wait. Once cnt reaches 0 nothing is drawn over the
      // background, as the pictures have been released by then.
      if (wi_state == -1) snl_pointeron = 1;
      if (cnt > 0) DrawShowNextLoc();
      break;
    default: break;
  }
  firstrefresh = 0;
}

void WI_drawRancking(const char* title, int x, int y, TeamFragRow* rows, int count, bool large, int highlight) {
  // Null rows or no rows still draw the title. The sort works in the caller's array and changes
  // its order.
  if (!rows || count <= 0) count = 0;
  // Bubble sort by falling score: equal scores keep their order.
  for (int i = 0; i < count; i++)
    for (int j = 0; j + 1 < count - i; j++)
      if (rows[j].count < rows[j + 1].count) std::swap(rows[j], rows[j + 1]);
  if (title) V_DrawStringA(0, 0, title, x, y - 14);
  for (int i = 0; i < count && y < 200; i++, y += 12) {
    const int colour = rows[i].color;
    int fill;
    // The bar's shade is what the row's colour table gives for palette entry 120. Rows without a
    // usable colour take that entry from colormaps, or 120 itself.
    if (colour > 0 && colour < MAXSKINCOLORS && translationtables)
      fill = translationtables[(colour - 1) * 256 + 120];
    else
      fill = colormaps ? colormaps[120] : 120;
    V_DrawFill(x - 1, y - 1, large ? 40 : 26, 9, fill);
    char score[16];
    std::snprintf(score, sizeof score, "%3i", rows[i].count);
    const int right = x + (large ? 32 : 24);
    V_DrawStringA(0, 0, score, right - V_StringWidthA(0, 0, score), y);
    // Rows are matched by num and not by position, so the highlight survives the sorting.
    if (rows[i].name) V_DrawStringA(0, rows[i].num == highlight ? 10 : 0, rows[i].name, x + (large ? 64 : 29), y);
  }
}
