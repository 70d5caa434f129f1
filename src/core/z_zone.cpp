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

ZoneHeader* l_MainZone = nullptr;

namespace {

constexpr uint32_t MIB = 1u << 20;
constexpr uint32_t MIN_ZONE = 0x80000;       // 512 KiB: no zone at or below
constexpr uint32_t MIN_FREEMEM = 0x400000;   // 4 MiB
constexpr uint32_t MAX_DEFAULT = 0x2000000;  // 32 MiB without "-mb"
constexpr uint32_t PARTITION_GROWTH = 256;
constexpr uint32_t PARTITION_SLACK = 64;
constexpr uint32_t SMALL_UNITS = 7;

// Set while an allocation retries after purging, so a second shortage is
// fatal instead of recursing.
int DeferLevel = 0;

uint32_t unitsFor(uint32_t size) { return size / ZONE_UNIT + 1; }

// Unsigned tags above 102 are kept as static. That includes 103, which the
// shortage purge names as purgeable: a block asked for with 103 is in fact
// permanent, and the engine has always behaved so.
uint32_t storedTag(uint32_t tag) { return tag > PU_MAXTAG ? PU_STATIC : tag; }

// Index of the used partition whose data starts at `block`, or -1. The
// partitions are sorted by address, so a binary search finds it.
int ZP_FindPointerForPartition(ZoneHeader* zone, const void* block) {
  if (!zone || !block) return -1;
  const uint8_t* p = static_cast<const uint8_t*>(block);
  if (p < zone->base || p >= zone->base + zone->size) return -1;
  const size_t offset = static_cast<size_t>(p - zone->base);
  if (offset % ZONE_UNIT) return -1;
  const uint32_t unit = static_cast<uint32_t>(offset / ZONE_UNIT);
  uint32_t lo = 0, hi = zone->numpartitions;
  while (lo < hi) {
    const uint32_t mid = lo + (hi - lo) / 2;
    const ZonePartition& part = zone->partitions[mid];
    if (unit < part.first) {
      hi = mid;
    } else if (unit >= part.end) {
      lo = mid + 1;
    } else {
      return (part.used && part.first == unit) ? static_cast<int>(mid) : -1;
    }
  }
  return -1;
}

// Records are moved through a scratch array with two plain copies rather
// than one overlapping move: the sanitized test builds' overlapping move
// copies byte by byte, and a level set-up splits and merges records
// thousands of times. The scratch array only grows; when it cannot, the
// overlapping move does the work.
ZonePartition* scratch = nullptr;
size_t scratchCapacity = 0;

void moveRecords(ZonePartition* to, const ZonePartition* from, size_t count) {
  if (count == 0 || to == from) return;
  if (count > scratchCapacity) {
    const size_t want = std::max<size_t>(count, 2 * scratchCapacity);
    if (auto* grown = static_cast<ZonePartition*>(realloc(scratch, want * sizeof(ZonePartition)))) {
      scratch = grown;
      scratchCapacity = want;
    }
  }
  if (count > scratchCapacity) {
    memmove(to, from, count * sizeof(ZonePartition));
    return;
  }
  memcpy(scratch, from, count * sizeof(ZonePartition));
  memcpy(to, scratch, count * sizeof(ZonePartition));
}

// Makes room for one more record, growing the array before it is full.
void ZP_ReservePartition(ZoneHeader* zone) {
  if (zone->numpartitions + PARTITION_SLACK < zone->capacity) return;
  const uint32_t newcap = zone->capacity + PARTITION_GROWTH;
  auto* grown = static_cast<ZonePartition*>(calloc(newcap, sizeof(ZonePartition)));
  if (!grown) {
    if (zone->numpartitions + 1 >= zone->capacity)
      I_Error("ZP_PartitionSplit: Needed more partitions but ran out of memory.");
    return;
  }
  memcpy(grown, zone->partitions, zone->numpartitions * sizeof(ZonePartition));
  free(zone->partitions);
  zone->partitions = grown;
  zone->capacity = newcap;
}

// Splits free partition `index` at unit `split` into [first, split) and
// [split, end), both free.
void ZP_PartitionSplit(ZoneHeader* zone, uint32_t index, uint32_t split) {
  ZP_ReservePartition(zone);
  ZonePartition* parts = zone->partitions;
  const uint32_t first = parts[index].first;
  const uint32_t end = parts[index].end;
  moveRecords(&parts[index + 1], &parts[index], zone->numpartitions - index);
  zone->numpartitions++;
  parts[index] = ZonePartition{};
  parts[index].first = first;
  parts[index].end = split;
  parts[index].count = split - first;
  parts[index + 1] = ZonePartition{};
  parts[index + 1].first = split;
  parts[index + 1].end = end;
  parts[index + 1].count = end - split;
}

// Frees partition `index` and merges it with its free neighbours. Returns
// the number of records absorbed; `*merged` receives the index of the
// resulting free partition.
int ZP_FreePartitionInZone(ZoneHeader* zone, uint32_t index, uint32_t* merged) {
  ZonePartition* parts = zone->partitions;
  ZonePartition& part = parts[index];
  if (!part.used) I_Error("ZP_FreePartitionInZone: Freeing a partition already free?");
  zone->freeunits += part.count;
  if (part.owner) *part.owner = nullptr;
  part.data = nullptr;
  part.owner = nullptr;
  part.tag = 0;
  part.size = 0;
  part.used = 0;

  uint32_t lo = index;
  while (lo > 0 && !parts[lo - 1].used) lo--;
  uint32_t hi = index;
  while (hi + 1 < zone->numpartitions && !parts[hi + 1].used) hi++;
  parts[lo].end = parts[hi].end;
  parts[lo].count = parts[lo].end - parts[lo].first;
  const uint32_t absorbed = hi - lo;
  if (absorbed) {
    moveRecords(&parts[lo + 1], &parts[hi + 1], zone->numpartitions - hi - 1);
    zone->numpartitions -= absorbed;
    memset(&parts[zone->numpartitions], 0, absorbed * sizeof(ZonePartition));
  }
  if (merged) *merged = lo;
  return static_cast<int>(absorbed);
}

// First fit: small requests from the top of the heap, large ones from the
// bottom. NULL when nothing fits.
void* ZP_Allocate(ZoneHeader* zone, uint32_t size, uint32_t tag, void** owner) {
  const uint32_t units = unitsFor(size);
  const bool small = units <= SMALL_UNITS;
  const uint32_t n = zone->numpartitions;
  int found = -1;
  for (uint32_t k = 0; k < n; k++) {
    const uint32_t i = small ? n - 1 - k : k;
    const ZonePartition& part = zone->partitions[i];
    if (!part.used && part.count >= units) {
      found = static_cast<int>(i);
      break;
    }
  }
  if (found < 0) return nullptr;
  uint32_t index = static_cast<uint32_t>(found);
  if (zone->partitions[index].count > units) {
    const ZonePartition& part = zone->partitions[index];
    if (small) {
      ZP_PartitionSplit(zone, index, part.end - units);
      index++;
    } else {
      ZP_PartitionSplit(zone, index, part.first + units);
    }
  }
  ZonePartition& part = zone->partitions[index];
  part.used = 1;
  part.data = zone->base + static_cast<size_t>(part.first) * ZONE_UNIT;
  part.owner = owner;
  part.size = size;
  part.tag = storedTag(tag);
  memset(part.data, 0, size);
  zone->freeunits -= part.count;
  return part.data;
}

// Reads the "-mb" value: a whole number of MiB that fits the 32-bit size.
uint32_t parseMegabytes() {
  const char* text = M_IsNextParm() ? M_GetNextParm() : nullptr;
  if (!text) I_Error("Z_Init: \"-mb\" needs a size in MiB.\n");
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = strtoull(text, &end, 10);
  const bool number = end != text && *end == '\0' && text[0] != '-' && text[0] != '+';
  if (!number || errno == ERANGE || value == 0 || value > (0xFFFFFFFFu >> 20))
    I_Error("Z_Init: \"-mb\" needs a size from 1 to %u MiB, not \"%s\".\n", 0xFFFFFFFFu >> 20, text);
  return static_cast<uint32_t>(value) << 20;
}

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
  if (!zone || !base || !parts) {
    free(zone);
    free(base);
    free(parts);
    return nullptr;
  }
  memset(base, 0, size);
  zone->partitions = parts;
  zone->capacity = PARTITION_GROWTH;
  zone->numpartitions = 1;
  zone->base = base;
  zone->size = size;
  zone->totalunits = size / ZONE_UNIT;
  zone->freeunits = zone->totalunits;
  parts[0].first = 0;
  parts[0].end = zone->totalunits;
  parts[0].count = zone->totalunits;
  return zone;
}

