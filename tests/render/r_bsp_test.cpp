// Clip-range algebra and bounding-box culling of the BSP walk, and the
// plane spans and plane splitting of the visplanes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/i_util.h"
#include "render/r_bsp.h"
#include "render/r_data.h"
#include "render/r_draw.h"
#include "render/r_main.h"
#include "render/r_plane.h"
#include "render/r_segs.h"
#include "core/z_zone.h"
#include "render/r_colormap.h"
#include "game/d_player.h"
#include "game/g_game.h"
#include "play/p_mobj.h"

namespace {

void noDraw() {}

// A 320x200 view with its buffers, and a wall that R_StoreWallRange can
// take: every stored range becomes a drawseg whose x1..x2 we read back.
struct ClipTest : testing::Test {
  std::vector<uint8_t> screen;
  Vertex a{100 * FRACUNIT, -100 * FRACUNIT}, b{100 * FRACUNIT, 100 * FRACUNIT};
  Sector sector{};
  Side side{};
  Line line{};
  Seg seg{};

  void SetUp() override {
    screen.assign(320 * 200, 0);
    vid.width = 320;
    vid.height = 200;
    vid.buffer = screen.data();
    vid.bytesperpixel = 1;
    vid.floatscaley = 1.0f;
    graphics_started = 1;
    R_ReclassBuffers(320, 200);
    cv_viewsize.value = 11;
    cv_splitscreen.value = 0;
    R_ExecuteSetViewSize();
    colfunc = basecolfunc = noDraw;
    numtextures = 0;
    sector.ceilingheight = 64 * FRACUNIT;
    sector.heightsec = -1;
    side.sector = &sector;
    line.v1 = &a;
    line.v2 = &b;
    seg.v1 = &b;
    seg.v2 = &a;
    seg.angle = ANG270;
    seg.sidedef = &side;
    seg.linedef = &line;
    seg.frontsector = &sector;
    curline = &seg;
    frontsector = &sector;
    backsector = nullptr;
    viewx = viewy = 0;
    viewz = 32 * FRACUNIT;
    viewangle = 0;
    rw_angle1 = R_PointToAngle(b.x, b.y);
    R_ClearClipSegs();
    R_ClearDrawSegs();
    R_ClearPlanes(nullptr);
    floorplane = ceilingplane = nullptr;
  }

