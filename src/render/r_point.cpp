// Point, angle and distance helpers.
#include "render/r_point.h"

#include "core/tables.h"

Fixed viewx;
Fixed viewy;

namespace {

constexpr bool negative(Fixed v) { return v < 0; }

int pointOnLine(Fixed x, Fixed y, Fixed px, Fixed py, Fixed dx, Fixed dy) {
  if (dx == 0) return x <= px ? dy > 0 : dy < 0;
  if (dy == 0) return y <= py ? dx < 0 : dx > 0;
  const Fixed ddx = x - px;
  const Fixed ddy = y - py;
  // Opposite sign patterns decide the side without a product.
  if (negative(dy) ^ negative(dx) ^ negative(ddx) ^ negative(ddy))
    return negative(dy) != negative(ddx);
  const Fixed left = FixedMul(dy >> FRACBITS, ddx);
  const Fixed right = FixedMul(ddy, dx >> FRACBITS);
  return right >= left;
}

Angle slopeAngle(Fixed num, Fixed den) {
  const unsigned n = static_cast<unsigned>(num);
  const unsigned d = static_cast<unsigned>(den);
  // The common case in 32 bits, which divide faster: the same quotient.
  if (d >= 512 && n < (1u << 29)) {
    const unsigned ans = (n << 3) / (d >> 8);
    return tantoangle[ans <= SLOPERANGE ? ans : SLOPERANGE];
  }
  return tantoangle[SlopeDiv(n, d)];
}

}  // namespace

int R_PointOnSide(Fixed x, Fixed y, const BspNode* node) {
  return pointOnLine(x, y, node->x, node->y, node->dx, node->dy);
}

int R_PointOnSegSide(Fixed x, Fixed y, const Seg* line) {
  const Fixed lx = line->v1->x;
  const Fixed ly = line->v1->y;
  return pointOnLine(x, y, lx, ly, line->v2->x - lx, line->v2->y - ly);
}

Angle R_PointToAngle2(Fixed x1, Fixed y1, Fixed x2, Fixed y2) {
  const Fixed x = x2 - x1;
  const Fixed y = y2 - y1;
  if (x == 0 && y == 0) return 0;
  if (x >= 0) {
    if (y >= 0) return x > y ? slopeAngle(y, x) : ANG90 - 1 - slopeAngle(x, y);
    return x > -y ? 0u - slopeAngle(-y, x) : ANG270 + slopeAngle(x, -y);
  }
  if (y >= 0) return -x > y ? ANG180 - 1 - slopeAngle(y, -x) : ANG90 + slopeAngle(-x, y);
  return -x > -y ? ANG180 + slopeAngle(-y, -x) : ANG270 - 1 - slopeAngle(-x, -y);
}

Angle R_PointToAngle(Fixed x, Fixed y) { return R_PointToAngle2(viewx, viewy, x, y); }

Fixed R_PointToDist2(Fixed x1, Fixed y1, Fixed x2, Fixed y2) {
  Fixed dx = x2 - x1;
  Fixed dy = y2 - y1;
  if (dx < 0) dx = -dx;
  if (dy < 0) dy = -dy;
  if (dy > dx) {
    const Fixed t = dx;
    dx = dy;
    dy = t;
  }
  if (dy == 0) return dx;
  // dy <= dx keeps the quotient within 0..1.0; clamp anyway for the
  // one difference (0x80000000) whose magnitude does not fit.
  int slope = FixedDiv(dy, dx) >> 5;
  if (slope < 0) slope = 0;
  if (slope > 2048) slope = 2048;
  const Angle a = tantoangle[slope];
  const Fixed s = finesine[(a + ANG90) >> 19];
  if (s == 0) return dx | 0x7fffffff;
  return FixedDiv(dx, s);
}

Fixed R_PointToDist(Fixed x, Fixed y) { return R_PointToDist2(viewx, viewy, x, y); }

Subsector* R_PointInSubsector(Fixed x, Fixed y) {
  if (numsubsectors <= 0 || !subsectors) return nullptr;
  if (numnodes <= 0 || !nodes) return &subsectors[0];
  int nodenum = numnodes - 1;
  // A sound tree reaches a leaf in fewer steps than it has nodes; a
  // malformed one (a child out of range or a cycle) ends at subsector 0.
  for (int steps = 0; steps <= numnodes; ++steps) {
    const BspNode* node = &nodes[nodenum];
    const unsigned child = node->children[R_PointOnSide(x, y, node)];
    if (child & NF_SUBSECTOR) {
      const unsigned sub = child & ~static_cast<unsigned>(NF_SUBSECTOR);
      return sub < static_cast<unsigned>(numsubsectors) ? &subsectors[sub] : &subsectors[0];
    }
    if (child >= static_cast<unsigned>(numnodes)) break;
    nodenum = static_cast<int>(child);
  }
  return &subsectors[0];
}

Subsector* R_IsPointInSubsector(Fixed x, Fixed y) {
  Subsector* sub = R_PointInSubsector(x, y);
  if (!sub) return nullptr;
  for (int i = 0; i < sub->numlines; ++i) {
    const int n = sub->firstline + i;
    if (n < 0 || n >= numsegs) break;
    if (R_PointOnSegSide(x, y, &segs[n])) return nullptr;
  }
  return sub;
}
