/*
 * Turns the "ANIMATED" and "SWITCHES" lumps, or the built-in lists when a lump is absent, into
 * tables of texture and flat numbers, then applies those tables to the level. The animation table
 * is built first; the level's flats are then matched against it by lump number. A used line looks
 * up its front side's textures in the switch table, swaps the one that matches for its partner
 * and, if it can be used again, starts a button that puts the old texture back when its timer runs
 * out. Buttons keep pointers to lines and sectors between tics.
 */
#include "play/p_switch.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/command.h"
#include "core/console.h"
#include "core/s_sound.h"
#include "core/sounds.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "game/d_main.h"
#include "game/g_game.h"
#include "platform/i_system.h"
#include "render/r_data.h"
#include "render/r_defs.h"

// Both point into the vector of animStore(). lastanim is the end marker itself, so loops over the
// animations run while a < lastanim.
PicAnim* anims = nullptr;
PicAnim* lastanim = nullptr;
int32_t* switchlist = nullptr;
int numswitches = 0;
// A slot is free exactly when its btimer is 0; the other fields mean nothing then.
Button buttonlist[MAXBUTTONS];

namespace {

// The last name comes before the first, the same order as in an "ANIMATED" record.
struct AnimRow {
  int kind;  // 0 flat, 1 texture
  const char* last;
  const char* first;
  int speed;
};

// The built-in animations, used when no "ANIMATED" lump exists.
const AnimRow harddefs[] = {
    {0, "NUKAGE3", "NUKAGE1", 8},   {0, "FWATER4", "FWATER1", 8},   {0, "SWATER4", "SWATER1", 8},
    {0, "LAVA4", "LAVA1", 8},       {0, "BLOOD3", "BLOOD1", 8},     {0, "RROCK08", "RROCK05", 8},
    {0, "SLIME04", "SLIME01", 8},   {0, "SLIME08", "SLIME05", 8},   {0, "SLIME12", "SLIME09", 8},
    {1, "BLODGR4", "BLODGR1", 8},   {1, "SLADRIP3", "SLADRIP1", 8}, {1, "BLODRIP4", "BLODRIP1", 8},
    {1, "FIREWALL", "FIREWALA", 8}, {1, "GSTFONT3", "GSTFONT1", 8}, {1, "FIRELAVA", "FIRELAV3", 8},
    {1, "FIREMAG3", "FIREMAG1", 8}, {1, "FIREBLU2", "FIREBLU1", 8}, {1, "ROCKRED3", "ROCKRED1", 8},
    {1, "BFALL4", "BFALL1", 8},     {1, "SFALL4", "SFALL1", 8},     {1, "WFALL4", "WFALL1", 8},
    {1, "DBRAIN4", "DBRAIN1", 8},   {0, "FLTWAWA3", "FLTWAWA1", 8}, {0, "FLTSLUD3", "FLTSLUD1", 8},
    {0, "FLTTELE4", "FLTTELE1", 6}, {0, "FLTFLWW3", "FLTFLWW1", 9}, {0, "FLTLAVA4", "FLTLAVA1", 8},
    {0, "FLATHUH4", "FLATHUH1", 8}, {1, "LAVAFL3", "LAVAFL1", 6},   {1, "WATRWAL3", "WATRWAL1", 4},
};

struct SwitchRow {
  const char* off;
  const char* on;
  int episode;
};

// The built-in switch pairs, used when no "SWITCHES" lump exists.
const SwitchRow oldalphSwitchList[] = {
    {"SW1BRCOM", "SW2BRCOM", 1}, {"SW1BRN1", "SW2BRN1", 1},   {"SW1BRN2", "SW2BRN2", 1},
    {"SW1BRNGN", "SW2BRNGN", 1}, {"SW1BROWN", "SW2BROWN", 1}, {"SW1COMM", "SW2COMM", 1},
    {"SW1COMP", "SW2COMP", 1},   {"SW1DIRT", "SW2DIRT", 1},   {"SW1EXIT", "SW2EXIT", 1},
    {"SW1GRAY", "SW2GRAY", 1},   {"SW1GRAY1", "SW2GRAY1", 1}, {"SW1METAL", "SW2METAL", 1},
    {"SW1PIPE", "SW2PIPE", 1},   {"SW1SLAD", "SW2SLAD", 1},   {"SW1STARG", "SW2STARG", 1},
    {"SW1STON1", "SW2STON1", 1}, {"SW1STON2", "SW2STON2", 1}, {"SW1STONE", "SW2STONE", 1},
    {"SW1STRTN", "SW2STRTN", 1}, {"SW1BLUE", "SW2BLUE", 2},   {"SW1CMT", "SW2CMT", 2},
    {"SW1GARG", "SW2GARG", 2},   {"SW1GSTON", "SW2GSTON", 2}, {"SW1HOT", "SW2HOT", 2},
    {"SW1LION", "SW2LION", 2},   {"SW1SATYR", "SW2SATYR", 2}, {"SW1SKIN", "SW2SKIN", 2},
    {"SW1VINE", "SW2VINE", 2},   {"SW1WOOD", "SW2WOOD", 2},   {"SW1PANEL", "SW2PANEL", 3},
    {"SW1ROCK", "SW2ROCK", 3},   {"SW1MET2", "SW2MET2", 3},   {"SW1WDMET", "SW2WDMET", 3},
    {"SW1BRIK", "SW2BRIK", 3},   {"SW1MOD1", "SW2MOD1", 3},   {"SW1ZIM", "SW2ZIM", 3},
    {"SW1STON6", "SW2STON6", 3}, {"SW1TEK", "SW2TEK", 3},     {"SW1MARB", "SW2MARB", 3},
    {"SW1SKULL", "SW2SKULL", 3},
};

// A name field of a lump record as a terminated string.
void copyName(char (&out)[9], const uint8_t* field) {
  // Name fields are nine bytes wide, but eight are copied and the ninth is set to 0 here, so a
  // field without a terminator still gives a valid string.
  memcpy(out, field, 8);
  out[8] = 0;
}
int32_t readLE32(const uint8_t* p) {
  // Each byte is widened to unsigned before the shift, because a top byte of 128 or more shifted
  // by 24 would not fit a signed int.
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}
// The cast brings back the sign: bytes FF FF give 65535 as an int and -1 as the result.
int16_t readLE16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

// The archive that holds a lump, or null.
const WadFile* wadOfLump(int lump) {
  // An archive owns a half-open range of lump numbers: with first 100 and 50 lumps it holds 100 to
  // 149.
  for (int i = W_NumWadFiles() - 1; i >= 0; --i) {
    const WadFile* wad = W_GetWadForNum(i);
    const int first = W_LumpsSoFar(wad);
    if (lump >= first && lump < first + wad->numlumps) return wad;
  }
  return nullptr;
}

// The renderer finds flats by their lump name.
int checkFlat(const char* name) { return W_CheckNumForName(name); }

// The static vector keeps the rows alive after P_InitPicAnims returns, since anims points into it.
std::vector<PicAnim>& animStore() {
  static std::vector<PicAnim> store;
  return store;
}

}  // namespace

