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
