// Renderer picture data from the archives: textures composed from patches,
// flats, the base light tables, marker ranges and sprite metrics.
#include "render/r_data.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/console.h"
#include "game/d_vdf.h"
#include "platform/i_system.h"
#include "play/info.h"
#include "play/p_mobj.h"
#include "play/p_setup.h"
#include "play/p_tick.h"
#include "render/r_colormap.h"
#include "render/r_defs.h"
#include "render/r_sky.h"
#include "render/r_things.h"
#include "core/v_video.h"
#include "core/w_wad.h"
#include "core/z_zone.h"

// Textures are numbered by position, TEXTURE1 entries first and TEXTURE2 entries after them, and
// the tables below share that index. R_LoadTextures fills names, sizes and masks up front, while
// pixels are built on demand by R_GenerateTexture. That call sets texturecache[t] and
// texturecolumnofs[t] together: the second points into the block held by the first, so it may be
// read only while texturecache[t] is not null.
int numtextures = 0;
TextureDef** textures = nullptr;
int32_t** texturecolumnofs = nullptr;
uint8_t** texturecache = nullptr;
int32_t* texturewidthmask = nullptr;
Fixed* textureheight = nullptr;
int32_t* texturetranslation = nullptr;
// Bytes of texture blocks built since R_PrecacheLevel last zeroed it; freeing a block does not
// lower it.
int texturememory = 0;
LumpRange* colormaplumps = nullptr;
int numcolormaplumps = 0;
LumpRange* flats = nullptr;
int numflatlists = 0;
uint8_t* colormaps = nullptr;
int numcolormaptables = 0;
Fixed* spritewidth = nullptr;
Fixed* spriteoffset = nullptr;
Fixed* spritetopoffset = nullptr;
Fixed* spriteheight = nullptr;
int numspritelumps = 0;
long flatmemory = 0;
long spritememory = 0;

