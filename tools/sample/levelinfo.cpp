#include "levelinfo.h"

namespace sample {

namespace {

struct LevelText {
  const char* name;
  const char* title;
  int partime;
  const char* scripts;
};

// E1M1: the dark room (tag 50) lights up the first time the player walks
// in, with a tip; the upper room (tag 51) sinks a little under the player.
// E1M2: stepping into the raised house (tag 60) dims the courtyard's sky
// light, says so, and a guard appears in the courtyard behind the player.
const LevelText levels[] = {
    {"E1M1", "Red Brick Yard", 90,
     "script 1 {\n"
     "  while (objsector(trigger) != 50) { wait(20); }\n"
     "  tip(\"The old lamps flicker on.\");\n"
     "  fadelight(50, 224, 4);\n"
     "}\n"
     "script 2 {\n"
     "  while (objsector(trigger) != 51) { wait(20); }\n"
     "  message(\"The boards creak and give way a little.\");\n"
     "  movefloor(51, 80, 1);\n"
     "}\n"
     "startscript(1);\n"
     "startscript(2);\n"},
    {"E1M2", "The Moat House", 120,
     "script 1 {\n"
     "  while (objsector(trigger) != 60) { wait(20); }\n"
     "  message(\"Someone heard you come in.\");\n"
     "  lightlevel(60, 144);\n"
     "  mobj guard = spawn(1, 992, 352, 90);\n"
     "  wait(300);\n"
     "  lightlevel(60, 192);\n"
     "}\n"
     "startscript(1);\n"},
};

}  // namespace

std::string levelInfo(const std::string& name, bool last) {
  std::string title = "Passage " + name.substr(name.size() - 1);
  int partime = 30;
  const char* scripts = nullptr;
  for (const LevelText& l : levels)
    if (name == l.name) {
      title = l.title;
      partime = l.partime;
      scripts = l.scripts;
    }
  if (last) title = "The Closing Hall";
  std::string text = "[level info]\n";
  text += "levelname = " + title + "\n";
  text += "creator = the Vantor sample\n";
  text += "partime = " + std::to_string(partime) + "\n";
  text += "skyname = SKY1\n";
  if (scripts) text += std::string("[scripts]\n") + scripts;
  if (last) {
    text += "[intertext]\n"
            "The last door swings shut behind you.\n"
            "The halls are quiet now, and the lamps\n"
            "burn low. Whatever waited here is gone.\n";
  }
  return text;
}

}  // namespace sample
