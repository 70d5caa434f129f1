/*
 * Runs the special actions of lines and sectors: it starts them when a line is crossed, used or
 * shot, applies sector effects to players, and moves scrollers, pushers and friction each tic. The
 * line entry points first filter by who triggers and by tag, then try the generalized ranges, and
 * only then the numbered specials. tarvsupport selects between extended and classic rules
 * throughout. P_SpawnSpecials prepares a level and builds the tag chains that the tag searches
 * follow, so it has to run before them. Level records are thinkers made by P_NewLevelThinker.
 */
#include "play/p_specials.h"

#include <cstring>

#include "core/console.h"
#include "core/m_random.h"
#include "core/tables.h"
#include "core/z_zone.h"
#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "play/info.h"
#include "play/p_genlin.h"
#include "play/p_inter.h"
#include "play/p_map.h"
#include "play/p_maputl.h"
#include "play/p_sight.h"
#include "play/p_telept.h"
#include "render/r_colormap.h"
#include "render/r_point.h"
#include "script/t_script.h"
#include "play/p_ceilng.h"
#include "play/p_doors.h"
#include "play/p_floor.h"
#include "play/p_lights.h"
#include "play/p_plats.h"
#include "play/p_tick.h"
#include "render/r_data.h"
#include "render/r_defs.h"

// P_SpawnSpecials adds to this count without clearing it first. Secrets already found are counted
// per player in secretcount.
int32_t totalsecret = 0;

// ---- Sector queries ---------------------------------------------------------

namespace {

// Start value of the lowest-ceiling and shortest-texture searches under the extended rules; the
// classic rules start from MAXINT.
constexpr Fixed UNITS_32000 = 32000 * FRACUNIT;

Line* sectorLine(int secnum, int i) { return sectors[secnum].lines[i]; }

// A texture number that names a real texture (alpha values and the like
// are stored in texture fields too).
bool textureCounts(int texture, bool zeroCounts) {
  // Number 0 passes only when zeroCounts is set. The upper bound keeps the number usable as an
  // index into textureheight.
  return (zeroCounts ? texture >= 0 : texture > 0) && texture < numtextures;
}

}  // namespace

// Side s of the sector's line i, 0 for the front and 1 for the back. Null when the line has no
// such side, so callers must test it even after twoSided said yes.
Side* getSide(int secnum, int i, int s) {
  const int n = sectorLine(secnum, i)->sidenum[s];
  return n < 0 || n >= numsides ? nullptr : &sides[n];
}

Sector* getSector(int secnum, int i, int s) {
  Side* side = getSide(secnum, i, s);
  return side ? side->sector : nullptr;
}

// The extended rules ask whether a second side exists, the classic ones whether the flag is set.
// The two answers differ on a line that has the flag but no back side.
bool twoSided(int secnum, int i) {
  const Line* line = sectorLine(secnum, i);
  return tarvsupport ? line->sidenum[1] != -1 : (line->flags & ML_TWOSIDED) != 0;
}

// The sector on the other side of the line, or null. Under the classic rules an unflagged line
// leads nowhere. Under the extended rules a line with the same sector on both sides gives null, so
// a sector is not its own neighbour.
Sector* getNextSector(Line* line, Sector* sector) {
  if (!tarvsupport && !(line->flags & ML_TWOSIDED)) return nullptr;
  if (line->frontsector == sector) {
    if (tarvsupport && line->backsector == sector) return nullptr;
    return line->backsector;
  }
  return line->frontsector;
}

namespace {

// Calls f(neighbour) for every neighbour across the sector's lines in order.
template <typename F>
void forNeighbours(Sector* sec, F f) {
  for (int i = 0; i < sec->linecount; ++i)
    if (Sector* other = getNextSector(sec->lines[i], sec)) f(other);
}

}  // namespace

// The search starts from the sector's own floor, so the result is never above it, and a sector
// without neighbours gets its own height back.
Fixed P_FindLowestFloorSurrounding(Sector* sec) {
  Fixed floor = sec->floorheight;
  forNeighbours(sec, [&](Sector* o) {
    if (o->floorheight < floor) floor = o->floorheight;
  });
  return floor;
}

// The -500 units are returned only when there is no neighbour. The first neighbour replaces them
// even when it is lower: floors at -600 and -700 give -600, not -500.
Fixed P_FindHighestFloorSurrounding(Sector* sec) {
  Fixed floor = -500 * FRACUNIT;
  bool first = true;
  forNeighbours(sec, [&](Sector* o) {
    if (first || o->floorheight > floor) floor = o->floorheight;
    first = false;
  });
  return floor;
}

// The lowest neighbouring floor strictly above currentheight, or currentheight itself when there
// is none. From 0, neighbours at -16, 8 and 24 give 8. Neighbours at exactly the current height
// are passed over.
Fixed P_FindNextHighestFloor(Sector* sec, Fixed currentheight) {
  bool found = false;
  Fixed best = currentheight;
  forNeighbours(sec, [&](Sector* o) {
    if (o->floorheight > currentheight && (!found || o->floorheight < best)) {
      best = o->floorheight;
      found = true;
    }
  });
  return best;
}

// The mirror search downwards: the highest neighbouring floor strictly below currentheight. From
// 0, neighbours at -8 and -32 give -8; with none lower the input comes back, which a caller sees
// as no movement.
Fixed P_FindNextLowestFloor(Sector* sec, Fixed currentheight) {
  bool found = false;
  Fixed best = currentheight;
  forNeighbours(sec, [&](Sector* o) {
    if (o->floorheight < currentheight && (!found || o->floorheight > best)) {
      best = o->floorheight;
      found = true;
    }
  });
  return best;
}

// Nearest neighbouring ceiling strictly below currentheight, or currentheight when none is lower.
Fixed P_FindNextLowestCeiling(Sector* sec, Fixed currentheight) {
  bool found = false;
  Fixed best = currentheight;
  forNeighbours(sec, [&](Sector* o) {
    if (o->ceilingheight < currentheight && (!found || o->ceilingheight > best)) {
      best = o->ceilingheight;
      found = true;
    }
  });
  return best;
}

// Nearest neighbouring ceiling strictly above currentheight, or currentheight when none is higher.
Fixed P_FindNextHighestCeiling(Sector* sec, Fixed currentheight) {
  bool found = false;
  Fixed best = currentheight;
  forNeighbours(sec, [&](Sector* o) {
    if (o->ceilingheight > currentheight && (!found || o->ceilingheight < best)) {
      best = o->ceilingheight;
      found = true;
    }
  });
  return best;
}

// Without neighbours the huge start value is returned, so a caller must be ready for a height far
// above any real ceiling. The first neighbour replaces it whatever its height.
Fixed P_FindLowestCeilingSurrounding(Sector* sec) {
  Fixed height = tarvsupport ? UNITS_32000 : MAXINT;
  bool first = true;
  forNeighbours(sec, [&](Sector* o) {
    if (first || o->ceilingheight < height) height = o->ceilingheight;
    first = false;
  });
  return height;
}

// Gives 0 for a sector without neighbours; otherwise the first neighbour replaces the 0, so
// ceilings that are all below zero are still reported correctly.
Fixed P_FindHighestCeilingSurrounding(Sector* sec) {
  Fixed height = 0;
  bool first = true;
  forNeighbours(sec, [&](Sector* o) {
    if (first || o->ceilingheight > height) height = o->ceilingheight;
    first = false;
  });
  return height;
}

// Never returns more than max: neighbours at 160 and 200 with a max of 144 give 144, while one at
// 96 gives 96.
int P_FindMinSurroundingLight(Sector* sec, int max) {
  int min = max;
  forNeighbours(sec, [&](Sector* o) {
    if (o->lightlevel < min) min = o->lightlevel;
  });
  return min;
}

namespace {

// Checks the upper or lower textures on both sides of each two-sided line, since a wall part may
// be drawn on either side. When no real texture is found the start value is returned, so the
// result can be very large.
Fixed shortestAround(int secnum, bool upper) {
  Fixed shortest = tarvsupport ? UNITS_32000 : MAXINT;
  for (int i = 0; i < sectors[secnum].linecount; ++i) {
    if (!twoSided(secnum, i)) continue;
    for (int s = 0; s < 2; ++s) {
      const Side* side = getSide(secnum, i, s);
      if (!side) continue;
      const int texture = upper ? side->toptexture : side->bottomtexture;
      if (textureCounts(texture, false) && textureheight[texture] < shortest) shortest = textureheight[texture];
    }
  }
  return shortest;
}

// Walks the lines in order and returns the first neighbour whose floor or ceiling is exactly at
// the height, so the order of a sector's lines decides between several matches. Null when none
// matches.
Sector* modelSector(Fixed height, int secnum, bool ceiling) {
  Sector* const sec = &sectors[secnum];
  // The classic walk bounds its index by the line count of the sector it
  // examined last (never more than this sector's own count, so it never
  // reads past this sector's lines).
  int bound = sec->linecount;
  for (int i = 0; i < bound; ++i) {
    if (!twoSided(secnum, i)) continue;
    const Line* line = sec->lines[i];
    Sector* other = line->frontsector == sec ? line->backsector : line->frontsector;
    if (!other) continue;
    if ((ceiling ? other->ceilingheight : other->floorheight) == height) return other;
    if (!tarvsupport) bound = other->linecount < sec->linecount ? other->linecount : sec->linecount;
  }
  return nullptr;
}

}  // namespace

Fixed P_FindShortestTextureAround(int secnum) { return shortestAround(secnum, false); }
Fixed P_FindShortestUpperAround(int secnum) { return shortestAround(secnum, true); }
Sector* P_FindModelFloorSector(Fixed height, int secnum) { return modelSector(height, secnum, false); }
Sector* P_FindModelCeilingSector(Fixed height, int secnum) { return modelSector(height, secnum, true); }

// ---- Tag chains ---------------------------------------------------------------

namespace {

// The tag is made unsigned first, so a negative tag also gives a valid index: -1 with 10 entries
// gives 4294967295 % 10 = 5. The count must not be zero, which the callers make sure of.
uint32_t tagHash(int tag, int count) { return static_cast<uint32_t>(static_cast<int32_t>(tag)) % static_cast<uint32_t>(count); }

}  // namespace

// An iterator over the sectors with a tag: start with -1, pass each result back in, and stop when
// it is negative. It needs the chains built by P_InitTagLists.
int P_FindSectorFromTag(int tag, int start) {
  if (numsectors <= 0) return -1;
  // A chain holds all tags with the same remainder, so the tags still have to be compared: with
  // 100 sectors, tags 5 and 105 share chain 5.
  start = start >= 0 && start < numsectors ? sectors[start].nexttag : sectors[tagHash(tag, numsectors)].firsttag;
  while (start >= 0 && sectors[start].tag != tag) start = sectors[start].nexttag;
  return start;
}