namespace {

// Bounds-checked little-endian reads of a lump held in memory.
struct LumpReader {
  const uint8_t* data;
  size_t length;
  // Subtracts instead of adding offset and bytes, so a huge value from a damaged lump cannot wrap
  // round and pass. The readers below do no checking of their own, so callers must ask here first.
  bool has(size_t offset, size_t bytes) const { return offset <= length && bytes <= length - offset; }
  int16_t s16(size_t o) const { return static_cast<int16_t>(data[o] | (data[o + 1] << 8)); }
  int32_t s32(size_t o) const {
    return static_cast<int32_t>(static_cast<uint32_t>(data[o]) | (static_cast<uint32_t>(data[o + 1]) << 8) |
                                (static_cast<uint32_t>(data[o + 2]) << 16) |
                                (static_cast<uint32_t>(data[o + 3]) << 24));
  }
};

// A lump cached static for as long as the holder lives, then handed back
// to the cache.
struct HeldLump {
  LumpReader r{nullptr, 0};
  void* block = nullptr;
  // A picture is read through the checked patch cache.
  explicit HeldLump(int lump, bool picture = false) {
    // A negative lump leaves an empty reader: has() then refuses any non-zero size, so callers can
    // treat a missing lump and a short one alike.
    if (lump < 0) return;
    block = picture ? W_CachePatchNum(lump, PU_STATIC) : W_CacheLumpNum(lump, PU_STATIC);
    if (block) r = {static_cast<const uint8_t*>(block), static_cast<size_t>(W_LumpLength(lump))};
  }
  ~HeldLump() {
    // Holds are not counted. If two holders share a block, the first to go makes it purgeable for
    // both.
    if (block) Z_ChangeTag(block, PU_CACHE);
  }
  HeldLump(const HeldLump&) = delete;
  HeldLump& operator=(const HeldLump&) = delete;
};

void NameCopy(char* dst, const char* src) {
  // dst needs 9 bytes: a name of full length has no terminator in the lump, and the ninth byte
  // supplies it.
  std::memset(dst, 0, 9);
  std::strncpy(dst, src, 8);
}

// Lump numbers of the patch names; the scratch of one texture load.
std::vector<int> patchlookup;

constexpr const char* kPatchMarkers[4][2] = {
    {"PP_START", "PP_END"}, {"P3_START", "P3_END"}, {"P2_START", "P2_END"}, {"P1_START", "P1_END"}};

// A patch name: inside a marker pair of the newest archive that has it
// there, else the newest lump of that name anywhere.
int ResolvePatch(const char* name) {
  // Archives are tried from the last loaded back, and within one archive the marker pairs in table
  // order, so a newer archive's P1 range beats an older one's PP range.
  for (int w = W_NumWadFiles() - 1; w >= 0; w--) {
    WadFile* wad = W_GetWadForNum(w);
    if (!wad) continue;
    const int base = W_LumpsSoFar(wad);
    for (const auto& pair : kPatchMarkers) {
      const int start = W_CheckNumForNamePwadPtr(pair[0], wad, 0);
      const int end = W_CheckNumForNamePwadPtr(pair[1], wad, 0);
      if (start < 0 || end < 0) continue;
      // Marker positions are global lump numbers but the search start counts from the archive's
      // own first lump. With base 1000 and a start marker at 1200, the search begins at 201, just
      // past the marker. A hit at or beyond the end marker is outside the range and is ignored.
      const int hit = W_CheckNumForNamePwadPtr(name, wad, start - base + 1);
      if (hit >= 0 && hit < end) return hit;
    }
  }
  return W_CheckNumForName(name);
}

void ReadPatchNames() {
  const int lump = W_GetNumForName("PNAMES");
  HeldLump held(lump);
  const LumpReader& r = held.r;
  if (!r.has(0, 4)) I_Error("R_LoadTextures: lump \"PNAMES\" is too short to hold its count");
  const int32_t count = r.s32(0);
  // The names follow a 4-byte count at 8 bytes each, so 100 names need 804 bytes. The sign is
  // tested first because a negative count would turn into a huge size_t.
  if (count < 0 || !r.has(4, static_cast<size_t>(count) * 8))
    I_Error("R_LoadTextures: lump \"PNAMES\" claims %d names but holds %zu bytes", count, r.length);
  patchlookup.assign(static_cast<size_t>(count), -1);
  for (int32_t i = 0; i < count; i++) {
    char name[9];
    std::memcpy(name, r.data + 4 + static_cast<size_t>(i) * 8, 8);
    name[8] = 0;
    // An unresolved name stays as a negative number here. It becomes fatal only if a texture uses
    // it, in ReadTextureLump.
    patchlookup[static_cast<size_t>(i)] = ResolvePatch(name);
  }
}

void FreeTextureTables() {
  // Blocks hanging off the tables go first, while the tables that point to them still exist.
  // numtextures must still be the old count here, which is why R_LoadTextures sets the new one
  // after this call.
  for (int i = 0; i < numtextures; i++) {
    if (texturecache && texturecache[i]) Z_Free(texturecache[i]);
    if (textures && textures[i]) Z_Free(textures[i]);
  }
  void** tables[] = {reinterpret_cast<void**>(&textures),         reinterpret_cast<void**>(&texturecolumnofs),
                     reinterpret_cast<void**>(&texturecache),     reinterpret_cast<void**>(&texturewidthmask),
                     reinterpret_cast<void**>(&textureheight),    reinterpret_cast<void**>(&texturetranslation)};
  for (void** t : tables) {
    if (*t) Z_Free(*t);
    *t = nullptr;
  }
  numtextures = 0;
}

template <typename T>
T* StaticArray(int count, T** owner) {
  // At least one element is allocated, so an empty set still gives a real block. The caller's
  // pointer is passed to the zone as the block's owner and must therefore outlive the block.
  const size_t bytes = sizeof(T) * static_cast<size_t>(std::max(count, 1));
  *owner = static_cast<T*>(Z_Malloc(bytes, PU_STATIC, reinterpret_cast<void**>(owner)));
  return *owner;
}

// Reads one texture directory into the tables from `first` on.
void ReadTextureLump(const char* lumpname, const LumpReader& r, int first, int count) {
  for (int i = 0; i < count; i++) {
    // The directory is a count followed by one 32-bit offset per texture, measured from the start
    // of the lump. TextureCount has already checked that this offset table fits.
    const int32_t offset = r.s32(4 + static_cast<size_t>(i) * 4);
    if (offset < 0 || !r.has(static_cast<size_t>(offset), 22))
      I_Error("R_LoadTextures: bad texture directory (%s entry %d lies outside the lump)", lumpname, i);
    const size_t at = static_cast<size_t>(offset);
    // A texture record is 22 bytes: name at 0, masked flag at 8, width at 12, height at 14, patch
    // count at 20. The patch entries of 10 bytes each follow it, so 3 patches need 52 bytes in
    // all.
    const int16_t patchcount = r.s16(at + 20);
    if (patchcount < 0 || !r.has(at + 22, static_cast<size_t>(patchcount) * 10))
      I_Error("R_LoadTextures: bad texture directory (%s entry %d: %d patches run past the lump)", lumpname, i,
              patchcount);
    const int t = first + i;
    // A reference to the table slot, not a local copy: its address becomes the block's owner, so
    // it has to be the place where the pointer really lives.
    TextureDef*& tex = textures[t];
    tex = static_cast<TextureDef*>(
        Z_Malloc(sizeof(TextureDef) + sizeof(TexturePatch) * static_cast<size_t>(patchcount), PU_STATIC,
                 reinterpret_cast<void**>(&tex)));
    // All 8 bytes may be used, leaving tex->name without a terminator. Compare it with a limit of
    // 8 and print it through a NameCopy buffer.
    std::memcpy(tex->name, r.data + at, 8);
    tex->masked = r.data[at + 8];
    tex->width = r.s16(at + 12);
    tex->height = r.s16(at + 14);
    tex->patchcount = patchcount;
    char name[9];
    NameCopy(name, tex->name);
    if (tex->width <= 0 || tex->height <= 0) {
      CONS_Printf("WARNING: R_LoadTextures: texture %s in %s has size %dx%d; drawn as at least 1x1\n", name, lumpname,
                  tex->width, tex->height);
      tex->width = std::max<int16_t>(tex->width, 1);
      tex->height = std::max<int16_t>(tex->height, 1);
    }
    for (int p = 0; p < patchcount; p++) {
      const size_t pat = at + 22 + static_cast<size_t>(p) * 10;
      // The entry names its patch by position in PNAMES; patchlookup turns that into a lump
      // number, so ReadPatchNames must have run before.
      const int index = r.s16(pat + 4);
      if (index < 0 || static_cast<size_t>(index) >= patchlookup.size())
        I_Error("R_LoadTextures: bad texture directory (texture %s names patch %d, PNAMES holds %zu)", name, index,
                patchlookup.size());
      tex->patches[p].originx = r.s16(pat);
      tex->patches[p].originy = r.s16(pat + 2);
      tex->patches[p].patch = patchlookup[static_cast<size_t>(index)];
      if (tex->patches[p].patch < 0) I_Error("R_InitTextures: Missing patch in texture %s (tried %i)", name, index);
    }
    // The mask comes from the largest power of two not above the width. A width of 64 gives 63; a
    // width of 100 also gives 63, so masked lookups repeat after 64 columns and do not reach
    // columns 64 to 99. A width of 1 gives 0.
    int mask = 1;
    while (mask * 2 <= tex->width) mask *= 2;
    texturewidthmask[t] = mask - 1;
    textureheight[t] = tex->height * FRACUNIT;
  }
}

// Entry count of a texture directory, checked against the lump's length.
int TextureCount(const char* lumpname, const LumpReader& r) {
  // No data means the lump is absent, as TEXTURE2 may be; it counts as zero textures and
  // ReadTextureLump then reads nothing.
  if (!r.data) return 0;
  if (!r.has(0, 4)) I_Error("R_LoadTextures: bad texture directory (%s is too short for its count)", lumpname);
  const int32_t count = r.s32(0);
  if (count < 0 || !r.has(4, static_cast<size_t>(count) * 4))
    I_Error("R_LoadTextures: bad texture directory (%s claims %d textures in %zu bytes)", lumpname, count, r.length);
  return count;
}

}  // namespace

