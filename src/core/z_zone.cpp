// Zone memory.
#include "core/z_zone.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/console.h"
#include "platform/i_system.h"
#include "core/m_argv.h"
#include "core/w_wadex.h"

// Serves memory blocks out of one large buffer that is cut into runs of fixed-size units. Records
// in address order cover that buffer without gaps, and free ones are also chained in a list of
// their own, while used ones are found from a block's address through a hash table. Z_Init must
// build the zone before the first allocation; a request that finds no room purges blocks by tag
// and unreferenced lumps, tries once more and then ends in I_Error. Freeing merges neighbouring
// free runs at once, which the other routines rely on. A string hash and a bucketed hash table are
// built on top of these blocks.
ZoneHeader* l_MainZone = nullptr;

namespace {

constexpr uint32_t MIB = 1u << 20;
constexpr uint32_t MIN_ZONE = 0x80000;       // 512 KiB: no zone at or below
constexpr uint32_t MIN_FREEMEM = 0x400000;   // 4 MiB
constexpr uint32_t MAX_DEFAULT = 0x2000000;  // 32 MiB without "-mb"
constexpr uint32_t PARTITION_GROWTH = 256;
constexpr uint32_t PARTITION_SLACK = 64;
// With 32-byte units this covers requests of up to 223 bytes, since 223 / 32 + 1 is 7 and 224 / 32
// + 1 is 8.
constexpr uint32_t SMALL_UNITS = 7;

// Set while an allocation retries after purging, so a second shortage is
// fatal instead of recursing.
int DeferLevel = 0;

// Yields at least one unit, so a request for 0 bytes still gets an address of its own. An exact
// multiple takes one unit more than it needs: 31 bytes give 1 unit, 32 bytes give 2. Z_CanHold
// repeats this formula and must change along with it.
uint32_t unitsFor(uint32_t size) { return size / ZONE_UNIT + 1; }

// Unsigned tags above 102 are kept as static. That includes 103, which the
// shortage purge names as purgeable: a block asked for with 103 is in fact
// permanent, and the engine has always behaved so.
uint32_t storedTag(uint32_t tag) { return tag > PU_MAXTAG ? PU_STATIC : tag; }

// ---- The table of used records by first unit -------------------------------

uint32_t lookupSlot(const ZoneHeader* zone, uint32_t unit) {
  uint32_t h = unit * 2654435761u;
  // The mask keeps just the low bits, so the better mixed high bits of the product are folded down
  // first.
  h ^= h >> 15;
  return h & zone->lookupmask;
}

// Linear probing ends at the first empty slot. The table has at least two slots for each record
// slot, so an empty one exists. The key is the record's first unit, read through the index, so
// `first` must be set before this call and must not change while the record is in the table.
void lookupInsert(ZoneHeader* zone, uint32_t index) {
  const uint32_t unit = zone->partitions[index].first;
  uint32_t s = lookupSlot(zone, unit);
  while (zone->lookup[s] != ZONE_NONE) s = (s + 1) & zone->lookupmask;
  zone->lookup[s] = index;
}

uint32_t lookupFind(const ZoneHeader* zone, uint32_t unit) {
  for (uint32_t s = lookupSlot(zone, unit);; s = (s + 1) & zone->lookupmask) {
    const uint32_t index = zone->lookup[s];
    if (index == ZONE_NONE || zone->partitions[index].first == unit) return index;
  }
}

// Removes the record starting at `unit`, moving later entries of its probe
// run back so that no search stops early at the hole.
void lookupErase(ZoneHeader* zone, uint32_t unit) {
  // The search reads the first unit of the records it passes, so a record has to leave this table
  // before its slot is cleared for reuse.
  const uint32_t mask = zone->lookupmask;
  uint32_t hole = lookupSlot(zone, unit);
  while (zone->lookup[hole] != ZONE_NONE && zone->partitions[zone->lookup[hole]].first != unit) hole = (hole + 1) & mask;
  if (zone->lookup[hole] == ZONE_NONE) return;
  for (uint32_t s = (hole + 1) & mask; zone->lookup[s] != ZONE_NONE; s = (s + 1) & mask) {
    // Distances are taken modulo the table size so that runs wrapping past the end work too. With
    // mask 7 and the hole at 2, an entry at slot 4 with home 1 has distance 3 against 2 and moves;
    // one with home 3 has distance 1 and stays, because at slot 2 it would lie before its own
    // home.
    const uint32_t home = lookupSlot(zone, zone->partitions[zone->lookup[s]].first);
    // The entry may fill the hole when its home is not within (hole, s].
    if (((s - home) & mask) >= ((s - hole) & mask)) {
      zone->lookup[hole] = zone->lookup[s];
      hole = s;
    }
  }
  zone->lookup[hole] = ZONE_NONE;
}

// Index of the used partition whose data starts at `block`, or -1.
int ZP_FindPointerForPartition(ZoneHeader* zone, const void* block) {
  if (!zone || !block) return -1;
  const uint8_t* p = static_cast<const uint8_t*>(block);
  // The range is checked before the subtraction, so pointers from outside the zone are turned away
  // and the offset cannot be negative. A pointer into the middle of a block fails as well, since
  // the table holds first units alone.
  if (p < zone->base || p >= zone->base + zone->size) return -1;
  const size_t offset = static_cast<size_t>(p - zone->base);
  if (offset % ZONE_UNIT) return -1;
  const uint32_t index = lookupFind(zone, static_cast<uint32_t>(offset / ZONE_UNIT));
  return index == ZONE_NONE || !zone->partitions[index].used ? -1 : static_cast<int>(index);
}

// ---- Slots and links ------------------------------------------------------------

// Slots [from, to) of a fresh array, chained as spare.
void chainSpare(ZoneHeader* zone, uint32_t from, uint32_t to) {
  // Counting down leaves the lowest index on top of the chain, so slots are handed out in rising
  // order, and any spare slots already chained stay behind the new ones.
  for (uint32_t i = to; i-- > from;) {
    zone->partitions[i] = ZonePartition{};
    zone->partitions[i].next = zone->spare;
    zone->spare = i;
  }
}

// Makes room for one more record, growing the slots before they run out.
void ZP_ReservePartition(ZoneHeader* zone) {
  // Growth starts 64 records early: at a capacity of 256 it begins with 192 records in use. If the
  // memory for it is missing, the slack lets splits go on, each trying again, and the shortage
  // becomes fatal just before the slots run out.
  if (zone->numpartitions + PARTITION_SLACK < zone->capacity) return;
  const uint32_t newcap = zone->capacity + PARTITION_GROWTH;
  uint32_t lookupsize = 1;
  while (lookupsize < 2 * newcap) lookupsize <<= 1;
  auto* grown = static_cast<ZonePartition*>(calloc(newcap, sizeof(ZonePartition)));
  auto* lookup = static_cast<uint32_t*>(malloc(lookupsize * sizeof(uint32_t)));
  if (!grown || !lookup) {
    free(grown);
    free(lookup);
    if (zone->numpartitions + 1 >= zone->capacity)
      I_Error("ZP_PartitionSplit: Needed more partitions but ran out of memory.");
    return;
  }
  memcpy(grown, zone->partitions, zone->capacity * sizeof(ZonePartition));
  // The record array moves here, so a pointer or reference to a record taken before this call is
  // stale afterwards. Indices stay valid, which is why the links and the lookup table store
  // indices.
  free(zone->partitions);
  zone->partitions = grown;
  const uint32_t oldcap = zone->capacity;
  zone->capacity = newcap;
  chainSpare(zone, oldcap, newcap);
  free(zone->lookup);
  zone->lookup = lookup;
  zone->lookupmask = lookupsize - 1;
  memset(lookup, 0xFF, lookupsize * sizeof(uint32_t));
  // A new mask changes the home slot of the records, so the old table cannot be copied and the
  // used records are inserted afresh.
  for (uint32_t i = zone->head; i != ZONE_NONE; i = zone->partitions[i].next)
    if (zone->partitions[i].used) lookupInsert(zone, i);
}

uint32_t takeSlot(ZoneHeader* zone) {
  const uint32_t index = zone->spare;
  if (index == ZONE_NONE) I_Error("ZP_PartitionSplit: Needed more partitions but ran out of memory.");
  zone->spare = zone->partitions[index].next;
  zone->partitions[index] = ZonePartition{};
  zone->numpartitions++;
  return index;
}

// Reuses `next` as the spare link, so the record must already be out of the address list and the
// free list.
void dropSlot(ZoneHeader* zone, uint32_t index) {
  zone->partitions[index] = ZonePartition{};
  zone->partitions[index].next = zone->spare;
  zone->spare = index;
  zone->numpartitions--;
}

void linkAfter(ZoneHeader* zone, uint32_t at, uint32_t index) {
  ZonePartition* parts = zone->partitions;
  parts[index].prev = at;
  parts[index].next = parts[at].next;
  if (parts[at].next != ZONE_NONE) parts[parts[at].next].prev = index;
  parts[at].next = index;
}

// Leaves the record's own links as they were; the caller is expected to drop the slot straight
// after.
void unlinkRecord(ZoneHeader* zone, uint32_t index) {
  ZonePartition* parts = zone->partitions;
  const uint32_t prev = parts[index].prev, next = parts[index].next;
  if (prev != ZONE_NONE) parts[prev].next = next;
  else zone->head = next;
  if (next != ZONE_NONE) parts[next].prev = prev;
}

// Pushes at the front, so the free list is in no address order and ZP_Allocate has to compare
// positions itself.
void addFreeRun(ZoneHeader* zone, uint32_t index) {
  ZonePartition* parts = zone->partitions;
  parts[index].prevfree = ZONE_NONE;
  parts[index].nextfree = zone->freeruns;
  if (zone->freeruns != ZONE_NONE) parts[zone->freeruns].prevfree = index;
  zone->freeruns = index;
}

void removeFreeRun(ZoneHeader* zone, uint32_t index) {
  ZonePartition* parts = zone->partitions;
  const uint32_t prev = parts[index].prevfree, next = parts[index].nextfree;
  if (prev != ZONE_NONE) parts[prev].nextfree = next;
  else zone->freeruns = next;
  if (next != ZONE_NONE) parts[next].prevfree = prev;
  parts[index].prevfree = parts[index].nextfree = ZONE_NONE;
}

// ---- Records ------------------------------------------------------------------

// Splits free partition `index` at unit `split` into [first, split) (the
// same record) and [split, end) (a new record after it), both free. Returns
// the new record.
uint32_t ZP_PartitionSplit(ZoneHeader* zone, uint32_t index, uint32_t split) {
  // This may move the record array, so `parts` is fetched only after it. The split point must lie
  // strictly inside the partition, or one half would be empty. The lower half keeps its place in
  // the free list, and the free unit total does not change.
  ZP_ReservePartition(zone);
  const uint32_t upper = takeSlot(zone);
  ZonePartition* parts = zone->partitions;
  parts[upper].first = split;
  parts[upper].end = parts[index].end;
  parts[upper].count = parts[upper].end - split;
  parts[index].end = split;
  parts[index].count = split - parts[index].first;
  linkAfter(zone, index, upper);
  addFreeRun(zone, upper);
  return upper;
}

// Frees partition `index` and merges it with its free neighbours. Returns
// the number of records absorbed; `*merged` receives the resulting free
// partition.
int ZP_FreePartitionInZone(ZoneHeader* zone, uint32_t index, uint32_t* merged) {
  ZonePartition* parts = zone->partitions;
  ZonePartition& part = parts[index];
  if (!part.used) I_Error("ZP_FreePartitionInZone: Freeing a partition already free?");
  lookupErase(zone, part.first);
  zone->freeunits += part.count;
  // The owner's pointer is cleared so that it does not dangle after a free or a purge. The address
  // given as owner must therefore stay writable for as long as the block lives.
  if (part.owner) *part.owner = nullptr;
  part.data = nullptr;
  part.owner = nullptr;
  part.tag = 0;
  part.size = 0;
  part.used = 0;

  // Free runs never touch, so there is at most one on either side.
  int absorbed = 0;
  uint32_t run = index;
  const uint32_t below = part.prev;
  // A free lower neighbour swallows this record and keeps its own place in the free list. Freeing
  // [4,6) between free runs [0,4) and [6,10) first gives [0,6), then the step below extends it to
  // [0,10), and 2 is returned.
  if (below != ZONE_NONE && !parts[below].used) {
    parts[below].end = part.end;
    parts[below].count = parts[below].end - parts[below].first;
    unlinkRecord(zone, index);
    dropSlot(zone, index);
    run = below;
    absorbed++;
  } else {
    addFreeRun(zone, index);
  }
  const uint32_t above = parts[run].next;
  if (above != ZONE_NONE && !parts[above].used) {
    parts[run].end = parts[above].end;
    parts[run].count = parts[run].end - parts[run].first;
    removeFreeRun(zone, above);
    unlinkRecord(zone, above);
    dropSlot(zone, above);
    absorbed++;
  }
  if (merged) *merged = run;
  return absorbed;
}

// First fit: small requests take the highest free run that is large
// enough, large ones the lowest, as a walk of the records from the top or
// from the bottom would find them. NULL when nothing fits.
void* ZP_Allocate(ZoneHeader* zone, uint32_t size, uint32_t tag, void** owner) {
  const uint32_t units = unitsFor(size);
  const bool small = units <= SMALL_UNITS;
  uint32_t found = ZONE_NONE;
  for (uint32_t i = zone->freeruns; i != ZONE_NONE; i = zone->partitions[i].nextfree) {
    const ZonePartition& part = zone->partitions[i];
    if (part.count < units) continue;
    if (found == ZONE_NONE || (small ? part.first > zone->partitions[found].first : part.first < zone->partitions[found].first))
      found = i;
  }
  if (found == ZONE_NONE) return nullptr;
  uint32_t index = found;
  if (zone->partitions[found].count > units) {
    // Small blocks are cut from the top of the run and large ones from the bottom, which keeps the
    // two kinds apart. From a run [10,50), 100 bytes (4 units) take [46,50), which is the new
    // record; 1000 bytes (32 units) take [10,42), which is the old record, so `index` stays as it
    // is.
    const ZonePartition& part = zone->partitions[found];
    if (small) index = ZP_PartitionSplit(zone, found, part.end - units);
    else ZP_PartitionSplit(zone, found, part.first + units);
  }
  removeFreeRun(zone, index);
  // Looked up again by index because the split may have moved the array.
  ZonePartition& part = zone->partitions[index];
  part.used = 1;
  part.data = zone->base + static_cast<size_t>(part.first) * ZONE_UNIT;
  part.owner = owner;
  part.size = size;
  part.tag = storedTag(tag);
  // Only the requested bytes are cleared, not the rest of the last unit. Z_HashCreateTable and
  // Z_ResizeArray pass this zero fill on to their callers.
  memset(part.data, 0, size);
  zone->freeunits -= part.count;
  lookupInsert(zone, index);
  return part.data;
}

// Reads the "-mb" value: a whole number of MiB that fits the 32-bit size.
uint32_t parseMegabytes() {
  const char* text = M_IsNextParm() ? M_GetNextParm() : nullptr;
  if (!text) I_Error("Z_Init: \"-mb\" needs a size in MiB.\n");
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = strtoull(text, &end, 10);
  // strtoull accepts a sign and would wrap a negative number to a large one, so a leading sign is
  // refused. The upper limit is 4095, the largest count of MiB whose byte size still fits in 32
  // bits.
  const bool number = end != text && *end == '\0' && text[0] != '-' && text[0] != '+';
  if (!number || errno == ERANGE || value == 0 || value > (0xFFFFFFFFu >> 20))
    I_Error("Z_Init: \"-mb\" needs a size from 1 to %u MiB, not \"%s\".\n", 0xFFFFFFFFu >> 20, text);
  return static_cast<uint32_t>(value) << 20;
}

// Rounds down to a power of two: a size of 48 MiB becomes 32 MiB.
uint32_t highestPowerOfTwo(uint32_t v) {
  for (int bit = 31; bit >= 1; bit--)
    if (v & (1u << bit)) return 1u << bit;
  return 0;
}

}  // namespace

