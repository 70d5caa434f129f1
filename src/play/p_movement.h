// Object movement: momentum with friction and wind in the plane, gravity,
// floating and floor and ceiling contact in height, and water contact.
#pragma once

#include "core/vantor.h"

struct MapObject;

// Momentum per axis is clamped to this; steps larger than half are split.
constexpr Fixed MAXMOVE = 30 * FRACUNIT;
// Both momenta within this of zero count as standing still.
constexpr Fixed STOPSPEED = 0x1000;
constexpr Fixed FRICTION = 0xE800;
constexpr Fixed WATERFRICTION = 0xAE00;
constexpr Fixed FLOATSPEED = 4 * FRACUNIT;

// Thrust of the three strengths of wind sectors.
extern const Fixed windTab[3];

// Adds a push of `move` in direction `angle` to the object's momentum.
void P_ThrustMobj(MapObject* mo, Angle angle, Fixed move);
// One tic of horizontal movement: wind, clamping, split steps, sliding,
// missile impact and friction.
void P_XYMovement(MapObject* mo);
// One tic of vertical movement: 3D floors, gravity, floating, flying,
// floor and ceiling contact, water drag.
void P_ZMovement(MapObject* mo);
// Friction after a move that started at oldx, oldy; `oldfriction` takes the
// normal friction whatever the object's own is.
void P_XYFriction(MapObject* mo, Fixed oldx, Fixed oldy, bool oldfriction);
// Keeps the object's water contact bits current; splashes on entry.
void P_MobjCheckWater(MapObject* mo);
// Splash when the object lands on a water floor; returns 0.
int32_t P_HitFloor(MapObject* mo);
// A floor-bouncing missile bounces and enters its death state.
void P_FloorBounceMissile(MapObject* mo);
