#include "levelinfo.h"

#include <cctype>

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
    // E1M4: the camera flies in high from the exit end of the room along
    // its south side, looking at the starts, then swings round across the
    // room and comes down to the first player's eyes, and hands the view
    // back. Types: 146 the invisible camera, 147 the invisible spots it
    // flies to.
    {"E1M4", "Passage 4", 30,
     "script 1 {\n"
     "  wait(1);\n"
     "  mobj cam = spawn(146, 528, 160, 180, 100);\n"
     "  mobj turn = spawn(147, 256, 160, 180, 64);\n"
     "  mobj eyes = spawn(147, 160, 224, 0, 41);\n"
     "  setcamera(cam, 180, 100);\n"
     "  while (movecamera(cam, turn, 64, 4, 180, 0)) { wait(1); }\n"
     "  while (movecamera(cam, eyes, 41, 2, 0, 6)) { wait(1); }\n"
     "  wait(50);\n"
     "  clearcamera();\n"
     "  removeobj(cam);\n"
     "  removeobj(turn);\n"
     "  removeobj(eyes);\n"
     "}\n"
     "startscript(1);\n"},
    // E1M5: the switch in the north nook (a use-once script line) lets a
    // fireball thrower (type 11) in at the far end, in a flash (type 39).
    {"E1M5", "Passage 5", 30,
     "script 1 {\n"
     "  message(\"Something stirs at the far end of the room.\");\n"
     "  spawn(39, 416, 96);\n"
     "  spawn(11, 416, 96, 180);\n"
     "}\n"},
    // E1M6: two seconds in (waits count hundredths of a second), the
    // planks in front of the starts (tag 70) rise into a dais a step high.
    {"E1M6", "Passage 6", 30,
     "script 1 {\n"
     "  wait(200);\n"
     "  tip(\"The planks ahead rise into a dais.\");\n"
     "  movefloor(70, 24, 1);\n"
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
  // Every level has its song (music.cpp); the game plays "D_" + this stem.
  std::string stem = name;
  for (char& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  text += "music = " + stem + "\n";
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