// ---- Zone creation ------------------------------------------------------------

ZoneHeader* ZP_NewZone(uint32_t size) {
  size -= size % ZONE_UNIT;
  if (size < ZONE_UNIT) return nullptr;
  auto* zone = static_cast<ZoneHeader*>(calloc(1, sizeof(ZoneHeader)));
  auto* base = static_cast<uint8_t*>(malloc(size));
  auto* parts = static_cast<ZonePartition*>(calloc(PARTITION_GROWTH, sizeof(ZonePartition)));
  auto* lookup = static_cast<uint32_t*>(malloc(2 * PARTITION_GROWTH * sizeof(uint32_t)));
  // The four allocations are checked together; free accepts NULL, so the ones that succeeded are
  // released without telling them apart.
  if (!zone || !base || !parts || !lookup) {
    free(zone);
    free(base);
    free(parts);
    free(lookup);
    return nullptr;
  }
  memset(base, 0, size);
  memset(lookup, 0xFF, 2 * PARTITION_GROWTH * sizeof(uint32_t));
  zone->partitions = parts;
  zone->capacity = PARTITION_GROWTH;
  zone->lookup = lookup;
  zone->lookupmask = 2 * PARTITION_GROWTH - 1;
  zone->base = base;
  zone->size = size;
  zone->totalunits = size / ZONE_UNIT;
  zone->freeunits = zone->totalunits;
  zone->spare = ZONE_NONE;
  // Slot 0 is left out of the spare chain because it holds the first record, one free run over the
  // whole zone.
  chainSpare(zone, 1, PARTITION_GROWTH);
  zone->numpartitions = 1;
  zone->head = 0;
  parts[0].first = 0;
  parts[0].end = zone->totalunits;
  parts[0].count = zone->totalunits;
  parts[0].prev = parts[0].next = ZONE_NONE;
  // calloc left 0 here, which is a valid record index, so the list must be marked empty before the
  // first run is added.
  zone->freeruns = ZONE_NONE;
  addFreeRun(zone, 0);
  return zone;
}

