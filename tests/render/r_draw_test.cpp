// Column and span drawers, translation tables and the view border, on a
// small memory screen.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/i_util.h"
#include "render/r_data.h"
#include "render/r_draw.h"
#include "render/r_main.h"
#include "core/w_wad.h"
#include "core/z_zone.h"

namespace {

// A 64 x 256 screen with a 64 x 256 view and identity light tables.
struct DrawerTest : testing::Test {
  std::vector<uint8_t> screen;
  std::vector<uint8_t> maps;
  // Start of each 64-byte screen row. activeylookup points into this vector, so it must keep its
  // size and storage while a drawer runs.
  std::vector<uint8_t*> rows;

  // The drawers take their input from globals, so this resets view size, light tables, column,
  // scale and texture centre before each test. Fields it leaves out, such as dc_source,
  // dc_texheight and the row range, are up to the test.
  void SetUp() override {
    vid.width = 64;
    vid.height = 256;
    screen.assign(64 * 256, 0);
    rows.resize(256);
    for (int y = 0; y < 256; ++y) rows[static_cast<size_t>(y)] = screen.data() + y * 64;
    // Static because columnofs still points at it after SetUp returns. Each entry equals its
    // index, so view column x is screen column x.
    static int32_t offsets[64];
    for (int x = 0; x < 64; ++x) offsets[x] = x;
    columnofs = offsets;
    activeylookup = rows.data();
    viewwidth = 64;
    viewheight = 256;
    // With the centre on row 0, screen row y samples dc_texturemid + y * dc_iscale, which is the
    // formula the tests recompute.
    centery = 0;
    maps.resize(34 * 256);
    for (int n = 0; n < 34; ++n)
      for (int c = 0; c < 256; ++c) maps[static_cast<size_t>(n * 256 + c)] = static_cast<uint8_t>(c);
    colormaps = maps.data();
    numcolormaptables = 34;
    dc_colormap = maps.data();
    dc_x = 3;
    dc_iscale = FRACUNIT;
    dc_texturemid = 0;
  }
  uint8_t at(int x, int y) const { return screen[static_cast<size_t>(y * 64 + x)]; }
};

// A column whose every byte names its row; exactly `height` bytes long so
// that a read past its end is caught by the address checker.
std::unique_ptr<uint8_t[]> rowColumn(int height) {
  std::unique_ptr<uint8_t[]> column(new uint8_t[static_cast<size_t>(height)]);
  // The callers ask for at most 200 rows, so every row number fits in a byte and no two rows look
  // alike.
  for (int i = 0; i < height; ++i) column[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  return column;
}

// Draws full-height columns and recomputes each texel row independently. The heights mix a power
// of two (128) with 72 and 100, where masking the row number could not replace a true modulo.
TEST_F(DrawerTest, ColumnsWrapByTheTextureHeightForAnyHeight) {
  struct Case {
    int height;
    Fixed texturemid;
    Fixed iscale;
  };
  // Tall walls seen from far above and below: the first row and every step
  // land outside the texture and must wrap into it.
  const Case cases[] = {{128, -1000 * FRACUNIT, FRACUNIT}, {72, -1000 * FRACUNIT, FRACUNIT},
                        {72, 500 * FRACUNIT + 7, 3 * FRACUNIT + 123}, {72, 0, 100 * FRACUNIT},
                        {100, -37 * FRACUNIT / 2, FRACUNIT / 3}};
  for (const Case& c : cases) {
    auto column = rowColumn(c.height);
    dc_source = column.get();
    dc_texheight = c.height;
    dc_texturemid = c.texturemid;
    dc_iscale = c.iscale;
    dc_yl = 0;
    dc_yh = 255;
    R_DrawColumn_8();
    for (int y = 0; y < 256; ++y) {
      // The shift rounds down, also below zero: a start of -18.5 becomes row -19, which wraps to
      // 81 in a texture of 100 rows.
      const int64_t frac = static_cast<int64_t>(c.texturemid) + static_cast<int64_t>(y) * c.iscale;
      int64_t row = (frac >> FRACBITS) % c.height;
      // The remainder keeps the sign of its left operand. For height 72 and row -1000 it is -64,
      // and adding 72 gives texel 8.
      if (row < 0) row += c.height;
      ASSERT_EQ(at(3, y), row) << "height " << c.height << " row " << y;
    }
  }
}

TEST_F(DrawerTest, TranslucentAndSkyColumnsWrapByTheRealHeight) {
  // A blend table that returns the source: the drawn pixel is the texel.
  std::vector<uint8_t> trans(TRANSTABLESIZE);
  // The source colour selects a run of 256 entries and the background the entry within it, so
  // filling each run with s makes the background irrelevant.
  for (int s = 0; s < 256; ++s)
    for (int b = 0; b < 256; ++b) trans[static_cast<size_t>(s * 256 + b)] = static_cast<uint8_t>(s);
  dc_transmap = trans.data();
  for (int height : {64, 200}) {
    auto column = rowColumn(height);
    dc_source = column.get();
    dc_texheight = height;
    // The scale is still one texel per row from SetUp, so row y shows texel 10 + y. Height 64
    // wraps at row 54 and height 200 at row 190.
    dc_texturemid = 10 * FRACUNIT;
    dc_yl = 0;
    dc_yh = 255;
    R_DrawTranslucentColumn_8();
    for (int y = 0; y < 256; ++y) ASSERT_EQ(at(3, y), (10 + y) % height) << "translucent, height " << height;
    // Both drawers should produce the same picture, so the screen is cleared to keep the sky check
    // from passing on pixels the translucent drawer left.
    std::memset(screen.data(), 0, screen.size());
    R_DrawSkyColumn_8();
    for (int y = 0; y < 256; ++y) ASSERT_EQ(at(3, y), (10 + y) % height) << "sky, height " << height;
  }
}

// A bad column is dropped whole, not clipped: rows 0..10 of the range -1..10 are inside the view,
// yet they stay blank too.
TEST_F(DrawerTest, GuardsDrawNothingOutsideTheView) {
  auto column = rowColumn(64);
  dc_source = column.get();
  dc_texheight = 64;
  struct Case {
    int x, yl, yh;
  };
  // In order: an empty range, a column equal to viewwidth, a negative column, a start above the
  // view, and an end equal to viewheight, one past the last row 255.
  const Case cases[] = {{3, 10, 9}, {64, 0, 10}, {-1, 0, 10}, {3, -1, 10}, {3, 0, 256}};
  for (const Case& c : cases) {
    dc_x = c.x;
    dc_yl = c.yl;
    dc_yh = c.yh;
    R_DrawColumn_8();
  }
  for (uint8_t p : screen) ASSERT_EQ(p, 0);
}

// Here the texel is not a colour but the number of the light table applied to the pixel already on
// screen. The background is 0 throughout, and since table n holds only n, the result names the
// table used.
TEST_F(DrawerTest, ShadeColumnUsesThePixelAsALightTableAndClampsToTheLast) {
  // Table n turns background b into n (a recognisable mark).
  for (int n = 0; n < 34; ++n)
    for (int c = 0; c < 256; ++c) maps[static_cast<size_t>(n * 256 + c)] = static_cast<uint8_t>(n);
  std::vector<uint8_t> source = {5, 33, 34, 255};
  dc_source = source.data();
  dc_yl = 0;
  dc_yh = 3;
  R_DrawShadeColumn_8();
  EXPECT_EQ(at(3, 0), 5);
  EXPECT_EQ(at(3, 1), 33);
  EXPECT_EQ(at(3, 2), 33);  // past the tables: the last one
  EXPECT_EQ(at(3, 3), 33);
}

TEST_F(DrawerTest, FuzzColumnKeepsOffTheViewEdgesAndShadesNeighbours) {
  viewheight = 16;
  // Each row is filled with its own number, so a fuzzed pixel reveals which row it was copied
  // from.
  for (int y = 0; y < 256; ++y) std::memset(screen.data() + y * 64, y, 64);
  // Only table 6 adds 100, the others stay identity. A result of 102 therefore means row 2 was
  // read and shaded once through table 6.
  for (int c = 0; c < 256; ++c) maps[static_cast<size_t>(6 * 256 + c)] = static_cast<uint8_t>(c + 100);
  R_RecalcFuzzOffsets();
  // The position carries over from one fuzz column to the next. Starting at 0 ties row 1 to
  // fuzzoffset[0] and makes the final value equal the number of rows drawn.
  fuzzpos = 0;
  dc_yl = 0;
  // The request covers rows 0..15 in full; the drawer itself trims it to 1..14, because a
  // neighbour of an edge row could lie outside the view.
  dc_yh = viewheight - 1;
  R_DrawFuzzColumn_8();
  EXPECT_EQ(at(3, 0), 0);    // row 0 untouched
  EXPECT_EQ(at(3, 15), 15);  // last row untouched
  // Row 1 takes row 1 + fuzzoffset[0] (one row down), shaded.
  EXPECT_EQ(at(3, 1), 2 + 100);
  EXPECT_EQ(fuzzpos, 14);  // rows 1..14 drawn
}

TEST_F(DrawerTest, SpansWrapWithinTheFlatFromTheFirstPixel) {
  // A 64 x 64 flat whose texel is its column; spans start far outside.
  std::vector<uint8_t> flat(64 * 64);
  // The low six bits hold the flat's column and bit 6 the parity of its row, so one byte checks
  // both coordinates.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) flat[static_cast<size_t>(y * 64 + x)] = static_cast<uint8_t>(x + 64 * (y & 1));
  ds_source = flat.data();
  ds_colormap = maps.data();
  flatsize = 64;
  flatsubtract = 6;
  // In the offset row * 64 + column, 64 * 63 = 4032 covers exactly the row bits. It has to agree
  // with flatsize 64 and its base-2 logarithm, 6.
  flatmask = 64 * 63;
  struct Case {
    Fixed xfrac, yfrac, xstep;
  };
  const Case cases[] = {{-3 * FRACUNIT, 0, FRACUNIT}, {70 * FRACUNIT, FRACUNIT, FRACUNIT},
                        {-1000 * FRACUNIT, -FRACUNIT, 7 * FRACUNIT}, {62 * FRACUNIT, 0, FRACUNIT}};
  for (const Case& c : cases) {
    ds_y = 5;
    ds_x1 = 0;
    ds_x2 = 63;
    ds_xfrac = c.xfrac;
    ds_yfrac = c.yfrac;
    ds_xstep = c.xstep;
    ds_ystep = 0;
    R_DrawSpan_8();
    // ds_ystep is 0, so a span stays on one flat row. A start of -1 wraps to row 63, which is odd,
    // and -1 & 1 gives 1 as well.
    const int rowbit = (c.yfrac >> FRACBITS) & 1;
    for (int x = 0; x < 64; ++x) {
      const int64_t fx = static_cast<int64_t>(c.xfrac) + static_cast<int64_t>(x) * c.xstep;
      // Adding 64 before the second remainder lifts negative columns into range: -3 becomes 61 and
      // -1000 becomes 24, while 70 becomes 6.
      const int col = static_cast<int>(((fx >> FRACBITS) % 64 + 64) % 64);
      ASSERT_EQ(at(x, 5), col + 64 * rowbit) << "span from " << c.xfrac << " pixel " << x;
    }
  }
}

// The source is all zeros, so a drawn colour depends on the light table alone: 10, 20 or 30.
// Background 0xEE marks rows that were skipped.
TEST_F(DrawerTest, ShadowedColumnsChangeLightAtEachBand) {
  // Light tables 1, 2 and 3 mark the rows they drew.
  for (int n = 1; n <= 3; ++n)
    for (int c = 0; c < 256; ++c) maps[static_cast<size_t>(n * 256 + c)] = static_cast<uint8_t>(n * 10);
  std::vector<uint8_t> source(256, 0);
  dc_source = source.data();
  dc_texheight = 0;
  ColumnLight bands[2] = {};
  dc_lightlist = bands;
  // Band edges are screen rows with 12 fractional bits, so row 40 is stored as 163840. A new light
  // starts on the row after its height: row 40 keeps the old colour and row 41 has the new one.
  auto band = [&](int i, int top, int bottom, int flags, int table) {
    bands[i].height = top << 12;
    bands[i].botheight = bottom << 12;
    bands[i].flags = flags;
    bands[i].rcolormap = maps.data() + table * 256;
  };
  struct Case {
    int numlights;
    int top0, bottom0, flags0, top1;
    std::vector<std::pair<int, int>> runs;  // (last row, colour) from row 0
  };
  const Case cases[] = {
      {1, 300, 0, 0, 0, {{100, 10}}},                          // first band below the column
      {1, 40, 0, 0, 0, {{40, 10}, {100, 20}}},                 // one band at row 40
      {2, 40, 0, 0, 70, {{40, 10}, {70, 20}, {100, 30}}},      // two bands
      {2, 40, 60, 0x40, 300, {{40, 10}, {59, 0xEE}, {100, 20}}},  // a cut: rows 41..59 hidden
      {2, -5, 0, 0, 50, {{50, 20}, {100, 30}}},                // first band above the column
  };
  for (const Case& c : cases) {
    std::memset(screen.data(), 0xEE, screen.size());
    band(0, c.top0, c.bottom0, c.flags0, 2);
    // Filled even when the case counts one band. The drawer must go by dc_numlights, or colour 30
    // would show up in the one-band cases.
    band(1, c.top1, 0, 0, 3);
    dc_numlights = c.numlights;
    dc_colormap = maps.data() + 256;
    dc_yl = 0;
    dc_yh = 100;
    R_DrawColumnShadowed_8();
    // Carried across the runs, so each run is checked from the row after the previous run's last
    // one.
    int row = 0;
    for (const auto& [last, colour] : c.runs)
      for (; row <= last; ++row) ASSERT_EQ(at(3, row), colour) << "row " << row << " of case " << c.top0;
    EXPECT_EQ(at(3, 101), 0xEE);
  }
  // The bands are locals of this test, so the global list is detached before they go out of scope.
  dc_numlights = 0;
  dc_lightlist = nullptr;
}

TEST(TranslationTables, LoadsTheBlendTablesAndMovesOnlyTheGreenRamp) {
  // The zone is shared by the tests of this program and is created only if none exists yet.
  if (!l_MainZone) l_MainZone = ZP_NewZone(16u << 20);
  const std::string archive = harness::buildDir() + "/vantor.wad";
  const char* paths[] = {archive.c_str(), nullptr};
  W_InitMultipleFiles(paths);
  // Has to come after the archive is opened, since the blend tables are copied from its lumps.
  R_InitTranslationTables();
  const char* names[NUMTRANSTABLES] = {"TRANSMED", "TRANSMOR", "TRANSHI", "TRANSFIR", "TRANSFX1"};
  for (int t = 0; t < NUMTRANSTABLES; ++t) {
    const int lump = W_GetNumForName(names[t]);
    // Stops the test on a wrong length, so the comparison below cannot read past the lump.
    ASSERT_EQ(W_LumpLength(lump), TRANSTABLESIZE);
    const uint8_t* data = static_cast<const uint8_t*>(W_CacheLumpNum(lump, PU_CACHE));
    EXPECT_EQ(std::memcmp(transtables + t * TRANSTABLESIZE, data, TRANSTABLESIZE), 0) << names[t];
  }
  struct Case {
    int table, index, value;
  };
  // Indices 0x6F and 0x80 border the ramp and must map to themselves. Table 13 follows 5 + (index
  // - 0x70) / 4: 0x75 gives 6 and 0x7F gives 8.
  const Case cases[] = {
      {10, 0x75, 0x54}, {13, 0x75, 6},   {0, 0x70, 0x60}, {7, 0x78, 0xCF}, {7, 0x79, 0xF0}, {8, 0x77, 0xE7},
      {8, 0x78, 0xA0},  {10, 0x70, 4},   {13, 0x70, 5},   {13, 0x73, 5},   {13, 0x77, 6},   {13, 0x78, 7},
      {13, 0x79, 7},    {13, 0x7B, 7},   {13, 0x7F, 8},   {14, 0x7F, 0x1F}, {5, 0x6F, 0x6F}, {5, 0x80, 0x80},
  };
  for (const Case& c : cases)
    EXPECT_EQ(translationtables[c.table * 256 + c.index], c.value) << "table " << c.table << " index " << c.index;
  EXPECT_STREQ(Color_Names[0], "Green");
  EXPECT_STREQ(Color_Names[15], "Pink");
}

}  // namespace
