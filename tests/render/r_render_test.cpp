// Whole frames of generated levels, compared pixel by pixel with a model of
// the projection worked out in floating point.
//
// The scenes are slabs along the view axis: the eye stands at the origin
// facing east, every line between slabs runs north-south and is wider than
// the view, so every column of the frame shows the same rows. With
// single-colour flats and an identity light map each row's colour follows
// from the heights and distances alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/console.h"
#include "game/d_main.h"
#include "game/g_game.h"
#include "harness.h"
#include "play/p_setup.h"
#include "r_world.h"

namespace {

struct Slab {
  int depth;  // east edge, in map units from the eye
  int floor, ceiling;
  int floorcolour, ceilingcolour;
  std::string sky;  // a non-empty name puts the sky above this slab
};

struct Scene {
  std::vector<Slab> slabs;
  int wallcolour = 10;  // the one-sided wall closing the last slab
  std::string upper = "UP", lower = "LOW";
  int lineflags = 0;  // added to the two-sided lines
  int eyez = 41;
  int halfwidth = 4096;  // north-south extent of every slab
  int lightlevel = 160;
  bool alternatelight = false;  // odd slabs one light step darker
  // Lines between slabs are cut into pieces this long (0: whole); the far
  // wall always is. A wall's distance is measured from the first vertex of
  // each seg, so short pieces keep the measure within a few ten-thousandths
  // (a seg seen far to the side loses precision in the angle tables).
  int innerpiece = 16;
  // Colours of the two halves of the upper and lower textures.
  int uppertop = 40, upperbottom = 41, lowertop = 50, lowerbottom = 51;
};

constexpr int kUpperTop = 40, kUpperBottom = 41;  // banded upper texture
constexpr int kLowerTop = 50, kLowerBottom = 51;  // banded lower texture

wadwriter::Map buildMap(const Scene& scene) {
  wadwriter::Map m;
  int west = -256;
  for (size_t i = 0; i < scene.slabs.size(); ++i) {
    const Slab& s = scene.slabs[i];
    wadwriter::MapSector sec;
    sec.floorheight = s.floor;
    sec.ceilingheight = s.ceiling;
    sec.floorpic = rworld::flatName(s.floorcolour);
    sec.ceilingpic = s.sky.empty() ? rworld::flatName(s.ceilingcolour) : "F_SKY1";
    sec.lightlevel = scene.lightlevel - (scene.alternatelight && (i & 1) ? 16 : 0);
    const int n = m.addSector(sec);
    const bool last = i + 1 == scene.slabs.size();
    const int eastpiece = last ? 16 : scene.innerpiece;
    const int westpiece = i == 0 ? 0 : scene.innerpiece;
    const int hw = scene.halfwidth;
    std::vector<wadwriter::MapVertex> points;
    // West edge northward, then the east edge southward.
    for (int y = -hw; y <= hw; y += westpiece ? westpiece : 2 * hw) points.push_back({west, y});
    for (int y = hw; y >= -hw; y -= eastpiece ? eastpiece : 2 * hw) points.push_back({s.depth, y});
    m.addPolygon(n, points, "WALL");
    west = s.depth;
  }
  for (auto& line : m.lines) {
    if (line.back < 0) continue;
    line.flags |= scene.lineflags;
    for (int side : {line.front, line.back}) {
      m.sides[static_cast<size_t>(side)].top = scene.upper;
      m.sides[static_cast<size_t>(side)].bottom = scene.lower;
    }
  }
  return m;
}

void setScene(rworld::World& w, const Scene& scene) {
  w.setTextures({rworld::solidTexture("WALL", static_cast<uint8_t>(scene.wallcolour)),
                 rworld::bandedTexture("UP", kUpperTop, kUpperBottom),
                 rworld::bandedTexture("LOW", kLowerTop, kLowerBottom)});
  w.setMap(buildMap(scene));
}

// Row r of a view: where it samples, in rows from the view's centre, lies
// exactly on r. The model keeps the renderer's rounding rules: a wall
// starts at the first row at or below its projected top and ends at the
// last row at or above its projected bottom.
struct ColumnModel {
  std::vector<int> rows;
  double margin = 1.0;  // the closest any edge came to a whole row

