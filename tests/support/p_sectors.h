// Levels for the sector mover and special tests: a row of rooms with given
// heights, tags and specials written by the map writer and set up by the
// real level loader, and a ticker that runs the thinkers and the per-tic
// specials without players.
#pragma once

#include <string>
#include <vector>

#include "p_world.h"
#include "play/p_specials.h"
#include "render/r_defs.h"

namespace sectorworld {

using playworld::U;

struct Room {
  int floor = 0, ceiling = 128;
  int tag = 0;
  int special = 0;
  int light = 160;
  std::string floorpic = "FLOOR";
  std::string wall = "WALL";
};

// Flats and textures beyond the defaults that the tests name.
inline const std::vector<std::string>& extraFlats() {
  static const std::vector<std::string> f = {"STEP", "OTHER", "SLIME1", "SLIME2", "SLIME3"};
  return f;
}

inline wadwriter::Archive sectorResources(const wadwriter::Archive& extra = {}) {
  wadwriter::Archive a;
  wadwriter::addTextures(a, {"WALL", "SKY1", "SHORT", "SW1TEST", "SW2TEST", "SW1OTHER", "SW2OTHER", "ANIM1", "ANIM2",
                             "ANIM3"});
  a.marker("F_START");
  for (const char* f : {"FLOOR", "CEIL", "F_SKY1"}) a.add(f, wadwriter::makeFlat(4));
  for (const std::string& f : extraFlats()) a.add(f, wadwriter::makeFlat(8));
  a.marker("F_END");
  for (const auto& l : extra.lumps) a.lumps.push_back(l);
  return a;
}

// Sets up `map` as the level, with `extra` lumps in the same archive.
inline void loadLevel(const wadwriter::Map& map, const wadwriter::Archive& extra = {}) {
  static int count = 0;
  static harness::TempDir dir;
  if (!l_MainZone) Z_Init();
  gamemode = 2;
  wadwriter::Archive a = sectorResources(extra);
  wadwriter::addMap(a, "MAP01", map);
  const std::string path = dir.file("sectors" + std::to_string(count++) + ".wad");
  ASSERT_TRUE(a.write(path));
  harness::FatalTrap trap;
  ASSERT_EQ(P_SetupLevel(1, 1, 0, path.c_str()), 1);
}

// Rooms of 128 x 128 units side by side along x, room i from x = 128 i;
// neighbours share a two-sided line.
inline wadwriter::Map rowMap(const std::vector<Room>& rooms) {
  wadwriter::Map m;
  for (size_t i = 0; i < rooms.size(); ++i) {
    const Room& r = rooms[i];
    wadwriter::MapSector s;
    s.floorheight = r.floor;
    s.ceilingheight = r.ceiling;
    s.tag = r.tag;
    s.special = r.special;
    s.lightlevel = r.light;
    s.floorpic = r.floorpic;
    const int sec = m.addSector(s);
    m.addRect(sec, static_cast<int>(i) * 128, 0, static_cast<int>(i) * 128 + 128, 128, r.wall);
  }
  return m;
}

// One game tic of the level without players.
inline void tic() {
  P_RunThinkers();
  P_UpdateSpecials();
  ++leveltime;
}
inline void runTics(int n) {
  for (int i = 0; i < n; ++i) tic();
}

// Heights in whole units.
inline double floorOf(int s) { return sectors[s].floorheight / static_cast<double>(U); }
inline double ceilingOf(int s) { return sectors[s].ceilingheight / static_cast<double>(U); }

// A line of the level to act with: its tag and special set as given.
inline Line* trigger(int tag, int special = 0, int index = 0) {
  Line* l = &lines[index];
  l->tag = static_cast<int16_t>(tag);
  l->special = static_cast<int16_t>(special);
  return l;
}

// The number of level thinkers in the ring that are not map objects and not
// removed.
inline int moverCount() {
  int n = 0;
  for (Thinker* t : playworld::ring())
    if (t->function != mobjThinkFunction() && t->function != THINKER_REMOVED) ++n;
  return n;
}

}  // namespace sectorworld
