// Archive files and lump lookup (the classic layer).
//
// Archives are kept in load order; every lump has one global number across
// all of them. Lookups by name compare the first 8 characters ignoring case;
// the newest definition of a name wins. Lumps are read on request and cached
// in zone memory under the caller's tag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/w_wadex.h"

struct WadFile;

constexpr int LUMP_CACHE_SLOTS = 6;
constexpr int LUMP_CACHE_RAW = 0;  // the lump as read
constexpr int LUMP_CACHE_PIC = 2;  // the lump wrapped as a Pic

// One directory entry, in directory order.
struct LumpInfo {
  char* name;        // at most 8 characters, case as stored, in the name block
  int32_t size;
  int32_t position;  // from the start of the file
  // Zone blocks; each slot is its block's owner, so the zone clears it when
  // it frees or purges the block.
  void* cache[LUMP_CACHE_SLOTS];
  WadFile* wad;
  // The cached raw block has been checked as a picture since it was read.
  bool patchchecked;
};

// One loaded archive (a zone block of tag 1).
struct WadFile {
  char* path;          // zone copy of the path as given to the loader
  int32_t numlumps;
  FILE* file;          // kept open for the whole run
  uint8_t check[16];   // sixteen bytes 0x7f once the count has been read
  LumpInfo* lumps;
  char* names;         // 9 bytes per lump plus 1, each NUL-terminated
  int32_t method;      // always 1: plain archive
  WadFile* prev;
  WadFile* next;
  // Name index: chains of lump indices by name hash, newest lump first.
  int32_t* hashheads;  // hashmask + 1 heads, -1 for an empty chain
  int32_t* hashchain;  // one link per lump
  uint32_t hashmask;
};

// The archives in load order.
extern WadFile* WADFiles;

// W_LoadWadFile's result codes (WADRESULT_...) are in w_wadex.h.

// ---- Loading and archive queries --------------------------------------------

// Loads a NULL-terminated list of archive and patch paths, then builds the
// font glyph maps. Fatal when no archive loads. Returns the number of
// archives in the list.
int W_InitMultipleFiles(const char* const* paths);
// Index of the newest archive, or a negative result code.
int W_LoadWadFile(const char* path);
// Searches the disk for an archive; 1 and the path in `destination`.
int W_FindWad(const char* name, char* destination, size_t size);
int W_NumWadFiles();
WadFile* W_GetWadForNum(int i);
WadFile* W_GetWadForName(const char* path);
// 1-based position in the list, -1 when absent.
int W_GetNumForWad(const WadFile* wad);
const char* W_BaseName(const char* path);
// Global number of the archive's first lump; -1 for NULL or no archives.
int W_LumpsSoFar(const WadFile* wad);
void W_LoadData();
void W_UnloadData();
void W_Reload();
// Frees every cache slot and directory, closes every file, empties the list.
void W_Shutdown();

// ---- Lookups by name ----------------------------------------------------------

// Newest archive first, each from its last lump down; -1 when missing.
int W_CheckNumForName(const char* name);
// Oldest archive first, each from its first lump up; -1 when missing.
int W_CheckNumForNameFirst(const char* name);
// As W_CheckNumForName; fatal when missing.
int W_GetNumForName(const char* name);
int W_GetNumForNameFirst(const char* name);
// One archive from `start` (0-based within it) upward; -1 when missing.
int W_CheckNumForNamePwadPtr(const char* name, const WadFile* wad, int start);
int W_CheckNumForNamePwad(const char* name, int wadindex, int start);

// ---- Lump access ----------------------------------------------------------------

LumpInfo* W_GetEntry(int lump);
int W_GetNumForEntry(const LumpInfo* entry);
// Size in bytes, 0 for an unknown number.
int W_LumpLength(int lump);
// Reads `length` bytes (the whole lump for 0) into `buffer`; 1 on success.
int W_ReadLumpHeader(int lump, void* buffer, size_t length);
int W_ReadLump(int lump, void* buffer);
// The lump's bytes in a zone block; NULL for unknown numbers and markers.
// A later request keeps the more permanent of the stored tag and the one
// asked for; a user releases a lump with Z_ChangeTag(block, PU_CACHE).
void* W_CacheLumpNum(int lump, uint32_t tag);
void* W_CacheLumpName(const char* name, uint32_t tag);
void* W_CachePatchNum(int lump, uint32_t tag);
// Falls back to the picture "BRDR_MM" when the name is missing.
void* W_CachePatchName(const char* name, uint32_t tag);
// The lump behind an 8-byte Pic header of the given size.
void* W_CacheRawAsPic(int lump, int width, int height, uint32_t tag);
void* W_CacheAsConvertableType(int lump, uint32_t tag, int slot);
void* W_CacheAsConvertableTypeName(const char* name, uint32_t tag, int slot);
