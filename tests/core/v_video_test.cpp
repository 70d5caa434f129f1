// Picture drawing on memory screens with hand-set scale factors.
#include "core/v_video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fixtures.h"
#include "glyphs.h"
#include "harness.h"
#include "platform/i_system.h"
#include "platform/i_util.h"
#include "render/r_draw.h"
#include "core/w_wad.h"
#include "core/w_wadex.h"
#include "core/z_zone.h"
#include "render/r_data.h"
#include "render/screen.h"
#include "wadwriter.h"

namespace {

using wadwriter::Bytes;

// Four packed screens of an exact size, so the sanitizer sees any write
// outside them; scale factors set by hand from the size.
struct MemoryScreens {
  // Zero-filled, so a pixel no draw touched reads 0. The tests mostly draw in other colours for
  // that reason.
  std::unique_ptr<uint8_t[]> buffer;
  // Default member initialisers run before the constructor body, so this copy is taken before vid
  // is changed.
  VideoInfo saved = vid;
  // The copy size comes from the global array, so this must have as many entries as screens.
  uint8_t* savedscreens[5];
  int savedstarted = graphics_started;

  MemoryScreens(int width, int height, double scalex, double scaley) {
    std::memcpy(savedscreens, screens, sizeof screens);
    const size_t size = static_cast<size_t>(width) * height;
    buffer.reset(new uint8_t[size * 4]());
    vid.width = width;
    vid.height = height;
    // Rows are packed without padding. at() relies on it, since it steps by vid.width and not by
    // the pitch.
    vid.pitch = width;
    vid.bytesperpixel = 1;
    vid.buffer = buffer.get();
    vid.fixscalex = static_cast<Fixed>(scalex * 65536);
    vid.fixscaley = static_cast<Fixed>(scaley * 65536);
    // The integer factors drop the fraction: a scale of 2.5 is 163840 in 16.16 and becomes 2 here.
    vid.intscalex = vid.fixscalex >> 16;
    vid.intscaley = vid.fixscaley >> 16;
    vid.floatscalex = static_cast<float>(scalex);
    vid.floatscaley = static_cast<float>(scaley);
    // Five pointers over four screens: the last one points just past the block, so that using
    // screen 4 leaves the allocation.
    for (int i = 0; i < 5; i++) screens[i] = buffer.get() + size * i;
    // The fill routines draw nothing while this is 0, as NothingBeforeGraphicsStart checks.
    graphics_started = 1;
  }
  // Two of these may be alive at once. The newer saved the older one's pointers, and since locals
  // are destroyed in reverse order, each restore puts back the right state.
  ~MemoryScreens() {
    vid = saved;
    std::memcpy(screens, savedscreens, sizeof screens);
    graphics_started = savedstarted;
  }
  // Reads through the global screens and not through buffer, so while two objects are alive both
  // show the newer one's pixels.
  uint8_t at(int x, int y, int scrn = 0) const { return screens[scrn][y * vid.width + x]; }
  // Bounding box of pixels equal to `colour` on a screen: x1, y1, x2, y2
  // inclusive, or all -1 when there is none; `count` pixels in all.
  struct Box {
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    long count = 0;
  };
  // Scans the whole screen, so the box alone says nothing of holes inside it; tests compare count
  // with the area for that.
  Box find(uint8_t colour, int scrn = 0) const {
    Box b;
    for (int y = 0; y < vid.height; y++)
      for (int x = 0; x < vid.width; x++)
        if (at(x, y, scrn) == colour) {
          // The first hit must replace the -1 corners, because min() against -1 would keep x1 and
          // y1 at -1 for good.
          if (b.count == 0) b = {x, y, x, y, 0};
          b.x1 = std::min(b.x1, x);
          b.x2 = std::max(b.x2, x);
          b.y1 = std::min(b.y1, y);
          b.y2 = std::max(b.y2, y);
          b.count++;
        }
    return b;
  }
};

// A lump image in a heap block of exactly its size, so that reading past
// its end is caught.
struct ExactLump {
  std::unique_ptr<uint8_t[]> data;
  size_t length;
  // The bytes are copied, so a test may damage or mend the lump without changing the vector it
  // came from.
  explicit ExactLump(const Bytes& bytes) : data(new uint8_t[bytes.size()]), length(bytes.size()) {
    std::memcpy(data.get(), bytes.data(), bytes.size());
  }
  const Patch* patch() const { return reinterpret_cast<const Patch*>(data.get()); }
  // Writable view for V_CheckPatch tests, where the lump is changed in place. The pointer lasts
  // only as long as the lump.
  Patch* patch() { return reinterpret_cast<Patch*>(data.get()); }
};

// Colour maps under the test's control: map n adds n to every index.
struct TestColorMaps {
  uint8_t maps[NUMTEXTCOLORMAPS][256];
  uint8_t* saved[NUMTEXTCOLORMAPS];
  // Only the pointers in l_ColorMaps are swapped. They lead into this object, so it has to outlive
  // the drawing that uses them.
  TestColorMaps() {
    std::memcpy(saved, l_ColorMaps, sizeof saved);
    for (int m = 0; m < NUMTEXTCOLORMAPS; m++) {
      // The sum wraps at 256: map 3 turns index 254 into 1.
      for (int i = 0; i < 256; i++) maps[m][i] = static_cast<uint8_t>(i + m);
      l_ColorMaps[m] = maps[m];
    }
  }
  ~TestColorMaps() { std::memcpy(l_ColorMaps, saved, sizeof saved); }
};

struct PlacementCase {
  const char* what;
  int width, height;
  double sx, sy;
  int flags;  // V_DrawScaledPatch flags
  // Layout units of 320x200 when flags is 0. With either flag used below they are real pixels, so
  // 5 stays 5 at scale 2 and does not become 10.
  int x, y;
  int x1, y1, x2, y2;  // expected box; x1 = -1 for nothing drawn
};

TEST(PatchDrawing, PlacementAndClipping) {
  // In the 800x600 row the corner is 2 * 2.5 = 5 and 2 * 3 = 6. Rows 6 to 35 are 10 * 3, but
  // columns 5 to 30 are 26, one more than 10 * 2.5.
  const PlacementCase cases[] = {
      {"320x200 at the origin", 320, 200, 1, 1, 0, 0, 0, 0, 0, 9, 9},
      {"640x400 doubles position and size", 640, 400, 2, 2, 0, 5, 5, 10, 10, 29, 29},
      {"640x400 real position, scaled size", 640, 400, 2, 2, V_NOSCALESTART, 5, 5, 5, 5, 24, 24},
      {"640x400 no scaling at all", 640, 400, 2, 2, V_NOSCALEPATCH, 5, 5, 5, 5, 14, 14},
      {"cut at the right edge", 320, 200, 1, 1, 0, 315, 50, 315, 50, 319, 59},
      {"cut at the bottom edge", 320, 200, 1, 1, 0, 50, 195, 50, 195, 59, 199},
      {"cut at both edges in 640x400", 640, 400, 2, 2, 0, 315, 195, 630, 390, 639, 399},
      {"corner off the left edge drops it", 320, 200, 1, 1, 0, -1, 0, -1, -1, -1, -1},
      {"corner off the top edge drops it", 320, 200, 1, 1, 0, 0, -1, -1, -1, -1, -1},
      {"corner past the right edge", 320, 200, 1, 1, 0, 320, 0, -1, -1, -1, -1},
      {"800x600 uneven scale", 800, 600, 2.5, 3, 0, 2, 2, 5, 6, 30, 35},
  };
  const ExactLump lump(wadwriter::makeSolidPatch(10, 10, 77));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryScreens s(c.width, c.height, c.sx, c.sy);
    V_DrawScaledPatch(c.x, c.y, c.flags, lump.patch());
    const auto box = s.find(77);
    EXPECT_EQ(box.x1, c.x1);
    EXPECT_EQ(box.y1, c.y1);
    EXPECT_EQ(box.x2, c.x2);
    EXPECT_EQ(box.y2, c.y2);
    if (c.x1 >= 0) {
      // The box records extremes only, so the count is what proves there are no gaps: 10 by 10
      // must give 100 pixels.
      EXPECT_EQ(box.count, long{c.x2 - c.x1 + 1} * (c.y2 - c.y1 + 1)) << "the box is not filled whole";
    }
  }
}

