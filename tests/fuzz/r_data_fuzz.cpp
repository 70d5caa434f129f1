// Damaged texture directories and patches: PNAMES, TEXTURE1 and up to four
// patch lumps come from the input; loading must end in a clear fatal error
// or in tables whose every column can be composed and read.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/i_system.h"
#include "render/r_data.h"
#include "core/w_wad.h"
#include "wadwriter.h"
#include "core/z_zone.h"
#include "scratch.h"

namespace {

struct Fatal {};
void ThrowFatal(const char*) { throw Fatal{}; }

// Input: a run of pieces, each a 16-bit little-endian length and its bytes:
// PNAMES, TEXTURE1, then patches named P0..P3.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzzscratch::file("textures.wad");
  if (!l_MainZone) l_MainZone = ZP_NewZone(256u << 20);
  I_SetErrorHook(ThrowFatal);

  wadwriter::Archive archive;
  archive.magic = "IWAD";
  wadwriter::Bytes piece;
  if (!TakePiece(data, size, piece)) return 0;
  archive.add("PNAMES", piece);
  if (!TakePiece(data, size, piece)) return 0;
  archive.add("TEXTURE1", piece);
  for (int i = 0; i < 4 && TakePiece(data, size, piece); i++) archive.add("P" + std::to_string(i), piece);
  if (!archive.write(path)) return 0;

  W_Shutdown();
  if (W_LoadWadFile(path.c_str()) < 0) return 0;
  try {
    R_LoadTextures();
    for (int t = 0; t < numtextures; t++) {
      const TextureDef* tex = textures[t];
      // Keep the fuzzer's memory bounded; big sizes are plain arithmetic.
      if (int64_t{tex->width} * tex->height > (1 << 20)) continue;
      unsigned sum = 0;
      for (int x = 0; x < tex->width; x++) {
        const uint8_t* column = R_GetColumn(t, x);
        for (int y = 0; y < tex->height; y++) sum += column[y];
        if (const uint8_t* post = R_GetMaskedColumn(t, x))
          for (; post[0] != 0xff; post += post[1] + 4)
            for (int i = 0; i < post[1]; i++) sum += post[3 + i];
      }
      if (sum == 0xdeadbeef) std::fputc(0, stderr);  // keep the reads
    }
    R_CheckTextureNumForName("P0");
  } catch (const Fatal&) {
  }
  Z_FreeTags(PU_PURGELEVEL, PU_MAXPURGELEVEL);
  return 0;
}
