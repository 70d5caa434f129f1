// Player movement, the player view and the chase camera.
#pragma once

#include <cstdint>

#include "core/vantor.h"

struct MapObject;
struct Player;

// The chase camera.
struct Camera {
  int32_t chase;  // 1 while the chase camera is on
  Angle aiming;   // the camera's pitch
  int32_t fixedcolormap;
  MapObject* mo;  // the camera object, spawned once per level
};
extern Camera camera;

// The player being moved stands on something (or flies); read by
// P_CalcHeight.
extern bool onground;

// Weapon masks of the eight slot groups a slot request names.
extern const uint32_t weapongroup[8];

// One tic of a player: movement, use, weapons, power timers, view height.
void P_PlayerThink(Player* player);
// Turns the tic command into the body's angle, thrust, jumping and swimming.
void P_MovePlayer(Player* player);
// Pushes the player's body by `move` in direction `angle`.
void P_Thrust(Player* player, Angle angle, Fixed move);
// The eye height with the walking bob.
void P_CalcHeight(Player* player);
// A dead player sinks, turns toward the killer and waits for use.
void P_DeathThink(Player* player);

// Puts the chase camera at the player and turns it on.
void P_ResetCamera(Player* player);
// Steers the chase camera behind the player for one tic.
void P_MoveChaseCamera(Player* player);
// Unused camera trace step; returns 0.
int32_t PTR_FindCameraPoint();
