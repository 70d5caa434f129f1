// Thinkers and map objects: the records every timed thing of a level is
// made of, and the bit tables of the three native flag words.
//
// Object lifetime. A removed map object is unlinked from the world at once
// but its record is freed later, and other records keep pointers to it
// (target, tracer, a player's attacker and body, sector sound targets,
// cameras, the body queue, script values). Every such pointer is counted:
//
//   - Store a MapObject pointer that outlives the current call only through
//     P_SetTarget(&slot, mo). It releases the old referent and holds the
//     new one (Thinker::references). Clear it with P_SetTarget(&slot, null).
//   - The thinker runner frees a removed object only when nothing holds it.
//     A held object stays in the ring, marked removed and skipped, until its
//     last holder lets go; the runner frees it on its next pass after that.
//   - A removed object may still be read through a held pointer, but it is
//     no longer in the world: test P_MobjRemoved(mo) and treat it as gone.
//   - A removed object lets go of its own target and tracer when it is
//     removed, so chains of removed objects are freed too.
//   - The level's zone tags free every object at the next level set-up; the
//     owners of pointers that live across levels (players, cameras, body
//     queue, scripts) clear them there without P_SetTarget.
// Local variables within one call and the thing lists of sectors, blocks and
// sector nodes need no counting: removal unlinks the object from those. The
// back pointer of a map thing to its object (MapThing::mobj) is not counted
// either: P_RemoveMobj clears it.
#pragma once

#include "core/command.h"
#include "core/vantor.h"

struct MapObject;
struct MapObjectInfo;
struct MapThing;
struct Player;
struct SectorNode;
struct Skin;
struct StateDef;
struct Subsector;

// Header of every timed record of a level; always the record's first
// member. The ring is closed by `thinkercap`.
struct Thinker;
using ThinkFunction = void (*)(Thinker*);

struct Thinker {
  Thinker* prev;
  Thinker* next;
  // The think step. Null: stays in the ring but is skipped. The all-ones
  // value (THINKER_REMOVED): removed, to be unlinked and freed by the runner.
  ThinkFunction function;
  // Counted pointers that other records hold to this one (P_SetTarget).
  int32_t references;
};

// The removal mark of Thinker::function.
inline ThinkFunction thinkerRemovedMark() {
  return reinterpret_cast<ThinkFunction>(static_cast<intptr_t>(-1));
}
#define THINKER_REMOVED (thinkerRemovedMark())

// A thing in a level. Allocated zero-filled with the level tag.
struct MapObject {
  Thinker thinker;

  Fixed x, y, z;  // z is the bottom of the object

  MapObject* snext;  // sector thing list
  MapObject* sprev;

  Angle angle;
  int32_t sprite;
  int32_t frame;  // with the brightness and translucency bits
  Skin* skin;     // player appearance drawn instead of the sprite set

  MapObject* bnext;  // blockmap cell list
  MapObject* bprev;

  Subsector* subsector;

  Fixed floorz, ceilingz;  // bounds at the current position
  Fixed radius, height;
  Fixed momx, momy, momz;

  int32_t type;         // row of mobjinfo
  MapObjectInfo* info;  // that row

  int32_t tics;     // -1 stays for ever
  StateDef* state;  // null once removed through state 0

  uint32_t flags;
  uint32_t eflags;
  uint32_t flags2;

  int32_t special1;
  int32_t special2;  // 666 marks a body left behind by a respawn

  int32_t health;     // for FLOATBOB objects: the bobbing phase
  int32_t movedir;    // 0-7 from east counter-clockwise, 8 none
  int32_t movecount;

  MapObject* target;

  int32_t reactiontime;
  int32_t threshold;

  Player* player;
  int32_t lastlook;

  MapThing* spawnpoint;
  MapObject* tracer;

  Fixed friction;      // 0xE800 by default
  int32_t movefactor;  // 0x800 by default

  SectorNode* touching_sectorlist;

  int32_t dropped_ammo;  // -1 none

  uint32_t xflags1, xflags2, xflags3, xflags4;

  // The blockmap cell the object was linked into, -1 none: unlinking uses
  // it, since callers change x and y before they unlink.
  int32_t blockcell;
};