int P_FindSectorFromLineTag(const Line* line, int start) { return P_FindSectorFromTag(line->tag, start); }

// The same iteration over lines, on the separate chains kept in the line records. The line that
// starts the search can be among the results, as its own tag matches.
int P_FindLineFromTag(int tag, int start) {
  if (numlines <= 0) return -1;
  start = start >= 0 && start < numlines ? lines[start].nexttag : lines[tagHash(tag, numlines)].firsttag;
  while (start >= 0 && lines[start].tag != tag) start = lines[start].nexttag;
  return start;
}

int P_FindLineFromLineTag(const Line* line, int start) { return P_FindLineFromTag(line->tag, start); }

// Builds the hash chains inside the sector and line records: firsttag is the head of the bucket
// with that index, nexttag links the members. A tag changed afterwards would leave its record in
// the old chain.
void P_InitTagLists() {
  // All heads must be empty before the first insertion, because a record's head may be used long
  // before the loop reaches that record.
  for (int i = 0; i < numsectors; ++i) sectors[i].firsttag = -1;
  // Going from the last sector to the first and inserting at the head leaves each chain in
  // ascending order, so searches return lower sector numbers first.
  for (int i = numsectors - 1; i >= 0; --i) {
    const uint32_t h = tagHash(sectors[i].tag, numsectors);
    sectors[i].nexttag = sectors[h].firsttag;
    sectors[h].firsttag = i;
  }
  for (int i = 0; i < numlines; ++i) lines[i].firsttag = -1;
  for (int i = numlines - 1; i >= 0; --i) {
    const uint32_t h = tagHash(lines[i].tag, numlines);
    lines[i].nexttag = lines[h].firsttag;
    lines[h].firsttag = i;
  }
}

// Under the classic rules one running effect of whatever sort keeps the sector busy. The extended
// rules look only at the asked kind, so a floor and a ceiling can move at once; an unknown kind
// counts as busy.
bool P_SectorActive(int kind, const Sector* sec) {
  if (!tarvsupport) return sec->floordata || sec->ceilingdata || sec->lightingdata;
  switch (kind) {
    case 0: return sec->floordata != nullptr;
    case 1: return sec->ceilingdata != nullptr;
    case 2: return sec->lightingdata != nullptr;
    default: return true;
  }
}

// A tag of 0 would match every sector that has no tag, so the extended rules refuse it except for
// the specials listed here. The classic rules let every line through.
bool P_CheckTag(const Line* line) {
  if (!tarvsupport || line->tag) return true;
  switch (line->special) {
    case 1: case 11: case 12: case 13: case 17: case 26: case 27: case 28:
    case 31: case 32: case 33: case 34: case 35: case 39: case 48: case 51: case 52:
    case 79: case 80: case 81: case 85: case 97: case 104: case 117: case 118:
    case 124: case 125: case 126: case 138: case 139: case 156: case 157:
    case 169: case 170: case 171: case 172: case 173: case 174:
    case 192: case 193: case 194: case 195: case 197: case 198:
    case 207: case 208: case 209: case 210:
    case 272: case 273: case 274: case 275: case 276: case 277: case 278: case 279:
      return true;
    default:
      return false;
  }
}

// The plain number 9 and the 0x80 bit both mark a secret. P_ProcessSpecialSector clears the mark
// when it is found, so this answers for secrets still to be found.
bool P_IsSecret(const Sector* sec) { return sec->special == 9 || (sec->special & 0x80); }
// Looks at oldspecial, which the code that clears the mark leaves alone, and so still answers yes
// after the secret was found.
bool P_WasSecret(const Sector* sec) { return sec->oldspecial == 9 || (sec->oldspecial & 0x80); }

bool P_IsLevelLine(const Line* line) { return line && numlines > 0 && line >= lines && line < lines + numlines; }

// The size must be that of a record that begins with a Thinker, because the start of the block is
// used as one. The memory carries the PU_LEVSPEC tag, and no owner pointer is registered for it.
void* P_NewLevelThinker(size_t size, ThinkFunction function) {
  void* record = Z_Malloc(size, PU_LEVSPEC, nullptr);
  // Clearing comes before the function is set, or it would wipe it. Callers rely on it too: fields
  // they do not fill, such as a pusher's radius without a source, are zero.
  memset(record, 0, size);
  Thinker* thinker = static_cast<Thinker*>(record);
  thinker->function = function;
  P_AddThinker(thinker);
  return record;
}

// ---- Level start ------------------------------------------------------------


// ---- Line special dispatch ------------------------------------------------------

