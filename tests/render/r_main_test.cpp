// Point helpers, the angle/column tables and the view size.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/command.h"
#include "harness.h"
#include "platform/i_util.h"
#include "render/r_draw.h"
#include "render/r_main.h"
#include "render/r_point.h"
#include "core/tables.h"

namespace {

// An Angle spans the whole circle in 32 bits, so a full turn is 2 to the power 32. As a double it
// divides angles without integer truncation.
constexpr double kTurn = 4294967296.0;

// The result lies from 0 up to 2 pi, never negative: ANG90 is a quarter of kTurn and gives pi / 2.
double toRadians(Angle a) { return static_cast<double>(a) / kTurn * 2 * M_PI; }

// Pins exact values, including the octants that are measured back from an axis and so end one unit
// short: due north is ANG90 - 1 and due west ANG180 - 1, but due south is exactly ANG270. The
// diagonal gives ANG90 - 1 - ANG45, one less than ANG45. Coinciding points give 0.
TEST(PointToAngle, OctantsAndEdgesFollowTheTables) {
  struct Case {
    Fixed x1, y1, x2, y2;
    Angle want;
  };
  const Case cases[] = {
      {5, 5, 5, 5, 0},
      {0, 0, 1, 1, ANG90 - 1 - tantoangle[SlopeDiv(1, 1)]},
      {0, 0, 10 * FRACUNIT, 0, 0},
      {0, 0, 0, 10 * FRACUNIT, ANG90 - 1},
      {0, 0, -10 * FRACUNIT, 0, ANG180 - 1},
      {0, 0, 0, -10 * FRACUNIT, ANG270},
      {0, 0, FRACUNIT, FRACUNIT, ANG90 - 1 - ANG45},
  };
  for (const Case& c : cases) EXPECT_EQ(R_PointToAngle2(c.x1, c.y1, c.x2, c.y2), c.want) << c.x2 << "," << c.y2;
}

TEST(PointToAngle, AgreesWithTheTrueAngleAllAround) {
  // Steps of 7 degrees visit 52 directions and land inside every octant, not just on the axes.
  for (int deg = 0; deg < 360; deg += 7) {
    const double r = deg * M_PI / 180.0;
    const Fixed x = static_cast<Fixed>(std::lround(std::cos(r) * 1000 * FRACUNIT));
    const Fixed y = static_cast<Fixed>(std::lround(std::sin(r) * 1000 * FRACUNIT));
    // The eye is placed off the origin so that an angle measured from the origin instead of from
    // viewx and viewy would fail.
    viewx = 3 * FRACUNIT;
    viewy = -2 * FRACUNIT;
    const double got = toRadians(R_PointToAngle(viewx + x, viewy + y));
    double diff = std::fabs(got - r);
    // Angles near 0 may come out just below a full turn. Folding the difference turns about 6.28
    // into nearly 0.
    if (diff > M_PI) diff = 2 * M_PI - diff;
    EXPECT_LT(diff, 1e-3) << deg << " degrees";
  }
}

TEST(PointToDist, ExactOnAnAxisAndCloseElsewhere) {
  EXPECT_EQ(R_PointToDist2(0, 0, 0, 1234567), 1234567);
  EXPECT_EQ(R_PointToDist2(0, 0, -7654321, 0), 7654321);
  EXPECT_EQ(R_PointToDist2(10, 20, 10, 20), 0);
  // A 3-4-5 triangle scaled by 100: the true length is 500 units, and the table lookup may miss it
  // by half a unit.
  const Fixed d = R_PointToDist2(0, 0, 3 * 100 * FRACUNIT, -4 * 100 * FRACUNIT);
  EXPECT_NEAR(d / 65536.0, 500.0, 0.5);
  EXPECT_EQ(R_PointToDist2(0, 0, 300, 400), R_PointToDist2(300, 400, 0, 0));
}

// Side 0 is to the right of the line's direction and side 1 to its left. The shallow line passes
// through y = -10 at x = 30, so y = -9 is on side 1 and y = -11 on side 0.
TEST(PointOnSide, SidesOfAxisAndSlantedPartitions) {
  struct Case {
    Fixed dx, dy, x, y;
    int side;
  };
  const Case cases[] = {
      {0, FRACUNIT, -5 * FRACUNIT, 0, 1}, {0, FRACUNIT, 5 * FRACUNIT, 0, 0},  // northward
      {0, -FRACUNIT, -5 * FRACUNIT, 0, 0}, {FRACUNIT, 0, 0, 5 * FRACUNIT, 1},  // southward, eastward
      {FRACUNIT, 0, 0, -5 * FRACUNIT, 0}, {-FRACUNIT, 0, 0, 5 * FRACUNIT, 0},  // westward
      {FRACUNIT, FRACUNIT, -5 * FRACUNIT, 5 * FRACUNIT, 1}, {FRACUNIT, FRACUNIT, 5 * FRACUNIT, -5 * FRACUNIT, 0},
      {3 * FRACUNIT, -FRACUNIT, 30 * FRACUNIT, -9 * FRACUNIT, 1},  // just left of a shallow line
      {3 * FRACUNIT, -FRACUNIT, 30 * FRACUNIT, -11 * FRACUNIT, 0},
  };
  for (const Case& c : cases) {
    const BspNode node{0, 0, c.dx, c.dy, {}, {}};
    EXPECT_EQ(R_PointOnSide(c.x, c.y, &node), c.side) << c.dx << "," << c.dy << " at " << c.x << "," << c.y;
    // The same line again as a seg from the origin, so both side tests must agree on every case.
    Vertex a{0, 0}, b{c.dx, c.dy};
    Seg seg{};
    seg.v1 = &a;
    seg.v2 = &b;
    EXPECT_EQ(R_PointOnSegSide(c.x, c.y, &seg), c.side);
  }
}

// The partition runs north through x = 0, so x = 5 takes child 0 (front) and x = -5 child 1
// (back). The walk has to end even when a child leads back to its own node, and an index past
// numsubsectors yields subsector 0.
TEST(PointInSubsector, NoNodesAndBrokenTreesEndAtSubsectorZero) {
  Subsector subs[2] = {};
  subsectors = subs;
  numsubsectors = 2;
  numnodes = 0;
  nodes = nullptr;
  EXPECT_EQ(R_PointInSubsector(123 * FRACUNIT, -9 * FRACUNIT), &subs[0]);
  // A node whose children point at itself and at a subsector past the end.
  BspNode bad{0, 0, 0, FRACUNIT, {}, {0, static_cast<uint16_t>(NF_SUBSECTOR | 7)}};
  nodes = &bad;
  numnodes = 1;
  EXPECT_EQ(R_PointInSubsector(5 * FRACUNIT, 0), &subs[0]);   // front: node 0 again and again
  EXPECT_EQ(R_PointInSubsector(-5 * FRACUNIT, 0), &subs[0]);  // back: subsector 7 does not exist
  BspNode good{0, 0, 0, FRACUNIT, {}, {static_cast<uint16_t>(NF_SUBSECTOR | 1), NF_SUBSECTOR}};
  nodes = &good;
  EXPECT_EQ(R_PointInSubsector(5 * FRACUNIT, 0), &subs[1]);
  EXPECT_EQ(R_PointInSubsector(-5 * FRACUNIT, 0), &subs[0]);
  // The nodes and subsectors are locals, so the global counts return to zero before the arrays
  // disappear.
  numnodes = 0;
  numsubsectors = 0;
}

// A memory screen of the mode with the renderer's buffers.
struct ViewTest : testing::Test {
  std::vector<uint8_t> screen;
  // Runs once before the first test of the suite, because the tests and TearDown set console
  // variables that must be registered by then.
  static void SetUpTestSuite() { R_RegisterEngineStuff(); }
  // Prepares the mode but does not compute the view; a test must still call R_ExecuteSetViewSize.
  // The buffer pointer is taken after assign, which may move the storage, and the renderer's
  // buffers are sized last.
  void setMode(int width, int height) {
    screen.assign(static_cast<size_t>(width * height), 0);
    vid.width = width;
    vid.height = height;
    vid.buffer = screen.data();
    vid.bytesperpixel = 1;
    vid.floatscaley = height / 200.0f;
    graphics_started = 1;
    R_ReclassBuffers(width, height);
  }
  // Console variables are global and outlive the fixture, so a split or reduced view would
  // otherwise carry over into the next test.
  void TearDown() override {
    CV_SetValue(&cv_splitscreen, 0);
    CV_SetValue(&cv_viewsize, 10);
    CV_SetValue(&cv_scalestatusbar, 0);
  }
};

TEST_F(ViewTest, ViewSizePerMode) {
  struct Case {
    int width, height, viewsize, scalebar;
    int vw, vh, wx, wy, bar;
  };
  // At 1024x768 and size 3 the width is 1024 * 3 / 10 = 307, cut to a multiple of 8: 304. The
  // height is (768 - 32) * 3 / 10 = 220. Centring leaves (1024 - 304) / 2 = 360 columns and (736 -
  // 220) / 2 = 258 rows.
  const Case cases[] = {
      {320, 200, 10, 0, 320, 168, 0, 0, 32},  {640, 400, 9, 0, 576, 330, 32, 19, 32},
      {640, 400, 9, 1, 576, 302, 32, 17, 64}, {800, 600, 11, 0, 800, 600, 0, 0, 96},
      {1024, 768, 3, 0, 304, 220, 360, 258, 32}, {1280, 800, 12, 0, 1280, 800, 0, 0, 128},
      {640, 480, 7, 0, 448, 313, 96, 68, 32},
  };
  for (const Case& c : cases) {
    setMode(c.width, c.height);
    CV_SetValue(&cv_scalestatusbar, c.scalebar);
    // A different size is set first so that the second call is a real change. The request raised
    // by this one is then cleared, leaving the flag to report on the second alone.
    CV_SetValue(&cv_viewsize, c.viewsize == 3 ? 4 : 3);
    setsizeneeded = 0;
    CV_SetValue(&cv_viewsize, c.viewsize);
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " viewsize " << c.viewsize);
    // Setting the variable only asks for the recomputation.
    EXPECT_EQ(setsizeneeded, 1);
    R_ExecuteSetViewSize();
    EXPECT_EQ(setsizeneeded, 0);
    EXPECT_EQ(viewwidth, c.vw);
    EXPECT_EQ(scaledviewwidth, c.vw);
    // The view height is kept even: 313 becomes 312, which is also why that view starts at row
    // (448 - 312) / 2 = 68.
    EXPECT_EQ(viewheight, c.vh & ~1);
    EXPECT_EQ(viewwindowx, c.wx);
    EXPECT_EQ(viewwindowy, c.wy);
    EXPECT_EQ(stbarheight, c.bar);
    EXPECT_EQ(columnofs[0], c.wx);
    // Row pointers already include the window's top offset, while the left offset is held in
    // columnofs.
    EXPECT_EQ(ylookup[0], screen.data() + c.wy * c.width);
    EXPECT_EQ(centerx, c.vw / 2);
  }
}

