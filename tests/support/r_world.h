// A generated level set straight into the renderer's globals, with
// single-colour (or banded) textures, flats from a small archive and a
// memory screen. Shared by the renderer tests and the renderer benchmark.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bspbuilder.h"
#include "game/d_player.h"
#include "game/g_game.h"
#include "platform/i_util.h"
#include "mapwriter.h"
#include "play/p_mobj.h"
#include "play/p_setup.h"
#include "render/r_bsp.h"
#include "render/r_data.h"
#include "render/r_defs.h"
#include "render/r_draw.h"
#include "render/r_main.h"
#include "render/r_plane.h"
#include "render/r_segs.h"
#include "render/r_sky.h"
#include "core/w_wad.h"
#include "wadwriter.h"
#include "core/z_zone.h"

namespace rworld {

// Flats are named "FC" + the colour in three digits ("FC020"); "F_SKY1" is
// the sky. The archive holding them is written once per program.
inline std::string flatName(int colour) {
  char name[9];
  std::snprintf(name, sizeof name, "FC%03d", colour & 255);
  return name;
}

// Copies a lump name into an 8-byte field, NUL-padded, not terminated when
// eight long.
inline void copyName8(char* field, const std::string& name) {
  std::memset(field, 0, 8);
  std::memcpy(field, name.data(), std::min<size_t>(name.size(), 8));
}

inline void loadFlatArchive() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  if (!l_MainZone) l_MainZone = ZP_NewZone(64u << 20);
  wadwriter::Archive archive;
  archive.marker("F_START");
  for (int c = 0; c < 256; ++c) archive.add(flatName(c), wadwriter::makeFlat(static_cast<uint8_t>(c)));
  archive.add("F_SKY1", wadwriter::makeFlat(0));
  // A 128 x 128 flat of two colour halves (left 7, right 8), for flat sizes.
  wadwriter::Bytes big(128 * 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) big[static_cast<size_t>(y * 128 + x)] = x < 64 ? 7 : 8;
  archive.add("BIG128", big);
  archive.add("SHORT", wadwriter::Bytes(64, 9));  // a flat lump of 64 bytes
  archive.marker("F_END");
  static std::string path = (std::filesystem::temp_directory_path() /
                             ("vantor-rworld-" + std::to_string(getpid()) + ".wad"))
                                .string();
  archive.write(path);
  const char* paths[] = {path.c_str(), nullptr};
  W_InitMultipleFiles(paths);
  std::remove(path.c_str());  // the archive stays open
}

// A wall texture: width x height, pixel(column, row).
struct TextureDesc {
  std::string name;
  int width = 64;
  int height = 64;
  std::function<uint8_t(int, int)> pixel;
};

inline TextureDesc solidTexture(const std::string& name, uint8_t colour, int width = 64, int height = 64) {
  return {name, width, height, [colour](int, int) { return colour; }};
}
// Rows 0 .. height/2 - 1 in `top`, the rest in `bottom`.
inline TextureDesc bandedTexture(const std::string& name, uint8_t top, uint8_t bottom, int height = 64) {
  return {name, 64, height, [=](int, int row) { return row < height / 2 ? top : bottom; }};
}

// Everything a generated level needs, owned here and pointed to by the
// engine's globals while the object lives.
struct World {
  std::vector<Vertex> vertexstore;
  std::vector<Sector> sectorstore;
  std::vector<Side> sidestore;
  std::vector<Line> linestore;
  std::vector<Seg> segstore;
  std::vector<Subsector> subsectorstore;
  std::vector<BspNode> nodestore;
  std::vector<LevelFlat> flatstore;

  std::vector<TextureDesc> texturedescs;
  std::vector<std::vector<uint8_t>> texturedefs;  // TextureDef records
  std::vector<TextureDef*> texturetable;
  std::vector<std::vector<int32_t>> columnofs;
  std::vector<int32_t*> columnofstable;
  std::vector<std::vector<uint8_t>> blocks;
  std::vector<uint8_t*> cachetable;
  std::vector<int32_t> widthmask;
  std::vector<Fixed> heights;
  std::vector<int32_t> translation;

