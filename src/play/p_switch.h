// Animated textures and flats, and switch textures: the animation table,
// the on/off switch pairs and the buttons that turn a switch back after a
// while. Owns `anims`, `switchlist` and `buttonlist`.
#pragma once

#include <cstdint>

struct Line;
struct MapObjectHead;

// One animation: a range of textures or flats shown in turn.
struct PicAnim {
  int32_t istexture;  // 1 texture, 0 flat, -1 ends the table
  int32_t picnum;     // last picture
  int32_t basepic;    // first picture
  int32_t numpics;    // at least 2
  int32_t speed;      // tics per picture
};

// Record sizes of the "ANIMATED" and "SWITCHES" lumps.
constexpr int ANIMDEF_SIZE = 23;
constexpr int SWITCHPAIR_SIZE = 20;

extern PicAnim* anims;
extern PicAnim* lastanim;  // one past the last animation

// Texture numbers of the switch pairs, off then on, then -1.
extern int32_t* switchlist;
extern int numswitches;

// A switch waiting to be turned back.
struct Button {
  Line* line;
  int32_t where;  // 0 top, 1 middle, 2 bottom texture of the first side
  int32_t btexture;
  int32_t btimer;  // tics left; 0 is a free slot
  MapObjectHead* soundorg;
};
constexpr int MAXBUTTONS = 128;
constexpr int BUTTONTIME = 35;
extern Button buttonlist[MAXBUTTONS];

// Builds the animation table from "ANIMATED" or the built-in rows.
void P_InitPicAnims();
// Attaches the flat animations to the level flats.
void P_SetupLevelFlatAnims();
void P_FindAnimatedFlat(int index);

// Builds the switch list from "SWITCHES" or the built-in rows.
void P_InitSwitchList();
// Flips the switch texture of the line's first side; with useAgain 0 the
// line's special also becomes 0, otherwise the switch flips back later.
void P_ChangeSwitchTexture(Line* line, int useAgain);
void P_StartButton(Line* line, int where, int texture, int time);
// Frees every button slot (level start).
void P_ClearButtons();
// Counts the buttons down and turns back those whose time is over.
void P_UpdateButtons();
