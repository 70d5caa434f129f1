// Seed inputs of the configuration-file fuzz target: files as the game
// writes them, and a few damaged ones.
#include <fstream>
#include <string>

// Writes five configuration texts as seed0 to seed4 into the directory named by the first
// argument, which must already exist.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  // Some values miss what the fuzz target registers: 250 lies above the maximum of 100 for
  // mf_range, and "high" differs in case from the named value High. The text with \0 needs its
  // explicit length, since a string built from the bare literal would end after nul.
  const std::string seeds[] = {
      "// Configuration File\n// See README.md for more details.\nmf_name \"player\"\nmf_range \"50\"\n"
      "mf_named \"Low\"\nmf_float \"1.5\"\nmf_onoff \"On\"\nmf_yesno \"No\"\n"
      "setcontrol1 \"forward\" \"UP ARROW\" \"MOUSE3\"\nsetcontrol1 \"fire\" \"RCTRL\"\n"
      "setcontrol2 \"strafe\" \"ALT\"\n",
      "mf_name \"a \\\"quoted\\\" name\"\r\nmf_range 250\r\nmf_named high\r\nmf_float -0.25\r\n",
      "alias go \"mf_onoff off;mf_yesno yes\"\ngo\nwait 3\ntoggle mf_onoff\nsetcontrol3 jump \"KEY300\"\n",
      std::string("mf_name \"nul\0inside\"\nmf_range 7", 29),
      "setcontrol1\nsetcontrol2 \"nothing\"\nsetcontrol4 \"use\" \"\\\\\" \"\\\"\"\n\"unterminated",
  };
  int n = 0;
  // Writing by size rather than as a C string carries the zero byte into the file.
  for (const std::string& seed : seeds)
    std::ofstream(dir + "/seed" + std::to_string(n++), std::ios::binary).write(seed.data(), seed.size());
  return 0;
}
