// Line of sight between things: the REJECT table first, then a walk of the
// BSP tree along the sight line that narrows a vertical window.
#include "play/p_sight.h"

#include "render/r_point.h"

// P_CheckSight fills these globals before the walk, and the walk narrows the two slopes in place,
// so one check must finish before the next starts.
DivLine strace;
Fixed t2x;
Fixed t2y;
Fixed sightzstart;
Fixed topslope;
Fixed bottomslope;
int32_t sightcounts[2];

namespace {

// Lines parallel to an axis compare exactly. Other lines drop the fractions first, so a point less
// than a unit away may count as on the line. For a line pointing up (ldx 0, ldy above 0), a point
// to its right gives 0, the front.
int divlineSide(Fixed x, Fixed y, Fixed lx, Fixed ly, Fixed ldx, Fixed ldy) {
  if (ldx == 0) {
    if (x == lx) return 2;
    if (x > lx) return ldy < 0;
    return ldy > 0;
  }
  if (ldy == 0) {
    if (y == ly) return 2;
    if (y > ly) return ldx > 0;
    return ldx < 0;
  }
  // Whole-unit products in 64 bits: they cannot overflow there.
  const int64_t left = static_cast<int64_t>(ldy >> FRACBITS) * ((x - lx) >> FRACBITS);
  const int64_t right = static_cast<int64_t>((y - ly) >> FRACBITS) * (ldx >> FRACBITS);
  if (right < left) return 0;
  if (left == right) return 2;
  return 1;
}

// The slope of a height difference over a fraction of the trace.
Fixed slopeQuotient(Fixed dz, Fixed frac) {
  // Avoids dividing by zero; a height difference of zero or more then gives the largest Fixed.
  if (frac == 0) return dz | 0x7fffffff;
  // Extends the height difference to the full trace, to compare with the target's own: 32 units at
  // half way give 64.
  const int64_t q = static_cast<int64_t>(dz) * 65536 / frac;
  return static_cast<Fixed>(static_cast<uint32_t>(static_cast<uint64_t>(q)));
}

// Where strace crosses the line, as a fraction of strace.
Fixed crossingFraction(const Line* line) {
  // Numerator and denominator each carry one shift by 8, which cancels out in the quotient. Zero
  // means parallel lines.
  const int64_t den = mul64(line->dy >> 8, strace.dx) - mul64(line->dx >> 8, strace.dy);
  if (den == 0) return 0;
  const int64_t ox = (static_cast<int64_t>(line->v1->x) - strace.x) >> 8;
  const int64_t oy = (static_cast<int64_t>(strace.y) - line->v1->y) >> 8;
  const int64_t num = mul64(ox, line->dy) + mul64(oy, line->dx);
  return static_cast<Fixed>(static_cast<uint32_t>(static_cast<uint64_t>(num * 65536 / den)));
}

bool rejected(const Sector* s1, const Sector* s2) {
  if (!rejectmatrix) return false;
  // One row of numsectors bits per viewer sector: of 10 sectors, 2 looking at 5 is bit 25, so byte
  // 3, mask 2.
  const int64_t bit = static_cast<int64_t>(s1 - sectors) * numsectors + (s2 - sectors);
  if ((bit >> 3) >= rejectmatrixsize) return false;  // short lump: can see
  return (rejectmatrix[bit >> 3] & (1 << (bit & 7))) != 0;
}

bool checkSightTo(MapObject* viewer, const Sector* s2, Fixed x, Fixed y, Fixed z, Fixed height) {
  const Sector* s1 = viewer->subsector->sector;
  if (rejected(s1, s2)) {
    ++sightcounts[0];
    return false;
  }
  ++sightcounts[1];
  // A new number makes every line count as untested for this check.
  ++validcount;

  // The eye sits at three quarters of the height: 42 units up for a viewer 56 tall.
  sightzstart = viewer->z + viewer->height - (viewer->height >> 2);
  topslope = z + height - sightzstart;
  bottomslope = z - sightzstart;

  strace.x = viewer->x;
  strace.y = viewer->y;
  t2x = x;
  t2y = y;
  strace.dx = x - viewer->x;
  strace.dy = y - viewer->y;
  return P_CrossBSPNode(numnodes - 1);
}

}  // namespace

