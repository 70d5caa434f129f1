// Packs lumps into an archive, driven by a plain manifest:
//   # comment
//   type PWAD            (or IWAD; PWAD when absent)
//   NAME  relative/path  (lump read from a file next to the manifest)
//   NAME  -              (an empty marker lump)
//   NAME  $gen/file      (a lump generated at build time into <generated dir>)
//   include $gen/file    (the lines of another manifest, here)
// Usage: wadbuild <manifest> <output> [generated dir]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "wadwriter.h"

namespace {

// Adds the lumps of one manifest; false after printing what is wrong.
bool pack(const std::string& manifest, const std::string& gen, wadwriter::Archive& archive, int depth) {
  const std::string dir = manifest.substr(0, manifest.find_last_of('/') + 1);
  std::ifstream in(manifest);
  if (!in) {
    std::cerr << "wadbuild: cannot open " << manifest << "\n";
    return false;
  }
  std::string line;
  int lineno = 0;
  while (std::getline(in, line)) {
    lineno++;
    std::istringstream words(line);
    std::string name, source;
    if (!(words >> name) || name[0] == '#') continue;
    if (!(words >> source)) {
      std::cerr << manifest << ":" << lineno << ": missing source for " << name << "\n";
      return false;
    }
    const std::string path = source.rfind("$gen/", 0) == 0 ? gen + source.substr(5) : dir + source;
    if (name == "include") {
      if (depth > 8) {
        std::cerr << manifest << ":" << lineno << ": includes nested too deep\n";
        return false;
      }
      if (!pack(path, gen, archive, depth + 1)) return false;
      continue;
    }
    if (name == "type") {
      if (source != "IWAD" && source != "PWAD") {
        std::cerr << manifest << ":" << lineno << ": type must be IWAD or PWAD\n";
        return false;
      }
      archive.magic = source;
      continue;
    }
    if (name.size() > 8) {
      std::cerr << manifest << ":" << lineno << ": lump name longer than 8: " << name << "\n";
      return false;
    }
    if (source == "-") {
      archive.marker(name);
      continue;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      std::cerr << manifest << ":" << lineno << ": cannot read " << path << "\n";
      return false;
    }
    wadwriter::Bytes data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    archive.add(name, std::move(data));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: wadbuild <manifest> <output> [generated dir]\n";
    return 2;
  }
  const std::string manifest = argv[1];
  const std::string dir = manifest.substr(0, manifest.find_last_of('/') + 1);
  const std::string gen = argc == 4 ? std::string(argv[3]) + "/" : dir;
  wadwriter::Archive archive;
  if (!pack(manifest, gen, archive, 0)) return 1;
  if (!archive.write(argv[2])) {
    std::cerr << "wadbuild: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