  std::vector<std::pair<int, int>> drawn() {
    std::vector<std::pair<int, int>> out;
    for (DrawSeg* ds = drawsegs; ds < ds_p; ++ds) out.emplace_back(ds->x1, ds->x2);
    R_ClearDrawSegs();
    return out;
  }
  static std::vector<std::pair<int, int>> ranges() {
    std::vector<std::pair<int, int>> out;
    for (SolidSeg* s = solidsegs; s < newend; ++s) out.emplace_back(s->first, s->last);
    return out;
  }
};

constexpr int kLow = -0x7fffffff, kHigh = 0x7fffffff;

TEST_F(ClipTest, SolidAndPassWallsDrawOnlyTheUncoveredColumns) {
  using Pieces = std::vector<std::pair<int, int>>;
  struct Step {
    bool solid;
    int first, last;
    Pieces drawn;
    Pieces ranges;  // after the step
  };
  const Step steps[] = {
      {true, 10, 20, {{10, 20}}, {{kLow, -1}, {10, 20}, {320, kHigh}}},
      {true, 15, 30, {{21, 30}}, {{kLow, -1}, {10, 30}, {320, kHigh}}},
      {true, 40, 50, {{40, 50}}, {{kLow, -1}, {10, 30}, {40, 50}, {320, kHigh}}},
      {false, 0, 60, {{0, 9}, {31, 39}, {51, 60}}, {{kLow, -1}, {10, 30}, {40, 50}, {320, kHigh}}},
      {true, 12, 45, {{31, 39}}, {{kLow, -1}, {10, 50}, {320, kHigh}}},
      {true, 0, 5, {{0, 5}}, {{kLow, 5}, {10, 50}, {320, kHigh}}},
      {true, 6, 9, {{6, 9}}, {{kLow, 50}, {320, kHigh}}},
      {true, 52, 52, {{52, 52}}, {{kLow, 50}, {52, 52}, {320, kHigh}}},
      {true, 300, 319, {{300, 319}}, {{kLow, 50}, {52, 52}, {300, kHigh}}},
      {false, 40, 299, {{51, 51}, {53, 299}}, {{kLow, 50}, {52, 52}, {300, kHigh}}},
      {true, 0, 319, {{51, 51}, {53, 299}}, {{kLow, kHigh}}},
      {true, 100, 200, {}, {{kLow, kHigh}}},
  };
  for (const Step& s : steps) {
    if (s.solid)
      R_ClipSolidWallSegment(s.first, s.last);
    else
      R_ClipPassWallSegment(s.first, s.last);
    SCOPED_TRACE(testing::Message() << (s.solid ? "solid " : "pass ") << s.first << ".." << s.last);
    EXPECT_EQ(drawn(), s.drawn);
    EXPECT_EQ(ranges(), s.ranges);
  }
}

TEST_F(ClipTest, AlternatingColumnsFitTheRangeArray) {
  // Every other column solid: the most ranges a view can hold.
  for (int x = 1; x < 320; x += 2) R_ClipSolidWallSegment(x, x);
  EXPECT_EQ(newend - solidsegs, maxsolidsegs);
  for (int x = 0; x < 320; x += 2) R_ClipSolidWallSegment(x, x);
  EXPECT_EQ(ranges(), (std::vector<std::pair<int, int>>{{kLow, kHigh}}));
}

TEST_F(ClipTest, OddWidthsHoldEveryOtherColumnToo) {
  screen.assign(321 * 200, 0);
  vid.width = 321;
  vid.buffer = screen.data();
  R_ReclassBuffers(321, 200);
  R_ExecuteSetViewSize();
  ASSERT_EQ(viewwidth, 321);
  R_ClearClipSegs();
  R_ClearDrawSegs();
  R_ClearPlanes(nullptr);
  for (int x = 1; x < 321; x += 2) R_ClipSolidWallSegment(x, x);
  EXPECT_EQ(newend - solidsegs, 162);
  R_ReclassBuffers(320, 200);
}

TEST_F(ClipTest, BoxesBehindBesideOrHiddenAreCulled) {
  auto box = [](int top, int bottom, int left, int right) {
    return std::vector<Fixed>{top * FRACUNIT, bottom * FRACUNIT, left * FRACUNIT, right * FRACUNIT};
  };
  struct Case {
    std::vector<Fixed> box;
    int visible;
  };
  const Case cases[] = {
      {box(50, -50, 100, 200), 1},     // ahead
      {box(50, -50, -200, -100), 0},   // behind
      {box(600, 500, 10, 20), 0},      // far to the left, outside the view
      {box(600, 500, 700, 800), 1},    // ahead and left, inside the view
      {box(10, -10, -10, 10), 1},      // the eye inside
      {box(-500, -600, 10, 20), 0},    // far to the right
      {box(5, -5, 1000, 1001), 1},     // a thin sliver straight ahead
  };
  for (const Case& c : cases) EXPECT_EQ(R_CheckBBox(c.box.data()), c.visible) << c.box[0] << "," << c.box[2];
  // Cover the left half of the view: boxes there vanish, the rest stays.
  solidsegs[0].last = 159;
  EXPECT_EQ(R_CheckBBox(box(600, 500, 700, 800).data()), 0);
  EXPECT_EQ(R_CheckBBox(box(-500, -600, 700, 800).data()), 1);
  EXPECT_EQ(R_CheckBBox(box(50, -50, 100, 200).data()), 1);  // straddles the centre
  solidsegs[0].last = 319;
  EXPECT_EQ(R_CheckBBox(box(50, -50, 100, 200).data()), 0);
  EXPECT_EQ(R_CheckBBox(box(10, -10, -10, 10).data()), 1);  // the eye inside, always
}

// ---- Visplanes --------------------------------------------------------------

std::vector<std::tuple<int, int, int>> recorded;
void recordSpan() { recorded.emplace_back(ds_y, ds_x1, ds_x2); }

TEST_F(ClipTest, MakeSpansCoversEachPlaneRowWithMaximalRuns) {
  static uint8_t table[256];
  fixedcolormap = table;
  spanfunc = recordSpan;
  std::mt19937 rng(1234);
  for (int round = 0; round < 40; ++round) {
    Visplane* pl = R_FindPlane(0, 1, 100, 0, 0, nullptr, nullptr);
    currentplane = pl;
    pl->minx = static_cast<int>(rng() % 100);
    pl->maxx = pl->minx + static_cast<int>(rng() % 200);
    for (int x = pl->minx; x <= pl->maxx; ++x) {
      const int kind = static_cast<int>(rng() % 8);
      if (kind == 0) continue;  // unused column
      int t = static_cast<int>(rng() % 200), b = static_cast<int>(rng() % 200);
      if (kind == 1) t = b + 1;  // an empty column that is marked
      else if (t > b) std::swap(t, b);
      pl->top[x] = static_cast<uint16_t>(t);
      pl->bottom[x] = static_cast<uint16_t>(b);
    }
    // The sentinels, then the column walk of the plane drawer.
    pl->top[pl->maxx + 1] = PLANE_UNUSED;
    pl->top[pl->minx - 1] = PLANE_UNUSED;
    recorded.clear();
    for (int x = pl->minx; x <= pl->maxx + 1; ++x)
      R_MakeSpans(x, pl->top[x - 1], pl->bottom[x - 1], pl->top[x], pl->bottom[x]);
    std::set<std::tuple<int, int, int>> got(recorded.begin(), recorded.end());
    ASSERT_EQ(got.size(), recorded.size()) << "a span drawn twice";
    std::set<std::tuple<int, int, int>> want;
    auto covers = [&](int x, int y) {
      return x >= pl->minx && x <= pl->maxx && pl->top[x] != PLANE_UNUSED && pl->top[x] <= y && y <= pl->bottom[x];
    };
    for (int y = 0; y < 200; ++y) {
      for (int x = pl->minx; x <= pl->maxx; ++x) {
        if (!covers(x, y) || covers(x - 1, y)) continue;
        int end = x;
        while (covers(end + 1, y)) ++end;
        want.emplace(y, x, end);
      }
    }
    ASSERT_EQ(got, want) << "round " << round;
  }
  fixedcolormap = nullptr;
  spanfunc = basespanfunc;
}

TEST_F(ClipTest, PlanesSplitWhenColumnsOverlapAndMergeOtherwise) {
  Visplane* pl = R_FindPlane(8 * FRACUNIT, 3, 144, 0, 0, nullptr, nullptr);
  EXPECT_EQ(R_FindPlane(8 * FRACUNIT, 3, 144, 0, 0, nullptr, nullptr), pl);
  EXPECT_NE(R_FindPlane(8 * FRACUNIT, 3, 145, 0, 0, nullptr, nullptr), pl);
  EXPECT_NE(R_FindPlane(8 * FRACUNIT, 3, 144, FRACUNIT, 0, nullptr, nullptr), pl);
  EXPECT_EQ(pl->minx, 320);
  EXPECT_EQ(pl->maxx, -1);

  EXPECT_EQ(R_CheckPlane(pl, 10, 20), pl);
  for (int x = 10; x <= 20; ++x) pl->top[x] = pl->bottom[x] = 50;
  EXPECT_EQ(R_CheckPlane(pl, 21, 30), pl);  // beside the used columns: widened
  EXPECT_EQ(pl->minx, 10);
  EXPECT_EQ(pl->maxx, 30);
  Visplane* split = R_CheckPlane(pl, 15, 40);  // over used columns: a new plane
  ASSERT_NE(split, pl);
  EXPECT_EQ(split->height, pl->height);
  EXPECT_EQ(split->picnum, pl->picnum);
  EXPECT_EQ(split->lightlevel, pl->lightlevel);
  EXPECT_EQ(split->xoffs, pl->xoffs);
  EXPECT_EQ(split->minx, 15);
  EXPECT_EQ(split->maxx, 40);
  for (int x = -1; x <= 320; ++x) ASSERT_EQ(split->top[x], PLANE_UNUSED);
  EXPECT_EQ(pl->maxx, 30);  // the first plane is left as it was

  // Sky planes ignore height and light; 3D-floor planes are never shared.
  skyflatnum = 7;
  Visplane* sky = R_FindPlane(128 * FRACUNIT, 7, 200, 0, 0, nullptr, nullptr);
  EXPECT_EQ(R_FindPlane(300 * FRACUNIT, 7, 96, 0, 0, nullptr, nullptr), sky);
  EXPECT_EQ(sky->height, 0);
  EXPECT_EQ(sky->lightlevel, 0);
  auto* ffloor = reinterpret_cast<FakeFloor*>(&sky);
  Visplane* f1 = R_FindPlane(0, 3, 144, 0, 0, nullptr, ffloor);
  EXPECT_NE(R_FindPlane(0, 3, 144, 0, 0, nullptr, ffloor), f1);
  skyflatnum = 0;

  // A new view hands every plane back; the bounds cover the used columns.
  pl->top[12] = 40;
  pl->bottom[25] = 90;
  pl->top[25] = 60;
  pl->top[26] = pl->bottom[26] = 70;
  R_PlaneBounds(pl);
  EXPECT_EQ(pl->high, 40);
  EXPECT_EQ(pl->low, 90);
  R_ClearPlanes(nullptr);
  for (Visplane* chain : visplanes) EXPECT_EQ(chain, nullptr);
}

TEST_F(ClipTest, TheNewestPlaneOfAKindIsFoundAndHandedBackPlanesComeBackUnused) {
  R_ClearPlanes(nullptr);
  // Planes of many kinds (none the sky), so that the lookup spreads them
  // over its table: each is found again until a split makes a newer one of
  // its kind.
  std::vector<Visplane*> made;
  for (int k = 0; k < 300; ++k) {
    Visplane* pl = R_FindPlane((k % 25) * 8 * FRACUNIT, 1 + k / 25, 144, 0, 0, nullptr, nullptr);
    ASSERT_EQ(pl->minx, 320) << k;  // new
    made.push_back(pl);
  }
  for (int k = 0; k < 300; ++k)
    ASSERT_EQ(R_FindPlane((k % 25) * 8 * FRACUNIT, 1 + k / 25, 144, 0, 0, nullptr, nullptr), made[k]) << k;

  Visplane* first = made[7];
  const Fixed height = first->height;
  const int pic = first->picnum;
  ASSERT_EQ(R_FindPlane(height, pic, 144, 0, 0, nullptr, nullptr), first);
  ASSERT_EQ(R_CheckPlane(first, 0, 99), first);
  for (int x = 0; x <= 99; ++x) first->top[x] = first->bottom[x] = 10;
  Visplane* second = R_CheckPlane(first, 50, 150);
  ASSERT_NE(second, first);
  for (int x = 50; x <= 150; ++x) second->top[x] = second->bottom[x] = 20;
  Visplane* third = R_CheckPlane(second, 100, 319);
  ASSERT_NE(third, second);
  // Asked for again, even right after the first was found: the newest.
  EXPECT_EQ(R_FindPlane(height, pic, 144, 0, 0, nullptr, nullptr), third);
  EXPECT_EQ(R_FindPlane(height, pic, 144, 0, 0, nullptr, nullptr), third);
  EXPECT_EQ(R_FindPlane(made[8]->height, made[8]->picnum, 144, 0, 0, nullptr, nullptr), made[8]);

  // Handed back and taken again: every column is unused, whatever the
  // plane that had the record marked.
  R_ClearPlanes(nullptr);
  for (int k = 0; k < 300; ++k) {
    Visplane* pl = R_FindPlane((k % 25) * 8 * FRACUNIT, 1 + k / 25, 144, 0, 0, nullptr, nullptr);
    ASSERT_EQ(pl->minx, 320) << k;
    for (int x = -1; x <= 320; ++x) ASSERT_EQ(pl->top[x], PLANE_UNUSED) << k << " column " << x;
  }
  R_ClearPlanes(nullptr);
}

// ---- Sector substitution ------------------------------------------------------

// A target sector drawn with the heights of a control sector, seen by an
// eye standing in the target sector at various heights.
struct FakeFlatTest : ClipTest {
  Sector level[3] = {};
  Subsector sub{};
  MapObject body{};
  Sector scratch{};

