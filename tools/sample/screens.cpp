/*
 * Draws the status bar, intermission and ending pictures from filled rectangles, a built-in letter
 * table and seven-segment digits, with no font file. Helpers return a Canvas; patch encodes it
 * with kClear as the see-through index, while pic writes an opaque raw picture. statusBarLumps,
 * screenFlats and intermissionLumps collect the encoded results as named lumps. They share only
 * constant tables, so they can be called in any order. Within a picture the order does matter:
 * later fills cover earlier ones, and outline must follow the shapes it surrounds.
 */
#include "screens.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "art.h"

namespace sample {

namespace {

// Each position is the ramp number handed to shadeOf, so reordering the names would recolour the
// pictures. Greys use -1, outside this list.
enum Ramp { RED = 0, ORANGE, YELLOW, LIME, GREEN, SPRING, CYAN, AZURE, BLUE, VIOLET, MAGENTA, ROSE,
            BROWN, MOSS, PALE };

// Higher levels are lighter: Panel adds to its base for the lit edges and subtracts for the dark
// ones.
uint8_t grey(int level) { return shadeOf(-1, level); }

// 5x7 letters: each row five bits, the highest bit on the left.
struct Glyph {
  char c;
  uint8_t rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}}, {'C', {14, 17, 16, 16, 16, 17, 14}},
    {'D', {30, 17, 17, 17, 17, 17, 30}}, {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
    {'J', {7, 2, 2, 2, 2, 18, 12}},      {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
    {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},       {'U', {17, 17, 17, 17, 17, 17, 14}},
    {'V', {17, 17, 17, 17, 17, 10, 4}},  {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},     {'0', {14, 17, 19, 21, 25, 17, 14}},
    {'1', {4, 12, 4, 4, 4, 4, 14}},      {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},   {'6', {6, 8, 16, 30, 17, 17, 14}},
    {'7', {31, 1, 2, 4, 8, 8, 8}},       {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'.', {0, 0, 0, 0, 0, 12, 12}},      {',', {0, 0, 0, 0, 12, 4, 8}},       {'!', {4, 4, 4, 4, 4, 0, 4}},
    {'?', {14, 17, 1, 2, 4, 0, 4}},      {'-', {0, 0, 0, 31, 0, 0, 0}},       {':', {0, 12, 12, 0, 12, 12, 0}},
    {'\'', {4, 4, 8, 0, 0, 0, 0}},       {'%', {24, 25, 2, 4, 8, 19, 3}},     {'/', {1, 1, 2, 4, 8, 16, 16}},
};

// Lower case letters share the upper case shapes. A space or any other character without an entry
// gives nullptr, which text treats as a blank cell.
const Glyph* FindGlyph(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const Glyph& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

}  // namespace

Canvas::Canvas(int w, int h, uint8_t fillc) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fillc) {}

// All drawing ends up here, so shapes may cross the border; the part outside is dropped.
void Canvas::set(int x, int y, uint8_t c) {
  if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = c;
}

// Outside counts as empty, so callers can read past the border without a check.
uint8_t Canvas::get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return kClear;
  return pixels[static_cast<size_t>(y) * width + x];
}

// A width or height of zero or less paints nothing.
void Canvas::fill(int x, int y, int w, int h, uint8_t c) {
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++) set(x + i, y + j, c);
}

// A letter takes five columns plus a gap, and the gap after the last one is left off: HEALTH is 6
// * 6 - 1 = 35 wide. Empty text is handled apart because the formula would give a negative width.
int textWidth(const std::string& s, int scale) { return s.empty() ? 0 : static_cast<int>(s.size()) * 6 * scale - scale; }

// Returns the full advance, including the gap after the last letter, so for text that is not empty
// it is larger than textWidth by scale. A negative shadow means none.
int Canvas::text(int x, int y, const std::string& s, uint8_t c, int scale, int shadow) {
  int cx = x;
  for (char ch : s) {
    if (const Glyph* g = FindGlyph(ch)) {
      for (int r = 0; r < 7; r++)
        for (int b = 0; b < 5; b++)
          if (g->rows[r] & (16 >> b)) {
            // The shadow is one pixel right and down at any scale. It reaches only blocks that
            // come later in this scan, so ink painted afterwards covers it and no letter is eaten
            // by its neighbour's shadow.
            if (shadow >= 0) fill(cx + b * scale + 1, y + r * scale + 1, scale, scale, static_cast<uint8_t>(shadow));
            fill(cx + b * scale, y + r * scale, scale, scale, c);
          }
    }
    cx += 6 * scale;
  }
  return cx - x;
}