// Releases the buffer without visiting the blocks, so owner pointers are not cleared as they are
// on a normal free.
void ZP_DeleteZone(ZoneHeader* zone) {
  if (!zone) return;
  if (zone == l_MainZone) l_MainZone = nullptr;
  free(zone->base);
  free(zone->partitions);
  free(zone->lookup);
  free(zone);
}

// The pointer leads into the record array, so a walk must not be carried on across an allocation
// or a free, which may move or recycle records.
const ZonePartition* ZP_FirstPartition(const ZoneHeader* zone) {
  return zone && zone->head != ZONE_NONE ? &zone->partitions[zone->head] : nullptr;
}

const ZonePartition* ZP_NextPartition(const ZoneHeader* zone, const ZonePartition* part) {
  return zone && part && part->next != ZONE_NONE ? &zone->partitions[part->next] : nullptr;
}

void Z_Init() {
  if (l_MainZone) return;
  const uint16_t probe = 1;
  uint8_t first;
  memcpy(&first, &probe, 1);
  if (first != 1) CONS_Printf("Z_Init: Vantor was compiled with the wrong uint8_t order!\n");

  uint32_t freemem = I_GetFreeMem(nullptr);
  if (freemem < MIN_FREEMEM) {
    freemem = MIN_FREEMEM;
    if (devparm) CONS_Printf("Z_Init: Reported value below %iMiB, capping.\n", static_cast<int>(MIN_FREEMEM / MIB));
  }
  uint32_t size;
  if (M_CheckParm("-mb")) {
    size = parseMegabytes();
    if (size <= 0x7FFFF) size = MIN_ZONE;
  } else {
    size = std::min(freemem, MAX_DEFAULT);
  }
  size = highestPowerOfTwo(size);
  // Each failed attempt lowers the size by a quarter until it is no longer above 512 KiB. Starting
  // from 1 MiB, the sizes tried are 1024, 768 and 576 KiB; the next, 432, ends the loop.
  while (size > MIN_ZONE) {
    l_MainZone = ZP_NewZone(size);
    if (l_MainZone) return;
    size -= size / 4;
  }
  I_Error("Z_Init: Could not get a zone of more than 512 KiB of memory.\n");
}