TEST_F(ViewTest, SplitScreenForcesFullViewsAndLaysThemOut) {
  struct Case {
    int split, vw, vh, scaled;
  };
  const Case cases[] = {{1, 640, 200, 640}, {2, 320, 200, 640}, {3, 320, 200, 640}};
  for (const Case& c : cases) {
    setMode(640, 400);
    CV_SetValue(&cv_viewsize, 9);
    // Written directly instead of through CV_SetValue, so the explicit R_ExecuteSetViewSize below
    // is what picks up the split and raises the view size from 9 to 11.
    cv_splitscreen.value = c.split;
    R_ExecuteSetViewSize();
    SCOPED_TRACE(testing::Message() << "splitscreen " << c.split);
    EXPECT_EQ(cv_viewsize.value, 11);
    EXPECT_EQ(viewwidth, c.vw);
    EXPECT_EQ(viewheight, c.vh);
    EXPECT_EQ(scaledviewwidth, c.scaled);
    EXPECT_EQ(viewwindowx, 0);
    EXPECT_EQ(viewwindowy, 0);
    uint8_t* b = screen.data();
    EXPECT_EQ(ylookup1[0], b);
    EXPECT_EQ(ylookup2[0], b + 200 * 640);
    // Views 0 and 1 share the upper half, 2 and 3 the lower; odd views start 320 pixels to the
    // right. Row 5 of view 3 is therefore at 205 * 640 + 320.
    EXPECT_EQ(ylookup4[0][5], b + 5 * 640);
    EXPECT_EQ(ylookup4[1][5], b + 5 * 640 + 320);
    EXPECT_EQ(ylookup4[2][5], b + 205 * 640);
    EXPECT_EQ(ylookup4[3][5], b + 205 * 640 + 320);
    // Reset within the loop so that the next case sets its mode and view size outside split
    // screen.
    cv_splitscreen.value = 0;
  }
}