void Canvas::outline(uint8_t c) {
  // Results go into a copy while the tests read the untouched pixels. Writing in place would
  // change the picture under the scan.
  std::vector<uint8_t> copy = pixels;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      if (get(x, y) != kClear) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; dy++)
        for (int dx = -1; dx <= 1 && !near; dx++) {
          const int xx = x + dx, yy = y + dy;
          // All eight neighbours count, so corners are closed too. Pixels already in colour c are
          // ignored, which means a second call with the same colour does not thicken the line.
          if (xx >= 0 && yy >= 0 && xx < width && yy < height && pixels[static_cast<size_t>(yy) * width + xx] != kClear &&
              pixels[static_cast<size_t>(yy) * width + xx] != c)
            near = true;
        }
      if (near) copy[static_cast<size_t>(y) * width + x] = c;
    }
  pixels = copy;
}

// The offsets name the pixel that lands on the drawing position: (4, 4) centres a 9 x 9 crosshair.
// Negative values push the picture right and down.
wadwriter::Bytes Canvas::patch(int leftoffset, int topoffset) const {
  return wadwriter::makePatch(width, height, pixels, leftoffset, topoffset, kClear);
}

// An eight byte header followed by the rows from the top, so a 16 x 16 icon takes 264 bytes.
wadwriter::Bytes Canvas::pic() const {
  wadwriter::Bytes b;
  wadwriter::put16(b, width);
  b.push_back(0);
  b.push_back(0);  // 8-bit indexed
  wadwriter::put16(b, height);
  wadwriter::put16(b, 0);
  // Every pixel is written as a plain colour index with no way to leave one out, so clear pixels
  // become the darkest grey.
  for (uint8_t p : pixels) b.push_back(p == kClear ? grey(0) : p);
  return b;
}

void segmentDigit(Canvas& c, int x, int y, int w, int h, int t, int digit, uint8_t colour) {
  // Segments: top, upper left, upper right, middle, lower left, lower right, bottom.
  static const uint8_t kSegments[10] = {0x77, 0x24, 0x5d, 0x6d, 0x2e, 0x6b, 0x7b, 0x25, 0x7f, 0x6f};
  // A number above 9 shows its last digit. Negative numbers are not allowed, because the remainder
  // would be negative too; BigSign tests for that before calling.
  const uint8_t s = kSegments[digit % 10];
  // The uprights overlap the middle bar so that no gap shows at the joints. With h = 16 and t = 3
  // the bar covers rows 6 to 8, the upper uprights rows 0 to 8 and the lower ones rows 6 to 15.
  const int mid = y + (h - t) / 2;
  if (s & 0x01) c.fill(x, y, w, t, colour);
  if (s & 0x02) c.fill(x, y, t, (h + t) / 2, colour);
  if (s & 0x04) c.fill(x + w - t, y, t, (h + t) / 2, colour);
  if (s & 0x08) c.fill(x, mid, w, t, colour);
  if (s & 0x10) c.fill(x, mid, t, h - (mid - y), colour);
  if (s & 0x20) c.fill(x + w - t, mid, t, h - (mid - y), colour);
  if (s & 0x40) c.fill(x, y + h - t, w, t, colour);
}