// ---- Blocks -------------------------------------------------------------------

void* Z_MallocWrappee(uint32_t size, uint32_t tag, void** owner) {
  ZoneHeader* zone = l_MainZone;
  if (!zone) I_Error("Z_MallocReal: The zone is not set up.\n");
  if (void* block = ZP_Allocate(zone, size, tag, owner)) return block;
  if (!DeferLevel) {
    const uint32_t before = zone->freeunits;
    // This frees purgeable blocks anywhere in the zone, so any allocation can invalidate a block
    // with such a tag. Code that must keep one across an allocation has to raise its tag first, as
    // Z_ResizeArray does.
    const int blocks = Z_FreeTagsWrappee(PU_PURGELEVEL, PU_MAXPURGELEVEL);
    const uint32_t lumps = WX_ClearUnused();
    if (devparm)
      CONS_Printf("Z_MallocReal: Nearly out of memory, freed %u lumps, %u blocks (Freed %u bytes).\n", lumps,
                  static_cast<unsigned>(blocks), (zone->freeunits - before) * ZONE_UNIT);
    DeferLevel = 1;
    void* block = ZP_Allocate(zone, size, tag, owner);
    DeferLevel = 0;
    if (block) return block;
  }
  I_Error("Z_MallocReal: Failed to allocate %zu bytes.\n", static_cast<size_t>(size));
}

