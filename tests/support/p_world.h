// A level for the play tests: a generated map set up by the real level
// loader, the object and frame tables restored after each test, and helpers
// over the thinker ring.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/d_main.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "harness.h"
#include "play/info.h"
#include "core/m_random.h"
#include "mapwriter.h"
#include "play/p_map.h"
#include "play/p_maputl.h"
#include "play/p_mobj.h"
#include "play/p_setup.h"
#include "play/p_tick.h"
#include "render/r_defs.h"
#include "wadwriter.h"
#include "core/z_zone.h"

namespace playworld {

constexpr Fixed U = FRACUNIT;

inline wadwriter::Archive resources(const wadwriter::Archive& extra = {}) {
  wadwriter::Archive a;
  wadwriter::addTextures(a, {"WALL", "SKY1"});
  a.marker("F_START");
  for (const char* f : {"FLOOR", "CEIL", "F_SKY1"}) a.add(f, wadwriter::makeFlat(4));
  a.marker("F_END");
  for (const auto& l : extra.lumps) a.lumps.push_back(l);
  return a;
}

// Sets up `map` as the level, with `extra` lumps in the same archive; fatal
// errors become exceptions meanwhile.
inline void load(const wadwriter::Map& map, const wadwriter::Archive& extra = {}) {
  static int count = 0;
  static harness::TempDir dir;
  if (!l_MainZone) Z_Init();
  gamemode = 2;
  wadwriter::Archive a = resources(extra);
  wadwriter::addMap(a, "MAP01", map);
  const std::string path = dir.file("play" + std::to_string(count++) + ".wad");
  ASSERT_TRUE(a.write(path));
  harness::FatalTrap trap;
  ASSERT_EQ(P_SetupLevel(1, 1, 0, path.c_str()), 1);
}

// Keeps the writable tables and the play switches as they were.
struct TableGuard {
  std::vector<MapObjectInfo> info{mobjinfo, mobjinfo + NUMMOBJTYPES};
  std::vector<StateDef> st{states, states + NUMSTATES};
  uint8_t version = demoversion;
  int32_t tarv = tarvsupport;
  int32_t fight = infight;
  ~TableGuard() {
    std::copy(info.begin(), info.end(), mobjinfo);
    std::copy(st.begin(), st.end(), states);
    demoversion = version;
    tarvsupport = tarv;
    infight = fight;
  }
};

// A plain object type for tests: a row with the given size and flags whose
// spawn state lasts for ever.
constexpr int32_t TESTSTATE = S_TROO_STND;
inline int32_t defineType(int32_t type, int radius, int height, uint32_t flags, uint32_t flags2 = 0) {
  MapObjectInfo& row = mobjinfo[type];
  row = MapObjectInfo{};
  row.brakednum = -1;
  row.spawnstate = TESTSTATE;
  row.spawnhealth = 100;
  row.radius = radius * U;
  row.height = height * U;
  row.mass = 100;
  row.damage = 1;
  row.flags = static_cast<int32_t>(flags);
  row.flags2 = static_cast<int32_t>(flags2);
  states[TESTSTATE] = StateDef{SPR_TROO, 0, -1, {}, TESTSTATE};
  return type;
}

// Test types: a solid monster-like thing, a solid player-like walker, an
// item, a missile.
constexpr int32_t T_SOLID = MT_POSSESSED;
constexpr int32_t T_ITEM = MT_CLIP;
constexpr int32_t T_MISSILE = MT_ROCKET;
inline void defineTestTypes() {
  defineType(T_SOLID, 16, 56, MF_SOLID | MF_SHOOTABLE);
  defineType(T_ITEM, 20, 16, MF_ITEM);
  defineType(T_MISSILE, 8, 8, MF_MISSILE | MF_NOGRAVITY | MF_DROPOFF);
}

inline MapObject* spawn(int x, int y, int32_t type, Fixed z = SPAWN_ONFLOOR) {
  return P_SpawnMobj(x * U, y * U, z, type);
}

inline std::vector<Thinker*> ring() {
  std::vector<Thinker*> out;
  for (Thinker* t = thinkercap.next; t != &thinkercap; t = t->next) out.push_back(t);
  return out;
}
inline bool inRing(const void* record) {
  for (Thinker* t = thinkercap.next; t != &thinkercap; t = t->next)
    if (t == record) return true;
  return false;
}

// Things linked in a sector's thing list.
inline std::vector<MapObject*> sectorThings(const Sector* sec) {
  std::vector<MapObject*> out;
  for (MapObject* m = sec->thinglist; m; m = m->snext) out.push_back(m);
  return out;
}
// Sectors on a thing's touching list, as indices.
inline std::vector<int> touching(const MapObject* mo) {
  std::vector<int> out;
  for (const SectorNode* n = mo->touching_sectorlist; n; n = n->tnext) out.push_back(static_cast<int>(n->sector - sectors));
  return out;
}

inline int lineAt(int x1, int y1, int x2, int y2) {
  for (int i = 0; i < numlines; ++i) {
    const Line& l = lines[i];
    const int ax = l.v1->x / U, ay = l.v1->y / U, bx = l.v2->x / U, by = l.v2->y / U;
    if ((ax == x1 && ay == y1 && bx == x2 && by == y2) || (ax == x2 && ay == y2 && bx == x1 && by == y1)) return i;
  }
  return -1;
}

}  // namespace playworld