// Bits of MapObject::flags.
enum : uint32_t {
  MF_ITEM = 0x1,
  MF_SOLID = 0x2,
  MF_SHOOTABLE = 0x4,
  MF_NOSECTOR = 0x8,
  MF_NOBLOCKMAP = 0x10,
  MF_AMBUSH = 0x20,
  MF_JUSTHIT = 0x40,
  MF_JUSTATTACKED = 0x80,
  MF_SPAWNCEILING = 0x100,
  MF_NOGRAVITY = 0x200,
  MF_DROPOFF = 0x400,
  MF_PICKUP = 0x800,
  MF_NOCLIP = 0x1000,
  MF_UNUSED2000 = 0x2000,  // carried and saved, tested by nothing
  MF_FLOAT = 0x4000,
  MF_TELEPORT = 0x8000,
  MF_MISSILE = 0x10000,
  MF_DROPPED = 0x20000,
  MF_SHADOW = 0x40000,
  MF_NOBLOOD = 0x80000,
  MF_CORPSE = 0x100000,
  MF_INFLOAT = 0x200000,
  MF_COUNTKILL = 0x400000,
  MF_COUNTITEM = 0x800000,
  MF_SKULLFLY = 0x1000000,
  MF_NOTDMATCH = 0x2000000,
  MF_TRANSLATION = 0x3C000000,  // colour translation number << MF_TRANSSHIFT
  MF_NOTHINGCHECK = 0x40000000,
  MF_FLOORHUGGER = 0x80000000,
};
constexpr int MF_TRANSSHIFT = 26;

// Bits of MapObject::flags2.
enum : uint32_t {
  MF2_LOWGRAVITY = 0x1,
  MF2_WINDTHRUST = 0x2,
  MF2_FLOORBOUNCE = 0x4,
  MF2_THRUSHADOW = 0x8,
  MF2_FLY = 0x10,
  MF2_FOOTCLIP = 0x20,
  MF2_SPAWNFLOAT = 0x40,
  MF2_NOTELEPORT = 0x80,
  MF2_RIPPER = 0x100,
  MF2_PUSHABLE = 0x200,
  MF2_SLIDE = 0x400,
  MF2_ONTHING = 0x800,
  MF2_PASSTHINGS = 0x1000,
  MF2_CANNOTPUSH = 0x2000,
  MF2_FEETCLIPPED = 0x4000,
  MF2_BOSS = 0x8000,
  MF2_FIREDAMAGE = 0x10000,
  MF2_NODAMAGETHRUST = 0x20000,
  MF2_TELESTOMP = 0x40000,
  MF2_FLOATBOB = 0x80000,
  MF2_NOTDRAWN = 0x100000,
  MF2_UNUSED200000 = 0x200000,  // carried and saved only
  MF2_UNUSED400000 = 0x400000,  // carried and saved only
  MF2_SHADOWTRANSLUCENT = 0x800000,
};

// Bits of MapObject::eflags: contact with floor and water.
enum : uint32_t {
  MFE_ONFLOOR = 0x1,
  MFE_JUSTHITFLOOR = 0x2,
  MFE_TOUCHWATER = 0x4,
  MFE_UNDERWATER = 0x8,
  MFE_SWIMMING = 0x10,
  MFE_UNUSED20 = 0x20,  // carried and saved only
};

// Bit 31 of xflags4: the extended flag words are current.
constexpr uint32_t XF4_CURRENT = 0x80000000u;

// Height codes passed to P_SpawnMobj instead of a height.
constexpr Fixed SPAWN_ONFLOOR = MININT;
constexpr Fixed SPAWN_ONCEILING = MAXINT;
constexpr Fixed SPAWN_FLOATRANDOM = 0x7FFFFFFE;

// Extended flag conversion: per row a mask in flags, flags2, eflags and one
// bit in one of xflags1..xflags4 (116 rows).
constexpr int NUMXFLAGCONV = 116;
extern const uint32_t XFlagConvList[NUMXFLAGCONV][7];

// Item respawn queue: head is the next slot to write, tail the oldest
// entry, both modulo ITEMQUESIZE; head == tail is empty.
constexpr int ITEMQUESIZE = 128;
extern MapThing* itemrespawnque[ITEMQUESIZE];
extern Tic itemrespawntime[ITEMQUESIZE];
extern int iquehead;
extern int iquetail;

// Level totals counted while the things spawn.
extern int32_t totalkills;
extern int32_t totalitems;

// Spawns the object of a map thing (level set-up, item respawns).
void P_SpawnMapThing(MapThing* mthing);

// Spawns an object of a type at a position (z or a height code).
MapObject* P_SpawnMobj(Fixed x, Fixed y, Fixed z, int type);
// Spawns a player's body at a start and readies the player.
void P_SpawnPlayer(MapThing* mthing);
// Brings the picked-up weapons back (deathmatch switched on).
void P_RespawnWeapons();

// Takes an object out of the world; null does nothing.
void P_RemoveMobj(MapObject* mobj);

// ---- Thinker and object life cycle -------------------------------------------

