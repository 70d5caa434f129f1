// Seeds of the font fuzz target: hex and classic glyph names, the engine's
// case mapping and texts in several scripts.
#include <fstream>
#include <string>
#include <vector>

#include "glyphs.h"
#include "wadwriter.h"

namespace {

// Builds inputs in the byte layout the font target reads back, where the text has no length and
// runs to the end. main passes three combinations through seed() and writes each to its own
// numbered file.
wadwriter::Bytes seed(const std::vector<std::string>& names, const wadwriter::Bytes& mapping, const std::string& text) {
  wadwriter::Bytes b;
  // The target takes this byte modulo 24, so 24 names would be read as none.
  b.push_back(static_cast<uint8_t>(names.size()));
  for (const std::string& n : names) {
    std::string padded = n;
    // Names are read 8 bytes at a time, and the last two bytes also set the glyph size: padded
    // "DIG5" gives 3 by 3.
    padded.resize(8, '\x03');
    b.insert(b.end(), padded.begin(), padded.end());
  }
  wadwriter::put16(b, static_cast<int>(mapping.size()));
  b.insert(b.end(), mapping.begin(), mapping.end());
  b.insert(b.end(), text.begin(), text.end());
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  const wadwriter::Bytes mapping = glyphs::caseMapping();
  const std::vector<wadwriter::Bytes> seeds = {
      seed({"UFNA0041", "UFNAFFFD", "STCFN066", "FONTC33", "DIG5", "UFNB4E2D"}, mapping, "Ab c\n\xC3\xA9\xE4\xB8\xAD"),
      seed({"STCFN121", "STCFN124", "DIGa", "DIG45"}, {1, 0x61, 0, 0x41, 0, 0, 0}, "y|a-\x80\xF0\x9F"),
      seed({"UFNR0020", "UFNZFFFD"}, {1, 0x62}, "\t\x02\x03 \r\n\n"),
  };
  for (size_t i = 0; i < seeds.size(); i++) {
    std::ofstream f(dir + "/seed" + std::to_string(i), std::ios::binary);
    f.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
  }
  return 0;
}
