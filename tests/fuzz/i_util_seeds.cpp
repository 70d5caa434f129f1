// Seed inputs of the end-text fuzz target: width (2 bytes), colour flag,
// then the lump.
#include <fstream>
#include <string>

// Builds one full text screen and writes four inputs from it, each with a different three-byte
// header and some with the screen cut or extended.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  std::string screen;
  // A cell is a character and its attribute byte, so 2000 cells give 4000 bytes, or 80 columns by
  // 25 rows.
  for (int cell = 0; cell < 2000; cell++) screen += {static_cast<char>(32 + cell % 95), static_cast<char>(cell % 256)};
  // The explicit length 3 keeps the zero bytes of the header. The width has its low byte first:
  // \x50\x00 is 80 and \x84\x00 is 132. Cutting at 321 bytes leaves 160 whole cells and half of
  // another.
  const std::string seeds[] = {
      std::string("\x50\x00\x01", 3) + screen,
      std::string("\x84\x00\x00", 3) + screen,
      std::string("\xff\xff\x01", 3) + screen.substr(0, 321),
      std::string("\x00\x00\x01", 3) + screen + "trailing bytes past the screen",
  };
  int n = 0;
  for (const std::string& seed : seeds)
    std::ofstream(dir + "/seed" + std::to_string(n++), std::ios::binary).write(seed.data(), seed.size());
  return 0;
}