// The result counts merged neighbours. A block freed between two used ones gives 0, the same as a
// pointer that starts no used block.
int Z_FreeWrappee(void* block) {
  const int index = ZP_FindPointerForPartition(l_MainZone, block);
  if (index < 0) return 0;
  return ZP_FreePartitionInZone(l_MainZone, static_cast<uint32_t>(index), nullptr);
}

// Giving a block a purgeable tag lets the next shortage free it. The old tag is returned so that a
// caller can restore it, or -1 for a pointer that starts no used block.
int Z_ChangeTagWrappee(void* block, uint32_t tag) {
  const int index = ZP_FindPointerForPartition(l_MainZone, block);
  if (index < 0) return -1;
  ZonePartition& part = l_MainZone->partitions[index];
  const int old = static_cast<int>(part.tag);
  part.tag = storedTag(tag);
  return old;
}

int Z_GetTagFromPtrWrappee(void* block) {
  const int index = ZP_FindPointerForPartition(l_MainZone, block);
  return index < 0 ? -1 : static_cast<int>(l_MainZone->partitions[index].tag);
}

void** Z_GetRefFromPtrWrappee(void* block) {
  const int index = ZP_FindPointerForPartition(l_MainZone, block);
  return index < 0 ? nullptr : l_MainZone->partitions[index].owner;
}