void P_InitPicAnims() {
  std::vector<PicAnim>& out = animStore();
  out.clear();
  auto addRow = [&](int kind, const char* first, const char* last, int speed, const char* source) {
    PicAnim a{};
    if (kind == 1) {
      // A row whose first texture is absent is dropped silently, so the lists may name graphics
      // the loaded archives lack. If only the last one is missing, the row is reported.
      if (R_CheckTextureNumForName(first) <= 0) return;
      a.picnum = R_CheckTextureNumForName(last);
      a.basepic = R_CheckTextureNumForName(first);
      if (a.picnum < 0) {
        CONS_Printf("P_InitPicAnims: %s: texture %s unknown, animation skipped\n", source, last);
        return;
      }
    } else {
      if (W_CheckNumForName(first) < 0) return;
      a.picnum = checkFlat(last);
      a.basepic = checkFlat(first);
      if (a.picnum < 0 || a.basepic < 0) {
        CONS_Printf("P_InitPicAnims: %s: flat %s or %s is not a flat, animation skipped\n", source, first, last);
        return;
      }
    }
    if (speed < 1) {
      CONS_Printf("P_InitPicAnims: %s: animation from %s to %s has speed %d, skipped\n", source, first, last, speed);
      return;
    }
    a.istexture = kind;
    // The frames are taken to be numbered consecutively from first to last: numbers 100 and 102
    // give 3 frames. A last frame at or before the first gives less than 2 and ends in the error
    // below.
    a.numpics = a.picnum - a.basepic + 1;
    a.speed = speed;
    if (a.numpics < 2) I_Error("P_InitPicAnims: bad cycle from %s to %s", first, last);
    out.push_back(a);
  };

  const int lump = W_CheckNumForName("ANIMATED");
  if (lump >= 0) {
    const int length = W_LumpLength(lump);
    const auto* data = static_cast<const uint8_t*>(W_CacheLumpNum(lump, PU_STATIC));
    // Record layout: kind at byte 0, last name at 1, first name at 10, speed at 19. A kind of 255
    // ends the list, and an incomplete record at the end of the lump is not read.
    for (int at = 0; at + ANIMDEF_SIZE <= length; at += ANIMDEF_SIZE) {
      const uint8_t* rec = data + at;
      if (rec[0] == 255) break;
      char last[9], first[9];
      copyName(last, rec + 1);
      copyName(first, rec + 10);
      addRow(rec[0] ? 1 : 0, first, last, readLE32(rec + 19), "ANIMATED");
    }
    Z_ChangeTag(const_cast<uint8_t*>(data), PU_CACHE);
  } else {
    for (const AnimRow& r : harddefs) addRow(r.kind, r.first, r.last, r.speed, "built-in animations");
  }
  PicAnim end{};
  end.istexture = -1;
  out.push_back(end);
  // Taken only after the final push_back, because growing the vector can move its rows.
  anims = out.data();
  lastanim = anims + out.size() - 1;
}

