// Renderer picture data from the archives: wall textures composed from
// patches, flats, the base light tables, marker ranges and sprite metrics.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/vantor.h"

struct WadFile;

// One patch placed in a texture: origin and the lump number of the picture.
struct TexturePatch {
  int32_t originx;
  int32_t originy;
  int32_t patch;
};

// A wall texture as defined by TEXTURE1/TEXTURE2.
struct TextureDef {
  char name[8];  // not NUL-terminated when 8 long
  uint8_t masked;
  int16_t width;
  int16_t height;
  int16_t patchcount;
  TexturePatch patches[];
};

// A run of lumps of one archive between two markers.
struct LumpRange {
  WadFile* archive;
  int32_t first;  // global lump number
  int32_t count;
};

// Texture tables, index = texture number (TEXTURE1 entries, then TEXTURE2).
extern int numtextures;
extern TextureDef** textures;
extern int32_t** texturecolumnofs;  // per texture: byte offset of each column in its composed block
extern uint8_t** texturecache;      // composed block or NULL (cleared by the zone on purge)
extern int32_t* texturewidthmask;
extern Fixed* textureheight;        // height << 16
extern int32_t* texturetranslation; // numtextures + 1 entries, animation indirection
extern int texturememory;

// Marker ranges.
extern LumpRange* colormaplumps;
extern int numcolormaplumps;
extern LumpRange* flats;
extern int numflatlists;

// Base light tables: the whole COLORMAP lump, 256-byte tables; 0..31 light
// levels (brightest first), 32 the invulnerability map.
extern uint8_t* colormaps;
extern int numcolormaptables;  // whole 256-byte tables in `colormaps`

// Sprite lump metrics, MAXSPRITELUMPS slots each, all Fixed.
constexpr int MAXSPRITELUMPS = 4096;
extern Fixed* spritewidth;
extern Fixed* spriteoffset;
extern Fixed* spritetopoffset;
extern Fixed* spriteheight;
extern int numspritelumps;

extern long flatmemory;
extern long spritememory;

void R_InitData();
void R_LoadTextures();
void R_InitFlats();
void R_InitColormaps();
void R_InitExtraColormaps();
void R_InitSpriteLumps();
void R_PrecacheLevel();
void R_FlushTextureCache();

// Composes the texture into its cache block (purgeable) and returns it.
uint8_t* R_GenerateTexture(int texture);
// First pixel of column (column & width mask); the column holds the
// texture's full height of bytes. These are not posts: only a one-patch
// texture whose every column is one full-height post at origin 0 is served
// from its patch, every other texture is composed.
uint8_t* R_GetColumn(int texture, int column);
// For masked drawing of a one-patch texture: the first post header of the
// patch's column (column & width mask), an empty column past the patch's
// width; NULL for other textures, which are drawn from R_GetColumn.
uint8_t* R_GetMaskedColumn(int texture, int column);

// The flat's pixels, cached purgeable.
uint8_t* R_GetFlat(int lump);
// Newest lump of that name; fatal when missing.
int R_GetFlatNumForName(const char* name);
inline int R_FlatNumForName(const char* name) { return R_GetFlatNumForName(name); }

// 0 for a name starting with '-', the first texture of that name (8
// characters, case ignored), or -1.
int R_CheckTextureNumForName(const char* name);
// As above, but an unknown name warns and gives texture 1.
int R_TextureNumForName(const char* name);
// Searches a marker-range list from its last record to its first; the global
// lump number or -1.
int R_CheckNumForNameList(const char* name, const LumpRange* list, int count);