void R_LoadTextures() {
  // Fills patchlookup, which both ReadTextureLump calls below depend on.
  ReadPatchNames();
  FreeTextureTables();

  HeldLump tex1(W_GetNumForName("TEXTURE1"));
  HeldLump tex2(W_CheckNumForName("TEXTURE2"));
  const int count1 = TextureCount("TEXTURE1", tex1.r);
  const int count2 = TextureCount("TEXTURE2", tex2.r);
  // Texture numbers have to fit a signed 16-bit value, so 32767 textures in total is the limit.
  // The sum is made in 64 bits so that it cannot overflow before the test.
  if (static_cast<int64_t>(count1) + count2 > 0x7fff)
    I_Error("R_LoadTextures: bad texture directory (%d textures, more than texture numbers can hold)",
            count1 + count2);
  numtextures = count1 + count2;

  StaticArray(numtextures, &textures);
  StaticArray(numtextures, &texturecolumnofs);
  StaticArray(numtextures, &texturecache);
  StaticArray(numtextures, &texturewidthmask);
  StaticArray(numtextures, &textureheight);
  ReadTextureLump("TEXTURE1", tex1.r, 0, count1);
  ReadTextureLump("TEXTURE2", tex2.r, count1, count2);
  patchlookup.clear();

  // The table starts as the identity, each texture showing itself, with one extra entry at index
  // numtextures that maps to 0.
  StaticArray(numtextures + 1, &texturetranslation);
  for (int i = 0; i < numtextures; i++) texturetranslation[i] = i;
  texturetranslation[numtextures] = 0;
}

