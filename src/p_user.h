// Player movement, the player view and the chase camera.
#pragma once

#include <cstdint>

#include "vantor.h"

struct MapObject;

// The chase camera.
struct Camera {
  int32_t chase;  // 1 while the chase camera is on
  Angle aiming;   // the camera's pitch
  int32_t fixedcolormap;
  MapObject* mo;  // the camera object, spawned once per level
};
extern Camera camera;

struct Player;
// Puts the chase camera at the player and turns it on.
void P_ResetCamera(Player* player);

// One tic of a player (body arrives with player movement).
void P_PlayerThink(Player* player);