TEST(PatchDrawing, OriginsShiftThePicture) {
  MemoryScreens s(320, 200, 1, 1);
  // The last two arguments are the picture's offsets, which are subtracted from the position:
  // drawn at (3, 2) with offsets 3 and 2, it starts at (0, 0).
  const ExactLump lump(wadwriter::makeSolidPatch(4, 4, 9, 3, 2));
  V_DrawScaledPatch(3, 2, 0, lump.patch());
  const auto box = s.find(9);
  EXPECT_EQ(box.x1, 0);
  EXPECT_EQ(box.y1, 0);
  EXPECT_EQ(box.x2, 3);
  // One to the left of the edge after the offsets: nothing at all.
  MemoryScreens t(320, 200, 1, 1);
  V_DrawScaledPatch(2, 2, 0, lump.patch());
  EXPECT_EQ(t.find(9).count, 0);
}

TEST(PatchDrawing, PostsLeaveGapsAndPixelsKeepTheirPlace) {
  MemoryScreens s(320, 200, 1, 1);
  // Column x holds x*10 + y; colour 0 is see-through.
  std::vector<uint8_t> pixels(3 * 4);
  // The stored values carry a further 100, which keeps them clear of 0 and of the background 5:
  // column 2, row 3 holds 123. Row 1 is the hole, so a column needs two posts, row 0 and rows 2 to
  // 3.
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 3; x++) pixels[y * 3 + x] = y == 1 ? 0 : static_cast<uint8_t>(100 + x * 10 + y);
  const ExactLump lump(wadwriter::makePatch(3, 4, pixels, 0, 0, 0));
  // A background other than 0 tells a gap that was left alone from one where colour 0 was written.
  std::memset(screens[0], 5, static_cast<size_t>(vid.width) * vid.height);
  V_DrawScaledPatch(10, 20, 0, lump.patch());
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 3; x++) EXPECT_EQ(s.at(10 + x, 20 + y), y == 1 ? 5 : 100 + x * 10 + y) << x << "," << y;
}

TEST(PatchDrawing, ScreenOneFlagAndDirtyBox) {
  MemoryScreens s(320, 200, 1, 1);
  const ExactLump lump(wadwriter::makeSolidPatch(2, 2, 33));
  // The box starts inside out, so that the first mark moves all four sides. Top is the larger y
  // here: a 2x2 picture at (40, 50) gives left 40, right 41, bottom 50 and top 51.
  dirtybox[BOXTOP] = dirtybox[BOXRIGHT] = -1000;
  dirtybox[BOXBOTTOM] = dirtybox[BOXLEFT] = 1000;
  V_DrawPatch(40, 50, 1, lump.patch());
  EXPECT_EQ(s.find(33, 0).count, 0);
  EXPECT_EQ(s.find(33, 1).count, 4);
  EXPECT_EQ(dirtybox[BOXLEFT], 1000) << "screen 1 drawing must not mark";
  V_DrawPatch(40, 50, 0, lump.patch());
  EXPECT_EQ(s.find(33, 0).count, 4);
  EXPECT_EQ(dirtybox[BOXLEFT], 40);
  EXPECT_EQ(dirtybox[BOXRIGHT], 41);
  EXPECT_EQ(dirtybox[BOXBOTTOM], 50);
  EXPECT_EQ(dirtybox[BOXTOP], 51);
}

TEST(PatchDrawing, ColourMapsAndTranslation) {
  TestColorMaps maps;
  const ExactLump lump(wadwriter::makeSolidPatch(1, 1, 10));
  uint8_t translation[256];
  // Doubling makes the order of the two steps visible: colour 10 through the table and then map 2
  // is 22, while the reverse order would give 24.
  for (int i = 0; i < 256; i++) translation[i] = static_cast<uint8_t>(i * 2);
  struct {
    int map;
    const uint8_t* trans;
    int expected;
  } cases[] = {
      {0, nullptr, 10}, {3, nullptr, 13}, {12, nullptr, 22},
      {13, nullptr, 10}, {15, nullptr, 10},  // above 12: untinted
      {0, translation, 20}, {2, translation, 22},  // table first, then the map
  };
  for (const auto& c : cases) {
    MemoryScreens s(320, 200, 1, 1);
    // The map number travels inside the flags word, shifted up. Numbers above 12 draw plain here,
    // unlike the console shading further down, where map 13 acts as map 1.
    V_DrawPatchEx(c.map << VEX_COLORMAPSHIFT, 0, 0, lump.patch(), c.trans);
    EXPECT_EQ(s.at(0, 0), c.expected) << "map " << c.map;
  }
}

TEST(PatchDrawing, MirrorFlags) {
  MemoryScreens s(320, 200, 1, 1);
  std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6};  // 3 wide, 2 high
  const ExactLump lump(wadwriter::makePatch(3, 2, pixels));
  // Rows keep their place and only columns are reversed: 1 2 3 becomes 3 2 1, and 6 leads the
  // second row.
  V_DrawPatchEx(VEX_HFLIP, 0, 0, lump.patch(), nullptr);
  EXPECT_EQ(s.at(0, 0), 3);
  EXPECT_EQ(s.at(2, 0), 1);
  EXPECT_EQ(s.at(0, 1), 6);
  // Drawn 10 pixels to the right, clear of the first picture. Now the rows trade places and the
  // columns stay.
  V_DrawPatchEx(VEX_VFLIP, 10, 0, lump.patch(), nullptr);
  EXPECT_EQ(s.at(10, 0), 4);
  EXPECT_EQ(s.at(10, 1), 1);
}

TEST(PatchDrawing, NullPatchAndNoScreens) {
  MemoryScreens s(320, 200, 1, 1);
  V_DrawScaledPatch(0, 0, 0, nullptr);
  // From here on nothing may read through s, since at() uses this pointer. The destructor restores
  // the saved one.
  screens[0] = nullptr;
  const ExactLump lump(wadwriter::makeSolidPatch(2, 2, 1));
  V_DrawScaledPatch(0, 0, 0, lump.patch());  // no crash
}

// ---- Checking damaged patches ----------------------------------------------

void Set32(Bytes& b, size_t at, int32_t v) {
  // Writes the low byte first, as lumps store numbers. Going through uint32_t gives negative
  // values their two's complement bytes: -5 becomes FB FF FF FF.
  for (int i = 0; i < 4; i++) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

TEST(PatchCheck, DamagedPatchesAreMendedAndDrawnSafely) {
  const Bytes good = wadwriter::makeSolidPatch(4, 6, 50);
  struct Case {
    const char* what;
    Bytes data;
    // Columns left after mending. A bad column offset cuts the width to the columns before it,
    // while damage inside a post leaves the width alone.
    int width_after;  // -1: do not check
  };
  std::vector<Case> cases;
  cases.push_back({"sound", good, 4});
  {
    Bytes b = good;
    b[0] = 0x00;
    b[1] = 0x80;  // width -32768
    cases.push_back({"negative width", b, 0});
  }
  {
    Bytes b(good.begin(), good.begin() + 12);  // room for one column offset, pointing outside
    cases.push_back({"column table past the end", b, 0});
  }
  {
    Bytes b = good;
    // The offset table starts at byte 8 with four bytes to a column, so this spoils the third
    // column and the first two survive.
    Set32(b, 8 + 4 * 2, 100000);
    cases.push_back({"column offset outside", b, 2});
  }
  {
    Bytes b = good;
    // Spoils the second column's offset, so only one column is kept.
    Set32(b, 8 + 4 * 1, -5);
    cases.push_back({"negative column offset", b, 1});
  }
  {
    Bytes b = good;
    b.resize(b.size() - 3);  // the last column's pixels run past the end
    cases.push_back({"post runs past the end", b, 4});
  }
  {
    Bytes b = good;
    b.pop_back();  // no end mark on the last column
    cases.push_back({"missing end mark", b, 4});
  }
  {
    Bytes b = good;
    // The first column's post claims 200 pixels.
    const size_t off = b[8] | (b[9] << 8);
    // A post starts with its top row and then its length, so the byte after the column's start is
    // the pixel count.
    b[off + 1] = 200;
    cases.push_back({"post longer than the lump", b, 4});
  }
  // Eight bytes hold the header and no offset table, so no column can be kept.
  cases.push_back({"header only", Bytes(good.begin(), good.begin() + 8), 0});
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExactLump lump(c.data);
    harness::ConsoleCapture capture;
    // The check both reports and mends: it returns false for a lump it had to change, and the
    // mended bytes stay in lump for the drawing below.
    const bool sound = V_CheckPatch(lump.data.get(), lump.length, "TESTPAT");
    EXPECT_EQ(sound, std::string(c.what) == "sound");
    if (!sound) {
      EXPECT_NE(capture.text().find("TESTPAT"), std::string::npos) << capture.text();
    }
    if (c.width_after >= 0) {
      EXPECT_EQ(lump.patch()->width, c.width_after);
    }
    // Nothing is compared here. The lump's block has its exact size, so a read past its end while
    // drawing the mended picture shows up under the sanitizer.
    for (auto scale : {1.0, 2.0}) {
      MemoryScreens s(320, 200, scale, scale);
      V_DrawScaledPatch(0, 0, 0, lump.patch());
    }
  }
  // Three bytes are less than a header, so not even the width and height can be trusted to be
  // there.
  ExactLump tiny(Bytes{1, 0, 1});
  EXPECT_FALSE(V_CheckPatch(tiny.data.get(), tiny.length, "TINY"));
}