namespace {

// The one-patch shortcut hands the patch's own columns to the drawers,
// which read the texture's full height: only safe when every column is a
// single post from row 0 covering that height, and the patch sits at 0,0
// and is wide enough.
bool SinglePostPatch(const TextureDef* tex, const LumpReader& r) {
  const TexturePatch& p = tex->patches[0];
  if (p.originx != 0 || p.originy != 0 || !r.has(0, 8)) return false;
  // Read as signed, so a width with its top bit set is negative and fails the test against the
  // texture's width.
  const int pw = r.s16(0);
  if (pw < tex->width || !r.has(8, static_cast<size_t>(tex->width) * 4)) return false;
  for (int x = 0; x < tex->width; x++) {
    const int32_t off = r.s32(8 + static_cast<size_t>(x) * 4);
    if (off < 0 || !r.has(static_cast<size_t>(off), 3)) return false;
    const uint8_t top = r.data[off];
    const uint8_t len = r.data[off + 1];
    // The post length is a single byte, so a texture taller than 255 rows never qualifies and is
    // composed instead.
    if (top != 0 || len < tex->height) return false;
    if (!r.has(static_cast<size_t>(off) + 3, len)) return false;
  }
  return true;
}

// Copies the posts of patch column `col` into a texture column of `height`
// rows, clipped to the column and to the lump.
void CopyPatchColumn(const LumpReader& r, int col, int originy, uint8_t* dest, int height) {
  // The caller keeps col within the offset table; only the offset found there is checked here.
  const int32_t off = r.s32(8 + static_cast<size_t>(col) * 4);
  if (off < 0) return;
  size_t pos = static_cast<size_t>(off);
  // A post is a start row, a length, one pad byte, the pixels and a closing pad byte. Damaged data
  // ends the copy early, keeping the posts already written.
  while (r.has(pos, 2) && r.data[pos] != POST_END) {
    const int top = r.data[pos];
    const int len = r.data[pos + 1];
    if (!r.has(pos + 3, static_cast<size_t>(len))) return;
    const uint8_t* src = r.data + pos + 3;
    int row = originy + top;
    int count = len;
    // Rows above the texture are skipped in the source as well. With originy -5, top 0 and 8
    // pixels, src moves on by 5, count drops to 3 and row becomes 0.
    if (row < 0) {
      src -= row;
      count += row;
      row = 0;
    }
    // The part below the texture is cut off. A post entirely outside gives a count of zero or less
    // and copies nothing.
    if (row + count > height) count = height - row;
    if (count > 0) std::memcpy(dest + row, src, static_cast<size_t>(count));
    pos += static_cast<size_t>(len) + 4;
  }
}

}  // namespace

