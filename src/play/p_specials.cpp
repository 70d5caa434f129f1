#include "play/p_specials.h"

#include <cstring>

#include "core/z_zone.h"
#include "game/d_vdf.h"
#include "play/p_ceilng.h"
#include "play/p_doors.h"
#include "play/p_floor.h"
#include "play/p_lights.h"
#include "play/p_plats.h"
#include "play/p_tick.h"
#include "render/r_data.h"
#include "render/r_defs.h"

int32_t totalsecret = 0;

// ---- Sector queries ---------------------------------------------------------

namespace {

constexpr Fixed UNITS_32000 = 32000 * FRACUNIT;

Line* sectorLine(int secnum, int i) { return sectors[secnum].lines[i]; }

// A texture number that names a real texture (alpha values and the like
// are stored in texture fields too).
bool textureCounts(int texture, bool zeroCounts) {
  return (zeroCounts ? texture >= 0 : texture > 0) && texture < numtextures;
}

}  // namespace

Side* getSide(int secnum, int i, int s) {
  const int n = sectorLine(secnum, i)->sidenum[s];
  return n < 0 || n >= numsides ? nullptr : &sides[n];
}

Sector* getSector(int secnum, int i, int s) {
  Side* side = getSide(secnum, i, s);
  return side ? side->sector : nullptr;
}

bool twoSided(int secnum, int i) {
  const Line* line = sectorLine(secnum, i);
  return tarvsupport ? line->sidenum[1] != -1 : (line->flags & ML_TWOSIDED) != 0;
}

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

Fixed P_FindLowestFloorSurrounding(Sector* sec) {
  Fixed floor = sec->floorheight;
  forNeighbours(sec, [&](Sector* o) {
    if (o->floorheight < floor) floor = o->floorheight;
  });
  return floor;
}

Fixed P_FindHighestFloorSurrounding(Sector* sec) {
  Fixed floor = -500 * FRACUNIT;
  bool first = true;
  forNeighbours(sec, [&](Sector* o) {
    if (first || o->floorheight > floor) floor = o->floorheight;
    first = false;
  });
  return floor;
}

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

Fixed P_FindLowestCeilingSurrounding(Sector* sec) {
  Fixed height = tarvsupport ? UNITS_32000 : MAXINT;
  bool first = true;
  forNeighbours(sec, [&](Sector* o) {
    if (first || o->ceilingheight < height) height = o->ceilingheight;
    first = false;
  });
  return height;
}

Fixed P_FindHighestCeilingSurrounding(Sector* sec) {
  Fixed height = 0;
  bool first = true;
  forNeighbours(sec, [&](Sector* o) {
    if (first || o->ceilingheight > height) height = o->ceilingheight;
    first = false;
  });
  return height;
}

int P_FindMinSurroundingLight(Sector* sec, int max) {
  int min = max;
  forNeighbours(sec, [&](Sector* o) {
    if (o->lightlevel < min) min = o->lightlevel;
  });
  return min;
}

namespace {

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

uint32_t tagHash(int tag, int count) { return static_cast<uint32_t>(static_cast<int32_t>(tag)) % static_cast<uint32_t>(count); }

}  // namespace

int P_FindSectorFromTag(int tag, int start) {
  if (numsectors <= 0) return -1;
  start = start >= 0 && start < numsectors ? sectors[start].nexttag : sectors[tagHash(tag, numsectors)].firsttag;
  while (start >= 0 && sectors[start].tag != tag) start = sectors[start].nexttag;
  return start;
}

int P_FindSectorFromLineTag(const Line* line, int start) { return P_FindSectorFromTag(line->tag, start); }

int P_FindLineFromTag(int tag, int start) {
  if (numlines <= 0) return -1;
  start = start >= 0 && start < numlines ? lines[start].nexttag : lines[tagHash(tag, numlines)].firsttag;
  while (start >= 0 && lines[start].tag != tag) start = lines[start].nexttag;
  return start;
}

int P_FindLineFromLineTag(const Line* line, int start) { return P_FindLineFromTag(line->tag, start); }

void P_InitTagLists() {
  for (int i = 0; i < numsectors; ++i) sectors[i].firsttag = -1;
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

bool P_SectorActive(int kind, const Sector* sec) {
  if (!tarvsupport) return sec->floordata || sec->ceilingdata || sec->lightingdata;
  switch (kind) {
    case 0: return sec->floordata != nullptr;
    case 1: return sec->ceilingdata != nullptr;
    case 2: return sec->lightingdata != nullptr;
    default: return true;
  }
}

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

bool P_IsSecret(const Sector* sec) { return sec->special == 9 || (sec->special & 0x80); }
bool P_WasSecret(const Sector* sec) { return sec->oldspecial == 9 || (sec->oldspecial & 0x80); }

bool P_IsLevelLine(const Line* line) { return line && numlines > 0 && line >= lines && line < lines + numlines; }

void* P_NewLevelThinker(size_t size, ThinkFunction function) {
  void* record = Z_Malloc(size, PU_LEVSPEC, nullptr);
  memset(record, 0, size);
  Thinker* thinker = static_cast<Thinker*>(record);
  thinker->function = function;
  P_AddThinker(thinker);
  return record;
}

// ---- Level start ------------------------------------------------------------

void P_SpawnSpecials() {
  for (int i = 0; i < numsectors; ++i) {
    Sector* sec = &sectors[i];
    if (!sec->special) continue;
    if (sec->special & 0x80) ++totalsecret;
    switch (sec->special & 31) {
      case 1: P_SpawnLightFlash(sec); break;
      case 2: P_SpawnStrobeFlash(sec, FASTDARK, 0); break;
      case 3: P_SpawnStrobeFlash(sec, SLOWDARK, 0); break;
      case 4:
        P_SpawnStrobeFlash(sec, FASTDARK, 0);
        sec->special = static_cast<int16_t>(sec->special | 0x60);
        break;
      case 8: P_SpawnGlowingLight(sec); break;
      case 9:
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
  P_RemoveAllActiveCeilings();
  P_RemoveAllActivePlats();
  P_InitTagLists();
}
void P_InitPicAnims() {}
void P_SetupLevelFlatAnims() {}

void P_UpdateSpecials() {}
int P_GetThingFloorType(MapObject*) { return 0; }
void P_CrossSpecialLine(int, int, MapObject*) {}
void P_ShootSpecialLine(MapObject*, Line*) {}
int P_UseSpecialLine(MapObject*, Line*, int) { return 0; }
void P_PlayerInSpecialSector(Player*) {}