namespace {

constexpr Fixed NORMAL_DOOR = VDOORSPEED;
constexpr Fixed BLAZE_DOOR = VDOORSPEED * 4;

bool exitAllowed() { return cv_allowexitlevel.value != 0; }

// The tag of the line is the script number. The trigger has to be set before the script runs, so
// that the script sees the thing that started it.
void startScript(Line* line, MapObject* thing) {
  P_SetTarget(&t_trigger, thing);
  T_RunScript(line->tag);
}

using GenFunction = int (*)(Line*);

// Expects a range that P_GenRange returned. Whatever is not listed ends up at the crusher, so a
// new range needs its own case here.
GenFunction genFunction(unsigned range) {
  switch (range) {
    case GenFloorBase: return EV_DoGenFloor;
    case GenCeilingBase: return EV_DoGenCeiling;
    case GenDoorBase: return EV_DoGenDoor;
    case GenLockedBase: return EV_DoGenLockedDoor;
    case GenLiftBase: return EV_DoGenLift;
    case GenStairsBase: return EV_DoGenStairs;
    default: return EV_DoGenCrusher;
  }
}

// Whether a thing without a player may trigger the generalized line (the
// force flag aside).
bool genAllowsMonsters(const Line* line, unsigned range) {
  // The offset inside the range holds the option bits. The cast keeps the special from being
  // sign-extended, which would spoil the subtraction.
  const unsigned v = static_cast<uint16_t>(line->special) - range;
  switch (range) {
    case GenFloorBase:
    // Bit 0x20 gives this permission only while both 0xc00 bits are clear: an offset of 0x20
    // allows monsters, 0x420 does not.
    case GenCeilingBase: return (v & 0x20) && !(v & 0xc00);
    // Doors keep the permission in bit 0x80 instead, and a line flagged secret refuses monsters
    // even with that bit set.
    case GenDoorBase: return (v & 0x80) && !(line->flags & ML_SECRET);
    case GenLockedBase: return false;
    default: return (v & 0x20) != 0;
  }
}

// These types are turned away before either kind of line is looked at, so even a line with
// ML_ALLTRIGGER ignores them.
bool isMissileThatNeverTriggers(const MapObject* thing) {
  switch (thing->type) {
    case MT_BRUISERSHOT:
    case MT_TROOPSHOT:
    case MT_HEADSHOT:
    case MT_ROCKET:
    case MT_PLASMA:
    case MT_BFG:
      return true;
    default:
      return false;
  }
}

// Generalized crossing; true when the line was a generalized one.
bool crossGeneralized(Line* line, MapObject* thing, bool forceall) {
  // True also stands for a refused trigger. The caller then stops, so a generalized number never
  // reaches the classic table.
  if (!tarvsupport) return false;
  const unsigned range = P_GenRange(line->special);
  if (!range) return false;
  // The low three bits hold the trigger type; the switch and gun entry points read it the same
  // way.
  const int trig = static_cast<uint16_t>(line->special) & 7;
  if (range == GenLockedBase) {
    // Keys belong to players: nothing else passes a locked door.
    if (!thing->player) return true;
    // The trigger is tested before the key, so P_CanUnlockGenDoor is not asked about a locked door
    // that merely has its line crossed but opens in another way.
    if (trig != WalkOnce && trig != WalkMany) return true;
    if (!P_CanUnlockGenDoor(line, thing->player)) return true;
  } else {
    if (!thing->player && !forceall && !genAllowsMonsters(line, range)) return true;
    // Without a tag the action would reach every untagged sector.
    if (!line->tag) return true;
  }
  const GenFunction f = genFunction(range);
  if (trig == WalkOnce) {
    // The line is used up only when the action started something. A crossing while the target is
    // busy leaves it ready for another try.
    if (f(line)) line->special = 0;
  } else if (trig == WalkMany) {
    f(line);
  }
  return true;
}

// Runs the crossing action of a classic special.
void crossClassic(Line* line, int side, MapObject* thing) {
  // W1 rows: cleared when the action started something, and always under
  // the classic rules.
  auto once = [&](int started) {
    if (started || !tarvsupport) line->special = 0;
  };
  const int special = line->special;
  // These numbers have a meaning only under the extended rules, so the classic rules ignore them
  // and leave the line unchanged.
  if (special >= 142 && special <= 269 && !tarvsupport) return;
  switch (special) {
    // Doors.
    case 2: once(EV_DoDoor(line, doorOpen, NORMAL_DOOR)); break;
    case 3: once(EV_DoDoor(line, doorClose, NORMAL_DOOR)); break;
    case 4: once(EV_DoDoor(line, doorNormal, NORMAL_DOOR)); break;
    case 16: once(EV_DoDoor(line, doorClose30ThenOpen, NORMAL_DOOR)); break;
    case 108: once(EV_DoDoor(line, blazeRaise, BLAZE_DOOR)); break;
    case 109: once(EV_DoDoor(line, blazeOpen, BLAZE_DOOR)); break;
    case 110: once(EV_DoDoor(line, blazeClose, BLAZE_DOOR)); break;
    case 75: EV_DoDoor(line, doorClose, NORMAL_DOOR); break;
    case 76: EV_DoDoor(line, doorClose30ThenOpen, NORMAL_DOOR); break;
    case 86: EV_DoDoor(line, doorOpen, NORMAL_DOOR); break;
    case 90: EV_DoDoor(line, doorNormal, NORMAL_DOOR); break;
    case 105: EV_DoDoor(line, blazeRaise, BLAZE_DOOR); break;
    case 106: EV_DoDoor(line, blazeOpen, BLAZE_DOOR); break;
    case 107: EV_DoDoor(line, blazeClose, BLAZE_DOOR); break;
    // Floors.
    case 5: once(EV_DoFloor(line, raiseFloor)); break;
    case 19: once(EV_DoFloor(line, lowerFloor)); break;
    case 30: once(EV_DoFloor(line, raiseToTexture)); break;
    case 36: once(EV_DoFloor(line, turboLower)); break;
    case 37: once(EV_DoFloor(line, lowerAndChange)); break;
    case 38: once(EV_DoFloor(line, lowerFloorToLowest)); break;
    case 56: once(EV_DoFloor(line, raiseFloorCrush)); break;
    case 58: once(EV_DoFloor(line, raiseFloor24)); break;
    case 59: once(EV_DoFloor(line, raiseFloor24AndChange)); break;
    case 119: once(EV_DoFloor(line, raiseFloorToNearest)); break;
    case 130: once(EV_DoFloor(line, raiseFloorTurbo)); break;
    case 142: once(EV_DoFloor(line, raiseFloor512)); break;
    case 219: once(EV_DoFloor(line, lowerFloorToNearest)); break;
    case 82: EV_DoFloor(line, lowerFloorToLowest); break;
    case 83: EV_DoFloor(line, lowerFloor); break;
    case 84: EV_DoFloor(line, lowerAndChange); break;
    case 91: EV_DoFloor(line, raiseFloor); break;
    case 92: EV_DoFloor(line, raiseFloor24); break;
    case 93: EV_DoFloor(line, raiseFloor24AndChange); break;
    case 94: EV_DoFloor(line, raiseFloorCrush); break;
    case 96: EV_DoFloor(line, raiseToTexture); break;
    case 98: EV_DoFloor(line, turboLower); break;
    case 128: EV_DoFloor(line, raiseFloorToNearest); break;
    case 129: EV_DoFloor(line, raiseFloorTurbo); break;
    case 147: EV_DoFloor(line, raiseFloor512); break;
    case 220: EV_DoFloor(line, lowerFloorToNearest); break;
    // Stairs, donuts, elevators, changes.
    case 8: once(EV_BuildStairs(line, 0)); break;
    case 100: once(EV_BuildStairs(line, 1)); break;
    case 256: EV_BuildStairs(line, 0); break;
    case 257: EV_BuildStairs(line, 1); break;
    case 146: once(EV_DoDonut(line)); break;
    case 155: EV_DoDonut(line); break;
    case 227: once(EV_DoElevator(line, elevateUp)); break;
    case 228: EV_DoElevator(line, elevateUp); break;
    case 231: once(EV_DoElevator(line, elevateDown)); break;
    case 232: EV_DoElevator(line, elevateDown); break;
    case 235: once(EV_DoElevator(line, elevateCurrent)); break;
    case 236: EV_DoElevator(line, elevateCurrent); break;
    case 153: once(EV_DoChange(line, 0)); break;
    case 154: EV_DoChange(line, 0); break;
    case 239: once(EV_DoChange(line, 1)); break;
    case 240: EV_DoChange(line, 1); break;
    // Ceilings.
    case 6: once(EV_DoCeiling(line, fastCrushAndRaise)); break;
    case 25: once(EV_DoCeiling(line, crushAndRaise)); break;
    case 44: once(EV_DoCeiling(line, lowerAndCrush)); break;
    case 141: once(EV_DoCeiling(line, silentCrushAndRaise)); break;
    case 145: once(EV_DoCeiling(line, lowerToFloor)); break;
    case 199: once(EV_DoCeiling(line, lowerToLowest)); break;
    case 200: once(EV_DoCeiling(line, lowerToMaxFloor)); break;
    case 72: EV_DoCeiling(line, lowerAndCrush); break;
    case 73: EV_DoCeiling(line, crushAndRaise); break;
    case 77: EV_DoCeiling(line, fastCrushAndRaise); break;
    case 150: EV_DoCeiling(line, silentCrushAndRaise); break;
    case 152: EV_DoCeiling(line, lowerToFloor); break;
    case 201: EV_DoCeiling(line, lowerToLowest); break;
    case 202: EV_DoCeiling(line, lowerToMaxFloor); break;
    case 57: once(EV_CeilingCrushStop(line)); break;
    case 74: EV_CeilingCrushStop(line); break;
    // The floor is lowered only when no ceiling started to rise. Either success uses up the line.
    case 40: {
      int started = EV_DoCeiling(line, raiseToHighest);
      if (!started) started = EV_DoFloor(line, lowerFloorToLowest);
      once(started);
      break;
    }
    // Unlike special 40, the repeatable form runs both actions whatever the first one answers.
    case 151:
      EV_DoCeiling(line, raiseToHighest);
      EV_DoFloor(line, lowerFloorToLowest);
      break;
    // Platforms.
    case 10: once(EV_DoPlat(line, downWaitUpStay, 0)); break;
    case 22: once(EV_DoPlat(line, raiseToNearestAndChange, 0)); break;
    case 53: once(EV_DoPlat(line, perpetualRaise, 0)); break;
    case 121: once(EV_DoPlat(line, blazeDWUS, 0)); break;
    case 143: once(EV_DoPlat(line, raiseAndChange, 24)); break;
    case 144: once(EV_DoPlat(line, raiseAndChange, 32)); break;
    case 54: once(EV_StopPlat(line)); break;
    case 87: EV_DoPlat(line, perpetualRaise, 0); break;
    case 88: EV_DoPlat(line, downWaitUpStay, 0); break;
    case 95: EV_DoPlat(line, raiseToNearestAndChange, 0); break;
    case 120: EV_DoPlat(line, blazeDWUS, 0); break;
    case 148: EV_DoPlat(line, raiseAndChange, 24); break;
    case 149: EV_DoPlat(line, raiseAndChange, 32); break;
    case 212: EV_DoPlat(line, toggleUpDn, 0); break;
    case 89: EV_StopPlat(line); break;
    // Lights.
    case 12: once(EV_LightTurnOn(line, 0)); break;
    case 13: once(EV_LightTurnOn(line, 255)); break;
    case 17: once(EV_StartLightStrobing(line)); break;
    case 35: once(EV_LightTurnOn(line, 35)); break;
    case 104: once(EV_TurnTagLightsOff(line)); break;
    case 79: EV_LightTurnOn(line, 35); break;
    case 80: EV_LightTurnOn(line, 0); break;
    case 81: EV_LightTurnOn(line, 255); break;
    case 156: EV_StartLightStrobing(line); break;
    case 157: EV_TurnTagLightsOff(line); break;
    // Teleports.
    case 39: once(EV_Teleport(line, side, thing)); break;
    case 97: EV_Teleport(line, side, thing); break;
    // For things without a player only. A player who crosses does not use up the line, because the
    // test stands outside once.
    case 125:
      if (!thing->player) once(EV_Teleport(line, side, thing));
      break;
    case 126:
      if (!thing->player) EV_Teleport(line, side, thing);
      break;
    case 207: once(EV_SilentTeleport(line, side, thing)); break;
    case 208: EV_SilentTeleport(line, side, thing); break;
    case 268:
      if (!thing->player) once(EV_SilentTeleport(line, side, thing));
      break;
    case 269:
      if (!thing->player) EV_SilentTeleport(line, side, thing);
      break;
    case 243: once(EV_SilentLineTeleport(line, side, thing, 0)); break;
    case 244: EV_SilentLineTeleport(line, side, thing, 0); break;
    case 262: once(EV_SilentLineTeleport(line, side, thing, 1)); break;
    case 263: EV_SilentLineTeleport(line, side, thing, 1); break;
    case 264:
      if (!thing->player) once(EV_SilentLineTeleport(line, side, thing, 1));
      break;
    case 265:
      if (!thing->player) EV_SilentLineTeleport(line, side, thing, 1);
      break;
    case 266:
      if (!thing->player) once(EV_SilentLineTeleport(line, side, thing, 0));
      break;
    case 267:
      if (!thing->player) EV_SilentLineTeleport(line, side, thing, 0);
      break;
    // Exits.
    case 52:
      // While exits are disallowed the special stays, so the line still works if they are allowed
      // later. It is cleared before the exit is requested.
      if (exitAllowed()) {
        line->special = 0;
        G_ExitLevel();
      }
      break;
    case 124:
      if (exitAllowed()) G_SecretExitLevel();
      break;
    // Scripts.
    case 272: startScript(line, thing); break;
    // Only a crossing from side 0, the front, starts this script; a crossing from the back changes
    // nothing. Special 275 adds to this that the line works once.
    case 273:
      if (side == 0) startScript(line, thing);
      break;
    case 274:
      startScript(line, thing);
      // Cleared without a success test, since startScript returns no answer. The script number
      // comes from the tag, which stays.
      line->special = 0;
      break;
    case 275:
      if (side == 0) {
        startScript(line, thing);
        line->special = 0;
      }
      break;
    default:
      break;
  }
}

}  // namespace

// Entry by line number; numbers outside the level's lines are ignored.
void P_CrossSpecialLine(int linenum, int side, MapObject* thing) {
  if (linenum < 0 || linenum >= numlines) return;
  P_ActivateCrossedLine(&lines[linenum], side, thing);
}

// The gates run in a fixed order: missiles that never trigger, generalized lines, the list of
// specials open to things without a player, and the tag check. Only then does crossClassic act. A
// player skips the monster list but not the tag check.
void P_ActivateCrossedLine(Line* line, int side, MapObject* thing) {
  if (!line || !thing) return;
  // Used for generalized lines only. Blood does not get the benefit of the flag there.
  const bool forceall = (line->flags & ML_ALLTRIGGER) && thing->type != MT_BLOOD;
  if (!thing->player && isMissileThatNeverTriggers(thing)) return;
  if (crossGeneralized(line, thing, forceall)) return;
  if (!thing->player) {
    bool ok = (line->flags & ML_ALLTRIGGER) != 0;
    switch (line->special) {
      // These specials accept things without a player under both rule sets.
      case 4: case 10: case 39: case 88: case 97: case 125: case 126:
        ok = true;
        break;
      // Silent teleports join the list only under the extended rules.
      case 207: case 208: case 243: case 244: case 262: case 263: case 264:
      case 265: case 266: case 267: case 268: case 269:
        if (tarvsupport) ok = true;
        break;
      default:
        break;
    }
    if (!ok) return;
  }
  if (tarvsupport && !P_CheckTag(line)) return;
  crossClassic(line, side, thing);
}