  void edge(double v) { margin = std::min(margin, std::fabs(v - std::round(v))); }
  // A texture row close to a band edge (a multiple of 32) is undecided too.
  void band(double r) { margin = std::min(margin, std::fabs(r - 32.0 * std::round(r / 32.0))); }
};

ColumnModel modelColumn(const Scene& scene, int viewheight, double projy) {
  ColumnModel col;
  col.rows.assign(static_cast<size_t>(viewheight), -1);
  const double cy = viewheight / 2;
  const double vz = scene.eyez;
  int ceilingclip = -1, floorclip = viewheight;
  auto fill = [&](int from, int to, auto colour) {
    for (int y = std::max(from, 0); y <= to && y < viewheight; ++y) col.rows[static_cast<size_t>(y)] = colour(y);
  };
  for (size_t k = 0; k < scene.slabs.size(); ++k) {
    const Slab& s = scene.slabs[k];
    const double scale = projy / s.depth;
    const double top = cy - (s.ceiling - vz) * scale;
    const double bottom = cy + (vz - s.floor) * scale;
    col.edge(top);
    col.edge(bottom);
    const int yl = std::max(static_cast<int>(std::ceil(top)), ceilingclip + 1);
    const int yh = std::min(static_cast<int>(std::floor(bottom)), floorclip - 1);
    const int ceilingcolour = s.sky.empty() ? s.ceilingcolour : -2;  // -2: sky, filled by the caller
    fill(ceilingclip + 1, std::min(yl - 1, floorclip - 1), [&](int) { return ceilingcolour; });
    fill(std::max(yh + 1, ceilingclip + 1), floorclip - 1, [&](int) { return s.floorcolour; });
    if (k + 1 == scene.slabs.size()) {
      fill(yl, yh, [&](int) { return scene.wallcolour; });
      break;
    }
    const Slab& next = scene.slabs[k + 1];
    // Texture row of screen row y for a texture whose row 0 sits at world
    // height `anchor`.
    auto texrow = [&](double anchor, int y) { return anchor - vz + (y - cy) / scale; };
    const bool skyabove = !s.sky.empty() && !next.sky.empty();
    if (next.ceiling < s.ceiling && !skyabove) {
      const double edge = cy - (next.ceiling - vz) * scale;
      col.edge(edge);
      const int mid = std::min(static_cast<int>(std::floor(edge)), floorclip - 1);
      const double anchor = (scene.lineflags & ML_DONTPEGTOP) ? s.ceiling : next.ceiling + 64;
      if (mid >= yl) {
        fill(yl, mid, [&](int y) {
          const double r = texrow(anchor, y);
          col.band(r);
          const int tr = static_cast<int>(std::floor(r)) & 63;
          return tr < 32 ? scene.uppertop : scene.upperbottom;
        });
        ceilingclip = mid;
      } else {
        ceilingclip = yl - 1;
      }
    } else {
      ceilingclip = yl - 1;
    }
    if (next.floor > s.floor) {
      const double edge = cy + (vz - next.floor) * scale;
      col.edge(edge);
      const int mid = std::max(static_cast<int>(std::ceil(edge)), ceilingclip + 1);
      const double anchor = (scene.lineflags & ML_DONTPEGBOTTOM) ? s.ceiling : next.floor;
      if (mid <= yh) {
        fill(mid, yh, [&](int y) {
          const double r = texrow(anchor, y);
          col.band(r);
          const int tr = static_cast<int>(std::floor(r)) & 63;
          return tr < 32 ? scene.lowertop : scene.lowerbottom;
        });
        floorclip = mid;
      } else {
        floorclip = yh + 1;
      }
    } else {
      floorclip = yh + 1;
    }
  }
  return col;
}

// The vertical projection of a view of that width in a mode.
double projectionY(int viewwidth, int width, int height) {
  return static_cast<double>(static_cast<int64_t>(viewwidth / 2) * height * 320 / 200 / width);
}

// Compares the view whose top-left pixel is (x0, y0) with the model.
void expectView(const rworld::World& w, const Scene& scene, int x0, int y0, int vw, int vh, const char* what) {
  const ColumnModel col = modelColumn(scene, vh, projectionY(vw, vid.width, vid.height));
  ASSERT_GT(col.margin, 0.01) << what << ": the scene puts an edge too close to a whole row to be decided";
  int wrong = 0;
  for (int y = 0; y < vh; ++y) {
    for (int x = 0; x < vw; ++x) {
      const int got = w.pixel(x0 + x, y0 + y);
      const int want = col.rows[static_cast<size_t>(y)];
      if (want >= 0 && got != want && wrong++ < 8)
        ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << got << ", expected " << want;
    }
  }
  EXPECT_EQ(wrong, 0) << what;
}

Scene oneSidedRoom() {
  Scene s;
  s.slabs = {{192, 0, 100, 20, 30, ""}};
  return s;
}

Scene stepScene(int flags) {
  Scene s;
  s.slabs = {{128, 0, 100, 20, 30, ""}, {320, 24, 96, 21, 31, ""}};
  s.lineflags = flags;
  return s;
}

TEST(RenderFrame, OneSidedRoomPartitionsEveryColumnIntoCeilingWallFloor) {
  rworld::World w;
  const Scene scene = oneSidedRoom();
  setScene(w, scene);
  w.setMode(320, 200);
  w.render(w.placePlayer(0, 0, scene.eyez, 0));
  expectView(w, scene, 0, 0, 320, 200, "320x200");
  // Spelled out once: ceiling rows 0..50, wall 51..134, floor 135..199.
  EXPECT_EQ(w.pixel(160, 50), 30);
  EXPECT_EQ(w.pixel(160, 51), 10);
  EXPECT_EQ(w.pixel(160, 134), 10);
  EXPECT_EQ(w.pixel(160, 135), 20);
}

TEST(RenderFrame, SameRoomInEveryModeAndSplit) {
  struct Case {
    int width, height, split;
  };
  const Case cases[] = {{320, 200, 0}, {640, 400, 0}, {1024, 768, 0}, {320, 200, 1},
                        {640, 400, 1}, {320, 200, 2}, {640, 400, 3}};
  const Scene scene = oneSidedRoom();
  for (const Case& c : cases) {
    rworld::World w;
    setScene(w, scene);
    for (int i = 0; i < 4; ++i) consoleplayer[i] = displayplayer[i] = i;
    w.setMode(c.width, c.height, c.split);
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " split " +
                             std::to_string(c.split);
    std::memset(w.frame.data(), 255, w.frame.size());
    if (c.split == 0) {
      w.render(w.placePlayer(0, 0, scene.eyez, 0), ylookup, 255, false);
      expectView(w, scene, 0, 0, c.width, c.height, what.c_str());
    } else if (c.split == 1) {
      ASSERT_EQ(viewwidth, c.width);
      ASSERT_EQ(viewheight, c.height / 2);
      w.render(w.placePlayer(0, 0, scene.eyez, 0, 0), ylookup1, 255, false);
      w.render(w.placePlayer(0, 0, scene.eyez, 0, 1), ylookup2, 255, false);
      expectView(w, scene, 0, 0, viewwidth, viewheight, (what + " top").c_str());
      expectView(w, scene, 0, c.height / 2, viewwidth, viewheight, (what + " bottom").c_str());
    } else {
      ASSERT_EQ(viewwidth, c.width / 2);
      ASSERT_EQ(viewheight, c.height / 2);
      for (int q = 0; q < 4; ++q) w.render(w.placePlayer(0, 0, scene.eyez, 0, q), ylookup4[q], 255, false);
      for (int q = 0; q < 4; ++q)
        expectView(w, scene, (q & 1) * viewwidth, (q >> 1) * viewheight, viewwidth, viewheight,
                   (what + " quadrant " + std::to_string(q)).c_str());
    }
  }
  for (int i = 0; i < 4; ++i) consoleplayer[i] = displayplayer[i] = 0;
  cv_splitscreen.value = 0;
}

TEST(RenderFrame, StepDrawsUpperAndLowerWallsWithEveryPegging) {
  for (int flags : {0, int{ML_DONTPEGTOP}, int{ML_DONTPEGBOTTOM}, ML_DONTPEGTOP | ML_DONTPEGBOTTOM}) {
    rworld::World w;
    const Scene scene = stepScene(flags);
    setScene(w, scene);
    w.setMode(320, 200);
    w.render(w.placePlayer(0, 0, scene.eyez, 0));
    expectView(w, scene, 0, 0, 320, 200, ("flags " + std::to_string(flags)).c_str());
  }
  // The pegging is visible: pegged upper walls show the texture's bottom
  // half, unpegged ones its top half; pegged lower walls start at the
  // texture's top.
  rworld::World w;
  setScene(w, stepScene(0));
  w.setMode(320, 200);
  w.render(w.placePlayer(0, 0, 41, 0));
  EXPECT_EQ(w.pixel(100, 29), kUpperBottom);
  EXPECT_EQ(w.pixel(100, 130), kLowerTop);
  setScene(w, stepScene(ML_DONTPEGTOP | ML_DONTPEGBOTTOM));
  w.render(w.placePlayer(0, 0, 41, 0));
  EXPECT_EQ(w.pixel(100, 29), kUpperTop);
  EXPECT_EQ(w.pixel(100, 150), kLowerBottom);
}

TEST(RenderFrame, MoreThanThreeHundredDrawsegsDrawTheSameFrameAsOneSlab) {
  Scene many;
  many.alternatelight = true;  // neighbours differ, so every line is a drawseg
  many.halfwidth = 3000;
  many.innerpiece = 0;
  for (int i = 1; i <= 300; ++i) many.slabs.push_back({8 * i, 0, 100, 20, 30, ""});
  Scene one = many;
  one.slabs = {many.slabs.back()};
  rworld::World reference;
  setScene(reference, one);
  reference.setMode(320, 200);
  reference.render(reference.placePlayer(0, 0, one.eyez, 0));
  expectView(reference, one, 0, 0, 320, 200, "one deep slab");
  const std::vector<uint8_t> wanted = reference.frame;

  rworld::World w;
  setScene(w, many);
  w.setMode(320, 200);
  w.render(w.placePlayer(0, 0, many.eyez, 0));
  const int count = static_cast<int>(ds_p - drawsegs);
  ASSERT_GE(count, 300);
  // Earlier records survived every growth: the 299 lines between slabs come
  // first, front to back, each across the whole view, nearer ones larger.
  for (int i = 1; i < 299; ++i) {
    EXPECT_LT(drawsegs[i].scale1, drawsegs[i - 1].scale1) << "drawseg " << i;
    EXPECT_EQ(drawsegs[i].x1, 0);
    EXPECT_EQ(drawsegs[i].x2, 319);
    EXPECT_GT(drawsegs[i].curline->v1->x, drawsegs[i - 1].curline->v1->x) << "drawseg " << i;
  }
  EXPECT_TRUE(w.frame == wanted) << "300 slabs draw a different frame";
}

TEST(RenderFrame, SkyShowsTheSkyTextureUndarkenedAtItsColumnAngle) {
  // A dark square room so large that its walls stay near the horizon in
  // every direction: rows 0..50 are sky wherever the eye looks.
  rworld::World w;
  wadwriter::Map m;
  wadwriter::MapSector sec;
  sec.ceilingheight = 100;
  sec.floorpic = rworld::flatName(20);
  sec.ceilingpic = "F_SKY1";
  sec.lightlevel = 0;
  m.addRect(m.addSector(sec), -4096, -4096, 4096, 4096, "WALL");
  w.setTextures({rworld::solidTexture("WALL", 10),
                 {"SKY1", 256, 128, [](int c, int r) { return static_cast<uint8_t>(r < 70 ? 64 + c / 32 : 96 + c / 32); }}});
  w.setMap(m);
  const int eyez = 41;
  skytexture = 2;
  // Every light table but the first turns colours around.
  w.setColormap([](int n, int c) { return static_cast<uint8_t>(n == 0 ? c : c ^ 0x80); });
  w.setMode(320, 200);
  for (double degrees : {0.0, 100.0, 271.5}) {
    w.render(w.placePlayer(0, 0, eyez, degrees));
    const Angle view = players[0].mo->angle;
    for (int x = 0; x < 320; ++x) {
      const int column = static_cast<int>(((xtoviewangle[x] + view) >> 22) & 255);
      for (int y = 0; y <= 50; ++y) {
        // Texture row 100 + (y - 100) / 2: the band changes at row 70.
        const int want = (y < 40 ? 64 : 96) + column / 32;
        ASSERT_EQ(w.pixel(x, y), want) << "sky at (" << x << ", " << y << ") facing " << degrees;
      }
    }
    // The walls of the same room are darkened.
    EXPECT_NE(w.pixel(0, 100), 10);
  }
  skytexture = 0;
}

// With light table n painting every colour n, each pixel shows the table
// the renderer chose for it: walls and floors grow darker with distance and
// with a darker sector, and full light never fades.
TEST(RenderFrame, DistanceAndSectorLightDarkenWallsAndFloors) {
  rworld::World w;
  w.setColormap([](int n, int c) { return static_cast<uint8_t>(n < 32 ? n : c); });
  const int lights[] = {80, 160, 255};
  const int depths[] = {128, 256, 1024};
  int walltable[3][3], neartable[3][3], fartable[3][3];
  for (int li = 0; li < 3; ++li) {
    for (int di = 0; di < 3; ++di) {
      Scene scene;
      scene.slabs = {{depths[di], 0, 100, 20, 30, ""}};
      scene.lightlevel = lights[li];
      setScene(w, scene);
      w.setMode(320, 200);
      w.render(w.placePlayer(0, 0, scene.eyez, 0));
      walltable[li][di] = w.pixel(160, 100);
      neartable[li][di] = w.pixel(160, 199);
      // The floor row just below the wall's foot, farthest from the eye.
      fartable[li][di] = w.pixel(160, 100 + scene.eyez * 160 / depths[di] + 2);
    }
  }
  for (int li = 0; li < 3; ++li) {
    SCOPED_TRACE("light " + std::to_string(lights[li]));
    for (int di = 1; di < 3; ++di) EXPECT_GE(walltable[li][di], walltable[li][di - 1]);
    for (int di = 0; di < 3; ++di) EXPECT_GE(fartable[li][di], neartable[li][di]);
  }
  for (int di = 0; di < 3; ++di) {
    SCOPED_TRACE("depth " + std::to_string(depths[di]));
    EXPECT_GT(walltable[0][di], walltable[1][di]);
    EXPECT_GE(walltable[1][di], walltable[2][di]);
    EXPECT_EQ(walltable[2][di], 0);
    EXPECT_EQ(neartable[2][di], 0);
    EXPECT_EQ(fartable[2][di], 0);
  }
  // Visibly: at light 160 the far wall and the far floor are several tables
  // darker than near ones; at light 80 the far wall is nearly black.
  EXPECT_GE(walltable[1][2] - walltable[1][0], 8);
  EXPECT_GE(fartable[1][2] - neartable[1][2], 8);
  EXPECT_GE(walltable[0][2], 28);
  // One light level (16) is four tables where nothing clamps.
  Scene brighter;
  brighter.slabs = {{256, 0, 100, 20, 30, ""}};
  brighter.lightlevel = 176;
  setScene(w, brighter);
  w.render(w.placePlayer(0, 0, brighter.eyez, 0));
  EXPECT_EQ(walltable[1][1] - w.pixel(160, 100), 4);
  // The player's extra light brightens by whole levels.
  brighter.lightlevel = 160;
  setScene(w, brighter);
  Player* p = w.placePlayer(0, 0, brighter.eyez, 0);
  p->extralight = 1;
  w.render(p);
  EXPECT_EQ(walltable[1][1] - w.pixel(160, 100), 4);
  // A reduced view draws the same wall smaller but no darker.
  w.setMode(320, 200, 0, 8);
  w.render(w.placePlayer(0, 0, brighter.eyez, 0));
  EXPECT_EQ(w.pixel(viewwindowx + viewwidth / 2, viewwindowy + viewheight / 2), walltable[1][1]);
}

// Walls along the y axis are one light level brighter and walls along the x
// axis one darker than their sector, so corners stand out.
TEST(RenderFrame, WallsAlongTheAxesDifferByTwoLightLevels) {
  rworld::World w;
  w.setColormap([](int n, int c) { return static_cast<uint8_t>(n < 32 ? n : c); });
  wadwriter::Map m;
  wadwriter::MapSector sec;
  sec.ceilingheight = 100;
  sec.floorpic = rworld::flatName(20);
  sec.ceilingpic = rworld::flatName(30);
  sec.lightlevel = 128;
  m.addRect(m.addSector(sec), -256, -256, 256, 256, "WALL");
  w.setTextures({rworld::solidTexture("WALL", 10)});
  w.setMap(m);
  w.setMode(320, 200);
  // Facing the north-east corner: the north wall fills the left half, the
  // east wall the right half, mirrored column for column.
  w.render(w.placePlayer(0, 0, 41, 45));
  for (int x : {20, 60, 120}) {
    const int north = w.pixel(x, 100), east = w.pixel(319 - x, 100);
    EXPECT_GE(north - east, 7) << "column " << x;
    EXPECT_LE(north - east, 9) << "column " << x;
  }
}

TEST(RenderFrame, LowerStartsWhereTheFloorPlaneEnds) {
  // Two slabs of equal heights but different flats: the line between them
  // has no wall, and the floor changes colour at the row where the line
  // projects.
  Scene scene;
  scene.slabs = {{100, 0, 100, 20, 30, ""}, {400, 0, 100, 22, 32, ""}};
  rworld::World w;
  setScene(w, scene);
  w.setMode(640, 400);
  w.render(w.placePlayer(0, 0, scene.eyez, 0));
  expectView(w, scene, 0, 0, 640, 400, "flat change");
}

}  // namespace

