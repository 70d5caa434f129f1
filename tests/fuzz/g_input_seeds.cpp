// Seed inputs of the binding-line fuzz target: lines as the configuration
// writer makes them and as users type them.
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  const char* seeds[] = {
      "\x00" "setcontrol1 \"forward\" \"UP ARROW\" \"MOUSE1B3\"\nsetcontrol2 \"fire\" \"KEY0\"\n",
      "\x01" "setcontrol3 use \"\\\"\" \"\\\\\";setcontrol4 jump JOY4DBL32 KEY649\n",
      "\x00" "setcontrol2 strafe KEY99999 xy;setcontrol1 FIRE a b c\n",
      "\x01" "setcontrol4 console WORLD96 MOUSE2WHEELDOWN\nsetcontrol1 down \";\" '\n",
  };
  int n = 0;
  for (const char* seed : seeds) {
    std::ofstream out(dir + "/seed" + std::to_string(n++), std::ios::binary);
    out.write(seed, 1);
    out << (seed + 1);
  }
  return 0;
}