int Z_FreeTagsWrappee(uint32_t low, uint32_t high) {
  ZoneHeader* zone = l_MainZone;
  if (!zone) return 0;
  int freed = 0;
  uint32_t i = zone->head;
  while (i != ZONE_NONE) {
    const ZonePartition& part = zone->partitions[i];
    if (part.used && part.tag >= low && part.tag <= high) {
      // Merging downwards recycles slot `i`, so the walk has to continue from the surviving
      // record.
      uint32_t merged = i;
      ZP_FreePartitionInZone(zone, i, &merged);
      freed++;
      // The freed run now ends at the next used record: go on after it.
      i = zone->partitions[merged].next;
    } else {
      i = part.next;
    }
  }
  return freed;
}

// Predicts whether Z_MallocWrappee could succeed, without freeing anything. Lumps that
// WX_ClearUnused would release count only if their tag is purgeable, so the answer may be false
// for a request that would still fit after a purge.
bool Z_CanHold(uint64_t bytes) {
  const ZoneHeader* zone = l_MainZone;
  if (!zone) return true;
  const uint64_t units = bytes / ZONE_UNIT + 1;  // a block takes size / 32 + 1 units
  // A free run long enough settles it without walking the used records.
  for (uint32_t i = zone->freeruns; i != ZONE_NONE; i = zone->partitions[i].nextfree)
    if (zone->partitions[i].count >= units) return true;
  // The partitions are in address order without gaps, and the shortage
  // purge merges what it frees with free neighbours: a block fits when a
  // run of free and purgeable partitions is long enough.
  uint64_t run = 0, longest = 0;
  for (uint32_t i = zone->head; i != ZONE_NONE; i = zone->partitions[i].next) {
    const ZonePartition& part = zone->partitions[i];
    const bool room = !part.used || (part.tag >= PU_PURGELEVEL && part.tag <= PU_MAXPURGELEVEL);
    // A block that cannot be purged breaks the run. Free 3, purgeable 4, static 2 and free 5 units
    // give runs of 7 and 5, so 200 bytes (7 units) fit and 224 bytes (8 units) do not.
    run = room ? run + part.count : 0;
    if (run > longest) longest = run;
  }
  return units <= longest;
}

