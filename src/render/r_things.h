// Sprites: sprite definitions and skins, things projected while the BSP
// walk visits their sectors, the masked pass drawn back to front, and the
// player's weapon sprites.
#pragma once

#include <cstdint>

#include "core/sounds.h"
#include "render/r_defs.h"

struct DrawSeg;
struct ExtraColormap;
struct Visplane;
struct WeaponSprite;

// ---- Sprite definitions ------------------------------------------------------

constexpr int MAXSPRITEFRAMES = 29;  // frame letters 'A'..']'

struct SpriteFrame {
  int32_t rotate;      // -1 not found, 0 one lump for all views, 1 one per view
  int32_t lumppat[8];  // patch lump per view
  int16_t lumpid[8];   // slot in the sprite metric arrays
  uint8_t flip[8];     // 1: drawn mirrored
};

struct SpriteDef {
  int32_t numframes;
  SpriteFrame* spriteframes;
};

extern SpriteDef* sprites;  // one per sprite name
extern int numsprites;

// ---- Skins ---------------------------------------------------------------------

constexpr int MAXSKINS = 33;  // the default and 32 more
constexpr int SKINNAMESIZE = 16;

struct Skin {
  char name[SKINNAMESIZE + 4];  // lower case
  // The frames drawn: a sprite's own definition when the skin shares it,
  // else `ownsprite`. Never a copy of a definition another set may grow.
  SpriteDef* spritedef;
  SpriteDef ownsprite;
  char face[4];  // status-bar face prefix
  int16_t soundsid[NUMSKINSOUNDS];
};

extern Skin skins[MAXSKINS];
extern int numskins;

// Builds the sprite definitions from the names (null-terminated list), then
// the skins of every archive.
void R_InitSprites(char** namelist);
// Merges the sprite frames of archive `wadnum` (index in load order) for
// every name of the list; -1 when the archive has no sprites.
int R_AddSpriteDefs(char** namelist, int wadnum);
// (Re)builds `def` from the lumps of archive `wadnum` named after `name`;
// 1 when it was changed.
int R_AddSingleSpriteDef(const char* name, SpriteDef* def, int wadnum);
void R_InstallSpriteLump(int lump, int slot, int frame, int rotation, int flipped);
void R_AddSkins(int wadnum);
// Index of the first skin of that name (case ignored), 0 when none.
int R_SkinAvailable(const char* name);
// Gives a player slot the named skin.
void SetPlayerSkin(int player, const char* name);
// The first lump at or after `start` of that archive whose name begins
// with "S_SKIN", or -1.
int W_CheckForSkinMarkerInPwad(int wadnum, int start);

// ---- Vissprites and the masked pass -------------------------------------------

constexpr int MAXVISSPRITES = 256;

struct VisSprite {
  VisSprite* prev;
  VisSprite* next;
  int x1, x2;
  Fixed gx, gy;
  Fixed gz, gzt;  // bottom and top of the picture
  Fixed pz, pzt;  // bottom and top of the thing
  Fixed startfrac;
  Fixed scale;
  Fixed xiscale;
  Fixed texturemid;
  int patch;
  uint8_t* colormap;  // null: none chosen
  bool shade;         // the shade drawer (smoke)
  uint8_t* transmap;  // null: opaque
  bool oldfuzz;       // the old fuzz effect
  uint32_t mobjflags;
  int heightsec;
  ExtraColormap* extra_colormap;
  Fixed xscale;
  Fixed thingheight;
  Sector* sector;
  int sz, szt;
  int cut;  // 1 cut at the top by a light band, 2 at the bottom
};

extern VisSprite vissprites[MAXVISSPRITES];
extern VisSprite* vissprite_p;
extern VisSprite vsprsortedhead;

struct DrawNode {
  Visplane* plane;
  DrawSeg* seg;
  DrawSeg* thickseg;
  FakeFloor* ffloor;
  VisSprite* sprite;
  DrawNode* next;
  DrawNode* prev;
};

void R_InitDrawNodes();
// A cleared node, linked before `before` when one is given.
DrawNode* R_CreateDrawNode(DrawNode* before);
void R_ClearSprites();
// Projects the things of a sector (once per sector and view).
void R_AddSprites(Sector* sec, int lightlevel);
void R_SortVisSprites();
void R_DrawMasked();
void R_DrawSprite(VisSprite* vis);
void R_DrawVisSprite(VisSprite* vis);
void R_DrawPlayerSprites();
void R_DrawPSprite(WeaponSprite* psp);
