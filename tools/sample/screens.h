// Procedural pictures of the sample's game screens: the status bar, its
// digits, keys, arms and faces, the overlay HUD's icons, crosshairs, the
// rankings title and the view-border flat; all drawn here over the sample
// palette.
#pragma once

#include <string>
#include <vector>

#include "wadwriter.h"

namespace sample {

struct Lump {
  std::string name;
  wadwriter::Bytes data;
};

// Every picture the status bar, the overlay HUD and the heads-up display load.
std::vector<Lump> statusBarLumps();
// The flats of the screens: the one tiled around a reduced view and the
// backdrop of the closing text.
std::vector<Lump> screenFlats();
// The intermission's background, level names, markers, animations, digits
// and signs, and the closing picture of the episode.
std::vector<Lump> intermissionLumps();

// A small picture canvas shared by the screen art: 255 is transparent.
constexpr uint8_t kClear = 255;
struct Canvas {
  int width, height;
  std::vector<uint8_t> pixels;
  Canvas(int w, int h, uint8_t fill = kClear);
  void set(int x, int y, uint8_t c);
  uint8_t get(int x, int y) const;
  void fill(int x, int y, int w, int h, uint8_t c);
  // Text in the sample's 5x7 letters, each pixel `scale` square; returns the
  // width drawn. Letters are upper case; unknown characters are blanks.
  int text(int x, int y, const std::string& s, uint8_t c, int scale = 1, int shadow = -1);
  // A dark outline around every opaque pixel.
  void outline(uint8_t c);
  wadwriter::Bytes patch(int leftoffset = 0, int topoffset = 0) const;
  // The raw picture form: an 8-byte header and the rows.
  wadwriter::Bytes pic() const;
};
int textWidth(const std::string& s, int scale = 1);
// A digit of seven segments, `w` x `h` with strokes `t` thick.
void segmentDigit(Canvas& c, int x, int y, int w, int h, int t, int digit, uint8_t colour);

}  // namespace sample
