/*
 * Runs the finale as a state machine over finalestage. F_StartFinale picks the text and flat and
 * resets the counters, F_Ticker counts tics in finalecount and decides when a stage ends, and
 * F_Drawer paints from the same state. In the text stage F_Responder only notes a key press, which
 * the next tic acts on. F_StartCast fills castorder and must run before the other cast functions,
 * which share castnum, caststate and casttics.
 */
#include "front/f_finale.h"

#include <cstdio>
#include <cstring>

#include "core/s_sound.h"
#include "core/v_video.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "front/hu_stuff.h"
#include "game/d_main.h"
#include "game/g_game.h"
#include "platform/i_util.h"
#include "play/dstrings.h"
#include "play/info.h"
#include "play/p_info.h"
#include "render/r_things.h"

int32_t finalestage = 0;
int64_t finalecount = 0;
const char* finaletext = "";
const char* finaleflat = "F_SKY1";

// Seventeen members and a closing entry whose null name tells F_CastTicker to start over.
CastMember castorder[18];
int32_t castnum = 0;
StateDef* caststate = nullptr;
int32_t casttics = 0;
int32_t castdeath = 0;
int32_t castattacking = 0;

namespace {

// Set by F_Responder, used up by the next F_Ticker.
int32_t keypressed = 0;
int32_t laststage = 0;
// State changes since the member began walking: an attack starts at 12 and is cut off at 24.
int32_t castframes = 0;
// Which attack comes next, 0 missile or 1 melee; it flips at each attack.
int32_t castonmelee = 0;

// Rows of the text table, paired by index with kCastTypes. F_StartCast walks both together, so a
// new member needs an entry in each, a higher loop bound and a larger castorder.
constexpr int kCastNames[17] = {254, 255, 256, 257, 258, 259, 260, 261, 262,
                                263, 264, 265, 266, 267, 268, 269, 270};
constexpr int kCastTypes[17] = {1, 2, 10, 11, 12, 18, 14, 17, 15, 20, 22, 5, 8, 3, 19, 21, 0};

// Never gives null, so the null name that ends castorder cannot come from a missing text.
const char* Text(int row) {
  const char* t = row >= 0 && row < NUMTEXT ? text[row] : nullptr;
  return t ? t : "";
}

StateDef* State(int n) { return n >= 0 && n < NUMSTATES ? &states[n] : &states[0]; }
int StateNumber(const StateDef* s) { return s ? static_cast<int>(s - states) : 0; }
const MapObjectInfo& Member() {
  const int type = castorder[castnum].type;
  return mobjinfo[type >= 0 && type < NUMMOBJTYPES ? type : 0];
}

// Sound for a state number, 0 for silence. The cases are indexes into states, so renumbering that
// table breaks them.
int CastSound(int state) {
  switch (state) {
    case 154: return 4;
    case 185: return 1;
    case 218: case 417: case 418: case 419: case 616: case 617: return 2;
    case 256: return 54;
    case 336: return 56;
    case 338: return 53;
    case 340: return 107;
    case 454: return 55;
    case 486: return 52;
    case 590: case 710: return 51;
    case 648: return 8;
    case 685: case 687: case 689: return 14;
    case 377: case 380: case 383: case 505: case 538: case 567: return 16;
    default: return 0;
  }
}

// Typing takes three tics a character, matching the division in F_TextWrite: 100 characters give
// 300.
int64_t TextLength() { return 3 * static_cast<int64_t>(std::strlen(finaletext ? finaletext : "")); }

// A picture by name for this frame, or none.
const Patch* CachedPicture(const char* name, uint32_t tag) {
  int lump = W_CheckNumForName(name);
  if (lump < 0) lump = W_CheckNumForName("BRDR_MM");
  return lump >= 0 ? static_cast<const Patch*>(W_CachePatchNum(lump, tag)) : nullptr;
}

}  // namespace

