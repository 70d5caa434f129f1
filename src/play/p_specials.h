// Sector queries and tag hashes shared by every mover, light and special;
// the line special dispatch (crossing, use, shooting); the sector specials
// a player stands in; the per-tic specials; the level-start specials
// (scrollers, pushers, friction, transfers, 3D floors) and animations.
#pragma once

#include <cstdint>

#include "core/vantor.h"
#include "play/p_mobj.h"

struct FakeFloor;
struct Line;
struct MapObject;
struct Player;
struct Sector;
struct Side;

// Secret sectors of the level.
extern int32_t totalsecret;

// ---- Sector queries ---------------------------------------------------------

// Side s (0 or 1) of the sector's i-th line, and that side's sector.
Side* getSide(int secnum, int i, int s);
Sector* getSector(int secnum, int i, int s);
// Whether the sector's i-th line has two sides (by the rule in force).
bool twoSided(int secnum, int i);
// The sector on the other side of the line from `sector`, or null.
Sector* getNextSector(Line* line, Sector* sector);

Fixed P_FindLowestFloorSurrounding(Sector* sec);
Fixed P_FindHighestFloorSurrounding(Sector* sec);
Fixed P_FindNextHighestFloor(Sector* sec, Fixed currentheight);
Fixed P_FindNextLowestFloor(Sector* sec, Fixed currentheight);
Fixed P_FindNextLowestCeiling(Sector* sec, Fixed currentheight);
Fixed P_FindNextHighestCeiling(Sector* sec, Fixed currentheight);
Fixed P_FindLowestCeilingSurrounding(Sector* sec);
Fixed P_FindHighestCeilingSurrounding(Sector* sec);
int P_FindMinSurroundingLight(Sector* sec, int max);

// Smallest lower (upper) texture height over the sector's two-sided lines.
Fixed P_FindShortestTextureAround(int secnum);
Fixed P_FindShortestUpperAround(int secnum);
// First neighbour whose floor (ceiling) is at `height`, or null.
Sector* P_FindModelFloorSector(Fixed height, int secnum);
Sector* P_FindModelCeilingSector(Fixed height, int secnum);

// Tag chains: start -1 begins, otherwise the search goes on after `start`.
// The next index with the tag, or -1.
int P_FindSectorFromTag(int tag, int start);
int P_FindSectorFromLineTag(const Line* line, int start);
int P_FindLineFromTag(int tag, int start);
int P_FindLineFromLineTag(const Line* line, int start);
// Builds the tag chains of sectors and lines (level start).
void P_InitTagLists();

// Whether the sector's mover slot of `kind` (0 floor, 1 ceiling, 2 light)
// is taken.
bool P_SectorActive(int kind, const Sector* sec);
// Whether the line may act with its tag (tag 0 only for some specials).
bool P_CheckTag(const Line* line);
bool P_IsSecret(const Sector* sec);
bool P_WasSecret(const Sector* sec);

// Whether the pointer is one of the level's lines (movers keep only those:
// temporary lines of boss deaths and scripts do not outlive the call).
bool P_IsLevelLine(const Line* line);

// ---- Level start ------------------------------------------------------------

// Turns the level's specials into running effects (after the things spawn).
void P_SpawnSpecials();
// Builds the texture and flat animation table.
void P_InitPicAnims();
// Attaches the flat animations to the level flats.
void P_SetupLevelFlatAnims();

// ---- Per tic and activation -------------------------------------------------

// Per-tic specials: animations, timed buttons (every tic from the ticker).
void P_UpdateSpecials();
// Floor type (FLOOR_*) of the sector the thing stands in.
int P_GetThingFloorType(MapObject* thing);
// A thing crossed the line numbered linenum from side 0 (front) or 1.
void P_CrossSpecialLine(int linenum, int side, MapObject* thing);
// The thing uses the line from side 0 or 1; 1 when the line took it.
int P_UseSpecialLine(MapObject* thing, Line* line, int side);
// A shot of the thing hit the line.
void P_ShootSpecialLine(MapObject* thing, Line* line);

// Hurts, credits or ends the level for a player standing in a special sector.
void P_PlayerInSpecialSector(Player* player);

// A zero-filled level thinker record of `size` bytes (zone tag 8) with the
// think step `function`, appended to the ring.
void* P_NewLevelThinker(size_t size, ThinkFunction function);
template <typename T>
T* P_NewLevelThinker(ThinkFunction function) {
  return static_cast<T*>(P_NewLevelThinker(sizeof(T), function));
}
