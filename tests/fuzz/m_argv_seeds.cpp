// Seed inputs of the response-file fuzz target.
#include <fstream>
#include <string>

// Writes five response-file texts, seed0 to seed4, into the existing directory named by the first
// argument.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  // Plain C strings are enough here because no text holds a zero byte, at which << would stop.
  const char* seeds[] = {
      "-file \"my maps/one.wad\" two.wad\n-warp 1 3\n",
      "+map E1M1 E2M2 -skill 4 +name \"a \\\"quoted\\\" name\"\n",
      "\"open quote to the end",
      "  \t\r\n\x01\xff\xfe word",
      "+name back\\slash\\ +map",
  };
  int n = 0;
  for (const char* seed : seeds) std::ofstream(dir + "/seed" + std::to_string(n++), std::ios::binary) << seed;
  return 0;
}
