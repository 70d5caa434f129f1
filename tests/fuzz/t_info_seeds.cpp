// Seed inputs of the marker lump fuzz target: level information with every
// section, and scripts using the statements and waits of the language.
#include <fstream>
#include <string>

// Writes each text of a fixed table to its own file, seed0 to seed5, in the directory given as the
// first argument. The texts go out unchanged, with no header or length in front. It returns 1 when
// the argument is absent or a write fails, and files written before the failure stay.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  // Adjacent literals join into one string, so only a comma ends a seed.
  const char* const texts[] = {
      "[level info]\nlevelname = Seed\ncreator=a=b\npartime = 30\nskyname = SKY1\ngravity = 50\n"
      "consolecmd = echo hi\n[intertext]\nOne\nTwo\n",
      "[scripts]\nint i = 0; while (i < 10) { i++; if (i == 5) { break(); } }\n"
      "for (i = 0, i < 3, i++) { print(i, \"\\n\"); }\nstring s = \"a\" + 1.5 + \"b\";\n",
      "[scripts]\nscript 0 { print(\"a\"); wait(100); print(\"b\"); }\n"
      "script 1 { tagwait(3); scriptwait(0); startscript(2); }\n"
      "script 2 { int n = 0; l: n++; if (n < 4) goto(l); }\nstartscript(0); startscript(1);\n",
      "[scripts]\nhub int visits = 0; visits++; mobj m = 0; fixed f = 7 / 2; const c = m;\n"
      "if (visits == 1) { include(\"INC\"); } elseif (f > 3) { print(f); } else { print(c); }\n",
      "[scripts]\n/* comment { */ int a = ((1 + 2) * 3) % 4; // trailing\nscript 3 { a++; }\n",
      "[scripts]\nmobj m = spawn(1, 100, 100); objflag(m, 4, 1); setcamera(m, 90);\n"
      "movecamera(m, 0, 40, 4, 180, 0); floorheight(3, 64); floortext(3, \"FLOOR\"); lightlevel(3, 300);\n"
      "movefloor(3, 20, 2); linetrigger(1, 3); tip(\"a\", 1.5, m); playerammo(0, 1, 5); kill(0);\n"
      "removeobj(1); print(sin(1.5), pow(2, 10), floor(-1.5), pointtoangle(0, 0, 5, 5));\n",
  };
  int n = 0;
  for (const char* text : texts) {
    // The directory must exist already, as a stream creates files but not folders.
    std::ofstream out(dir + "/seed" + std::to_string(n++), std::ios::binary);
    out << text;
    if (!out) return 1;
  }
  return 0;
}
