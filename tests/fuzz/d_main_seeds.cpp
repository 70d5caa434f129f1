// Seed inputs of the command-line fuzz target: the game mode byte, then one
// word per line.
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  const std::string seeds[] = {
      std::string(1, '\0') + "-skill\n4\n-episode\n2\n-warp\n3\n7\n-file\nmaps.wad\nmore.wad",
      std::string(1, '\2') + "-warp\n31\n-wart\n12\n-respawn\n-fast\n-timer\n20\n+map\nMAP01",
      std::string(1, '\1') + "-wart\n1\n-deh\npatch.deh\n-dehacked\n-turbo\n250\n-altdeath\n-teamskin",
      std::string(1, '\3') + "-skill\n-warp\n-episode\n\n-timer\n\"x;quit\"\n-turbo\n-splitscreen\n-zog",
  };
  int n = 0;
  for (const std::string& seed : seeds)
    std::ofstream(dir + "/seed" + std::to_string(n++), std::ios::binary).write(seed.data(), seed.size());
  return 0;
}
