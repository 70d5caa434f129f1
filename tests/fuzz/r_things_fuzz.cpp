// Sprite lumps and skin text from an add-on: lump names and pictures, and
// an "S_SKIN" lump, come from the input. Building the definitions must end
// in a clear fatal error or in frames whose every view names a picture and
// a metric slot in range, and skins whose frames are their own or a
// sprite's.
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/w_wad.h"
#include "core/z_zone.h"
#include "platform/i_system.h"
#include "play/info.h"
#include "render/r_data.h"
#include "render/r_things.h"
#include "scratch.h"
#include "wadwriter.h"

namespace {

struct Fatal {};
void ThrowFatal(const char*) { throw Fatal{}; }

// Input: pieces of a 16-bit little-endian length and their bytes. The
// first is the skin text; each later one is a lump whose first four bytes
// end its name ("PLAY" + those bytes) and whose rest is its picture.
bool TakePiece(const uint8_t*& data, size_t& size, wadwriter::Bytes& out) {
  if (size < 2) return false;
  size_t n = data[0] | (data[1] << 8);
  data += 2;
  size -= 2;
  if (n > size) n = size;
  out.assign(data, data + n);
  data += n;
  size -= n;
  return true;
}

void CheckDef(const SpriteDef& def) {
  if (def.numframes < 0 || def.numframes > MAXSPRITEFRAMES) std::abort();
  for (int f = 0; f < def.numframes; ++f) {
    const SpriteFrame& frame = def.spriteframes[f];
    if (frame.rotate < 0) std::abort();
    for (int v = 0; v < 8; ++v) {
      if (frame.lumpid[v] < 0 || frame.lumpid[v] >= numspritelumps) std::abort();
      if (!W_GetEntry(frame.lumppat[v])) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzzscratch::file("sprites.wad");
  static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
  (void)quiet;
  if (!l_MainZone) l_MainZone = ZP_NewZone(256u << 20);
  I_SetErrorHook(ThrowFatal);

  wadwriter::Archive archive;
  wadwriter::Bytes piece;
  if (!TakePiece(data, size, piece)) return 0;
  archive.marker("S_START");
  archive.add("S_SKIN", piece);
  for (int i = 0; i < 8 && TakePiece(data, size, piece); i++) {
    std::string name = "PLAY";
    for (size_t k = 0; k < 4 && k < piece.size(); ++k)
      if (piece[k] > ' ' && piece[k] < 0x7f) name += static_cast<char>(piece[k]);
    archive.add(name, wadwriter::Bytes(piece.begin() + static_cast<long>(std::min<size_t>(4, piece.size())), piece.end()));
  }
  archive.marker("S_END");
  if (!archive.write(path)) return 0;

  W_Shutdown();
  if (W_LoadWadFile(path.c_str()) < 0) return 0;
  try {
    R_InitSpriteLumps();
    R_InitSprites(sprnames);
    for (int i = 0; i < numsprites; ++i) CheckDef(sprites[i]);
    for (int s = 0; s < numskins; ++s) {
      if (!skins[s].spritedef) continue;
      if (skins[s].spritedef != &skins[s].ownsprite &&
          (skins[s].spritedef < sprites || skins[s].spritedef >= sprites + numsprites))
        std::abort();
      CheckDef(*skins[s].spritedef);
      if (std::string(skins[s].name).size() > SKINNAMESIZE) std::abort();
    }
  } catch (const Fatal&) {
  }
  return 0;
}
