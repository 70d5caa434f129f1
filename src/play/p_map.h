// Position checks, moves and sliding; the touching-sector lists and the
// re-fitting of things when sector heights change.
#pragma once

#include "play/p_mobj.h"
#include "render/r_defs.h"
#include "core/vantor.h"

// ---- Position checks ----------------------------------------------------------

// Where the position and height checks hand out damage and pickups and the
// moves and shots hand crossed and shot lines to the line specials. The
// entries start as the engine's own functions; tests put recorders in their
// place.
struct MapHooks {
  int (*damage)(MapObject* target, MapObject* inflictor, MapObject* source, int32_t damage);
  void (*touch)(MapObject* special, MapObject* toucher);
  void (*cross)(int linenum, int side, MapObject* thing);
  void (*shoot)(MapObject* thing, Line* line);
};
extern MapHooks p_maphooks;

// The check state: valid until the next check.
extern MapObject* tmthing;
extern uint32_t tmflags;
extern Fixed tmx;
extern Fixed tmy;
extern Fixed tmbbox[4];
extern Fixed tmfloorz;
extern Fixed tmceilingz;
extern Fixed tmsectorfloorz;
extern Fixed tmsectorceilingz;
extern Fixed tmdropoffz;
extern MapObject* tmfloorthing;
extern Line* blockingline;  // the last line the box touched
extern Line* ceilingline;   // the line that gave the lowest ceiling
extern bool floatok;        // the height fits the gap (monster movement)

// Special lines the last check touched, as line numbers.
extern int32_t* spechit;
extern int numspechit;

// Slide state.
extern MapObject* slidemo;
extern Fixed bestslidefrac;
extern Fixed secondslidefrac;
extern Line* bestslideline;
extern Line* secondslideline;
extern Fixed tmxmove;
extern Fixed tmymove;

// The solid thing P_CheckOnmobj found.
extern MapObject* onmobj;

// Monsters of one kind may hurt each other.
extern int32_t infight;

// Step heights.
constexpr Fixed MAXSTEPMOVE = 24 * FRACUNIT;
constexpr Fixed MAXSWIMSTEP = 37 * FRACUNIT;

// Does the thing fit at x, y? Leaves the thing where it is.
bool P_CheckPosition(MapObject* thing, Fixed x, Fixed y);
// Moves the thing to x, y when it may go there, firing crossed specials.
bool P_TryMove(MapObject* thing, Fixed x, Fixed y, bool allowdropoff);
// Puts the thing at x, y, killing what stands there when it may telefrag.
bool P_TeleportMove(MapObject* thing, Fixed x, Fixed y);
// Moves a player along the walls that block its momentum.
void P_SlideMove(MapObject* thing);
// The solid thing the thing's next vertical step reaches, or null.
MapObject* P_CheckOnmobj(MapObject* thing);
// The thing fits where it stands, between its floor and ceiling.
bool P_TestMobjLocation(MapObject* thing);
// The acceleration factor of a player's walking thrust.
int32_t P_GetMoveFactor(MapObject* thing);

bool PIT_CheckThing(MapObject* thing);
bool PIT_CheckLine(Line* line);
bool PIT_StompThing(MapObject* thing);
bool PIT_CheckOnmobjZ(MapObject* thing);
struct Intercept;
bool PTR_SlideTraverse(Intercept* in);
void P_HitSlideLine(Line* line);

// ---- Touching-sector lists ------------------------------------------------------

// One thing touching one sector, linked into both of their lists.
struct SectorNode {
  Sector* sector;
  MapObject* thing;  // null marks a node about to be dropped by a rebuild
  SectorNode* tprev;
  SectorNode* tnext;  // the thing's list
  SectorNode* sprev;
  SectorNode* snext;  // the sector's list; also links the free list
  int32_t visited;
};

// The free list, and the nodes a thing holds between unlink and link.
extern SectorNode* headsecnode;
extern SectorNode* sector_list;

// Height-change state.
extern bool crushchange;
extern bool nofit;

// Level set-up: empties the free list (the zone frees the nodes) and drops
// the check state of the old level.
void P_Initsecnode();
SectorNode* P_GetSecnode();
void P_PutSecnode(SectorNode* node);
// Returns the new head of the thing's list.
SectorNode* P_AddSecnode(Sector* sector, MapObject* thing, SectorNode* list);
// Unlinks and frees a node; returns its tnext.
SectorNode* P_DelSecnode(SectorNode* node);
void P_DelSeclist(SectorNode* node);
// Rebuilds sector_list for a thing at x, y.
void P_CreateSecNodeList(MapObject* thing, Fixed x, Fixed y);
bool PIT_GetSectors(Line* line);

// Re-fits one thing to its floor and ceiling; false when it does not fit.
bool P_ThingHeightClip(MapObject* thing);
bool PIT_ChangeSector(MapObject* thing);
// Re-fit the things of a sector after its heights changed; return nofit.
bool P_ChangeSector(Sector* sector, bool crunch);
bool P_CheckSector(Sector* sector, bool crunch);

// ---- Aiming, hitscan attacks, use and radius damage ---------------------------------

// The trace state of the last aim, shot, use or explosion. The aiming
// window (topslope, bottomslope) is shared with the sight code.
extern MapObject* shootthing;
extern Fixed shootz;
extern Fixed lastz;
extern Fixed attackrange;
extern Fixed aimslope;
extern MapObject* linetarget;  // what the last aim found, or null
extern int32_t la_damage;
extern MapObject* usething;
extern MapObject* bombspot;
extern MapObject* bombsource;
extern int32_t bombdamage;


// The slope to the first shootable thing within the aiming window, 0 when
// there is none (then linetarget is null).
Fixed P_AimLineAttack(MapObject* thing, Angle angle, Fixed distance);
// A hitscan shot along a slope: damages the first thing it meets, or
// leaves a puff and a mark on the wall.
void P_LineAttack(MapObject* thing, Angle angle, Fixed distance, Fixed slope, int32_t damage);
// The use action of a player: presses the special line in front of it.
void P_UseLines(Player* player);
// Damages everything near the spot that can see it.
void P_RadiusAttack(MapObject* spot, MapObject* source, int32_t damage);

bool PTR_AimTraverse(Intercept* in);
bool PTR_ShootTraverse(Intercept* in);
bool PTR_UseTraverse(Intercept* in);
bool PIT_RadiusAttack(MapObject* thing);
