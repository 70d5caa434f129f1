// Map geometry: line sides, distances and openings, linking into sectors
// and blocks, blockmap iteration and ordered path traces.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "p_world.h"

using namespace playworld;

namespace {

// A free-standing line for the side tests.
struct TestLine {
  // The line's v1 and v2 point at these two members, so a TestLine must stay where it was built: a
  // copy would still point into the original.
  Vertex a, b;
  Line line{};
  TestLine(int x1, int y1, int x2, int y2) : a{x1 * U, y1 * U}, b{x2 * U, y2 * U} {
    line.v1 = &a;
    line.v2 = &b;
    line.dx = b.x - a.x;
    line.dy = b.y - a.y;
    // The vertical test comes first, so dy is compared only when dx is not 0. From (0,10) to
    // (10,0), dx is 10 and dy is -10: the signs differ and the slope is negative.
    line.slopetype = line.dx == 0 ? ST_VERTICAL : line.dy == 0 ? ST_HORIZONTAL
                     : (line.dy > 0) == (line.dx > 0) ? ST_POSITIVE : ST_NEGATIVE;
  }
};

}  // namespace

// The estimate is the longer leg plus half the shorter, with signs dropped: for 3 and 4 it is 4 +
// 1.5 = 5.5, where the true distance is 5.
TEST(MapGeometry, ApproximateDistance) {
  EXPECT_EQ(P_AproxDistance(3 * U, 4 * U), 5 * U + U / 2);
  EXPECT_EQ(P_AproxDistance(-3 * U, 4 * U), 5 * U + U / 2);
  EXPECT_EQ(P_AproxDistance(4 * U, -3 * U), 5 * U + U / 2);
  EXPECT_EQ(P_AproxDistance(0, 0), 0);
  EXPECT_EQ(P_AproxDistance(0, -7 * U), 7 * U);
}

// Side 0 is the front, to the right when looking from the first vertex to the second; 1 is the
// back. A point exactly on the line still gets one of the two, and swapping the vertices swaps the
// answer.
TEST(MapGeometry, PointAndBoxSides) {
  struct Case {
    int x1, y1, x2, y2;  // line
    int px, py;          // point
    int side;
  };
  const Case points[] = {
      {0, 0, 0, 10, 0, 5, 1},   {0, 10, 0, 0, 0, 5, 0},    // on a vertical line
      {0, 0, 0, 10, 1, 5, 0},   {0, 0, 0, 10, -1, 5, 1},   // right of an upward line is the front
      {0, 0, 10, 0, 5, 0, 0},   {10, 0, 0, 0, 5, 0, 1},    // on a horizontal line
      {0, 0, 10, 0, 5, -1, 0},  {0, 0, 10, 0, 5, 1, 1},
      {0, 0, 10, 10, 10, 0, 0}, {0, 0, 10, 10, 0, 10, 1},  // diagonal
  };
  for (const Case& c : points) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " @" << c.px << "," << c.py);
    TestLine t(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(P_PointOnLineSide(c.px * U, c.py * U, &t.line), c.side);
    DivLine d;
    // The same line as a start and a delta must give the same side, also for the points lying on
    // it, so both side functions are held to one table.
    P_MakeDivline(&t.line, &d);
    EXPECT_EQ(P_PointOnDivlineSide(c.px * U, c.py * U, &d), c.side);
  }

  // For a box, side -1 means that the line cuts it. On the diagonal, the box with x 5 to 8 and y 1
  // to 2 lies wholly below and gives 0, while x 4 to 6 and y 4 to 6 has corners on both sides.
  struct BoxCase {
    int x1, y1, x2, y2;
    int top, bottom, left, right;
    int side;
  };
  const BoxCase boxes[] = {
      {0, 0, 0, 10, 5, 1, 2, 4, 0},     {0, 0, 0, 10, 5, 1, -4, -2, 1},  {0, 0, 0, 10, 5, 1, -1, 1, -1},
      {0, 10, 0, 0, 5, 1, 2, 4, 1},     {0, 0, 10, 0, -1, -3, 2, 4, 0},  {10, 0, 0, 0, -1, -3, 2, 4, 1},
      {0, 0, 10, 0, 1, -1, 2, 4, -1},   {0, 0, 10, 10, 2, 1, 5, 8, 0},   {0, 0, 10, 10, 6, 4, 4, 6, -1},
      {0, 10, 10, 0, 2, 1, 1, 2, 0},    {0, 10, 10, 0, 9, 8, 8, 9, 1},
  };
  for (const BoxCase& c : boxes) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " box " << c.top);
    TestLine t(c.x1, c.y1, c.x2, c.y2);
    // The order of the four entries is fixed: top, bottom, left, right.
    const Fixed box[4] = {c.top * U, c.bottom * U, c.left * U, c.right * U};
    EXPECT_EQ(P_BoxOnLineSide(box, &t.line), c.side);
  }

  TestLine bad(0, 0, 5, 5);
  // A slope type outside the four known ones must end in a fatal error. The trap turns that error
  // into an exception, so reaching the statement after the call is itself a failure.
  bad.line.slopetype = 7;
  const Fixed box[4] = {U, 0, 0, U};
  harness::FatalTrap trap;
  try {
    P_BoxOnLineSide(box, &bad.line);
    ADD_FAILURE() << "no fatal error";
  } catch (const harness::FatalError& e) {
    EXPECT_STREQ(e.what(), "P_BoxOnLineSide: unknow slopetype 7\n");
  }
}

