// Finale screens: the story text typed over a tiled flat, the end picture
// (or the scrolling picture with its closing animation) and the cast call of
// the monsters. Owns the finale stage, its counters and the cast state.
#pragma once

#include <cstdint>

#include "game/d_event.h"

struct Patch;
struct StateDef;

// 0 text, 1 end picture, 2 cast call.
extern int32_t finalestage;
// Tics since the stage began (64 bits, so that the marks below never overflow).
extern int64_t finalecount;
// A key press showed the whole text: the count carries this mark on top.
constexpr int64_t FINALE_SHOWN = int64_t{1} << 30;
extern const char* finaletext;
extern const char* finaleflat;

// The cast call.
struct CastMember {
  const char* name;
  int32_t type;
};
extern CastMember castorder[18];
extern int32_t castnum;
extern StateDef* caststate;
extern int32_t casttics;
extern int32_t castdeath;
extern int32_t castattacking;

int F_Responder(InputEvent* event);
void F_Drawer();
void F_Ticker();
// Starts the finale: the game state becomes the finale.
void F_StartFinale();
void F_StartCast();
void F_CastTicker();
int F_CastResponder(InputEvent* event);
void F_CastDrawer();
void F_CastPrint(const char* name);
void F_TextWrite();
void F_BunnyScroll();
// Copies column `col` of a picture to screen column x; nothing for a
// column the picture does not have.
void F_DrawPatchCol(int x, const Patch* patch, int col);
