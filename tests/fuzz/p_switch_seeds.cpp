// Seed animation and switch lumps for the animation and switch fuzz target.
#include <fstream>
#include <string>
#include <vector>

#include "wadwriter.h"

namespace {

using wadwriter::Bytes;

// Writes exactly nine bytes whatever the length of n: a shorter name is filled up with zeros, a
// longer one is cut with no terminator, so the records keep their size.
void name9(Bytes& b, const std::string& n) {
  for (int i = 0; i < 9; ++i) b.push_back(i < static_cast<int>(n.size()) ? static_cast<uint8_t>(n[i]) : 0);
}

// One record of 23 bytes: kind, two names of nine bytes, and a 32-bit speed. The last name is
// stored before the first, the reverse of the parameter order.
Bytes anim(int kind, const std::string& first, const std::string& last, int speed) {
  Bytes b;
  b.push_back(static_cast<uint8_t>(kind));
  name9(b, last);
  name9(b, first);
  wadwriter::put32(b, speed);
  return b;
}

Bytes pair(const std::string& off, const std::string& on, int episode) {
  Bytes b;
  name9(b, off);
  name9(b, on);
  wadwriter::put16(b, episode);
  return b;
}

// Only the animation part gets a length, since the fuzz target gives the switch lump whatever
// follows it. Three records of 23 bytes store 69; the length must fit 16 bits.
Bytes seed(const std::vector<Bytes>& animated, const std::vector<Bytes>& switches) {
  Bytes a, s;
  for (const Bytes& r : animated) a.insert(a.end(), r.begin(), r.end());
  for (const Bytes& r : switches) s.insert(s.end(), r.begin(), r.end());
  Bytes out;
  wadwriter::put16(out, static_cast<int>(a.size()));
  out.insert(out.end(), a.begin(), a.end());
  out.insert(out.end(), s.begin(), s.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  // As long as a record from anim(), so it keeps the 23-byte step of the list.
  Bytes end(23, 0);
  end[0] = 255;
  const std::vector<Bytes> seeds = {
      seed({anim(1, "ANIM1", "ANIM3", 8), anim(0, "FA1", "FA3", 4), end}, {pair("SW1A", "SW2A", 1), pair("", "", 0)}),
      seed({anim(1, "ANIM3", "ANIM1", 8), anim(1, "NOSUCH", "ANIM2", 1)}, {pair("SW1A", "NOSUCH", 2)}),
      seed({anim(0, "FA2", "FA2", 8)}, {}),
  };
  for (size_t i = 0; i < seeds.size(); i++) {
    std::ofstream f(dir + "/seed" + std::to_string(i), std::ios::binary);
    f.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
  }
  return 0;
}
