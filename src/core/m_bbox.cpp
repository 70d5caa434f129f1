/*
 * Keeps boxes as running extremes: M_ClearBox stores them inverted, so no point tests inside until
 * M_AddToBox has widened the box.
 */
#include "core/m_bbox.h"

void M_ClearBox(Fixed* box) {
  box[BOXTOP] = box[BOXRIGHT] = MININT;
  box[BOXBOTTOM] = box[BOXLEFT] = MAXINT;
}

void M_AddToBox(Fixed* box, Fixed x, Fixed y) {
  // Separate tests, not else branches: the first point must set both the left and the right side.
  if (x < box[BOXLEFT]) box[BOXLEFT] = x;
  if (x > box[BOXRIGHT]) box[BOXRIGHT] = x;
  if (y < box[BOXBOTTOM]) box[BOXBOTTOM] = y;
  if (y > box[BOXTOP]) box[BOXTOP] = y;
}

bool M_PointInBox(const Fixed* box, Fixed x, Fixed y) {
  return x >= box[BOXLEFT] && x <= box[BOXRIGHT] && y >= box[BOXBOTTOM] && y <= box[BOXTOP];
}

bool M_CircleTouchBox(const Fixed* box, Fixed x, Fixed y, Fixed radius) {
  // Grown in 64 bits: a box near the limits of Fixed must not wrap round.
  const int64_t r = radius;
  return x >= box[BOXLEFT] - r && x <= box[BOXRIGHT] + r && y >= box[BOXBOTTOM] - r &&
         y <= box[BOXTOP] + r;
}
