// Seed sprite sets and skin texts for the sprite-definition fuzz target.
#include <fstream>
#include <string>
#include <vector>

#include "wadwriter.h"

namespace {

using wadwriter::Bytes;

// The target reads pieces by position, so the skin text must be written first and the sprite lumps
// after it.
void Piece(Bytes& out, const Bytes& b) {
  wadwriter::put16(out, static_cast<int>(b.size()));
  out.insert(out.end(), b.begin(), b.end());
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The target takes the first four bytes as the end of the lump's name and drops the zero padding:
// "A0" becomes "PLAYA0" and "B2B8" becomes "PLAYB2B8". The resize keeps the picture starting at
// byte 4 for a suffix of any length.
Bytes Lump(const std::string& suffix, const Bytes& picture) {
  Bytes b(suffix.begin(), suffix.end());
  b.resize(4, 0);
  b.insert(b.end(), picture.begin(), picture.end());
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  const Bytes p = wadwriter::makeSolidPatch(8, 12, 5, 4, 12);
  std::vector<Bytes> seeds;
  {
    Bytes s;
    Piece(s, Text("name = tester\nface = ABC\nsprite = TROO\n"));
    Piece(s, Lump("A0", p));
    Piece(s, Lump("B1", p));
    Piece(s, Lump("B2B8", p));
    seeds.push_back(s);
  }
  {
    Bytes s;
    Piece(s, Text("// comment\nname=x\ndsplpain=dsmine\nbogus=1\n"));
    Piece(s, Lump("A0", p));
    // Frame letters jump from A to Z, so the letters between them have no lump in this set.
    Piece(s, Lump("Z0", p));
    seeds.push_back(s);
  }
  for (size_t i = 0; i < seeds.size(); i++) {
    std::ofstream f(dir + "/seed" + std::to_string(i), std::ios::binary);
    f.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
  }
  return 0;
}