  void SetUp() override {
    ClipTest::SetUp();
    for (Sector& sec : level) {
      sec.heightsec = -1;
      sec.floorlightsec = sec.ceilinglightsec = -1;
      sec.bottommap = sec.midmap = sec.topmap = -1;
    }
    Sector& target = level[0];
    target.floorheight = 0;
    target.ceilingheight = 256 * FRACUNIT;
    target.floorpic = 1;
    target.ceilingpic = 2;
    target.lightlevel = 160;
    target.heightsec = 1;
    Sector& control = level[1];
    control.floorheight = 64 * FRACUNIT;   // the fake water surface
    control.ceilingheight = 192 * FRACUNIT;
    control.floorpic = 3;
    control.ceilingpic = 4;
    control.lightlevel = 96;
    control.floor_xoffs = 5 * FRACUNIT;
    control.bottommap = 0;
    control.midmap = 1;
    control.topmap = 2;
    level[2].lightlevel = 33;
    sectors = level;
    numsectors = 3;
    num_extra_colormaps = 3;
    skyflatnum = 9;
    sub.sector = &target;
    body.subsector = &sub;
    players[0] = Player{};
    players[0].mo = &body;
    playeringame[0] = 1;
  }
  void TearDown() override {
    num_extra_colormaps = 0;
    numsectors = 0;
    sectors = nullptr;
    skyflatnum = 0;
    playeringame[0] = 0;
    players[0] = Player{};
  }
  Sector* seenFrom(int eyez, int back = 0, int* floorlight = nullptr, int* ceilinglight = nullptr) {
    players[0].viewz = eyez * FRACUNIT;
    R_SetupFrame(&players[0]);
    return R_FakeFlat(&level[0], &scratch, floorlight, ceilinglight, back);
  }
};

TEST_F(FakeFlatTest, ExtendedTransferBetweenTheSurfaces) {
  int fl = 0, cl = 0;
  Sector* s = seenFrom(100, 0, &fl, &cl);
  ASSERT_EQ(s, &scratch);
  EXPECT_EQ(s->floorheight, 64 * FRACUNIT);
  EXPECT_EQ(s->ceilingheight, 192 * FRACUNIT);
  EXPECT_EQ(s->floorpic, 1);
  EXPECT_EQ(s->ceilingpic, 2);
  EXPECT_EQ(s->extra_colormap, &extra_colormaps[1]);
  EXPECT_EQ(fl, 160);
  EXPECT_EQ(cl, 160);
  EXPECT_EQ(level[0].floorheight, 0) << "the level sector is left alone";
}

TEST_F(FakeFlatTest, ExtendedTransferFromUnderTheWater) {
  int fl = 0, cl = 0;
  Sector* s = seenFrom(40, 0, &fl, &cl);
  EXPECT_EQ(s->floorheight, 0);
  EXPECT_EQ(s->ceilingheight, 64 * FRACUNIT - 1);
  EXPECT_EQ(s->floorpic, 3);
  EXPECT_EQ(s->floor_xoffs, 5 * FRACUNIT);
  EXPECT_EQ(s->ceilingpic, 4);
  EXPECT_EQ(s->lightlevel, 96);
  EXPECT_EQ(s->extra_colormap, &extra_colormaps[0]);
  EXPECT_EQ(fl, 96);
  EXPECT_EQ(cl, 96);
  // Under a sky control ceiling the surface's own floor shows overhead.
  level[1].ceilingpic = 9;
  s = seenFrom(40);
  EXPECT_EQ(s->ceilingpic, 3);
  EXPECT_EQ(s->ceiling_xoffs, 5 * FRACUNIT);
  EXPECT_EQ(s->floorheight, s->ceilingheight + 1);
}

TEST_F(FakeFlatTest, ExtendedTransferFromAboveTheFakeCeiling) {
  Sector* s = seenFrom(200);
  EXPECT_EQ(s->ceilingheight, 256 * FRACUNIT);  // the real ceiling: the control floor is not sky
  EXPECT_EQ(s->floorheight, 192 * FRACUNIT + 1);
  EXPECT_EQ(s->floorpic, 3);
  EXPECT_EQ(s->ceilingpic, 4);
  EXPECT_EQ(s->extra_colormap, &extra_colormaps[2]);
  level[1].floorpic = 9;
  s = seenFrom(200);
  EXPECT_EQ(s->ceilingheight, 192 * FRACUNIT);
  EXPECT_EQ(s->floorpic, 4);
}

TEST_F(FakeFlatTest, ThreeZoneWaterAndColormapOnlyModes) {
  level[0].altheightsec = 1;
  level[0].floorlightsec = 2;
  int fl = 0, cl = 0;
  Sector* s = seenFrom(40, 0, &fl, &cl);  // under
  EXPECT_EQ(s->extra_colormap, &extra_colormaps[0]);
  EXPECT_EQ(s->lightlevel, 33);
  EXPECT_EQ(fl, 33);
  EXPECT_EQ(cl, 33);
  EXPECT_EQ(s->ceilingheight, 64 * FRACUNIT);
  EXPECT_EQ(s->ceilingpic, 3);
  s = seenFrom(100, 0, &fl, &cl);  // between the surfaces
  EXPECT_EQ(s->extra_colormap, &extra_colormaps[1]);
  EXPECT_EQ(s->floorheight, 64 * FRACUNIT);
  EXPECT_EQ(s->floorpic, 3);
  EXPECT_EQ(s->ceilingheight, 192 * FRACUNIT);
  EXPECT_EQ(s->ceilingpic, 4);
  s = seenFrom(200);  // above
  EXPECT_EQ(s->extra_colormap, &extra_colormaps[2]);
  EXPECT_EQ(s->floorheight, 192 * FRACUNIT);
  EXPECT_EQ(s->floorpic, 4);

  level[0].altheightsec = 2;
  level[0].midmap = 1;
  s = seenFrom(100, 0, &fl, &cl);
  EXPECT_EQ(s, &level[0]);
  EXPECT_EQ(s->extra_colormap, &extra_colormaps[1]);
  EXPECT_EQ(fl, 33);  // the floor light sector
  EXPECT_EQ(cl, 160);
  level[0].midmap = 7;  // past the colormaps in use
  EXPECT_EQ(seenFrom(100)->extra_colormap, nullptr);
}

// ---- Light bands of 3D floors --------------------------------------------------

TEST_F(FakeFlatTest, ThreeDFloorsCastBandsTopDown) {
  if (!l_MainZone) l_MainZone = ZP_NewZone(8u << 20);
  Sector& target = level[0];
  target.heightsec = -1;
  target.ceilingheight = 200 * FRACUNIT;
  Fixed heights[] = {100 * FRACUNIT, 80 * FRACUNIT, 60 * FRACUNIT, 40 * FRACUNIT, 120 * FRACUNIT};
  int16_t lights[] = {50, 30, 10};
  FakeFloor a{}, b{}, noshade{}, gone{};
  a.topheight = &heights[0];
  a.bottomheight = &heights[1];
  a.toplightlevel = &lights[0];
  a.flags = FF_EXISTS;
  a.model = 1;
  b.topheight = &heights[2];
  b.bottomheight = &heights[3];
  b.toplightlevel = &lights[1];
  b.flags = FF_EXISTS | 0x10000;  // its bottom ends a band too
  b.model = 2;
  noshade.topheight = &heights[4];
  noshade.toplightlevel = &lights[2];
  noshade.flags = FF_EXISTS | 0x20;  // casts no band
  gone.topheight = &heights[4];
  gone.toplightlevel = &lights[2];  // not present
  a.next = &noshade;
  noshade.next = &b;
  b.next = &gone;
  target.ffloors = &a;
  level[2].midmap = 0;  // the second floor's control sector has a colour map

  R_Prep3DFloors(&target);
  ASSERT_EQ(target.numlights, 4);
  const LightListEntry* l = target.lightlist;
  EXPECT_EQ(l[0].height, 200 * FRACUNIT + 1);
  EXPECT_EQ(l[0].lightlevel, &target.lightlevel);
  EXPECT_EQ(l[0].caster, nullptr);
  EXPECT_EQ(l[1].height, 100 * FRACUNIT);
  EXPECT_EQ(l[1].lightlevel, &lights[0]);
  EXPECT_EQ(l[1].caster, &a);
  EXPECT_EQ(l[2].height, 60 * FRACUNIT);
  EXPECT_EQ(l[2].lightlevel, &lights[1]);
  EXPECT_EQ(l[2].extra_colormap, &extra_colormaps[0]);
  EXPECT_EQ(l[2].flags, FF_EXISTS | 0x10000);
  EXPECT_EQ(l[3].height, 40 * FRACUNIT);  // the bottom of the double band
  EXPECT_EQ(l[3].lightlevel, &lights[0]);  // lit again as above its top
  EXPECT_EQ(l[3].caster, &b);

  struct Case {
    Fixed height;
    int underside, band;
  };
  // A face exactly at a band's top takes the band above when seen from
  // above and the band below when seen from underneath.
  const Case cases[] = {{250 * FRACUNIT, 0, 0}, {100 * FRACUNIT, 0, 0}, {100 * FRACUNIT, 1, 1},
                        {50 * FRACUNIT, 0, 2},  {0, 0, 3},              {40 * FRACUNIT, 1, 3},
                        {40 * FRACUNIT, 0, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(R_GetPlaneLight(&target, c.height, c.underside), c.band) << (c.height >> 16) << " " << c.underside;

  // Moving a floor up past another reorders the bands; the list is reused.
  heights[2] = 150 * FRACUNIT;
  LightListEntry* before = target.lightlist;
  R_Prep3DFloors(&target);
  EXPECT_EQ(target.lightlist, before);
  EXPECT_EQ(target.lightlist[1].caster, &b);
  EXPECT_EQ(target.lightlist[2].caster, &a);
  // A floor that no longer exists shortens the list.
  b.flags = 0;
  R_Prep3DFloors(&target);
  EXPECT_EQ(target.numlights, 2);
  Sector lone{};
  EXPECT_EQ(R_GetPlaneLight(&lone, 0, 0), -1);
  target.ffloors = nullptr;
}

}  // namespace
