// Extra colormaps: maps read from lumps, maps built from texture-name
// strings, their sharing, limits and names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/v_video.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "harness.h"
#include "render/r_colormap.h"
#include "render/r_data.h"
#include "wadwriter.h"

namespace {

// A palette of 256 distinct colours spread over the cube, 4 bytes each.
std::vector<uint8_t>& testPalette() {
  static std::vector<uint8_t> p = [] {
    std::vector<uint8_t> v(256 * 4);
    for (int i = 0; i < 256; ++i) {
      v[4 * i] = static_cast<uint8_t>((i & 7) * 36);
      v[4 * i + 1] = static_cast<uint8_t>(((i >> 3) & 7) * 36);
      v[4 * i + 2] = static_cast<uint8_t>((i >> 6) * 85);
      v[4 * i + 3] = 255;
    }
    return v;
  }();
  return p;
}

int nearest(double r, double g, double b) {
  auto round = [](double x) {
    if (x > 255) return 255;
    if (x < 0) return 0;
    const int t = static_cast<int>(x);
    return static_cast<int>(x - 0.5) >= t ? t + 1 : t;
  };
  const int rr = round(r), gg = round(g), bb = round(b);
  int best = 0;
  long bestd = -1;
  for (int i = 0; i < 256; ++i) {
    const uint8_t* c = &testPalette()[4 * static_cast<size_t>(i)];
    const long d = (c[0] - rr) * (c[0] - rr) + (c[1] - gg) * (c[1] - gg) + (c[2] - bb) * (c[2] - bb);
    if (bestd < 0 || d < bestd) {
      bestd = d;
      best = i;
    }
  }
  return best;
}

struct Colormaps : testing::Test {
  uint8_t* saved = nullptr;
  void SetUp() override {
    if (!l_MainZone) Z_Init();
    saved = pLocalPalette;
    pLocalPalette = testPalette().data();
    R_ClearColormaps();
  }
  void TearDown() override { pLocalPalette = saved; }
};

TEST_F(Colormaps, TheSameStringsShareOneMap) {
  const int a = R_CreateColormap("#FF0000m", "#1", "#000000");
  const int b = R_CreateColormap("#FF0000m", "#1", "#000000");
  EXPECT_EQ(a, b);
  EXPECT_EQ(num_extra_colormaps, 1);
  EXPECT_NE(R_CreateColormap("#00FF00m", "#1", "#000000"), a);
  EXPECT_TRUE(extra_colormaps[a].fog);
  EXPECT_EQ(extra_colormaps[a].maskcolor, 0xF800);
}

TEST_F(Colormaps, ATintMixesEachColourWithItsBrightness) {
  const int n = R_CreateColormap("#FF0000m", "#0", "#000000");
  const ExtraColormap& map = extra_colormaps[n];
  EXPECT_DOUBLE_EQ(map.maskamt, 0.5 / 255);
  for (int i = 0; i < 256; i += 7) {
    const uint8_t* c = &testPalette()[4 * static_cast<size_t>(i)];
    const double brightness = std::sqrt(double(c[0]) * c[0] + double(c[1]) * c[1] + double(c[2]) * c[2]);
    // Half of its own colour plus its brightness times 255 x 0.5 / 255 in red.
    const int want = nearest(std::fmin(c[0] * 0.5 + 0.5 * brightness, 255), c[1] * 0.5, c[2] * 0.5);
    EXPECT_EQ(map.colormap[i], want) << i;
  }
}

TEST_F(Colormaps, AFadeRangeStepsTowardTheFadeColour) {
  // No tint: every colour but black starts white; levels 11..19 step toward
  // the fade colour, reached at level 20.
  const int n = R_CreateColormap("-", "#01020", "#00FF00");
  const ExtraColormap& map = extra_colormaps[n];
  EXPECT_EQ(map.fadestart, 10);
  EXPECT_EQ(map.fadeend, 20);
  const int white = nearest(255, 255, 255), green = nearest(0, 255, 0);
  const int colour = 200;
  for (int level = 0; level <= 10; ++level) EXPECT_EQ(map.colormap[level * 256 + colour], white) << level;
  EXPECT_EQ(map.colormap[15 * 256 + colour], nearest(127.5, 255, 127.5));
  for (int level = 20; level < EXTRACOLORMAPTABLES; ++level)
    EXPECT_EQ(map.colormap[level * 256 + colour], green) << level;
  // An empty range does not fade at all.
  const int still = R_CreateColormap("-", "#02020", "#00FF00");
  EXPECT_EQ(extra_colormaps[still].colormap[33 * 256 + colour], white);
}

TEST_F(Colormaps, RoundUpAndNearestColour) {
  struct Case { double x; int want; };
  for (const Case c : {Case{0.2, 1}, Case{0.0, 1}, Case{0.5, 1}, Case{0.999, 1}, Case{1.0, 1}, Case{1.49, 1},
                       Case{1.5, 2}, Case{3.5, 4}, Case{3.2, 3}, Case{254.5, 255}, Case{255.0, 255}, Case{255.7, 255},
                       Case{-2, 0}})
    EXPECT_EQ(RoundUp(c.x), c.want) << c.x;
  EXPECT_EQ(NearestColor(36, 72, 85), 1 + 2 * 8 + 64);
  // A palette changed in place is searched as it is now.
  const int before = NearestColor(20, 200, 130);
  EXPECT_EQ(before, nearest(20, 200, 130));
  std::vector<uint8_t> changed = testPalette();
  pLocalPalette = changed.data();
  changed[4 * 200] = 20;
  changed[4 * 200 + 1] = 200;
  changed[4 * 200 + 2] = 130;
  EXPECT_EQ(NearestColor(20, 200, 130), 200);
  std::copy_n(testPalette().begin() + 4 * 200, 3, changed.begin() + 4 * 200);
  EXPECT_EQ(NearestColor(20, 200, 130), before);
  pLocalPalette = testPalette().data();
}

// The pruned search against a plain scan of every entry, lowest index among
// equals, over palettes with and without repeated colours and many queries,
// ties included (the palette's own colours, midpoints between two of them).
TEST(PaletteSearch, MatchesAScanOfEveryEntry) {
  auto scan = [](const std::vector<uint8_t>& pal, int stride, int r, int g, int b) {
    int best = 0;
    long bestd = -1;
    for (int i = 0; i < 256; ++i) {
      const uint8_t* c = &pal[static_cast<size_t>(stride * i)];
      const long d = (c[0] - r) * (c[0] - r) + (c[1] - g) * (c[1] - g) + (c[2] - b) * (c[2] - b);
      if (bestd < 0 || d < bestd) {
        bestd = d;
        best = i;
      }
    }
    return best;
  };
  std::mt19937 rng(12345);
  struct Palette {
    const char* name;
    std::vector<uint8_t> rgb;
    int stride;
  };
  std::vector<Palette> palettes;
  Palette random{"random", std::vector<uint8_t>(256 * 4), 4};
  for (uint8_t& v : random.rgb) v = static_cast<uint8_t>(rng());
  palettes.push_back(random);
  // Twenty colours on few values, repeated in a scrambled order: many equal
  // entries and many equal distances.
  Palette repeats{"repeated colours", std::vector<uint8_t>(256 * 4), 4};
  for (int i = 0; i < 256; ++i) {
    const int k = (i * 37) % 20;
    repeats.rgb[4 * i] = static_cast<uint8_t>((k % 3) * 100);
    repeats.rgb[4 * i + 1] = static_cast<uint8_t>((k % 4) * 64);
    repeats.rgb[4 * i + 2] = static_cast<uint8_t>((k % 5) * 60);
  }
  palettes.push_back(repeats);
  palettes.push_back(Palette{"all black", std::vector<uint8_t>(256 * 4, 0), 4});
  Palette grey{"grey ramp", std::vector<uint8_t>(256 * 3), 3};
  for (int i = 0; i < 256 * 3; ++i) grey.rgb[i] = static_cast<uint8_t>(i / 3);
  palettes.push_back(grey);
  palettes.push_back(Palette{"test palette", testPalette(), 4});
  // Colours on both sides of the search's cell edges (multiples of 8 and
  // 16), few enough values that many queries tie.
  Palette edges{"cell edges", std::vector<uint8_t>(256 * 3), 3};
  for (uint8_t& v : edges.rgb) v = static_cast<uint8_t>(std::clamp(int(rng() % 33) * 8 - int(rng() % 3), 0, 255));
  palettes.push_back(edges);
  // Two greys, the lower indices on the farther one: the two tie at a cell
  // corner (15 or 7 on every component), where the farther one must win.
  for (const int far : {30, 14}) {
    Palette two{"two greys", std::vector<uint8_t>(256 * 3, 0), 3};
    std::fill_n(two.rgb.begin(), 128 * 3, static_cast<uint8_t>(far));
    palettes.push_back(two);
  }

  for (const Palette& pal : palettes) {
    const PaletteSearch search(pal.rgb.data(), pal.stride);
    std::vector<std::array<int, 3>> queries;
    for (int r = 0; r < 256; r += 15)
      for (int g = 0; g < 256; g += 15)
        for (int b = 0; b < 256; b += 15) queries.push_back({r, g, b});
    for (int n = 0; n < 2000; ++n) queries.push_back({int(rng() & 255), int(rng() & 255), int(rng() & 255)});
    // Colours on the first and last values of cells.
    auto edge = [&] { return std::clamp(int(rng() % 33) * 8 - int(rng() & 1), 0, 255); };
    for (int n = 0; n < 3000; ++n) queries.push_back({edge(), edge(), edge()});
    queries.push_back({15, 15, 15});
    queries.push_back({7, 7, 7});
    auto colour = [&](int i) { return &pal.rgb[static_cast<size_t>(pal.stride * i)]; };
    for (int i = 0; i < 256; ++i) {
      const uint8_t* a = colour(i);
      const uint8_t* b = colour(static_cast<int>(rng() & 255));
      queries.push_back({a[0], a[1], a[2]});
      queries.push_back({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2});
    }
    // Each query of three searches: with no hint, with the last answer (a
    // colour nearby or not) and with any entry or none. More queries than
    // the answers kept by colour, so their slots are reused.
    const PaletteSearch afterlast(pal.rgb.data(), pal.stride), afterany(pal.rgb.data(), pal.stride);
    int last = -1;
    for (const auto& q : queries) {
      const int want = scan(pal.rgb, pal.stride, q[0], q[1], q[2]);
      const uint8_t r = uint8_t(q[0]), g = uint8_t(q[1]), b = uint8_t(q[2]);
      const int any = int(rng() % 260);
      ASSERT_EQ(search.nearest(r, g, b), want) << pal.name << " " << q[0] << "," << q[1] << "," << q[2];
      ASSERT_EQ(afterlast.nearest(r, g, b, last), want)
          << pal.name << " " << q[0] << "," << q[1] << "," << q[2] << " hint " << last;
      ASSERT_EQ(afterany.nearest(r, g, b, any), want)
          << pal.name << " " << q[0] << "," << q[1] << "," << q[2] << " hint " << any;
      last = want;
    }
  }
}

// Whole maps against a plain build from the same numbers: per level, every
// entry's colour rounded and matched by a scan, then stepped towards the
// fade colour. Tints with and without an amount and none; fade ranges
// whole, partial, ending early, empty and reversed; fades to black, to a
// colour and to white.
TEST_F(Colormaps, BuiltMapsMatchAPlainBuild) {
  struct Case {
    const char *tint, *fog, *fade;
    int tr, tg, tb;
    double amount;  // -1: no tint; -2: no amount letter
    int fadestart, fadeend;
    int fr, fg, fb;
  };
  const Case cases[] = {
      {"#FF0000m", "#10020", "#000000", 255, 0, 0, 12 / 24.0, 0, 20, 0, 0, 0},
      {"#00ff80", "#02010", "#4040C0", 0, 255, 128, -2, 20, 10, 64, 64, 192},
      {"-", "-", "-", 0, 0, 0, -1, 0, 33, 0, 0, 0},
      {"#203040z", "#0", "#FFFFFF", 32, 48, 64, 25 / 24.0, 0, 33, 255, 255, 255},
      {"#808080a", "#1", "#102030", 128, 128, 128, 0 / 24.0, 0, 33, 16, 32, 48},
      {"#C08040D", "#00530", "#FF8000", 192, 128, 64, 3 / 24.0, 5, 30, 255, 128, 0},
      {"#123456q", "#01515", "#00FF00", 18, 52, 86, 16 / 24.0, 15, 15, 0, 255, 0},
      {"#FFFFFFy", "#03200", "#804020", 255, 255, 255, 24 / 24.0, 32, 33, 128, 64, 32},
  };
  for (const Case& c : cases) {
    R_ClearColormaps();
    const int n = R_CreateColormap(c.tint, c.fog, c.fade);
    const ExtraColormap& map = extra_colormaps[n];
    ASSERT_EQ(map.fadestart, c.fadestart) << c.tint << " " << c.fog;
    ASSERT_EQ(map.fadeend, c.fadeend) << c.tint << " " << c.fog;
    double othermask = 0, tint[3] = {255, 255, 255};
    if (c.amount != -1) {
      const double maskamt = c.amount >= 0 ? c.amount / 255.0 : 1.0 / 255.0;
      othermask = c.amount >= 0 ? 1.0 - c.amount : 0;
      tint[0] = c.tr * maskamt;
      tint[1] = c.tg * maskamt;
      tint[2] = c.tb * maskamt;
    }
    const int fadedist = c.fadeend - c.fadestart;
    const double to[3] = {double(c.fr), double(c.fg), double(c.fb)};
    for (int i = 0; i < 256; ++i) {
      const uint8_t* own = &testPalette()[4 * static_cast<size_t>(i)];
      const double brightness = std::sqrt(double(own[0]) * own[0] + double(own[1]) * own[1] + double(own[2]) * own[2]);
      double colour[3], step[3];
      for (int k = 0; k < 3; ++k) {
        colour[k] = std::fmin(own[k] * othermask + tint[k] * brightness, 255.0);
        step[k] = fadedist > 0 ? (colour[k] - to[k]) / fadedist : 0;
      }
      for (int level = 0; level < EXTRACOLORMAPTABLES; ++level) {
        ASSERT_EQ(map.colormap[level * 256 + i], nearest(colour[0], colour[1], colour[2]))
            << c.tint << " " << c.fog << " " << c.fade << " entry " << i << " level " << level;
        if (level < c.fadestart || fadedist <= 0) continue;
        for (int k = 0; k < 3; ++k)
          colour[k] = std::fabs(colour[k] - to[k]) > std::fabs(step[k]) ? colour[k] - step[k] : to[k];
      }
    }
  }
}

struct ColormapLumps : Colormaps {
  static int load() {
    static int wad = -1;
    if (wad >= 0) return wad;
    wadwriter::Archive a;
    a.marker("C_START");
    a.add("REDMAP", wadwriter::Bytes(34 * 256, 5));
    a.add("SHORTMAP", wadwriter::Bytes(256, 5));
    a.marker("C_END");
    const std::string path = testing::TempDir() + "/vantor-colormaps-" + std::to_string(getpid()) + ".wad";
    a.write(path);
    const char* paths[] = {path.c_str(), nullptr};
    W_InitMultipleFiles(paths);
    std::remove(path.c_str());
    R_InitExtraColormaps();
    return wad = 0;
  }
};

TEST_F(ColormapLumps, LumpMapsAreReadOnceAndNamed) {
  load();
  const int n = R_ColormapNumForName("REDMAP");
  ASSERT_GE(n, 0);
  EXPECT_EQ(R_ColormapNumForName("REDMAP"), n);
  EXPECT_EQ(num_extra_colormaps, 1);
  EXPECT_EQ(extra_colormaps[n].colormap[33 * 256 + 7], 5);
  EXPECT_STREQ(R_ColormapNameForNum(n), "REDMAP");
  const int built = R_CreateColormap("#102030a", "#0", "-");
  EXPECT_STREQ(R_ColormapNameForNum(built), "INLEVEL");
  EXPECT_STREQ(R_ColormapNameForNum(-1), "NONE");
  EXPECT_STREQ(R_ColormapNameForNum(20), "NONE");
  EXPECT_EQ(R_CheckColormapNumForName("NOSUCHMAP"), -1);
}

TEST_F(ColormapLumps, AShortLumpIsRefused) {
  load();
  harness::ConsoleCapture console;
  EXPECT_EQ(R_ColormapNumForName("SHORTMAP"), -1);
  EXPECT_EQ(num_extra_colormaps, 0);
  EXPECT_NE(console.text().find("SHORTMAP"), std::string::npos);
}

TEST_F(ColormapLumps, TheThirtyFirstMapAndBadNumbersAreFatal) {
  load();
  harness::FatalTrap trap;
  for (int i = 0; i < MAXEXTRACOLORMAPS; ++i) {
    char tint[9];
    std::snprintf(tint, sizeof tint, "#%02X0000a", i * 8);
    R_CreateColormap(tint, "#0", "-");
  }
  ASSERT_EQ(num_extra_colormaps, MAXEXTRACOLORMAPS);
  EXPECT_THROW(R_CreateColormap("#FFFFFFa", "#0", "-"), harness::FatalError);
  EXPECT_THROW(R_ColormapNumForName("REDMAP"), harness::FatalError);
  EXPECT_THROW(R_ColormapNameForNum(30), harness::FatalError);
  EXPECT_THROW(R_ColormapNumForName("NOSUCHMAP"), harness::FatalError);
}

}  // namespace