// ---- Fills, copies, pictures ---------------------------------------------

TEST(Fills, WholeLayoutCoversEveryMode) {
  const struct {
    int w, h;
  } modes[] = {{320, 200}, {640, 400}, {640, 480}, {800, 600}, {1024, 768}, {320, 240}};
  for (const auto& m : modes) {
    MemoryScreens s(m.w, m.h, 1, 1);
    // Replaces the factors of 1 given to the constructor. For 640x480 the vertical one is 2.4, cut
    // to 157286/65536, and 200 times that falls just short of 480. Plain truncation would leave
    // the last row empty.
    SCR_SetScaleFields(true);  // the factors of a real mode change, cut to 16.16
    V_DrawFill(0, 0, 320, 200, 44);
    EXPECT_EQ(s.find(44).count, long{m.w} * m.h) << m.w << "x" << m.h;
    // The screens lie back to back in one block, so a fill running past screen 0 lands in screen 1
    // and the sanitizer would not notice.
    EXPECT_EQ(s.find(44, 1).count, 0) << "spilled into screen 1";
  }
}

TEST(Fills, ScaledRectangleRoundsItsCorner) {
  MemoryScreens s(800, 600, 2.5, 3);
  // Width 2 * 2.5 = 5 covers columns 2 to 6. Vertically 1 * 3 = 3 and 2 * 3 = 6 cover rows 3 to 8.
  V_DrawFill(1, 1, 2, 2, 9);  // x 2.5 rounds down to 2, width 5 truncated
  const auto box = s.find(9);
  EXPECT_EQ(box.x1, 2);
  EXPECT_EQ(box.y1, 3);
  EXPECT_EQ(box.x2, 6);
  EXPECT_EQ(box.y2, 8);
  MemoryScreens t(800, 600, 2.5, 3);
  // Needed beside the case above because rounding halves to the even number would also turn 2.5
  // into 2, but it would turn 7.5 into 8.
  V_DrawFill(3, 0, 1, 1, 9);  // 7.5 rounds down as well
  EXPECT_EQ(t.find(9).x1, 7);
}

TEST(Fills, ScreenFillIsClipped) {
  MemoryScreens s(320, 200, 1, 1);
  // A start left of or above the screen is cut here, not dropped as with pictures: 10 by 10 of the
  // 20 by 20 remain.
  V_DrawScreenFill(-10, -10, 20, 20, 3);
  V_DrawScreenFill(310, 190, 100, 100, 4);
  V_DrawScreenFill(400, 0, 10, 10, 5);
  EXPECT_EQ(s.find(3).count, 100);
  EXPECT_EQ(s.find(4).count, 100);
  EXPECT_EQ(s.find(4).y2, 199);
  EXPECT_EQ(s.find(5).count, 0);
  EXPECT_EQ(s.find(4, 1).count, 0);
}

TEST(Fills, NothingBeforeGraphicsStart) {
  MemoryScreens s(320, 200, 1, 1);
  // Set after the constructor turned it on. The destructor restores the value from before the
  // test, not this one.
  graphics_started = 0;
  V_DrawFill(0, 0, 320, 200, 1);
  V_DrawScreenFill(0, 0, 320, 200, 1);
  EXPECT_EQ(s.find(1).count, 0);
}

