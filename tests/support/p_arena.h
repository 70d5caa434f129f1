// A monster arena for the soak test and the benchmark: one large room with
// pillars and raised platforms, crowded with monsters of every kind, all
// awake and each set on another monster or on the player.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <random>
#include <string>
#include <vector>

#include "game/d_main.h"
#include "game/d_player.h"
#include "mapwriter.h"
#include "play/info.h"
#include "play/p_enemy.h"
#include "play/p_map.h"
#include "play/p_mobj.h"
#include "play/p_setup.h"
#include "play/p_tick.h"
#include "render/r_defs.h"
#include "wadwriter.h"
#include "core/z_zone.h"

namespace arena {

constexpr Fixed U = FRACUNIT;

// A square room of `size` units with a pillar every 512 units and a raised
// platform (24 units, a step) in every other 512-unit block.
inline wadwriter::Map arenaMap(int size) {
  wadwriter::Map m;
  const int room = m.addSector({0, 256});
  m.addRect(room, 0, 0, size, size);
  int k = 0;
  for (int y = 256; y + 256 <= size; y += 512) {
    for (int x = 256; x + 256 <= size; x += 512, ++k) {
      if (k % 2) {
        m.addHole(room, {{x - 24, y - 24}, {x - 24, y + 24}, {x + 24, y + 24}, {x + 24, y - 24}});
      } else {
        const int step = m.addSector({24, 256});
        m.addHole(room, {{x - 64, y - 64}, {x - 64, y + 64}, {x + 64, y + 64}, {x + 64, y - 64}});
        m.addPolygon(step, {{x - 64, y - 64}, {x - 64, y + 64}, {x + 64, y + 64}, {x + 64, y - 64}});
      }
    }
  }
  return m;
}

// Sets the arena up as the level (the caller has set up the zone).
inline bool loadArena(int size) {
  gamemode = 2;
  wadwriter::Archive a;
  wadwriter::addDefaultResources(a);
  wadwriter::addMap(a, "MAP01", arenaMap(size));
  const std::string path =
      (std::filesystem::temp_directory_path() / ("vantor-arena-" + std::to_string(getpid()) + ".wad")).string();
  if (!a.write(path)) return false;
  const int ok = P_SetupLevel(1, 1, 0, path.c_str());
  std::remove(path.c_str());
  return ok == 1;
}

// Every monster kind of the object table: the types counted as kills, and
// the lost soul.
inline std::vector<int32_t> monsterKinds() {
  std::vector<int32_t> kinds;
  for (int32_t t = 0; t < NUMMOBJTYPES; ++t)
    if ((mobjinfo[t].flags & MF_COUNTKILL) || t == MT_SKULL) kinds.push_back(t);
  return kinds;
}

// Player 1 stands in the middle, unhurt by anything (god mode).
inline MapObject* spawnPlayer(int size, MapThing& start) {
  for (int i = 0; i < MAXPLAYERS; ++i) playeringame[i] = 0;
  players[0] = Player{};
  playeringame[0] = 1;
  start = MapThing{static_cast<int16_t>(size / 2 + 32), static_cast<int16_t>(size / 2 + 32), 0, 0, 1, 7, nullptr};
  P_SpawnPlayer(&start);
  players[0].health = 100;
  players[0].cheats |= CF_GODMODE;
  if (players[0].mo) players[0].mo->health = 100;
  return players[0].mo;
}

// `count` monsters of every kind in turn, spread over the room where they
// fit, each awake and chasing a random other monster (one in ten the
// player). `health` > 0 overrides their health (a benchmark keeps them
// alive).
inline std::vector<MapObject*> populate(int size, int count, std::mt19937& rng, MapObject* player,
                                        int32_t health = 0) {
  // Every kind in turn, the largest placed first while there is room.
  const std::vector<int32_t> kinds = monsterKinds();
  std::vector<int32_t> order;
  for (int i = 0; i < count; ++i) order.push_back(kinds[static_cast<size_t>(i) % kinds.size()]);
  std::stable_sort(order.begin(), order.end(),
                   [](int32_t a, int32_t b) { return mobjinfo[a].radius > mobjinfo[b].radius; });
  std::vector<MapObject*> out;
  for (const int32_t type : order) {
    for (int tries = 0; tries < 200; ++tries) {
      const Fixed x = static_cast<Fixed>(40 + rng() % static_cast<unsigned>(size - 80)) * U;
      const Fixed y = static_cast<Fixed>(40 + rng() % static_cast<unsigned>(size - 80)) * U;
      MapObject* mo = P_SpawnMobj(x, y, SPAWN_ONFLOOR, type);
      if (!P_CheckPosition(mo, x, y)) {
        P_RemoveMobj(mo);
        continue;
      }
      mo->angle = static_cast<Angle>(rng());
      if (health > 0) mo->health = health;
      out.push_back(mo);
      break;
    }
  }
  for (MapObject* mo : out) {
    MapObject* target = player && rng() % 10 == 0 ? player : out[rng() % out.size()];
    if (target == mo) target = player;
    P_SetTarget(&mo->target, target);
    // A kind that never walks (it only hangs and feels pain) stays as it is.
    if (mo->info->seestate) P_SetMobjState(mo, mo->info->seestate);
  }
  return out;
}

// Checks every kept object pointer: targets, tracers, sector noise makers,
// brain spots and the players' bodies and attackers name a record still in
// the ring (a live map object or a removed one still held), and no record
// has fewer counted references than holders. Returns the first fault, or
// an empty text.
inline std::string pointerFault() {
  std::set<const Thinker*> ring;
  for (Thinker* t = thinkercap.next; t != &thinkercap; t = t->next) ring.insert(t);
  std::map<const MapObject*, int> holders;
  std::string fault;
  auto held = [&](const MapObject* mo, const char* what) {
    if (!mo || !fault.empty()) return;
    if (!ring.count(&mo->thinker))
      fault = std::string(what) + " names a freed record";
    else if (mo->thinker.function != mobjThinkFunction() && !P_MobjRemoved(mo))
      fault = std::string(what) + " names something that is not a map object";
    ++holders[mo];
  };
  for (const Thinker* t : ring) {
    if (t->function != mobjThinkFunction()) continue;
    const MapObject* mo = reinterpret_cast<const MapObject*>(t);
    held(mo->target, "a target");
    held(mo->tracer, "a tracer");
  }
  for (int s = 0; s < numsectors; ++s) held(sectors[s].soundtarget, "a sector's noise maker");
  for (int i = 0; i < numbraintargets; ++i) held(braintargets[i], "a brain spot");
  for (int i = 0; i < MAXPLAYERS; ++i) {
    if (!playeringame[i]) continue;
    held(players[i].mo, "a player's body");
    held(players[i].attacker, "a player's attacker");
  }
  if (!fault.empty()) return fault;
  for (const auto& [mo, count] : holders)
    if (count > mo->thinker.references) return "an object has more holders than references";
  return {};
}

}  // namespace arena