namespace {

int countVisplanes() {
  int n = 0;
  for (Visplane* chain : visplanes)
    for (Visplane* pl = chain; pl; pl = pl->next) ++n;
  return n;
}

TEST(RenderFrame, IdenticalSidesMakeNoWallAndNoPlaneSplit) {
  Scene split;
  split.slabs = {{100, 0, 100, 20, 30, ""}, {192, 0, 100, 20, 30, ""}};
  Scene whole = oneSidedRoom();
  rworld::World a, b;
  setScene(a, split);
  a.setMode(320, 200);
  a.render(a.placePlayer(0, 0, split.eyez, 0));
  const std::vector<uint8_t> splitframe = a.frame;
  for (DrawSeg* ds = drawsegs; ds < ds_p; ++ds) EXPECT_EQ(ds->curline->v1->x, 192 * FRACUNIT) << "only the far wall";
  const int splitplanes = countVisplanes();
  setScene(b, whole);
  b.setMode(320, 200);
  b.render(b.placePlayer(0, 0, whole.eyez, 0));
  EXPECT_TRUE(splitframe == b.frame);
  EXPECT_EQ(splitplanes, countVisplanes());
}

TEST(RenderFrame, DrawingChangesNoPlayState) {
  rworld::World w;
  const Scene scene = stepScene(0);
  setScene(w, scene);
  w.setMode(320, 200);
  Player* p = w.placePlayer(0, 0, scene.eyez, 30);
  p->mo->flags = MF_SOLID | MF_SHOOTABLE | MF_NOSECTOR;
  const MapObject body = *p->mo;
  const Player player = *p;
  std::vector<Sector> before = w.sectorstore;
  w.render(p);
  EXPECT_EQ(std::memcmp(&body, p->mo, sizeof body), 0) << "the body changed";
  EXPECT_EQ(std::memcmp(&player, p, sizeof player), 0) << "the player changed";
  // Nor does it keep an uncounted pointer to the body past the view.
  EXPECT_EQ(viewmobj, nullptr);
  EXPECT_EQ(R_ViewerMobj(), nullptr);
  for (size_t i = 0; i < before.size(); ++i) {
    // The renderer keeps only its own colour-map choice in the sector.
    before[i].extra_colormap = w.sectorstore[i].extra_colormap;
    before[i].validcount = w.sectorstore[i].validcount;
    EXPECT_EQ(std::memcmp(&before[i], &w.sectorstore[i], sizeof(Sector)), 0) << "sector " << i;
  }
}

TEST(RenderFrame, RowsUnderTheConsoleAreNeverDrawn) {
  rworld::World w;
  const Scene scene = oneSidedRoom();
  setScene(w, scene);
  w.setMode(320, 200);
  con_clipviewtop = 60;  // below the wall's top row (51)
  w.render(w.placePlayer(0, 0, scene.eyez, 0));
  con_clipviewtop = -1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const int want = y <= 60 ? 255 : (y <= 134 ? 10 : 20);
      ASSERT_EQ(w.pixel(x, y), want) << x << "," << y;
    }
}

