// Sprite definitions and skins.
#pragma once

// Merges the sprite frames of archive `wadnum` (index in load order) for
// every name of the list; -1 when the archive has no sprites.
int R_AddSpriteDefs(char** namelist, int wadnum);
