// Seed pictures for the picture fuzz target.
#include <fstream>
#include <string>
#include <vector>

#include "wadwriter.h"

// Builds two solid patches, one patterned patch and one raw picture, then writes them as seed0 to
// seed3 in the directory given as the first argument.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  std::vector<wadwriter::Bytes> seeds;
  seeds.push_back(wadwriter::makeSolidPatch(8, 8, 5));
  seeds.push_back(wadwriter::makeSolidPatch(3, 40, 9, 2, 7));
  std::vector<uint8_t> px(16 * 12);
  // Only multiples of 7 become 0, as 192 pixels keep the cast from wrapping.
  for (size_t i = 0; i < px.size(); i++) px[i] = static_cast<uint8_t>(i % 7 == 0 ? 0 : i);
  seeds.push_back(wadwriter::makePatch(16, 12, px, 4, 4, 0));
  wadwriter::Bytes pic;
  // The 8-byte header and 4 * 3 pixels make exactly the 20 bytes the target needs to draw it.
  wadwriter::put16(pic, 4);
  pic.push_back(0);
  pic.push_back(0);
  wadwriter::put16(pic, 3);
  wadwriter::put16(pic, 0);
  for (int i = 0; i < 12; i++) pic.push_back(static_cast<uint8_t>(i + 1));
  seeds.push_back(pic);
  for (size_t i = 0; i < seeds.size(); i++) {
    std::ofstream f(dir + "/seed" + std::to_string(i), std::ios::binary);
    f.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
  }
  return 0;
}