namespace {

void Add(std::vector<Lump>& out, const std::string& name, wadwriter::Bytes data) { out.push_back({name, std::move(data)}); }

// A raised panel: light top and left edges, dark bottom and right.
void Panel(Canvas& c, int x, int y, int w, int h, int base) {
  // The edges go over the face, and the dark pair comes last, so it takes the corners it shares
  // with the light pair. The limits 14 and 1 keep the edges in range for a very light or dark
  // base.
  c.fill(x, y, w, h, grey(base));
  c.fill(x, y, w, 1, grey(std::min(base + 4, 14)));
  c.fill(x, y, 1, h, grey(std::min(base + 3, 14)));
  c.fill(x, y + h - 1, w, 1, grey(std::max(base - 3, 1)));
  c.fill(x + w - 1, y, 1, h, grey(std::max(base - 3, 1)));
}

// A sunken well for numbers.
void Well(Canvas& c, int x, int y, int w, int h) {
  // The light falls the other way from Panel: dark at the top, light at the bottom and right,
  // which makes the area look pressed in.
  c.fill(x, y, w, h, grey(1));
  c.fill(x, y, w, 1, grey(0));
  c.fill(x, y + h - 1, w, 1, grey(7));
  c.fill(x + w - 1, y, 1, h, grey(7));
}

Canvas StatusBar() {
  Canvas c(320, 32);
  Panel(c, 0, 0, 320, 32, 5);
  // Sections: ammunition, health, arms, face, armour, keys, counts.
  const int edges[] = {0, 48, 104, 143, 178, 236, 249, 320};
  // Eight edges bound seven sections; the second runs from 48 to 104 and is 56 wide.
  for (int i = 0; i + 1 < 8; i++) Panel(c, edges[i], 0, edges[i + 1] - edges[i], 32, 5);
  Well(c, 3, 2, 43, 20);
  Well(c, 50, 2, 52, 20);
  Well(c, 180, 2, 54, 20);
  Well(c, 238, 2, 10, 28);
  // Centres the text between two section edges: AMMO is 23 wide, so in 0 to 48 it starts at (48 -
  // 23) / 2 = 12. Row 23 lies just under the wells, which end at row 21.
  auto label = [&](int left, int right, const std::string& s) {
    const int w = textWidth(s);
    c.text(left + (right - left - w) / 2, 23, s, shadeOf(YELLOW, 3), 1, grey(1));
  };
  label(0, 48, "AMMO");
  label(48, 104, "HEALTH");
  label(178, 236, "ARMOR");
  // The counts: a coloured tag per ammunition row, then "now / most".
  static const int kRows[4] = {5, 11, 17, 23};
  for (int i = 0; i < 4; i++) {
    // The rows are 6 apart and 6 high, so they stack without gaps. Each has a tag of three
    // stripes, then two dark boxes with a small mark between them.
    c.fill(251, kRows[i], 12, 6, grey(3));
    for (int k = 0; k < 3; k++) {
      c.fill(252 + k * 4, kRows[i] + 1, 3, 4, shadeOf(i == 0 ? YELLOW : i == 1 ? ORANGE : i == 2 ? RED : AZURE, 3 + k));
    }
    c.fill(275, kRows[i], 14, 6, grey(1));
    c.fill(301, kRows[i], 14, 6, grey(1));
    c.fill(293, kRows[i] + 1, 1, 4, shadeOf(YELLOW, 4));
  }
  return c;
}

Canvas Arms() {
  Canvas c(40, 32);
  Panel(c, 0, 0, 40, 32, 6);
  Well(c, 4, 2, 36, 21);
  c.text(8, 24, "ARMS", shadeOf(YELLOW, 3), 1, grey(1));
  return c;
}

Canvas BigDigit(int d) {
  Canvas c(14, 16);
  // The digit is 12 wide in a 14 wide picture, leaving one free column on each side for the
  // outline. It fills the full height, so there is no outline above or below.
  segmentDigit(c, 1, 0, 12, 16, 3, d, shadeOf(RED, 1));
  c.outline(shadeOf(RED, 12));
  return c;
}

Canvas Percent() {
  Canvas c(14, 16);
  c.fill(1, 1, 4, 4, shadeOf(RED, 1));
  c.fill(9, 11, 4, 4, shadeOf(RED, 1));
  // The slash moves left as it goes down: it starts at column 12 and, at i = 13, reaches 12 - 11 =
  // 1.
  for (int i = 0; i < 14; i++) c.fill(12 - i * 12 / 14, i + 1, 2, 1, shadeOf(RED, 1));
  c.outline(shadeOf(RED, 12));
  return c;
}

Canvas SmallDigit(int d, uint8_t colour) {
  Canvas c(4, 6);
  segmentDigit(c, 0, 0, 3, 5, 1, d, colour);  // a gap below and right
  return c;
}

// Keys: cards 0-2, skulls 3-5, both 6-8 (blue, yellow, red); 9-12 are
// spare slots of the key set, drawn as dim cards.
Canvas Key(int i) {
  static const int kColours[3] = {BLUE, YELLOW, RED};
  // The colour repeats every three keys, so 1, 4 and 7 are all yellow.
  const int ramp = kColours[i % 3];
  auto card = [&](Canvas& c, int x, int y) {
    c.fill(x, y, 5, 7, shadeOf(ramp, 2));
    c.fill(x + 1, y + 1, 3, 2, shadeOf(ramp, 0));
    c.fill(x, y + 6, 5, 1, shadeOf(ramp, 8));
  };
  auto skull = [&](Canvas& c, int x, int y) {
    c.fill(x, y, 5, 4, grey(14));
    c.fill(x + 1, y + 4, 3, 2, grey(14));
    c.set(x + 1, y + 1, shadeOf(ramp, 1));
    c.set(x + 3, y + 1, shadeOf(ramp, 1));
    c.set(x + 2, y + 5, grey(4));
  };
  if (i >= 9) {
    Canvas c(7, 9);
    c.fill(1, 1, 5, 7, grey(6));
    return c;
  }
  if (i < 3) {
    Canvas c(7, 9);
    card(c, 1, 1);
    return c;
  }
  if (i < 6) {
    Canvas c(7, 9);
    skull(c, 1, 1);
    return c;
  }
  // The skull is drawn second and covers part of the card's right column. Starting at (4, 3), it
  // ends exactly at the lower right corner of the 9 x 9 picture.
  Canvas c(9, 9);
  card(c, 0, 0);
  skull(c, 4, 3);
  return c;
}

// A face of pain level `pain` (0 healthy .. 4 nearly dead).
enum Look { STRAIGHT0, STRAIGHT1, STRAIGHT2, RIGHT, LEFT, OUCH, GRIN, RAGE, GOD, DEAD };

// Paints in layers: head, hair, wounds, eyes, nose, mouth. Features placed later can cover wounds,
// so moving a layer changes what remains visible.
Canvas Face(int pain, Look look) {
  Canvas c(24, 29);
  const int skinramp = look == GOD ? YELLOW : look == DEAD ? PALE : ORANGE;
  // For an ordinary look, pain 0 to 4 gives 6, 6, 7, 7, 8, so the skin changes at every second
  // level.
  const int base = look == GOD ? 3 : look == DEAD ? 9 : 6 + pain / 2;
  // Head: an ellipse, turned a little toward where the face looks.
  const int shift = look == RIGHT ? 2 : look == LEFT ? -2 : 0;
  for (int y = 0; y < 29; y++)
    for (int x = 0; x < 24; x++) {
      // The head's centre moves by half of shift while the features move by all of it. Looking
      // right, the head goes one pixel and the eyes two, which reads as a turn.
      const double dx = (x - 11.5 - shift * 0.5) / 10.5, dy = (y - 14.0) / 14.0;
      if (dx * dx + dy * dy <= 1.0) {
        int shade = base + (x - shift < 6 ? 1 : 0) + (y > 22 ? 1 : 0);
        c.set(x, y, shadeOf(skinramp, std::clamp(shade, 0, 14)));
      }
    }
  // Hair.
  for (int x = 3; x < 21; x++) c.fill(x, 1 + (x % 3 == 0 ? 1 : 0), 1, 4, shadeOf(BROWN, 11));
  // Bruises and blood with pain.
  for (int k = 0; k < pain * 3; k++) {
    // Positions depend only on pain and k, so wounds stay put when the look changes. Pain 0 gives
    // none and pain 4 gives twelve pairs; for pain 2 and k = 1 the pair starts at (5, 21).
    const int bx = 4 + (k * 7 + pain * 5) % 16, by = 8 + (k * 11 + pain) % 16;
    c.set(bx, by, shadeOf(RED, 4 + (k % 3)));
    c.set(bx + 1, by, shadeOf(RED, 6));
  }
  const int ex = 11 + shift;
  // Eyes.
  if (look == DEAD) {
    // Two short diagonals cross at the middle of each eye, forming an X.
    for (int i = -1; i <= 1; i++) {
      c.set(ex - 5 + i, 11 + i, grey(1));
      c.set(ex - 5 + i, 11 - i, grey(1));
      c.set(ex + 4 + i, 11 + i, grey(1));
      c.set(ex + 4 + i, 11 - i, grey(1));
    }
  } else {
    const int open = look == OUCH ? 3 : 2;
    c.fill(ex - 7, 10, 5, open, grey(15));
    c.fill(ex + 2, 10, 5, open, grey(15));
    // The later tests override the earlier ones: a face turned left first gets -1 and ends with
    // -2, while STRAIGHT1 keeps -1. The order of these lines therefore matters.
    int px = 0;
    if (look == STRAIGHT1 || look == LEFT) px = -1;
    if (look == STRAIGHT2 || look == RIGHT) px = 1;
    if (look == LEFT) px = -2;
    if (look == RIGHT) px = 2;
    const uint8_t pupil = look == GOD ? shadeOf(YELLOW, 0) : shadeOf(AZURE, 6);
    c.fill(ex - 5 + px, 10, 2, open, pupil);
    c.fill(ex + 4 + px, 10, 2, open, pupil);
    // Brows: level, raised for pain, slanted in rage.
    const int browy = look == OUCH ? 7 : 8;
    for (int i = 0; i < 5; i++) {
      // Across the five pixels the tilt is 0, 0, 1, 1, 2. One brow is counted rightward and the
      // other leftward, so in rage both slope down toward the nose.
      const int tilt = look == RAGE ? (i / 2) : 0;
      c.set(ex - 7 + i, browy + tilt, shadeOf(BROWN, 12));
      c.set(ex + 6 - i, browy + tilt, shadeOf(BROWN, 12));
    }
  }
  // Nose.
  c.fill(ex - 1, 14, 2, 3, shadeOf(skinramp, std::clamp(base + 2, 0, 14)));
  // Mouth.
  const uint8_t lip = shadeOf(RED, 9);
  switch (look) {
    case OUCH: c.fill(ex - 2, 19, 4, 5, grey(1)); break;
    case GRIN:
      c.fill(ex - 5, 20, 10, 3, grey(15));
      c.fill(ex - 5, 20, 10, 1, lip);
      c.set(ex - 6, 19, lip);
      c.set(ex + 5, 19, lip);
      break;
    case RAGE:
      c.fill(ex - 4, 20, 8, 3, grey(15));
      // Dark columns at every second pixel divide the white bar into clenched teeth.
      for (int i = 0; i < 8; i += 2) c.fill(ex - 4 + i, 20, 1, 3, grey(6));
      break;
    case DEAD: c.fill(ex - 3, 21, 6, 1, grey(2)); break;
    // The straight and sideways looks and GOD share this mouth, which becomes two rows thick from
    // pain 3.
    default: c.fill(ex - 3, 21, 6, 1 + (pain > 2 ? 1 : 0), lip);
  }
  return c;
}

// The face background takes the player's colour: it is drawn in the ramp
// that the colour translations replace.
Canvas FaceBack() {
  Canvas c(35, 32);
  // The remainder halved gives 0, 0, 1, 1, 2, which makes diagonal stripes. Rows 25 to 31 are
  // moved three steps along the ramp as a band at the bottom.
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 35; x++) c.set(x, y, shadeOf(CYAN, 4 + (x + y) % 5 / 2 + (y > 24 ? 3 : 0)));
  return c;
}