uint8_t* R_GenerateTexture(int texture) {
  if (texture < 0 || texture >= numtextures) return nullptr;
  const TextureDef* tex = textures[texture];
  const int width = tex->width;
  const int height = tex->height;
  // The slot is the block's owner pointer. A null slot is what tells R_GetColumn,
  // R_GetMaskedColumn and R_PrecacheLevel to build the texture.
  uint8_t*& slot = texturecache[texture];
  if (slot) Z_Free(slot);

  // A one-patch texture keeps its patch's posts at the start of the block
  // for masked drawing (R_GetMaskedColumn).
  HeldLump single(tex->patchcount == 1 ? tex->patches[0].patch : -1, true);
  if (single.r.has(0, 8) && SinglePostPatch(tex, single.r)) {
    // Static while being filled, then PU_CACHE once complete, so the zone may reclaim it later and
    // the texture is simply rebuilt.
    slot = static_cast<uint8_t*>(Z_Malloc(single.r.length, PU_STATIC, reinterpret_cast<void**>(&slot)));
    std::memcpy(slot, single.r.data, single.r.length);
    texturememory += static_cast<int>(single.r.length);
    // The patch's own offset table starts at byte 8 and serves as the texture's. Each offset moves
    // past the 3-byte post header to reach the pixels; this changes the copy, not the cached lump.
    int32_t* ofs = reinterpret_cast<int32_t*>(slot + 8);
    for (int x = 0; x < width; x++) ofs[x] += 3;
    texturecolumnofs[texture] = ofs;
    Z_ChangeTag(slot, PU_CACHE);
    return slot;
  }

  // Otherwise the columns are composed after that copy (if any) and an end
  // mark that serves the masked columns the patch does not have.
  const bool copy = single.r.has(0, 8);
  // Rounds up to a multiple of 4 to align the offset table, with at least one spare byte for the
  // end mark: 100 or 103 bytes both give 104. A copy is at least 8 bytes, so this is never 8,
  // which keeps the layout test in R_GetMaskedColumn unambiguous. A one-patch texture whose patch
  // can't be read gets 4 bytes.
  const size_t postbytes = copy ? ((single.r.length + 1 + 3) & ~size_t{3}) : tex->patchcount == 1 ? 4 : 0;
  const size_t size =
      postbytes + static_cast<size_t>(width) * 4 + static_cast<size_t>(width) * static_cast<size_t>(height);
  slot = static_cast<uint8_t*>(Z_Malloc(size, PU_STATIC, reinterpret_cast<void**>(&slot)));
  // Pixels that no patch covers stay at palette index 0, and an unreadable single patch leaves a
  // stored width of 0, which makes every masked column empty.
  std::memset(slot, 0, size);
  if (copy) std::memcpy(slot, single.r.data, single.r.length);
  if (postbytes) slot[postbytes - 1] = POST_END;
  texturememory += static_cast<int>(size);
  int32_t* ofs = reinterpret_cast<int32_t*>(slot + postbytes);
  // Offsets count from the start of the block. With no post area, width 64 and height 128, column
  // 2 begins at 256 + 2 * 128 = 512.
  for (int x = 0; x < width; x++) ofs[x] = static_cast<int32_t>(postbytes) + width * 4 + x * height;
  texturecolumnofs[texture] = ofs;

  // Patches are drawn in directory order, so later ones cover earlier ones. The block must still
  // be static here, because loading a patch can make the zone purge cached blocks.
  for (int i = 0; i < tex->patchcount; i++) {
    const TexturePatch& tp = tex->patches[i];
    // For a one-patch texture this holds the same lump as `single`, and its release ends that hold
    // too; single.r must not be read after this loop.
    HeldLump patch(tp.patch, true);
    const LumpReader& r = patch.r;
    if (!r.has(0, 8)) continue;
    int pw = std::max<int>(r.s16(0), 0);
    // Limits the width to the column offsets the lump has room for, so CopyPatchColumn's offset
    // read stays inside it.
    pw = static_cast<int>(std::min<size_t>(static_cast<size_t>(pw), (r.length - 8) / 4));
    const int x1 = std::max(tp.originx, 0);
    const int x2 = static_cast<int>(std::min<int64_t>(int64_t{tp.originx} + pw, width));
    for (int x = x1; x < x2; x++) CopyPatchColumn(r, x - tp.originx, tp.originy, slot + ofs[x], height);
  }
  Z_ChangeTag(slot, PU_CACHE);
  return slot;
}