// Gives every level flat whose lump number lies within the animation its place in the cycle. With
// base 100 and last 102, a flat at lump 101 gets phase 1 of 3. Texture animations are ignored.
void P_FindAnimatedFlat(int index) {
  const PicAnim& a = anims[index];
  if (a.istexture) return;
  const WadFile* wad = wadOfLump(a.basepic);
  // Lump numbers between the two ends form one run of frames only inside a single archive, so a
  // cycle spanning two is an error.
  if (wad != wadOfLump(a.picnum)) {
    const LumpInfo* first = W_GetEntry(a.basepic);
    const LumpInfo* last = W_GetEntry(a.picnum);
    I_Error("AnimatedFlat start %.8s not in same wad as end %.8s\n", first ? first->name : "?", last ? last->name : "?");
  }
  for (int i = 0; i < numlevelflats; ++i) {
    LevelFlat& f = levelflats[i];
    if (f.lumpnum < a.basepic || f.lumpnum > a.picnum) continue;
    f.base = a.basepic;
    f.phase = f.lumpnum - a.basepic;
    f.numpics = a.numpics;
    f.speed = a.speed;
    if (devparm)
      CONS_Printf("animflat: %03d name:%.8s animseq:%d numpics:%d speed:%d\n", i, f.name, f.phase, f.numpics, f.speed);
  }
}

// Needs the table from P_InitPicAnims and the current level's levelflats; without a table it does
// nothing.
void P_SetupLevelFlatAnims() {
  if (!anims) return;
  for (PicAnim* a = anims; a < lastanim; ++a)
    if (!a->istexture) P_FindAnimatedFlat(static_cast<int>(a - anims));
}