int P_DivlineSide(Fixed x, Fixed y, const DivLine* line) {
  return divlineSide(x, y, line->x, line->y, line->dx, line->dy);
}

int P_DivlineSide(Fixed x, Fixed y, const BspNode* node) {
  return divlineSide(x, y, node->x, node->y, node->dx, node->dy);
}

// False means the view ends here. A number out of range blocks nothing.
bool P_CrossSubsector(int num) {
  if (num < 0 || num >= numsubsectors) return true;
  const Subsector* sub = &subsectors[num];
  for (int i = 0; i < sub->numlines; ++i) {
    const int segnum = sub->firstline + i;
    if (segnum < 0 || segnum >= numsegs) break;
    const Seg* seg = &segs[segnum];
    Line* const line = seg->linedef;
    // A line can own several segs, in this subsector or others; one test per check is enough.
    if (line->validcount == validcount) continue;
    line->validcount = validcount;

    const DivLine ldiv = {line->v1->x, line->v1->y, line->dx, line->dy};
    if (P_DivlineSide(line->v1->x, line->v1->y, &strace) == P_DivlineSide(line->v2->x, line->v2->y, &strace))
      continue;
    if (P_DivlineSide(strace.x, strace.y, &ldiv) == P_DivlineSide(t2x, t2y, &ldiv)) continue;

    if (!(line->flags & ML_TWOSIDED)) return false;

    const Sector* front = seg->frontsector;
    const Sector* back = seg->backsector;
    if (!front || !back) return false;
    // Equal heights on both sides cannot narrow the window.
    if (front->floorheight == back->floorheight && front->ceilingheight == back->ceilingheight) continue;

    const Fixed opentop = front->ceilingheight < back->ceilingheight ? front->ceilingheight : back->ceilingheight;
    const Fixed openbottom = front->floorheight > back->floorheight ? front->floorheight : back->floorheight;
    if (openbottom >= opentop) return false;

    const Fixed frac = crossingFraction(line);
    // Only a step in the floor can raise the lower edge, and only a step in the ceiling can lower
    // the upper one.
    if (front->floorheight != back->floorheight) {
      const Fixed slope = slopeQuotient(openbottom - sightzstart, frac);
      if (slope > bottomslope) bottomslope = slope;
    }
    if (front->ceilingheight != back->ceilingheight) {
      const Fixed slope = slopeQuotient(opentop - sightzstart, frac);
      if (slope < topslope) topslope = slope;
    }
    if (topslope <= bottomslope) return false;
  }
  return true;
}

bool P_CrossBSPNode(int bspnum) {
  // Follow the near side of each partition down the tree; the far side
  // only when the trace ends there.
  for (;;) {
    // This test must come first: -1 has every bit set and would pass as a subsector number below.
    if (bspnum == -1) return P_CrossSubsector(0);  // a level without nodes
    if (bspnum & NF_SUBSECTOR) return P_CrossSubsector(bspnum & ~NF_SUBSECTOR);
    if (bspnum < 0 || bspnum >= numnodes) return true;
    const BspNode* node = &nodes[bspnum];
    int side = P_DivlineSide(strace.x, strace.y, node);
    if (side == 2) side = 0;
    if (!P_CrossBSPNode(node->children[side])) return false;
    // An end point on the partition gives 2, which never equals side, so the far child is walked
    // too.
    if (side == P_DivlineSide(t2x, t2y, node)) return true;
    bspnum = node->children[side ^ 1];
  }
}

bool P_CheckSight(MapObject* viewer, MapObject* target) {
  return checkSightTo(viewer, target->subsector->sector, target->x, target->y, target->z, target->height);
}

bool P_CheckSight2(MapObject* viewer, MapObject* target, Fixed x, Fixed y, Fixed z) {
  return checkSightTo(viewer, R_PointInSubsector(x, y)->sector, x, y, z, target->height);
}
