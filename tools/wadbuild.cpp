// Packs lumps into an archive, driven by a plain manifest:
//   # comment
//   type PWAD            (or IWAD; PWAD when absent)
//   NAME  relative/path  (lump read from a file next to the manifest)
//   NAME  -              (an empty marker lump)
//   NAME  $gen/file      (a lump generated at build time into <generated dir>)
// Usage: wadbuild <manifest> <output> [generated dir]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "wadwriter.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: wadbuild <manifest> <output> [generated dir]\n";
    return 2;
  }
  const std::string manifest = argv[1];
  const std::string dir = manifest.substr(0, manifest.find_last_of('/') + 1);
  const std::string gen = argc == 4 ? std::string(argv[3]) + "/" : dir;
  std::ifstream in(manifest);
  if (!in) {
    std::cerr << "wadbuild: cannot open " << manifest << "\n";
    return 1;
  }
  wadwriter::Archive archive;
  std::string line;
  int lineno = 0;
  while (std::getline(in, line)) {
    lineno++;
    std::istringstream words(line);
    std::string name, source;
    if (!(words >> name) || name[0] == '#') continue;
    if (!(words >> source)) {
      std::cerr << manifest << ":" << lineno << ": missing source for " << name << "\n";
      return 1;
    }
    if (name == "type") {
      if (source != "IWAD" && source != "PWAD") {
        std::cerr << manifest << ":" << lineno << ": type must be IWAD or PWAD\n";
        return 1;
      }
      archive.magic = source;
      continue;
    }
    if (name.size() > 8) {
      std::cerr << manifest << ":" << lineno << ": lump name longer than 8: " << name << "\n";
      return 1;
    }
    if (source == "-") {
      archive.marker(name);
      continue;
    }
    const std::string path = source.rfind("$gen/", 0) == 0 ? gen + source.substr(5) : dir + source;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      std::cerr << manifest << ":" << lineno << ": cannot read " << path << "\n";
      return 1;
    }
    wadwriter::Bytes data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    archive.add(name, std::move(data));
  }
  if (!archive.write(argv[2])) {
    std::cerr << "wadbuild: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
