/*
 * Draws two wall patches pixel by pixel and builds a texture lump that places existing patches by
 * name. The lump stores each patch as a position in the list given to middleTextures, so that list
 * must be complete and in the same order as the PNAMES lump.
 */
#include "middles.h"

#include <stdexcept>
#include <string>

namespace sample {

namespace {

enum Ramp { RED = 0, ORANGE, YELLOW, LIME, GREEN, SPRING, CYAN, AZURE, BLUE, VIOLET, MAGENTA, ROSE,
            BROWN, MOSS, PALE };

constexpr int kClear = 255;

Picture grate() {
  Picture p{"WGRATE", 64, 64, std::vector<uint8_t>(64 * 64, kClear), kClear};
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      const bool bar = x % 16 < 3 || y % 16 < 3;
      const bool frame = x < 2 || x > 61 || y < 2 || y > 61;
      // Bars vary over shades 6 to 8 and the frame is a flat 4. Pixels in neither keep kClear and
      // so stay see-through.
      if (bar || frame) p.pixels[static_cast<size_t>(y * 64 + x)] = shadeOf(-1, frame ? 4 : 6 + (x + y) % 3);
    }
  return p;
}

Picture glass() {
  Picture p{"WGLASS", 64, 64, std::vector<uint8_t>(64 * 64, 0)};
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      // The last test adds a two pixel upright at columns 31 and 32, splitting the pane in half.
      const bool frame = x < 3 || x > 60 || y < 3 || y > 60 || (x >= 31 && x <= 32);
      const bool streak = (x + 2 * y) % 41 < 2;
      p.pixels[static_cast<size_t>(y * 64 + x)] =
          frame ? shadeOf(BROWN, 8) : shadeOf(streak ? PALE : AZURE, streak ? 1 : 5);
    }
  return p;
}

// The first match wins. A missing name throws, since no index could stand for it.
int patchIndex(const std::vector<Picture>& pnames, const std::string& name) {
  for (size_t i = 0; i < pnames.size(); i++)
    if (pnames[i].name == name) return static_cast<int>(i);
  throw std::runtime_error("middle texture patch " + name + " is not in PNAMES");
}

struct Placed {
  std::string patch;
  int x, y;
};

struct Composed {
  std::string name;
  int width, height;
  std::vector<Placed> patches;
};

}  // namespace

std::vector<Picture> middlePatches() { return {grate(), glass()}; }

wadwriter::Bytes middleTextures(const std::vector<Picture>& pnames) {
  // A banner hanging over a walk: green metal above yellow stripes.
  const std::vector<Composed> composed = {{"WBANNER", 64, 64, {{"WMETALG", 0, 0}, {"WSTRIPE", 0, 32}}}};
  wadwriter::Bytes head, body;
  wadwriter::put32(head, static_cast<int64_t>(composed.size()));
  // Offsets count from the start of the lump, past the count and one offset per texture: with one
  // texture the first record is at 8.
  const size_t base = 4 + 4 * composed.size();
  for (const Composed& t : composed) {
    wadwriter::put32(head, static_cast<int64_t>(base + body.size()));
    wadwriter::putName8(body, t.name);
    wadwriter::put32(body, 0);
    wadwriter::put16(body, t.width);
    wadwriter::put16(body, t.height);
    wadwriter::put32(body, 0);
    wadwriter::put16(body, static_cast<int>(t.patches.size()));
    for (const Placed& p : t.patches) {
      wadwriter::put16(body, p.x);
      wadwriter::put16(body, p.y);
      wadwriter::put16(body, patchIndex(pnames, p.patch));
      wadwriter::put16(body, 1);
      wadwriter::put16(body, 0);
    }
  }
  head.insert(head.end(), body.begin(), body.end());
  return head;
}

}  // namespace sample
