// Level-start specials, sector specials, and animated textures and flats.
#pragma once

#include <cstdint>

// Secret sectors of the level.
extern int32_t totalsecret;

// Turns the level's specials into running effects (after the things spawn).
void P_SpawnSpecials();
// Builds the texture and flat animation table.
void P_InitPicAnims();
// Attaches the flat animations to the level flats.
void P_SetupLevelFlatAnims();

struct Line;
struct MapObject;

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

struct Player;
// Hurts, credits or ends the level for a player standing in a special sector.
void P_PlayerInSpecialSector(Player* player);