uint8_t* R_GetMaskedColumn(int texture, int column) {
  // Only one-patch textures keep posts in their block; for others the caller gets null.
  if (texture < 0 || texture >= numtextures || textures[texture]->patchcount != 1) return nullptr;
  uint8_t* block = texturecache[texture];
  if (!block) block = R_GenerateTexture(texture);
  const int c = column & texturewidthmask[texture];
  const uint8_t* copy = block;
  const int patchwidth = copy[0] | (copy[1] << 8);
  // The byte just before the offset table is the end mark R_GenerateTexture wrote, so a drawer
  // finds a column with no posts. The shortcut layout never gets here, since its patch is at least
  // as wide as the texture.
  if (c >= patchwidth) return reinterpret_cast<uint8_t*>(texturecolumnofs[texture]) - 1;  // an empty column
  // Assembled from bytes out of the patch copy at the start of the block, not from
  // texturecolumnofs, which leads to composed pixels rather than posts.
  const int32_t off = static_cast<int32_t>(static_cast<uint32_t>(copy[8 + 4 * c]) | (static_cast<uint32_t>(copy[9 + 4 * c]) << 8) |
                                           (static_cast<uint32_t>(copy[10 + 4 * c]) << 16) |
                                           (static_cast<uint32_t>(copy[11 + 4 * c]) << 24));
  // The shortcut layout advanced its offsets to the pixels.
  return block + off - (reinterpret_cast<uint8_t*>(texturecolumnofs[texture]) == block + 8 ? 3 : 0);
}

uint8_t* R_GetColumn(int texture, int column) {
  if (texture < 0 || texture >= numtextures) return nullptr;
  uint8_t* block = texturecache[texture];
  if (!block) {
    if (devparm) CONS_Printf("R_GetColumn: Texture %i does not exist, generating!\n", texture);
    block = R_GenerateTexture(texture);
  }
  // The offset table is read only after the block is known to exist, since it lies inside that
  // block. The result points into purgeable memory, so use it before anything that may allocate
  // from the zone.
  return block + texturecolumnofs[texture][column & texturewidthmask[texture]];
}

void R_FlushTextureCache() {
  for (int i = 0; i < numtextures; i++)
    if (texturecache[i]) Z_Free(texturecache[i]);
}

int R_CheckTextureNumForName(const char* name) {
  // A name starting with "-" means no texture and gives 0, as does a null name. Callers can thus
  // tell "none" from "not found", which is -1.
  if (!name || name[0] == '-') return 0;
  for (int i = 0; i < numtextures; i++)
    if (strncasecmp(textures[i]->name, name, 8) == 0) return i;
  return -1;
}

int R_TextureNumForName(const char* name) {
  const int i = R_CheckTextureNumForName(name);
  if (i < 0) {
    CONS_Printf("WARNING: R_TextureNumForName: %.8s not found\n", name ? name : "");
    // An unknown name gets texture 1 rather than 0, because 0 stands for no texture and would
    // leave the surface undrawn.
    return 1;
  }
  return i;
}