TEST(RenderFrame, MalformedTreesEndTheWalkWithoutHarm) {
  rworld::World w;
  Scene scene;
  scene.innerpiece = 0;
  for (int i = 1; i <= 6; ++i) scene.slabs.push_back({64 * i, 4 * i, 120, 20 + i, 30 + i, ""});
  setScene(w, scene);
  w.setMode(320, 200);
  ASSERT_GT(numnodes, 3);
  // Children that point back up the tree, at themselves, or past the end.
  nodes[0].children[0] = static_cast<uint16_t>(numnodes - 1);
  nodes[numnodes - 1].children[1] = static_cast<uint16_t>(numnodes - 1);
  nodes[1].children[0] = static_cast<uint16_t>(numnodes + 100);
  nodes[1].children[1] = static_cast<uint16_t>(NF_SUBSECTOR | 0x7000);
  w.render(w.placePlayer(0, 0, 41, 0));
  // No nodes at all: subsector 0 is drawn.
  numnodes = 0;
  w.render(w.placePlayer(0, 0, 41, 0));
  EXPECT_EQ(sscount, 1);
}

}  // namespace

namespace {

// The same scenes through the real path: map lumps from the map writer, the
// level loader, textures composed from an archive's patches.
TEST(RenderFrame, LoadedLevelsDrawLikeGeneratedOnes) {
  rworld::World w;  // light tables and the flats archive
  harness::TempDir dir;
  gamemode = 2;
  for (const bool step : {false, true}) {
    Scene scene = step ? stepScene(ML_DONTPEGBOTTOM) : oneSidedRoom();
    // Every wall texture of the archive is the writer's one-colour patch.
    scene.wallcolour = scene.uppertop = scene.upperbottom = scene.lowertop = scene.lowerbottom = 100;
    wadwriter::Archive archive;
    wadwriter::addTextures(archive, {"WALL", "UP", "LOW"});
    // The player who spawns at the start sets the status bar's palette
    // back once an earlier level (of this test or another) has shown it.
    archive.add("PLAYPAL", wadwriter::makePlaypal(wadwriter::makeBasePalette()));
    wadwriter::Map m = buildMap(scene);
    m.addThing(0, 0, 1);
    wadwriter::addMap(archive, "MAP01", m);
    const std::string path = dir.file(step ? "step.wad" : "room.wad");
    ASSERT_TRUE(archive.write(path));
    ASSERT_EQ(P_SetupLevel(1, 1, 0, path.c_str()), 1);
    w.setMode(320, 200);
    w.render(w.placePlayer(0, 0, scene.eyez, 0));
    expectView(w, scene, 0, 0, 320, 200, step ? "loaded step" : "loaded room");
  }
}

}  // namespace