void F_StartFinale() {
  gamestate = GS_FINALE;
  // A text set for the level wins over the tables below and leaves the music as it is.
  if (info_intertext) {
    finaletext = info_intertext;
    finaleflat = info_backdrop ? info_backdrop : Text(286);
  } else if (gamemode == commercial) {
    S_ChangeMusic(65, 1);
    struct Point {
      int map, text, flat;
    };
    static const Point points[] = {{6, 242, 290}, {11, 243, 291}, {20, 244, 292},
                                   {30, 245, 293}, {15, 246, 294}, {31, 247, 295}};
    bool found = false;
    for (const Point& p : points)
      if (gamemap == p.map) {
        finaletext = Text(p.text);
        finaleflat = Text(p.flat);
        found = true;
      }
    // A finale point no table lists shows an empty text on the sky flat.
    if (!found) {
      finaletext = "";
      finaleflat = "F_SKY1";
    }
  } else if (gamemode == shareware || gamemode == 1 || gamemode == 3) {
    S_ChangeMusic(31, 1);
    // Episode 1 takes text row 238 and flat row 286, episode 4 rows 241 and 289.
    if (gameepisode >= 1 && gameepisode <= 4) {
      finaletext = Text(237 + gameepisode);
      finaleflat = Text(285 + gameepisode);
    } else {
      finaletext = "";
      finaleflat = "F_SKY1";
    }
  } else {
    S_ChangeMusic(65, 1);
    finaletext = Text(242);
    finaleflat = "F_SKY1";
  }
  if (!finaletext) finaletext = "";
  if (!finaleflat || !*finaleflat) finaleflat = "F_SKY1";
  finalestage = 0;
  finalecount = 0;
  keypressed = 0;
  laststage = 0;
}

int F_Responder(InputEvent* event) {
  if (!event) return 0;
  if (finalestage == 2) return F_CastResponder(event);
  if (finalestage == 0 && event->type == ev_keydown && !keypressed) {
    keypressed = 1;
    return 1;
  }
  return 0;
}

void F_Ticker() {
  const int64_t c = finalecount;
  finalecount = c + 1;
  if (finalestage == 2) {
    F_CastTicker();
    return;
  }
  if (finalestage == 1) return;
  const int64_t length = TextLength();
  if (keypressed) {
    keypressed = 0;
    // While the text is still being typed, the key adds the FINALE_SHOWN mark. The marked count is
    // past any text length, so a second key press goes on to the next step.
    if (c + 1 < length) {
      finalecount = c + FINALE_SHOWN;
    } else if (gamemode == commercial) {
      if (gamemap == 30) {
        F_StartCast();
      } else {
        gameaction = ga_worlddone;
        finalecount = 0x80000000LL;
      }
      return;
    } else {
      // Large enough to pass the waiting test below in this same tic, so the end picture follows
      // at once.
      finalecount = 0x7fffffff;
    }
  }
  // Here the text stays until a key is pressed; the other modes also move on by themselves.
  if (gamemode == commercial) return;
  int64_t t = finalecount;
  // Takes the mark off again so that the wait runs on real tics: c + 0x40000000 becomes c + 1. A
  // 100-character text therefore gives way once the count passes 550, whether or not it was shown
  // early.
  if (t > 0x3ffffffe) t -= 0x3fffffff;
  if (t > length + 250) {
    // The end picture counts from zero, which F_BunnyScroll relies on for its timing.
    finalecount = 0;
    finalestage = 1;
    wipegamestate = -1;
    if (gameepisode == 3) S_ChangeMusic(30, 0);
  }
}