TEST_F(ViewTest, AngleAndColumnTablesAreMonotonicAndInverse) {
  for (int width : {320, 640, 1024}) {
    setMode(width, width * 5 / 8);
    CV_SetValue(&cv_viewsize, 11);
    R_ExecuteSetViewSize();
    SCOPED_TRACE(testing::Message() << "width " << width);
    // Larger angles lie further left, so the column may only stay or fall as the index grows. The
    // value viewwidth is allowed and means just past the right edge.
    for (int i = 0; i < FINEANGLES_HALF; ++i) {
      ASSERT_GE(viewangletox[i], 0);
      ASSERT_LE(viewangletox[i], viewwidth);
      if (i) {
        ASSERT_LE(viewangletox[i], viewangletox[i - 1]);
      }
    }
    // The field of view is a quarter turn, centred.
    EXPECT_NEAR(toRadians(clipangle), M_PI / 4, 2e-3);
    // Read as signed, an angle slightly right of centre is a small negative number instead of
    // almost a full turn.
    EXPECT_NEAR(static_cast<int32_t>(xtoviewangle[viewwidth / 2]) / kTurn * 360, 0.0, 0.1);
    // The table holds viewwidth + 1 column edges, so the loop includes viewwidth itself.
    for (int x = 0; x <= viewwidth; ++x) {
      if (x) {
        ASSERT_LT(static_cast<int32_t>(xtoviewangle[x]), static_cast<int32_t>(xtoviewangle[x - 1]));
      }
      // Column x's edge angle maps back to column x or the one before.
      const int back = viewangletox[(xtoviewangle[x] + ANG90) >> ANGLETOFINESHIFT];
      ASSERT_LE(back, x);
      ASSERT_GE(back, x - 1);
      // Columns are evenly spaced in tangent: focal length = centerx.
      const double t = std::tan(static_cast<int32_t>(xtoviewangle[x]) / kTurn * 2 * M_PI);
      // At 45 degrees the tangent is 1 and the column 0, at 0 degrees it is centerx, and at -45
      // degrees 2 * centerx, the right edge.
      ASSERT_NEAR(centerx - t * centerx, x, 1.5);
    }
    EXPECT_NEAR(distscale[viewwidth / 2] / 65536.0, 1.0, 1e-3);
    // The scale is one over the cosine of the column's angle: 1 in the centre and the square root
    // of 2 at 45 degrees.
    EXPECT_NEAR(distscale[0] / 65536.0, std::sqrt(2.0), 5e-3);
    // Projection in 64 bits: (centerx * height * 320 / 200) / width.
    EXPECT_EQ(projectiony, static_cast<Fixed>((static_cast<int64_t>(centerx) * vid.height * 320 / 200 / width) << 16));
  }
}

