// Zone memory: the engine's own allocator over one heap taken at start-up.
//
// The heap is divided into runs of 32-byte units. Every block carries a tag
// saying how long it may live and, optionally, the address of the caller's
// pointer variable (the owner), which the zone sets to NULL when it frees the
// block. Blocks with a purgeable tag are freed on their own when an
// allocation finds no room. All zone memory is handed out zero-filled.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Tags -------------------------------------------------------------------

constexpr uint32_t PU_STATIC = 1;        // lives until the program ends
constexpr uint32_t PU_LEVEL = 7;         // freed when the next level is set up
constexpr uint32_t PU_LEVSPEC = 8;       // level thinkers: movers, lights...
constexpr uint32_t PU_PURGELEVEL = 100;  // first purgeable tag
constexpr uint32_t PU_CACHE = 101;       // cached lumps, released graphics
// Last tag the shortage purge frees. A block asked for with 103 is stored as
// static all the same (see PU_MAXTAG), so in practice 102 is the last.
constexpr uint32_t PU_MAXPURGELEVEL = 103;
// Tags above this are stored as PU_STATIC.
constexpr uint32_t PU_MAXTAG = 102;

constexpr uint32_t ZONE_UNIT = 32;  // bytes per unit

// ---- Heap layout ------------------------------------------------------------

// No record: ends the lists below.
constexpr uint32_t ZONE_NONE = 0xFFFFFFFFu;

// One run of units, free or used.
struct ZonePartition {
  uint32_t first;   // first unit (index from the heap base)
  uint32_t end;     // one past the last unit
  uint32_t count;   // end - first
  int32_t used;     // 0 free, 1 used
  void* data;       // base + first * 32, NULL while free
  void** owner;     // caller's pointer variable, or NULL
  uint32_t tag;
  uint32_t size;    // requested size in bytes
  // The zone's own links: the neighbours in address order, and the other
  // free runs (in no order) while this one is free.
  uint32_t prev, next;
  uint32_t prevfree, nextfree;
};

// The records live in slots of one array and are linked in address order,
// so that taking or freeing a block never moves the others; a table from a
// block's first unit to its slot finds a used block by its address.
struct ZoneHeader {
  ZonePartition* partitions;  // the slots; walk them with ZP_FirstPartition
  uint32_t numpartitions;     // records in use (covering the heap)
  uint32_t capacity;          // slots
  uint8_t* base;
  uint32_t size;       // heap bytes, a multiple of 32
  uint32_t totalunits;
  uint32_t freeunits;
  uint32_t head;       // the record at the heap base
  uint32_t freeruns;   // one free run, or ZONE_NONE
  uint32_t spare;      // unused slots, chained through `next`
  uint32_t* lookup;    // used records by first unit, open addressing
  uint32_t lookupmask; // slots of `lookup` - 1 (a power of two, twice the capacity)
};

// The zone; NULL until Z_Init succeeds.
extern ZoneHeader* l_MainZone;

// ---- Interface --------------------------------------------------------------

// Creates the heap from "-mb" or the free memory the platform reports.
void Z_Init();

// A zeroed block of `size` bytes. Never returns NULL: failure is fatal. The
// owner is only recorded; the caller stores the address into it itself.
void* Z_MallocWrappee(uint32_t size, uint32_t tag, void** owner);
// Frees a block (NULL and unknown addresses are ignored) and clears its
// owner. Returns the number of neighbouring free runs merged.
int Z_FreeWrappee(void* block);
// Returns the old tag, or -1 for an unknown block.
int Z_ChangeTagWrappee(void* block, uint32_t tag);
int Z_GetTagFromPtrWrappee(void* block);
void** Z_GetRefFromPtrWrappee(void* block);
// Frees every used block with low <= tag <= high; returns how many.
int Z_FreeTagsWrappee(uint32_t low, uint32_t high);

// Sizes beyond 32 bits are not cut down to a small block: they fail.
inline void* Z_Malloc(size_t size, uint32_t tag, void** owner) {
  return Z_MallocWrappee(size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size), tag, owner);
}
inline int Z_Free(void* block) { return Z_FreeWrappee(block); }
inline int Z_ChangeTag(void* block, uint32_t tag) { return Z_ChangeTagWrappee(block, tag); }
inline int Z_GetTagFromPtr(void* block) { return Z_GetTagFromPtrWrappee(block); }
inline void** Z_GetRefFromPtr(void* block) { return Z_GetRefFromPtrWrappee(block); }
inline int Z_FreeTags(uint32_t low, uint32_t high) { return Z_FreeTagsWrappee(low, high); }

// True when one block of `bytes` can be had, at the cost of the shortage
// purge if need be (free and purgeable room side by side), so a reader can
// refuse data too large for memory with a message of its own instead of the
// fatal error of a failed allocation. Always true before the zone is set up.
bool Z_CanHold(uint64_t bytes);

// Resizes a zone array of `elemsize`-byte elements from `oldcount` to
// `newcount`, keeping its tag and contents; 0 frees it and stores NULL.
void Z_ResizeArray(void** array, size_t elemsize, size_t oldcount, size_t newcount);

// Zone copy of a NUL-terminated string; NULL for NULL.
char* Z_StrDup(const char* text, uint32_t tag, void** owner);
char* Z_Strdup(const char* text, uint32_t tag, void** owner);

// Case-insensitive name hash; NULL and "" give 0.
uint32_t Z_Hash(const char* text);

// ---- Hash table over zone memory --------------------------------------------

// Returns non-zero when `data` is what `key` names.
using ZoneHashCompare = int (*)(void* key, void* data);

struct ZoneHashPair {
  uint32_t hash;
  void* data;
};

constexpr int ZONE_HASH_BUCKETS = 256;

struct ZoneHashTable {
  ZoneHashPair* buckets[ZONE_HASH_BUCKETS];
  uint32_t counts[ZONE_HASH_BUCKETS];
  ZoneHashCompare compare;  // may be NULL
};

ZoneHashTable* Z_HashCreateTable(ZoneHashCompare compare);
void Z_HashDeleteTable(ZoneHashTable* table);
// 1, or 0 when the table or the data is NULL.
int Z_HashAddEntry(ZoneHashTable* table, uint32_t hash, void* data);
// Oldest match first, or newest first when `backwards` is non-zero.
void* Z_HashFindEntry(ZoneHashTable* table, uint32_t hash, void* key, int backwards);

// ---- Walking the records ----------------------------------------------------

// The records in address order: the first one (at the heap base) and the
// one after `part` (NULL after the last). They cover the heap without gaps.
const ZonePartition* ZP_FirstPartition(const ZoneHeader* zone);
const ZonePartition* ZP_NextPartition(const ZoneHeader* zone, const ZonePartition* part);

// ---- Zone creation (start-up, and tests that need a zone of a given size) --

// A new zone of `size` bytes (rounded down to 32), or NULL when the memory
// cannot be had. Does not install it.
ZoneHeader* ZP_NewZone(uint32_t size);
// Returns a zone's memory to the C library (tests only; the engine never
// gives its zone back).
void ZP_DeleteZone(ZoneHeader* zone);