namespace {

TEST(RenderFrame, TallSkiesSitHigherAndWrapByTheirHeight) {
  rworld::World w;
  harness::TempDir dir;
  gamemode = 2;
  struct Case {
    int height;
    int mode;
    Fixed mid;
  };
  const Case cases[] = {{128, 0, 100 * FRACUNIT}, {200, 1, 200 * FRACUNIT}};
  for (const Case& c : cases) {
    wadwriter::Archive archive;
    wadwriter::addTextures(archive, {"WALL", "SKY1"}, 256, c.height);
    archive.marker("F_START").add("FLOOR", wadwriter::makeFlat(3)).add("CEIL", wadwriter::makeFlat(4)).marker("F_END");
    wadwriter::addMap(archive, "MAP01", wadwriter::makeRoomMap());
    const std::string path = dir.file("sky" + std::to_string(c.height) + ".wad");
    ASSERT_TRUE(archive.write(path));
    ASSERT_EQ(P_SetupLevel(1, 1, 0, path.c_str()), 1);
    w.setMode(320, 200);
    EXPECT_EQ(skytexture, 2);
    EXPECT_EQ(skymode, c.mode);
    EXPECT_EQ(skytexturemid, c.mid);
    EXPECT_EQ(skycolfunc, c.mode ? R_DrawSkyColumn_8 : R_DrawColumn_8);
    // A full 320x200 view draws weapon sprites 1:1, so the sky is drawn at
    // half that scale, or at full scale when tall.
    EXPECT_EQ(pspriteyscale, FRACUNIT);
    EXPECT_EQ(skyscale, c.mode ? FRACUNIT : FRACUNIT / 2);
  }
}

}  // namespace

