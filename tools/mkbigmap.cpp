// Writes an add-on archive with one benchmark map of the size published
// maps reach (see bigmap.h). It names the sample base archive's textures
// and flats, so it plays over that archive:
//   mkbigmap build/big.wad E1M9
//   build/vantor -iwad build/vantorsample.wad -file build/big.wad -warp 1 9
//   mkbigmap <archive to write> [marker, default E1M9] [columns rows]
#include <cstdlib>
#include <iostream>
#include <string>

#include "bigmap.h"
#include "mapwriter.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: mkbigmap <archive> [marker] [columns rows]\n";
    return 2;
  }
  const std::string marker = argc > 2 ? argv[2] : "E1M9";
  wadwriter::BigMapSize size;
  if (argc > 4) {
    size.columns = std::atoi(argv[3]);
    size.rows = std::atoi(argv[4]);
    if (size.columns <= 0 || size.rows <= 0 || size.columns > 120 || size.rows > 120) {
      std::cerr << "mkbigmap: columns and rows must be 1 to 120\n";
      return 2;
    }
  }
  size.flats = {"FTILES", "CLIGHT", "FROCK", "FGRASS", "CBOARDS"};
  size.walls = {"WBRICK", "WSTONE", "WMETAL", "WSTRIPE", "WPLANKS"};
  try {
    const wadwriter::Map map = wadwriter::makeBigMap(size);
    wadwriter::Archive archive;
    wadwriter::addMap(archive, marker, map);
    if (!archive.write(argv[1])) {
      std::cerr << "mkbigmap: cannot write " << argv[1] << "\n";
      return 1;
    }
    std::cout << "mkbigmap: " << marker << ": " << map.lines.size() << " lines, " << map.sectors.size()
              << " sectors, " << map.things.size() << " things\n";
  } catch (const std::exception& e) {
    std::cerr << "mkbigmap: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