void F_TextWrite() {
  const int lump = W_GetNumForName(finaleflat);
  V_DrawFlatFill(0, 0, 320, 200, lump);
  V_MarkRect(0, 0, vid.width, vid.height);
  // The mark of a text shown in full makes the count cover all of it.
  const int64_t n = (finalecount - 10) / 3;
  if (n <= 0 || !finaletext) return;
  int x = 10, y = 10;
  int64_t left = n;
  for (const char* ch = finaletext; *ch && left > 0; ch++, left--) {
    const uint8_t b = static_cast<uint8_t>(*ch);
    if (b == '\n') {
      x = 10;
      y += 11;
      continue;
    }
    // Small letters are drawn with the capitals' glyphs, as characters above 95 only leave a gap.
    const int c = (b >= 'a' && b <= 'z') ? b - 'a' + 'A' : b;
    if (c < HU_FONTSTART || c > 95 || !hu_font[c - HU_FONTSTART]) {
      x += 4;
      continue;
    }
    const Patch* glyph = hu_font[c - HU_FONTSTART];
    // Lines are not wrapped: a glyph that would cross the right edge ends the drawing of the whole
    // text.
    if (x + glyph->width > 320) return;
    V_DrawScaledPatch(x, y, 0, glyph);
    x += glyph->width;
  }
}

// Writes straight to screen 0 and repeats each pixel by the integer scale, x being a column of the
// 320-wide layout.
void F_DrawPatchCol(int x, const Patch* patch, int col) {
  if (!patch || col < 0 || col >= patch->width || !screens[0]) return;
  const int sx = vid.intscalex > 0 ? vid.intscalex : 1;
  const int sy = vid.intscaley > 0 ? vid.intscaley : 1;
  if (x < 0 || (x + 1) * sx > vid.width) return;
  const uint8_t* base = reinterpret_cast<const uint8_t*>(patch);
  // A post is a top row, a length, a pad byte, the pixels and another pad byte, hence the step of
  // length + 4.
  for (const uint8_t* post = base + patch->columnoffset[col]; post[0] != POST_END; post += post[1] + 4) {
    const int top = post[0];
    const uint8_t* pixels = post + 3;
    for (int i = 0; i < post[1]; i++) {
      for (int r = 0; r < sy; r++) {
        const int row = (top + i) * sy + r;
        if (row >= vid.height) break;  // rows past the screen are not written
        uint8_t* out = screens[0] + static_cast<size_t>(row) * vid.width + static_cast<size_t>(x) * sx;
        std::memset(out, pixels[i], static_cast<size_t>(sx));
      }
    }
  }
}

void F_BunnyScroll() {
  const Patch* p1 = CachedPicture("PFUB2", PU_LEVEL);
  const Patch* p2 = CachedPicture("PFUB1", PU_LEVEL);
  V_MarkRect(0, 0, vid.width, vid.height);
  // Falls from 320 at count 230 to 0 at count 870. At 550 it is 160: the left half shows columns
  // 160 to 319 of p1, the right half columns 0 to 159 of p2.
  int64_t scrolled = 320 - (finalecount - 230) / 2;
  if (scrolled > 320) scrolled = 320;
  if (scrolled < 0) scrolled = 0;
  for (int x = 0; x < 320; x++) {
    if (x + scrolled < 320)
      F_DrawPatchCol(x, p1, static_cast<int>(x + scrolled));
    else
      F_DrawPatchCol(x, p2, static_cast<int>(x + scrolled - 320));
  }
  if (finalecount < 1130) return;
  if (finalecount < 1180) {
    V_DrawScaledPatch(108, 68, 0, CachedPicture("END0", PU_CACHE));
    laststage = 0;
    return;
  }
  // A new picture every five tics: count 1180 gives END0, 1185 END1, and from 1210 on END6 stays.
  int stage = static_cast<int>((finalecount - 1180) / 5);
  if (stage > 6) stage = 6;
  // Drawing may happen several times in a stage; laststage lets the sound start once for each.
  if (stage > laststage) {
    S_StartSound(nullptr, 1);
    laststage = stage;
  }
  char name[16];
  std::snprintf(name, sizeof name, "END%i", stage);
  V_DrawScaledPatch(108, 68, 0, CachedPicture(name, PU_CACHE));
}

void F_StartCast() {
  for (int i = 0; i < 17; i++) castorder[i] = {Text(kCastNames[i]), kCastTypes[i]};
  castorder[17] = {nullptr, 0};
  wipegamestate = -1;
  castnum = 0;
  caststate = State(Member().seestate);
  casttics = caststate->tics;
  castdeath = 0;
  finalestage = 2;
  castframes = 0;
  castonmelee = 0;
  castattacking = 0;
  S_ChangeMusic(63, 1);
}

