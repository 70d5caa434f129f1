// Fonts built from glyph lump names and a case-mapping lump that the input
// chooses, then a string of the input measured and drawn at several scales
// and flags. Layout of the input: a count byte, that many 8-byte lump names
// (each a small glyph), a 16-bit length and that many bytes of "VNT_UTTT",
// then the text.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/console.h"
#include "core/v_video.h"
#include "core/w_wad.h"
#include "core/w_wadex.h"
#include "core/z_zone.h"
#include "platform/i_system.h"
#include "platform/i_util.h"
#include "scratch.h"
#include "wadwriter.h"

namespace {

void Trap(const char* message) {
  fprintf(stderr, "unexpected fatal error: %s\n", message);
  abort();
}

void Quiet(const char*) {}

constexpr int kWidth = 640, kHeight = 400;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzzscratch::file("fonts.wad");
  static std::unique_ptr<uint8_t[]> buffer(new uint8_t[kWidth * kHeight * 4]);
  if (!l_MainZone) {
    fuzzscratch::discardStandardOutput();
    l_MainZone = ZP_NewZone(64u << 20);
    WX_Init();
  }
  I_SetErrorHook(Trap);
  CONS_SetOutputHook(Quiet);
  size_t at = 0;
  const int count = size > 0 ? data[at++] % 24 : 0;
  wadwriter::Archive wad;
  for (int i = 0; i < count && at + 8 <= size; i++, at += 8) {
    const std::string name(reinterpret_cast<const char*>(data + at), 8);
    const int w = data[at + 7] % 12, h = data[at + 6] % 20;
    // Each glyph picture is made once: there are only so many sizes.
    static std::vector<wadwriter::Bytes> glyphs(12 * 20 * 24);
    wadwriter::Bytes& glyph = glyphs[(w * 20 + h) * 24 + i];
    if (glyph.empty()) glyph = wadwriter::makeSolidPatch(w, h, static_cast<uint8_t>(i + 1));
    wad.add(name.c_str(), glyph);
  }
  if (at + 2 <= size) {
    const size_t length = std::min<size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
    at += 2;
    wad.add("VNT_UTTT", wadwriter::Bytes(data + at, data + at + length));
    at += length;
  }
  const std::string text(reinterpret_cast<const char*>(data + at), size - at);
  const std::string head = text.substr(0, 96);
  static fuzzscratch::RewrittenFile file;
  const wadwriter::Bytes bytes = wad.bytes();
  if (!file.put(path, bytes.data(), bytes.size())) return 0;
  const char* paths[] = {path.c_str(), nullptr};
  if (W_InitMultipleFiles(paths) != 1) abort();

  vid.width = kWidth;
  vid.height = kHeight;
  vid.bytesperpixel = 1;
  vid.buffer = buffer.get();
  for (int i = 0; i < 5; i++) screens[i] = buffer.get() + static_cast<size_t>(kWidth) * kHeight * i;
  graphics_started = 1;
  for (double scale : {1.0, 2.0}) {
    vid.fixscalex = vid.fixscaley = static_cast<Fixed>(scale * 65536);
    vid.intscalex = vid.intscaley = static_cast<int>(scale);
    vid.floatscalex = vid.floatscaley = static_cast<float>(scale);
    // Font 10 is font 1 (and 9 is 0): it is only compared with it below.
    for (int font : {0, 1, 3, 4, 15, -1}) {
      // The whole text once per font: measured (which does not depend on
      // the scale) and drawn at the first scale. The other draws take its
      // start, which reaches past the screen's edge already (a cut may end
      // inside a character), at both scales; the unscaled ones (0x80000)
      // would only repeat themselves at the second.
      if (scale == 1.0) {
        int w = 0, h = 0;
        V_StringDimensionsA(font, 0, text.c_str(), &w, &h);
        if (w < 0 || h < 0) abort();
        V_DrawStringA(font, 0, text.c_str(), 300, 150);
      } else {
        V_DrawStringA(font, 0, head.c_str(), 300, 150);
      }
      for (int flags : {0x20000, 0x10000 | 3, 0x40000, 0x80000 | 12, 0x2C0002})
        if (scale == 1.0 || !(flags & 0x80000)) V_DrawStringA(font, flags, head.c_str(), 300, 150);
      int len = 0;
      V_DrawCharacterMB(font, 0, text.c_str(), 10, 10, &len);
      if (V_FontHeight(font) < 1) abort();
    }
  }
  for (const auto& [font, same] : {std::pair{10, 1}, std::pair{9, 0}}) {
    int w = 0, h = 0, sw = 0, sh = 0;
    V_StringDimensionsA(font, 0, head.c_str(), &w, &h);
    V_StringDimensionsA(same, 0, head.c_str(), &sw, &sh);
    if (w != sw || h != sh || V_FontHeight(font) != V_FontHeight(same)) abort();
    int len = 0;
    if (V_DrawCharacterMB(font, 0, head.c_str(), 10, 10, &len) != V_DrawCharacterMB(same, 0, head.c_str(), 10, 10, &len))
      abort();
  }
  for (const char* p = text.c_str(); *p;) {
    int len = 0;
    const int code = V_MBToWChar(p, &len);
    if (len < 1 || len > 3 || code < 0 || code > 0xFFFF) abort();
    char out[4];
    if (V_WCharToMB(static_cast<unsigned>(code), out) > 3) abort();
    p += len;
  }
  W_Shutdown();
  while (l_FirstWAD) WX_UnLoadWAD(l_FirstWAD);
  CONS_SetOutputHook(nullptr);
  return 0;
}
