// Damaged pictures: a patch is checked once as when it is cached, then drawn
// at several scales and flags; the same bytes read as a raw picture are only
// drawn when their pixels fit.
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/i_util.h"
#include "core/v_video.h"

namespace {

constexpr int kWidth = 640, kHeight = 400;

void SetScale(double scale) {
  vid.fixscalex = vid.fixscaley = static_cast<Fixed>(scale * 65536);
  vid.intscalex = vid.intscaley = static_cast<int>(scale);
  vid.floatscalex = vid.floatscaley = static_cast<float>(scale);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<uint8_t[]> buffer(new uint8_t[kWidth * kHeight * 4]);
  vid.width = kWidth;
  vid.height = kHeight;
  vid.bytesperpixel = 1;
  vid.buffer = buffer.get();
  for (int i = 0; i < 5; i++) screens[i] = buffer.get() + static_cast<size_t>(kWidth) * kHeight * i;
  graphics_started = 1;

  // An exact-size copy, so reading past the lump is caught.
  std::unique_ptr<uint8_t[]> lump(new uint8_t[size ? size : 1]);
  if (size) std::memcpy(lump.get(), data, size);
  if (size >= 8) {
    const Pic* pic = reinterpret_cast<const Pic*>(lump.get());
    const int64_t need = 8 + int64_t{pic->width > 0 ? pic->width : 0} * (pic->height > 0 ? pic->height : 0);
    if (need <= static_cast<int64_t>(size)) {
      SetScale(2.0);
      V_BlitScalePic(-3, -5, 0, pic);
      V_BlitScalePic(600, 390, 1, pic);
    }
  }
  V_CheckPatch(lump.get(), size, "FUZZ");
  if (size < 8) return 0;
  const Patch* patch = reinterpret_cast<const Patch*>(lump.get());
  const double scales[] = {1.0, 2.0, 2.5, 0.0};
  for (double s : scales) {
    SetScale(s);
    V_DrawPatchEx(0, 0, 0, patch, nullptr);
    V_DrawPatchEx(VEX_HFLIP | VEX_VFLIP | VEX_SCREEN1, 310, 190, patch, nullptr);
    V_DrawScaledPatch(160, 100, V_NOSCALESTART, patch);
    V_DrawScaledPatch(5, 5, V_NOSCALEPATCH, patch);
  }
  return 0;
}