void Z_ResizeArray(void** array, size_t elemsize, size_t oldcount, size_t newcount) {
  if (elemsize == 0 || !array || oldcount == newcount) return;
  if (newcount == 0) {
    Z_FreeWrappee(*array);
    *array = nullptr;
    return;
  }
  // Multiplied in 64 bits so that an oversized request is caught instead of wrapping to a small
  // block.
  const uint64_t bytes = static_cast<uint64_t>(elemsize) * newcount;
  if (bytes > 0xFFFFFFFFu) I_Error("Z_ResizeArray: %zu elements of %zu bytes do not fit.\n", newcount, elemsize);
  void* old = *array;
  int tag = old ? Z_GetTagFromPtrWrappee(old) : static_cast<int>(PU_STATIC);
  if (tag < 0) tag = static_cast<int>(PU_STATIC);
  // The old block must survive a purge that the new allocation may cause.
  if (old) Z_ChangeTagWrappee(old, PU_STATIC);
  void* fresh = Z_MallocWrappee(static_cast<uint32_t>(bytes), PU_STATIC, nullptr);
  if (old) {
    // `oldcount` is trusted to match the old block and is not checked against its size. Elements
    // added by growing are zero, because new blocks come cleared.
    memcpy(fresh, old, elemsize * std::min(oldcount, newcount));
    // Freeing clears the old block's owner, which may be `*array` itself, so the new address is
    // stored only afterwards. The new block has no owner.
    Z_FreeWrappee(old);
  }
  *array = fresh;
  Z_ChangeTagWrappee(fresh, static_cast<uint32_t>(tag));
}

char* Z_StrDup(const char* text, uint32_t tag, void** owner) {
  if (!text) return nullptr;
  const size_t length = strlen(text);
  auto* copy = static_cast<char*>(Z_MallocWrappee(static_cast<uint32_t>(length + 1), tag, owner));
  memcpy(copy, text, length + 1);
  return copy;
}

char* Z_Strdup(const char* text, uint32_t tag, void** owner) { return Z_StrDup(text, tag, owner); }

uint32_t Z_Hash(const char* text) {
  uint32_t hash = 0;
  if (!text) return 0;
  for (uint32_t i = 0; text[i]; i++) {
    const int c = toupper(static_cast<unsigned char>(text[i]));
    // Each character adds 6 bits at shift 0, 6, 12, 18 or 24, and the sixth is XORed onto the
    // first again. "AB" and "ab" both give 33 ^ (34 << 6) = 2209. Different strings can share a
    // value, so equal hashes do not prove equal names.
    hash ^= static_cast<uint32_t>((c - 32) & 63) << (6 * (i % 5));
  }
  return hash;
}

// ---- Hash table ---------------------------------------------------------------

ZoneHashTable* Z_HashCreateTable(ZoneHashCompare compare) {
  // The bucket pointers and counts start at zero because the block arrives cleared.
  auto* table = static_cast<ZoneHashTable*>(Z_MallocWrappee(sizeof(ZoneHashTable), PU_STATIC, nullptr));
  table->compare = compare;
  return table;
}

void Z_HashDeleteTable(ZoneHashTable* table) {
  if (!table) return;
  // Frees the bucket arrays but not the data the entries point to; that stays with whoever added
  // it.
  for (auto& bucket : table->buckets) Z_FreeWrappee(bucket);
  Z_FreeWrappee(table);
}

int Z_HashAddEntry(ZoneHashTable* table, uint32_t hash, void* data) {
  // NULL data is refused because Z_HashFindEntry returns NULL to mean that nothing was found.
  if (!table || !data) return 0;
  const uint32_t b = hash & (ZONE_HASH_BUCKETS - 1);
  const uint32_t count = table->counts[b];
  // The bucket grows by one pair at a time and may move on each add. Pairs keep the order of
  // insertion and duplicates are kept, which gives the search direction its meaning.
  Z_ResizeArray(reinterpret_cast<void**>(&table->buckets[b]), sizeof(ZoneHashPair), count, count + 1);
  table->buckets[b][count] = ZoneHashPair{hash, data};
  table->counts[b] = count + 1;
  return 1;
}

void* Z_HashFindEntry(ZoneHashTable* table, uint32_t hash, void* key, int backwards) {
  if (!table) return nullptr;
  const uint32_t b = hash & (ZONE_HASH_BUCKETS - 1);
  const uint32_t count = table->counts[b];
  const ZoneHashPair* pairs = table->buckets[b];
  for (uint32_t k = 0; k < count; k++) {
    // Going backwards makes the latest of several equal entries win, going forwards the earliest.
    const ZoneHashPair& pair = pairs[backwards ? count - 1 - k : k];
    // A bucket is shared by hashes that agree in their low bits, so the full value is compared
    // first. Without a key or a compare function, the first pair with an equal hash is taken as
    // the match.
    if (pair.hash != hash) continue;
    if (key && table->compare && !table->compare(key, pair.data)) continue;
    return pair.data;
  }
  return nullptr;
}
