// Sprites: sprite definitions, things projected while the BSP walk visits
// their sectors, the masked pass drawn back to front, and the player's
// weapon sprites.
#pragma once

#include "render/r_defs.h"

// Merges the sprite frames of archive `wadnum` (index in load order) for
// every name of the list; -1 when the archive has no sprites.
int R_AddSpriteDefs(char** namelist, int wadnum);

void R_InitDrawNodes();
void R_ClearSprites();
// Projects the things of a sector (once per sector and view).
void R_AddSprites(Sector* sec, int lightlevel);
void R_DrawMasked();
void R_DrawPlayerSprites();
// Builds the sprite definitions from the names (null-terminated list).
void R_InitSprites(char** namelist);

// Gives a player slot the named skin.
void SetPlayerSkin(int player, const char* name);