void P_InitSwitchList() {
  // Pairs with an episode up to this number are accepted, so edition 2 takes the rows of episodes
  // 1 and 2.
  const int edition = (gamemode == 1 || gamemode == 3) ? 2 : gamemode == 2 ? 3 : 1;
  static std::vector<int32_t> store;
  store.clear();
  auto addPair = [&](const char* off, const char* on, const char* source) {
    const int a = R_CheckTextureNumForName(off);
    const int b = R_CheckTextureNumForName(on);
    // Number 0 is refused as well, since on a side it means no texture, and a pair holding it
    // would match blank wall parts.
    if (a <= 0 || b <= 0) {
      // Built-in pairs the archives lack are simply not switches; a
      // "SWITCHES" row that names no texture is reported.
      if (source) CONS_Printf("P_InitSwitchList: %s: switch %s/%s names no texture, skipped\n", source, off, on);
      return;
    }
    store.push_back(a);
    store.push_back(b);
  };
  const int lump = W_CheckNumForName("SWITCHES");
  if (lump >= 0) {
    const int length = W_LumpLength(lump);
    const auto* data = static_cast<const uint8_t*>(W_CacheLumpNum(lump, PU_STATIC));
    // Record layout: off name at byte 0, on name at 9, episode at 18. Episode 0 ends the list.
    for (int at = 0; at + SWITCHPAIR_SIZE <= length; at += SWITCHPAIR_SIZE) {
      const uint8_t* rec = data + at;
      const int episode = readLE16(rec + 18);
      if (episode == 0) break;
      if (episode > edition) continue;
      char off[9], on[9];
      copyName(off, rec);
      copyName(on, rec + 9);
      addPair(off, on, "SWITCHES");
    }
    Z_ChangeTag(const_cast<uint8_t*>(data), PU_CACHE);
  } else {
    for (const SwitchRow& r : oldalphSwitchList)
      if (r.episode <= edition) addPair(r.off, r.on, nullptr);
  }
  // Counts pairs, not entries, and is taken before the -1 end marker is added: 40 pairs fill
  // entries 0 to 79, and the marker is entry 80.
  numswitches = static_cast<int>(store.size() / 2);
  store.push_back(-1);
  switchlist = store.data();
}

void P_StartButton(Line* line, int where, int texture, int time) {
  // A line has at most one running button. A second press leaves the first timer and its saved
  // texture as they are.
  for (const Button& b : buttonlist)
    if (b.btimer && b.line == line) return;
  for (Button& b : buttonlist) {
    if (b.btimer) continue;
    b.line = line;
    b.where = where;
    b.btexture = texture;
    b.btimer = time;
    b.soundorg = line->frontsector ? &line->frontsector->soundorg : nullptr;
    return;
  }
  I_Error("P_StartButton: no button slots left!");
}

void P_ChangeSwitchTexture(Line* line, int useAgain) {
  // The sound must be chosen before the next line can clear the special it depends on.
  const int sound = line->special == 11 ? sfx_swtchx : sfx_swtchn;
  if (!useAgain) line->special = 0;
  // A line without a front side (a temporary line) has no switch to flip.
  if (!line->frontsector || line->sidenum[0] < 0 || line->sidenum[0] >= numsides) return;
  Side& side = sides[line->sidenum[0]];
  int16_t* const parts[3] = {&side.toptexture, &side.midtexture, &side.bottomtexture};
  // Only the first match is flipped. The switch list is the outer loop, so with two switch
  // textures on one side the earlier list entry wins, and top, middle, bottom order matters only
  // for the same texture.
  for (int i = 0; i < numswitches * 2; ++i) {
    for (int where = 0; where < 3; ++where) {
      if (*parts[where] != switchlist[i]) continue;
      S_StartSound(&line->frontsector->soundorg, sound);
      *parts[where] = static_cast<int16_t>(switchlist[i ^ 1]);
      // Saves the texture shown before the flip. Partners sit at an even index and the odd one
      // after it, so i ^ 1 turns 6 into 7 and 7 into 6, and a switch works from either state.
      if (useAgain) P_StartButton(line, where, switchlist[i], BUTTONTIME);
      return;
    }
  }
}

// Zeroed timers mark all slots free, and the pointers to lines and sectors go with them.
void P_ClearButtons() { memset(buttonlist, 0, sizeof buttonlist); }

void P_UpdateButtons() {
  for (Button& b : buttonlist) {
    // Free slots are skipped and running ones count down; only a timer that reaches 0 on this call
    // goes on. A button started with 35 restores its texture on the 35th call.
    if (!b.btimer || --b.btimer) continue;
    if (b.line && b.line->sidenum[0] >= 0 && b.line->sidenum[0] < numsides) {
      Side& side = sides[b.line->sidenum[0]];
      int16_t* const parts[3] = {&side.toptexture, &side.midtexture, &side.bottomtexture};
      if (b.where >= 0 && b.where < 3) *parts[b.where] = static_cast<int16_t>(b.btexture);
    }
    S_StartSound(b.soundorg, sfx_swtchn);
    // The timer is already 0 here; the reset also drops the line and sound pointers.
    b = Button{};
  }
}
