/*
 * Draws doors, switch panels, liquid walls and special floors, and builds the two binary tables
 * that tie pictures together as animations and switch pairs. The drawing functions fill a blank
 * canvas from pixel position and hashed noise, with shade giving the palette index. The tables
 * refer to pictures by name alone, so renaming an animation's end frame or a switch face means
 * changing its table row too.
 */
#include "art_specials.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace sample {

namespace {

enum Ramp { RED = 0, ORANGE, YELLOW, LIME, GREEN, SPRING, CYAN, AZURE, BLUE, VIOLET, MAGENTA, ROSE, BROWN, MOSS, PALE };
constexpr int GREY = -1;

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 2654435761u + y * 40503u + seed * 97531u;
  h = (h ^ (h >> 15)) * 2246822519u;
  return h ^ (h >> 13);
}
int noise(int x, int y, int seed, int range) { return static_cast<int>(hash(x, y, seed) % range); }

Picture blank(const std::string& name, int w, int h) {
  return {name, w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, 0)};
}
void set(Picture& p, int x, int y, uint8_t c) {
  if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.pixels[static_cast<size_t>(y) * p.width + x] = c;
}
uint8_t shade(int ramp, int s) { return shadeOf(ramp, std::clamp(s, 0, 15)); }

// A door: riveted metal with a band of the key's colour (or none).
Picture door(const std::string& name, int ramp) {
  Picture p = blank(name, 64, 128);
  for (int y = 0; y < 128; y++)
    for (int x = 0; x < 64; x++) {
      int s = 6 + noise(x, y / 4, 21, 2);
      if (x % 16 == 0) s = 3;
      if (x % 16 == 15) s = 10;
      if ((x % 16 == 3 || x % 16 == 12) && y % 24 == 6) s = 1;  // rivets
      // s grows darker while the grey ramp grows lighter, so it is turned round: a rivet's 1
      // becomes grey 14.
      uint8_t c = shade(GREY, 15 - s);
      // Painted after the metal, so the band hides the rivets of row 54. A door with ramp -1 skips
      // it.
      if (ramp >= 0 && y >= 52 && y < 76) c = (y == 52 || y == 75) ? shade(ramp, 12) : shade(ramp, 3 + (x + y) % 3);
      set(p, x, y, c);
    }
  return p;
}

// A switch panel on a metal wall: a lever plate, up (off) or down (on),
// with a lamp that is dark off and lit on.
Picture switchPanel(const std::string& name, bool on, int ramp) {
  Picture p = blank(name, 64, 128);
  for (int y = 0; y < 128; y++)
    for (int x = 0; x < 64; x++) {
      int s = 8 + noise(x, y / 8, 33, 2);
      if (x % 32 == 0 || y % 64 == 0) s = 12;
      set(p, x, y, shade(GREY, 15 - s));
    }
  for (int y = 40; y < 88; y++)
    for (int x = 20; x < 44; x++) {
      const bool edge = x == 20 || x == 43 || y == 40 || y == 87;
      set(p, x, y, edge ? shade(GREY, 2) : shade(ramp, 10));
    }
  // The lever is 16 pixels tall in both states and moves 20 down, staying inside the plate's rows
  // 40 to 87.
  const int leverTop = on ? 66 : 46, leverBottom = on ? 82 : 62;
  for (int y = leverTop; y < leverBottom; y++)
    for (int x = 29; x < 35; x++) set(p, x, y, shade(GREY, 13));
  for (int y = 30; y < 36; y++)
    for (int x = 28; x < 36; x++) set(p, x, y, on ? shade(LIME, 1) : shade(RED, 12));
  return p;
}

// A wall of glowing liquid running down, one of three frames.
Picture glowWall(const std::string& name, int frame) {
  Picture p = blank(name, 64, 128);
  for (int y = 0; y < 128; y++)
    for (int x = 0; x < 64; x++) {
      // Bands repeat every 24 rows and move 11 rows per frame. The noise leaves out the frame, so
      // the ragged outline across the columns is the same in all three.
      const int wave = ((y + frame * 11 + noise(x / 4, 0, 41, 8)) / 6) % 4;
      set(p, x, y, shade(LIME, 2 + wave + noise(x, y + frame, 42, 2)));
    }
  return p;
}

Picture flatPic(const std::string& name) { return blank(name, 64, 64); }

