// Seed writers shared by the fuzz targets' seed programs.
#pragma once

#include <fstream>
#include <initializer_list>
#include <string>

#include "wadwriter.h"

namespace seeds {

// Writes each text as "<dir>/seed<n>". A text starts with a mode byte that
// may be 0, so that byte is written apart from the rest.
inline bool writeTexts(const std::string& dir, std::initializer_list<const char*> texts) {
  int n = 0;
  for (const char* text : texts) {
    std::ofstream out(dir + "/seed" + std::to_string(n++), std::ios::binary);
    out.write(text, 1);
    out << (text + 1);
    if (!out) return false;
  }
  return true;
}

// Archives both archive layers start from: empty, names differing only in
// case, marker ranges, names with high bytes and of eight characters.
inline bool writeArchives(const std::string& dir) {
  using wadwriter::Archive;
  Archive empty;
  Archive small;
  small.add("PLAYPAL", wadwriter::Bytes(48, 7)).add("TWICE", "a").add("twice", "b");
  Archive ranges;
  ranges.magic = "IWAD";
  ranges.marker("E1M1").add("THINGS", wadwriter::Bytes(20, 1)).marker("F_START");
  ranges.add("FLOOR", wadwriter::makeFlat(3, 8)).marker("F_END").marker("S_START");
  ranges.add("TROOA1", wadwriter::makeSolidPatch(4, 4, 9)).marker("S_END");
  Archive high;
  high.add("\xC1LOW", "x").add("EIGHTCHR", "12345678");
  return empty.write(dir + "/empty.wad") && small.write(dir + "/small.wad") &&
         ranges.write(dir + "/ranges.wad") && high.write(dir + "/high.wad");
}

}  // namespace seeds
