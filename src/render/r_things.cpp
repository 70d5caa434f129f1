// Sprites and the masked pass. Things are not drawn yet: the walk hands
// sectors over and nothing is collected.
#include "render/r_things.h"

int R_AddSpriteDefs(char**, int) { return -1; }
void R_InitDrawNodes() {}
void R_ClearSprites() {}
void R_AddSprites(Sector*, int) {}
void R_DrawMasked() {}
void R_DrawPlayerSprites() {}
void R_InitSprites(char**) {}
void SetPlayerSkin(int, const char*) {}
