// A long run of a crowded generated level: objects spawn, move, slide,
// teleport, target and lose each other, get crushed and removed while the
// ticker runs their state machines. Run under the sanitizers, it must end
// with every list consistent and nothing reaching a freed record.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "game/d_player.h"
#include "play/p_sight.h"
#include "p_world.h"

using namespace playworld;

namespace {

constexpr int ROOMS = 6;
constexpr int SIZE = 192;

// A grid of rooms, each its own sector with its own floor and ceiling,
// joined by two-sided lines, with a pillar in every third room.
wadwriter::Map gridMap() {
  wadwriter::Map m;
  for (int ry = 0; ry < ROOMS; ++ry) {
    for (int rx = 0; rx < ROOMS; ++rx) {
      const int i = ry * ROOMS + rx;
      const int s = m.addSector({(i % 4) * 8, 160 + (i % 3) * 16});
      const int x = rx * SIZE, y = ry * SIZE;
      m.addRect(s, x, y, x + SIZE, y + SIZE);
      if (i % 3 == 1) m.addHole(s, {{x + 80, y + 80}, {x + 80, y + 112}, {x + 112, y + 112}, {x + 112, y + 80}});
    }
  }
  return m;
}

// The object kinds of the run: monsters, items, barrels, decorations, and
// effects whose states end by removing them.
const int32_t kinds[] = {MT_POSSESSED, MT_TROOP, MT_SERGEANT, MT_SHOTGUY, MT_CLIP, MT_MISC2,
                         MT_BARREL,    MT_MISC10, MT_TFOG,    MT_PUFF,    MT_BLOOD, MT_IFOG};

std::set<MapObject*> liveObjects() {
  std::set<MapObject*> out;
  for (Thinker* t : ring())
    if (t->function == mobjThinkFunction()) out.insert(reinterpret_cast<MapObject*>(t));
  return out;
}

// Every live object sits in its sector's list, its cell's list and on its
// touching sectors' lists; nothing removed is linked anywhere.
void checkConsistency() {
  const std::set<MapObject*> live = liveObjects();
  std::set<MapObject*> inSectors;
  for (int s = 0; s < numsectors; ++s) {
    for (MapObject* m = sectors[s].thinglist; m; m = m->snext) {
      ASSERT_TRUE(live.count(m)) << "removed object in a sector list";
      ASSERT_EQ(m->subsector->sector, &sectors[s]);
      if (m->snext) {
        ASSERT_EQ(m->snext->sprev, m);
      }
      inSectors.insert(m);
    }
    for (SectorNode* n = sectors[s].touching_thinglist; n; n = n->snext) {
      ASSERT_EQ(n->sector, &sectors[s]);
      ASSERT_TRUE(live.count(n->thing)) << "removed object on a touching list";
      if (n->snext) {
        ASSERT_EQ(n->snext->sprev, n);
      }
    }
  }
  std::set<MapObject*> inCells;
  for (int c = 0; c < bmapwidth * bmapheight; ++c) {
    for (MapObject* m = blocklinks[c]; m; m = m->bnext) {
      ASSERT_TRUE(live.count(m)) << "removed object in a cell list";
      ASSERT_EQ(m->blockcell, c);
      inCells.insert(m);
    }
  }
  for (MapObject* m : live) {
    if (!(m->flags & MF_NOSECTOR)) {
      ASSERT_TRUE(inSectors.count(m));
    }
    if (!(m->flags & MF_NOBLOCKMAP)) {
      ASSERT_TRUE(inCells.count(m));
    }
    bool ownSector = false;
    for (SectorNode* n = m->touching_sectorlist; n; n = n->tnext) {
      ASSERT_EQ(n->thing, m);
      ownSector |= n->sector == m->subsector->sector;
    }
    if (!(m->flags & MF_NOSECTOR)) {
      ASSERT_TRUE(ownSector);
    }
  }
}

}  // namespace

