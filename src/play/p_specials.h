// Sector queries and tag hashes shared by every mover, light and special;
// the line special dispatch (crossing, use, shooting); the sector specials
// a player stands in; the per-tic specials; the level-start specials
// (scrollers, pushers, friction, transfers, 3D floors) and animations.
#pragma once

#include <cstdint>

#include "core/vantor.h"
#include "play/p_mobj.h"
#include "play/p_switch.h"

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

// Sector special bits read by the level-start effects.
constexpr int32_t FRICTION_MASK = 0x100;
constexpr int32_t PUSH_MASK = 0x200;
// The 3D floor flag of a translucent one (its alpha from the master line).
constexpr int32_t FF_TRANSLUCENT = 0x800;

// The friction of things in the open, and its move factor.
constexpr Fixed ORIG_FRICTION = 0xe800;
// Scroll lines move by their length >> 5; carried things by 3/32 of that.
constexpr int SCROLL_SHIFT = 5;
constexpr Fixed CARRYFACTOR = 0x1800;
// A pusher's whole units become momentum << 9.
constexpr int PUSH_SHIFT = 9;

enum ScrollKind : int32_t { sc_side = 0, sc_floor = 1, sc_ceiling = 2, sc_carry = 3 };

struct Scroller {
  Thinker thinker;
  Fixed dx, dy;
  int32_t affectee;  // side index for sc_side, else sector index
  int32_t control;   // sector whose height changes drive the scroll, -1 none
  Fixed last_height;
  Fixed vdx, vdy;  // accumulated speed of accelerative scrollers
  int32_t accel;
  int32_t kind;
};

enum PusherKind : int32_t {
  p_push = 0,
  p_wind = 2,
  p_current = 3,
  p_upcurrent = 4,
  p_downcurrent = 5,
  p_upwind = 6,
  p_downwind = 7,
};

struct Pusher {
  Thinker thinker;
  int32_t kind;
  MapObject* source;  // point sources only; a counted pointer
  int32_t x_mag, y_mag;  // whole units
  int32_t magnitude;
  Fixed radius;
  Fixed x, y;
  int32_t affectee;  // sector index
};

struct FrictionMover {
  Thinker thinker;
  Fixed friction;
  int32_t movefactor;
  int32_t affectee;  // sector index
};

// Switch pushers off when 0 (the compatibility version sets it).
extern int32_t allow_pushers;

void Add_Scroller(int kind, Fixed dx, Fixed dy, int control, int affectee, int accel);
void Add_Pusher(int kind, Fixed dx, Fixed dy, MapObject* source, int affectee);
void T_Scroll(Scroller* scroller);
void T_Pusher(Pusher* pusher);
void T_Friction(FrictionMover* friction);
ThinkFunction pusherThinkFunction();
// Friction and move factor of a friction line of `length` whole units.
void P_FrictionFromLength(int length, Fixed* friction, int32_t* movefactor);
// The first point-push or pull thing of a sector, or null.
MapObject* P_GetPushThing(int sector);
// A 3D floor of `control`'s planes in `target`; null when `control`
// already lists that target.
FakeFloor* P_AddFakeFloor(Sector* target, Sector* control, Line* master, int flags);
void P_AddFFloor(Sector* sector, FakeFloor* ffloor);

// ---- Per tic and activation -------------------------------------------------

// Per-tic specials: animations, timed buttons (every tic from the ticker).
void P_UpdateSpecials();
// Floor type (FLOOR_*) of the sector the thing stands in.
int P_GetThingFloorType(MapObject* thing);

// A thing crossed the line numbered linenum from side 0 (front) or 1.
void P_CrossSpecialLine(int linenum, int side, MapObject* thing);
void P_ActivateCrossedLine(Line* line, int side, MapObject* thing);
// The thing uses the line from side 0 or 1; 1 when the line took it.
int P_UseSpecialLine(MapObject* thing, Line* line, int side);
// A shot of the thing hit the line.
void P_ShootSpecialLine(MapObject* thing, Line* line);

// Hurts, credits or ends the level for a player standing in a special sector.
void P_PlayerInSpecialSector(Player* player);
// The same for the control sectors of the 3D floors the player is on or in.
void P_PlayerOnSpecial3DFloor(Player* player);
// Applies the sector's special to the player; damage only on a damage tic.
void P_ProcessSpecialSector(Player* player, Sector* sector, int damagetic);

// A zero-filled level thinker record of `size` bytes (zone tag 8) with the
// think step `function`, appended to the ring.
void* P_NewLevelThinker(size_t size, ThinkFunction function);
template <typename T>
T* P_NewLevelThinker(ThinkFunction function) {
  return static_cast<T*>(P_NewLevelThinker(sizeof(T), function));
}
