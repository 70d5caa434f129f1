// Zone memory: placement, merging, tags, the shortage purge, growable
// arrays, the hash table and the start-up sizing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures.h"
#include "harness.h"
#include "platform/i_system.h"
#include "core/m_argv.h"
#include "core/z_zone.h"

namespace {

// Each test gets a zone of its own size; the engine's zone (if any) is put
// back afterwards.
struct ZoneTest : testing::Test {
  // Holds the engine's zone for the length of the test and also marks ownership: a current zone
  // that differs from it was made by the test and may be deleted.
  ZoneHeader* saved = nullptr;
  // Replaces the test's zone with an empty one of the given size, so pointers from an earlier zone
  // are dead afterwards. The comparison keeps the engine's zone from being deleted on the first
  // call.
  void useZone(uint32_t size) {
    if (l_MainZone != saved) ZP_DeleteZone(l_MainZone);
    l_MainZone = ZP_NewZone(size);
    ASSERT_NE(l_MainZone, nullptr);
  }
  void SetUp() override {
    saved = l_MainZone;
    useZone(64 * 1024);
  }
  void TearDown() override {
    if (l_MainZone != saved) ZP_DeleteZone(l_MainZone);
    l_MainZone = saved;
  }
  // Matches the exact start of a block; an address inside one gives null. Free runs have null
  // data, so do not pass null here: it would match the first free run.
  const ZonePartition* partitionOf(void* block) {
    for (const ZonePartition* p = ZP_FirstPartition(l_MainZone); p; p = ZP_NextPartition(l_MainZone, p))
      if (p->data == block) return p;
    return nullptr;
  }
  // The partitions cover the heap without gaps, agree with the free count
  // and with the count of records, and no two free runs touch.
  void expectConsistent() {
    const ZoneHeader* z = l_MainZone;
    // The unit at which the coming partition has to start. It must equal each first in turn and
    // end at totalunits, which rules out both gaps and overlaps.
    uint32_t next = 0, freeunits = 0, records = 0;
    bool lastFree = false;
    for (const ZonePartition* p = ZP_FirstPartition(z); p; p = ZP_NextPartition(z, p)) {
      EXPECT_EQ(p->first, next);
      EXPECT_EQ(p->count, p->end - p->first);
      if (!p->used) {
        freeunits += p->count;
        EXPECT_FALSE(lastFree) << "two free runs side by side at unit " << p->first;
        EXPECT_EQ(p->data, nullptr);
        EXPECT_EQ(p->tag, 0u);
      } else {
        // A used block's address follows from its unit number, and looking the address up again
        // must lead to the same record.
        EXPECT_EQ(p->data, z->base + static_cast<size_t>(p->first) * ZONE_UNIT);
        EXPECT_EQ(Z_GetTagFromPtr(p->data), static_cast<int>(p->tag));
      }
      lastFree = !p->used;
      next = p->end;
      records++;
    }
    EXPECT_EQ(next, z->totalunits);
    EXPECT_EQ(freeunits, z->freeunits);
    EXPECT_EQ(records, z->numpartitions);
  }
};

TEST_F(ZoneTest, SmallBlocksComeFromTheTopLargeFromTheBottom) {
  struct Case {
    uint32_t size;
    uint32_t units;
    bool top;
  };
  // A block takes size / 32 + 1 units, so 31 bytes need one unit, 32 need two and an empty request
  // still gets one. Up to seven units count as small: 223 bytes give 7 and go to the top, 224 give
  // 8 and go to the bottom.
  const Case cases[] = {{0, 1, true}, {31, 1, true}, {32, 2, true}, {223, 7, true}, {224, 8, false}, {1000, 32, false}};
  for (const Case& c : cases) {
    // A fresh zone for each case leaves both ends free, so the expected address can be worked out
    // from the base or the top alone.
    useZone(64 * 1024);
    auto* block = static_cast<uint8_t*>(Z_Malloc(c.size, PU_STATIC, nullptr));
    ASSERT_NE(block, nullptr);
    const ZonePartition* p = partitionOf(block);
    ASSERT_NE(p, nullptr) << c.size;
    EXPECT_EQ(p->count, c.units) << c.size;
    EXPECT_EQ(p->size, c.size);
    if (c.top)
      EXPECT_EQ(block + c.units * ZONE_UNIT, l_MainZone->base + l_MainZone->size) << c.size;
    else
      EXPECT_EQ(block, l_MainZone->base) << c.size;
    EXPECT_EQ(l_MainZone->freeunits, l_MainZone->totalunits - c.units);
    expectConsistent();
  }
}

TEST_F(ZoneTest, BlocksAreZeroedEvenWhenReused) {
  auto* a = static_cast<uint8_t*>(Z_Malloc(500, PU_STATIC, nullptr));
  memset(a, 0xAB, 500);
  Z_Free(a);
  auto* b = static_cast<uint8_t*>(Z_Malloc(500, PU_STATIC, nullptr));
  // The check on the contents means something only if the dirty memory really came back. 500 bytes
  // take 16 units, placed from the bottom, so the second request lands where the first one was.
  ASSERT_EQ(a, b);
  for (int i = 0; i < 500; i++) ASSERT_EQ(b[i], 0) << i;
}

TEST_F(ZoneTest, FreeingMergesWithFreeNeighboursOnBothSides) {
  // Blocks of 1000 bytes take 32 units and are laid out upwards from the base as a, b, c, keep.
  // The last one separates the test's blocks from the free rest of the heap.
  void* a = Z_Malloc(1000, PU_STATIC, nullptr);
  void* b = Z_Malloc(1000, PU_STATIC, nullptr);
  void* c = Z_Malloc(1000, PU_STATIC, nullptr);
  void* keep = Z_Malloc(1000, PU_STATIC, nullptr);
  EXPECT_EQ(Z_Free(a), 0);
  EXPECT_EQ(Z_Free(c), 0);
  const uint32_t before = l_MainZone->numpartitions;
  // Z_Free returns how many free neighbours were joined. a and c had used blocks beside them and
  // gave 0; b lies between two free runs and gives 2, turning three records into one of 96 units.
  EXPECT_EQ(Z_Free(b), 2);
  EXPECT_EQ(l_MainZone->numpartitions, before - 2);
  const ZonePartition* first = ZP_FirstPartition(l_MainZone);
  EXPECT_FALSE(first->used);
  EXPECT_EQ(first->count, 3 * 32u);
  EXPECT_NE(partitionOf(keep), nullptr);
  expectConsistent();
}

TEST_F(ZoneTest, FreeClearsTheOwnerAndIgnoresUnknownAddresses) {
  void* owned = nullptr;
  // The variable is registered as its own owner, so freeing the block writes null back into it.
  owned = Z_Malloc(100, PU_STATIC, &owned);
  // 32 bytes in is a unit boundary inside a block of four units. It shows that just the start
  // address counts, not any unit the block covers.
  auto* interior = static_cast<uint8_t*>(owned) + 32;
  EXPECT_EQ(Z_GetRefFromPtr(owned), &owned);
  const uint32_t freeunits = l_MainZone->freeunits;
  Z_Free(nullptr);
  Z_Free(interior);
  int outside = 0;
  Z_Free(&outside);
  EXPECT_EQ(l_MainZone->freeunits, freeunits);
  EXPECT_EQ(Z_GetTagFromPtr(interior), -1);
  // Z_ChangeTag returns the tag a block had before, or -1 for an address it does not know.
  EXPECT_EQ(Z_ChangeTag(&outside, PU_LEVEL), -1);
  EXPECT_EQ(Z_ChangeTag(nullptr, PU_LEVEL), -1);
  Z_Free(owned);
  EXPECT_EQ(owned, nullptr);
  // The free above cleared owned, so the old start address is rebuilt from interior.
  Z_Free(interior - 32);  // already free: ignored
  expectConsistent();
}

TEST_F(ZoneTest, TagsAbove102AreStoredAsStatic) {
  struct Case {
    uint32_t asked;
    int stored;
  };
  // 102 is the highest tag kept as given; 103 and above are stored as 1, up to the largest 32-bit
  // value.
  const Case cases[] = {{PU_STATIC, 1}, {PU_LEVEL, 7}, {PU_LEVSPEC, 8}, {100, 100}, {PU_CACHE, 101},
                        {102, 102},     {103, 1},      {250, 1},        {0xFFFFFFFFu, 1}};
  for (const Case& c : cases) {
    void* block = Z_Malloc(10, c.asked, nullptr);
    EXPECT_EQ(Z_GetTagFromPtr(block), c.stored) << c.asked;
    EXPECT_EQ(Z_ChangeTag(block, PU_LEVEL), c.stored);
    // A change of tag goes through the same limit as an allocation, so asking for 250 here stores
    // 1 again.
    EXPECT_EQ(Z_ChangeTag(block, c.asked), static_cast<int>(PU_LEVEL));
    EXPECT_EQ(Z_GetTagFromPtr(block), c.stored) << c.asked;
    Z_Free(block);
  }
}

TEST_F(ZoneTest, FreeTagsFreesTheRangeWithoutSkippingNeighbours) {
  std::vector<void*> blocks;
  // Blocks of 300 bytes are placed side by side from the bottom, so the first three are neighbours
  // that all have to go. Merging removes records while the sweep is running, and a sweep that just
  // stepped on would miss one.
  const uint32_t tags[] = {PU_LEVEL, PU_LEVSPEC, PU_LEVEL, PU_STATIC, PU_LEVSPEC, PU_LEVEL, PU_CACHE, PU_LEVEL};
  for (uint32_t tag : tags) blocks.push_back(Z_Malloc(300, tag, nullptr));
  // Both ends of the range are included. Four level blocks and two with PU_LEVSPEC fall inside it;
  // the static block and the cache block at 101 do not.
  EXPECT_EQ(Z_FreeTags(PU_LEVEL, 99), 6);
  EXPECT_NE(Z_GetTagFromPtr(blocks[3]), -1);
  EXPECT_NE(Z_GetTagFromPtr(blocks[6]), -1);
  for (int i : {0, 1, 2, 4, 5, 7}) EXPECT_EQ(Z_GetTagFromPtr(blocks[i]), -1) << i;
  EXPECT_EQ(Z_FreeTags(PU_LEVEL, 99), 0);
  expectConsistent();
}

TEST_F(ZoneTest, ShortagePurgesCacheBlocksAndClearsTheirOwners) {
  useZone(16 * 1024);
  // The vector gets its full size first because the zone keeps the address of each element as an
  // owner. Growing it later would move the elements and leave those addresses dangling.
  std::vector<void*> owners(40, nullptr);
  for (void*& owner : owners) owner = Z_Malloc(300, PU_CACHE, &owner);
  void* permanent = Z_Malloc(300, PU_STATIC, nullptr);
  memset(permanent, 0x5A, 300);
  devparm = 1;
  harness::ConsoleCapture capture;
  // The zone has 512 units. Forty blocks of 10 units and the permanent one use 410, leaving 102,
  // while 8000 bytes need 251. The purge empties the 400 units at the bottom and the request fits
  // there.
  void* big = Z_Malloc(8000, PU_STATIC, nullptr);
  devparm = 0;
  ASSERT_NE(big, nullptr);
  for (void* owner : owners) EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(static_cast<uint8_t*>(permanent)[299], 0x5A);
  // The purge takes all 40 cache blocks, not merely as many as the request needs.
  EXPECT_NE(capture.text().find("Z_MallocReal: Nearly out of memory, freed 0 lumps, 40 blocks"), std::string::npos)
      << capture.text();
  expectConsistent();
}

TEST_F(ZoneTest, ShortageThatThePurgeCannotCureIsFatal) {
  useZone(16 * 1024);
  void* cached = nullptr;
  cached = Z_Malloc(4000, PU_CACHE, &cached);
  Z_Malloc(4000, PU_STATIC, nullptr);
  harness::FatalTrap trap;
  try {
    // 12000 bytes need 376 units. After the purge 386 are free, but the static block at units 126
    // to 251 splits them into runs of 126 and 260. What decides is the longest run, not the total.
    Z_Malloc(12000, PU_STATIC, nullptr);
    FAIL() << "no fatal error";
  } catch (const harness::FatalError& e) {
    EXPECT_STREQ(e.what(), "Z_MallocReal: Failed to allocate 12000 bytes.\n");
  }
  EXPECT_EQ(cached, nullptr);  // the purge did run before giving up
}

// Room is free and purgeable units side by side; static and level blocks
// split it. What it promises, the allocation keeps.
TEST_F(ZoneTest, CanHoldMeasuresTheLongestRunOfFreeAndPurgeableRoom) {
  useZone(16 * 1024);
  const uint64_t total = uint64_t{l_MainZone->totalunits} * ZONE_UNIT;
  // Large blocks come from the bottom and take size / 32 + 1 units.
  void* cached = nullptr;
  cached = Z_Malloc(4000, PU_CACHE, &cached);  // units 0-125
  void* level = Z_Malloc(4000, PU_LEVEL, nullptr);  // units 126-251
  // Two blocks of 126 units take 4032 bytes each, so 16384 - 8064 = 8320 bytes, or 260 units,
  // remain above them. A request of 8319 needs exactly 260 units; 8320 needs 261 and is too large.
  const uint64_t top = total - 2 * 4032;
  EXPECT_TRUE(Z_CanHold(top - 1));
  EXPECT_FALSE(Z_CanHold(top));
  EXPECT_NE(cached, nullptr);  // asking purges nothing
  // Without the level block in the way, the purgeable block and the free room around it count as
  // one run of 512 units.
  Z_Free(level);
  EXPECT_TRUE(Z_CanHold(total - 1));  // the cached block would be purged
  EXPECT_FALSE(Z_CanHold(total));
  // Asks with a value beyond 32 bits. Cut down to 32 bits it would be zero and would seem to fit.
  EXPECT_FALSE(Z_CanHold(uint64_t{1} << 40));
  EXPECT_NE(Z_Malloc(static_cast<size_t>(total - 1), PU_STATIC, nullptr), nullptr);
  EXPECT_EQ(cached, nullptr);
  ZoneHeader* zone = l_MainZone;
  l_MainZone = nullptr;
  // Without a zone there is no limit to measure against, so the answer is yes.
  EXPECT_TRUE(Z_CanHold(uint64_t{1} << 40));
  // Put back so that TearDown finds the test's zone and deletes it.
  l_MainZone = zone;
}

TEST_F(ZoneTest, ThePartitionArrayGrowsAndKeepsEveryBlock) {
  useZone(1024 * 1024);
  std::vector<uint32_t*> blocks;
  for (uint32_t i = 0; i < 1000; i++) {
    // Small and large blocks alternate, so the heap fills from both ends while records are added.
    // The 500 pairs use 15 units each, 7500 of 32768, so no purge can interfere.
    auto* b = static_cast<uint32_t*>(Z_Malloc(i % 2 ? 40 : 400, PU_STATIC, nullptr));
    *b = i;
    blocks.push_back(b);
  }
  // A thousand blocks and at least one free run need more than 1000 records. The numbers stored in
  // the blocks show that growing the record array disturbed none of them.
  EXPECT_GT(l_MainZone->capacity, 1000u);
  for (uint32_t i = 0; i < blocks.size(); i++) EXPECT_EQ(*blocks[i], i);
  for (uint32_t i = 0; i < blocks.size(); i += 2) Z_Free(blocks[i]);
  for (uint32_t i = 1; i < blocks.size(); i += 2) EXPECT_EQ(*blocks[i], i);
  expectConsistent();
}

// A plain model of the placement rules: the runs in address order, searched
// from the top for small requests and from the bottom for large ones, split
// and merged in place. Thousands of random allocations, frees and tag frees
// must give the zone the same addresses, merge counts and layout.
struct ModelRun {
  // Positions are in units and end is exclusive, so end - first is the length.
  uint32_t first, end;
  bool used;
  // Zero while the run is free, as in the zone's own records.
  uint32_t tag;
};

struct ZoneModel {
  std::vector<ModelRun> runs;
  explicit ZoneModel(uint32_t units) { runs.push_back({0, units, false, 0}); }
  // Returns the first unit of the new block, or -1 when no free run is long enough. The model does
  // not purge, so the caller has to treat -1 as a case it cannot predict.
  int64_t malloc(uint32_t size, uint32_t tag) {
    const uint32_t units = size / ZONE_UNIT + 1;
    const bool small = units <= 7;
    const int n = static_cast<int>(runs.size());
    for (int k = 0; k < n; k++) {
      // The same loop serves both directions: small requests map k to an index counted from the
      // top, large ones from the bottom.
      const int i = small ? n - 1 - k : k;
      if (runs[i].used || runs[i].end - runs[i].first < units) continue;
      // A copy, because the slot is overwritten below and the insertion may move the vector's
      // storage.
      ModelRun whole = runs[i];
      // An exact fit marks the run as used and adds no record.
      if (whole.end - whole.first == units) {
        runs[i] = {whole.first, whole.end, true, tag};
        return whole.first;
      }
      // A small block takes the upper end of the run and a large one the lower end. From a free
      // run 0 to 512, a request of 2 units gets 510 to 512 and one of 32 units gets 0 to 32. The
      // two halves then replace the single run.
      const uint32_t split = small ? whole.end - units : whole.first + units;
      runs[i] = {whole.first, split, !small, small ? 0 : tag};
      runs.insert(runs.begin() + i + 1, {split, whole.end, small, small ? tag : 0});
      return small ? split : whole.first;
    }
    return -1;
  }
  // Frees run i and joins it with free neighbours, returning how many were absorbed. Since free
  // runs do not touch beforehand, that is at most one on each side. merged receives the index of
  // the joined run, which may be lower than i.
  int release(size_t i, size_t* merged = nullptr) {
    runs[i].used = false;
    runs[i].tag = 0;
    size_t lo = i, hi = i;
    while (lo > 0 && !runs[lo - 1].used) lo--;
    while (hi + 1 < runs.size() && !runs[hi + 1].used) hi++;
    runs[lo].end = runs[hi].end;
    runs.erase(runs.begin() + lo + 1, runs.begin() + hi + 1);
    if (merged) *merged = lo;
    return static_cast<int>(hi - lo);
  }
  // Takes the starting unit and gives the merge count that Z_Free should return, or -1 if no used
  // run starts there.
  int freeAt(uint32_t first) {
    for (size_t i = 0; i < runs.size(); i++)
      if (runs[i].used && runs[i].first == first) return release(i);
    return -1;
  }
  int freeTags(uint32_t low, uint32_t high) {
    int freed = 0;
    for (size_t i = 0; i < runs.size(); i++)
      if (runs[i].used && runs[i].tag >= low && runs[i].tag <= high) {
        // Merging with the run below shifts later runs down. Writing the new index into i lets the
        // loop carry on with the run just after the merged one; keeping the old index could skip a
        // run.
        release(i, &i);  // go on after the merged run
        freed++;
      }
    return freed;
  }
};

TEST_F(ZoneTest, PlacementAndMergingFollowTheFirstFitRulesOverLongRandomRuns) {
  useZone(512 * 1024);
  ZoneModel model(l_MainZone->totalunits);
  std::vector<uint8_t*> live;
  int misses = 0;
  uint32_t seed = 12345;
  // A fixed seed makes a failing step repeatable. The low eight bits are dropped because they
  // repeat after short periods in this kind of generator.
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  const uint32_t tags[] = {PU_STATIC, PU_LEVEL, PU_LEVSPEC, PU_CACHE};
  for (int step = 0; step < 20000; step++) {
    // Rounds of allocations and frees that fill the heap, each ended by
    // freeing a range of tags.
    const uint32_t what = step % 5000 == 4999 ? 1000 : next(1000);
    // About six steps in ten allocate and the others free one block. With nothing live there is
    // nothing to free, so the step allocates instead.
    if (what < 600 || live.empty()) {
      // Mostly small blocks, some large, now and then one too big to fit.
      const uint32_t size = next(10) < 7 ? next(224) : next(10) < 9 ? 224 + next(3000) : next(60000);
      const uint32_t tag = tags[next(4)];
      // The model is asked first. If it finds no room, the zone is not called, since a purge would
      // change the heap in a way the model does not follow.
      const int64_t want = model.malloc(size, tag);
      if (want < 0) {  // the zone would purge or fail; the model does neither
        misses++;
        continue;
      }
      auto* block = static_cast<uint8_t*>(Z_Malloc(size, tag, nullptr));
      ASSERT_EQ(block, l_MainZone->base + want * ZONE_UNIT) << "step " << step;
      // Dirties the block for later reuse. A request of zero bytes has a unit but no byte that may
      // be written.
      if (size) block[0] = 1;
      live.push_back(block);
    } else if (what < 1000) {
      const size_t k = next(static_cast<uint32_t>(live.size()));
      uint8_t* block = live[k];
      // The last entry fills the hole, so removal is quick; the order of live does not matter.
      live[k] = live.back();
      live.pop_back();
      const int want = model.freeAt(static_cast<uint32_t>((block - l_MainZone->base) / ZONE_UNIT));
      ASSERT_EQ(Z_Free(block), want) << "step " << step;
    } else {
      // One range runs from PU_LEVEL to just below the purge level, the other covers the purgeable
      // tags.
      const uint32_t low = next(2) ? PU_LEVEL : PU_PURGELEVEL;
      const uint32_t high = low == PU_LEVEL ? PU_PURGELEVEL - 1 : PU_MAXPURGELEVEL;
      ASSERT_EQ(Z_FreeTags(low, high), model.freeTags(low, high)) << "step " << step;
      // Blocks freed by tag are recognised by their lookup giving -1. This has to happen before
      // the next allocation, which could reuse an address and make a stale pointer look alive.
      std::erase_if(live, [](uint8_t* b) { return Z_GetTagFromPtr(b) < 0; });
    }
  }
  EXPECT_GT(misses, 0);  // the heap did fill up at times
  std::vector<ModelRun> layout;
  for (const ZonePartition* p = ZP_FirstPartition(l_MainZone); p; p = ZP_NextPartition(l_MainZone, p))
    layout.push_back({p->first, p->end, p->used != 0, p->tag});
  // The sizes must match before the loop compares by index. Equal return values along the way do
  // not prove equal layouts, so the final runs are compared one by one.
  ASSERT_EQ(layout.size(), model.runs.size());
  for (size_t i = 0; i < layout.size(); i++) {
    EXPECT_EQ(layout[i].first, model.runs[i].first) << i;
    EXPECT_EQ(layout[i].used, model.runs[i].used) << i;
    EXPECT_EQ(layout[i].tag, model.runs[i].tag) << i;
  }
  EXPECT_GT(l_MainZone->capacity, 1024u);  // the slots grew on the way
  expectConsistent();
}

TEST_F(ZoneTest, ResizeArrayKeepsDataAndTag) {
  int* array = nullptr;
  // Arguments are the item size, the old count and the new count. Starting from a null pointer
  // makes a new static block.
  Z_ResizeArray(reinterpret_cast<void**>(&array), sizeof(int), 0, 4);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(Z_GetTagFromPtr(array), static_cast<int>(PU_STATIC));
  for (int i = 0; i < 4; i++) array[i] = i + 1;
  Z_ChangeTag(array, PU_CACHE);
  Z_ResizeArray(reinterpret_cast<void**>(&array), sizeof(int), 4, 100);
  EXPECT_EQ(Z_GetTagFromPtr(array), static_cast<int>(PU_CACHE));
  for (int i = 0; i < 4; i++) EXPECT_EQ(array[i], i + 1);
  // Growing copies the old items and leaves the added ones zero.
  for (int i = 4; i < 100; i++) ASSERT_EQ(array[i], 0);
  Z_ResizeArray(reinterpret_cast<void**>(&array), sizeof(int), 100, 2);
  EXPECT_EQ(array[1], 2);
  int* same = array;
  // An item size of zero or an unchanged count leaves the array where it is.
  Z_ResizeArray(reinterpret_cast<void**>(&array), 0, 2, 9);
  Z_ResizeArray(reinterpret_cast<void**>(&array), sizeof(int), 2, 2);
  EXPECT_EQ(array, same);
  // Shrinking to no items frees the block and clears the pointer. The copy in same is used
  // afterwards just as an address to look up.
  Z_ResizeArray(reinterpret_cast<void**>(&array), sizeof(int), 2, 0);
  EXPECT_EQ(array, nullptr);
  EXPECT_EQ(Z_GetTagFromPtr(same), -1);
}

TEST_F(ZoneTest, ResizeOfAPurgeableArraySurvivesTheShortageItCauses) {
  useZone(16 * 1024);
  // The array has no registered owner, so if the purge took it the pointer would not be cleared
  // and the loss would show only in the data.
  char* array = static_cast<char*>(Z_Malloc(4000, PU_CACHE, nullptr));
  strcpy(array, "kept");
  void* filler = nullptr;
  filler = Z_Malloc(6000, PU_CACHE, &filler);
  // The two blocks use 126 + 188 units and leave 198 of 512, but 8000 bytes need 251, so growing
  // forces a purge. The array is purgeable itself and has to be kept until its contents are
  // copied; the filler goes instead.
  Z_ResizeArray(reinterpret_cast<void**>(&array), 1, 4000, 8000);
  EXPECT_STREQ(array, "kept");
  EXPECT_EQ(filler, nullptr);
  EXPECT_EQ(Z_GetTagFromPtr(array), static_cast<int>(PU_CACHE));
}

TEST_F(ZoneTest, StrDupCopiesIntoTheZone) {
  char* copy = Z_StrDup("E1M1", PU_LEVEL, nullptr);
  EXPECT_STREQ(copy, "E1M1");
  EXPECT_EQ(Z_GetTagFromPtr(copy), static_cast<int>(PU_LEVEL));
  EXPECT_EQ(Z_Strdup(nullptr, PU_STATIC, nullptr), nullptr);
}

TEST(ZoneHash, HashIgnoresCaseAndFoldsEveryFifthCharacter) {
  EXPECT_EQ(Z_Hash(nullptr), 0u);
  EXPECT_EQ(Z_Hash(""), 0u);
  EXPECT_EQ(Z_Hash("A"), 33u);
  // Each character counts as its upper-case code minus 32, so 'A' is 33 and 'B' is 34, and is
  // shifted six bits further for each position.
  EXPECT_EQ(Z_Hash("AB"), 33u ^ (34u << 6));
  EXPECT_EQ(Z_Hash("playpal"), Z_Hash("PLAYPAL"));
  // Positions 0 and 5 land on the same bits.
  EXPECT_EQ(Z_Hash("AAAAAA"), Z_Hash("AAAAA") ^ 33u);
  // The first and sixth 'A' are the same value on the same bits and cancel out, leaving the low
  // six bits zero.
  EXPECT_EQ(Z_Hash("AAAAAA") & 63, 0u);
}

struct Named {
  const char* name;
  int id;
};
// Returns nonzero for a match, the reverse of what strcmp returns.
int compareNamed(void* key, void* data) { return strcmp(static_cast<const char*>(key), static_cast<Named*>(data)->name) == 0; }

TEST_F(ZoneTest, HashTableFindsOldestForwardAndNewestBackward) {
  ZoneHashTable* table = Z_HashCreateTable(compareNamed);
  Named a{"SAME", 1}, b{"OTHER", 2}, c{"SAME", 3}, d{"SAME", 4};
  const uint32_t h = 0x1234;
  EXPECT_EQ(Z_HashAddEntry(table, h, &a), 1);
  EXPECT_EQ(Z_HashAddEntry(table, h, &b), 1);
  EXPECT_EQ(Z_HashAddEntry(table, h, &c), 1);
  // Adding 256 leaves the low eight bits at 0x34. The entry shares the bucket, and its name is
  // also SAME, so just the full hash keeps it apart from a and c.
  EXPECT_EQ(Z_HashAddEntry(table, h + 256, &d), 1);  // same bucket, other hash
  EXPECT_EQ(Z_HashAddEntry(table, h, nullptr), 0);
  EXPECT_EQ(Z_HashAddEntry(nullptr, h, &a), 0);
  // Writable arrays, because the key parameter is a plain void pointer and a string literal is
  // constant.
  char same[] = "SAME", other[] = "OTHER", none[] = "NONE";
  EXPECT_EQ(Z_HashFindEntry(table, h, same, 0), &a);
  EXPECT_EQ(Z_HashFindEntry(table, h, same, 1), &c);
  EXPECT_EQ(Z_HashFindEntry(table, h, other, 1), &b);
  EXPECT_EQ(Z_HashFindEntry(table, h, none, 0), nullptr);
  EXPECT_EQ(Z_HashFindEntry(table, h + 256, same, 1), &d);
  EXPECT_EQ(Z_HashFindEntry(table, h, nullptr, 1), &c);  // no key: the hash alone decides
  EXPECT_EQ(Z_HashFindEntry(nullptr, h, same, 0), nullptr);
  Z_HashDeleteTable(table);
  Z_HashDeleteTable(nullptr);
  // Deleting the table must return its entries as well as the table itself, which leaves the whole
  // zone free.
  EXPECT_EQ(l_MainZone->freeunits, l_MainZone->totalunits);
}

// ---- Start-up sizing -----------------------------------------------------------

using harness::CommandLine;

// Clears the global zone so that Z_Init starts with none, as at program start, and puts the
// engine's zone back afterwards.
struct ZoneInit : testing::Test {
  ZoneHeader* saved = nullptr;
  void SetUp() override {
    saved = l_MainZone;
    l_MainZone = nullptr;
  }
  void TearDown() override {
    if (l_MainZone != saved) ZP_DeleteZone(l_MainZone);
    l_MainZone = saved;
  }
};

TEST_F(ZoneInit, SizeComesFromMbOrTheReportedFreeMemory) {
  struct Case {
    std::vector<std::string> args;
    uint32_t size;
  };
  const uint32_t reported = I_GetFreeMem(nullptr);
  // Without the option the size is the reported free memory, but at most 32 megabytes.
  const uint32_t expectedDefault = reported >= 0x2000000 ? 0x2000000 : reported;
  // A size that is not a power of two is rounded down to one: 48 becomes 32 and 3 becomes 2. The
  // explicit 64 shows that the default's limit does not apply to the option, and "-MB" that its
  // case is ignored.
  const Case cases[] = {
      {{"vantor", "-mb", "1"}, 1u << 20},
      {{"vantor", "-mb", "48"}, 32u << 20},
      {{"vantor", "-MB", "3"}, 2u << 20},
      {{"vantor", "-mb", "64"}, 64u << 20},
      {{"vantor"}, expectedDefault},
  };
  for (const Case& c : cases) {
    CommandLine line(c.args);
    Z_Init();
    ASSERT_NE(l_MainZone, nullptr);
    EXPECT_EQ(l_MainZone->size, c.size) << c.args.back();
    EXPECT_EQ(l_MainZone->totalunits, c.size / 32);
    ZP_DeleteZone(l_MainZone);
  }
}

TEST_F(ZoneInit, BadMbValuesAreRefused) {
  // 4096 megabytes are 2^32 bytes, one more than a 32-bit size can hold. The null entry stands for
  // the option given last with no value after it.
  const char* values[] = {"0", "abc", "12x", "-3", "4096", "99999999999999999999999", nullptr};
  harness::FatalTrap trap;
  for (const char* value : values) {
    std::vector<std::string> args = {"vantor", "-mb"};
    if (value) args.push_back(value);
    CommandLine line(args);
    try {
      Z_Init();
      FAIL() << "accepted " << (value ? value : "nothing");
    } catch (const harness::FatalError& e) {
      EXPECT_NE(std::string(e.what()).find("\"-mb\""), std::string::npos) << e.what();
    }
    // A refusal must come before a zone is made, so none is left behind.
    EXPECT_EQ(l_MainZone, nullptr);
  }
}

}  // namespace