void F_CastTicker() {
  if (--casttics > 0) return;
  // A member is finished when its state has no end or no successor, so the walk moves on to the
  // next one.
  if (caststate->tics == -1 || caststate->nextstate == 0) {
    castnum++;
    if (!castorder[castnum].name) castnum = 0;
    castdeath = 0;
    if (Member().seesound) S_StartSound(nullptr, Member().seesound);
    caststate = State(Member().seestate);
    castframes = 0;
  } else {
    // This state ends the attack early and goes straight back to walking, past the sound and the
    // frame count.
    if (StateNumber(caststate) == 154) {
      castattacking = 0;
      castframes = 0;
      caststate = State(Member().seestate);
      casttics = caststate->tics == -1 ? 15 : caststate->tics;
      return;
    }
    caststate = State(caststate->nextstate);
    castframes++;
    if (const int sound = CastSound(StateNumber(caststate))) S_StartSound(nullptr, sound);
    if (castframes == 12) {
      castattacking = 1;
      int attack = castonmelee ? Member().meleestate : Member().missilestate;
      castonmelee ^= 1;
      // The flag has just flipped, so this tries the other kind: a member without a missile attack
      // uses its melee one.
      if (attack == 0) attack = castonmelee ? Member().meleestate : Member().missilestate;
      caststate = State(attack);
    }
  }
  if (castattacking && (castframes == 24 || caststate == State(Member().seestate))) {
    castattacking = 0;
    castframes = 0;
    caststate = State(Member().seestate);
  }
  // An endless state is held for 15 tics; the test at the top then sees its -1 and brings on the
  // next member.
  casttics = caststate->tics == -1 ? 15 : caststate->tics;
}

int F_CastResponder(InputEvent* event) {
  if (!event || event->type != ev_keydown) return 0;
  // Further keys are swallowed while the member dies, so the death does not restart.
  if (castdeath) return 1;
  castdeath = 1;
  castframes = 0;
  castattacking = 0;
  caststate = State(Member().deathstate);
  casttics = caststate->tics;
  if (Member().deathsound) S_StartSound(nullptr, Member().deathsound);
  return 1;
}

void F_CastPrint(const char* name) { V_DrawStringA(0, V_TEXTCENTER, name ? name : "", 0, 180); }

void F_CastDrawer() {
  D_PageDrawer("BOSSBACK");
  F_CastPrint(castorder[castnum].name);
  if (!caststate || !sprites) return;
  const int sprite = caststate->sprite;
  if (sprite < 0 || sprite >= numsprites) return;
  const SpriteDef& def = sprites[sprite];
  // Only the low 15 bits hold the frame number; the bit above must not reach the index.
  const int frame = caststate->frame & 0x7fff;
  // A sprite without that frame (or without any) draws nothing.
  if (!def.spriteframes || frame >= def.numframes) return;
  const int lump = def.spriteframes[frame].lumppat[0];
  if (lump < 0 || !W_GetEntry(lump)) return;
  const Patch* pic = static_cast<const Patch*>(W_CachePatchNum(lump, PU_CACHE));
  if (pic) V_DrawScaledPatch(160, 170, 0, pic);
}

void F_Drawer() {
  if (finalestage == 2) {
    F_CastDrawer();
    return;
  }
  if (finalestage == 0) {
    F_TextWrite();
    return;
  }
  switch (gameepisode) {
    case 1: V_DrawScaledPatch(0, 0, 0, CachedPicture(Text(gamemode == 3 ? 296 : 297), PU_CACHE)); break;
    case 2: V_DrawScaledPatch(0, 0, 0, CachedPicture(Text(298), PU_CACHE)); break;
    case 3: F_BunnyScroll(); break;
    case 4: V_DrawScaledPatch(0, 0, 0, CachedPicture(Text(299), PU_CACHE)); break;
    default: break;
  }
}
