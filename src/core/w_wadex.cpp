// The extended archive layer.
#include "core/w_wadex.h"

#include <glib.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <string>

#include "core/console.h"
#include "game/d_main.h"
#include "platform/i_system.h"
#include "core/m_argv.h"
#include "core/m_misc.h"
#include "core/v_video.h"
#include "core/z_zone.h"

// Gives archives, patch files and single lumps one common form: a WXWad with a table of named
// entries. WX_LoadWAD finds the file through the search list that WX_Init must have filled, picks
// a handler by extension, lets it fill the table, then hashes the names and links the archive into
// the l_FirstWAD list. A second chain, the virtual stack, decides which archives a lookup without
// a given archive sees. WX_CacheEntry reads an entry's bytes on first use and counts its users;
// WX_ClearUnused or unloading frees them.
WXWad* l_FirstWAD = nullptr;
// The oldest end of the virtual stack. From here vprev leads towards newer archives.
WXWad* l_FirstVWAD = nullptr;
// The newest end of the stack, from which vnext leads towards older archives.
WXWad* l_LastVWAD = nullptr;
char l_SearchList[WX_MAXSEARCH][WX_SEARCHLEN];
int l_SearchCount = 0;

namespace {

// Builds the number byte by byte, so the result does not depend on the host's byte order: 10 01 00
// 00 in hex gives 0x110, or 272. The shifts are done unsigned to keep a set top bit out of signed
// overflow.
int32_t readLE32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void addSearch(const std::string& dir) {
  // Directories beyond the limit are dropped without a message.
  if (l_SearchCount >= WX_MAXSEARCH) return;
  // A directory that does not fit is skipped rather than cut to a path
  // that names some other place.
  if (dir.size() >= WX_SEARCHLEN) {
    if (devparm) CONS_Printf("WX_Init: Directory \"%.40s...\" is too long, skipped.\n", dir.c_str());
    return;
  }
  g_strlcpy(l_SearchList[l_SearchCount++], dir.c_str(), WX_SEARCHLEN);
}

bool readableFile(const char* path) {
  struct stat st;
  return access(path, R_OK) == 0 && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// The comparison callback of the hash tables. It compares whole names, not the first 8 characters,
// so an overlong name that the classic layer would match finds no archive lump here.
int WX_CompareEntry(void* key, void* data) {
  const auto* entry = static_cast<const WXEntry*>(data);
  return entry->name && strcasecmp(static_cast<const char*>(key), entry->name) == 0;
}

// ---- Entry table ---------------------------------------------------------------

void WX_PreEntryTable(WXWad* wad, uint32_t count) {
  // The table grows and never shrinks here. Resizing may replace the array, so pointers to entries
  // taken before it must not be used after it, and the hash table may be filled only once the
  // table has its final size.
  if (count <= wad->maxentries) return;
  Z_ResizeArray(reinterpret_cast<void**>(&wad->entries), sizeof(WXEntry), wad->maxentries, count);
  wad->maxentries = count;
}

WXEntry* WX_AddEntry(WXWad* wad) {
  // Grows by a single entry when nothing was reserved; the handlers reserve their full count first
  // to avoid a resize per entry.
  if (wad->numentries >= wad->maxentries) WX_PreEntryTable(wad, wad->numentries + 1);
  WXEntry* entry = &wad->entries[wad->numentries++];
  *entry = WXEntry{};
  entry->wad = wad;
  return entry;
}

void WX_WipeEntryTable(WXWad* wad) {
  for (uint32_t i = 0; i < wad->numentries; i++) {
    WXEntry& entry = wad->entries[i];
    // A count above zero brings a warning at most. The data is freed all the same, so holders must
    // be done with it before the archive is unloaded.
    if (entry.refcount > 0 && devparm)
      CONS_Printf("WX_WipeEntryTable: Warning, \"%s\" still in use!\n", entry.name ? entry.name : "");
    Z_Free(entry.data);
    entry.data = nullptr;
    // Archive names live in the name block; single-lump names are copies.
    if (entry.name && !(wad->names && entry.name >= wad->names && entry.name < wad->names + wad->namessize))
      Z_Free(entry.name);
    entry.name = nullptr;
  }
  Z_Free(wad->entries);
  wad->entries = nullptr;
  wad->numentries = 0;
  wad->maxentries = 0;
}

// ---- Format handlers -----------------------------------------------------------

int WX_P_WAD_LoadWAD(WXWad* wad) {
  WadDirEntry* dir = nullptr;
  int32_t count = 0;
  char why[160];
  const int result = WX_ReadWadDirectory(wad->file, wad->size, &dir, &count, why, sizeof why);
  if (result < 0) {
    if (devparm) CONS_Printf("WX_P_WAD_LoadWAD: \"%s\": %s\n", wad->path, why);
    return 0;
  }
  // The count is known not to be negative here, because WX_ReadWadDirectory refuses such a header.
  const uint32_t n = static_cast<uint32_t>(count);
  // Entries and names, besides the directory still held.
  if (!Z_CanHold((sizeof(WXEntry) + 9) * static_cast<uint64_t>(n) + 9)) {
    if (devparm) CONS_Printf("WX_P_WAD_LoadWAD: \"%s\": %u lumps are too many for the memory\n", wad->path, n);
    Z_Free(dir);
    return 0;
  }
  WX_PreEntryTable(wad, n);
  // One name slot more than there are lumps, so the block has a size even for an empty archive.
  wad->namessize = static_cast<size_t>(n) * 9 + 9;
  wad->names = static_cast<char*>(Z_Malloc(wad->namessize, PU_STATIC, nullptr));
  for (uint32_t i = 0; i < n; i++) {
    WXEntry* entry = WX_AddEntry(wad);
    char* name = wad->names + static_cast<size_t>(i) * 9;
    memcpy(name, dir[i].name, 8);
    // The top bit of the first character is a flag, not part of the name. A first byte of 0xC1
    // sets WXEF_HIGHBIT and leaves 0x41, "A", so the entry can be found by its plain name.
    if (static_cast<unsigned char>(name[0]) & 0x80) {
      entry->flags |= WXEF_HIGHBIT;
      name[0] = static_cast<char>(static_cast<unsigned char>(name[0]) & 0x7f);
    }
    // All bytes after the first NUL are cleared and the rest put in upper case. The ninth byte is
    // not written; it ends the name because the zone block starts out zeroed.
    bool ended = false;
    for (int k = 0; k < 8; k++) {
      if (name[k] == '\0') ended = true;
      name[k] = ended ? '\0' : static_cast<char>(toupper(static_cast<unsigned char>(name[k])));
    }
    entry->name = name;
    // A marker may carry any position, even a negative one. The cast does no harm there, as an
    // entry of size 0 is never sought in the file.
    entry->offset = static_cast<uint32_t>(dir[i].position);
    entry->size = static_cast<uint32_t>(dir[i].size);
  }
  Z_Free(dir);
  return 1;
}

void WX_P_WAD_UnLoadWAD(WXWad* wad) {
  // The names point into the shared block. They must be cleared before it goes, or
  // WX_WipeEntryTable would take them for separate copies and free them one by one.
  for (uint32_t i = 0; i < wad->numentries; i++) wad->entries[i].name = nullptr;
  Z_Free(wad->names);
  wad->names = nullptr;
  wad->namessize = 0;
}

// Expects entry->data to have room for entry->size bytes already. Without an open file, or for
// size 0, it reports success and leaves the data alone; a short read is a failure.
int WX_P_ReadEntryData(WXWad* wad, WXEntry* entry) {
  if (!wad->file) return 1;
  if (entry->size == 0) return 1;
  if (fseeko(wad->file, static_cast<off_t>(entry->offset), SEEK_SET) != 0) return 0;
  return fread(entry->data, 1, entry->size, wad->file) == entry->size;
}

int WX_P_WAD_ReadEntryData(WXWad* wad, WXEntry* entry) { return WX_P_ReadEntryData(wad, entry); }

int WX_P_LMP_LoadWAD(WXWad* wad) {
  std::string name = wad->basename;
  // Only the last extension is removed: "foo.bar.lmp" becomes "FOO.BAR". The name is not cut to 8
  // characters.
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  for (char& c : name) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  WX_PreEntryTable(wad, 1);
  WXEntry* entry = WX_AddEntry(wad);
  // This name is a block of its own, so WX_WipeEntryTable frees it and the unload handler has
  // nothing to do.
  entry->name = Z_StrDup(name.c_str(), PU_STATIC, nullptr);
  entry->offset = 0;
  entry->size = wad->size;
  return 1;
}

void WX_P_LMP_UnLoadWAD(WXWad*) {}
int WX_P_LMP_ReadEntryData(WXWad* wad, WXEntry* entry) { return WX_P_ReadEntryData(wad, entry); }

int WX_P_DEH_LoadWAD(WXWad* wad) {
  if (!WX_P_LMP_LoadWAD(wad)) return 0;
  WXEntry* entry = &wad->entries[0];
  // The name taken from the file is swapped for a fixed one, so a patch is found as "DEHACKED"
  // whatever its file is called. This has to happen before WX_LoadWAD hashes the names.
  Z_Free(entry->name);
  entry->name = Z_StrDup("DEHACKED", PU_STATIC, nullptr);
  return 1;
}

void WX_P_DEH_UnLoadWAD(WXWad*) {}
int WX_P_DEH_ReadEntryData(WXWad* wad, WXEntry* entry) { return WX_P_ReadEntryData(wad, entry); }

}  // namespace

// The search in WX_LoadWAD stops at the first row without an extension, which makes the
// single-lump row the default. A new format must be placed above it.
const WXHandler l_WXHandlers[] = {
    {"wad", WXF_WAD, WX_P_WAD_LoadWAD, WX_P_WAD_UnLoadWAD, WX_P_WAD_ReadEntryData},
    {"deh", WXF_DEH, WX_P_DEH_LoadWAD, WX_P_DEH_UnLoadWAD, WX_P_DEH_ReadEntryData},
    {nullptr, WXF_LUMP, WX_P_LMP_LoadWAD, WX_P_LMP_UnLoadWAD, WX_P_LMP_ReadEntryData},
    {nullptr, 0, nullptr, nullptr, nullptr},
};

// ---- Directory reader ------------------------------------------------------------

int WX_ReadWadDirectory(FILE* file, uint64_t filesize, WadDirEntry** entries, int32_t* count, char* why,
                        size_t whysize) {
  *entries = nullptr;
  *count = 0;
  // The outputs stay null and 0 until the last check has passed, so a caller has nothing to free
  // after a failure. On success the caller owns the directory block.
  uint8_t header[12];
  if (fseeko(file, 0, SEEK_SET) != 0) {
    g_snprintf(why, whysize, "cannot read the header");
    return WADRESULT_BADHEADER;
  }
  // A short read is accepted at first, so that each missing part of the header gets its own result
  // code and text.
  const size_t got = fread(header, 1, sizeof header, file);
  if (got < 4) {
    g_snprintf(why, whysize, "the file is too short for a header");
    return WADRESULT_BADHEADER;
  }
  if (memcmp(header, "IWAD", 4) != 0 && memcmp(header, "PWAD", 4) != 0) {
    g_snprintf(why, whysize, "the file does not begin with \"IWAD\" or \"PWAD\"");
    return WADRESULT_BADMAGIC;
  }
  if (got < 8) {
    g_snprintf(why, whysize, "the header ends before the lump count");
    return WADRESULT_BADCOUNT;
  }
  if (got < 12) {
    g_snprintf(why, whysize, "the header ends before the directory offset");
    return WADRESULT_BADOFFSET;
  }
  const int32_t numlumps = readLE32(header + 4);
  const int32_t offset = readLE32(header + 8);
  if (numlumps < 0) {
    g_snprintf(why, whysize, "negative lump count %d", numlumps);
    return WADRESULT_BADCOUNT;
  }
  // An offset equal to the file size passes: an archive without lumps may have its directory at
  // the very end.
  if (offset < 0 || static_cast<uint64_t>(offset) > filesize) {
    g_snprintf(why, whysize, "directory offset %d lies outside the file of %llu bytes", offset,
               static_cast<unsigned long long>(filesize));
    return WADRESULT_BADOFFSET;
  }
  // The sum needs 64 bits. A count of 0x10000000 times 16 is 2^32, which would wrap to 0 in 32
  // bits and slip past the size test.
  const uint64_t dirend = static_cast<uint64_t>(offset) + static_cast<uint64_t>(numlumps) * 16;
  if (dirend > filesize) {
    g_snprintf(why, whysize, "the directory of %d lumps at %d runs past the end of the file (%llu bytes)", numlumps,
               offset, static_cast<unsigned long long>(filesize));
    return WADRESULT_BADCOUNT;
  }
  // An empty archive is a success with a null directory, so callers must go by the count.
  if (numlumps == 0) return 0;
  // Asked before allocating, so a directory too large for the zone ends in a result code.
  if (!Z_CanHold(sizeof(WadDirEntry) * static_cast<uint64_t>(numlumps))) {
    g_snprintf(why, whysize, "the directory of %d lumps is too large for the memory", numlumps);
    return WADRESULT_TOOLARGE;
  }
  if (fseeko(file, offset, SEEK_SET) != 0) {
    g_snprintf(why, whysize, "cannot seek to the directory");
    return WADRESULT_BADOFFSET;
  }
  auto* dir = static_cast<WadDirEntry*>(Z_Malloc(sizeof(WadDirEntry) * static_cast<size_t>(numlumps), PU_STATIC,
                                                 nullptr));
  for (int32_t i = 0; i < numlumps; i++) {
    // A directory record is 16 bytes: position, size, then 8 name bytes that need not end in a
    // NUL.
    uint8_t raw[16];
    if (fread(raw, 1, sizeof raw, file) != sizeof raw) {
      Z_Free(dir);
      g_snprintf(why, whysize, "the directory cannot be read");
      return WADRESULT_BADCOUNT;
    }
    WadDirEntry& e = dir[i];
    e.position = readLE32(raw);
    e.size = readLE32(raw + 4);
    memcpy(e.name, raw + 8, 8);
    // Markers are never read, so where they point does not matter.
    const bool outside = e.size < 0 || (e.size > 0 && (e.position < 0 || static_cast<uint64_t>(e.position) +
                                                                             static_cast<uint64_t>(e.size) >
                                                                         filesize));
    // One bad lump refuses the whole archive. In a file of 1000 bytes a lump of 100 bytes at 900
    // ends exactly at the end and passes, while one of 101 bytes fails.
    if (outside) {
      char name[9];
      memcpy(name, e.name, 8);
      name[8] = '\0';
      // Unprintable characters become "?" so a damaged name cannot upset the console.
      for (char& c : name)
        if (c && !g_ascii_isprint(c)) c = '?';
      g_snprintf(why, whysize, "lump %d (\"%s\", %d bytes at %d) lies outside the file of %llu bytes", i, name,
                 e.size, e.position, static_cast<unsigned long long>(filesize));
      // Freed after the message is built, because e refers into this block.
      Z_Free(dir);
      return WADRESULT_BADLUMP;
    }
  }
  *entries = dir;
  *count = numlumps;
  return 0;
}

// ---- Search list ---------------------------------------------------------------

int WX_Init() {
  // Starting from zero lets a repeated call rebuild the list instead of adding to it.
  l_SearchCount = 0;
  memset(l_SearchList, 0, sizeof l_SearchList);
  addSearch("");
  addSearch("./");
  addSearch("bin/");
  if (M_CheckParm("-waddir"))
    while (M_IsNextParm()) addSearch(std::string(M_GetNextParm()) + "/");
  if (devparm) {
    CONS_Printf("WX_Init: Searching in: ");
    for (int i = 0; i < l_SearchCount; i++) CONS_Printf("\"%s\"%s", l_SearchList[i], i + 1 < l_SearchCount ? ", " : "");
    CONS_Printf("\n");
  }
  return 1;
}

int WX_LocateWAD(const char* name, char* destination, size_t size) {
  if (!name || !destination || size == 0) return 0;
  // The full name is tried in every directory before the base name is tried in any. For
  // "maps/a.wad", a "bin/maps/a.wad" therefore wins over an "a.wad" in the current directory.
  for (int pass = 0; pass < 2; pass++) {
    const char* tail = pass == 0 ? name : WX_BaseName(name);
    for (int i = 0; i < l_SearchCount; i++) {
      const std::string candidate = std::string(l_SearchList[i]) + tail;
      // A path that does not fit is refused, never opened cut short.
      if (candidate.size() >= size || candidate.size() >= WX_SEARCHLEN) continue;
      if (readableFile(candidate.c_str())) {
        g_strlcpy(destination, candidate.c_str(), size);
        return 1;
      }
    }
  }
  return 0;
}

// ---- Loading -------------------------------------------------------------------

WXWad* WX_LoadWAD(const char* name) {
  if (!name) return nullptr;
  char path[WX_SEARCHLEN];
  if (!WX_LocateWAD(name, path, sizeof path)) return nullptr;
  if (devparm) CONS_Printf("WX_LoadWAD: Loading \"%s\".\n", path);
  auto* wad = static_cast<WXWad*>(Z_Malloc(sizeof(WXWad), PU_STATIC, nullptr));
  // Holds the path where the file was found, which can differ from the name asked for. basename
  // points into this copy and must not be freed by itself.
  wad->path = Z_StrDup(path, PU_STATIC, nullptr);
  wad->basename = WX_BaseName(wad->path);
  wad->file = FIL_OpenRegular(path);
  if (!wad->file) {
    // Unloading copes with a half-built archive: the zeroed block has no links yet, so the list
    // and the stack are left alone.
    WX_UnLoadWAD(wad);
    return nullptr;
  }
  fseeko(wad->file, 0, SEEK_END);
  const off_t end = ftello(wad->file);
  // The limit keeps the size within the 32-bit field and within the signed offsets that
  // directories use.
  if (end < 0 || end > 0x7fffffff) {
    if (devparm) CONS_Printf("WX_LoadWAD: \"%s\" is too large.\n", path);
    WX_UnLoadWAD(wad);
    return nullptr;
  }
  wad->size = static_cast<uint32_t>(end);

  // Three letters of the extension decide. A name without a dot is compared whole, so "wadfile" is
  // handled as an archive.
  const char* ext = WX_BaseExtension(wad->basename);
  const WXHandler* handler = l_WXHandlers;
  while (handler->extension && strncasecmp(ext, handler->extension, 3) != 0) handler++;
  wad->format = handler->format;
  wad->load = handler->load;
  wad->unload = handler->unload;
  wad->read = handler->read;
  if (!wad->load(wad)) {
    WX_UnLoadWAD(wad);
    return nullptr;
  }

  // Hashing comes after the handler, when names are final. The table stores the addresses of
  // entries, so no entry may be added from here on.
  wad->hash = Z_HashCreateTable(WX_CompareEntry);
  for (uint32_t i = 0; i < wad->numentries; i++) {
    WXEntry& entry = wad->entries[i];
    entry.hash = WX_Hash(entry.name);
    Z_HashAddEntry(wad->hash, entry.hash, &entry);
  }

  WX_LoadWADStuff(wad);
  if (!l_FirstWAD) {
    l_FirstWAD = wad;
  } else {
    WXWad* last = l_FirstWAD;
    while (last->next) last = last->next;
    last->next = wad;
    wad->prev = last;
  }
  if (devparm) CONS_Printf("WX_LoadWAD: \"%s\" loaded!\n", wad->basename);
  return wad;
}

// An archive alone on the stack has no neighbours, which is why it is also compared with the
// stack's end. The test holds only if removal clears both links.
static bool onStack(const WXWad* wad) { return wad == l_FirstVWAD || wad->vprev || wad->vnext; }

static bool inList(const WXWad* wad) { return wad == l_FirstWAD || wad->prev || wad->next; }

void WX_UnLoadWAD(WXWad* wad) {
  if (!wad) return;
  // Noted before anything is unlinked. It also tells a finished archive from one that failed
  // during loading, for which no hooks are run.
  const bool listed = inList(wad);
  if (devparm && listed) CONS_Printf("WX_UnLoadWAD: Unloading \"%s\".\n", wad->basename);
  if (onStack(wad)) WX_ClearComposite();
  if (listed) WX_ClearWADStuff(wad);
  // The handler must run before the wipe, while the entries still exist. An archive without lumps
  // has no entries and skips it.
  if (wad->unload && wad->entries) wad->unload(wad);
  WX_WipeEntryTable(wad);
  Z_HashDeleteTable(wad->hash);
  wad->hash = nullptr;
  // Frees the name block when the handler was skipped. It has to follow the wipe, which compares
  // entry names with the bounds of this block.
  Z_Free(wad->names);
  if (wad->file) fclose(wad->file);
  Z_Free(wad->path);
  if (listed) {
    if (wad->prev) wad->prev->next = wad->next;
    if (wad->next) wad->next->prev = wad->prev;
    if (l_FirstWAD == wad) l_FirstWAD = wad->next;
  }
  // Done while the archive still exists, as the pop reads its links to join the neighbours.
  if (onStack(wad)) WX_VirtualPushPop(wad, 1, 1);
  Z_Free(wad);
}

// ---- Entries -------------------------------------------------------------------

WXEntry* WX_EntryForName(WXWad* wad, const char* name, int forward) {
  // With an archive given, just that one is searched, on the stack or not. Otherwise the stack
  // decides: forward goes from oldest to newest, and zero from newest to oldest, so that later
  // archives override earlier ones.
  if (!name) return nullptr;
  const uint32_t hash = WX_Hash(name);
  auto findIn = [&](WXWad* w) -> WXEntry* {
    return static_cast<WXEntry*>(Z_HashFindEntry(w->hash, hash, const_cast<char*>(name), !forward));
  };
  if (wad) return findIn(wad);
  for (WXWad* w = forward ? l_FirstVWAD : l_LastVWAD; w; w = forward ? w->vprev : w->vnext)
    if (WXEntry* entry = findIn(w)) return entry;
  return nullptr;
}

void* WX_CacheEntry(WXEntry* entry) {
  if (!entry || !entry->wad) return nullptr;
  if (!entry->data) {
    // An entry the zone has no room for is refused rather than a fatal
    // error; the entries nobody holds go first, as a shortage would do.
    if (!Z_CanHold(entry->size)) WX_ClearUnused();
    if (!Z_CanHold(entry->size)) {
      if (devparm)
        CONS_Printf("WX_CacheEntry: \"%s\" of \"%s\" (%u bytes) does not fit in the free memory\n", entry->name,
                    entry->wad->path, entry->size);
      return nullptr;
    }
    entry->data = Z_Malloc(entry->size, PU_STATIC, nullptr);
    // On a failed read the block is dropped and the count stays as it was, so the next call tries
    // again.
    if (!entry->wad->read(entry->wad, entry)) {
      Z_Free(entry->data);
      entry->data = nullptr;
      return nullptr;
    }
  }
  // Each successful call counts one user, to be given back with WX_UseEntry(entry, 0).
  entry->refcount++;
  return entry->data;
}

int WX_UseEntry(WXEntry* entry, int acquire) {
  if (!entry) return 0;
  // Releasing frees nothing. The data stays ready for reuse until WX_ClearUnused or unloading
  // takes it.
  entry->refcount += acquire ? 1 : -1;
  return entry->refcount;
}

uint32_t WX_ClearUnused() {
  uint32_t released = 0;
  for (WXWad* wad = l_FirstWAD; wad; wad = wad->next)
    for (uint32_t i = 0; i < wad->numentries; i++) {
      WXEntry& entry = wad->entries[i];
      // Pointers to this data are void afterwards, so whoever still uses an entry must hold a
      // count on it.
      if (entry.refcount <= 0 && entry.data) {
        Z_Free(entry.data);
        entry.data = nullptr;
        released++;
      }
    }
  return released;
}

uint32_t WX_GetEntrySize(const WXEntry* entry) { return entry ? entry->size : 0; }

void WX_GetEntryName(const WXEntry* entry, char* destination, size_t size) {
  // On missing input the destination is left as it was, not made empty.
  if (!entry || !destination || !size || !entry->name) return;
  g_strlcpy(destination, entry->name, size);
}

WXEntry* WX_GetNumEntry(WXWad* wad, int n) {
  if (!wad) return nullptr;
  // The value -2 asks for the end mark, one past the last entry, which may be compared but not
  // read.
  if (n == -2) return wad->entries + wad->numentries;
  if (n < 0 || wad->numentries == 0) return nullptr;
  // Too large a number gives the last entry: with 10 entries, 25 returns entry 9.
  if (static_cast<uint32_t>(n) >= wad->numentries) n = static_cast<int>(wad->numentries - 1);
  return &wad->entries[n];
}

WXEntry* WX_RoveEntry(WXEntry* entry, int k) {
  if (!entry || !entry->wad) return nullptr;
  const WXWad* wad = entry->wad;
  // Worked out in 64 bits so a large step cannot overflow. With 10 entries, a step of 2 from entry
  // 8 gives the end mark and a step of 3 gives null.
  const int64_t index = (entry - wad->entries) + static_cast<int64_t>(k);
  // Stay within the array; one past the last is the walk's end mark.
  if (index < 0 || index > static_cast<int64_t>(wad->numentries)) return nullptr;
  return wad->entries + index;
}

int WX_GetVirtualPrivateData(WXWad* wad, int kind, void*** outpointer, size_t** outsize) {
  // Hands out the addresses of the fields themselves, so the caller can store its own data in the
  // archive. Kinds other than 0 are refused.
  if (!wad || kind != 0 || !outpointer || !outsize) return 0;
  *outpointer = &wad->privatedata;
  *outsize = &wad->privatesize;
  return 1;
}

int WX_VirtualPushPop(WXWad* wad, int pop, int newestend) {
  if (!pop) {
    // Pushing an archive twice would overwrite its links and break the chain.
    if (!wad || onStack(wad)) return 0;
    if (!l_FirstVWAD) {
      l_FirstVWAD = l_LastVWAD = wad;
    } else if (newestend) {
      wad->vnext = l_LastVWAD;
      l_LastVWAD->vprev = wad;
      l_LastVWAD = wad;
    } else {
      wad->vprev = l_FirstVWAD;
      l_FirstVWAD->vnext = wad;
      l_FirstVWAD = wad;
    }
    return 1;
  }
  if (!l_FirstVWAD) return 0;
  // Without an archive the pop takes the one at the chosen end.
  if (!wad) wad = newestend ? l_LastVWAD : l_FirstVWAD;
  if (!onStack(wad)) return 0;
  if (wad->vprev) wad->vprev->vnext = wad->vnext;
  if (wad->vnext) wad->vnext->vprev = wad->vprev;
  // The ends move inward over the leaving archive. For a lone member both links are null, so both
  // ends become null and the stack is empty.
  if (l_LastVWAD == wad) l_LastVWAD = wad->vnext;
  if (l_FirstVWAD == wad) l_FirstVWAD = wad->vprev;
  // Both links must be cleared, or onStack would still report the archive and refuse a later push.
  wad->vprev = wad->vnext = nullptr;
  return 1;
}

// ---- Names ---------------------------------------------------------------------

uint32_t WX_Hash(const char* name) { return Z_Hash(name); }

const char* WX_BaseName(const char* path) {
  if (!path) return nullptr;
  const char* slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

const char* WX_BaseExtension(const char* name) {
  if (!name) return nullptr;
  // Pass a base name, since a dot in a directory name would count as well. Without a dot the whole
  // name is returned, not an empty string.
  const char* dot = strrchr(name, '.');
  return dot ? dot + 1 : name;
}

// ---- Hooks ---------------------------------------------------------------------

void WX_LoadWADStuff(WXWad* wad) {
  V_WXMapGraphicCharsWAD(wad);
  // Each of the four hooks rebuilds these infos after its glyph step, so a change in the loaded
  // archives is followed by a rebuild.
  D_WXBuildInfos();
}

void WX_ClearWADStuff(WXWad* wad) {
  V_WXClearGraphicCharsWAD(wad);
  D_WXBuildInfos();
}

void WX_ClearComposite() {
  V_WXClearGraphicCharsComposite();
  D_WXBuildInfos();
}

WXWad* WX_CompileComposite() {
  V_WXMapGraphicCharsComposite();
  D_WXBuildInfos();
  // Returns the oldest archive on the stack, or null when the stack is empty.
  return l_FirstVWAD;
}