void ZP_DeleteZone(ZoneHeader* zone) {
  if (!zone) return;
  if (zone == l_MainZone) l_MainZone = nullptr;
  free(zone->base);
  free(zone->partitions);
  free(zone);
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

int Z_FreeWrappee(void* block) {
  const int index = ZP_FindPointerForPartition(l_MainZone, block);
  if (index < 0) return 0;
  return ZP_FreePartitionInZone(l_MainZone, static_cast<uint32_t>(index), nullptr);
}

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
  uint32_t i = 0;
  while (i < zone->numpartitions) {
    const ZonePartition& part = zone->partitions[i];
    if (part.used && part.tag >= low && part.tag <= high) {
      uint32_t merged = i;
      ZP_FreePartitionInZone(zone, i, &merged);
      freed++;
      // The freed run now starts at `merged` and is free: go on after it.
      i = merged + 1;
    } else {
      i++;
    }
  }
  return freed;
}

bool Z_CanHold(uint64_t bytes) {
  const ZoneHeader* zone = l_MainZone;
  if (!zone) return true;
  // The partitions are in address order without gaps, and the shortage
  // purge merges what it frees with free neighbours: a block fits when a
  // run of free and purgeable partitions is long enough.
  uint64_t run = 0, longest = 0;
  for (uint32_t i = 0; i < zone->numpartitions; i++) {
    const ZonePartition& part = zone->partitions[i];
    const bool room = !part.used || (part.tag >= PU_PURGELEVEL && part.tag <= PU_MAXPURGELEVEL);
    run = room ? run + part.count : 0;
    if (run > longest) longest = run;
  }
  return bytes / ZONE_UNIT + 1 <= longest;  // a block takes size / 32 + 1 units
}

