// Renderer picture data from the archives.
#include "r_data.h"

int numtextures = 0;
TextureDef** textures = nullptr;
int32_t** texturecolumnofs = nullptr;
uint8_t** texturecache = nullptr;
int32_t* texturewidthmask = nullptr;
Fixed* textureheight = nullptr;
int32_t* texturetranslation = nullptr;
int texturememory = 0;
LumpRange* colormaplumps = nullptr;
int numcolormaplumps = 0;
LumpRange* flats = nullptr;
int numflatlists = 0;
uint8_t* colormaps = nullptr;
int numcolormaptables = 0;
Fixed* spritewidth = nullptr;
Fixed* spriteoffset = nullptr;
Fixed* spritetopoffset = nullptr;
Fixed* spriteheight = nullptr;
int numspritelumps = 0;
long flatmemory = 0;
long spritememory = 0;

void R_InitData() {}
void R_LoadTextures() {}
void R_InitFlats() {}
void R_InitColormaps() {}
void R_InitExtraColormaps() {}
void R_InitSpriteLumps() {}
void R_PrecacheLevel() {}
void R_FlushTextureCache() {}
uint8_t* R_GenerateTexture(int) { return nullptr; }
uint8_t* R_GetColumn(int, int) { return nullptr; }
uint8_t* R_GetFlat(int) { return nullptr; }
int R_GetFlatNumForName(const char*) { return -1; }
// A leading '-' gives 0, while null, an empty name and other names give -1, so a caller can tell
// "no texture" from "not found".
int R_CheckTextureNumForName(const char* name) { return name && name[0] == '-' ? 0 : -1; }
// Turns the -1 of R_CheckTextureNumForName into 1, so the result is never negative: "-" gives 0,
// "WALL" and null give 1. A caller that must notice an unknown name has to use
// R_CheckTextureNumForName instead.
int R_TextureNumForName(const char* name) {
  const int i = R_CheckTextureNumForName(name);
  return i < 0 ? 1 : i;
}
int R_CheckNumForNameList(const char*, const LumpRange*, int) { return -1; }
