// The renderer on a map of the size published maps reach (20,000 lines,
// 5,000 sectors of varied heights and lights, open views over hundreds of
// platforms): a fixed camera path at 320x200, 640x400, 1280x1024 and
// 1920x1080, with the time of each pass of a frame (the view set-up and
// clearing, the BSP walk with the walls it draws, the planes, the masked
// pass), per frame and per pixel, and the ratio to a plain fill of the
// frame measured in the same run. The map's 1,000 things stand in it as
// sprites of their spawn frames, so the masked pass draws the hundreds in
// view. Presenting is timed by i_video_bench.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "bigmap.h"
#include "play/info.h"
#include "r_world.h"
#include "render/r_things.h"

namespace {

// The things of the map as the renderer sees them: bodies in their spawn
// frame, linked into their sectors' lists.
std::deque<MapObject> thingstore;

int typeForEditorNumber(int number) {
  for (int i = 0; i < NUMMOBJTYPES; ++i)
    if (mobjinfo[i].brakednum == number) return i;
  return -1;
}

// Pictures for every sprite the things show (frames A to the spawn frame,
// one view each), with transparent columns at the sides and a hole in the
// middle so that the masked columns have several posts; then the things.
void spawnThings(const wadwriter::Map& map) {
  std::set<int> shown;
  std::vector<std::pair<const wadwriter::MapThingDef*, int>> placed;
  for (const auto& t : map.things) {
    const int type = typeForEditorNumber(t.type);
    if (type < 0) continue;
    const StateDef& st = states[mobjinfo[type].spawnstate];
    if (st.sprite < 0 || st.sprite >= NUMSPRITES) continue;
    shown.insert(st.sprite);
    placed.emplace_back(&t, type);
  }
  wadwriter::Archive a;
  a.marker("S_START");
  for (int sprite : shown) {
    const int w = 32, h = 56;
    std::vector<uint8_t> pixels(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool clear = x < 3 || x >= w - 3 || (y > h / 3 && y < h / 2 && x > w / 3 && x < 2 * w / 3);
        pixels[static_cast<size_t>(y * w + x)] = clear ? 255 : static_cast<uint8_t>(100 + sprite % 50 + (x + y) % 7);
      }
    const wadwriter::Bytes patch = wadwriter::makePatch(w, h, pixels, w / 2, h, 255);
    for (int frame = 0; frame < 8; ++frame)
      a.add(std::string(sprnames[sprite]) + static_cast<char>('A' + frame) + "0", patch);
  }
  a.marker("S_END");
  const std::string path =
      (std::filesystem::temp_directory_path() / ("vantor-bigmap-" + std::to_string(getpid()) + ".wad")).string();
  a.write(path);
  W_LoadWadFile(path.c_str());
  std::remove(path.c_str());  // the archive stays open
  R_InitSpriteLumps();
  R_InitSprites(sprnames);

  for (const auto& [t, type] : placed) {
    const MapObjectInfo& info = mobjinfo[type];
    const StateDef& st = states[info.spawnstate];
    MapObject& mo = thingstore.emplace_back();
    mo.x = t->x << FRACBITS;
    mo.y = t->y << FRACBITS;
    mo.angle = static_cast<Angle>(static_cast<int64_t>(t->angle / 45) * 0x20000000LL);
    mo.type = type;
    mo.sprite = st.sprite;
    mo.frame = st.frame;
    mo.flags = static_cast<uint32_t>(info.flags);
    mo.radius = info.radius;
    mo.height = info.height;
    mo.subsector = R_PointInSubsector(mo.x, mo.y);
    Sector* sec = mo.subsector ? mo.subsector->sector : nullptr;
    if (!sec) continue;
    mo.z = sec->floorheight;
    mo.snext = sec->thinglist;
    sec->thinglist = &mo;
  }
}

rworld::World& world() {
  static rworld::World* w = [] {
    auto* made = new rworld::World;
    made->setTextures({rworld::solidTexture("WALL1", 10),
                       {"WALL2", 64, 128, [](int c, int r) { return static_cast<uint8_t>(60 + ((c ^ r) & 15)); }},
                       rworld::bandedTexture("WALL3", 30, 90),
                       {"SKY1", 256, 128, [](int c, int) { return static_cast<uint8_t>(100 + c / 16); }}});
    made->setColormap([](int n, int c) { return static_cast<uint8_t>(n < 32 ? (c * (32 - n)) / 32 : 255 - c); });
    wadwriter::BigMapSize size;
    size.walls = {"WALL1", "WALL2", "WALL3"};
    size.flats.clear();
    for (int i = 0; i < 12; ++i) size.flats.push_back(rworld::flatName(20 + 9 * i));
    const wadwriter::Map map = wadwriter::makeBigMap(size);
    made->setMap(map);
    spawnThings(map);
    skytexture = 4;
    return made;
  }();
  return *w;
}

struct Pose {
  int x, y;
  double degrees;
};

// 48 poses on a wide circle over the grid, looking across it.
std::vector<Pose> cameraPath() {
  std::vector<Pose> path;
  const wadwriter::BigMapSize size;
  const double cx = size.columns * size.cell / 2.0, cy = size.rows * size.cell / 2.0;
  for (int k = 0; k < 48; ++k) {
    const double a = k * 2 * M_PI / 48;
    // Between the platforms: a room's corner area.
    const int x = static_cast<int>((cx + 0.8 * cx * std::cos(a)) / size.cell) * size.cell + size.cell / 8;
    const int y = static_cast<int>((cy + 0.8 * cy * std::sin(a)) / size.cell) * size.cell + size.cell / 8;
    path.push_back({x, y, std::fmod(a * 180 / M_PI + 135, 360.0)});
  }
  return path;
}

using Clock = std::chrono::steady_clock;

void BM_BigMapPasses(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  rworld::World& w = world();
  w.setMode(width, height);
  const std::vector<Pose> path = cameraPath();
  double setup = 0, bsp = 0, planes = 0, masked = 0, worst = 0;
  double subsectorsum = 0, wallsum = 0, planesum = 0, spritesum = 0, thingsum = 0;
  size_t frame = 0;
  std::vector<double> posetime(path.size(), 0.0);
  std::vector<int> posecount(path.size(), 0);
  for (auto _ : state) {
    const size_t poseindex = frame++ % path.size();
    const Pose& pose = path[poseindex];
    const Subsector* sub = R_PointInSubsector(pose.x << FRACBITS, pose.y << FRACBITS);
    const int floor = sub && sub->sector ? sub->sector->floorheight >> FRACBITS : 0;
    Player* p = w.placePlayer(pose.x, pose.y, floor + 41, pose.degrees);
    activeylookup = ylookup;
    const auto t0 = Clock::now();
    R_SetupFrame(p);
    R_ClearClipSegs();
    R_ClearDrawSegs();
    R_ClearPlanes(p);
    R_ClearSprites();
    const auto t1 = Clock::now();
    R_RenderBSPNode(numnodes - 1);
    const auto t2 = Clock::now();
    R_DrawPlanes();
    const auto t3 = Clock::now();
    R_DrawMasked();
    const auto t4 = Clock::now();
    benchmark::ClobberMemory();
    subsectorsum += sscount;
    wallsum += static_cast<double>(ds_p - drawsegs);
    spritesum += static_cast<double>(vissprite_p - vissprites);
    // Things in the sectors the walk reached and in front of the eye within
    // the angle a sprite is projected in: the view holds at most
    // MAXVISSPRITES of them.
    for (const MapObject& mo : thingstore) {
      if (!mo.subsector || !mo.subsector->sector || mo.subsector->sector->validcount != validcount) continue;
      const int64_t tz = static_cast<int64_t>(FixedMul(mo.x - viewx, viewcos)) + FixedMul(mo.y - viewy, viewsin);
      const int64_t tx = static_cast<int64_t>(FixedMul(mo.x - viewx, viewsin)) - FixedMul(mo.y - viewy, viewcos);
      thingsum += tz >= 4 * FRACUNIT && (tx < 0 ? -tx : tx) <= 4 * tz;
    }
    for (Visplane* chain : visplanes)
      for (Visplane* pl = chain; pl; pl = pl->next) planesum += pl->minx <= pl->maxx;
    setup += std::chrono::duration<double>(t1 - t0).count();
    bsp += std::chrono::duration<double>(t2 - t1).count();
    planes += std::chrono::duration<double>(t3 - t2).count();
    masked += std::chrono::duration<double>(t4 - t3).count();
    worst = std::max(worst, std::chrono::duration<double>(t4 - t0).count());
    posetime[poseindex] += std::chrono::duration<double>(t4 - t0).count();
    ++posecount[poseindex];
  }
  const double frames = static_cast<double>(state.iterations());
  const double total = (setup + bsp + planes + masked) / frames;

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
  const double fill = std::chrono::duration<double>(elapsed).count() / fills;
  // Every pose drawn once more into a cleared frame, hashed: the same
  // figure before and after a change shows the change keeps the pixels.
  uint32_t checksum = 2166136261u;
  for (const Pose& pose : path) {
    const Subsector* sub = R_PointInSubsector(pose.x << FRACBITS, pose.y << FRACBITS);
    const int floor = sub && sub->sector ? sub->sector->floorheight >> FRACBITS : 0;
    w.render(w.placePlayer(pose.x, pose.y, floor + 41, pose.degrees), nullptr, 0);
    for (uint8_t b : w.frame) checksum = (checksum ^ b) * 16777619u;
  }
  state.counters["checksum"] = checksum;
  const double pixels = static_cast<double>(width) * height;
  state.counters["frame_ms"] = total * 1e3;
  state.counters["ns_per_pixel"] = total * 1e9 / pixels;
  state.counters["setup_%"] = 100 * setup / frames / total;
  state.counters["bsp_walls_ms"] = bsp / frames * 1e3;
  state.counters["planes_ms"] = planes / frames * 1e3;
  state.counters["masked_ms"] = masked / frames * 1e3;
  // The slowest frame, and the view slowest on average over its frames
  // (what a machine busy with other work disturbs less).
  state.counters["worst_per_mean"] = worst / total;
  double worstview = 0;
  for (size_t i = 0; i < path.size(); ++i)
    if (posecount[i]) worstview = std::max(worstview, posetime[i] / posecount[i]);
  state.counters["worst_view_per_mean"] = worstview / total;
  state.counters["fills_per_frame"] = total / fill;
  state.counters["subsectors"] = subsectorsum / frames;
  state.counters["wall_ranges"] = wallsum / frames;
  state.counters["planes"] = planesum / frames;
  state.counters["sprites"] = spritesum / frames;
  state.counters["things_in_view"] = thingsum / frames;
  state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
}

BENCHMARK(BM_BigMapPasses)
    ->Args({320, 200})
    ->Args({640, 400})
    ->Args({1280, 1024})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);

}  // namespace
