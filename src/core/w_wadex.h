// The extended archive layer: archives, single-lump files and patch files
// through a table of format handlers, entries found through a name hash,
// data read on demand with reference counts, and a lookup stack on which the
// newest file's definition of a name wins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct ZoneHashTable;
struct WXWad;

// ---- Archive directories (shared by both archive layers) --------------------

// Results of reading an archive's header and directory; W_LoadWadFile
// reports the same codes.
constexpr int WADRESULT_OPENFAILED = -1;  // the file cannot be opened
constexpr int WADRESULT_BADHEADER = -2;   // shorter than the 4-byte magic
constexpr int WADRESULT_BADMAGIC = -3;    // neither "IWAD" nor "PWAD"
constexpr int WADRESULT_REROUTED = -4;    // a patch file, not an archive
constexpr int WADRESULT_BADCOUNT = -5;    // lump count unreadable, negative or past the end
constexpr int WADRESULT_BADOFFSET = -6;   // directory offset unreadable or outside the file
constexpr int WADRESULT_BADLUMP = -7;     // a lump lies outside the file
constexpr int WADRESULT_TOOLARGE = -8;    // the directory does not fit in the zone

struct WadDirEntry {
  int32_t position;
  int32_t size;
  char name[8];  // as stored, NUL-padded, not necessarily NUL-terminated
};

// Reads and checks the header and directory of an open archive of
// `filesize` bytes: the magic must be "IWAD" or "PWAD", and the directory
// and every lump of non-zero size must lie inside the file. Returns 0 with
// the entries in a zone block of tag 1 (NULL when there are none) and their
// count, or a WADRESULT code with what is wrong written to `why`.
int WX_ReadWadDirectory(FILE* file, uint64_t filesize, WadDirEntry** entries, int32_t* count, char* why,
                        size_t whysize);

enum WXFormat : int32_t { WXF_WAD = 0, WXF_LUMP = 1, WXF_DEH = 2 };

constexpr uint32_t WXEF_HIGHBIT = 1;  // the name's first byte had its top bit set

struct WXEntry {
  char* name;       // upper case
  uint32_t hash;    // WX_Hash(name)
  uint32_t flags;
  uint32_t offset;
  uint32_t size;
  WXWad* wad;
  void* data;       // zone block of tag 1 while cached, else NULL
  int32_t refcount;
};

using WXLoadFn = int (*)(WXWad* wad);
using WXUnloadFn = void (*)(WXWad* wad);
using WXReadFn = int (*)(WXWad* wad, WXEntry* entry);

struct WXWad {
  int32_t format;          // WXFormat
  const char* basename;    // into path
  char* path;
  uint32_t size;           // file size in bytes
  FILE* file;
  uint32_t diroffset;
  uint32_t numentries;
  uint32_t maxentries;
  WXEntry* entries;
  ZoneHashTable* hash;
  void* privatedata;       // owned by the font module
  size_t privatesize;
  char* names;
  size_t namessize;
  WXLoadFn load;
  WXUnloadFn unload;
  WXReadFn read;
  WXWad* prev;   // list of loaded files, load order
  WXWad* next;
  WXWad* vprev;  // lookup stack: towards the newest end
  WXWad* vnext;  // lookup stack: towards the oldest end
};

struct WXHandler {
  const char* extension;  // NULL for the catch-all row
  int32_t format;
  WXLoadFn load;
  WXUnloadFn unload;
  WXReadFn read;
};

extern WXWad* l_FirstWAD;   // first loaded file
extern WXWad* l_FirstVWAD;  // oldest member of the lookup stack
extern WXWad* l_LastVWAD;   // newest member of the lookup stack

constexpr int WX_MAXSEARCH = 32;
constexpr int WX_SEARCHLEN = 512;
extern char l_SearchList[WX_MAXSEARCH][WX_SEARCHLEN];
extern int l_SearchCount;

int WX_Init();
int WX_LocateWAD(const char* name, char* destination, size_t size);
WXWad* WX_LoadWAD(const char* name);
void WX_UnLoadWAD(WXWad* wad);

// With `wad` NULL the lookup stack is searched: newest first for forward 0,
// oldest first otherwise.
WXEntry* WX_EntryForName(WXWad* wad, const char* name, int forward);
// The entry's data, read on first use; counts one reference per call.
void* WX_CacheEntry(WXEntry* entry);
// +1 when acquiring, -1 when releasing; returns the new count.
int WX_UseEntry(WXEntry* entry, int acquire);
// Frees the data of every unreferenced entry; returns how many.
uint32_t WX_ClearUnused();
uint32_t WX_GetEntrySize(const WXEntry* entry);
void WX_GetEntryName(const WXEntry* entry, char* destination, size_t size);
// Entry n (the last one past the end; -2: one past the last).
WXEntry* WX_GetNumEntry(WXWad* wad, int n);
WXEntry* WX_RoveEntry(WXEntry* entry, int k);
// Kind 0: the addresses of the file's private pointer and size words, so the
// font module can fill them. 1 on success.
int WX_GetVirtualPrivateData(WXWad* wad, int kind, void*** outpointer, size_t** outsize);
int WX_VirtualPushPop(WXWad* wad, int pop, int newestend);

uint32_t WX_Hash(const char* name);
const char* WX_BaseName(const char* path);
const char* WX_BaseExtension(const char* name);

// Hooks run after loading and before unloading a file.
void WX_LoadWADStuff(WXWad* wad);
void WX_ClearWADStuff(WXWad* wad);
void WX_ClearComposite();
WXWad* WX_CompileComposite();