Canvas Crosshair(int kind) {
  Canvas c(9, 9);
  const uint8_t col = shadeOf(LIME, 1);
  // Every shape is built around pixel (4, 4), which the offsets in statusBarLumps rely on. The
  // cross leaves its middle open, the second is a chevron with its tip there, and any other kind
  // gives a small square.
  switch (kind) {
    case 1:
      c.fill(4, 0, 1, 3, col);
      c.fill(4, 6, 1, 3, col);
      c.fill(0, 4, 3, 1, col);
      c.fill(6, 4, 3, 1, col);
      break;
    case 2:
      for (int i = 0; i < 4; i++) {
        c.set(4 - i, 4 + i, col);
        c.set(4 + i, 4 + i, col);
      }
      break;
    default: c.fill(3, 3, 3, 3, col); c.set(4, 4, shadeOf(LIME, 6));
  }
  return c;
}

// Overlay icons (raw pictures, 16 x 16).
Canvas Icon(const std::string& kind) {
  // Starts from solid grey because pic cannot store see-through pixels.
  Canvas c(16, 16, grey(0));
  if (kind == "HEALTH") {
    c.fill(2, 2, 12, 12, grey(14));
    c.fill(6, 3, 4, 10, shadeOf(RED, 1));
    c.fill(3, 6, 10, 4, shadeOf(RED, 1));
  } else if (kind == "ARMOR") {
    for (int y = 2; y < 15; y++) {
      // The shield is 12 wide down to row 9, then loses one pixel on each side per row and ends 2
      // wide at row 14.
      const int half = y < 9 ? 6 : 6 - (y - 9);
      c.fill(8 - half, y, 2 * half, 1, shadeOf(GREEN, 3 + y / 4));
    }
  } else if (kind == "FRAGS") {
    c.fill(3, 2, 10, 8, grey(14));
    c.fill(5, 10, 6, 4, grey(14));
    c.fill(5, 5, 2, 2, grey(1));
    c.fill(9, 5, 2, 2, grey(1));
    c.fill(6, 12, 1, 2, grey(5));
    c.fill(9, 12, 1, 2, grey(5));
  } else {
    // Ammunition of weapon n: bullets, shells, rockets, cells, by weapon.
    const int weapon = kind[0] - '0';
    // Any kind other than the three words must start with the weapon's digit, since its first
    // character selects both colour and count.
    const int ramp = weapon == 1 || weapon == 3 ? YELLOW : weapon == 2 || weapon == 8 ? ORANGE : weapon == 4 ? RED : AZURE;
    // The rounds share 16 columns: three are 3 wide at x = 1, 6 and 11, two are 6 wide at 1 and 9,
    // and a single one is 14 wide.
    const int count = weapon == 4 ? 1 : weapon >= 5 ? 2 : 3;
    for (int i = 0; i < count; i++) {
      const int w = 16 / count - 2;
      const int x = 1 + i * (16 / count);
      c.fill(x, 4, w, 10, shadeOf(ramp, 3));
      c.fill(x, 2, w, 2, shadeOf(ramp, 0));
      c.fill(x, 12, w, 2, shadeOf(ramp, 8));
    }
  }
  return c;
}

}  // namespace