TEST(MapGeometry, InterceptFractionsAndFarApartPoints) {
  // The result is a fraction along the first argument: a crossing at x = 50 of 100 gives one half.
  // It is not clamped, so a line behind the start gives a negative value, and parallel lines give
  // 0.
  const DivLine traceLine = {0, 0, 100 * U, 0};
  const DivLine across = {50 * U, -10 * U, 0, 20 * U};
  EXPECT_EQ(P_InterceptVector(&traceLine, &across), U / 2);
  const DivLine parallel = {0, 5 * U, 10 * U, 0};
  EXPECT_EQ(P_InterceptVector(&traceLine, &parallel), 0);
  const DivLine behind = {-50 * U, -10 * U, 0, 20 * U};
  EXPECT_EQ(P_InterceptVector(&traceLine, &behind), -U / 2);
  // A long trace to a line far beyond its end: the differences of the
  // coordinates and the products do not fit 32 bits.
  const DivLine longTrace = {-30000 * U, 0, 32000 * U, 0};
  // The crossing is at x = 30000, which is 60000 from the start of a trace 32000 long: 60000 /
  // 32000 = 1.875, or one and seven eighths.
  const DivLine far = {30000 * U, 16000 * U, 0, -32000 * U};
  EXPECT_EQ(P_InterceptVector(&longTrace, &far), U + U * 7 / 8);
}

namespace {

struct TraceTest : ::testing::Test {
  TableGuard guard;
  void SetUp() override {
    // Rooms are numbered from the west, 256 wide each, so the lines between them stand at x = 256,
    // 512, 768 and 1024.
    load(wadwriter::makeCorridorMap(5, 256));  // rooms 0..1280 x 0..256
    defineTestTypes();
  }
};

// What index means depends on line: a position in the lines array for a line, the thing's type for
// a thing.
struct Hit {
  bool line;
  int index;
  Fixed frac;
};
// The callback receives nothing but the intercept, so results gather in this global. A test that
// looks at them clears it before each trace.
std::vector<Hit> hits;
bool record(Intercept* in) {
  hits.push_back({in->isaline != 0, in->isaline ? static_cast<int>(in->d.line - lines) : in->d.thing->type, in->frac});
  return true;
}

}  // namespace

TEST_F(TraceTest, BlockmapIterationVisitsEachLineOncePerPass) {
  std::map<int, int> visits;
  // A lambda without captures cannot reach the local map, but it can use a static, so the map is
  // handed over through this pointer.
  static std::map<int, int>* sink;
  sink = &visits;
  // Lines are marked with the current count when visited. One new value before the whole sweep
  // makes lines of earlier passes count as fresh, while a line listed in several cells is still
  // reported once.
  ++validcount;
  // The sweep runs one cell past the map on each side; cells out there must return true like the
  // others.
  for (int y = -1; y <= bmapheight; ++y)
    for (int x = -1; x <= bmapwidth; ++x)
      EXPECT_TRUE(P_BlockLinesIterator(x, y, [](Line* l) {
        ++(*sink)[static_cast<int>(l - lines)];
        return true;
      }));
  EXPECT_EQ(static_cast<int>(visits.size()), numlines);
  for (const auto& [line, count] : visits) EXPECT_EQ(count, 1) << line;
  // The long walls lie in several cells each.
  EXPECT_GT(bmapwidth, 5);
}