TEST(PlaySoak, TenThousandTicsOfACrowdedLevel) {
  TableGuard guard;
  load(gridMap());
  std::mt19937 rng(20261227);
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto coord = [&] { return (16 + pick(ROOMS * SIZE - 32)) * U; };

  std::vector<MapObject*> objects;
  auto spawnSome = [&](int count) {
    for (int i = 0; i < count; ++i) {
      const int32_t type = kinds[pick(static_cast<int>(std::size(kinds)))];
      MapObject* mo = P_SpawnMobj(coord(), coord(), SPAWN_ONFLOOR, type);
      objects.push_back(mo);
    }
  };
  spawnSome(250);

  const int32_t corpse = S_POSS_DIE5;  // a dead body that stays
  for (int tic = 0; tic < 10000; ++tic) {
    // Forget the records the ring has freed: only live or held ones stay.
    const std::set<MapObject*> live = liveObjects();
    std::erase_if(objects, [&](MapObject* m) { return !live.count(m); });

    for (MapObject* mo : objects) {
      if (P_MobjRemoved(mo)) continue;
      if (mo->target && P_MobjRemoved(mo->target)) P_SetTarget(&mo->target, nullptr);
      switch (pick(8)) {
        case 0:
        case 1:
          P_TryMove(mo, mo->x + (pick(33) - 16) * U, mo->y + (pick(33) - 16) * U, pick(2) != 0);
          break;
        case 2:
          mo->momx = (pick(41) - 20) * U;
          mo->momy = (pick(41) - 20) * U;
          P_SlideMove(mo);
          mo->momx = mo->momy = 0;
          break;
        case 3:
          if (!objects.empty()) P_SetTarget(&mo->target, objects[static_cast<size_t>(pick(static_cast<int>(objects.size())))]);
          break;
        case 4:
          if (mo->target && !P_MobjRemoved(mo->target)) P_CheckSight(mo, mo->target);
          break;
        default:
          break;
      }
    }
    if (tic % 7 == 0 && !objects.empty()) {
      MapObject* mo = objects[static_cast<size_t>(pick(static_cast<int>(objects.size())))];
      if (!P_MobjRemoved(mo)) {
        if (pick(3) == 0) {
          P_SetMobjState(mo, corpse);
          mo->flags = (mo->flags & ~MF_SOLID) | MF_CORPSE;
        } else {
          P_RemoveMobj(mo);
        }
      }
    }
    if (tic % 11 == 0) {
      MapObject* mo = objects.empty() ? nullptr : objects[static_cast<size_t>(pick(static_cast<int>(objects.size())))];
      if (mo && !P_MobjRemoved(mo)) P_TeleportMove(mo, coord(), coord());
    }
    if (tic % 5 == 0) {
      // A crusher or lift somewhere: heights change and things re-fit.
      Sector* sec = &sectors[pick(numsectors)];
      const Fixed step = (pick(2) ? 8 : -8) * U;
      if (pick(2)) {
        sec->ceilingheight = std::clamp(sec->ceilingheight + step, sec->floorheight + 8 * U, 256 * U);
      } else {
        sec->floorheight = std::clamp(sec->floorheight + step, -64 * U, sec->ceilingheight - 8 * U);
      }
      tarvsupport = pick(2);
      P_CheckSector(sec, pick(2) != 0);
      tarvsupport = 1;
    }
    if (tic % 13 == 0) {
      const Fixed x1 = coord(), y1 = coord();
      P_PathTraverse(x1, y1, coord(), coord(), TRAVERSE_LINES | TRAVERSE_THINGS, [](Intercept*) { return true; });
    }
    if (objects.size() < 150) spawnSome(20);

    P_Ticker();
    if (tic % 1000 == 999) {
      checkConsistency();
      if (HasFatalFailure()) return;
    }
  }
  checkConsistency();
  EXPECT_EQ(leveltime, 10000u);
  EXPECT_GT(liveObjects().size(), 50u);
}