namespace {

TEST(RenderFrame, SpriteClipRowsSurviveTheGrowthOfTheOpenings) {
  // Descending floors and rising ceilings: every line keeps a bottom and a
  // top silhouette, 2 x 320 opening entries each, far past the first 16384.
  Scene stairs;
  stairs.innerpiece = 0;
  stairs.halfwidth = 4000;
  stairs.eyez = 250;
  for (int i = 1; i <= 200; ++i) stairs.slabs.push_back({16 * i, 200 - i, 300 + i, 20 + i % 2, 30 + i % 2, ""});
  rworld::World w;
  setScene(w, stairs);
  w.setMode(320, 200);
  w.render(w.placePlayer(0, 0, stairs.eyez, 0));
  ASSERT_GT(lastopening, 16384);
  int checked = 0;
  for (DrawSeg* ds = drawsegs + 1; ds < ds_p && ds->curline->v1->x < 200 * 16 * FRACUNIT; ++ds) {
    const DrawSeg* prev = ds - 1;
    ASSERT_EQ(ds->silhouette, SIL_BOTH);
    const int16_t* top = R_DrawSegColumns(ds, ds->sprtopclip);
    const int16_t* bottom = R_DrawSegColumns(ds, ds->sprbottomclip);
    const int16_t* prevtop = R_DrawSegColumns(prev, prev->sprtopclip);
    const int16_t* prevbottom = R_DrawSegColumns(prev, prev->sprbottomclip);
    ASSERT_TRUE(top && bottom && prevtop && prevbottom);
    for (int x = ds->x1; x <= ds->x2; ++x) {
      if (x < prev->x1 || x > prev->x2) continue;
      // Farther lines see the open rows only narrow.
      ASSERT_GE(top[x - ds->x1], prevtop[x - prev->x1]) << "drawseg " << (ds - drawsegs) << " column " << x;
      ASSERT_LE(bottom[x - ds->x1], prevbottom[x - prev->x1]) << "drawseg " << (ds - drawsegs) << " column " << x;
      ASSERT_GE(top[x - ds->x1], -1);
      ASSERT_LE(bottom[x - ds->x1], 200);
      ++checked;
    }
  }
  EXPECT_GT(checked, 100 * 320);
  for (uint8_t p : w.frame) ASSERT_NE(p, 255);
}

}  // namespace

