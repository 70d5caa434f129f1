// Seed inputs of the binding-line fuzz target: lines as the configuration
// writer makes them and as users type them.
#include <string>

#include "seeds.h"

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  const auto lines = {
      "\x00" "setcontrol1 \"forward\" \"UP ARROW\" \"MOUSE1B3\"\nsetcontrol2 \"fire\" \"KEY0\"\n",
      "\x01" "setcontrol3 use \"\\\"\" \"\\\\\";setcontrol4 jump JOY4DBL32 KEY649\n",
      "\x00" "setcontrol2 strafe KEY99999 xy;setcontrol1 FIRE a b c\n",
      "\x01" "setcontrol4 console WORLD96 MOUSE2WHEELDOWN\nsetcontrol1 down \";\" '\n",
  };
  return seeds::writeTexts(dir, lines) ? 0 : 1;
}
