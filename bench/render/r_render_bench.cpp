// Renderer speed: a fixed camera path through a generated map of many
// sectors, drawn at 320x200, 640x400 and 1280x800. Each run also times a
// plain fill of the same frame size and reports how many fills one frame
// costs, so the figure holds on a busy machine. A second scene of 200
// sprites among masked middles times the masked pass against the walls and
// planes of the same frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <cstring>
#include <vector>

#include "play/info.h"
#include "render/r_things.h"
#include "r_world.h"

namespace {

// A 6 x 6 grid of 256-unit rooms, each with its own floor, ceiling, light
// and flats and a pillar in the middle; neighbours meet on two-sided lines,
// so the view shows upper and lower walls and many planes.
wadwriter::Map gridMap() {
  wadwriter::Map m;
  constexpr int n = 6, size = 256;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      wadwriter::MapSector sec;
      sec.floorheight = ((i * 7 + j * 3) % 5) * 12;
      sec.ceilingheight = 128 + ((i * 5 + j * 11) % 4) * 16;
      sec.floorpic = rworld::flatName(20 + (i + j) % 8);
      sec.ceilingpic = (i + j) % 5 == 0 ? "F_SKY1" : rworld::flatName(40 + (i * j) % 8);
      sec.lightlevel = 96 + ((i + 2 * j) % 6) * 24;
      const int s = m.addSector(sec);
      const int x = i * size, y = j * size;
      m.addRect(s, x, y, x + size, y + size, (i + j) & 1 ? "WALL1" : "WALL2");
      const int c = size / 2, p = 24;
      m.addHole(s, {{x + c - p, y + c - p}, {x + c - p, y + c + p}, {x + c + p, y + c + p}, {x + c + p, y + c - p}},
                "WALL3");
    }
  }
  return m;
}

struct Pose {
  int x, y;
  double degrees;
};

// 64 poses on a circle inside the grid, looking along the path.
std::vector<Pose> cameraPath() {
  std::vector<Pose> path;
  for (int k = 0; k < 64; ++k) {
    const double a = k * 2 * M_PI / 64;
    const int x = static_cast<int>(768 + 560 * std::cos(a));
    const int y = static_cast<int>(768 + 560 * std::sin(a));
    path.push_back({x, y, std::fmod(a * 180 / M_PI + 90, 360.0)});
  }
  return path;
}

rworld::World& world() {
  static rworld::World* w = [] {
    auto* made = new rworld::World;
    made->setTextures({rworld::solidTexture("WALL1", 10), rworld::solidTexture("WALL2", 11),
                       {"WALL3", 64, 128, [](int c, int r) { return static_cast<uint8_t>(60 + ((c ^ r) & 15)); }},
                       {"SKY1", 256, 128, [](int c, int) { return static_cast<uint8_t>(100 + c / 16); }}});
    made->setColormap([](int n, int c) { return static_cast<uint8_t>(n < 32 ? (c * (32 - n)) / 32 : 255 - c); });
    made->setMap(gridMap());
    skytexture = 4;
    return made;
  }();
  return *w;
}

void drawFrame(rworld::World& w, const Pose& pose) {
  const Subsector* sub = R_PointInSubsector(pose.x << FRACBITS, pose.y << FRACBITS);
  const int floor = sub && sub->sector ? sub->sector->floorheight >> FRACBITS : 0;
  Player* p = w.placePlayer(pose.x, pose.y, floor + 41, pose.degrees);
  activeylookup = ylookup;
  R_RenderPlayerView(p);
}

void BM_RenderPath(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  rworld::World& w = world();
  w.setMode(width, height);
  const std::vector<Pose> path = cameraPath();
  using Clock = std::chrono::steady_clock;
  size_t frame = 0;
  const auto loopstart = Clock::now();
  for (auto _ : state) {
    drawFrame(w, path[frame++ % path.size()]);
    benchmark::ClobberMemory();
  }
  const double rendered = static_cast<double>(state.iterations());
  const double frameseconds = std::chrono::duration<double>(Clock::now() - loopstart).count() / rendered;

  // The plain fill of the same frame, timed now in the same run.
  int fills = 0;
  const auto start = Clock::now();
  auto elapsed = Clock::duration::zero();
  while (fills < 50 || elapsed < std::chrono::milliseconds(200)) {
    std::memset(w.frame.data(), fills & 255, w.frame.size());
    benchmark::DoNotOptimize(w.frame.data());
    benchmark::ClobberMemory();
    ++fills;
    elapsed = Clock::now() - start;
  }
  const double fillseconds = std::chrono::duration<double>(elapsed).count() / fills;

  state.counters["fps"] = benchmark::Counter(rendered, benchmark::Counter::kIsRate);
  state.counters["fill_fps"] = 1.0 / fillseconds;
  // How many plain fills one rendered frame costs.
  state.counters["fills_per_frame"] = frameseconds / fillseconds;
  state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
}

BENCHMARK(BM_RenderPath)->Args({320, 200})->Args({640, 400})->Args({1280, 800})->Unit(benchmark::kMillisecond);

// ---- The masked pass: 200 sprites and masked middles ---------------------------