namespace {

TEST(RenderFrame, ShortFlatLumpsDrawAsPaddedSquares) {
  // A 64-byte flat counts as 64 x 64: its 64 bytes are row 0, the rest 0.
  rworld::World w;
  wadwriter::Map m;
  wadwriter::MapSector sec;
  sec.floorpic = "SHORT";
  sec.ceilingpic = "SHORT";
  m.addRect(m.addSector(sec), -512, -512, 512, 512, "WALL");
  w.setTextures({rworld::solidTexture("WALL", 10)});
  w.setMap(m);
  w.setMode(320, 200);
  w.render(w.placePlayer(0, 0, 41, 10));
  int nines = 0, zeros = 0;
  for (uint8_t p : w.frame) {
    ASSERT_TRUE(p == 9 || p == 0 || p == 10) << int{p};
    nines += p == 9;
    zeros += p == 0;
  }
  EXPECT_GT(nines, 0);
  EXPECT_GT(zeros, nines);
}

}  // namespace

namespace {

TEST(RenderFrame, ThreeDFloorBandsLightTheSectorPlanes) {
  if (!l_MainZone) l_MainZone = ZP_NewZone(8u << 20);
  rworld::World w;
  const Scene scene = oneSidedRoom();
  setScene(w, scene);
  w.setMode(320, 200);
  Fixed top = 20 * FRACUNIT, bottom = 10 * FRACUNIT;
  int16_t light = 48;
  FakeFloor slab{};
  slab.topheight = &top;
  slab.bottomheight = &bottom;
  slab.toplightlevel = &light;
  slab.flags = FF_EXISTS;
  slab.model = 0;
  Sector& room = w.sectorstore[0];
  room.ffloors = &slab;
  room.moved = 1;
  w.render(w.placePlayer(0, 0, scene.eyez, 0));
  EXPECT_EQ(room.moved, 0);
  ASSERT_EQ(room.numlights, 2);
  int floors = 0, ceilings = 0;
  for (Visplane* chain : visplanes)
    for (Visplane* pl = chain; pl; pl = pl->next) {
      if (pl->picnum == room.floorpic && pl->minx <= pl->maxx) {
        EXPECT_EQ(pl->lightlevel, 48) << "the floor lies under the slab";
        ++floors;
      }
      if (pl->picnum == room.ceilingpic && pl->minx <= pl->maxx) {
        EXPECT_EQ(pl->lightlevel, 160) << "the ceiling lies above it";
        ++ceilings;
      }
    }
  EXPECT_GT(floors, 0);
  EXPECT_GT(ceilings, 0);
  room.ffloors = nullptr;
}

}  // namespace

namespace {

TEST(RenderFrame, WallsChangeLightWhereA3DFloorBandCrossesThem) {
  if (!l_MainZone) l_MainZone = ZP_NewZone(8u << 20);
  // Light table n adds n to the colour, so each table shows.
  auto draw = [](bool withslab) {
    rworld::World w;
    const Scene scene = oneSidedRoom();
    setScene(w, scene);
    w.setColormap([](int n, int c) { return static_cast<uint8_t>(c + n); });
    w.setMode(320, 200);
    static Fixed top, bottom;
    static int16_t light;
    static FakeFloor slab;
    top = 20 * FRACUNIT;
    bottom = 10 * FRACUNIT;
    light = 48;
    slab = FakeFloor{};
    slab.topheight = &top;
    slab.bottomheight = &bottom;
    slab.toplightlevel = &light;
    slab.flags = FF_EXISTS;
    if (withslab) {
      w.sectorstore[0].ffloors = &slab;
      w.sectorstore[0].moved = 1;
    }
    w.render(w.placePlayer(0, 0, scene.eyez, 0));
    std::vector<uint8_t> column;
    for (int y = 0; y < 200; ++y) column.push_back(w.pixel(160, y));
    w.sectorstore[0].ffloors = nullptr;
    return column;
  };
  const std::vector<uint8_t> plain = draw(false), banded = draw(true);
  // The wall spans rows 51..134; the band's top projects to row 117.5.
  for (int y = 51; y <= 117; ++y) EXPECT_EQ(banded[y], plain[y]) << "row " << y;
  for (int y = 118; y <= 134; ++y) {
    EXPECT_NE(banded[y], plain[y]) << "row " << y;
    EXPECT_EQ(banded[y], banded[118]) << "row " << y;
  }
}

}  // namespace