  std::vector<uint8_t> lightmaps;
  std::vector<uint8_t> frame;
  MapObject body{};

  // The memory screen and the players placed here are this world's: the
  // next test finds graphics and player slots as they were before it.
  int savedstarted = graphics_started;
  std::vector<int32_t> savedingame{playeringame, playeringame + MAXPLAYERS};

  World() {
    loadFlatArchive();
    setTextures({});
    setColormap([](int, int c) { return static_cast<uint8_t>(c); });
  }
  ~World() {
    graphics_started = savedstarted;
    std::copy(savedingame.begin(), savedingame.end(), playeringame);
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Light table n maps colour c to map(n, c); 34 tables.
  void setColormap(const std::function<uint8_t(int, int)>& map) {
    lightmaps.assign(34 * 256, 0);
    for (int n = 0; n < 34; ++n)
      for (int c = 0; c < 256; ++c) lightmaps[static_cast<size_t>(n * 256 + c)] = map(n, c);
    colormaps = lightmaps.data();
    numcolormaptables = 34;
    R_InitLightTables();
  }

  // Texture 0 is "no texture"; the descs follow from 1.
  void setTextures(std::vector<TextureDesc> descs) {
    descs.insert(descs.begin(), solidTexture("-", 0));
    texturedescs = descs;
    const size_t n = descs.size();
    texturedefs.assign(n, {});
    texturetable.assign(n, nullptr);
    columnofs.assign(n, {});
    columnofstable.assign(n, nullptr);
    blocks.assign(n, {});
    cachetable.assign(n, nullptr);
    widthmask.assign(n, 0);
    heights.assign(n, 0);
    translation.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
      const TextureDesc& t = descs[i];
      texturedefs[i].assign(sizeof(TextureDef), 0);
      TextureDef* def = reinterpret_cast<TextureDef*>(texturedefs[i].data());
      copyName8(def->name, t.name);
      def->width = static_cast<int16_t>(t.width);
      def->height = static_cast<int16_t>(t.height);
      texturetable[i] = def;
      blocks[i].resize(static_cast<size_t>(t.width * t.height));
      columnofs[i].resize(static_cast<size_t>(t.width));
      for (int c = 0; c < t.width; ++c) {
        columnofs[i][static_cast<size_t>(c)] = c * t.height;
        for (int r = 0; r < t.height; ++r) blocks[i][static_cast<size_t>(c * t.height + r)] = t.pixel(c, r);
      }
      columnofstable[i] = columnofs[i].data();
      cachetable[i] = blocks[i].data();
      int mask = 1;
      while (mask * 2 <= t.width) mask *= 2;
      widthmask[i] = mask - 1;
      heights[i] = t.height << FRACBITS;
      translation[i] = static_cast<int32_t>(i);
    }
    translation[n] = 0;
    numtextures = static_cast<int>(n);
    textures = texturetable.data();
    texturecolumnofs = columnofstable.data();
    texturecache = cachetable.data();
    texturewidthmask = widthmask.data();
    textureheight = heights.data();
    texturetranslation = translation.data();
  }

  int textureNum(const std::string& name) const {
    if (name.empty() || name == "-") return 0;
    for (size_t i = 1; i < texturedescs.size(); ++i)
      if (texturedescs[i].name == name) return static_cast<int>(i);
    return 0;
  }

  int flatNum(const std::string& name) {
    for (size_t i = 0; i < flatstore.size(); ++i)
      if (std::strncmp(flatstore[i].name, name.c_str(), 8) == 0) return static_cast<int>(i);
    LevelFlat f{};
    copyName8(f.name, name);
    f.lumpnum = W_GetNumForName(name.c_str());
    flatstore.push_back(f);
    return static_cast<int>(flatstore.size() - 1);
  }