TEST(Fills, FlatSizeFollowsLumpLength) {
  const struct {
    size_t length;
    // Lengths of a listed square give its side. Others fall back to a smaller one: 5000 gives 64,
    // 4095 and 2000 give 32, and below 1024 there is no flat at all, shown by 0.
    int side;
  } cases[] = {{1024, 32},    {4096, 64},       {16384, 128},   {65536, 256}, {262144, 512}, {1048576, 1024},
               {4194304, 2048}, {5000, 64},     {4095, 32},     {2000, 32},   {1023, 0},     {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(V_FlatSizeForLength(c.length), c.side) << c.length;
}

TEST(Copies, RectanglesAreClippedOnBothScreens) {
  MemoryScreens s(320, 200, 1, 1);
  // The pattern repeats after 251 bytes, which does not divide the row length of 320, so a pixel
  // taken from a neighbouring row has another value.
  for (int i = 0; i < 320 * 200; i++) screens[1][i] = static_cast<uint8_t>(i % 251);
  // Only 10 by 10 source pixels exist from (310, 190) on, so column 10 of the destination stays 0.
  V_CopyRect(310, 190, 1, 50, 50, 0, 0, 0);  // source runs off the screen
  EXPECT_EQ(s.at(0, 0), screens[1][190 * 320 + 310]);
  EXPECT_EQ(s.at(9, 9), screens[1][199 * 320 + 319]);
  EXPECT_EQ(s.at(10, 0), 0);
  // Cutting 20 rows off the top must also skip 20 source rows: destination (300, 0) shows source
  // (0, 20). On the right 20 columns fit, so (319, 29) shows source (19, 49).
  V_CopyRect(0, 0, 1, 50, 50, 300, -20, 0);  // destination runs off
  EXPECT_EQ(s.at(300, 0), screens[1][20 * 320 + 0]);
  EXPECT_EQ(s.at(319, 29), screens[1][49 * 320 + 19]);
  V_CopyRect(0, 0, 7, 10, 10, 0, 0, 0);  // no such screen
}

TEST(Copies, ScaledCoordinatesRoundOrUseIntegerFactors) {
  MemoryScreens s(800, 600, 2.5, 3);
  std::memset(screens[1], 8, 800 * 600);
  // The flags share one argument with the source screen number, so the callee has to separate them
  // before indexing screens.
  V_CopyRect(0, 0, 1 | V_SCALEDRECT, 1, 1, 1, 1, 0);
  auto box = s.find(8);
  EXPECT_EQ(box.x1, 2);  // 2.5 rounds down
  EXPECT_EQ(box.x2, 3);  // width 2.5 rounds down to 2
  EXPECT_EQ(box.y1, 3);
  EXPECT_EQ(box.y2, 5);
  MemoryScreens t(800, 600, 2.5, 3);
  // screens[1] now belongs to t and is zero again, so it has to be filled a second time.
  std::memset(screens[1], 8, 800 * 600);
  // The integer factors are 2 and 3, which lead to the same box as rounding does: 2.5 goes down to
  // 2 either way.
  V_CopyRect(0, 0, 1 | V_SCALEDRECT | V_INTSCALERECT, 1, 1, 1, 1, 0);
  box = t.find(8);
  EXPECT_EQ(box.x1, 2);
  EXPECT_EQ(box.x2, 3);
  EXPECT_EQ(box.y1, 3);
  EXPECT_EQ(box.y2, 5);
}

TEST(Copies, TranslucentCopyBlendsThroughTheTable) {
  std::vector<uint8_t> tables(NUMTRANSTABLES * TRANSTABLESIZE);
  // Each table takes 65536 bytes, one row of 256 for each first colour. The value a + b + t shows
  // which table was used, but being symmetric it does not show which colour picks the row.
  for (int t = 0; t < NUMTRANSTABLES; t++)
    for (int a = 0; a < 256; a++)
      for (int b = 0; b < 256; b++) tables[(t << 16) + a * 256 + b] = static_cast<uint8_t>(a + b + t);
  uint8_t* saved = transtables;
  // The global now points into a local vector, so it has to be put back before the test returns.
  transtables = tables.data();
  MemoryScreens s(640, 400, 2, 2);
  std::memset(screens[0], 3, 640 * 400);
  std::memset(screens[1], 10, 640 * 400);
  // The last argument is the table number, counted from 0. Position 1 and size 2 double to pixels
  // 2 to 5, where 10 + 3 + 2 gives 15, and pixel 6 keeps the 3.
  V_CopyRectTrans(0, 0, 1 | V_SCALEDRECT, 2, 2, 1, 1, 0, 2);
  EXPECT_EQ(s.at(2, 2), 10 + 3 + 2);
  EXPECT_EQ(s.at(5, 5), 15);
  EXPECT_EQ(s.at(6, 6), 3);
  harness::ConsoleCapture capture;
  // Table 5 would start where the vector ends. The call has to refuse it, so the pixel keeps its 3
  // and a message names the function.
  V_CopyRectTrans(0, 0, 1, 2, 2, 0, 0, 0, 5);  // only five tables
  EXPECT_EQ(s.at(0, 0), 3);
  EXPECT_NE(capture.text().find("V_CopyRectTrans"), std::string::npos);
  transtables = saved;
}

TEST(Copies, BlitLinearNeverCopiesPastTheLastRow) {
  // Four rows 8 bytes apart, 5 of them used, end at byte 29. Copying 4 * 8 = 32 bytes in one go,
  // tempting when both row lengths are equal, would run 3 bytes over.
  std::unique_ptr<uint8_t[]> src(new uint8_t[3 * 8 + 5]);  // last row only 5 wide
  std::unique_ptr<uint8_t[]> dst(new uint8_t[3 * 8 + 5]());
  for (int i = 0; i < 29; i++) src[i] = static_cast<uint8_t>(i + 1);
  VID_BlitLinearScreen(src.get(), dst.get(), 5, 4, 8, 8);
  EXPECT_EQ(dst[3 * 8 + 4], 29);
  EXPECT_EQ(dst[5], 0);  // the bytes between rows are not part of the copy
  EXPECT_EQ(dst[8], 9);
  std::unique_ptr<uint8_t[]> narrow(new uint8_t[4 * 5]());
  // Here the target rows are packed at 5 bytes, so its byte 5 is source byte 8, value 9, and its
  // last byte 19 is source byte 28, value 29.
  VID_BlitLinearScreen(src.get(), narrow.get(), 5, 4, 8, 5);
  EXPECT_EQ(narrow[5], 9);
  EXPECT_EQ(narrow[19], 29);
}

TEST(Copies, BlocksAreClipped) {
  MemoryScreens s(320, 200, 1, 1);
  std::vector<uint8_t> block(16 * 16);
  for (size_t i = 0; i < block.size(); i++) block[i] = static_cast<uint8_t>(i);
  // Four columns and six rows fall off the screen, so screen (0, 190) shows column 4 of row 0, and
  // (11, 199) shows column 15 of row 9, 9 * 16 + 15 = 159.
  V_DrawBlock(-4, 190, 0, 16, 16, block.data());
  EXPECT_EQ(s.at(0, 190), 4);
  EXPECT_EQ(s.at(11, 199), 9 * 16 + 15);
  // The filler shows which bytes V_GetBlock wrote: the four columns off the screen are left as
  // they were, and the others keep their place in the block.
  std::vector<uint8_t> back(16 * 16, 0xee);
  V_GetBlock(-4, 190, 0, 16, 16, back.data());
  EXPECT_EQ(back[4], 4);
  EXPECT_EQ(back[0], 0xee);
}

// Header of eight bytes: width, a zero byte, the mode, height, and two zero bytes. Pixels follow
// row by row, counting from 1, so that a small picture has no colour 0: 2 by 2 holds 1 2 and 3 4.
Bytes MakePic(int w, int h, int mode = 0) {
  Bytes b;
  wadwriter::put16(b, w);
  b.push_back(0);
  b.push_back(static_cast<uint8_t>(mode));
  wadwriter::put16(b, h);
  wadwriter::put16(b, 0);
  for (int i = 0; i < w * h; i++) b.push_back(static_cast<uint8_t>(1 + i));
  return b;
}

TEST(Pictures, ScaledPicRepeatsPixelsAndCutsTheTop) {
  const ExactLump lump(MakePic(2, 2));
  const Pic* pic = reinterpret_cast<const Pic*>(lump.data.get());
  {
    MemoryScreens s(640, 400, 2, 2);
    // The position is in real pixels, since 10 stays 10 at scale 2, but each source pixel covers a
    // 2 by 2 block.
    V_BlitScalePic(10, 10, 0, pic);
    EXPECT_EQ(s.at(10, 10), 1);
    EXPECT_EQ(s.at(11, 11), 1);
    EXPECT_EQ(s.at(12, 10), 2);
    EXPECT_EQ(s.at(13, 13), 4);
    EXPECT_EQ(s.at(14, 10), 0);
    EXPECT_EQ(s.at(10, 14), 0);
  }
  {
    MemoryScreens s(640, 400, 2, 2);
    // The two directions differ. A negative y cuts rows, while a negative x moves the picture to
    // the edge uncut: columns 0 to 3 show 3 3 4 4. Had x been cut by 3, pixel 0 would show 4.
    V_BlitScalePic(-3, -2, 0, pic);  // one source row cut off the top
    EXPECT_EQ(s.at(0, 0), 3);
    EXPECT_EQ(s.at(3, 1), 4);
    EXPECT_EQ(s.at(0, 2), 0);
  }
  {
    MemoryScreens s(320, 200, 1, 1);
    V_BlitScalePic(319, 199, 0, pic);  // cut at the right and bottom
    EXPECT_EQ(s.at(319, 199), 1);
  }
  {
    const ExactLump other(MakePic(2, 2, 1));
    MemoryScreens s(320, 200, 1, 1);
    harness::ConsoleCapture capture;
    V_BlitScalePic(0, 0, 0, reinterpret_cast<const Pic*>(other.data.get()));
    // Compares the whole captured text, so a second message would fail the test as well.
    EXPECT_EQ(capture.text(), "pic mode 1 not supported in Software\n");
    EXPECT_EQ(s.find(1).count, 0);
  }
}

// ---- Shading ---------------------------------------------------------------

struct TestLightTables {
  // Table t adds t to a colour, so the shade of a result tells which light table was used.
  std::vector<uint8_t> tables = std::vector<uint8_t>(34 * 256);
  uint8_t* saved = colormaps;
  int savedcount = numcolormaptables;
  // The old pointer and count are already stored by the member initialisers. The global then leads
  // into this object's vector, so the object must outlive the drawing.
  TestLightTables() {
    for (int t = 0; t < 34; t++)
      for (int i = 0; i < 256; i++) tables[t * 256 + i] = static_cast<uint8_t>((i + t) & 0xff);
    colormaps = tables.data();
    numcolormaptables = 34;
  }
  ~TestLightTables() {
    colormaps = saved;
    numcolormaptables = savedcount;
  }
};

TEST(Shading, FadeScreenMakesADarkMosaic) {
  TestLightTables light;
  // 324 is 40 * 8 + 4 and 203 is 25 * 8 + 3, which leaves blocks 4 wide at the right and 3 high at
  // the bottom.
  MemoryScreens s(324, 203, 1, 1);  // neither side a multiple of 8
  for (int y = 0; y < vid.height; y++)
    for (int x = 0; x < vid.width; x++) screens[0][y * vid.width + x] = static_cast<uint8_t>(x + y * 3);
  // The fade works in place, so the colours it started from have to be kept for the comparison.
  std::vector<uint8_t> before(screens[0], screens[0] + 324 * 203);
  V_DrawFadeScreen();
  for (int y = 0; y < vid.height; y++)
    for (int x = 0; x < vid.width; x++) {
      // Clearing the low three bits finds the block's top left pixel, whose colour fills the
      // block. Pixel (13, 10) takes from (8, 8): 8 + 8 * 3 = 32, and light table 16 makes it 48.
      const int bx = x & ~7, by = y & ~7;
      ASSERT_EQ(s.at(x, y), static_cast<uint8_t>(before[by * 324 + bx] + 16)) << x << "," << y;
    }
}

TEST(Shading, ConsoleBackShadesThroughAColourMap) {
  TestColorMaps maps;
  {
    MemoryScreens s(320, 200, 1, 1);
    // The screen is all 0 and map 4 adds 4, so shaded pixels are exactly those of colour 4. The
    // lower half must still be 0.
    V_DrawFadeConsBack(0, 0, 320, 100);  // map 4, real pixels
    EXPECT_EQ(s.find(4).count, 320 * 100);
    EXPECT_EQ(s.find(0).count, 320 * 100);
  }
  {
    MemoryScreens s(640, 400, 2, 2);
    // Without V_FADEREAL the corners are layout units, so clamping to 320x200 and doubling covers
    // the full 640x400.
    V_DrawFadeConsBackEx(13 << 16, 330, 250, -10, -10);  // corners swapped and clamped; map 13 shades as 1
    const auto box = s.find(1);
    EXPECT_EQ(box.x1, 0);
    EXPECT_EQ(box.y1, 0);
    EXPECT_EQ(box.x2, 639);
    EXPECT_EQ(box.y2, 399);
  }
  {
    MemoryScreens s(320, 200, 1, 1);
    // Both x values lie right of the 320 pixels. Clamping them without an off-screen test could
    // leave a strip at the edge.
    V_DrawFadeConsBackEx(V_FADEREAL | (2 << 16), 400, 0, 500, 10);  // off screen
    EXPECT_EQ(s.find(2).count, 0);
  }
}

// ---- Palettes, colour maps and flats from an archive ----------------------

struct PaletteArchive {
  // Declared as a member so that it goes last: the destructor body shuts the archive down before
  // the directory is removed.
  harness::TempDir dir;
  explicit PaletteArchive(const wadwriter::Archive& archive) {
    // Made once and kept for later tests. A test that has put its own zone in l_MainZone keeps
    // that one.
    if (!l_MainZone) l_MainZone = ZP_NewZone(32 << 20);
    W_Shutdown();
    // A palette left by an earlier test would otherwise be used in place of this archive's. The
    // pointer is not reset here, yet ShortPaletteLumps expects it null afterwards, so freeing the
    // block has to clear it.
    if (pLocalPalette) Z_Free(pLocalPalette);
    const std::string path = dir.file("pal.wad");
    EXPECT_TRUE(archive.write(path));
    EXPECT_GE(W_LoadWadFile(path.c_str()), 0);
  }
  ~PaletteArchive() {
    W_Shutdown();
    if (pLocalPalette) Z_Free(pLocalPalette);
  }
};

TEST(GammaTable, RowsStartAsQuotedAndRiseToWhite) {
  const uint8_t starts[NUMGAMMALEVELS][5] = {
      {1, 2, 3, 4, 5}, {2, 4, 5, 7, 8}, {4, 7, 9, 11, 13}, {8, 12, 16, 19, 22}, {16, 23, 28, 32, 36}};
  for (int r = 0; r < NUMGAMMALEVELS; r++) {
    for (int i = 0; i < 5; i++) EXPECT_EQ(gammatable[r][i], starts[r][i]) << r << "," << i;
    // Neighbours may be equal, as the entries for 127 and 128 in level 0 are, but a row never
    // falls.
    for (int i = 1; i < 256; i++) ASSERT_GE(gammatable[r][i], gammatable[r][i - 1]) << r << "," << i;
    EXPECT_EQ(gammatable[r][255], 255);
  }
  // Level 0 is not the identity: its row starts at 1 and turns 127 into 128, but from 128 on the
  // checked entries keep their value.
  EXPECT_EQ(gammatable[0][127], 128);
  EXPECT_EQ(gammatable[0][128], 128);
  EXPECT_EQ(gammatable[0][200], 200);
}

TEST(Palette, LoadedThroughGammaZero) {
  // Only the first two colours are set. The rest stay black and are not looked at.
  Bytes base(768);
  base[0] = base[1] = base[2] = 0;
  base[3] = 255;
  base[4] = 127;
  base[5] = 200;
  wadwriter::Archive a;
  a.add("PLAYPAL", wadwriter::makePlaypal(base, 3));
  PaletteArchive wads(a);
  V_SetPalette(0);
  ASSERT_NE(pLocalPalette, nullptr);
  EXPECT_EQ(numpalettes, 3);
  // A loaded colour takes four bytes, the fourth being 255. Black becomes 1, 1, 1 through gamma
  // level 0, and (255, 127, 200) becomes (255, 128, 200).
  const uint8_t expect[8] = {1, 1, 1, 255, 255, 128, 200, 255};
  for (int i = 0; i < 8; i++) EXPECT_EQ(pLocalPalette[i], expect[i]) << i;
  harness::ConsoleCapture capture;
  // With three palettes loaded, 2 is the highest valid number and must pass without a message.
  V_SetPalette(2);
  EXPECT_EQ(capture.text(), "");
  V_SetPalette(3);  // one past the loaded palettes: palette 0 with a warning
  EXPECT_NE(capture.text().find("V_SetPalette: palette 3"), std::string::npos) << capture.text();
  capture.clear();
  V_SetPalette(7);
  EXPECT_EQ(capture.text(), "") << "said once";
}

TEST(Palette, ShortPaletteLumps) {
  wadwriter::Archive a;
  // One palette needs 256 * 3 = 768 bytes, so 700 holds not even one.
  a.add("PLAYPAL", Bytes(700, 1));
  a.add("ALTPAL", Bytes(20, 1));
  PaletteArchive wads(a);
  {
    // With the trap in place a fatal error arrives as an exception, so reaching ADD_FAILURE means
    // the short lump was accepted.
    harness::FatalTrap trap;
    try {
      V_SetPalette(0);
      ADD_FAILURE();
    } catch (const harness::FatalError& e) {
      EXPECT_NE(std::string(e.what()).find("PLAYPAL"), std::string::npos) << e.what();
    }
  }
  harness::ConsoleCapture capture;
  V_SetPaletteLump("ALTPAL");  // refused at run time, nothing changes
  EXPECT_NE(capture.text().find("ALTPAL"), std::string::npos);
  EXPECT_EQ(pLocalPalette, nullptr);
}

TEST(Palette, CopySurvivesMemoryPressureOnItsSource) {
  // A zone so small that the palette copy can only be made by purging
  // cached lumps: the source must not be one of them.
  if (!l_MainZone) l_MainZone = ZP_NewZone(32 << 20);
  // Lumps and palette are released while the old zone is still the main one, since their blocks
  // belong to it.
  W_Shutdown();
  if (pLocalPalette) Z_Free(pLocalPalette);
  // The extended layer keeps a record of every file loaded; those made in
  // the small zone go with it.
  WXWad* before = l_FirstWAD;
  while (before && before->next) before = before->next;
  ZoneHeader* saved = l_MainZone;
  // 48 KB cannot hold everything: the palette lump is 14 * 768 = 10752 bytes, the filler 30000 and
  // the copy 14 * 256 * 4 = 14336, together 55088 against 49152.
  l_MainZone = ZP_NewZone(48 * 1024);
  {
    wadwriter::Archive a;
    a.add("PLAYPAL", wadwriter::makePlaypal(wadwriter::makeBasePalette(), 14));
    a.add("FILLER", Bytes(30000, 9));
    PaletteArchive wads(a);
    // The palette lump already cached, with a purgeable lump after it.
    W_CacheLumpName("PLAYPAL", PU_CACHE);
    W_CacheLumpName("FILLER", PU_CACHE);
    V_SetPalette(0);
    ASSERT_NE(pLocalPalette, nullptr);
    const Bytes base = wadwriter::makeBasePalette();
    // Compares the green bytes with the gamma table applied to the source. Had the lump been
    // purged and overwritten during the copy, they would differ.
    for (int i = 0; i < 256; i++) ASSERT_EQ(pLocalPalette[i * 4 + 1], gammatable[0][base[i * 3 + 1]]) << i;
  }
  while (WXWad* made = before ? before->next : l_FirstWAD) WX_UnLoadWAD(made);
  // Only now may the zone go: the scope above has shut the archive down and the loop has unloaded
  // the records living in it.
  ZP_DeleteZone(l_MainZone);
  l_MainZone = saved;
  // Keeps a later PaletteArchive from freeing an address inside the deleted zone.
  pLocalPalette = nullptr;
}

TEST(ColourMaps, BuiltFromTheBasePalette) {
  const Bytes base = wadwriter::makeBasePalette();
  wadwriter::Archive a;
  a.add("PLAYPAL", wadwriter::makePlaypal(base, 1));
  PaletteArchive wads(a);
  V_InitializeColormaps();
  // Maps 0 and 8 leave colours as they are.
  for (int m : {0, 8})
    for (int i = 0; i < 256; i++) ASSERT_EQ(l_ColorMaps[m][i], i) << "map " << m;
  auto rgb = [&](int i) { return std::array<int, 3>{base[i * 3], base[i * 3 + 1], base[i * 3 + 2]}; };
  for (int m = 9; m <= 12; m++)
    for (int i = 0; i < 256; i++) {
      const auto c = rgb(l_ColorMaps[m][i]);
      // The maps can only choose among the palette's own colours, so a grey need not be exact: the
      // channels may lie up to 20 apart.
      const int spread = std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
      ASSERT_LE(spread, 20) << "map " << m << " entry " << i << " is not grey";
    }
  // Greys darken from map 9 to map 12.
  const int white = 15;  // entry 15 of the test palette is (255, 255, 255)
  EXPECT_EQ(rgb(l_ColorMaps[9][white])[0], 255);
  // Equality is allowed because two maps may settle on the same palette entry.
  EXPECT_GE(rgb(l_ColorMaps[10][white])[0], rgb(l_ColorMaps[11][white])[0]);
  EXPECT_GE(rgb(l_ColorMaps[11][white])[0], rgb(l_ColorMaps[12][white])[0]);
  // Map 1 tints to red: its entries are red-dominant wherever the palette
  // offers a red shade.
  for (int i = 0; i < 256; i++) {
    const auto c = rgb(l_ColorMaps[1][i]);
    ASSERT_TRUE(c[0] >= c[1] && c[0] >= c[2]) << "entry " << i;
  }
  EXPECT_EQ(V_ReturnColormapPtr(12), l_ColorMaps[12]);
  EXPECT_EQ(V_ReturnColormapPtr(13), nullptr);
  // The cast turns -1 into the largest unsigned value, which must be refused like 13.
  EXPECT_EQ(V_ReturnColormapPtr(static_cast<unsigned>(-1)), nullptr);
}

TEST(ColourMaps, HsvConversionsAndBestMatch) {
  // With saturation 0 the hue does not count and each channel equals the value.
  EXPECT_EQ(V_HSVtoRGB({0, 0, 100}).g, 100);
  const V_RGB red = V_HSVtoRGB({0, 255, 255});
  EXPECT_EQ(red.r, 255);
  EXPECT_EQ(red.g, 0);
  EXPECT_EQ(red.b, 0);
  const V_RGB region4 = V_HSVtoRGB({250, 255, 200});
  EXPECT_EQ(region4.b, 200);
  V_HSV table[256];
  for (int i = 0; i < 256; i++) table[i] = {0, 0, static_cast<uint8_t>(i / 2)};  // pairs of equal greys
  // Entries 100 and 101 both hold grey 50, so the result shows that a tie goes to the first.
  EXPECT_EQ(V_BestHSVMatch(table, {0, 0, 50}), 100) << "exact match, lowest index";
  // The brightest grey in the table is 127, at 254 and 255. It is the nearest to 200, and again
  // the lower index wins.
  EXPECT_EQ(V_BestHSVMatch(table, {0, 0, 200}), 254) << "nearest";
}

TEST(Flats, TiledOverARectangle) {
  Bytes flat(64 * 64);
  // The largest value is 63 + 63 * 3 = 252, so nothing wraps and a wrong row or column shows in
  // the colour.
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) flat[y * 64 + x] = static_cast<uint8_t>(x + y * 3);
  wadwriter::Archive a;
  a.add("FLAT", flat);
  a.add("ODDFLAT", Bytes(5000, 7));
  a.add("TINY", Bytes(100, 7));
  PaletteArchive wads(a);
  {
    MemoryScreens s(320, 200, 1, 1);
    V_DrawFlatFill(0, 0, 320, 200, W_GetNumForName("FLAT"));
    EXPECT_EQ(s.at(0, 0), flat[63 * 64 + 0]) << "the first row shows the flat's last";
    EXPECT_EQ(s.at(5, 1), flat[0 * 64 + 5]);
    EXPECT_EQ(s.at(70, 66), flat[1 * 64 + 6]);
    // The flat is shifted down by one row: screen row 199 shows flat row 198 & 63 = 6, and column
    // 319 shows 63, giving 63 + 18 = 81.
    EXPECT_EQ(s.at(319, 199), flat[((199 - 1) & 63) * 64 + (319 & 63)]);
  }
  {
    MemoryScreens s(640, 400, 2, 2);
    // Only the first 4096 of the 5000 bytes form the flat.
    V_DrawFlatFill(0, 0, 320, 200, W_GetNumForName("ODDFLAT"));  // unlisted length: 64x64
    EXPECT_EQ(s.find(7).count, 640 * 400);
  }
  {
    MemoryScreens s(320, 200, 1, 1);
    // A refused lump is named once until another is refused; lump numbers
    // come back with every new archive, so an earlier test may have had a
    // refusal of this very number: another refusal first.
    V_DrawRawScreen(0, 0, W_GetNumForName("FLAT"), 320, 200);
    harness::ConsoleCapture capture;
    V_DrawFlatFill(0, 0, 320, 200, W_GetNumForName("TINY"));  // too short for any flat
    EXPECT_EQ(s.find(7).count, 0);
    EXPECT_NE(capture.text().find("V_DrawFlatFill: flat \"TINY\""), std::string::npos) << capture.text();
  }
}

TEST(Pictures, RawScreensAndPicLumpsAreChecked) {
  wadwriter::Archive a;
  a.add("RAW", Bytes(4 * 3, 6));
  a.add("PIC", MakePic(3, 2));
  Bytes bad = MakePic(3, 2);
  // Byte 4 is the low byte of the height. 90 rows of 3 need 270 pixels, and the lump has 6.
  bad[4] = 90;  // claims 90 rows
  a.add("BADPIC", bad);
  PaletteArchive wads(a);
  MemoryScreens s(320, 200, 1, 1);
  V_DrawRawScreen(0, 0, W_GetNumForName("RAW"), 4, 3);
  // Counted before the picture is drawn, because its last pixel is also colour 6.
  EXPECT_EQ(s.find(6).count, 12);
  harness::ConsoleCapture capture;
  // 40 * 30 = 1200 bytes are asked of a lump of 12, so the size check has to refuse before
  // reading.
  V_DrawRawScreen(0, 0, W_GetNumForName("RAW"), 40, 30);  // larger than the lump
  EXPECT_NE(capture.text().find("V_DrawRawScreen: lump \"RAW\""), std::string::npos) << capture.text();
  V_DrawScalePic(100, 100, 0, W_GetNumForName("PIC"));
  // Pixel (2, 1) of a 3 by 2 picture is the sixth, value 6.
  EXPECT_EQ(s.at(102, 101), 6);
  V_DrawScalePic(200, 100, 0, W_GetNumForName("BADPIC"));
  EXPECT_EQ(s.at(200, 100), 0);
  EXPECT_NE(capture.text().find("\"BADPIC\""), std::string::npos) << capture.text();
}


// ---- Fonts --------------------------------------------------------------------

// Archives of glyph pictures loaded the way start-up loads them: every test
// builds its fonts from what it wrote and leaves none behind.
struct Fonts : harness::ArchiveTest {
  // Lives as long as the fixture, so it also holds what the font loader prints during load().
  harness::ConsoleCapture capture;
  std::vector<std::string> paths;
  // A glyph picture whose width tells it apart.
  static Bytes glyph(int width, int height = 7, uint8_t colour = 200) {
    return wadwriter::makeSolidPatch(width, height, colour);
  }
  void load(const std::vector<wadwriter::Archive>& archives) {
    for (size_t i = 0; i < archives.size(); i++)
      paths.push_back(harness::writeArchive(dir, "fonts" + std::to_string(i) + ".wad", archives[i]));
    // The pointers are taken only after the last path is stored, since growing the vector moves
    // the strings and would leave earlier pointers dangling.
    std::vector<const char*> list;
    for (const std::string& p : paths) list.push_back(p.c_str());
    list.push_back(nullptr);
    // A failed ASSERT leaves only this function, and the calling test goes on. The count also
    // fails if paths still holds archives of an earlier load.
    ASSERT_EQ(W_InitMultipleFiles(list.data()), static_cast<int>(archives.size()));
  }
  // Lump number of the glyph the font shows for a code point, -1 for none.
  static int lumpOf(int font, unsigned cp) {
    // V_BestWChar may answer with the font's U+FFFD glyph, so -1 means that the font has neither
    // the character nor a replacement.
    const FontGlyph* g = V_BestWChar(font, cp);
    return g ? g->lump : -1;
  }
};

TEST_F(Fonts, LumpNamesGiveCodePointsInTheirFonts) {
  struct Case {
    const char* lump;
    int font;
    unsigned codepoint;  // 0: the lump gives no glyph
  };
  // STCFN and FONTC take decimal codes, with 121 and 124 as exceptions giving '|' and 'y'. UFN
  // takes a letter for the font and four hex digits. DIG takes one character, made upper case, or
  // two decimal digits: DIG45 is '-'. Space and U+200B get no glyph.
  const Case cases[] = {
      {"STCFN121", 0, '|'}, {"STCFN124", 0, 'y'}, {"STCFN065", 0, 'A'}, {"STCFN66", 0, 'B'},
      {"stcfn7", 0, 0},      {"STCFN1X", 0, 0},    {"UFNA00e9", 0, 0xE9}, {"UFNAXYZ1", 0, 0},
      {"UFNA0020", 0, 0},    {"UFNA200B", 0, 0},   {"FONTC33", 1, 'A'},   {"FONTC3", 1, 0},
      {"UFNB4E2D", 1, 0x4E2D}, {"DIGa", 3, 'A'},   {"DIG5", 3, '5'},      {"DIG45", 3, '-'},
      {"DIG456", 3, 0},      {"UFNR0041", 4, 'A'}, {"UFNZ03A9", 8, 0x3A9},
  };
  wadwriter::Archive wad;
  int width = 1;
  for (const Case& c : cases) wad.add(c.lump, glyph(width++));
  load({wad});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lump);
    const int lump = W_CheckNumForName(c.lump);
    ASSERT_GE(lump, 0);
    // For a lump that should give no glyph only its presence is checked here. The character counts
    // further down would show one that slipped in.
    if (c.codepoint) {
      EXPECT_EQ(lumpOf(c.font, c.codepoint), lump);
      EXPECT_EQ(V_BestWChar(c.font, c.codepoint)->codepoint, c.codepoint);
    }
  }
  // Ids 9 and 10 are the small and large fonts.
  EXPECT_EQ(lumpOf(9, 'A'), W_CheckNumForName("STCFN065"));
  EXPECT_EQ(lumpOf(10, 'A'), W_CheckNumForName("FONTC33"));
  // The glyph's UTF-8 form is kept with it.
  EXPECT_STREQ(V_BestWChar(1, 0x4E2D)->utf8, "\xE4\xB8\xAD");
  // Counts: small |, y, A, B, e-acute; large A and U+4E2D; heads-up A, 5, -.
  const std::string out = capture.text();
  // Five for the small font proves that the malformed STCFN and UFNA names added nothing.
  EXPECT_NE(out.find("Small Font (\"small\") has 5 characters.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Large Font (\"large\") has 2 characters.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Hylsen HUD (\"hylsen\") has 3 characters.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("OEM Font (\"oem\") has 1 character.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Status Bar Font (\"statusbar\") has 0 characters.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("VNT_UTTT does not exist, character mappings WILL BE WRONG!\n"), std::string::npos);
}

TEST_F(Fonts, LaterLumpsReplaceAndTheCaseMappingLendsGlyphs) {
  wadwriter::Archive first, second;
  first.add("UFNA0041", glyph(3));  // 'A' in the small font, replaced below
  first.add("UFNB0041", glyph(4));  // large 'A' and its own 'a'
  first.add("UFNB0061", glyph(5));
  first.add("UFNAFFFD", glyph(6));
  second.add("STCFN065", glyph(7));
  second.add("STCFN069", glyph(8));  // 'E': lends to 'e', then to e-acute
  second.add("VNT_UTTT", glyphs::caseMapping());
  load({first, second});
  // The two lumps have different names but the same code point, so it is the code point, not the
  // name, that decides the replacement.
  const int stcfnA = W_CheckNumForName("STCFN065");
  EXPECT_EQ(lumpOf(0, 'A'), stcfnA);
  EXPECT_EQ(lumpOf(0, 'a'), stcfnA);
  // A chain of two loans: 'e' takes the glyph of 'E', and e-acute then takes it from 'e', so the
  // order of the pairs in the mapping matters.
  EXPECT_EQ(lumpOf(0, 0xE9), W_CheckNumForName("STCFN069"));
  EXPECT_EQ(lumpOf(1, 'a'), W_CheckNumForName("UFNB0061"));
  EXPECT_EQ(lumpOf(1, 'A'), W_CheckNumForName("UFNB0041"));
  // Characters the small font lacks show its U+FFFD; the large font has none.
  EXPECT_EQ(lumpOf(0, 'Q'), W_CheckNumForName("UFNAFFFD"));
  EXPECT_EQ(lumpOf(1, 'Q'), -1);
  // Size comes from the replacement glyph, 6 wide and 7 high here. The large font has none and
  // falls back to 16 and 4.
  EXPECT_EQ(V_FontHeight(0), 7);
  EXPECT_EQ(V_FontWidth(0), 6);
  EXPECT_EQ(V_FontHeight(1), 16);
  EXPECT_EQ(V_FontWidth(1), 4);
}

TEST_F(Fonts, MalformedCaseMappingsStopCleanly) {
  struct Case {
    const char* what;
    // A block is a 1 followed by pairs of 16-bit numbers, low byte first, target before source. A
    // 0 in either place ends it, so pairs after it are not read.
    Bytes lump;
    bool lowercaseMapped;
  };
  // 'a' (0x61) borrows 'A' (0x41).
  const Case cases[] = {
      {"one pair and the end", {1, 0x61, 0, 0x41, 0, 0, 0}, true},
      {"a pair cut after its target", {1, 0x61, 0}, false},
      {"one byte of a target", {1, 0x61}, false},
      {"a block without its 1", {2, 0x61, 0, 0x41, 0, 0, 0}, false},
      {"a second block cut short", {1, 0x61, 0, 0x41, 0, 0, 0, 1, 0x62}, true},
      {"source 0 ends the block", {1, 0x62, 0, 0, 0, 0x61, 0, 0x41, 0}, false},
      {"empty", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wadwriter::Archive wad;
    wad.add("UFNA0041", glyph(3));
    wad.add("VNT_UTTT", c.lump);
    // Each round starts from nothing: the old archives are closed and their paths dropped, or
    // load() would open them again.
    W_Shutdown();
    paths.clear();
    load({wad});
    // This font has no U+FFFD, so 'a' finds a glyph only if the mapping lent it that of 'A'.
    EXPECT_EQ(lumpOf(0, 'a') >= 0, c.lowercaseMapped);
  }
}

TEST(Utf8, DecodeAndEncode) {
  struct Decode {
    const char* text;
    // An unreadable byte still reports length 1, so a caller stepping through text by this length
    // cannot get stuck on it.
    int codepoint, length;
  };
  const Decode decodes[] = {
      {"A", 'A', 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xC3\xA9xyz", 0xE9, 2},
      {"\xE2\x82\xAC", 0x20AC, 3},
      {"\xE4\xB8\xAD!", 0x4E2D, 3},
      {"\xE9", 0x69, 1},                  // a lead byte at the very end
      {"\x80xyz", 0, 1},                  // a lone continuation byte
      {"\xF0\x9F\x98\x80", 0, 1},         // four-byte forms are not read
  };
  for (const Decode& d : decodes) {
    SCOPED_TRACE(d.text);
    int len = -1;
    EXPECT_EQ(V_MBToWChar(d.text, &len), d.codepoint);
    EXPECT_EQ(len, d.length);
  }
  int len = 77;
  EXPECT_EQ(V_MBToWChar(nullptr, &len), -3);
  EXPECT_EQ(V_MBToWChar("", &len), 0);
  // Neither a null nor an empty text writes the length, so it still holds the 77.
  EXPECT_EQ(len, 77);

  struct Encode {
    unsigned codepoint;
    const char* bytes;
  };
  // 0x7FF is the last code point of two bytes and 0x800 the first of three. 0x10000 would need
  // four, so it yields nothing but the end mark.
  const Encode encodes[] = {
      {'A', "A"}, {0xE9, "\xC3\xA9"}, {0x7FF, "\xDF\xBF"}, {0x800, "\xE0\xA0\x80"},
      {0x4E2D, "\xE4\xB8\xAD"}, {0xFFFD, "\xEF\xBF\xBD"}, {0x10000, ""},
  };
  for (const Encode& e : encodes) {
    // Room for three bytes and the end mark. The filler makes a missing end mark show up in the
    // string comparison.
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(V_WCharToMB(e.codepoint, out), static_cast<int>(std::strlen(e.bytes)));
    EXPECT_STREQ(out, e.bytes) << std::hex << e.codepoint;
    // Decoding gives the code point back.
    if (e.bytes[0]) {
      EXPECT_EQ(V_MBToWChar(out, nullptr), static_cast<int>(e.codepoint));
    }
  }
  EXPECT_EQ(V_WCharToMB('A', nullptr), 0);
}

TEST_F(Fonts, StringsMeasureAndDrawAtScaledPositions) {
  wadwriter::Archive wad;
  wad.add("UFNA0041", glyph(5, 7, 200));  // A
  wad.add("UFNA0042", glyph(3, 7, 201));  // B
  // One unit taller than A and B, which shows that line height comes from this glyph: one line
  // measures 8, not 7.
  wad.add("UFNAFFFD", glyph(6, 8, 202));
  load({wad});

  struct Size {
    const char* text;
    int width, height;
  };
  // Advances add up, with 4 for a space: "A B" is 5 + 4 + 3 = 12. The widest line counts, a
  // trailing newline adds a line, control characters take no width, and 'Z' is measured as the
  // replacement, 5 + 6 = 11.
  const Size sizes[] = {
      {"AB", 8, 8}, {"A B", 12, 8}, {"A\nB", 5, 16}, {"A\n", 5, 16}, {"AZ", 11, 8},
      {"\x02" "A\x03", 5, 8}, {"", 0, 8},
  };
  for (const Size& c : sizes) {
    SCOPED_TRACE(c.text);
    int w = -1, h = -1;
    V_StringDimensionsA(0, 0, c.text, &w, &h);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
  }
  int w = -1, h = -1;
  V_StringDimensionsA(0, 0, nullptr, &w, &h);
  EXPECT_EQ(w + h, 0);
  // -1 and 15 name no font. 1 is a real font that got no glyphs from this archive, and it must
  // behave the same.
  for (int font : {-1, 15, 1}) {
    SCOPED_TRACE(font);
    V_StringDimensionsA(font, 0, "AB", &w, &h);
    EXPECT_EQ(w + h, 0);
    EXPECT_EQ(V_DrawStringA(font, 0, "AB", 0, 0), 0);
  }
  EXPECT_EQ(V_FontWidth(15), 4);
  EXPECT_EQ(V_FontHeight(15), 12);
  EXPECT_EQ(V_FontHeight(-1), 12);

  MemoryScreens s(640, 400, 2, 2);
  TestColorMaps maps;
  // Scaled: positions and glyphs doubled.
  EXPECT_EQ(V_DrawStringA(0, 0, "AB", 10, 20), 8);
  auto a = s.find(200), b = s.find(201);
  // Position 10 and width 5 double to columns 20 to 29, and 7 rows from 20 on to 40 to 53. B
  // follows at (10 + 5) * 2 = 30. The returned 8 stays in layout units.
  EXPECT_EQ(a.x1, 20);
  EXPECT_EQ(a.x2, 29);
  EXPECT_EQ(a.y1, 40);
  EXPECT_EQ(a.y2, 53);
  EXPECT_EQ(b.x1, 30);
  EXPECT_EQ(b.x2, 35);
  // Cleared between cases, or find() would mix the old letters into the next box.
  std::memset(screens[0], 0, 640 * 400);

  // Colour map 3 tints every pixel (the test maps add their number).
  V_DrawStringA(0, 3, "A\nB", 10, 20);
  a = s.find(203);
  b = s.find(204);
  EXPECT_EQ(a.x1, 20);
  EXPECT_EQ(b.x1, 20);
  EXPECT_EQ(b.y1, 40 + 16);  // one line of 8 units further down
  std::memset(screens[0], 0, 640 * 400);

  // Real-pixel position: glyphs still scaled, advances scaled with them.
  EXPECT_EQ(V_DrawStringA(0, V_TEXTREALPOS, "A B", 100, 50), 10 + 4 + 6);
  a = s.find(200);
  b = s.find(201);
  EXPECT_EQ(a.x1, 100);
  EXPECT_EQ(a.x2, 109);
  // A advances 5 * 2 and the space 4 * 2, so B starts at 100 + 10 + 8. The result, 20, is in real
  // pixels here.
  EXPECT_EQ(b.x1, 114);
  std::memset(screens[0], 0, 640 * 400);

  // No scaling at all.
  EXPECT_EQ(V_DrawStringA(0, V_TEXTNOSCALE, "AB", 100, 50), 8);
  a = s.find(200);
  b = s.find(201);
  EXPECT_EQ(a.x2 - a.x1, 4);
  EXPECT_EQ(a.y2 - a.y1, 6);
  EXPECT_EQ(b.x1, 105);
  std::memset(screens[0], 0, 640 * 400);

  // Centred on the 320 layout; right to left places B left of A.
  V_DrawStringA(0, V_TEXTCENTER, "AB", 0, 0);
  // The line is 8 units wide, so it starts 4 left of the middle at 160, which is pixel 312.
  EXPECT_EQ(s.find(200).x1, (160 - 4) * 2);
  std::memset(screens[0], 0, 640 * 400);
  EXPECT_EQ(V_DrawStringA(0, V_TEXTRIGHTTOLEFT, "AB", 100, 0), 8);
  EXPECT_EQ(s.find(200).x1, 200);
  // The step to the left is the width of the letter just drawn, 5 for A, and not the 3 of B: (100
  // - 5) * 2 = 190.
  EXPECT_EQ(s.find(201).x1, 190);
  std::memset(screens[0], 0, 640 * 400);

  // One character: its advance, 4 for a space, 0 past the right edge.
  int len = 0;
  EXPECT_EQ(V_DrawCharacterMB(0, 0, "\xC3\xA9", 0, 0, &len), 6);  // drawn as U+FFFD
  // The length counts the bytes read, two for this character, even though another glyph was drawn
  // for it.
  EXPECT_EQ(len, 2);
  EXPECT_EQ(V_DrawCharacterMB(0, 0, " ", 0, 0, &len), 4);
  EXPECT_EQ(len, 1);
  // 636 + 5 passes the screen width of 640, so the letter is left out whole and no advance is
  // given.
  EXPECT_EQ(V_DrawCharacterMB(0, V_TEXTNOSCALE, "A", 636, 0, &len), 0);
  EXPECT_EQ(V_DrawCharacterMB(0, 0, "\x07", 0, 0, &len), 0);
  // The high bit is dropped before the lookup: the advance is 5, that of A, and not the
  // replacement's 6.
  EXPECT_EQ(V_DrawCharacterA(0, 0, 'A' | 0x80, 0, 100), 5);
}

TEST_F(Fonts, ReplacementGlyphOfNoHeightStillGivesALine) {
  wadwriter::Archive wad;
  wad.add("UFNAFFFD", wadwriter::makePatch(4, 0, {}));
  load({wad});
  // The replacement glyph sets the line height, and with 0 the lines of a text would be drawn on
  // top of each other.
  EXPECT_EQ(V_FontHeight(0), 1);
}
}  // namespace