std::vector<Lump> statusBarLumps() {
  std::vector<Lump> out;
  Add(out, "STBAR", StatusBar().patch());
  Add(out, "STARMS", Arms().patch());
  for (int d = 0; d < 10; d++) {
    Add(out, "STTNUM" + std::to_string(d), BigDigit(d).patch());
    Add(out, "STYSNUM" + std::to_string(d), SmallDigit(d, shadeOf(YELLOW, 1)).patch());
  }
  // The grey set covers 2 to 7 only, while the yellow one above has all ten digits.
  for (int d = 2; d <= 7; d++) Add(out, "STGNUM" + std::to_string(d), SmallDigit(d, grey(9)).patch());
  Add(out, "STTPRCNT", Percent().patch());
  {
    Canvas minus(8, 16);
    minus.fill(1, 7, 6, 3, shadeOf(RED, 1));
    Add(out, "STTMINUS", minus.patch());
  }
  for (int k = 0; k < 13; k++) Add(out, "STKEYS" + std::to_string(k), Key(k).patch());

  // Faces, placed 5 units right of and 2 below the widget's corner.
  static const char* kStraight[3] = {"0", "1", "2"};
  for (int pain = 0; pain < 5; pain++) {
    const std::string p = std::to_string(pain);
    // Adding j to STRAIGHT0 needs the three straight looks to stay next to each other, in this
    // order, in Look.
    for (int j = 0; j < 3; j++)
      Add(out, "STFST" + p + kStraight[j], Face(pain, static_cast<Look>(STRAIGHT0 + j)).patch(-5, -2));
    Add(out, "STFTR" + p + "0", Face(pain, RIGHT).patch(-5, -2));
    Add(out, "STFTL" + p + "0", Face(pain, LEFT).patch(-5, -2));
    Add(out, "STFOUCH" + p, Face(pain, OUCH).patch(-5, -2));
    Add(out, "STFEVL" + p, Face(pain, GRIN).patch(-5, -2));
    Add(out, "STFKILL" + p, Face(pain, RAGE).patch(-5, -2));
  }
  Add(out, "STFGOD0", Face(0, GOD).patch(-5, -2));
  Add(out, "STFDEAD0", Face(4, DEAD).patch(-5, -2));
  Add(out, "STFB0", FaceBack().patch());

  // Crosshairs, centred on the point they mark.
  for (int k = 1; k <= 3; k++) Add(out, "CROSHAI" + std::to_string(k), Crosshair(k).patch(4, 4));
  {
    const std::string title = "RANKINGS";
    // Eight letters at scale 2 measure 94, so the picture is 96 wide and has room for the shadow,
    // which sticks out by one pixel.
    Canvas r(textWidth(title, 2) + 2, 16);
    r.text(0, 0, title, shadeOf(RED, 2), 2, shadeOf(RED, 12));
    Add(out, "RANKINGS", r.patch());
  }
  Add(out, "SBOHEALT", Icon("HEALTH").pic());
  Add(out, "SBOARMOR", Icon("ARMOR").pic());
  Add(out, "SBOFRAGS", Icon("FRAGS").pic());
  // Each character ends the lump name and also selects the drawing. There is no icon for 7.
  for (char w : std::string("1234568")) Add(out, std::string("SBOAMMO") + w, Icon(std::string(1, w)).pic());
  return out;
}