// Sprite pictures and a grate patch in an archive of their own.
void loadMaskedArchive() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  wadwriter::Archive a;
  a.marker("S_START");
  // A 48 x 72 figure with see-through gaps, as monsters have.
  std::vector<uint8_t> figure(48 * 72);
  for (int y = 0; y < 72; ++y)
    for (int x = 0; x < 48; ++x) {
      const bool body = std::abs(x - 24) < 10 + (y > 20 && y < 44 ? 8 : 0) && !(y > 48 && std::abs(x - 24) < 3);
      figure[static_cast<size_t>(y * 48 + x)] = body ? static_cast<uint8_t>(80 + (x + y) % 16) : 255;
    }
  a.add("POSSA0", wadwriter::makePatch(48, 72, figure, 24, 72, 255));
  a.marker("S_END");
  std::vector<uint8_t> grate(64 * 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 64; ++x) grate[static_cast<size_t>(y * 64 + x)] = (x % 16 < 4 || y % 16 < 4) ? 70 : 255;
  a.add("GRATEP", wadwriter::makePatch(64, 128, grate, 0, 0, 255));
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("vantor-masked-" + std::to_string(getpid()) + ".wad")).string();
  a.write(path);
  W_LoadWadFile(path.c_str());
  std::remove(path.c_str());
  R_InitSpriteLumps();
  R_InitSprites(sprnames);
}

// Slabs along the view axis split by two-sided lines whose middles are a
// grate (one patch with holes) and a composed solid texture, and 200
// things standing in front of the eye between them.
struct MaskedScene {
  rworld::World w;
  std::vector<MapObject> things;

  MaskedScene() {
    loadMaskedArchive();
    w.setTextures({rworld::solidTexture("WALL1", 10), rworld::solidTexture("GRATE", 70, 64, 128),
                   rworld::solidTexture("SOLIDMID", 12, 64, 64)});
    wadwriter::Map m;
    const int edges[] = {-256, 700, 1100, 1500, 4096};
    for (int i = 0; i + 1 < 5; ++i) {
      wadwriter::MapSector s;
      s.floorheight = 0;
      s.ceilingheight = 160;
      s.floorpic = rworld::flatName(20 + i);
      s.ceilingpic = rworld::flatName(40 + i);
      s.lightlevel = 160;
      m.addRect(m.addSector(s), edges[i], -4096, edges[i + 1], 4096, "WALL1");
    }
    for (auto& line : m.lines) {
      if (line.back < 0) continue;
      const int x = m.vertices[static_cast<size_t>(line.v1)].x;
      const char* mid = x == 1100 ? "SOLIDMID" : "GRATE";
      m.sides[static_cast<size_t>(line.front)].mid = mid;
      m.sides[static_cast<size_t>(line.back)].mid = mid;
    }
    w.setMap(m);
    const int tex = w.textureNum("GRATE");
    const int lump = W_GetNumForName("GRATEP");
    const auto* patch = static_cast<const uint8_t*>(W_CacheLumpNum(lump, PU_STATIC));
    w.blocks[static_cast<size_t>(tex)].assign(patch, patch + W_LumpLength(lump));
    w.cachetable[static_cast<size_t>(tex)] = w.blocks[static_cast<size_t>(tex)].data();
    w.texturedefs[static_cast<size_t>(tex)].resize(sizeof(TextureDef) + sizeof(TexturePatch));
    w.texturetable[static_cast<size_t>(tex)] =
        reinterpret_cast<TextureDef*>(w.texturedefs[static_cast<size_t>(tex)].data());
    textures = w.texturetable.data();
    textures[tex]->patchcount = 1;

    // 20 rows of 10, every one inside the field of view.
    things.resize(200);
    for (int i = 0; i < 20; ++i)
      for (int j = 0; j < 10; ++j) {
        MapObject& t = things[static_cast<size_t>(i * 10 + j)];
        const int x = 200 + i * 60;
        t.x = x << FRACBITS;
        t.y = static_cast<Fixed>((j - 4.5) / 5.0 * 0.7 * x) << FRACBITS;
        t.sprite = SPR_POSS;
        t.height = 56 << FRACBITS;
        t.subsector = R_PointInSubsector(t.x, t.y);
      }
    for (int s = 0; s < numsectors; ++s) sectors[s].thinglist = nullptr;
    for (MapObject& t : things) {
      t.snext = t.subsector->sector->thinglist;
      t.subsector->sector->thinglist = &t;
    }
  }
};

void BM_MaskedPass(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  static MaskedScene* scene = new MaskedScene;
  rworld::World& w = scene->w;
  w.setMode(width, height);
  using Clock = std::chrono::steady_clock;
  Clock::duration solid{}, masked{};
  int drawn = 0;
  for (auto _ : state) {
    Player* p = w.placePlayer(0, 0, 41, 0);
    activeylookup = ylookup;
    R_SetupFrame(p);
    R_ClearClipSegs();
    R_ClearDrawSegs();
    R_ClearPlanes(p);
    R_ClearSprites();
    const auto t0 = Clock::now();
    R_RenderBSPNode(numnodes - 1);
    R_DrawPlanes();
    const auto t1 = Clock::now();
    drawn = static_cast<int>(vissprite_p - vissprites);
    R_DrawMasked();
    const auto t2 = Clock::now();
    viewmobj = nullptr;
    solid += t1 - t0;
    masked += t2 - t1;
    benchmark::ClobberMemory();
  }
  const double n = static_cast<double>(state.iterations());
  const double solidms = std::chrono::duration<double, std::milli>(solid).count() / n;
  const double maskedms = std::chrono::duration<double, std::milli>(masked).count() / n;
  state.counters["sprites"] = drawn;
  state.counters["walls_planes_ms"] = solidms;
  state.counters["masked_ms"] = maskedms;
  // Below 1: the masked pass costs less than the walls and planes.
  state.counters["masked_per_walls_planes"] = maskedms / solidms;
  state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
}

BENCHMARK(BM_MaskedPass)->Args({320, 200})->Args({640, 400})->Args({1280, 800})->Unit(benchmark::kMillisecond);

}  // namespace
