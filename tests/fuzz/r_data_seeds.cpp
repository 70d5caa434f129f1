// Seed texture sets for the texture fuzz target.
#include <fstream>
#include <string>
#include <vector>

#include "wadwriter.h"

namespace {

using wadwriter::Bytes;

// The counterpart of the target's TakePiece(): the length must fit 16 bits, or the pieces after it
// would be split in the wrong places.
void Piece(Bytes& out, const Bytes& b) {
  wadwriter::put16(out, static_cast<int>(b.size()));
  out.insert(out.end(), b.begin(), b.end());
}

// Entry i is named "P" plus i, the name the target gives the i-th patch piece, so patch numbers
// and patch lumps agree as long as the pieces follow in that order.
Bytes Names(int n) {
  Bytes b;
  wadwriter::put32(b, n);
  for (int i = 0; i < n; i++) wadwriter::putName8(b, "P" + std::to_string(i));
  return b;
}

// The patch's corner within the texture, which may be negative, and its index into Names().
struct Placed {
  int x, y, patch;
};

Bytes Textures(const std::vector<std::vector<Placed>>& texs, int w, int h) {
  Bytes b;
  wadwriter::put32(b, static_cast<int>(texs.size()));
  // Offsets count from the start of the lump, past the count and one offset per texture. With
  // three textures the first record is at 4 + 12 = 16; it takes 22 bytes plus 10 per patch, so
  // with two patches the next is at 58.
  size_t at = 4 + 4 * texs.size();
  Bytes records;
  for (size_t t = 0; t < texs.size(); t++) {
    wadwriter::put32(b, static_cast<int64_t>(at + records.size()));
    wadwriter::putName8(records, "T" + std::to_string(t));
    wadwriter::put32(records, 0);
    wadwriter::put16(records, w);
    wadwriter::put16(records, h);
    wadwriter::put32(records, 0);
    wadwriter::put16(records, static_cast<int>(texs[t].size()));
    for (const auto& p : texs[t]) {
      wadwriter::put16(records, p.x);
      wadwriter::put16(records, p.y);
      wadwriter::put16(records, p.patch);
      wadwriter::put16(records, 1);
      wadwriter::put16(records, 0);
    }
  }
  b.insert(b.end(), records.begin(), records.end());
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  std::vector<uint8_t> holes(16 * 16);
  for (size_t i = 0; i < holes.size(); i++) holes[i] = static_cast<uint8_t>(i % 5 == 0 ? 0 : i);
  const Bytes p0 = wadwriter::makeSolidPatch(16, 16, 7);
  const Bytes p1 = wadwriter::makePatch(16, 16, holes, 0, 0, 0);
  std::vector<Bytes> seeds;
  {
    Bytes s;
    Piece(s, Names(1));
    Piece(s, Textures({{{0, 0, 0}}}, 16, 16));
    Piece(s, p0);
    seeds.push_back(s);
  }
  {
    Bytes s;
    Piece(s, Names(2));
    // At x = -4 a patch 16 wide covers columns 0 to 11, and at y = 6 it runs past the height of
    // 20. The other two textures leave some columns with no patch.
    Piece(s, Textures({{{0, 0, 0}, {-4, 6, 1}}, {{3, -2, 1}}, {{0, 0, 1}}}, 24, 20));
    Piece(s, p0);
    Piece(s, p1);
    seeds.push_back(s);
  }
  for (size_t i = 0; i < seeds.size(); i++) {
    std::ofstream f(dir + "/seed" + std::to_string(i), std::ios::binary);
    f.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
  }
  return 0;
}