TEST_F(ViewTest, OnlyOneToFourBytesPerPixelAreLaidOut) {
  setMode(320, 200);
  // While the trap is in place a fatal error arrives as a FatalError exception, so the message can
  // be compared and the loop can go on.
  harness::FatalTrap trap;
  // The values just outside the accepted range of 1 to 4.
  for (int bpp : {0, 5}) {
    vid.bytesperpixel = bpp;
    try {
      R_InitViewBuffer(320, 200);
      ADD_FAILURE() << bpp;
    } catch (const harness::FatalError& e) {
      EXPECT_EQ(std::string(e.what()), "R_InitViewBuffer : wrong bytesperpixel value " + std::to_string(bpp) + "\n");
    }
  }
  // vid is global, so the valid depth is put back for whatever runs next.
  vid.bytesperpixel = 1;
}

// The centre column is 2048 and the projection comes to 2457 whole units, which still fits a Fixed
// once shifted by 16 bits.
TEST_F(ViewTest, LargeModesKeepTheProjectionInRange) {
  setMode(4096, 3072);
  CV_SetValue(&cv_viewsize, 11);
  R_ExecuteSetViewSize();
  // 2048 * 3072 * 320 overflows 32 bits.
  EXPECT_EQ(projectiony >> 16, static_cast<int>(int64_t{2048} * 3072 * 320 / 200 / 4096));
  // A scale that had wrapped to a negative number or been rounded down to zero would fail here.
  EXPECT_GT(pspriteyscale, 0);
}

}  // namespace
