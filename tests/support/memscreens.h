// Memory screens of an exact size for the front-end screen tests: four
// packed 8-bit screens, the scale factors worked out from the size as the
// screen module does, restored with the previous screens when it goes.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/i_util.h"
#include "render/screen.h"

namespace harness {

struct MemoryScreens {
  std::unique_ptr<uint8_t[]> buffer;
  VideoInfo saved = vid;
  uint8_t* savedscreens[5];
  int savedstarted = graphics_started;

  MemoryScreens(int width, int height) {
    std::memcpy(savedscreens, screens, sizeof screens);
    const size_t size = static_cast<size_t>(width) * height;
    buffer.reset(new uint8_t[size * 4]());
    vid.width = width;
    vid.height = height;
    vid.pitch = width;
    vid.bytesperpixel = 1;
    vid.buffer = buffer.get();
    vid.recalc = 0;
    SCR_SetScaleFields(false);
    for (int i = 0; i < 4; i++) screens[i] = buffer.get() + size * i;
    screens[4] = buffer.get() + size * 4;
    graphics_started = 1;
  }
  ~MemoryScreens() {
    vid = saved;
    std::memcpy(screens, savedscreens, sizeof screens);
    graphics_started = savedstarted;
  }
  MemoryScreens(const MemoryScreens&) = delete;
  MemoryScreens& operator=(const MemoryScreens&) = delete;

  uint8_t at(int x, int y, int scrn = 0) const { return screens[scrn][static_cast<size_t>(y) * vid.width + x]; }
  void fill(int scrn, uint8_t colour) { std::memset(screens[scrn], colour, static_cast<size_t>(vid.width) * vid.height); }
  // Pixels of `colour` inside the rectangle [x1, x2) x [y1, y2).
  long count(uint8_t colour, int x1, int y1, int x2, int y2, int scrn = 0) const {
    long n = 0;
    for (int y = y1; y < y2; y++)
      for (int x = x1; x < x2; x++)
        if (at(x, y, scrn) == colour) n++;
    return n;
  }
  long count(uint8_t colour, int scrn = 0) const { return count(colour, 0, 0, vid.width, vid.height, scrn); }
  // Bounding box of `colour`: x1, y1, x2, y2 inclusive; all -1 when absent.
  struct Box {
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    bool operator==(const Box&) const = default;
  };
  Box find(uint8_t colour, int scrn = 0) const {
    Box b;
    for (int y = 0; y < vid.height; y++)
      for (int x = 0; x < vid.width; x++)
        if (at(x, y, scrn) == colour) {
          if (b.x1 < 0) b = {x, y, x, y};
          if (x < b.x1) b.x1 = x;
          if (x > b.x2) b.x2 = x;
          if (y > b.y2) b.y2 = y;
        }
    return b;
  }
};

}  // namespace harness