// ---- Flats and marker ranges -----------------------------------------------

uint8_t* R_GetFlat(int lump) { return static_cast<uint8_t*>(W_CacheLumpNum(lump, PU_CACHE)); }

int R_GetFlatNumForName(const char* name) {
  const int lump = W_CheckNumForName(name);
  if (lump < 0) I_Error("R_GetFlatNumForName: Could not find flat %.8s\n", name);
  return lump;
}

int R_CheckNumForNameList(const char* name, const LumpRange* list, int count) {
  for (int i = count - 1; i >= 0; i--) {
    WadFile* wad = list[i].archive;
    const int base = W_LumpsSoFar(wad);
    if (!wad || base < 0) continue;
    // Turns the global first lump into a position inside the archive. With base 1000, a range from
    // 1201 starts at 201; the flat ranges, which start at 0, would give -1000 and are raised to 0.
    const int hit = W_CheckNumForNamePwadPtr(name, wad, std::max(list[i].first - base, 0));
    // A hit past the end of the range does not count, and the search goes on to the next older
    // range.
    if (hit >= 0 && hit < int64_t{list[i].first} + list[i].count) return hit;
  }
  return -1;
}

namespace {

void AppendRange(LumpRange** list, int* count, LumpRange range) {
  // Grows the array by one element; the block may move, so keep no pointers into the list across a
  // call.
  Z_ResizeArray(reinterpret_cast<void**>(list), sizeof(LumpRange), static_cast<size_t>(*count),
                static_cast<size_t>(*count + 1));
  (*list)[*count] = range;
  (*count)++;
}

}  // namespace

void R_InitFlats() {
  for (int w = 0; w < W_NumWadFiles(); w++) {
    WadFile* wad = W_GetWadForNum(w);
    if (!wad) continue;
    // Each marker is looked up on its own, so F_START may pair with FF_END.
    int start = W_CheckNumForNamePwadPtr("F_START", wad, 0);
    if (start < 0) start = W_CheckNumForNamePwadPtr("FF_START", wad, 0);
    int end = W_CheckNumForNamePwadPtr("F_END", wad, 0);
    if (end < 0) end = W_CheckNumForNamePwadPtr("FF_END", wad, 0);
    // The markers only decide whether an archive is listed. The range itself starts at 0 with a
    // count of 0xffff, so a lookup is not confined to the lumps between them.
    if (start >= 0 && end >= start) AppendRange(&flats, &numflatlists, {wad, 0, 0xffff});
  }
  if (numflatlists == 0) I_Error("R_InitFlats: No flats found!\n");
}

void R_InitExtraColormaps() {
  for (int w = 0; w < W_NumWadFiles(); w++) {
    WadFile* wad = W_GetWadForNum(w);
    if (!wad) continue;
    const int start = W_CheckNumForNamePwadPtr("C_START", wad, 0);
    const int end = W_CheckNumForNamePwadPtr("C_END", wad, 0);
    // Both markers are required; an archive with only one of them adds no range.
    if (start < 0 || end < 0) continue;
    // An end marker before its start holds nothing.
    AppendRange(&colormaplumps, &numcolormaplumps, {wad, start + 1, std::max(end - start - 1, 0)});
  }
}

// ---- Light tables and sprites ----------------------------------------------

void R_InitColormaps() {
  const int lump = W_GetNumForName("COLORMAP");
  const size_t length = static_cast<size_t>(W_LumpLength(lump));
  // The renderer indexes 33 tables (32 light levels and the inverse map).
  if (length < 33 * 256)
    I_Error("R_InitColormaps: lump \"COLORMAP\" holds %zu bytes, fewer than the 33 tables of 256 needed", length);
  if (colormaps) Z_Free(colormaps);
  colormaps = static_cast<uint8_t*>(Z_Malloc(length, PU_STATIC, reinterpret_cast<void**>(&colormaps)));
  W_ReadLump(lump, colormaps);
  // Whole tables only: 8704 bytes give 34, and trailing bytes short of 256 are not counted.
  numcolormaptables = static_cast<int>(length / 256);
  R_ClearColormaps();
  R_InitExtraColormaps();
}

