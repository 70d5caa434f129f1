// Seed colour strings and colormap lumps for the colormap fuzz target.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Each name has a fixed field of eight bytes at offset 0, 8 or 16. One of eight characters, such
// as "#FF0000m", fills its field without a terminator, as the target allows.
std::vector<char> Seed(const char* tint, const char* fog, const char* fade, size_t lump) {
  std::vector<char> s(24, 0);
  std::strncpy(s.data(), tint, 8);
  std::strncpy(s.data() + 8, fog, 8);
  std::strncpy(s.data() + 16, fade, 8);
  // The cast keeps the low byte, so i = 37 gives 259 - 256 = 3. As 7 is odd, each full run of 256
  // bytes holds every value once.
  for (size_t i = 0; i < lump; ++i) s.push_back(static_cast<char>(i * 7));
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  const std::vector<std::vector<char>> seeds = {
      Seed("#FF0000m", "#10020", "#000000", 34 * 256),
      Seed("#00ff80", "#02010", "#4040C0", 256),
      Seed("-", "-", "-", 0),
  };
  for (size_t i = 0; i < seeds.size(); i++) {
    std::ofstream f(dir + "/seed" + std::to_string(i), std::ios::binary);
    f.write(seeds[i].data(), static_cast<std::streamsize>(seeds[i].size()));
  }
  return 0;
}