  // Turns the map into the level globals, with the BSP of our builder.
  void setMap(const wadwriter::Map& m) {
    const wadwriter::bsp::Tree tree = wadwriter::bsp::build(m.vertices, m.lines);
    flatstore.clear();
    flatstore.reserve(512);
    flatNum("F_SKY1");
    vertexstore.clear();
    for (const auto& v : tree.vertices) vertexstore.push_back({v.x << FRACBITS, v.y << FRACBITS});
    sectorstore.assign(m.sectors.size(), Sector{});
    for (size_t i = 0; i < m.sectors.size(); ++i) {
      const auto& s = m.sectors[i];
      Sector& d = sectorstore[i];
      d.floorheight = s.floorheight << FRACBITS;
      d.ceilingheight = s.ceilingheight << FRACBITS;
      d.floorpic = static_cast<int16_t>(flatNum(s.floorpic));
      d.ceilingpic = static_cast<int16_t>(flatNum(s.ceilingpic));
      d.lightlevel = static_cast<int16_t>(s.lightlevel);
      d.special = static_cast<int16_t>(s.special);
      d.tag = static_cast<int16_t>(s.tag);
      d.heightsec = -1;
      d.floorlightsec = d.ceilinglightsec = -1;
      d.bottommap = d.midmap = d.topmap = -1;
      d.prevsec = d.nextsec = -1;
    }
    sidestore.assign(m.sides.size(), Side{});
    for (size_t i = 0; i < m.sides.size(); ++i) {
      const auto& s = m.sides[i];
      Side& d = sidestore[i];
      d.textureoffset = s.xoffset << FRACBITS;
      d.rowoffset = s.yoffset << FRACBITS;
      d.toptexture = static_cast<int16_t>(textureNum(s.top));
      d.bottomtexture = static_cast<int16_t>(textureNum(s.bottom));
      d.midtexture = static_cast<int16_t>(textureNum(s.mid));
      d.sector = &sectorstore[static_cast<size_t>(s.sector)];
    }
    linestore.assign(m.lines.size(), Line{});
    for (size_t i = 0; i < m.lines.size(); ++i) {
      const auto& l = m.lines[i];
      Line& d = linestore[i];
      d.v1 = &vertexstore[static_cast<size_t>(l.v1)];
      d.v2 = &vertexstore[static_cast<size_t>(l.v2)];
      d.dx = d.v2->x - d.v1->x;
      d.dy = d.v2->y - d.v1->y;
      d.flags = static_cast<int16_t>(l.flags);
      d.special = static_cast<int16_t>(l.special);
      d.tag = static_cast<int16_t>(l.tag);
      d.sidenum[0] = static_cast<int32_t>(l.front);
      d.sidenum[1] = static_cast<int32_t>(l.back);
      d.frontsector = l.front >= 0 ? sidestore[static_cast<size_t>(l.front)].sector : nullptr;
      d.backsector = l.back >= 0 ? sidestore[static_cast<size_t>(l.back)].sector : nullptr;
    }
    segstore.assign(tree.segs.size(), Seg{});
    for (size_t i = 0; i < tree.segs.size(); ++i) {
      const auto& s = tree.segs[i];
      Seg& d = segstore[i];
      Line& line = linestore[static_cast<size_t>(s.line)];
      d.v1 = &vertexstore[static_cast<size_t>(s.v1)];
      d.v2 = &vertexstore[static_cast<size_t>(s.v2)];
      d.side = s.side;
      d.offset = s.offset << FRACBITS;
      d.angle = static_cast<Angle>(s.angle) << 16;
      d.linedef = &line;
      d.sidedef = &sidestore[static_cast<size_t>(line.sidenum[s.side])];
      d.frontsector = d.sidedef->sector;
      const int other = line.sidenum[s.side ^ 1];
      d.backsector = (line.flags & ML_TWOSIDED) && other >= 0 ? sidestore[static_cast<size_t>(other)].sector : nullptr;
    }
    subsectorstore.assign(tree.subsectors.size(), Subsector{});
    for (size_t i = 0; i < tree.subsectors.size(); ++i) {
      const auto& s = tree.subsectors[i];
      Subsector& d = subsectorstore[i];
      d.numlines = static_cast<int32_t>(s.numsegs);
      d.firstline = static_cast<int32_t>(s.firstseg);
      d.sector = segstore[static_cast<size_t>(s.firstseg)].frontsector;
    }
    nodestore.assign(tree.nodes.size(), BspNode{});
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
      const auto& n = tree.nodes[i];
      BspNode& d = nodestore[i];
      d.x = n.x << FRACBITS;
      d.y = n.y << FRACBITS;
      d.dx = n.dx << FRACBITS;
      d.dy = n.dy << FRACBITS;
      for (int c = 0; c < 2; ++c) {
        for (int k = 0; k < 4; ++k) d.bbox[c][k] = n.bbox[c][k] << FRACBITS;
        d.children[c] = n.children[c];
      }
    }
    numvertexes = static_cast<int>(vertexstore.size());
    vertexes = vertexstore.data();
    numsectors = static_cast<int>(sectorstore.size());
    sectors = sectorstore.data();
    numsides = static_cast<int>(sidestore.size());
    sides = sidestore.data();
    numlines = static_cast<int>(linestore.size());
    lines = linestore.data();
    numsegs = static_cast<int>(segstore.size());
    segs = segstore.data();
    numsubsectors = static_cast<int>(subsectorstore.size());
    subsectors = subsectorstore.data();
    numnodes = static_cast<int>(nodestore.size());
    nodes = nodestore.data();
    numlevelflats = static_cast<int>(flatstore.size());
    levelflats = flatstore.data();
    skyflatnum = 0;
  }

  // A memory screen of the mode and the renderer's buffers for it.
  void setMode(int width, int height, int splitscreen = 0, int viewsize = 11) {
    frame.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    vid.width = width;
    vid.height = height;
    vid.pitch = width;
    vid.buffer = frame.data();
    vid.bytesperpixel = 1;
    vid.floatscaley = static_cast<float>(height) / 200.0f;
    vid.floatscalex = static_cast<float>(width) / 320.0f;
    screens[0] = frame.data();
    graphics_started = 1;
    R_ReclassBuffers(width, height);
    R_RecalcFuzzOffsets();
    colfunc = basecolfunc = R_DrawColumn_8;
    spanfunc = basespanfunc = R_DrawSpan_8;
    cv_splitscreen.value = splitscreen;
    cv_viewsize.value = viewsize;
    cv_playersprites.value = 0;
    R_ExecuteSetViewSize();
    R_SetupSkyDraw();
  }

  // Puts player slot 0 at (x, y), eye height z, facing `angle` degrees.
  Player* placePlayer(int x, int y, int z, double degrees, int slot = 0) {
    static MapObject bodies[MAXPLAYERS];
    MapObject& mo = bodies[slot];
    mo = MapObject{};
    mo.x = x << FRACBITS;
    mo.y = y << FRACBITS;
    mo.angle = static_cast<Angle>(static_cast<int64_t>(degrees / 360.0 * 4294967296.0));
    mo.subsector = R_PointInSubsector(mo.x, mo.y);
    if (mo.subsector && mo.subsector->sector) mo.z = mo.subsector->sector->floorheight;
    Player& p = players[slot];
    p = Player{};
    p.mo = &mo;
    p.viewz = z << FRACBITS;
    playeringame[slot] = 1;
    for (int i = 0; i < 4; ++i)
      if (consoleplayer[i] == slot) {
        localangle[i] = mo.angle;
        localaiming[i] = 0;
      }
    return &p;
  }

  // Draws the player's view into the row table, after filling the screen
  // with `background` so that unset pixels show.
  void render(Player* p, uint8_t** rows = nullptr, int background = 255, bool clear = true) {
    if (clear) std::memset(frame.data(), background, frame.size());
    activeylookup = rows ? rows : ylookup;
    R_RenderPlayerView(p);
  }

  uint8_t pixel(int x, int y) const { return frame[static_cast<size_t>(y) * static_cast<size_t>(vid.width) + x]; }
};

}  // namespace rworld
