// Seed inputs of the patch fuzz target: a patch touching every section and
// a few damaged ones.
#include <fstream>
#include <string>

// Writes each patch text unchanged to its own file, seed0 to seed3, in the directory named by the
// first argument. That directory must exist already, as opening an ofstream does not create one.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  // The numbers after Text are the lengths of the old and the new string, which follow with
  // nothing between them: 4 4 splits PISGPOOP into PISG and POOP, and 6 5 splits pistolshoot into
  // pistol and shoot. Text 2000 1 announces more than its input holds.
  const std::string seeds[] = {
      "Patch File\n\nBrak version = 19\nPatch format = 6\n\nThing 1 (Player)\nHit points = 150\n"
      "Pain chance = 77\nBits = 4\nInitial frame = 10\n\nFrame 12\nSprite number = 5\nNext frame = 13\n\n"
      "Pointer 3 (Frame 20)\nCodep Frame = 30\n\nSound 5\nOffset = 150400\nValue = 99\n\n"
      "Sprite 2\nOffset = 151336\n\nText 4 4\nPISGPOOP\nWeapon 2\nAmmo type = 3\nShooting frame = 41\n\n"
      "Ammo 1\nMax ammo = 60\nPer ammo = 6\n\nMisc 0\nMXFA Armor Class = 1\nMonsters Infight = 0\n\n"
      "Cheat 0\nGod mode = abc\nLevel Warp = xy\n",
      "Text 22 20\nBRAK Shareware StartupMy Game v1.9 Here\n\nText 6 5\npistolshoot",
      "Thing 154\nHit = 1\n\nFrame -1\nPointer 1 (Frame 9\nCodep = 1\nText 2000 1\n",
      "Text 3\r\nabc\r\nSound 500\r\nOffset\r\n\r\nCheat 1\r\nNo Clipping 1 = \xff\xfe\r\n",
  };
  int n = 0;
  // Binary mode keeps the \r\n line ends of the last text as they are on every platform.
  for (const std::string& seed : seeds)
    std::ofstream(dir + "/seed" + std::to_string(n++), std::ios::binary).write(seed.data(), seed.size());
  return 0;
}
