// The two random streams and the bounding box.
#include <gtest/gtest.h>

#include "core/m_bbox.h"
#include "core/m_random.h"

namespace {

TEST(Random, PlayStreamStartsAtEntryOneAndWrapsAfter256Calls) {
  M_ClearRandom();
  EXPECT_EQ(P_Random(), 8);
  EXPECT_EQ(P_Random(), 109);
  EXPECT_EQ(P_Random(), 220);
  for (int call = 4; call < 256; ++call) P_Random();
  EXPECT_EQ(P_Random(), 0);  // call 256 reads entry 0
  EXPECT_EQ(P_Random(), 8);  // and the walk starts over
  EXPECT_EQ(P_GetRandIndex(), 1);
}

TEST(Random, QuotedTableEntries) {
  const int first[16] = {0, 8, 109, 220, 222, 241, 149, 107, 75, 248, 254, 140, 16, 66, 74, 21};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(rndtable[i], first[i]) << i;
  EXPECT_EQ(rndtable[255], 249);
}

TEST(Random, SignedRandomIsFirstDrawMinusSecond) {
  M_ClearRandom();
  EXPECT_EQ(P_SignedRandom(), 8 - 109);
  EXPECT_EQ(P_GetRandIndex(), 2);
  // Across the wrap: entries 255 and 0.
  P_SetRandIndex(254);
  EXPECT_EQ(P_SignedRandom(), 249 - 0);
  EXPECT_EQ(P_GetRandIndex(), 0);
  // Every position: the minuend is always the earlier entry.
  for (int start = 0; start < 256; ++start) {
    P_SetRandIndex(static_cast<Byte>(start));
    const int expected = rndtable[(start + 1) & 255] - rndtable[(start + 2) & 255];
    EXPECT_EQ(P_SignedRandom(), expected) << start;
  }
}

TEST(Random, StreamsAreIndependentAndClearedTogether) {
  M_ClearRandom();
  P_Random();
  for (int i = 0; i < 37; ++i) M_Random();
  EXPECT_EQ(P_Random(), 109);  // the menu stream did not move the play stream
  EXPECT_EQ(M_Random(), rndtable[38]);
  M_ClearRandom();
  EXPECT_EQ(prndindex, 0);
  EXPECT_EQ(rndindex, 0);
  EXPECT_EQ(M_Random(), 8);
  EXPECT_EQ(P_Random(), 8);
}

TEST(BoundingBox, ClearedBoxTakesItsFirstPoint) {
  Fixed box[4];
  M_ClearBox(box);
  EXPECT_EQ(box[BOXTOP], MININT);
  EXPECT_EQ(box[BOXRIGHT], MININT);
  EXPECT_EQ(box[BOXBOTTOM], MAXINT);
  EXPECT_EQ(box[BOXLEFT], MAXINT);
  M_AddToBox(box, 5, -3);
  EXPECT_EQ(box[BOXTOP], -3);
  EXPECT_EQ(box[BOXBOTTOM], -3);
  EXPECT_EQ(box[BOXLEFT], 5);
  EXPECT_EQ(box[BOXRIGHT], 5);
  M_AddToBox(box, -7, 10);
  M_AddToBox(box, 2, -20);
  EXPECT_EQ(box[BOXTOP], 10);
  EXPECT_EQ(box[BOXBOTTOM], -20);
  EXPECT_EQ(box[BOXLEFT], -7);
  EXPECT_EQ(box[BOXRIGHT], 5);
}

TEST(BoundingBox, PointAndCircleTests) {
  Fixed box[4];
  box[BOXTOP] = 10;
  box[BOXBOTTOM] = -10;
  box[BOXLEFT] = -5;
  box[BOXRIGHT] = 5;
  struct Case {
    Fixed x, y, radius;
    bool point, circle;
  } cases[] = {
      {0, 0, 0, true, true},      {5, 10, 0, true, true},    {-5, -10, 0, true, true},
      {6, 0, 0, false, false},    {6, 0, 1, false, true},    {0, -12, 2, false, true},
      {0, -13, 2, false, false},  {-8, 11, 3, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(M_PointInBox(box, c.x, c.y), c.point) << c.x << "," << c.y;
    EXPECT_EQ(M_CircleTouchBox(box, c.x, c.y, c.radius), c.circle) << c.x << "," << c.y << " r" << c.radius;
  }
}

TEST(BoundingBox, CircleNearTheLimitsDoesNotWrap) {
  // A box at the top of the range grown by a radius must not wrap round to
  // negative edges and swallow far-away points.
  Fixed box[4];
  box[BOXTOP] = MAXINT - 10;
  box[BOXBOTTOM] = MAXINT - 100;
  box[BOXLEFT] = MAXINT - 100;
  box[BOXRIGHT] = MAXINT - 10;
  EXPECT_TRUE(M_CircleTouchBox(box, MAXINT, MAXINT, 64));
  EXPECT_FALSE(M_CircleTouchBox(box, 0, 0, 64));
  EXPECT_FALSE(M_CircleTouchBox(box, MININT, MININT, 64));
}

}  // namespace