namespace {

wadwriter::Bytes Flat(int ramp, int seed) {
  wadwriter::Bytes b(64 * 64);
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      // Stones alternate like a chessboard in 16 pixel squares, and n adds a fixed speckle of 0 to
      // 2. Their shades stay within 8 to 12, so the seams at 13 remain distinct.
      const int stone = ((x / 16) + (y / 16)) % 2;
      const bool seam = x % 16 == 0 || y % 16 == 0;
      const int n = static_cast<int>((static_cast<uint32_t>(x * 7919 + y * 104729 + seed * 31) >> 3) % 3);
      b[static_cast<size_t>(y) * 64 + x] = seam ? shadeOf(ramp, 13) : shadeOf(ramp, 8 + stone * 2 + n);
    }
  return b;
}

// Positions of the nine levels on the first episode's map.
constexpr int kNodes[9][2] = {{185, 164}, {148, 143}, {69, 122}, {209, 102}, {116, 89},
                              {166, 55},  {71, 56},   {135, 29}, {71, 24}};

Canvas EpisodeMap() {
  Canvas c(320, 200, grey(0));
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 320; x++) {
      // Rolling land with a river through it.
      const int h = (x * 3 + y * 5 + ((x / 20 + y / 14) % 3) * 7) % 16;
      uint8_t col = shadeOf(MOSS, 9 + h / 5);
      // This is the signed distance in rows from the middle of the river, which lies at row 100
      // for x = 0 and row 124 for x = 120. Distances -4 to 4 are water, nine rows in all.
      const int river = 100 + ((x * x) / 600) % 40 - y;
      if (river > -5 && river < 5) col = shadeOf(AZURE, 6 + std::abs(river) / 2);
      c.set(x, y, col);
    }
  // Roads between the levels, in their order.
  for (int i = 0; i + 1 < 8; i++) {
    // The roads join the first eight nodes in a chain of seven. The ninth gets a marker below but
    // no road.
    const int x1 = kNodes[i][0], y1 = kNodes[i][1], x2 = kNodes[i + 1][0], y2 = kNodes[i + 1][1];
    // Stepping along the longer axis leaves no gaps: the first road spans 37 by 21 pixels and
    // takes 37 steps. The max with 1 below avoids dividing by zero if two nodes coincide.
    const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int k = 0; k <= steps; k++) {
      const int x = x1 + (x2 - x1) * k / std::max(steps, 1), y = y1 + (y2 - y1) * k / std::max(steps, 1);
      c.fill(x - 1, y - 1, 3, 3, shadeOf(BROWN, 7));
    }
  }
  // Markers come after the roads so that they cover the road ends.
  for (const auto& n : kNodes) {
    c.fill(n[0] - 4, n[1] - 4, 9, 9, grey(3));
    c.fill(n[0] - 3, n[1] - 3, 7, 7, shadeOf(BROWN, 4));
  }
  c.text(4, 190, "THE LANDING", grey(13), 1, grey(1));
  return c;
}