void Z_ResizeArray(void** array, size_t elemsize, size_t oldcount, size_t newcount) {
  if (elemsize == 0 || !array || oldcount == newcount) return;
  if (newcount == 0) {
    Z_FreeWrappee(*array);
    *array = nullptr;
    return;
  }
  const uint64_t bytes = static_cast<uint64_t>(elemsize) * newcount;
  if (bytes > 0xFFFFFFFFu) I_Error("Z_ResizeArray: %zu elements of %zu bytes do not fit.\n", newcount, elemsize);
  void* old = *array;
  int tag = old ? Z_GetTagFromPtrWrappee(old) : static_cast<int>(PU_STATIC);
  if (tag < 0) tag = static_cast<int>(PU_STATIC);
  // The old block must survive a purge that the new allocation may cause.
  if (old) Z_ChangeTagWrappee(old, PU_STATIC);
  void* fresh = Z_MallocWrappee(static_cast<uint32_t>(bytes), PU_STATIC, nullptr);
  if (old) {
    memcpy(fresh, old, elemsize * std::min(oldcount, newcount));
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
    hash ^= static_cast<uint32_t>((c - 32) & 63) << (6 * (i % 5));
  }
  return hash;
}

// ---- Hash table ---------------------------------------------------------------

ZoneHashTable* Z_HashCreateTable(ZoneHashCompare compare) {
  auto* table = static_cast<ZoneHashTable*>(Z_MallocWrappee(sizeof(ZoneHashTable), PU_STATIC, nullptr));
  table->compare = compare;
  return table;
}

void Z_HashDeleteTable(ZoneHashTable* table) {
  if (!table) return;
  for (auto& bucket : table->buckets) Z_FreeWrappee(bucket);
  Z_FreeWrappee(table);
}

int Z_HashAddEntry(ZoneHashTable* table, uint32_t hash, void* data) {
  if (!table || !data) return 0;
  const uint32_t b = hash & (ZONE_HASH_BUCKETS - 1);
  const uint32_t count = table->counts[b];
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
    const ZoneHashPair& pair = pairs[backwards ? count - 1 - k : k];
    if (pair.hash != hash) continue;
    if (key && table->compare && !table->compare(key, pair.data)) continue;
    return pair.data;
  }
  return nullptr;
}
