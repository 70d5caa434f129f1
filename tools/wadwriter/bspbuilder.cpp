/*
 * Turns each side of each line into a directed seg, then splits the set recursively along lines
 * through chosen segs until the pieces are convex. The recursion appends vertices, segs,
 * subsectors and nodes to one shared tree and passes 16-bit child references back up. Candidate
 * partitions are tried without touching the tree; just the chosen one is committed. Bad lines and
 * exceeded limits end the build with a runtime_error.
 */
#include "bspbuilder.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <stdexcept>

namespace wadwriter::bsp {
namespace {

struct Builder {
  Tree tree;
  std::map<std::pair<int, int>, int> vertexIndex;

  // The reference points into the vector, so it must not be held across vertexAt, which can
  // reallocate it.
  const MapVertex& v(int i) const { return tree.vertices[static_cast<size_t>(i)]; }

  int vertexAt(int x, int y) {
    // The size is read before the push, so it is the index the new vertex will get. Known
    // coordinates return their stored index, which lets several splits share a vertex.
    auto [it, added] = vertexIndex.try_emplace({x, y}, static_cast<int>(tree.vertices.size()));
    if (added) tree.vertices.push_back({x, y});
    return it->second;
  }

  // Which side of the partition through seg p a point lies on: negative is
  // the right (front) side. Exact in 64 bits for 16-bit coordinates.
  int64_t side(const Seg& p, const MapVertex& q) const {
    const MapVertex& a = v(p.v1);
    const MapVertex& b = v(p.v2);
    const int64_t dx = b.x - a.x, dy = b.y - a.y;
    return dx * (q.y - a.y) - dy * (q.x - a.x);
  }

  enum class Place { Front, Back, Split };

  Place classify(const Seg& p, const Seg& s) const {
    const int64_t sa = side(p, v(s.v1)), sb = side(p, v(s.v2));
    // Both ends lie on the partition line, so direction decides: the same way is front, the
    // opposite way is back. This separates the two segs of a two-sided line, and puts the
    // partition seg itself in front.
    if (sa == 0 && sb == 0) {
      const MapVertex &pa = v(p.v1), &pb = v(p.v2), &a = v(s.v1), &b = v(s.v2);
      const int64_t dot = int64_t(pb.x - pa.x) * (b.x - a.x) + int64_t(pb.y - pa.y) * (b.y - a.y);
      return dot > 0 ? Place::Front : Place::Back;
    }
    // An end that merely touches the line does not cause a split; the other end decides.
    if (sa <= 0 && sb <= 0) return Place::Front;
    if (sa >= 0 && sb >= 0) return Place::Back;
    return Place::Split;
  }

  // The rounded crossing of seg s with the partition p.
  MapVertex crossing(const Seg& p, const Seg& s) const {
    const double sa = static_cast<double>(side(p, v(s.v1)));
    const double sb = static_cast<double>(side(p, v(s.v2)));
    // Split segs have ends of strictly opposite sign, so the divisor is never zero. With sa = -30
    // and sb = 10, t is 0.75.
    const double t = sa / (sa - sb);
    const MapVertex &a = v(s.v1), &b = v(s.v2);
    return {static_cast<int>(std::lround(a.x + t * (b.x - a.x))),
            static_cast<int>(std::lround(a.y + t * (b.y - a.y)))};
  }

  static int distance(const MapVertex& a, const MapVertex& b) {
    return static_cast<int>(std::lround(std::hypot(double(b.x) - a.x, double(b.y) - a.y)));
  }

  // Sorts segs to the two sides of p; splitting creates vertices only when
  // `commit` is set, otherwise only the counts are wanted.
  void partition(const Seg& p, const std::vector<Seg>& segs, std::vector<Seg>* front,
                 std::vector<Seg>* back, int* splits, bool commit) {
    for (const Seg& s : segs) {
      switch (classify(p, s)) {
        case Place::Front:
          front->push_back(s);
          break;
        case Place::Back:
          back->push_back(s);
          break;
        case Place::Split: {
          const MapVertex c = crossing(p, s);
          const bool startFront = side(p, v(s.v1)) < 0;
          if (c == v(s.v1) || c == v(s.v2)) {
            // The crossing rounds onto an end: keep the seg whole, on the
            // side of its other end.
            const bool frontSide = c == v(s.v1) ? !startFront : startFront;
            (frontSide ? front : back)->push_back(s);
            break;
          }
          // Without a commit both halves remain copies of the whole seg, which is enough for
          // counting.
          ++*splits;
          Seg first = s, second = s;
          if (commit) {
            const int mid = vertexAt(c.x, c.y);
            first.v2 = mid;
            second.v1 = mid;
            // The seg may already be a piece, so offsets add up: one at offset 64 cut 40 units
            // along gives a second half at 104. Both halves keep the angle of the full side.
            second.offset = s.offset + distance(v(s.v1), c);
          }
          (startFront ? front : back)->push_back(first);
          (startFront ? back : front)->push_back(second);
          break;
        }
      }
    }
  }

  bool convex(const std::vector<Seg>& segs) const {
    for (const Seg& p : segs)
      for (const Seg& s : segs)
        if (&p != &s && classify(p, s) != Place::Front) return false;
    return true;
  }