Canvas BigSign(int d, int ramp) {
  Canvas c(14, 16);
  // A negative d skips the digit, and outline then has no shape to surround.
  if (d >= 0) segmentDigit(c, 1, 0, 12, 16, 3, d, shadeOf(ramp, 1));
  c.outline(shadeOf(ramp, 12));
  return c;
}

Canvas EndPicture() {
  Canvas c(320, 200, grey(0));
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 320; x++) {
      // A sunrise over the hills.
      int shade = std::abs(y - 120) / 8;
      // The shade grows by one for every 8 rows away from the horizon at row 120. At the top that
      // would be 15 + 2 = 17, so it is limited to 14.
      uint8_t col = shadeOf(y < 120 ? ORANGE : BROWN, std::min(shade + (y < 120 ? 2 : 8), 14));
      const int dx = x - 160, dy = y - 120;
      // A disc of radius 30 centred on the horizon, with the test on y keeping only its upper
      // half.
      if (dx * dx + dy * dy < 900 && y < 120) col = shadeOf(YELLOW, 1);
      const int hill = 130 + ((x * 7) % 23) - std::abs(x - 90) / 6;
      // Tested last, so the hills cover both sky and sun. Their tops rise away from x = 90, by up
      // to 38 rows at the right edge.
      if (y > hill) col = shadeOf(MOSS, 11);
      c.set(x, y, col);
    }
  const std::string title = "THE END";
  c.text((320 - textWidth(title, 3)) / 2, 20, title, grey(15), 3, grey(1));
  const std::string more = "MORE LANDINGS WAIT";
  c.text((320 - textWidth(more)) / 2, 180, more, grey(14), 1, grey(1));
  return c;
}

}  // namespace

