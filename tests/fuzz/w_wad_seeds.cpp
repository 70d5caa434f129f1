// Seed archives for the classic-layer fuzz target.
#include <string>

#include "wadwriter.h"

// Builds four archives in memory and writes them to the directory given as the first argument,
// stopping at the first failed write.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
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
  // One name starts with a byte above 0x7F; the other fills all 8 characters, leaving no room for
  // a terminator.
  high.add("\xC1LOW", "x").add("EIGHTCHR", "12345678");
  bool ok = empty.write(dir + "/empty.wad") && small.write(dir + "/small.wad") &&
            ranges.write(dir + "/ranges.wad") && high.write(dir + "/high.wad");
  return ok ? 0 : 1;
}