  // The partition with the fewest splits and the best balance that leaves
  // segs on both sides; -1 when none does.
  int choosePartition(const std::vector<Seg>& segs) {
    // Large sets are sampled to limit the quadratic cost: 1000 segs give a step of 3, so 334
    // candidates.
    const size_t step = segs.size() > 256 ? segs.size() / 256 : 1;
    int best = -1;
    long bestCost = LONG_MAX;
    for (size_t i = 0; i < segs.size(); i += step) {
      std::vector<Seg> front, back;
      int splits = 0;
      partition(segs[i], segs, &front, &back, &splits, false);
      if (front.empty() || back.empty()) continue;
      // A split weighs as much as an imbalance of 8 segs: 2 splits with 10 in front and 7 behind
      // cost 19. On a tie the earlier candidate stays.
      const long cost = splits * 8L + std::labs(long(front.size()) - long(back.size()));
      if (cost < bestCost) {
        bestCost = cost;
        best = static_cast<int>(i);
      }
    }
    return best;
  }

  void boundingBox(const std::vector<Seg>& segs, int box[4]) const {
    box[0] = INT_MIN;  // top
    box[1] = INT_MAX;  // bottom
    box[2] = INT_MAX;  // left
    box[3] = INT_MIN;  // right
    for (const Seg& s : segs)
      for (int i : {s.v1, s.v2}) {
        box[0] = std::max(box[0], v(i).y);
        box[1] = std::min(box[1], v(i).y);
        box[2] = std::min(box[2], v(i).x);
        box[3] = std::max(box[3], v(i).x);
      }
  }

  uint16_t leaf(const std::vector<Seg>& segs) {
    // Indices must stay below the marker bit, which tells a parent that the child is a leaf. The
    // first leaf returns 0x8000, the third 0x8002.
    if (tree.subsectors.size() >= kSubsectorBit) throw std::runtime_error("mapwriter: too many subsectors");
    // The first index is taken before the insert; a leaf's segs are contiguous in the tree.
    Subsector ss{static_cast<int>(segs.size()), static_cast<int>(tree.segs.size())};
    tree.segs.insert(tree.segs.end(), segs.begin(), segs.end());
    tree.subsectors.push_back(ss);
    return static_cast<uint16_t>(kSubsectorBit | (tree.subsectors.size() - 1));
  }

  uint16_t subdivide(const std::vector<Seg>& segs, int depth) {
    if (depth > 256) throw std::runtime_error("mapwriter: BSP recursion too deep");
    if (convex(segs)) return leaf(segs);
    const int chosen = choosePartition(segs);
    // Nothing divides the set any more (rounding made it nearly convex).
    if (chosen < 0) return leaf(segs);
    const Seg p = segs[static_cast<size_t>(chosen)];
    std::vector<Seg> front, back;
    int splits = 0;
    // Repeats the winning trial, this time creating the split vertices. They must exist before the
    // boxes below are measured.
    partition(p, segs, &front, &back, &splits, true);
    Node node;
    node.x = v(p.v1).x;
    node.y = v(p.v1).y;
    node.dx = v(p.v2).x - node.x;
    node.dy = v(p.v2).y - node.y;
    boundingBox(front, node.bbox[0]);
    boundingBox(back, node.bbox[1]);
    // Both children are finished before this node is appended, which puts the root last. A map
    // that is convex as a whole yields one subsector and no nodes.
    node.children[0] = subdivide(front, depth + 1);
    node.children[1] = subdivide(back, depth + 1);
    if (tree.nodes.size() >= kSubsectorBit) throw std::runtime_error("mapwriter: too many nodes");
    tree.nodes.push_back(node);
    return static_cast<uint16_t>(tree.nodes.size() - 1);
  }
};

int segAngle(const MapVertex& a, const MapVertex& b) {
  const double radians = std::atan2(double(b.y) - a.y, double(b.x) - a.x);
  // A full turn is 65536, and the mask wraps negative angles: north is 16384, south is -16384 and
  // becomes 49152.
  return static_cast<int>(std::lround(radians * 32768.0 / std::numbers::pi)) & 0xffff;
}

}  // namespace

Tree build(const std::vector<MapVertex>& vertices, const std::vector<MapLinedef>& lines) {
  Builder b;
  for (const MapVertex& mv : vertices) b.vertexAt(mv.x, mv.y);
  if (b.tree.vertices.size() != vertices.size()) {
    // Keep the map's own numbering even when two vertices coincide.
    b.tree.vertices = vertices;
  }
  std::vector<Seg> segs;
  for (size_t i = 0; i < lines.size(); ++i) {
    const MapLinedef& l = lines[i];
    if (l.v1 < 0 || l.v2 < 0 || size_t(l.v1) >= vertices.size() || size_t(l.v2) >= vertices.size())
      throw std::runtime_error("mapwriter: line " + std::to_string(i) + " has a bad vertex");
    // A line without length has no direction, so side() would return 0 for every point.
    if (vertices[size_t(l.v1)] == vertices[size_t(l.v2)])
      throw std::runtime_error("mapwriter: line " + std::to_string(i) + " has no length");
    if (l.front >= 0) segs.push_back({l.v1, l.v2, segAngle(vertices[size_t(l.v1)], vertices[size_t(l.v2)]), int(i), 0, 0});
    // The back side runs from v2 to v1, so that its own sector also lies to the right of the seg.
    if (l.back >= 0) segs.push_back({l.v2, l.v1, segAngle(vertices[size_t(l.v2)], vertices[size_t(l.v1)]), int(i), 1, 0});
  }
  if (segs.empty()) throw std::runtime_error("mapwriter: the map has no sides");
  b.subdivide(segs, 0);
  // A member of a local is not moved implicitly, so without std::move the whole tree would be
  // copied.
  return std::move(b.tree);
}

}  // namespace wadwriter::bsp
