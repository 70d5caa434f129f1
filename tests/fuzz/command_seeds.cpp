// Seed inputs of the command buffer fuzz target: typical console lines.
#include <string>

#include "seeds.h"

// Hands seven console texts to seeds::writeTexts, together with the directory named by the first
// argument. It returns 1 when that argument is missing or the writing reports failure.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  // Each literal is split after its first byte because a hex escape takes in every hex digit
  // behind it: joined to "alias", \x00 would be read as \x00a.
  const auto lines = {
      "\x00" "alias two \"f_plain 1;f_plain 2\";two;check\n",
      "\x00" "f_range 9;toggle f_range -1;f_named three;toggle f_named 4\n",
      "\x01" "echo a // comment\nwait 2;echo \"x;y\" (z):'q'\n",
      "\x00" "f_float -1.25;f_old 3;help f_range;cvarlist -short;commands\n",
      "\x00" "alias loop \"loop;loop\";loop\n",
      "\x00" "bind x \"say \\\"hi\\\"\";f_plain \"\\\\\"\n",
      "\x01" "\"unterminated ; f_onoff off\r\nf_onoff 1",
  };
  return seeds::writeTexts(dir, lines) ? 0 : 1;
}
