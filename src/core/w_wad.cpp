// Archive files and lump lookup.
#include "core/w_wad.h"

#include <glib.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/console.h"
#include "play/dehacked.h"
#include "front/hu_stuff.h"
#include "platform/i_system.h"
#include "core/m_argv.h"
#include "core/m_misc.h"
#include "core/v_video.h"
#include "core/z_zone.h"

// Turns archive files into a list of open WadFiles and serves their lumps by name or by global
// number. Loading has WX_ReadWadDirectory check the directory, copies it into zone blocks, builds
// a hash index and appends the archive. A name lookup walks the list from one end and yields a
// number; W_GetEntry turns a number back into a LumpInfo by subtracting archive sizes. The cache
// calls read through the archive's open file into zone blocks owned by the LumpInfo's slots. The
// list, lastWad, numWads and totalLumps must change together, because the lookups rely on all of
// them.
WadFile* WADFiles = nullptr;

namespace {

WadFile* lastWad = nullptr;  // newest archive
int numWads = 0;
// Sum of numlumps over the list. W_GetEntry uses it as the upper bound, and W_CheckNumForName
// counts down from it, so a wrong total shifts the numbers it returns.
int totalLumps = 0;
int lastOpenErrno = 0;  // errno of the last failed open, for the result text

constexpr int NAME_LEN = 8;

// Case-insensitive hash of the first 8 characters of a name.
uint32_t nameHash(const char* name) {
  uint32_t h = 2166136261u;
  for (int i = 0; i < NAME_LEN && name[i]; i++) {
    // Folding case here keeps the hash in step with sameName: names that compare equal must land
    // in the same bucket. The cast matters because toupper is undefined for negative char values.
    h ^= static_cast<uint32_t>(toupper(static_cast<unsigned char>(name[i])));
    h *= 16777619u;
  }
  return h;
}

// The comparison ends after 8 characters, so a longer wanted name such as "TEXTURE12" matches a
// stored "TEXTURE1".
bool sameName(const char* stored, const char* wanted) { return strncasecmp(stored, wanted, NAME_LEN) == 0; }

void buildIndex(WadFile* wad) {
  // The bucket count is a power of two, so that a mask can replace a modulo, and at least twice
  // the lump count. Ten lumps need 20, which gives 32 buckets and mask 31.
  uint32_t buckets = 16;
  while (buckets < static_cast<uint32_t>(wad->numlumps) * 2u) buckets <<= 1;
  wad->hashmask = buckets - 1;
  wad->hashheads = static_cast<int32_t*>(Z_Malloc(sizeof(int32_t) * buckets, PU_STATIC, nullptr));
  // Filling every byte with 0xff makes each head -1, the mark of an empty chain.
  memset(wad->hashheads, 0xff, sizeof(int32_t) * buckets);
  if (wad->numlumps > 0)
    wad->hashchain =
        static_cast<int32_t*>(Z_Malloc(sizeof(int32_t) * static_cast<size_t>(wad->numlumps), PU_STATIC, nullptr));
  // Inserting in directory order puts the newest lump of a name first.
  for (int32_t i = 0; i < wad->numlumps; i++) {
    const uint32_t b = nameHash(wad->lumps[i].name) & wad->hashmask;
    // The old head must be saved in the link before it is replaced. If lumps 3 and 7 share a
    // bucket, the head becomes 7, link 7 holds 3 and link 3 holds -1.
    wad->hashchain[i] = wad->hashheads[b];
    wad->hashheads[b] = i;
  }
}

// Index within `wad` of the newest lump named `name`, -1 when none.
int findNewest(const WadFile* wad, const char* name, uint32_t hash) {
  // Indices fall along a chain, so the first match is the newest. The name is still compared
  // because different names can share a bucket.
  for (int32_t i = wad->hashheads[hash & wad->hashmask]; i >= 0; i = wad->hashchain[i])
    if (sameName(wad->lumps[i].name, name)) return i;
  return -1;
}

// Index of the oldest lump named `name` at or after `start`, -1 when none.
int findOldestFrom(const WadFile* wad, const char* name, uint32_t hash, int start) {
  int best = -1;
  // The walk goes from high to low indices and keeps the last match, which is the lowest one. With
  // the name at 2, 5 and 9 and start 3, best becomes 9, then 5, and index 2 ends the loop. The
  // start must not be negative, or the end mark -1 would be followed as an index.
  for (int32_t i = wad->hashheads[hash & wad->hashmask]; i >= start; i = wad->hashchain[i])
    if (sameName(wad->lumps[i].name, name)) best = i;
  return best;
}

// Adds up the lumps of the archives before this one: after archives of 100 and 50 lumps the base
// is 150. An archive that is not in the list gives the total of all lumps.
int baseOf(const WadFile* wad) {
  int base = 0;
  for (const WadFile* w = WADFiles; w && w != wad; w = w->next) base += w->numlumps;
  return base;
}

void appendWad(WadFile* wad) {
  wad->prev = lastWad;
  if (lastWad)
    lastWad->next = wad;
  else
    WADFiles = wad;
  lastWad = wad;
  numWads++;
}

// A more permanent tag replaces a less permanent one, never the reverse:
// static (and the low tags nothing frees by range) outlive level tags, which
// outlive the purgeable ones.
int permanence(uint32_t tag) {
  if (tag >= PU_PURGELEVEL && tag <= PU_MAXTAG) return 0;
  if (tag >= PU_LEVEL && tag < PU_PURGELEVEL) return 1;
  // Tags above PU_MAXTAG land here too and rank with the static ones.
  return 2;
}

// Retags a cached block when the new request ranks higher or the zone reports no tag for it. On
// equal rank the old tag stays, so a second level tag does not replace the first.
void keepMostPermanent(void* block, uint32_t tag) {
  const int old = Z_GetTagFromPtr(block);
  if (old < 0 || permanence(tag) > permanence(static_cast<uint32_t>(old))) Z_ChangeTag(block, tag);
}

// Reads a patch file whole and hands it to the patch loader.
void loadPatchFile(const char* path, FILE* file) {
  if (devparm) CONS_Printf("W_LoadWadFile: DeHackEd file is being loaded elsewhere.");
  // The size comes from seeking to the end. A negative result must be ruled out before the casts
  // to unsigned, and the extra byte asked of Z_CanHold is for the terminator.
  fseeko(file, 0, SEEK_END);
  const off_t end = ftello(file);
  fseeko(file, 0, SEEK_SET);
  if (end < 0 || (l_MainZone && static_cast<uint64_t>(end) >= l_MainZone->size / 2) ||
      !Z_CanHold(static_cast<uint64_t>(end) + 1)) {
    CONS_Printf("W_LoadWadFile: \"%s\" is too large for a patch file.\n", path);
    return;
  }
  const size_t size = static_cast<size_t>(end);
  auto* data = static_cast<char*>(Z_Malloc(size + 1, PU_STATIC, nullptr));
  const size_t got = fread(data, 1, size, file);
  // Both the terminator and the length passed on use the bytes really read, so a short read does
  // not expose the unread rest of the block.
  data[got] = '\0';
  DehackedBuffer buffer{data, data, got};
  DEH_LoadDehackedFile(&buffer);
  // The text is gone once the loader returns, so nothing may keep a pointer into it.
  Z_Free(data);
}

// Compares just the first three letters of the extension. WX_BaseExtension returns the whole name
// when there is no dot, so a file called "dehacked" also counts as a patch.
bool isPatchFile(const char* path) { return strncasecmp(WX_BaseExtension(W_BaseName(path)), "deh", 3) == 0; }

const char* resultText(int result) {
  switch (result) {
    // This reads the errno of the latest failed open, so the text has to be fetched before another
    // load is tried.
    case WADRESULT_OPENFAILED: return strerror(lastOpenErrno);
    case WADRESULT_BADHEADER: return "Invalid WAD File";
    case WADRESULT_BADMAGIC: return "Unsupported format";
    case WADRESULT_REROUTED: return "File rerouted";
    case WADRESULT_BADCOUNT: return "Index past EOF";
    case WADRESULT_BADOFFSET: return "Index offset past EOF";
    case WADRESULT_BADLUMP: return "Lump past EOF";
    case WADRESULT_TOOLARGE: return "Directory too large for the memory";
    default: return result >= 0 ? "Success" : "Unknown error";
  }
}

// A lump larger than the whole zone can never be cached: say which one.
void checkFits(const LumpInfo* info, size_t bytes) {
  // Two messages for two causes: the first lump could not fit even in an empty zone, the second
  // fails because of what is in use now.
  if (l_MainZone && bytes >= l_MainZone->size)
    I_Error("W_CacheLumpNum: Lump \"%.8s\" of \"%s\" (%zu bytes) is larger than the zone.\n", info->name,
            info->wad->path, bytes);
  if (!Z_CanHold(bytes))
    I_Error("W_CacheLumpNum: Lump \"%.8s\" of \"%s\" (%zu bytes) is larger than the free memory.\n",
            info->name, info->wad->path, bytes);
}

// Zone bytes of a directory of `count` lumps: entries, names and the name
// index (at most four buckets per lump).
uint64_t lumpTableBytes(int32_t count) {
  // An upper bound, worked out in 64 bits so a huge count cannot wrap. For 100 lumps buildIndex
  // makes 256 buckets, while this allows for 416. Keep it in step with the allocations in
  // W_LoadWadFile and buildIndex.
  const uint64_t n = static_cast<uint64_t>(count);
  return n * (sizeof(LumpInfo) + 9 + sizeof(int32_t)) + 1 + (n * 4 + 16) * sizeof(int32_t);
}

// The extended layer's file of this path (ignoring case, as the classic
// list does), NULL when it holds none.
WXWad* extendedCopy(const char* path) {
  for (WXWad* w = l_FirstWAD; w; w = w->next)
    if (w->path && strcasecmp(w->path, path) == 0) return w;
  return nullptr;
}

bool readableFile(const char* path) {
  struct stat st;
  return access(path, R_OK) == 0 && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// "dir" with its trailing slashes replaced by exactly one.
// The directory that holds the running program, where the build puts the
// resource archive; empty when it cannot be read.
std::string programDirectory() {
  char path[4096];
  // readlink adds no terminator, so one byte is held back for it.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  path[n] = '\0';
  char* slash = strrchr(path, '/');
  if (!slash) return {};
  slash[1] = '\0';
  return path;
}

// Both "bin" and "bin//" become "bin/", and "/" stays "/".
std::string withOneSlash(std::string dir) {
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir + "/";
}

}  // namespace

// ---- Loading -------------------------------------------------------------------

int W_LoadWadFile(const char* path) {
  if (!path) return WADRESULT_OPENFAILED;
  // A file loaded before is not loaded into the extended layer again: each
  // load would add another copy of its directory to the lookup stack.
  if (W_GetWadForName(path)) return numWads - 1;
  // The extended layer gets the file first. When it refuses the file, wx is null and the classic
  // load below still goes ahead.
  WXWad* wx = extendedCopy(path);
  if (!wx) wx = WX_LoadWAD(path);
  if (wx) WX_VirtualPushPop(wx, 0, 1);  // refused when already on the stack

  FILE* file = FIL_OpenRegular(path);
  if (!file) {
    // Saved at once, because later calls may change errno before resultText asks for it.
    lastOpenErrno = errno;
    if (errno == EINVAL) CONS_Printf("W_LoadWadFile: \"%s\" is not a regular file.\n", path);
    if (devparm) CONS_Printf("W_LoadWadFile: tFile is NULL!\n");
    return WADRESULT_OPENFAILED;
  }
  // A patch file never becomes a WadFile: it adds no lumps and no archive number, and its handle
  // is closed here.
  if (isPatchFile(path)) {
    loadPatchFile(path, file);
    fclose(file);
    return WADRESULT_REROUTED;
  }

  fseeko(file, 0, SEEK_END);
  const off_t end = ftello(file);
  WadDirEntry* dir = nullptr;
  int32_t count = 0;
  char why[160];
  // When ftello fails, why is left unwritten. That works because the WADRESULT_BADHEADER branch
  // below does not print it; a result that reaches the last branch must have filled it.
  int result = end < 0 ? WADRESULT_BADHEADER
                       : WX_ReadWadDirectory(file, static_cast<uint64_t>(end), &dir, &count, why, sizeof why);
  // Checked while the directory block is still held, so the tables must fit beside it. Refusing
  // here gives the caller a result code before any part of the WadFile exists.
  if (result == 0 && !Z_CanHold(lumpTableBytes(count))) {
    Z_Free(dir);
    g_snprintf(why, sizeof why, "%d lumps are too many for the memory", count);
    result = WADRESULT_TOOLARGE;
  }
  if (result < 0) {
    fclose(file);
    if (result == WADRESULT_BADHEADER) {
      if (devparm) CONS_Printf("W_LoadWadFile: Failed to read header!\n");
    } else if (result == WADRESULT_BADMAGIC) {
      if (devparm) CONS_Printf("W_LoadWadFile: \"%s\" is not a PWAD!\n", path);
    } else {
      CONS_Printf("W_LoadWadFile: \"%s\": %s.\n", path, why);
    }
    return result;
  }

  // No step from here on returns a failure. The code relies on zeroed zone blocks: the list links,
  // and lumps and hashchain of an archive without lumps, start out null.
  auto* wad = static_cast<WadFile*>(Z_Malloc(sizeof(WadFile), PU_STATIC, nullptr));
  wad->path = Z_StrDup(path, PU_STATIC, nullptr);
  wad->file = file;
  wad->method = 1;
  wad->numlumps = count;
  memset(wad->check, 0x7f, sizeof wad->check);
  // Nine bytes per lump hold eight characters and a terminator, so lump 3 starts at byte 27. The
  // extra byte keeps the request above zero for an empty archive.
  wad->names = static_cast<char*>(Z_Malloc(static_cast<size_t>(count) * 9 + 1, PU_STATIC, nullptr));
  if (count > 0)
    wad->lumps = static_cast<LumpInfo*>(Z_Malloc(sizeof(LumpInfo) * static_cast<size_t>(count), PU_STATIC, nullptr));
  for (int32_t i = 0; i < count; i++) {
    LumpInfo& lump = wad->lumps[i];
    lump.name = wad->names + static_cast<size_t>(i) * 9;
    memcpy(lump.name, dir[i].name, NAME_LEN);  // the block is zeroed, so the ninth byte ends it
    lump.size = dir[i].size;
    lump.position = dir[i].position;
    lump.wad = wad;
  }
  Z_Free(dir);
  // The index must exist before the archive joins the list, since every name lookup there reads
  // hashheads without a check.
  buildIndex(wad);
  appendWad(wad);
  totalLumps += count;
  if (devparm) CONS_Printf("W_LoadWadFile: Successfully loaded \"%s\"!\n", path);
  // The early return for a path already loaded gives this same number, not the position of the
  // archive it found.
  return numWads - 1;
}

int W_InitMultipleFiles(const char* const* paths) {
  // Must come before the loop: it fills the search list through which WX_LoadWAD finds its files.
  WX_Init();
  for (int i = 0; paths && paths[i]; i++) {
    const int result = W_LoadWadFile(paths[i]);
    CONS_Printf("W_InitMultipleFiles: %s: %s\n", paths[i], resultText(result));
  }
  // Runs after the loop because glyphs are lumps, and a later archive can replace one from an
  // earlier archive.
  V_MapGraphicalCharacters();
  if (!WADFiles) I_Error("W_InitMultipleFiles: no files found\n");
  return numWads;
}

int W_FindWad(const char* name, char* destination, size_t size) {
  if (!name || !destination || size == 0) return 0;
  // The order of this list is the order of the search. The empty first entry leaves the name as
  // given, which lets an absolute path work.
  std::vector<std::string> dirs = {"", "./", "./bin/"};
  auto add = [&dirs](const std::string& dir) {
    // The cap counts the three fixed entries, so 29 more fit. Later ones are dropped without a
    // message.
    if (dirs.size() >= 32) return;
    // A directory cut short would name some other place: skip it instead.
    if (dir.size() > 510) {
      if (devparm) CONS_Printf("W_FindWad: Directory \"%.40s...\" is too long, skipped.\n", dir.c_str());
      return;
    }
    dirs.push_back(withOneSlash(dir));
  };
  if (M_CheckParm("-waddir"))
    while (M_IsNextParm()) add(M_GetNextParm());
  if (const char* waddir = getenv("BRAKWADDIR")) add(waddir);
  if (const char* wadpath = getenv("BRAKWADPATH")) {
    const std::string text = wadpath;
    size_t from = 0;
    for (;;) {
      // For "x:yz" the first colon is at 1, so "x" is added and from becomes 2; no further colon
      // is found, "yz" is added and the loop ends.
      const size_t colon = text.find(':', from);
      add(text.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
      if (colon == std::string::npos) break;
      from = colon + 1;
    }
  }
  // Last, next to the program itself.
  if (const std::string own = programDirectory(); !own.empty()) add(own);
  const bool hasDir = strchr(name, '/') != nullptr;
  for (const std::string& dir : dirs) {
    // A name with a directory part gets a second try by its base name alone. Both tries are made
    // in one directory before the next is searched, unlike WX_LocateWAD.
    for (int pass = 0; pass < (hasDir ? 2 : 1); pass++) {
      const std::string candidate = dir + (pass == 0 ? name : W_BaseName(name));
      // Equal length is refused too, since the terminator needs a byte.
      if (candidate.size() >= size) {
        if (devparm) CONS_Printf("W_FindWad: \"%.40s...\" is too long, skipped.\n", candidate.c_str());
        continue;
      }
      if (devparm) CONS_Printf("W_FindWad: Searching \"%s\"...\n", candidate.c_str());
      if (readableFile(candidate.c_str())) {
        g_strlcpy(destination, candidate.c_str(), size);
        return 1;
      }
    }
  }
  return 0;
}

int W_NumWadFiles() { return numWads; }

// Counts from 0, whereas W_GetNumForWad counts from 1; subtract 1 to feed its result back in here.
WadFile* W_GetWadForNum(int i) {
  if (i < 0) return nullptr;
  WadFile* wad = WADFiles;
  while (wad && i-- > 0) wad = wad->next;
  return wad;
}

// Compares the full path text ignoring case, so "a.wad" and "./a.wad" are taken for different
// archives.
WadFile* W_GetWadForName(const char* path) {
  if (!path) return nullptr;
  for (WadFile* wad = WADFiles; wad; wad = wad->next)
    if (strcasecmp(wad->path, path) == 0) return wad;
  return nullptr;
}

int W_GetNumForWad(const WadFile* wad) {
  int n = 1;
  for (const WadFile* w = WADFiles; w; w = w->next, n++)
    if (w == wad) return n;
  return -1;
}

// The result points into the argument and lasts no longer than it. A path that ends in a slash
// gives an empty name.
const char* W_BaseName(const char* path) {
  if (!path) return nullptr;
  const char* slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

int W_LumpsSoFar(const WadFile* wad) {
  if (!wad || !WADFiles) return -1;
  return baseOf(wad);
}

void W_LoadData() { HU_LoadWadData(); }
void W_UnloadData() { HU_UnloadWadData(); }
void W_Reload() {}

void W_Shutdown() {
  // The glyphs are lumps of these files.
  V_ClearFonts();
  WadFile* wad = WADFiles;
  while (wad) {
    WadFile* next = wad->next;
    // Cached blocks go before the lumps array, because freeing a block writes to its slot inside
    // that array.
    for (int32_t i = 0; i < wad->numlumps; i++)
      for (void*& slot : wad->lumps[i].cache) Z_Free(slot);  // the zone clears the slot
    Z_Free(wad->lumps);
    Z_Free(wad->names);
    Z_Free(wad->hashheads);
    Z_Free(wad->hashchain);
    Z_Free(wad->path);
    if (wad->file) fclose(wad->file);
    Z_Free(wad);
    wad = next;
  }
  // Clearing the pointers and counts together leaves the state of a fresh start, so archives can
  // be loaded again.
  WADFiles = lastWad = nullptr;
  numWads = 0;
  totalLumps = 0;
}

// ---- Lookups by name ----------------------------------------------------------

int W_CheckNumForName(const char* name) {
  if (!name) return -1;
  const uint32_t hash = nameHash(name);
  int base = totalLumps;
  for (const WadFile* wad = lastWad; wad; wad = wad->prev) {
    // Subtracting before the search makes base the number of this archive's first lump. With
    // archives of 100 and 50 lumps base goes from 150 to 100, and a match at index 7 gives 107.
    base -= wad->numlumps;
    const int i = findNewest(wad, name, hash);
    if (i >= 0) return base + i;
  }
  return -1;
}

int W_CheckNumForNameFirst(const char* name) {
  if (!name) return -1;
  const uint32_t hash = nameHash(name);
  int base = 0;
  for (const WadFile* wad = WADFiles; wad; wad = wad->next) {
    const int i = findOldestFrom(wad, name, hash, 0);
    if (i >= 0) return base + i;
    base += wad->numlumps;
  }
  return -1;
}

int W_GetNumForName(const char* name) {
  const int lump = W_CheckNumForName(name);
  if (lump < 0) I_Error("W_GetNumForName: \"%s\" not found!\n", name ? name : "(null)");
  return lump;
}

int W_GetNumForNameFirst(const char* name) {
  const int lump = W_CheckNumForNameFirst(name);
  if (lump < 0) I_Error("W_GetNumForName: \"%s\" not found!\n", name ? name : "(null)");
  return lump;
}

int W_CheckNumForNamePwadPtr(const char* name, const WadFile* wad, int start) {
  if (!name || !wad || start >= wad->numlumps) return -1;
  // A negative start is raised to 0 to meet the precondition of findOldestFrom.
  if (start < 0) start = 0;
  const int i = findOldestFrom(wad, name, nameHash(name), start);
  return i < 0 ? -1 : baseOf(wad) + i;
}

int W_CheckNumForNamePwad(const char* name, int wadindex, int start) {
  return W_CheckNumForNamePwadPtr(name, W_GetWadForNum(wadindex), start);
}

// ---- Lump access ----------------------------------------------------------------

LumpInfo* W_GetEntry(int lump) {
  if (lump < 0 || lump >= totalLumps) return nullptr;
  for (WadFile* wad = WADFiles; wad; wad = wad->next) {
    // With archives of 100 and 50 lumps, number 107 fails the first test, becomes 7 and picks
    // entry 7 of the second archive.
    if (lump < wad->numlumps) return &wad->lumps[lump];
    lump -= wad->numlumps;
  }
  return nullptr;
}

int W_GetNumForEntry(const LumpInfo* entry) {
  if (!entry || !entry->wad) return -1;
  const WadFile* wad = entry->wad;
  // The entry must lie inside its archive's own array; a copied LumpInfo held elsewhere gives -1.
  if (entry < wad->lumps || entry >= wad->lumps + wad->numlumps) return -1;
  return baseOf(wad) + static_cast<int>(entry - wad->lumps);
}

int W_LumpLength(int lump) {
  const LumpInfo* info = W_GetEntry(lump);
  // An unknown number and an empty marker both give 0, so a caller cannot tell them apart by
  // length.
  return info ? info->size : 0;
}

int W_ReadLumpHeader(int lump, void* buffer, size_t length) {
  if (!buffer) I_Error("W_ReadLumpHeader: Dest is NULL!\n");
  const LumpInfo* info = W_GetEntry(lump);
  if (!info) return 0;
  const size_t size = static_cast<size_t>(info->size);
  if (length == 0) length = size;
  // Asking for more than the lump holds would read the next lump's bytes.
  if (length > size) return 0;
  // A marker read whole succeeds without touching the buffer.
  if (length == 0) return 1;
  FILE* file = info->wad->file;
  // All lumps of an archive share one file position, so every read has to seek first.
  if (!file || fseeko(file, info->position, SEEK_SET) != 0) return 0;
  return fread(buffer, 1, length, file) == length;
}

int W_ReadLump(int lump, void* buffer) { return W_ReadLumpHeader(lump, buffer, 0); }

void* W_CacheLumpNum(int lump, uint32_t tag) {
  LumpInfo* info = W_GetEntry(lump);
  if (!info || info->size <= 0) return nullptr;
  // A reference to the slot itself, not a copy: its address goes to the zone as the block's owner,
  // so a purge empties the slot and the next request reads the lump again.
  void*& slot = info->cache[LUMP_CACHE_RAW];
  if (slot) {
    keepMostPermanent(slot, tag);
    return slot;
  }
  checkFits(info, static_cast<size_t>(info->size));
  void* block = Z_Malloc(static_cast<size_t>(info->size), tag, &slot);
  slot = block;
  // Fresh bytes from the file have not been through V_CheckPatch, so the mark left from a purged
  // block must be dropped.
  info->patchchecked = false;
  if (!W_ReadLumpHeader(lump, block, 0))
    I_Error("W_CacheLumpNum: Could not read lump \"%.8s\" from \"%s\".\n", info->name, info->wad->path);
  return block;
}

void* W_CacheLumpName(const char* name, uint32_t tag) { return W_CacheLumpNum(W_GetNumForName(name), tag); }

void* W_CachePatchNum(int lump, uint32_t tag) {
  void* data = W_CacheLumpNum(lump, tag);
  // Every picture handed out has been checked (and mended in its cached
  // copy), so the drawers never read outside it; once per read is enough.
  LumpInfo* info = W_GetEntry(lump);
  // The data test must come first: info can be null, but then data is null as well.
  if (data && !info->patchchecked) {
    V_CheckPatch(data, static_cast<size_t>(info->size), info->name);
    info->patchchecked = true;
  }
  return data;
}

void* W_CachePatchName(const char* name, uint32_t tag) {
  // The fallback is looked up in the usual way, so the call is fatal when "BRDR_MM" is missing
  // too.
  if (W_CheckNumForName(name) < 0) name = "BRDR_MM";
  return W_CachePatchNum(W_GetNumForName(name), tag);
}

void* W_CacheRawAsPic(int lump, int width, int height, uint32_t tag) {
  LumpInfo* info = W_GetEntry(lump);
  if (!info) return nullptr;
  void*& slot = info->cache[LUMP_CACHE_PIC];
  // A hit returns the block as first built; the width and height of later calls have no effect on
  // it.
  if (slot) {
    keepMostPermanent(slot, tag);
    return slot;
  }
  const size_t size = static_cast<size_t>(info->size);
  checkFits(info, size + 8);
  // The lump's bytes start at offset 8. A marker gives a block with just the header, and header
  // bytes not set below keep the zero of a new block.
  auto* block = static_cast<uint8_t*>(Z_Malloc(size + 8, tag, &slot));
  slot = block;
  if (size && !W_ReadLumpHeader(lump, block + 8, 0))
    I_Error("W_CacheRawAsPic: Could not read lump \"%.8s\" from \"%s\".\n", info->name, info->wad->path);
  const uint16_t w = static_cast<uint16_t>(width);
  const uint16_t h = static_cast<uint16_t>(height);
  // Sizes are cut to 16 bits and stored low byte first: a width of 320, or 0x0140, gives 0x40 and
  // then 0x01.
  block[0] = static_cast<uint8_t>(w & 0xff);
  block[1] = static_cast<uint8_t>(w >> 8);
  block[3] = 0;  // 8-bit indexed
  block[4] = static_cast<uint8_t>(h & 0xff);
  block[5] = static_cast<uint8_t>(h >> 8);
  return block;
}

void* W_CacheAsConvertableType(int lump, uint32_t tag, int slot) {
  LumpInfo* info = W_GetEntry(lump);
  if (!info) return nullptr;
  // Converts nothing: it returns what a slot already holds. Slot 0, a number out of range or an
  // empty slot falls through to the raw lump.
  if (slot > 0 && slot < LUMP_CACHE_SLOTS && info->cache[slot]) {
    keepMostPermanent(info->cache[slot], tag);
    return info->cache[slot];
  }
  return W_CacheLumpNum(lump, tag);
}

void* W_CacheAsConvertableTypeName(const char* name, uint32_t tag, int slot) {
  return W_CacheAsConvertableType(W_GetNumForName(name), tag, slot);
}