namespace {

TEST(RenderFrame, ThreeDFloorFacesCollectTheirOpenRows) {
  if (!l_MainZone) l_MainZone = ZP_NewZone(8u << 20);
  rworld::World w;
  const Scene scene = oneSidedRoom();
  setScene(w, scene);
  w.setMode(320, 200);
  Fixed top = 20 * FRACUNIT, bottom = 10 * FRACUNIT;
  int16_t light = 48, toppic = 5, bottompic = 6;
  Fixed zero = 0;
  FakeFloor slab{};
  slab.topheight = &top;
  slab.bottomheight = &bottom;
  slab.toplightlevel = &light;
  slab.toppic = &toppic;
  slab.bottompic = &bottompic;
  slab.topxoffs = slab.topyoffs = slab.bottomxoffs = slab.bottomyoffs = &zero;
  slab.flags = static_cast<int32_t>(FF_EXISTS) | FF_RENDERPLANES;
  w.sectorstore[0].ffloors = &slab;
  w.sectorstore[0].moved = 1;
  w.render(w.placePlayer(0, 0, scene.eyez, 0));
  std::vector<Visplane*> faces;
  for (Visplane* chain : visplanes)
    for (Visplane* pl = chain; pl; pl = pl->next)
      if (pl->ffloor == &slab) faces.push_back(pl);
  // Seen from above only its top face shows, from the wall's foot of the
  // face (row 117.5) down to the bottom of the view.
  ASSERT_EQ(faces.size(), 1u);
  const Visplane* face = faces[0];
  EXPECT_EQ(face->picnum, 5);
  EXPECT_EQ(face->height, 20 * FRACUNIT);
  EXPECT_EQ(face->lightlevel, 160);  // lit by the band above it
  EXPECT_EQ(face->minx, 0);
  EXPECT_EQ(face->maxx, 319);
  for (int x = 0; x < 320; ++x) {
    ASSERT_EQ(face->top[x], 118) << x;
    ASSERT_EQ(face->bottom[x], 199) << x;
  }
  w.sectorstore[0].ffloors = nullptr;
}

}  // namespace

namespace {

TEST(RenderFrame, ThreeDFloorSidesAlongATwoSidedWallAreListed) {
  if (!l_MainZone) l_MainZone = ZP_NewZone(8u << 20);
  struct Case {
    int32_t flags;
    bool frontfloor;  // the 3D floor belongs to the near sector instead
    int listed;
  };
  const Case cases[] = {
      {0x1 | 0x4, false, 1},           // a far 3D floor with sides shows them
      {0x1 | 0x4 | 0x8000, false, 0},  // ... unless they face the other way
      {0x1, false, 0},                 // no sides
      {0x1 | 0x4, true, 0},            // a near one shows its sides only with 0x4000
      {0x1 | 0x4 | 0x4000, true, 1},
  };
  for (const Case& c : cases) {
    rworld::World w;
    Scene scene = stepScene(0);
    setScene(w, scene);
    w.sectorstore[0].tag = 1;
    w.sectorstore[1].tag = 2;
    Fixed top = 60 * FRACUNIT, bottom = 40 * FRACUNIT;
    FakeFloor slab{};
    slab.topheight = &top;
    slab.bottomheight = &bottom;
    slab.flags = c.flags;
    w.sectorstore[c.frontfloor ? 0 : 1].ffloors = &slab;
    w.setMode(320, 200);
    w.render(w.placePlayer(0, 0, scene.eyez, 0));
    int lines = 0;
    for (DrawSeg* ds = drawsegs; ds < ds_p; ++ds) {
      if (ds->curline->v1->x != 128 * FRACUNIT) continue;
      ++lines;
      EXPECT_EQ(ds->numthicksides, c.listed) << c.flags;
      if (c.listed) {
        EXPECT_EQ(ds->thicksides[0], &slab);
      }
      ASSERT_NE(ds->thicksidecol, DS_NONE);
      // Texture columns of the sides run along the wall.
      const int16_t* cols = R_DrawSegColumns(ds, ds->thicksidecol);
      for (int x = ds->x1; x < ds->x2; ++x) ASSERT_LE(cols[x - ds->x1], cols[x + 1 - ds->x1]);
    }
    EXPECT_GT(lines, 0);
    w.sectorstore[c.frontfloor ? 0 : 1].ffloors = nullptr;
  }
}

}  // namespace