TEST_F(TraceTest, TracesReportLinesAndThingsNearestFirst) {
  spawn(400, 128, T_SOLID);
  spawn(900, 130, T_ITEM);
  hits.clear();
  EXPECT_TRUE(P_PathTraverse(100 * U, 128 * U, 1100 * U, 128 * U, TRAVERSE_LINES | TRAVERSE_THINGS, record));
  // Lines at x = 256, 512, 768, 1024 and the two things, by distance.
  ASSERT_EQ(hits.size(), 6u);
  // The item at (900, 130) has its centre 2 above the trace. The diagonal tested falls from upper
  // left to lower right, so it meets y = 128 at x = 902; the thing at y = 128 is met at its
  // centre, 400.
  const int wantx[] = {256, 400, 512, 768, 902, 1024};  // things at their diagonals
  for (size_t i = 0; i < hits.size(); ++i) {
    SCOPED_TRACE(i);
    const Fixed expected = FixedDiv((wantx[i] - 100) * U, 1000 * U);
    // The fraction for x = 256 is 156 / 1000. Fixed-point division rounds, hence the small
    // tolerance.
    EXPECT_NEAR(hits[i].frac, expected, 64);
    if (i > 0) {
      EXPECT_GE(hits[i].frac, hits[i - 1].frac);
    }
    if (hits[i].line) {
      EXPECT_EQ(lines[hits[i].index].v1->x, wantx[i] * U);
    }
  }
  EXPECT_FALSE(hits[1].line);
  EXPECT_EQ(hits[1].index, T_SOLID);
  EXPECT_FALSE(hits[4].line);

  // A slanted trace passes several cells that list the same lines: each
  // line is reported once.
  hits.clear();
  EXPECT_TRUE(P_PathTraverse(100 * U, 10 * U, 1200 * U, 250 * U, TRAVERSE_LINES, record));
  std::vector<int> crossed;
  // The lines between rooms are vertical, so one vertex gives the x of the crossing. Duplicates
  // are kept, and a line reported twice would make the comparison fail.
  for (const Hit& h : hits) crossed.push_back(lines[h.index].v1->x / U);
  std::sort(crossed.begin(), crossed.end());
  EXPECT_EQ(crossed, (std::vector<int>{256, 512, 768, 1024}));

  // A callback that stops the walk stops the trace.
  hits.clear();
  // The first call leaves one hit and returns true, the second leaves two and returns false. That
  // false must also come back as the result of the trace.
  EXPECT_FALSE(P_PathTraverse(100 * U, 128 * U, 1100 * U, 128 * U, TRAVERSE_LINES, [](Intercept* in) {
    record(in);
    return hits.size() < 2;
  }));
  EXPECT_EQ(hits.size(), 2u);
}

TEST_F(TraceTest, AOneSidedWallBeforeTheEndStopsAnEarlyOutTraceUncalled) {
  hits.clear();
  // Through the south wall (y = 0) to beyond it.
  EXPECT_FALSE(P_PathTraverse(128 * U, 128 * U, 128 * U, -64 * U, TRAVERSE_LINES | TRAVERSE_EARLYOUT, record));
  EXPECT_TRUE(hits.empty());
  // Without early-out the wall is reported.
  EXPECT_TRUE(P_PathTraverse(128 * U, 128 * U, 128 * U, -64 * U, TRAVERSE_LINES, record));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(lines[hits[0].index].backsector, nullptr);
}

TEST_F(TraceTest, ATraceNeverStartsOnACellBorder) {
  // The start lies exactly on a corner between cells of 128 units. It must be moved by one unit on
  // both axes, while a start just 5 fixed-point steps off the border is left alone.
  const Fixed x = bmaporgx + 2 * 128 * U;
  const Fixed y = bmaporgy + 128 * U;
  P_PathTraverse(x, y, x + 100 * U, y + 50 * U, TRAVERSE_LINES, record);
  EXPECT_EQ(trace.x, x + U);
  EXPECT_EQ(trace.y, y + U);
  P_PathTraverse(x + 5, y + 5, x + 100 * U, y + 50 * U, TRAVERSE_LINES, record);
  EXPECT_EQ(trace.x, x + 5);
}

TEST_F(TraceTest, TheInterceptArrayGrowsPastItsFirstSize) {
  // Things in a row across the corridor: more than 128 crossings.
  for (int i = 0; i < 300; ++i) defineType(T_SOLID, 2, 8, MF_SOLID), spawn(300 + i * 3, 128, T_SOLID);
  hits.clear();
  EXPECT_TRUE(P_PathTraverse(260 * U, 128 * U, 1250 * U, 129 * U, TRAVERSE_THINGS, record));
  EXPECT_EQ(hits.size(), 300u);
  EXPECT_GE(max_intercepts, 300);
  for (size_t i = 1; i < hits.size(); ++i) ASSERT_GE(hits[i].frac, hits[i - 1].frac) << i;
}