void R_InitSpriteLumps() {
  numspritelumps = 0;
  Fixed** arrays[] = {&spritewidth, &spriteoffset, &spritetopoffset, &spriteheight};
  // The arrays have a fixed size of MAXSPRITELUMPS, so they need no resizing as sprites are added,
  // and numspritelumps tells how much of them is in use.
  for (Fixed** a : arrays) {
    if (*a) Z_Free(*a);
    StaticArray(MAXSPRITELUMPS, a);
  }
}

void R_InitData() {
  CONS_Printf("\nInitTextures...");
  R_LoadTextures();
  CONS_Printf("\nInitFlats...");
  R_InitFlats();
  CONS_Printf("\nInitSprites...\n");
  R_InitSpriteLumps();
  R_InitSprites(sprnames);
  CONS_Printf("\nInitColormaps...\n");
  R_InitColormaps();
}

void R_PrecacheLevel() {
  // During demo playback nothing is loaded ahead; textures are then built when first asked for,
  // and the memory totals keep their earlier values.
  if (demoplayback) return;
  flatmemory = P_PrecacheLevelFlats();

  std::vector<uint8_t> used(static_cast<size_t>(std::max(numtextures, 0)), 0);
  auto mark = [&](int t) {
    // Side texture numbers outside the table are ignored rather than trusted as indexes.
    if (t >= 0 && t < numtextures) used[static_cast<size_t>(t)] = 1;
  };
  for (int i = 0; i < numsides; i++) {
    mark(sides[i].toptexture);
    mark(sides[i].bottomtexture);
    mark(sides[i].midtexture);
  }
  mark(skytexture);
  texturememory = 0;
  // Textures still in the cache are left alone, so texturememory ends up counting just the ones
  // built here.
  for (int t = 0; t < numtextures; t++)
    if (used[static_cast<size_t>(t)] && !texturecache[t]) R_GenerateTexture(t);

  // Sprites: every picture of every frame of the sprites the level's
  // objects use.
  std::vector<uint8_t> spriteused(static_cast<size_t>(std::max(numsprites, 0)), 0);
  for (Thinker* th = thinkercap.next; th && th != &thinkercap; th = th->next) {
    // The list holds thinkers of every kind. Only these two functions mark a map object, and the
    // cast below is valid only after this test.
    if (th->function != mobjThinkFunction() && th->function != reinterpret_cast<ThinkFunction>(&P_MobjNullThinker))
      continue;
    const MapObject* mo = reinterpret_cast<const MapObject*>(th);
    if (mo->sprite >= 0 && mo->sprite < numsprites) spriteused[static_cast<size_t>(mo->sprite)] = 1;
  }
  spritememory = 0;
  for (int i = 0; i < numsprites; i++) {
    if (!spriteused[static_cast<size_t>(i)] || !sprites[i].spriteframes) continue;
    for (int f = 0; f < sprites[i].numframes; f++) {
      const SpriteFrame& frame = sprites[i].spriteframes[f];
      // A frame with rotations has 8 views, otherwise one picture serves every angle. A view that
      // repeats the lump of the view before it is skipped, so it is neither loaded nor counted
      // again.
      for (int v = 0; v < (frame.rotate > 0 ? 8 : 1); v++) {
        const int lump = frame.lumppat[v];
        if (lump < 0 || (v > 0 && lump == frame.lumppat[v - 1])) continue;
        if (W_CachePatchNum(lump, PU_CACHE)) spritememory += W_LumpLength(lump);
      }
    }
  }

  if (devparm)
    CONS_Printf("Precache level done:\nflatmemory:    %ld k\ntexturememory: %ld k\nspritememory:  %ld k\n",
                flatmemory >> 10, static_cast<long>(texturememory) >> 10, spritememory >> 10);
}
