/*
 * Draws the status bar's numbers, percentages and icons from values read through pointers at each
 * update. Init calls store position and pointers, and later update calls draw only while the
 * widget's on flag is nonzero. Each draw asks STlib_target for scale and screen, then erases by
 * copying from screen 1 before drawing on top. Icons skip unchanged values unless refreshed, while
 * numbers redraw on every update.
 */
#include "front/st_lib.h"

#include "core/v_video.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "front/am_map.h"
#include "front/st_stuff.h"
#include "render/r_main.h"

Patch* sttminus = nullptr;

// A view size above 10 forces scaling, so at 11 the bar counts as visible even with
// cv_scalestatusbar off; unscaled, only exactly 10 does.
StTarget STlib_target() {
  StTarget t;
  t.scaled = cv_scalestatusbar.value || cv_viewsize.value > 10;
  const bool visible = t.scaled ? cv_viewsize.value > 9 : cv_viewsize.value == 10;
  const bool mapclear = !automapactive || automapoverlay;
  t.screen = (cv_st_transparent.value && visible && mapclear) ? 1 : 0;
  return t;
}

namespace {

void DrawPicture(const StTarget& t, int x, int y, const Patch* p) {
  if (!p) return;
  V_DrawScaledPatch(x, y, t.screen | (t.scaled ? 0 : V_NOSCALESTART | V_NOSCALEPATCH), p);
}

// Restores a rectangle of the bar from its background copy.
void Restore(const StTarget& t, int x, int y, int w, int h) {
  if (t.screen == 1 || w <= 0 || h <= 0) return;  // the copy is its own background
  const int scale = t.scaled ? V_SCALEDRECT : 0;
  V_CopyRect(x, y, 1 | scale, w, h, x, y, t.screen | scale);
}

void ErasePicture(const StTarget& t, int x, int y, const Patch* p) {
  // Drawing offsets a picture by its origin, so the same offset is subtracted to find the covered
  // rectangle.
  if (!p || st_overlay) return;
  Restore(t, x - p->xorigin, y - p->yorigin, p->width, p->height);
}

void DrawNum(StNumber* w) {
  const StTarget t = STlib_target();
  // 64 bits let the lowest 32-bit value be negated without overflow.
  int64_t num = *w->num;
  w->oldnum = *w->num;
  const bool negative = num < 0;
  if (negative) {
    // Only negatives are clamped: at width 3, -250 shows 99 plus the minus sign, but 1234 loses
    // its top digit and shows 234.
    if (w->width == 2 && num < -9)
      num = 9;
    else if (w->width == 3 && num < -99)
      num = 99;
    else
      num = -num;
  }
  const Patch* zero = w->digits ? w->digits[0] : nullptr;
  const int dw = zero ? zero->width : 0;
  const int dh = zero ? zero->height : 0;
  int x = w->x;
  // Runs before the ST_NOTHING exit so the previous digits still disappear.
  if (!st_overlay) Restore(t, x - w->width * dw, w->y, w->width * dw, dh);
  if (*w->num == ST_NOTHING || !zero) return;
  // The digit loop stops at zero, so a plain 0 needs its own draw.
  if (num == 0) {
    x -= dw;
    DrawPicture(t, x, w->y, zero);
  }
  for (int drawn = 0; num && drawn < w->width; drawn++) {
    x -= dw;
    DrawPicture(t, x, w->y, w->digits[num % 10]);
    num /= 10;
  }
  if (negative) DrawPicture(t, x - 8, w->y, sttminus);
}

// The status bar's pictures are its own copies (see ST_HoldPicture).
}  // namespace

void STlib_init() {
  if (!sttminus) sttminus = ST_HoldPicture("STTMINUS");
}

void STlib_initNum(StNumber* w, int x, int y, Patch** digits, int32_t* num, int32_t* on, int width) {
  *w = {x, y, width, 0, num, on, digits};
}

void STlib_initPercent(StPercent* w, int x, int y, Patch** digits, int32_t* num, int32_t* on, Patch* percent) {
  STlib_initNum(&w->n, x, y, digits, num, on, 3);
  w->percent = percent;
}

void STlib_initMultIcon(StMultIcon* w, int x, int y, Patch** pictures, int32_t* index, int32_t* on) {
  *w = {x, y, -1, index, on, pictures};
}

void STlib_initBinIcon(StBinIcon* w, int x, int y, Patch* picture, int32_t* value, int32_t* on) {
  *w = {x, y, 0, value, on, picture};
}

void STlib_updateNum(StNumber* w) {
  if (*w->on) DrawNum(w);
}

void STlib_updatePercent(StPercent* w, int refresh) {
  // The sign never changes, so it is drawn only on refresh, starting where the number's right edge
  // ends.
  if (refresh && *w->n.on) DrawPicture(STlib_target(), w->n.x, w->n.y, w->percent);
  STlib_updateNum(&w->n);
}

void STlib_updateMultIcon(StMultIcon* w, int refresh) {
  if (!*w->on || *w->index == -1 || (!refresh && w->oldindex == *w->index)) return;
  const StTarget t = STlib_target();
  // An oldindex of -1 means nothing has been drawn yet, so there is nothing to erase.
  if (w->oldindex != -1) ErasePicture(t, w->x, w->y, w->pictures[w->oldindex]);
  DrawPicture(t, w->x, w->y, w->pictures[*w->index]);
  w->oldindex = *w->index;
}

void STlib_updateBinIcon(StBinIcon* w, int refresh) {
  if (!*w->on || (!refresh && w->oldvalue == *w->value)) return;
  const StTarget t = STlib_target();
  if (*w->value)
    DrawPicture(t, w->x, w->y, w->picture);
  else
    ErasePicture(t, w->x, w->y, w->picture);
  w->oldvalue = *w->value;
}