TEST_F(TraceTest, LineOpenings) {
  const int oneSided = lineAt(0, 0, 0, 256);
  ASSERT_GE(oneSided, 0);
  // A stale value, so that the 0 below shows that the call wrote openrange for a one-sided line
  // too.
  openrange = 77;
  EXPECT_EQ(P_LineOpening(&lines[oneSided]), 0);
  EXPECT_EQ(openrange, 0);
  // Between room 0 (floor 0) and room 1 (floor 8), ceilings 128.
  const int between = lineAt(256, 0, 256, 256);
  ASSERT_GE(between, 0);
  // With the ceilings unequal, the opening runs from the higher floor, 8, to the lower ceiling,
  // 100, which leaves 92. lowfloor keeps the lower of the two floors.
  sectors[1].ceilingheight = 100 * U;
  EXPECT_EQ(P_LineOpening(&lines[between]), 92 * U);
  EXPECT_EQ(opentop, 100 * U);
  EXPECT_EQ(openbottom, 8 * U);
  EXPECT_EQ(lowfloor, 0);
}

TEST_F(TraceTest, ThingsLinkIntoSectorAndCellAndUnlinkFromTheCellTheyWereIn) {
  MapObject* a = spawn(64, 64, T_SOLID);
  MapObject* b = spawn(70, 70, T_SOLID);
  // The cell index is the row times the map width plus the column, both counted from the
  // blockmap's origin. Both things fall into this cell and so share one chain.
  const int cell = ((64 * U - bmaporgy) >> MAPBLOCKSHIFT) * bmapwidth + ((64 * U - bmaporgx) >> MAPBLOCKSHIFT);
  EXPECT_EQ(blocklinks[cell], b);  // newest first
  EXPECT_EQ(b->bnext, a);
  EXPECT_EQ(sectorThings(&sectors[0]), (std::vector<MapObject*>{b, a}));

  // Callers move a thing before unlinking it: the cell it was linked into
  // still loses it.
  b->x = 600 * U;
  P_UnsetThingPosition(b);
  EXPECT_EQ(blocklinks[cell], a);
  EXPECT_EQ(a->bprev, nullptr);
  EXPECT_EQ(sectorThings(&sectors[0]), (std::vector<MapObject*>{a}));
  // Linking goes by the present position: x = 600 lies in room 2, although b was first linked in
  // room 0.
  P_SetThingPosition(b);
  EXPECT_EQ(b->subsector->sector, &sectors[2]);
  EXPECT_EQ(sectorThings(&sectors[2]), (std::vector<MapObject*>{b}));
  spawn(610, 64, T_SOLID);

  // Unlinking twice leaves the lists whole and the thing can be linked again.
  P_UnsetThingPosition(a);
  P_UnsetThingPosition(a);
  EXPECT_EQ(blocklinks[cell], nullptr);
  EXPECT_TRUE(sectorThings(&sectors[0]).empty());
  // With b moved to room 2, a was the last thing touching sector 0, so its touching list must be
  // empty as well.
  EXPECT_EQ(sectors[0].touching_thinglist, nullptr);
  P_SetThingPosition(a);
  EXPECT_EQ(blocklinks[cell], a);
  EXPECT_EQ(touching(a), (std::vector<int>{0}));

  harness::FatalTrap trap;
  try {
    // b has been linked since its move to room 2; linking again without unlinking first is a fatal
    // error.
    P_SetThingPosition(b);
    ADD_FAILURE() << "linked twice";
  } catch (const harness::FatalError& e) {
    EXPECT_STREQ(e.what(), "linking a think(1) that is allready linked");
  }
}

TEST_F(TraceTest, ACellWithoutAListWarnsOncePerRun) {
  harness::ConsoleCapture console;
  // The entry -1 stands for a cell without a list. The callbacks return false, so a true result
  // shows that they were not called.
  blockmap[0] = -1;
  EXPECT_TRUE(P_BlockLinesIterator(0, 0, [](Line*) { return false; }));
  EXPECT_TRUE(P_BlockLinesIterator(0, 0, [](Line*) { return false; }));
  EXPECT_EQ(console.text(), "Warning: this map has reached a limit of the brak engine.\n");
}