Picture goo(const std::string& name, int frame) {
  Picture p = flatPic(name);
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      // The second term adds 0 to 2, bending the diagonal bands; % 5 then keeps ripple at 0 to 4
      // and the final shade at 2 to 7.
      const int ripple = ((x + y + frame * 8) / 5 + ((x * 7 + frame * 5) % 13) / 6) % 5;
      set(p, x, y, shade(SPRING, 2 + ripple + noise(x, y, 50 + frame, 2)));
    }
  return p;
}

Picture belt(const std::string& name) {
  Picture p = flatPic(name);
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      const bool ridge = (x % 16) < 3;
      set(p, x, y, ridge ? shade(YELLOW, 4) : shade(GREY, 4 + noise(x, y, 61, 2)));
    }
  return p;
}

Picture ice(const std::string& name) {
  Picture p = flatPic(name);
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      // The second sum can go negative: it is -62 at x = 0, y = 63, where the remainder is -9.
      // Only zero is tested for, so the sign doesn't matter.
      const bool crack = ((x * 3 + y * 5) % 47) == 0 || ((x * 7 - y * 2 + 64) % 53) == 0;
      set(p, x, y, crack ? shade(AZURE, 9) : shade(CYAN, 1 + noise(x / 3, y / 3, 71, 3)));
    }
  return p;
}

Picture steps(const std::string& name) {
  Picture p = flatPic(name);
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      const bool nosing = y % 32 < 4;
      set(p, x, y, nosing ? shade(YELLOW, 3) : shade(GREY, 9 - noise(x, y, 81, 3)));
    }
  return p;
}

Picture planksFlat(const std::string& name) {
  Picture p = flatPic(name);
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      const bool gap = y % 16 == 15;
      set(p, x, y, gap ? shade(BROWN, 14) : shade(BROWN, 4 + ((x + (y / 16) * 23) / 5 + noise(x / 9, y, 91, 2)) % 4));
    }
  return p;
}

// Pads with zeros to nine bytes and cuts off the rest of a longer name. Keep names to eight
// characters so that a closing zero remains.
void name9(wadwriter::Bytes& b, const std::string& n) {
  for (int i = 0; i < 9; i++) b.push_back(i < static_cast<int>(n.size()) ? static_cast<uint8_t>(n[i]) : 0);
}

}  // namespace

std::vector<Picture> specialWallPatches() {
  return {door("WDOOR", -1),
          door("WDOORB", BLUE),
          door("WDOORY", YELLOW),
          door("WDOORR", RED),
          switchPanel("SW1BASIC", false, AZURE),
          switchPanel("SW2BASIC", true, AZURE),
          switchPanel("SW1EXIT", false, ORANGE),
          switchPanel("SW2EXIT", true, ORANGE),
          glowWall("WGLOW1", 0),
          glowWall("WGLOW2", 1),
          glowWall("WGLOW3", 2)};
}

// Keep the FGOO frames together and in order: the animation table names just the first and last of
// them.
std::vector<Picture> specialFlats() {
  return {goo("FGOO1", 0), goo("FGOO2", 1), goo("FGOO3", 2), belt("FBELT"), ice("FICE"), steps("FSTEP"),
          planksFlat("FPLANKS")};
}

wadwriter::Bytes animatedLump() {
  wadwriter::Bytes b;
  auto row = [&](int kind, const char* first, const char* last, int speed) {
    b.push_back(static_cast<uint8_t>(kind));
    // The record stores the last name before the first, the reverse of the argument order.
    name9(b, last);
    name9(b, first);
    wadwriter::put32(b, speed);
  };
  row(0, "FGOO1", "FGOO3", 8);
  row(1, "WGLOW1", "WGLOW3", 8);
  b.push_back(255);
  // Fills the end record up to 23 bytes, the size of a full row: 1 + 9 + 9 + 4.
  b.insert(b.end(), 22, 0);
  return b;
}

wadwriter::Bytes switchesLump() {
  wadwriter::Bytes b;
  auto row = [&](const char* off, const char* on, int level) {
    name9(b, off);
    name9(b, on);
    wadwriter::put16(b, level);
  };
  row("SW1BASIC", "SW2BASIC", 1);
  row("SW1EXIT", "SW2EXIT", 1);
  // Level 0 marks the end of the list, so new pairs go above this row.
  row("", "", 0);
  return b;
}

}  // namespace sample
