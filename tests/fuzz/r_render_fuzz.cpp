// Drawing whole maps: the input holds an eye (x, y, z and angle as four
// little-endian 16-bit values) and then the ten map lumps (THINGS to
// BLOCKMAP), each as a 32-bit length and its bytes. Every map the level
// loader accepts is drawn from that eye and from its first four vertices;
// nothing may crash, read out of bounds or hang, whatever the geometry. The
// view is a window of half the screen's width, as a player's smaller view
// size gives it: the drawing takes the same paths at any size, and a
// quarter of the columns and spans leaves time for more maps.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/d_main.h"
#include "game/d_player.h"
#include "game/g_game.h"
#include "platform/i_system.h"
#include "platform/i_util.h"
#include "mapwriter.h"
#include "play/p_mobj.h"
#include "play/p_setup.h"
#include "render/r_data.h"
#include "render/r_draw.h"
#include "render/r_main.h"
#include "render/r_point.h"
#include "render/r_sky.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "scratch.h"

namespace {

struct Fatal {};

[[noreturn]] void throwFatal(const char*) { throw Fatal{}; }

std::string archivePath;
std::vector<uint8_t> screen(320 * 200);
std::vector<uint8_t> lightmaps(34 * 256);

wadwriter::Archive resources() {
  wadwriter::Archive a;
  wadwriter::addTextures(a, {"WALL", "SKY1"}, 8, 8);
  a.marker("F_START");
  for (const char* f : {"FLOOR", "CEIL", "F_SKY1"}) a.add(f, wadwriter::makeFlat(4, 8));
  a.marker("F_END");
  return a;
}

int read16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

void drawFrom(Fixed x, Fixed y, Fixed z, Angle angle) {
  static MapObject body;
  body = MapObject{};
  body.x = x;
  body.y = y;
  body.angle = angle;
  body.subsector = R_PointInSubsector(x, y);
  players[0] = Player{};
  players[0].mo = &body;
  players[0].viewz = z;
  playeringame[0] = 1;
  localangle[0] = angle;
  activeylookup = ylookup;
  R_RenderPlayerView(&players[0]);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  I_SetErrorHook(throwFatal);
  Z_Init();
  gamemode = 2;
  archivePath = fuzzscratch::file("level.wad");
  for (int n = 0; n < 34; ++n)
    for (int c = 0; c < 256; ++c) lightmaps[static_cast<size_t>(n * 256 + c)] = static_cast<uint8_t>(c ^ n);
  vid.width = 320;
  vid.height = 200;
  vid.buffer = screen.data();
  vid.bytesperpixel = 1;
  vid.floatscaley = 1.0f;
  screens[0] = screen.data();
  graphics_started = 1;
  R_ReclassBuffers(320, 200);
  colfunc = basecolfunc = R_DrawColumn_8;
  spanfunc = basespanfunc = R_DrawSpan_8;
  cv_viewsize.value = 5;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const Fixed eyex = read16(data) << FRACBITS;
  const Fixed eyey = read16(data + 2) << FRACBITS;
  const Fixed eyez = read16(data + 4) << FRACBITS;
  const Angle eyeangle = static_cast<Angle>(data[6] | data[7] << 8) << 16;
  wadwriter::MapLumps l;
  wadwriter::unpackMapLumps(data + 8, size - 8, l);
  wadwriter::Archive a = resources();
  wadwriter::addMapLumps(a, "MAP01", l);
  if (!a.write(archivePath)) return 0;
  W_Shutdown();
  try {
    if (P_SetupLevel(1, 1, 0, archivePath.c_str()) != 1) return 0;
    colormaps = lightmaps.data();
    numcolormaptables = 34;
    // The light tables and the view size depend on nothing a map holds.
    static const bool viewReady = [] {
      R_InitLightTables();
      R_ExecuteSetViewSize();
      return true;
    }();
    (void)viewReady;
    R_SetupSkyDraw();
    drawFrom(eyex, eyey, eyez, eyeangle);
    // From just inside the first vertices, looking four ways.
    for (int i = 0; i < numvertexes && i < 4; ++i)
      drawFrom(vertexes[i].x + FRACUNIT, vertexes[i].y + FRACUNIT, 41 * FRACUNIT,
               static_cast<Angle>(i) * ANG90 + ANG45 / 3);
  } catch (const Fatal&) {
  }
  return 0;
}
