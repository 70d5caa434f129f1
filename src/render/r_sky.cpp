// The sky: texture, placement and drawer of the level's sky planes.
#include "render/r_sky.h"

#include "render/r_data.h"
#include "render/r_main.h"
#include "core/v_video.h"
#include "core/w_wad.h"
#include "core/z_zone.h"

// Chooses how the sky is drawn from the height of its texture's tallest patch: R_SetupSkyDraw
// picks the drawer and middle row once skytexture is set, then R_SetSkyScale derives skyscale from
// that middle and pspriteyscale, so the scale must be set again whenever pspriteyscale changes.
int32_t skytexture = 0;
Fixed skytexturemid = 100 * FRACUNIT;
Fixed skyscale;
int skymode;
DrawFunc skycolfunc = R_DrawColumn_8;

void R_InitSkyMap() {}

namespace {

// Rows of the tallest patch of a texture, read from the patch headers.
int tallestPatch(int texture) {
  if (texture < 0 || texture >= numtextures || !textures || !textures[texture]) return 0;
  const TextureDef* def = textures[texture];
  int tallest = 0;
  for (int i = 0; i < def->patchcount; ++i) {
    const int lump = def->patches[i].patch;
    if (lump < 0 || W_LumpLength(lump) < static_cast<int>(sizeof(int16_t) * 2)) continue;
    const Patch* patch = static_cast<const Patch*>(W_CacheLumpNum(lump, PU_CACHE));
    if (patch && patch->height > tallest) tallest = patch->height;
  }
  return tallest;
}

}  // namespace

void R_SetupSkyDraw() {
  if (tallestPatch(skytexture) > 128) {
    skytexturemid = 200 * FRACUNIT;
    skymode = 1;
    skycolfunc = R_DrawSkyColumn_8;
  } else {
    skytexturemid = 100 * FRACUNIT;
    skymode = 0;
    skycolfunc = R_DrawColumn_8;
  }
  R_SetSkyScale();
}

void R_SetSkyScale() {
  // A zero scale cannot be a divisor, so fixed large steps stand in for the quotient.
  if (pspriteyscale == 0) {
    skyscale = skytexturemid > 100 * FRACUNIT ? 0x7fffffff : 0x3fffffff;
    return;
  }
  const Fixed scale = FixedDiv(FRACUNIT, pspriteyscale);
  // With pspriteyscale at 1.0 a tall sky steps 1.0 and a normal one 0.5.
  skyscale = skytexturemid > 100 * FRACUNIT ? scale : scale >> 1;
}