std::vector<Lump> screenFlats() {
  wadwriter::Bytes border = Flat(MOSS, 0);
  return {{"FLOOR7_2", border}, {"FINALE01", Flat(BROWN, 1)}};
}

std::vector<Lump> intermissionLumps() {
  std::vector<Lump> out;
  Add(out, "WIMAP0", EpisodeMap().patch());
  for (int i = 0; i < 9; i++) {
    // The text counts from 1 but the lump name from 0, so WILV00 shows LEVEL 1.
    const std::string name = "LEVEL " + std::to_string(i + 1);
    Canvas c(textWidth(name, 2) + 2, 16);
    c.text(0, 0, name, shadeOf(RED, 2), 2, shadeOf(RED, 12));
    Add(out, "WILV0" + std::to_string(i), c.patch());
  }
  // You are here: an arrow pointing down at the level.
  for (int k = 0; k < 2; k++) {
    Canvas c(11, 14);
    const uint8_t col = k ? shadeOf(YELLOW, 1) : shadeOf(RED, 1);
    for (int y = 0; y < 8; y++) c.fill(4, y, 3, 1, col);
    // Here y is also the inset on each side, so the rows shrink from 11 pixels to 9 and on to a
    // single one at the tip.
    for (int y = 0; y < 6; y++) c.fill(y, 8 + y, 11 - 2 * y, 1, col);
    c.outline(grey(1));
    // The tip is in row 13 and the offset is 15, so the arrow hovers two rows above its point,
    // centred on column 5.
    Add(out, "WIURH" + std::to_string(k), c.patch(5, 15));
  }
  {
    Canvas c(11, 11);
    // The limit on the squared distance varies between 16 and 20 from pixel to pixel, which gives
    // the blot a ragged edge.
    for (int y = 0; y < 11; y++)
      for (int x = 0; x < 11; x++)
        if ((x - 5) * (x - 5) + (y - 5) * (y - 5) <= 20 - ((x * 3 + y) % 5)) c.set(x, y, shadeOf(RED, 4 + (x + y) % 3));
    Add(out, "WISPLAT", c.patch(5, 5));
  }
  for (int a = 0; a < 10; a++)
    for (int f = 0; f < 3; f++) {
      Canvas c(8, 8);
      // The three frames use shades 0, 4 and 8, and only the first has an outline, so they differ
      // in shape as well as colour.
      c.fill(2, 2, 4, 4, shadeOf(YELLOW, f * 4));
      if (f == 0) c.outline(shadeOf(ORANGE, 6));
      char name[16];
      // Both numbers are padded to two digits to keep the name at eight characters: a = 3 and f =
      // 1 give WIA00301.
      std::snprintf(name, sizeof name, "WIA0%.2d%.2d", a, f);
      Add(out, name, c.patch());
    }
  for (int d = 0; d < 10; d++) Add(out, "WINUM" + std::to_string(d), BigSign(d, YELLOW).patch());
  {
    Canvas minus(8, 16);
    minus.fill(1, 7, 6, 3, shadeOf(YELLOW, 1));
    Add(out, "WIMINUS", minus.patch());
    Canvas pc(14, 16);
    pc.fill(1, 1, 4, 4, shadeOf(YELLOW, 1));
    pc.fill(9, 11, 4, 4, shadeOf(YELLOW, 1));
    for (int i = 0; i < 14; i++) pc.fill(12 - i * 12 / 14, i + 1, 2, 1, shadeOf(YELLOW, 1));
    Add(out, "WIPCNT", pc.patch());
    Canvas co(6, 16);
    co.fill(1, 3, 3, 3, shadeOf(YELLOW, 1));
    co.fill(1, 10, 3, 3, shadeOf(YELLOW, 1));
    Add(out, "WICOLON", co.patch());
    const std::string slow = "SLOW";
    Canvas su(textWidth(slow, 2) + 2, 16);
    // Starting at row 1, the 14 rows of letters and their shadow end exactly at the last row of
    // the picture.
    su.text(0, 1, slow, shadeOf(YELLOW, 1), 2, shadeOf(YELLOW, 12));
    Add(out, "WISUCKS", su.patch());
    Canvas pb(24, 29);
    for (int y = 0; y < 29; y++)
      for (int x = 0; x < 24; x++) pb.set(x, y, shadeOf(CYAN, 4 + (x + y) % 3));
    Add(out, "STPB0", pb.patch());
  }
  Add(out, "ENDSCRN1", EndPicture().patch());
  return out;
}

}  // namespace sample
