// Status bar widgets: numbers, percentages and icons that each watch a value
// through a pointer and redraw their piece of the bar, restoring what they
// covered from the bar's background copy in screen 1.
#pragma once

#include <cstdint>

struct Patch;

// A right-aligned number; x is its right edge. The value 1994 draws nothing.
struct StNumber {
  int32_t x, y;
  int32_t width;   // digits
  int32_t oldnum;  // the value last drawn
  int32_t* num;
  int32_t* on;
  Patch** digits;  // ten digit pictures
};

// A three-digit number followed by a percent sign.
struct StPercent {
  StNumber n;
  Patch* percent;
};

// One picture of a set, chosen by an index (-1 draws nothing).
struct StMultIcon {
  int32_t x, y;
  int32_t oldindex;
  int32_t* index;
  int32_t* on;
  Patch** pictures;
};

// A picture shown while a flag is set.
struct StBinIcon {
  int32_t x, y;
  int32_t oldvalue;
  int32_t* value;
  int32_t* on;
  Patch* picture;
};

// The value a number widget shows for "nothing to count".
constexpr int32_t ST_NOTHING = 1994;

// The minus sign "STTMINUS".
extern Patch* sttminus;

void STlib_init();
void STlib_initNum(StNumber* w, int x, int y, Patch** digits, int32_t* num, int32_t* on, int width);
void STlib_initPercent(StPercent* w, int x, int y, Patch** digits, int32_t* num, int32_t* on, Patch* percent);
void STlib_initMultIcon(StMultIcon* w, int x, int y, Patch** pictures, int32_t* index, int32_t* on);
void STlib_initBinIcon(StBinIcon* w, int x, int y, Patch* picture, int32_t* value, int32_t* on);

void STlib_updateNum(StNumber* w);
void STlib_updatePercent(StPercent* w, int refresh);
void STlib_updateMultIcon(StMultIcon* w, int refresh);
void STlib_updateBinIcon(StBinIcon* w, int refresh);

// Where the widgets draw, worked out from the bar's variables for each draw:
// scaled to the screen or 1:1, and into screen 1 (the translucent bar,
// blended later) or screen 0.
struct StTarget {
  bool scaled;
  int screen;
};
StTarget STlib_target();
