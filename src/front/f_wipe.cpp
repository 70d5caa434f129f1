/*
 * Plays a wipe between two captured pictures, with its progress kept in the statics below. The
 * calls go in order: wipe_StartScreen before the new frame is drawn, wipe_EndScreen after it, then
 * wipe_ScreenWipe until it returns 1. The first of those steps lets Begin allocate the working
 * picture, and End frees everything when the wipe finishes, is aborted or cannot run.
 */
#include "front/f_wipe.h"

#include <algorithm>
#include <cstring>

#include "core/m_random.h"
#include "core/v_video.h"
#include "core/z_zone.h"
#include "platform/i_util.h"
#include "platform/i_video.h"
#include "render/r_draw.h"

namespace {

bool go = false;
int wipekind = 0;
int wipewidth = 0, wipeheight = 0;
int slowdown = 0;
int32_t* ystrips = nullptr;
uint8_t* working = nullptr;  // the picture being shown, width x height

bool Ready(int width, int height) {
  return screens[0] && screens[2] && screens[3] && width > 0 && height > 0 && width <= vid.width &&
         height <= vid.height;
}

void Show() {
  std::memcpy(screens[0], working, static_cast<size_t>(wipewidth) * wipeheight);
}

// May be called with nothing running, since freed pointers are cleared.
void End() {
  if (ystrips) Z_Free(ystrips);
  if (working) Z_Free(working);
  ystrips = nullptr;
  working = nullptr;
  go = false;
}

void Begin(int kind, int width, int height) {
  End();
  wipekind = kind;
  wipewidth = width;
  wipeheight = height;
  const size_t size = static_cast<size_t>(width) * height;
  working = static_cast<uint8_t*>(Z_Malloc(size, PU_STATIC, nullptr));
  std::memcpy(working, screens[2], size);
  slowdown = 0;
  if (kind == 1) {
    // Rounded up, so an odd width gets a last strip of one column: 321 gives 161 strips.
    const int strips = (width + 1) / 2;
    ystrips = static_cast<int32_t*>(Z_Malloc(sizeof(int32_t) * static_cast<size_t>(strips), PU_STATIC, nullptr));
    // A negative start is the number of tics a strip waits before it falls. Neighbours differ by
    // at most one, and the range stays -15 to 0, which gives the ragged edge.
    ystrips[0] = -(M_Random() & 15);
    for (int i = 1; i < strips; i++) {
      int v = ystrips[i - 1] + (M_Random() % 3) - 1;
      if (v > 0) v = 0;
      if (v == -16) v = -15;
      ystrips[i] = v;
    }
  }
  go = true;
}

bool StepColorFade() {
  // The picture changes on every second call.
  slowdown = slowdown % 2 + 1;
  if (slowdown != 2) return false;
  const uint8_t* target = screens[3];
  const size_t size = static_cast<size_t>(wipewidth) * wipeheight;
  bool changed = false;
  for (size_t i = 0; i < size; i++) {
    const uint8_t e = working[i], c = target[i];
    if (e == c) continue;
    changed = true;
    uint8_t v = e;
    if (transtables) {
      // Tries three blends of old and new colour until one changes the pixel. If none does, the
      // target is taken, so a differing pixel never stands still.
      v = transtables[65536 + c * 256 + e];
      if (v == e) v = transtables[c * 256 + e];
      if (v == e) v = transtables[65536 + e * 256 + c];
    }
    if (v == e) v = c;
    working[i] = v;
  }
  // Done comes from a pass that finds nothing left to change, not from the one making the last
  // change.
  return !changed;
}

bool StepMelt(int tics) {
  const int width = wipewidth, height = wipeheight;
  const int strips = (width + 1) / 2;
  const int scale = std::max(vid.intscaley, 1);
  const uint8_t* from = screens[2];
  const uint8_t* to = screens[3];
  bool done = true;
  for (int t = 0; t < tics; t++) {
    done = true;
    for (int j = 0; j < strips; j++) {
      int32_t& y = ystrips[j];
      if (y < 0) {
        y++;
        done = false;
        continue;
      }
      if (y >= height) continue;
      // The fall speeds up, then settles at 8 a tic: at scale 1 the edge goes 0, 1, 3, 7, 15, 31,
      // 39. The cap below lands it exactly on the height.
      int dy = (y < 16 ? y + 1 : 8) * scale;
      dy = std::min(dy, height - y);
      y += dy;
      done = false;
    }
    if (done) break;
  }
  // Every strip: the new picture above its edge, the old one slid down below.
  for (int j = 0; j < strips; j++) {
    const int edge = std::clamp(ystrips[j], 0, height);
    const int x0 = j * 2, columns = std::min(2, width - x0);
    for (int row = 0; row < height; row++) {
      uint8_t* dst = working + static_cast<size_t>(row) * width + x0;
      const uint8_t* src = row < edge ? to + static_cast<size_t>(row) * width + x0
                                      : from + static_cast<size_t>(row - edge) * width + x0;
      std::memcpy(dst, src, static_cast<size_t>(columns));
    }
    // With zero tics the loop above never ran and done is still true; this keeps the wipe going.
    if (ystrips[j] < height) done = false;
  }
  return done;
}

}  // namespace

void wipe_Abort() { End(); }

void wipe_StartScreen() {
  // A wipe cut short by the time limit ends here, so the next one starts
  // from its own pictures.
  End();
  if (screens[2]) I_ReadScreen(screens[2]);
}

void wipe_EndScreen(int x, int y, int width, int height) {
  if (!screens[0] || !screens[3]) return;
  I_ReadScreen(screens[3]);
  // Puts the old picture back on the screen, so the new frame is not seen before the wipe begins.
  V_DrawBlock(x, y, 0, width, height, screens[2]);
}

int wipe_ScreenWipe(int kind, int /*x*/, int /*y*/, int width, int height, int tics) {
  if (kind < 0 || kind > 1 || !Ready(width, height)) {
    // Reports done when no wipe is possible, so a caller waiting for the end does not hang.
    End();
    return 1;
  }
  if (!go || kind != wipekind || width != wipewidth || height != wipeheight) Begin(kind, width, height);
  const bool done = kind == 0 ? StepColorFade() : StepMelt(std::max(tics, 0));
  Show();
  if (done) End();
  return done ? 1 : 0;
}