namespace {

// Runs the use action of a classic special; the answer of the use.
int useClassic(Line* line, MapObject* thing) {
  // S1 and SR rows flip only when the action started something (or always,
  // for the rows marked so).
  auto once = [&](int started) {
    // Unlike a crossing, a use does not clear the special here. The second argument tells the
    // switch code whether the row works once (0) or repeatedly (1).
    if (started) P_ChangeSwitchTexture(line, 0);
  };
  auto many = [&](int started) {
    if (started) P_ChangeSwitchTexture(line, 1);
  };
  const int special = line->special;
  // Rows that exist only with the extended rules.
  switch (special) {
    case 78: case 158: case 159: case 160: case 161: case 162: case 163: case 164: case 165:
    case 166: case 167: case 168: case 169: case 170: case 171: case 172: case 173: case 174:
    case 175: case 176: case 177: case 178: case 179: case 180: case 181: case 182: case 183:
    case 184: case 185: case 186: case 187: case 188: case 189: case 190: case 191: case 192:
    case 193: case 194: case 195: case 196: case 203: case 204: case 205: case 206: case 209:
    case 210: case 211: case 221: case 222: case 229: case 230: case 233: case 234: case 237:
    case 238: case 241: case 258: case 259:
      // The answer is 1 although nothing ran: the use counts as taken, the same as for a number
      // that has no row below.
      if (!tarvsupport) return 1;
      break;
    default:
      break;
  }
  switch (special) {
    // Manual doors.
    case 1: case 26: case 27: case 28: case 31: case 32: case 33: case 34: case 117: case 118:
      // The result is not looked at and no switch texture is changed, because the door line itself
      // is what the player pushed.
      EV_VerticalDoor(line, thing);
      break;
    // Doors.
    case 29: once(EV_DoDoor(line, doorNormal, NORMAL_DOOR)); break;
    case 50: once(EV_DoDoor(line, doorClose, NORMAL_DOOR)); break;
    case 103: once(EV_DoDoor(line, doorOpen, NORMAL_DOOR)); break;
    case 111: once(EV_DoDoor(line, blazeRaise, BLAZE_DOOR)); break;
    case 112: once(EV_DoDoor(line, blazeOpen, BLAZE_DOOR)); break;
    case 113: once(EV_DoDoor(line, blazeClose, BLAZE_DOOR)); break;
    case 175: once(EV_DoDoor(line, doorClose30ThenOpen, NORMAL_DOOR)); break;
    case 42: many(EV_DoDoor(line, doorClose, NORMAL_DOOR)); break;
    case 61: many(EV_DoDoor(line, doorOpen, NORMAL_DOOR)); break;
    case 63: many(EV_DoDoor(line, doorNormal, NORMAL_DOOR)); break;
    case 114: many(EV_DoDoor(line, blazeRaise, BLAZE_DOOR)); break;
    case 115: many(EV_DoDoor(line, blazeOpen, BLAZE_DOOR)); break;
    case 116: many(EV_DoDoor(line, blazeClose, BLAZE_DOOR)); break;
    case 196: many(EV_DoDoor(line, doorClose30ThenOpen, NORMAL_DOOR)); break;
    case 99: case 133: case 135: case 137:
      // The thing is passed on so that the door code can decide about the key. A refusal leaves
      // the switch as it was.
      once(EV_DoLockedDoor(line, blazeOpen, thing, BLAZE_DOOR));
      break;
    // Floors.
    case 18: once(EV_DoFloor(line, raiseFloorToNearest)); break;
    case 23: once(EV_DoFloor(line, lowerFloorToLowest)); break;
    case 55: once(EV_DoFloor(line, raiseFloorCrush)); break;
    case 71: once(EV_DoFloor(line, turboLower)); break;
    case 101: once(EV_DoFloor(line, raiseFloor)); break;
    case 102: once(EV_DoFloor(line, lowerFloor)); break;
    case 131: once(EV_DoFloor(line, raiseFloorTurbo)); break;
    case 140: once(EV_DoFloor(line, raiseFloor512)); break;
    case 158: once(EV_DoFloor(line, raiseToTexture)); break;
    case 159: once(EV_DoFloor(line, lowerAndChange)); break;
    case 160: once(EV_DoFloor(line, raiseFloor24AndChange)); break;
    case 161: once(EV_DoFloor(line, raiseFloor24)); break;
    case 221: once(EV_DoFloor(line, lowerFloorToNearest)); break;
    case 45: many(EV_DoFloor(line, lowerFloor)); break;
    case 60: many(EV_DoFloor(line, lowerFloorToLowest)); break;
    case 64: many(EV_DoFloor(line, raiseFloor)); break;
    case 65: many(EV_DoFloor(line, raiseFloorCrush)); break;
    case 69: many(EV_DoFloor(line, raiseFloorToNearest)); break;
    case 70: many(EV_DoFloor(line, turboLower)); break;
    case 132: many(EV_DoFloor(line, raiseFloorTurbo)); break;
    case 176: many(EV_DoFloor(line, raiseToTexture)); break;
    case 177: many(EV_DoFloor(line, lowerAndChange)); break;
    case 178: many(EV_DoFloor(line, raiseFloor512)); break;
    case 179: many(EV_DoFloor(line, raiseFloor24AndChange)); break;
    case 180: many(EV_DoFloor(line, raiseFloor24)); break;
    case 222: many(EV_DoFloor(line, lowerFloorToNearest)); break;
    // Stairs, donuts, elevators, changes.
    case 7: once(EV_BuildStairs(line, 0)); break;
    case 127: once(EV_BuildStairs(line, 1)); break;
    case 258: many(EV_BuildStairs(line, 0)); break;
    case 259: many(EV_BuildStairs(line, 1)); break;
    case 9: once(EV_DoDonut(line)); break;
    case 191: many(EV_DoDonut(line)); break;
    case 229: once(EV_DoElevator(line, elevateUp)); break;
    case 230: many(EV_DoElevator(line, elevateUp)); break;
    case 233: once(EV_DoElevator(line, elevateDown)); break;
    case 234: many(EV_DoElevator(line, elevateDown)); break;
    case 237: once(EV_DoElevator(line, elevateCurrent)); break;
    case 238: many(EV_DoElevator(line, elevateCurrent)); break;
    case 189: once(EV_DoChange(line, 0)); break;
    case 190: many(EV_DoChange(line, 0)); break;
    case 241: once(EV_DoChange(line, 1)); break;
    case 78: many(EV_DoChange(line, 1)); break;
    // Ceilings.
    case 41: once(EV_DoCeiling(line, lowerToFloor)); break;
    case 49: once(EV_DoCeiling(line, crushAndRaise)); break;
    case 164: once(EV_DoCeiling(line, fastCrushAndRaise)); break;
    case 165: once(EV_DoCeiling(line, silentCrushAndRaise)); break;
    case 167: once(EV_DoCeiling(line, lowerAndCrush)); break;
    case 203: once(EV_DoCeiling(line, lowerToLowest)); break;
    case 204: once(EV_DoCeiling(line, lowerToMaxFloor)); break;
    case 43: many(EV_DoCeiling(line, lowerToFloor)); break;
    case 183: many(EV_DoCeiling(line, fastCrushAndRaise)); break;
    case 184: many(EV_DoCeiling(line, crushAndRaise)); break;
    case 185: many(EV_DoCeiling(line, silentCrushAndRaise)); break;
    case 187: many(EV_DoCeiling(line, lowerAndCrush)); break;
    case 205: many(EV_DoCeiling(line, lowerToLowest)); break;
    case 206: many(EV_DoCeiling(line, lowerToMaxFloor)); break;
    case 168: once(EV_CeilingCrushStop(line)); break;
    case 188: many(EV_CeilingCrushStop(line)); break;
    case 166:
    case 186: {
      // The floor is tried only when the ceiling did not start. Both numbers share the action and
      // differ in whether the switch can be used again.
      int started = EV_DoCeiling(line, raiseToHighest);
      if (!started) started = EV_DoFloor(line, lowerFloorToLowest);
      special == 166 ? once(started) : many(started);
      break;
    }
    // Platforms.
    case 14: once(EV_DoPlat(line, raiseAndChange, 32)); break;
    case 15: once(EV_DoPlat(line, raiseAndChange, 24)); break;
    case 20: once(EV_DoPlat(line, raiseToNearestAndChange, 0)); break;
    case 21: once(EV_DoPlat(line, downWaitUpStay, 0)); break;
    case 122: once(EV_DoPlat(line, blazeDWUS, 0)); break;
    case 162: once(EV_DoPlat(line, perpetualRaise, 0)); break;
    case 62: many(EV_DoPlat(line, downWaitUpStay, 1)); break;
    case 66: many(EV_DoPlat(line, raiseAndChange, 24)); break;
    case 67: many(EV_DoPlat(line, raiseAndChange, 32)); break;
    case 68: many(EV_DoPlat(line, raiseToNearestAndChange, 0)); break;
    case 123: many(EV_DoPlat(line, blazeDWUS, 0)); break;
    case 211: many(EV_DoPlat(line, toggleUpDn, 0)); break;
    case 181:
      // Flips without asking for success, so the switch answers even when all tagged platforms are
      // busy.
      EV_DoPlat(line, perpetualRaise, 0);
      P_ChangeSwitchTexture(line, 1);
      break;
    case 163:
      // Stopping platforms also flips the switch unconditionally, here for a single use and in 182
      // for repeated use.
      EV_StopPlat(line);
      P_ChangeSwitchTexture(line, 0);
      break;
    case 182:
      EV_StopPlat(line);
      P_ChangeSwitchTexture(line, 1);
      break;
    // Lights: they have no success answer, so these always flip.
    case 169: EV_LightTurnOn(line, 0); P_ChangeSwitchTexture(line, 0); break;
    case 170: EV_LightTurnOn(line, 35); P_ChangeSwitchTexture(line, 0); break;
    case 171: EV_LightTurnOn(line, 255); P_ChangeSwitchTexture(line, 0); break;
    case 172: EV_StartLightStrobing(line); P_ChangeSwitchTexture(line, 0); break;
    case 173: EV_TurnTagLightsOff(line); P_ChangeSwitchTexture(line, 0); break;
    case 192: EV_LightTurnOn(line, 0); P_ChangeSwitchTexture(line, 1); break;
    case 138: EV_LightTurnOn(line, 255); P_ChangeSwitchTexture(line, 1); break;
    case 139: EV_LightTurnOn(line, 35); P_ChangeSwitchTexture(line, 1); break;
    case 193: EV_StartLightStrobing(line); P_ChangeSwitchTexture(line, 1); break;
    case 194: EV_TurnTagLightsOff(line); P_ChangeSwitchTexture(line, 1); break;
    // Teleports.
    case 174: once(EV_Teleport(line, 0, thing)); break;
    case 195: many(EV_Teleport(line, 0, thing)); break;
    case 209: once(EV_SilentTeleport(line, 0, thing)); break;
    case 210: many(EV_SilentTeleport(line, 0, thing)); break;
    // Exits.
    case 11:
      // A forbidden exit does not flip the switch either, so the player gets no false sign of
      // success.
      if (exitAllowed()) {
        P_ChangeSwitchTexture(line, 0);
        G_ExitLevel();
      }
      break;
    case 51:
      P_ChangeSwitchTexture(line, 0);
      G_SecretExitLevel();
      break;
    // Scripts.
    case 276:
      startScript(line, thing);
      P_ChangeSwitchTexture(line, 1);
      break;
    case 277:
      // Scripts give no success answer, so the switch flips each time one is started.
      startScript(line, thing);
      P_ChangeSwitchTexture(line, 0);
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace

// Returns 1 when the line took the use and 0 when it refused it. A 1 does not promise that
// something moved: a generalized action that failed to start and an unknown classic number give 1
// as well.
int P_UseSpecialLine(MapObject* thing, Line* line, int side) {
  if (!thing || !line) return 0;
  if (side) return 0;
  if (tarvsupport) {
    if (const unsigned range = P_GenRange(line->special)) {
      const int trig = static_cast<uint16_t>(line->special) & 7;
      if (range == GenLockedBase) {
        // Things without a player are refused before the key test, which needs a player.
        if (!thing->player || !P_CanUnlockGenDoor(line, thing->player)) return 0;
      } else if (!thing->player && !genAllowsMonsters(line, range)) {
        return 0;
      }
      // Push triggers are let through without a tag; switches need one to find their sectors.
      if (!line->tag && trig != PushOnce && trig != PushMany) return 0;
      const GenFunction f = genFunction(range);
      switch (trig) {
        case SwitchOnce:
          // The switch flips only after success, so one whose target is busy can be tried again.
          if (f(line)) P_ChangeSwitchTexture(line, 0);
          break;
        case SwitchMany:
          if (f(line)) P_ChangeSwitchTexture(line, 1);
          break;
        case PushOnce:
          // A pushed line has no switch texture to change, so its special is cleared directly,
          // again only on success.
          if (f(line)) line->special = 0;
          break;
        case PushMany:
          f(line);
          break;
        default:
          // The remaining trigger types belong to walking and shooting, so a use leaves the line
          // alone.
          return 0;
      }
      return 1;
    }
  }
  if (!thing->player) {
    // Monsters never open a line marked secret. Of the others they may use only plain manual doors
    // and the teleport switches listed below.
    if (line->flags & ML_SECRET) return 0;
    switch (line->special) {
      case 1: case 32: case 33: case 34: case 174: case 195: case 209: case 210:
        break;
      default:
        return 0;
    }
  }
  // Comes after the monster list, so both must agree before the action runs.
  if (tarvsupport && !P_CheckTag(line)) return 0;
  return useClassic(line, thing);
}

// The entry point for shot lines. Generalized lines are settled completely in the first block, so
// the classic checks below do not see them. Nothing is returned, so a caller cannot tell whether
// the shot worked.
void P_ShootSpecialLine(MapObject* thing, Line* line) {
  if (!thing || !line) return;
  if (tarvsupport) {
    if (const unsigned range = P_GenRange(line->special)) {
      const int trig = static_cast<uint16_t>(line->special) & 7;
      if (range == GenLockedBase) {
        if (!thing->player || (trig != GunOnce && trig != GunMany) || !P_CanUnlockGenDoor(line, thing->player)) return;
      } else if (!thing->player && !genAllowsMonsters(line, range)) {
        return;
      }
      // Lifts go on without a tag; all other ranges stop here.
      if (!line->tag && range != GenLiftBase) return;
      const GenFunction f = genFunction(range);
      // A line with another trigger type falls through both tests and stays untouched.
      if (trig == GunOnce) {
        if (f(line)) P_ChangeSwitchTexture(line, 0);
      } else if (trig == GunMany) {
        if (f(line)) P_ChangeSwitchTexture(line, 1);
      }
      return;
    }
  }
  // Door special 46 is the only classic shot line that also answers to things without a player.
  if (!thing->player && line->special != 46) return;
  if (tarvsupport && !P_CheckTag(line)) return;
  switch (line->special) {
    case 24:
      // Under the classic rules the switch flips even when no floor started; under the extended
      // rules only a success flips it.
      if (EV_DoFloor(line, raiseFloor) || !tarvsupport) P_ChangeSwitchTexture(line, 0);
      break;
    case 46:
      if (EV_DoDoor(line, doorOpen, NORMAL_DOOR) || !tarvsupport) P_ChangeSwitchTexture(line, 1);
      break;
    case 47:
      if (EV_DoPlat(line, raiseToNearestAndChange, 0) || !tarvsupport) P_ChangeSwitchTexture(line, 0);
      break;
    case 197:
    case 198:
      if (tarvsupport && exitAllowed()) {
        // Decided before the line is handed to P_ChangeSwitchTexture, so the choice of exit does
        // not depend on what that call does to the special.
        const bool secret = line->special == 198;
        P_ChangeSwitchTexture(line, 0);
        secret ? G_SecretExitLevel() : G_ExitLevel();
      }
      break;
    case 278:
      startScript(line, thing);
      break;
    case 279:
      startScript(line, thing);
      // Makes this the single-use form of 278: a later shot finds no special.
      line->special = 0;
      break;
    default:
      break;
  }
}

// ---- Sector specials ------------------------------------------------------------

namespace {

bool wearsSuit(const Player* player) { return player->powers[pw_ironfeet] != 0; }

// Passes neither an inflictor nor a source, as no thing caused this damage.
void hurt(Player* player, int amount) { P_DamageMobj(player->mo, nullptr, nullptr, amount); }

// The count goes up in deathmatch too; only the message is left out there. The message goes to the
// player shown on the first display, so others' finds stay quiet. The caller must clear the secret
// mark, or the next tic would count it again.
void foundSecret(Player* player) {
  ++player->secretcount;
  if (cv_deathmatch.value) return;
  if (player == &players[displayplayer[0]]) CONS_Printf("\x02You found a secret area!\n");
}

// The damage tic of a sector without 3D floors in the way.
bool damageTic(const Player* player, const Sector* sector) {
  // True on each 32nd tic: 0, 32, 64 and so on.
  if (!(leveltime & 31)) return true;
  // An extra chance just after a landing, on odd tics and only in sectors without a height sector.
  // Older demo versions must not get it, or their playback would differ.
  return demoversion > 124 && (player->mo->eflags & MFE_JUSTHITFLOOR) && sector->heightsec == -1 && (leveltime & 1);
}

}  // namespace

// Applies the special of a sector the player was found to be touching. Numbers below 32 are single
// effects; from 32 on, bits 5 and 6 give the damage and bit 7 the secret. The position is not
// tested here, and the sector may be the control sector of a 3D floor, which is then the one whose
// special gets cleared.
void P_ProcessSpecialSector(Player* player, Sector* sector, int damagetic) {
  const int special = sector->special;
  if (special < 32) {
    switch (special) {
      case 4:
      case 16: {
        // With the suit on, a random number is drawn on every call, not just on damage tics; a
        // draw of 0 to 4 lets the damage through. Moving the draw behind the damagetic test would
        // shift the random sequence and break demos and network games.
        const bool draw = !wearsSuit(player) || P_Random() <= 4;
        if (damagetic && draw) hurt(player, 20);
        break;
      }
      case 5:
        if (!wearsSuit(player)) {
          if (damagetic) hurt(player, 10);
        } else if (demoversion > 124) {
          // The suit turns the damage into smoke, on every tic and not only on damage tics.
          P_SpawnSmoke(player->mo->x, player->mo->y, player->mo->z);
        }
        break;
      case 7:
        if (!wearsSuit(player) && damagetic) hurt(player, 5);
        break;
      case 9:
        foundSecret(player);
        // Clearing the special keeps the secret from being counted again.
        sector->special = 0;
        break;
      case 11:
        // God mode is taken away first, so that the damage can bring the health down to the 10
        // that ends the level. The exit test runs on every tic.
        player->cheats &= ~CF_GODMODE;
        if (damagetic) hurt(player, 20);
        if (player->health <= 10 && exitAllowed()) G_ExitLevel();
        break;
      default:
        break;
    }
    return;
  }
  // Bits 5 and 6 as a number from 0 to 3: 0x20 gives 1 and 5 damage, 0x40 gives 2 and 10 damage,
  // 0x60 gives 3 and 20 damage. A 0 does no damage.
  switch ((special & 0x60) >> 5) {
    case 1:
      if (!wearsSuit(player) && damagetic) hurt(player, 5);
      break;
    case 2:
      if (!wearsSuit(player) && damagetic) hurt(player, 10);
      break;
    case 3: {
      const bool draw = !wearsSuit(player) || P_Random() <= 4;
      if (damagetic && draw) hurt(player, 20);
      break;
    }
    default:
      break;
  }
  if (sector->special & 0x80) {
    foundSecret(player);
    // Only the secret bit goes, so a damage field stays active: 0xC4 becomes 0x44.
    sector->special = static_cast<int16_t>(sector->special & ~0x80);
    // A rest below 32 would now be read as a classic number: 0x89 becomes 9, which would count as
    // a second secret, so it is set to 0.
    if (sector->special < 32) sector->special = 0;
  }
}

// Applies the specials of 3D floors. The special belongs to the control sector, the front sector
// of the master line, so a secret found on one floor is also gone from the other floors of that
// control sector.
void P_PlayerOnSpecial3DFloor(Player* player) {
  MapObject* mo = player->mo;
  if (!mo || !mo->subsector) return;
  Sector* sector = mo->subsector->sector;
  for (FakeFloor* rover = sector->ffloors; rover; rover = rover->next) {
    if (!rover->master || !rover->master->frontsector) continue;
    Sector* control = rover->master->frontsector;
    if (!control->special) continue;
    int tic;
    if (rover->flags & FF_SOLID) {
      // On a solid floor the feet must be exactly at the top surface.
      if (mo->z != *rover->topheight) continue;
      tic = damageTic(player, sector);
    } else {
      // A floor that is not solid acts on a player whose body reaches into it; touching just the
      // top or bottom edge counts as well.
      if (mo->z > *rover->topheight || mo->z + mo->height < *rover->bottomheight) continue;
      // The extra damage tic after a landing is for solid floors only.
      tic = !(leveltime & 31);
    }
    P_ProcessSpecialSector(player, control, tic);
  }
}

// Handles 3D floors first, then the sector itself, so both can act on a player in the same tic.
void P_PlayerInSpecialSector(Player* player) {
  if (!player || !player->mo || !player->mo->subsector) return;
  P_PlayerOnSpecial3DFloor(player);
  Sector* sector = player->mo->subsector->sector;
  // Stored before the early return, so that leaving a special sector sets the field back to 0.
  player->specialsector = sector->special;
  if (!sector->special) return;
  // Without a valid height sector the player must stand on the real floor, so jumping over it
  // avoids the effect. Otherwise it is enough to be at or below the height sector's floor, even
  // while swimming.
  if (sector->heightsec == -1 || sector->heightsec < 0 || sector->heightsec >= numsectors) {
    if (player->mo->z != sector->floorheight) return;
  } else if (player->mo->z > sectors[sector->heightsec].floorheight) {
    return;
  }
  P_ProcessSpecialSector(player, sector, damageTic(player, sector));
}

// A thing that is in no sector counts as standing on solid ground, so callers get a usable type
// for it.
int P_GetThingFloorType(MapObject* thing) {
  if (!thing || !thing->subsector || !thing->subsector->sector) return FLOOR_SOLID;
  return thing->subsector->sector->floortype;
}

// ---- Per-tic specials -----------------------------------------------------------

void P_UpdateSpecials() {
  // Both the setting and a positive limit in tics are needed. The wide cast keeps the comparison
  // signed, and the exit is requested on each tic after the limit.
  if (cv_timelimit.value && timelimitintics > 0 && static_cast<int64_t>(leveltime) > timelimitintics) G_ExitLevel();

  if (anims) {
    for (PicAnim* a = anims; a < lastanim; ++a) {
      // Flats are animated through levelflats below, so only texture entries pass. The speed and
      // count tests prevent a division by zero.
      if (a->istexture != 1 || a->speed < 1 || a->numpics < 1) continue;
      for (int i = a->basepic; i < a->basepic + a->numpics; ++i) {
        if (i < 0 || i > numtextures) continue;
        // Adding the picture's own number keeps the frames of one animation out of step with each
        // other. With basepic 9, 3 pictures, speed 8 and leveltime 8, numbers 9, 10 and 11 get
        // steps 10, 11 and 12 and show 10, 11 and 9.
        const uint64_t step = leveltime / static_cast<uint64_t>(a->speed) + static_cast<uint64_t>(i);
        texturetranslation[i] = a->basepic + static_cast<int32_t>(step % static_cast<uint64_t>(a->numpics));
      }
    }
  }
  for (int i = 0; i < numlevelflats; ++i) {
    LevelFlat& f = levelflats[i];
    if (f.speed < 1 || f.numpics < 1) continue;
    // The phase is where the flat starts in its animation: with base 100, 4 pictures, speed 8,
    // phase 1 and leveltime 24 the step is 4 and lump 100 is shown.
    const uint64_t step = leveltime / static_cast<uint64_t>(f.speed) + static_cast<uint64_t>(f.phase);
    f.lumpnum = f.base + static_cast<int32_t>(step % static_cast<uint64_t>(f.numpics));
  }
  P_UpdateButtons();
}

// ---- Level-start specials: scrollers, pushers, friction, 3D floors --------------

int32_t allow_pushers = 1;

namespace {

// Thinkers are called with a Thinker pointer. These wrappers turn it back into the full record,
// which works only while the Thinker is the first part of each record.
void thinkScroll(Thinker* t) { T_Scroll(reinterpret_cast<Scroller*>(t)); }
void thinkPusher(Thinker* t) { T_Pusher(reinterpret_cast<Pusher*>(t)); }
void thinkFriction(Thinker* t) { T_Friction(reinterpret_cast<FrictionMover*>(t)); }

}  // namespace

// Hands out the value stored in each pusher's function field, as the wrapper itself has internal
// linkage.
ThinkFunction pusherThinkFunction() { return &thinkPusher; }

// Creates a scroller that moves a side or sector by (dx, dy) each tic. A valid control sector
// makes the movement depend on that sector's height changes; other control values are stored as
// -1. The affectee is a side number for sc_side and a sector number for the other kinds.
void Add_Scroller(int kind, Fixed dx, Fixed dy, int control, int affectee, int accel) {
  auto* s = P_NewLevelThinker<Scroller>(&thinkScroll);
  s->kind = kind;
  s->dx = dx;
  s->dy = dy;
  s->accel = accel;
  s->vdx = s->vdy = 0;
  s->control = control;
  // The height at creation is the reference, so the first tic measures only the movement since
  // then and does not jump.
  if (control >= 0 && control < numsectors)
    s->last_height = sectors[control].floorheight + sectors[control].ceilingheight;
  else
    s->control = -1;
  s->affectee = affectee;
}

// Works out this tic's movement, then adds it to the texture offsets of a side or plane, or to the
// momentum of things on a carrying floor.
void T_Scroll(Scroller* s) {
  Fixed dx = s->dx, dy = s->dy;
  if (s->control != -1) {
    const Sector& c = sectors[s->control];
    const Fixed height = c.floorheight + c.ceilingheight;
    // The sum of floor and ceiling reacts to either plane. A dx of half a unit with a floor that
    // rose 2 units gives a scroll of 1 unit; when nothing moved the product is zero.
    const Fixed delta = height - s->last_height;
    s->last_height = height;
    dx = FixedMul(dx, delta);
    dy = FixedMul(dy, delta);
  }
  if (s->accel) {
    // The speed is kept from tic to tic: once the control sector has moved, the scrolling goes on
    // after it stops, until an opposite movement cancels it.
    s->vdx = dx += s->vdx;
    s->vdy = dy += s->vdy;
  }
  // Must stay below the two blocks above, which have to update last_height and the stored speed
  // even when there is nothing to scroll.
  if (!dx && !dy) return;
  switch (s->kind) {
    case sc_side: {
      if (s->affectee < 0 || s->affectee >= numsides) return;
      Side& side = sides[s->affectee];
      side.textureoffset += dx;
      side.rowoffset += dy;
      break;
    }
    case sc_floor:
    case sc_ceiling: {
      if (s->affectee < 0 || s->affectee >= numsectors) return;
      Sector& sec = sectors[s->affectee];
      if (s->kind == sc_floor) {
        sec.floor_xoffs += dx;
        sec.floor_yoffs += dy;
      } else {
        sec.ceiling_xoffs += dx;
        sec.ceiling_yoffs += dy;
      }
      break;
    }
    case sc_carry: {
      if (s->affectee < 0 || s->affectee >= numsectors) return;
      Sector& sec = sectors[s->affectee];
      const Fixed height = sec.floorheight;
      // No height is below MININT, so without water above the floor the water test further down
      // fails for every thing.
      Fixed waterheight = MININT;
      if (sec.heightsec >= 0 && sec.heightsec < numsectors && sectors[sec.heightsec].floorheight > height)
        waterheight = sectors[sec.heightsec].floorheight;
      for (SectorNode* node = sec.touching_thinglist; node; node = node->snext) {
        MapObject* thing = node->thing;
        if (!thing || (thing->flags & MF_NOCLIP)) continue;
        // Carries things resting on the floor that obey gravity, and everything whose feet are
        // under the water surface, floating things included.
        if ((!(thing->flags & MF_NOGRAVITY) && thing->z <= height) || thing->z < waterheight) {
          thing->momx += dx;
          thing->momy += dy;
        }
      }
      break;
    }
    default:
      break;
  }
}

namespace {

// The scroll of a wall by the (dx, dy) of a control line, turned into the
// frame of the wall's own line.
void addWallScroller(Fixed dx, Fixed dy, const Line* l, int control, int accel) {
  const Fixed ldx = l->dx, ldy = l->dy;
  // Taken in 64 bits, because the negative of the smallest 32-bit number does not fit in 32 bits.
  const int64_t ax = ldx < 0 ? -static_cast<int64_t>(ldx) : ldx;
  const int64_t ay = ldy < 0 ? -static_cast<int64_t>(ldy) : ldy;
  Fixed x = static_cast<Fixed>(ax > ay ? ax : ay);
  Fixed y = static_cast<Fixed>(ax > ay ? ay : ax);
  // A line of no length has no frame.
  if (x <= 0) return;
  // With the shorter part over the longer, the quotient lies between 0 and 1, the range the
  // tangent table covers.
  const Angle a = tantoangle[FixedDiv(y, x) >> DBITS];
  // The sine at a + 90 degrees is the cosine, so this turns the longer part into the line's
  // length: parts 4 and 3 have a cosine of 0.8, and 4 / 0.8 = 5.
  x = FixedDiv(x, finesine[((a + ANG90) >> ANGLETOFINESHIFT) & FINEMASK]);
  if (x == 0) return;
  // Projects the movement onto the wall and across it; dividing by the length removes the wall's
  // own size. For a wall pointing along x, (dx, dy) becomes (-dx, dy), the same signs as the floor
  // and ceiling scrollers use.
  const int64_t sx = -(static_cast<int64_t>(FixedMul(dy, ldy)) + FixedMul(dx, ldx));
  const int64_t sy = -(static_cast<int64_t>(FixedMul(dx, ldy)) - FixedMul(dy, ldx));
  Add_Scroller(sc_side, FixedDiv(static_cast<Fixed>(sx), x), FixedDiv(static_cast<Fixed>(sy), x), control,
               l->sidenum[0], accel);
}

// Makes scrollers out of the level's lines. The control line's direction and length give the
// direction and speed, and its tag picks the targets.
void spawnScrollers() {
  for (int i = 0; i < numlines; ++i) {
    Line* l = &lines[i];
    Fixed dx = l->dx >> SCROLL_SHIFT;
    Fixed dy = l->dy >> SCROLL_SHIFT;
    int control = -1;
    int accel = 0;
    int special = l->special;
    // Forms driven by the front sector's height changes: 245 to 249 become 250 to 254, so 247 is
    // handled as 252.
    if (special >= 245 && special <= 249) {
      special += 250 - 245;
      control = l->frontsector ? static_cast<int>(l->frontsector - sectors) : -1;
    } else if (special >= 214 && special <= 218) {
      // The accelerating forms are driven by the front sector as well: 214 to 218 become 250 to
      // 254, so 216 is also handled as 252.
      accel = 1;
      special += 250 - 214;
      control = l->frontsector ? static_cast<int>(l->frontsector - sectors) : -1;
    }
    switch (special) {
      case 250:
        for (int s = -1; (s = P_FindSectorFromLineTag(l, s)) >= 0;) Add_Scroller(sc_ceiling, -dx, dy, control, s, accel);
        break;
      case 251:
      case 253:
        for (int s = -1; (s = P_FindSectorFromLineTag(l, s)) >= 0;) Add_Scroller(sc_floor, -dx, dy, control, s, accel);
        // Special 253 both scrolls the floor and carries things, so it goes on into the next case;
        // 251 ends here.
        if (special != 253) break;
        [[fallthrough]];
      case 252:
        // Scales only the carrying. The floor scrollers were already made with the unscaled
        // values.
        dx = FixedMul(dx, CARRYFACTOR);
        dy = FixedMul(dy, CARRYFACTOR);
        for (int s = -1; (s = P_FindSectorFromLineTag(l, s)) >= 0;) Add_Scroller(sc_carry, dx, dy, control, s, accel);
        break;
      case 254:
        // This search runs over lines, not sectors. The control line carries the same tag and is
        // left out, as are lines without a front side.
        for (int s = -1; (s = P_FindLineFromLineTag(l, s)) >= 0;)
          if (s != i && lines[s].sidenum[0] >= 0) addWallScroller(dx, dy, &lines[s], control, accel);
        break;
      case 255:
        if (l->sidenum[0] >= 0) {
          // The side's own offsets become its speed. They are read once here, before the scroller
          // starts to change them.
          const Side& side = sides[l->sidenum[0]];
          Add_Scroller(sc_side, -side.textureoffset, side.rowoffset, -1, l->sidenum[0], accel);
        }
        break;
      case 48:
        // Specials 48 and 85 scroll their own front side by one unit per tic, in opposite
        // directions and without a control sector.
        if (l->sidenum[0] >= 0) Add_Scroller(sc_side, FRACUNIT, 0, -1, l->sidenum[0], accel);
        break;
      case 85:
        if (l->sidenum[0] >= 0) Add_Scroller(sc_side, -FRACUNIT, 0, -1, l->sidenum[0], accel);
        break;
      default:
        break;
    }
  }
}

}  // namespace

// Turns the length of a control line into a friction value and a matching move factor. Length 0
// gives a friction of 53248 and a move factor of 32; length 200 gives 65535 and 47; length 300
// would exceed FRACUNIT and is cut to FRACUNIT with 47.
void P_FrictionFromLength(int length, Fixed* friction, int32_t* movefactor) {
  int64_t f = 0x1eb8LL * length / 0x80 + 0xd000;
  int64_t m;
  if (f > FRACUNIT) {
    f = FRACUNIT;
    m = 47;
  } else if (f < 0) {
    f = 0;
    m = 32;
  } else if (f > ORIG_FRICTION) {
    m = (0x10092 - f) * 0x70 / 0x158;
  } else {
    m = (f - 0xdb34) * 0xa / 0x80;
    // Keeps strong friction from leaving a factor that is too small or negative: length 0 would
    // give -224 here.
    if (m < 32) m = 32;
  }
  *friction = static_cast<Fixed>(f);
  *movefactor = static_cast<int32_t>(m);
}

// Writes the friction of a sector into the players that stand on it. Either the sector itself or
// the control sector of one of its 3D floors must carry a FRICTION_MASK bit, so clearing the bit
// switches the effect off while the thinker stays.
void T_Friction(FrictionMover* f) {
  if (!tarvsupport || !variable_friction) return;
  if (f->affectee < 0 || f->affectee >= numsectors) return;
  Sector* sec = &sectors[f->affectee];
  bool viaFloor = false;
  if (!(sec->special & FRICTION_MASK)) {
    for (FakeFloor* rover = sec->ffloors; rover; rover = rover->next) {
      if (rover->model >= 0 && rover->model < numsectors && (sectors[rover->model].special & FRICTION_MASK)) {
        viaFloor = true;
        break;
      }
    }
    if (!viaFloor) return;
  }
  for (SectorNode* node = sec->touching_thinglist; node; node = node->snext) {
    MapObject* thing = node->thing;
    if (!thing || !thing->player || (thing->flags & (MF_NOGRAVITY | MF_NOCLIP))) continue;
    // A player in the air keeps the present friction.
    if (thing->z != thing->floorz) continue;
    // Only the 3D floor carries the friction: its real floor does not.
    if (viaFloor && thing->z == sec->floorheight) continue;
    // A thing can touch several sectors at once. The normal value is replaced by whatever comes
    // first, and after that only a lower friction replaces it, so the strongest drag wins whatever
    // order the thinkers run in, as long as none sets the normal value.
    if (thing->friction != ORIG_FRICTION && thing->friction <= f->friction) continue;
    thing->friction = f->friction;
    thing->movefactor = f->movefactor;
  }
}

namespace {

void spawnFriction() {
  for (int i = 0; i < numlines; ++i) {
    Line* l = &lines[i];
    if (l->special != 223) continue;
    const int length = P_AproxDistance(l->dx, l->dy) >> FRACBITS;
    Fixed friction;
    int32_t movefactor;
    P_FrictionFromLength(length, &friction, &movefactor);
    // The values are worked out once per line and copied into one thinker for each tagged sector.
    for (int s = -1; (s = P_FindSectorFromLineTag(l, s)) >= 0;) {
      auto* f = P_NewLevelThinker<FrictionMover>(&thinkFriction);
      f->friction = friction;
      f->movefactor = movefactor;
      f->affectee = s;
    }
  }
}

}  // namespace

// Creates a pusher from a line's vector. Only the point kind, p_push, comes with a source; the
// others act on the whole sector.
void Add_Pusher(int kind, Fixed dx, Fixed dy, MapObject* source, int affectee) {
  auto* p = P_NewLevelThinker<Pusher>(&thinkPusher);
  // Set through P_SetTarget, as the thing may be removed while the pusher still points to it.
  P_SetTarget(&p->source, source);
  p->kind = kind;
  p->x_mag = dx >> FRACBITS;
  p->y_mag = dy >> FRACBITS;
  p->magnitude = P_AproxDistance(p->x_mag, p->y_mag);
  if (source) {
    p->radius = p->magnitude << (FRACBITS + 1);
    p->x = source->x;
    p->y = source->y;
  }
  // The vertical kinds add the magnitude to momz directly, so it is scaled to Fixed: 64 becomes
  // 32768, half a unit per tic. The test relies on these four kinds being next to each other in
  // the enum.
  if (kind >= p_upcurrent && kind <= p_downwind) p->magnitude <<= 9;
  p->affectee = affectee;
}

// The first push or pull thing in the sector's list, or null. Further ones in the same sector are
// not used.
MapObject* P_GetPushThing(int sector) {
  if (sector < 0 || sector >= numsectors) return nullptr;
  for (MapObject* thing = sectors[sector].thinglist; thing; thing = thing->snext)
    if (thing->type == MT_PUSH || thing->type == MT_PULL) return thing;
  return nullptr;
}

namespace {

// The block iterator hands its callback only a thing, so the pusher at work is passed through
// here.
Pusher* currentPusher = nullptr;

// Pushes one player away from the source or pulls it closer. It returns true in all cases, so that
// the iterator goes on to the other things.
bool PIT_PushThing(MapObject* thing) {
  Pusher* p = currentPusher;
  if (!thing->player || (thing->flags & (MF_NOGRAVITY | MF_NOCLIP))) return true;
  MapObject* source = p->source;
  const int64_t distance = P_AproxDistance(thing->x - source->x, thing->y - source->y);
  // The force falls off evenly and reaches zero at the edge of the radius: with magnitude 64, a
  // player 64 units away gets 64 - 32 = 32 before the final shift, and one 128 units away gets 0.
  const int64_t speed = (static_cast<int64_t>(p->magnitude) - (distance >> (FRACBITS + 1))) << (PUSH_SHIFT - 1);
  // The range is tested first, which spares the sight check for players out of reach.
  if (speed > 0 && P_CheckSight(thing, source)) {
    Angle angle = R_PointToAngle2(thing->x, thing->y, source->x, source->y);
    // The angle points from the thing to the source, so it already fits a pull; a push needs the
    // opposite direction.
    if (source->type == MT_PUSH) angle += ANG180;
    const unsigned fine = angle >> ANGLETOFINESHIFT;
    const Fixed s = speed > MAXINT ? MAXINT : static_cast<Fixed>(speed);
    thing->momx += FixedMul(s, finecosine[fine]);
    thing->momy += FixedMul(s, finesine[fine]);
  }
  return true;
}

void push(MapObject* thing, Fixed x, Fixed y) {
  thing->momx += x;
  thing->momy += y;
}

}  // namespace

// Runs one pusher for a tic. A point source works through the blockmap, so it also reaches players
// in other sectors; all other kinds go through the things touching the affected sector.
void T_Pusher(Pusher* p) {
  if (!allow_pushers) return;
  if (p->affectee < 0 || p->affectee >= numsectors) return;
  Sector* sec = &sectors[p->affectee];
  bool allowed = (sec->special & PUSH_MASK) != 0;
  // 3D floors can switch the pusher on only in demo versions above 140; older recordings must keep
  // the behaviour they were made with.
  if (!allowed && demoversion > 140) {
    for (FakeFloor* rover = sec->ffloors; rover && !allowed; rover = rover->next)
      if (rover->model >= 0 && rover->model < numsectors && (sectors[rover->model].special & PUSH_MASK)) allowed = true;
  }
  if (!allowed) return;

  if (p->kind == p_push) {
    // The source went away: the pusher stops with it.
    if (!p->source || P_MobjRemoved(p->source)) return;
    // The source may have moved since the last tic, so its position is fetched again.
    p->x = p->source->x;
    p->y = p->source->y;
    const Fixed radius = p->radius;
    // The box is widened by MAXRADIUS, because a thing is listed in the block of its centre while
    // its body can reach into the next one.
    const int xl = (p->x - radius - bmaporgx - MAXRADIUS) >> MAPBLOCKSHIFT;
    const int xh = (p->x + radius - bmaporgx + MAXRADIUS) >> MAPBLOCKSHIFT;
    const int yl = (p->y - radius - bmaporgy - MAXRADIUS) >> MAPBLOCKSHIFT;
    const int yh = (p->y + radius - bmaporgy + MAXRADIUS) >> MAPBLOCKSHIFT;
    // The previous pusher is put back afterwards, so a nested run would not disturb an outer one.
    Pusher* outer = currentPusher;
    currentPusher = p;
    for (int bx = xl; bx <= xh; ++bx)
      for (int by = yl; by <= yh; ++by) P_BlockThingsIterator(bx, by, PIT_PushThing);
    currentPusher = outer;
    return;
  }

  // Multiplied rather than shifted, because the parts can be negative.
  const Fixed xs = p->x_mag * (1 << PUSH_SHIFT), ys = p->y_mag * (1 << PUSH_SHIFT);
  const bool hasWater = sec->heightsec >= 0 && sec->heightsec < numsectors;
  const Fixed water = hasWater ? sectors[sec->heightsec].floorheight : 0;
  for (SectorNode* node = sec->touching_thinglist; node; node = node->snext) {
    MapObject* thing = node->thing;
    if (!thing || !thing->player || (thing->flags & (MF_NOGRAVITY | MF_NOCLIP))) continue;
    // The older rules know nothing of 3D floors and compare only with the floor or the height
    // sector. Each thing is finished inside this block.
    if (demoversion <= 140) {
      if (p->kind == p_wind) {
        if (!hasWater) {
          if (thing->z > thing->floorz)
            push(thing, xs, ys);
          else
            push(thing, xs >> 1, ys >> 1);
        } else if (thing->z > water) {
          push(thing, xs, ys);
        } else if (thing->player->viewz >= water) {
          // Half force for a player whose feet are in the water while the eyes are above it. With
          // the eyes below there is no wind at all.
          push(thing, xs >> 1, ys >> 1);
        }
        continue;
      }
      // Currents act at or below the water surface; without water only on the floor itself.
      const Fixed level = hasWater ? water : sec->floorheight;
      if (thing->z > level) continue;
      if (p->kind == p_upcurrent)
        thing->momz += p->magnitude;
      else if (p->kind == p_downcurrent)
        thing->momz -= p->magnitude;
      else
        push(thing, xs, ys);
      continue;
    }
    // Whether the water surface or a pushing 3D floor cuts the thing, and
    // whether it is under one.
    const Fixed middle = thing->z + (thing->height >> 1);
    bool touching = false, submerged = false;
    if (hasWater && sec->altheightsec == 1) {
      // For a thing 56 tall at height 0, water at 20 is touching only, water at 40 is touching and
      // submerged, and water at 60 is submerged only.
      if (water >= thing->z && water < thing->z + thing->height) touching = true;
      if (water >= middle) submerged = true;
    }
    for (FakeFloor* rover = sec->ffloors; rover; rover = rover->next) {
      // Only 3D floors whose control sector has a PUSH_MASK bit count.
      if (rover->model < 0 || rover->model >= numsectors || !(sectors[rover->model].special & PUSH_MASK)) continue;
      const Fixed top = *rover->topheight, bottom = *rover->bottomheight;
      if (top >= thing->z && bottom <= middle && top < thing->z + thing->height) touching = true;
      if (top > middle) submerged = true;
    }
    // Standing on the real floor counts as touching, so wind is halved there and currents take
    // hold.
    if (thing->z == sec->floorheight) touching = true;
    switch (p->kind) {
      // Full wind in the open and half when a surface cuts the thing. A thing that is submerged
      // only is sheltered completely.
      case p_wind:
        if (!touching && !submerged)
          push(thing, xs, ys);
        else if (touching)
          push(thing, xs >> 1, ys >> 1);
        break;
      case p_upwind:
      case p_downwind: {
        // One sign serves both directions, with the same full, half or no force as for wind.
        const int sign = p->kind == p_upwind ? 1 : -1;
        if (!touching && !submerged)
          thing->momz += sign * p->magnitude;
        else if (touching)
          thing->momz += sign * (p->magnitude >> 1);
        break;
      }
      default:
        // Currents are the reverse of wind: they need contact with the surface or depth below it,
        // and then act with full force.
        if (!touching && !submerged) break;
        if (p->kind == p_upcurrent)
          thing->momz += p->magnitude;
        else if (p->kind == p_downcurrent)
          thing->momz -= p->magnitude;
        else
          push(thing, xs, ys);
        break;
    }
  }
}

namespace {

// Makes one pusher per tagged sector, with the line's vector as direction and strength. Lines with
// other specials are skipped.
void spawnPushers() {
  for (int i = 0; i < numlines; ++i) {
    Line* l = &lines[i];
    int kind;
    switch (l->special) {
      case 224: kind = p_wind; break;
      case 225: kind = p_current; break;
      case 292: kind = p_upcurrent; break;
      case 293: kind = p_downcurrent; break;
      case 294: kind = p_upwind; break;
      case 295: kind = p_downwind; break;
      case 226:
        // A point pusher needs a push or pull thing in the tagged sector. Sectors without one get
        // no pusher.
        for (int s = -1; (s = P_FindSectorFromLineTag(l, s)) >= 0;)
          if (MapObject* thing = P_GetPushThing(s)) Add_Pusher(p_push, l->dx, l->dy, thing, s);
        continue;
      default: continue;
    }
    for (int s = -1; (s = P_FindSectorFromLineTag(l, s)) >= 0;) Add_Pusher(kind, l->dx, l->dy, nullptr, s);
  }
}

}  // namespace

// Appends at the end, so the list keeps the order in which the floors were added. Both links are
// reset first, so a floor still linked in another list must not be passed in.
void P_AddFFloor(Sector* sector, FakeFloor* ffloor) {
  ffloor->next = nullptr;
  ffloor->prev = nullptr;
  if (!sector->ffloors) {
    sector->ffloors = ffloor;
    return;
  }
  FakeFloor* last = sector->ffloors;
  while (last->next) last = last->next;
  last->next = ffloor;
  ffloor->prev = last;
}

// Adds a 3D floor to target whose shape and look come from control. Returns null when this control
// sector already has a floor in that target, so two lines with the same control sector do not
// create it twice.
FakeFloor* P_AddFakeFloor(Sector* target, Sector* control, Line* master, int flags) {
  const int targetnum = static_cast<int>(target - sectors);
  for (int i = 0; i < control->numattached; ++i)
    if (control->attached[i] == targetnum) return nullptr;
  // The control sector's list of targets lives with the level.
  Z_ResizeArray(reinterpret_cast<void**>(&control->attached), sizeof(int32_t), control->numattached,
                control->numattached + 1);
  // Only the first allocation is given the level tag, before the first entry is written.
  if (control->numattached == 0) Z_ChangeTag(control->attached, PU_LEVEL);
  control->attached[control->numattached++] = targetnum;

  auto* ff = static_cast<FakeFloor*>(Z_Malloc(sizeof(FakeFloor), PU_LEVEL, nullptr));
  memset(ff, 0, sizeof *ff);
  // These are pointers into the control sector, not copies: when its ceiling or floor moves, the
  // 3D floor moves with it without further work. The sector array must therefore stay in place as
  // long as the floor exists.
  ff->topheight = &control->ceilingheight;
  ff->toppic = &control->ceilingpic;
  ff->toplightlevel = &control->lightlevel;
  ff->topxoffs = &control->ceiling_xoffs;
  ff->topyoffs = &control->ceiling_yoffs;
  ff->bottomheight = &control->floorheight;
  ff->bottompic = &control->floorpic;
  ff->bottomxoffs = &control->floor_xoffs;
  ff->bottomyoffs = &control->floor_yoffs;
  ff->model = static_cast<int32_t>(control - sectors);
  ff->target = target;
  ff->flags = flags;
  ff->master = master;
  if (flags & FF_TRANSLUCENT) {
    // The texture field of the master's front side holds the alpha here. Values below 1, as left
    // by a missing texture, mean 128.
    const int alpha = master->sidenum[0] >= 0 ? sides[master->sidenum[0]].toptexture : 0;
    ff->alpha = alpha < 1 ? 128 : alpha;
  }
  P_AddFFloor(target, ff);
  // Marks the target as changed, because its set of surfaces is a different one now.
  target->moved = 1;
  return ff;
}

namespace {

// The flags of a 3D floor line. A 0 also tells spawnTransfers that the special is not such a line,
// so no entry may have empty flags.
int fakeFloorFlags(int special) {
  switch (special) {
    case 281: return 0xcf;
    case 289: return 0xef;
    case 300: return 0xcaf;
    case 301: return 0x14f9d;
    case 302: return 0x1f78d;
    case 303: return 0x101;
    case 304: return 0x1479d;
    case 305: return 0x10101;
    case 306: return 0x23;
    default: return 0;
  }
}

// Links tagged sectors to the control sector on the line's front side, for 3D floors, light,
// heights and team starts. Two specials move planes at once instead. Lines without a valid front
// side are skipped.
void spawnTransfers() {
  for (int i = 0; i < numlines; ++i) {
    Line* l = &lines[i];
    const int special = l->special;
    Sector* control = l->sidenum[0] >= 0 && l->sidenum[0] < numsides ? sides[l->sidenum[0]].sector : nullptr;
    if (!control) continue;
    const int sec = static_cast<int>(control - sectors);
    if (const int flags = fakeFloorFlags(special)) {
      if (special == 302 && control->extra_colormap) control->extra_colormap->fog = 1;
      for (int s = -1; (s = P_FindSectorFromLineTag(l, s)) >= 0;) P_AddFakeFloor(&sectors[s], control, l, flags);
      continue;
    }
    switch (special) {
      case 213:
        for (int s = -1; (s = P_FindSectorFromLineTag(l, s)) >= 0;) sectors[s].floorlightsec = sec;
        break;
      case 261:
        for (int s = -1; (s = P_FindSectorFromLineTag(l, s)) >= 0;) sectors[s].ceilinglightsec = sec;
        break;
      case 242:
        for (int s = -1; (s = P_FindSectorFromLineTag(l, s)) >= 0;) sectors[s].heightsec = sec;
        break;
      case 280:
        for (int s = -1; (s = P_FindSectorFromLineTag(l, s)) >= 0;) {
          // Same link as 242, with altheightsec set to 1, the value T_Pusher asks for before it
          // treats the height sector as water.
          sectors[s].heightsec = sec;
          sectors[s].altheightsec = 1;
        }
        break;
      case 282:
        for (int s = -1; (s = P_FindSectorFromLineTag(l, s)) >= 0;) {
          sectors[s].altheightsec = 2;
          // Without a front sector the map is set to -1, which stands for none.
          sectors[s].midmap = l->frontsector ? l->frontsector->midmap : -1;
        }
        break;
      // Run at level start instead of on a trigger, so these planes are in position from the
      // beginning.
      case 290: EV_DoFloor(l, instantLower); break;
      case 291: EV_DoCeiling(l, instantRaise); break;
      default:
        if (special >= 1000 && special <= 1031)
          for (int s = -1; (s = P_FindSectorFromLineTag(l, s)) >= 0;) sectors[s].teamstartsec = special - 999;
        break;
    }
  }
}

}  // namespace

// Prepares all specials of a freshly loaded level. The sector loop works on sector records alone.
// The later steps search by tag, so P_InitTagLists has to come before them.
void P_SpawnSpecials() {
  for (int i = 0; i < numsectors; ++i) {
    Sector* sec = &sectors[i];
    if (!sec->special) continue;
    if (sec->special & 0x80) ++totalsecret;
    // Only the low five bits select the light or door effect, so it can be combined with the
    // damage and secret bits above them.
    switch (sec->special & 31) {
      case 1: P_SpawnLightFlash(sec); break;
      case 2: P_SpawnStrobeFlash(sec, FASTDARK, 0); break;
      case 3: P_SpawnStrobeFlash(sec, SLOWDARK, 0); break;
      case 4:
        P_SpawnStrobeFlash(sec, FASTDARK, 0);
        // Turns the plain 4 into 0x64. P_ProcessSpecialSector then reads it as a bit field with
        // damage 3, which also does 20 damage.
        sec->special = static_cast<int16_t>(sec->special | 0x60);
        break;
      case 8: P_SpawnGlowingLight(sec); break;
      case 9:
        // A 9 with higher bits set is not a secret by itself. This also keeps 0x89 from being
        // counted twice, as the 0x80 test above has already counted it.
        if (sec->special < 32) ++totalsecret;
        break;
      case 10: P_SpawnDoorCloseIn30(sec); break;
      case 12: P_SpawnStrobeFlash(sec, SLOWDARK, 1); break;
      case 13: P_SpawnStrobeFlash(sec, FASTDARK, 1); break;
      case 14: P_SpawnDoorRaiseIn5Mins(sec); break;
      case 17: P_SpawnFireFlicker(sec); break;
      default: break;
    }
  }
  // Drops what is left in the lists of moving ceilings and platforms. This has to happen before
  // spawnTransfers, which may start ceilings of its own.
  P_RemoveAllActiveCeilings();
  P_RemoveAllActivePlats();
  P_ClearButtons();
  P_InitTagLists();
  spawnScrollers();
  spawnFriction();
  spawnPushers();
  spawnTransfers();
}