// The think step of every map object; the ring recognises map objects by it.
void P_MobjThinker(MapObject* mobj);
// The think step of objects that never think.
void P_MobjNullThinker(MapObject* mobj);
// P_MobjThinker as the ring stores it.
inline ThinkFunction mobjThinkFunction() { return reinterpret_cast<ThinkFunction>(&P_MobjThinker); }

// Creates an object of a mobjinfo row at x, y, with a height or a SPAWN_*
// code. spawnpoint is left null.
MapObject* P_SpawnMobj(Fixed x, Fixed y, Fixed z, int32_t type);
// Enters a state and runs its action, following zero-duration states;
// false when the object was removed.
bool P_SetMobjState(MapObject* mobj, int32_t state);
// Enters a state without running its action; state 0 removes the object.
bool P_SetMobjStateNF(MapObject* mobj, int32_t state);
// Brings a dead monster back at its spawn point when that place is free.
void P_NightmareRespawn(MapObject* mobj);

// True once the object has been removed (its record may still be held).
inline bool P_MobjRemoved(const MapObject* mobj) { return mobj->thinker.function == THINKER_REMOVED; }
// Stores a counted pointer: releases *slot's old object, holds the new one.
void P_SetTarget(MapObject** slot, MapObject* target);

// Flag conversion for saved games; both return the number of table entries
// applied, 0 for null.
int32_t P_MobjFlagsNaturalToExtended(MapObject* mobj);
int32_t P_MobjFlagsExtendedToNatural(MapObject* mobj);

// Zero-duration state cycle guard: one mark per state row, all zero between
// calls, and the nesting depth of P_SetMobjState.
extern int32_t seenstate_tab[];
extern int32_t recursion;

// Dead monsters come back; seconds they must lie dead first.
extern ConsoleVariable cv_respawnmonsters;
extern ConsoleVariable cv_respawnmonsterstime;
// Old blood behaviour.
extern ConsoleVariable cv_classicblood;

// ---- Movement -------------------------------------------------------------------

// Height above the floor of a bobbing thing by phase.
extern const Fixed FloatBobOffsets[64];
void P_XYMovement(MapObject* mobj);
void P_ZMovement(MapObject* mobj);
void P_MobjCheckWater(MapObject* mobj);

// ---- Missiles, puffs, blood, splashes and item respawn ------------------------------

struct Intercept;

// Type of the next hitscan puff; every hitscan attack sets it first.
extern int32_t PuffType;
// The last blood spawned, and the origin of the current blood spray.
extern MapObject* bloodthing;
extern Fixed bloodspawnpointx;
extern Fixed bloodspawnpointy;


// A monster's missile from source toward dest; null when nothing was
// spawned or it exploded at once.
MapObject* P_SpawnMissile(MapObject* source, MapObject* dest, int32_t type);
// A player's missile at an angle, auto-aimed when the settings allow.
MapObject* P_SPMAngle(MapObject* source, int32_t type, Angle angle);
// A missile at a given angle and vertical speed.
MapObject* P_SpawnMissileAngle(MapObject* source, int32_t type, Angle angle, Fixed momz);
// Moves a new missile half a step out; false when it exploded there.
bool P_CheckMissileSpawn(MapObject* missile);
// A missile that hit something stops and explodes.
void P_ExplodeMissile(MapObject* mobj);
// Turns a missile toward its tracer by at most maxturn; false without one.
bool P_SeekerMissile(MapObject* missile, Angle threshold, Angle maxturn);
// The smaller turn from source's angle toward target into *delta; 1 when
// it is toward larger angles.
int32_t P_FaceMobj(MapObject* source, MapObject* target, Angle* delta);

// The smoke trail of rockets and charging lost souls (a state action; built
// with the smoke settings, play/p_settings).
void A_SmokeTrailer(MapObject* mo);
// The puff of a hitscan shot at a point.
void P_SpawnPuff(Fixed x, Fixed y, Fixed z);
// Blood of a hit at a point.
void P_SpawnBlood(Fixed x, Fixed y, Fixed z, int32_t damage);
// Blood and its decals on the walls near a hit, sprayed along (dx, dy).
void P_SpawnBloodSplats(Fixed x, Fixed y, Fixed z, int32_t damage, Fixed dx, Fixed dy);
bool PTR_BloodTraverse(Intercept* in);
// A splash of water where the object meets the surface at height z.
void P_SpawnSplash(MapObject* mobj, Fixed z);
// Smoke of a damaging floor.
void P_SpawnSmoke(Fixed x, Fixed y, Fixed z);
// Items picked up in a game with item respawn come back (every tic).
void P_RespawnSpecials();
// Does nothing.
void A_ContMobjSound(MapObject* actor);
