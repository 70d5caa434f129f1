// Writes the software synthesiser's instrument index and the library's
// sound settings from an installed patch set's index in the other common
// format: numbered instruments in "bank 0", drums in "drumset 0", relative
// to the "dir" lines. The synthesiser's index numbers the instruments
// 0-127 and the drums 128 + note, with absolute paths.
//   mkpatches <source index> <patch index to write> <settings file to write> [<output device>]
// A missing source index writes settings without patches (silent MIDI).
// An output device names the sound system's device the synthesiser plays
// into: "null" lets test programs play music on a machine without sound.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string joinPath(const std::string& dir, const std::string& file) {
  if (file.empty() || file[0] == '/' || dir.empty()) return file;
  return dir.back() == '/' ? dir + file : dir + "/" + file;
}

std::string dirOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: mkpatches <source index> <patch index> <settings> [<output device>]\n";
    return 2;
  }
  const std::string source = argv[1], index = argv[2], settings = argv[3];
  const std::string device = argc == 5 ? argv[4] : "";
  std::ifstream in(source);
  std::vector<std::string> lines;
  if (in) {
    std::string dir = dirOf(source);
    enum { None, Bank, Drums } section = None;
    std::string line;
    while (std::getline(in, line)) {
      const size_t hash = line.find('#');
      if (hash != std::string::npos) line.resize(hash);
      std::istringstream words(line);
      std::string first;
      if (!(words >> first)) continue;
      if (first == "dir") {
        words >> dir;
      } else if (first == "bank" || first == "drumset") {
        int n = -1;
        words >> n;
        section = n != 0 ? None : first == "bank" ? Bank : Drums;
      } else if (section != None && first.find_first_not_of("0123456789") == std::string::npos) {
        std::string file;
        if (!(words >> file)) continue;
        const int number = std::stoi(first);
        if (number < 0 || number > 127) continue;
        if (file.size() < 4 || file.compare(file.size() - 4, 4, ".pat") != 0) file += ".pat";
        lines.push_back(std::to_string(section == Drums ? 128 + number : number) + " " + joinPath(dir, file));
      }
    }
  }
  std::ofstream out(index);
  out << "# Instrument patches for the software synthesiser, written from " << source << "\n";
  for (const std::string& l : lines) out << l << "\n";
  std::ofstream cfg(settings);
  cfg << "# Sound settings of the platform library for this program; written by the build.\n[sound]\n";
  if (!lines.empty()) cfg << "midi_card = DIGI\npatches = " << index << "\n";
  if (!lines.empty() && !device.empty()) cfg << "digi_card = ALSA\nalsa_device = " << device << "\n";
  if (!out || !cfg) {
    std::cerr << "mkpatches: cannot write " << index << " or " << settings << "\n";
    return 1;
  }
  std::cout << "mkpatches: " << lines.size() << " patches from " << source << "\n";
  return 0;
}
