// Textures, flats, light tables and marker ranges read from test archives.
#include "render/r_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/d_vdf.h"
#include "harness.h"
#include "platform/i_system.h"
#include "render/r_defs.h"
#include "render/r_sky.h"
#include "core/w_wad.h"
#include "wadwriter.h"
#include "core/z_zone.h"

namespace {

using wadwriter::Archive;
using wadwriter::Bytes;

// The x and y give the patch's top-left corner within the texture and may be negative. The pname
// is an index into the list given to PatchNames, not a lump number.
struct PatchRef {
  int x, y, pname;
};
// Patches are written in list order, and that order matters: where two overlap, the later one
// shows.
struct TexLayout {
  std::string name;
  int width, height;
  std::vector<PatchRef> patches;
};

// Builds a PNAMES lump: a 32-bit count, then the names. A texture refers to a patch by its
// position here, so the order of the names must match the pname values used in the layouts.
Bytes PatchNames(const std::vector<std::string>& names) {
  Bytes b;
  wadwriter::put32(b, static_cast<int64_t>(names.size()));
  for (const auto& n : names) wadwriter::putName8(b, n);
  return b;
}

// Builds a TEXTURE1 or TEXTURE2 lump: a count, a table of offsets, then one record per texture.
// The records are collected first because each offset depends on the sizes of the records before
// it.
Bytes TextureLump(const std::vector<TexLayout>& texs) {
  Bytes b;
  wadwriter::put32(b, static_cast<int64_t>(texs.size()));
  // Offsets count from the start of the lump, so the first record lies just past the count and the
  // table. With two textures of one patch each it starts at 4 + 8 = 12, and the second at 12 + 22
  // + 10 = 44.
  size_t at = 4 + 4 * texs.size();
  std::vector<Bytes> records;
  for (const auto& t : texs) {
    Bytes r;
    wadwriter::putName8(r, t.name);
    wadwriter::put32(r, 0);
    wadwriter::put16(r, t.width);
    wadwriter::put16(r, t.height);
    wadwriter::put32(r, 0);
    wadwriter::put16(r, static_cast<int>(t.patches.size()));
    // Each patch takes ten bytes in the record, five 16-bit values. The bad directory test relies
    // on this when it cuts four bytes off the end.
    for (const auto& p : t.patches) {
      wadwriter::put16(r, p.x);
      wadwriter::put16(r, p.y);
      wadwriter::put16(r, p.pname);
      wadwriter::put16(r, 1);
      wadwriter::put16(r, 0);
    }
    wadwriter::put32(b, static_cast<int64_t>(at));
    at += r.size();
    records.push_back(r);
  }
  for (const auto& r : records) b.insert(b.end(), r.begin(), r.end());
  return b;
}

// Pixels of a w x h picture where pixel (x, y) = base + x * 16 + y.
Bytes Numbered(int w, int h, int base, int transparentrow = -1) {
  // The pixels are stored row by row, and each value tells which patch pixel it came from: with
  // base 100, column 2 row 3 is 100 + 32 + 3 = 135. Values wrap at 256.
  std::vector<uint8_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) px[y * w + x] = y == transparentrow ? 0 : static_cast<uint8_t>(base + x * 16 + y);
  // Value 0 is declared see-through just when a row was asked for; otherwise -1 is passed. With a
  // see-through row, the base must keep every other pixel from becoming 0, or more holes would
  // appear.
  return wadwriter::makePatch(w, h, px, 0, 0, transparentrow >= 0 ? 0 : -1);
}

// Loads the archives afresh for one test and drops them afterwards.
struct Archives {
  // Members are destroyed after the destructor's body, so the archives are shut down before the
  // directory holding their files goes away.
  harness::TempDir dir;
  explicit Archives(const std::vector<Archive>& archives) {
    if (!l_MainZone) l_MainZone = ZP_NewZone(64 << 20);
    // Dropping what was loaded before lets a test build a second Archives while the first is still
    // in scope. The new one replaces the old, and the shutdowns at the end then simply follow one
    // another.
    W_Shutdown();
    // Load order is age: the last archive in the list is the newest, which the tests on equal
    // names depend on.
    for (size_t i = 0; i < archives.size(); i++) {
      const std::string path = dir.file("a" + std::to_string(i) + ".wad");
      EXPECT_TRUE(archives[i].write(path));
      EXPECT_GE(W_LoadWadFile(path.c_str()), 0) << path;
    }
  }
  ~Archives() { W_Shutdown(); }
};

// The patches may be fewer than the names or in another order, since they are found by name. The
// archive comes back unwritten, so a test can still add lumps to it.
Archive BaseArchive(const std::vector<TexLayout>& tex1, const std::vector<std::string>& pnames,
                    const std::vector<std::pair<std::string, Bytes>>& patches) {
  Archive a;
  a.magic = "IWAD";
  a.add("PNAMES", PatchNames(pnames));
  a.add("TEXTURE1", TextureLump(tex1));
  for (const auto& p : patches) a.add(p.first, p.second);
  return a;
}

// Returns a copy rather than the pointer, so the pixels can still be compared after the zone has
// purged the texture. The length is the height held in the loaded texture, which can differ from
// the one in the lump.
std::vector<uint8_t> Column(int texture, int column) {
  const uint8_t* c = R_GetColumn(texture, column);
  return std::vector<uint8_t>(c, c + textures[texture]->height);
}

// PA covers columns 0 to 3 in full height, and PB covers columns 2 to 5 in rows 2 to 5. The
// columns therefore show PA alone, PB over PA, PB alone, and nothing.
TEST(Textures, LaterPatchWinsAndUncoveredRowsStayZero) {
  Archives wads({BaseArchive({{"MIXED", 8, 8, {{0, 0, 0}, {2, 2, 1}}}}, {"PA", "PB"},
                             {{"PA", wadwriter::makeSolidPatch(4, 8, 10)}, {"PB", wadwriter::makeSolidPatch(4, 4, 20)}})});
  R_LoadTextures();
  texturememory = 0;
  ASSERT_EQ(numtextures, 1);
  const std::vector<uint8_t> expect[8] = {
      {10, 10, 10, 10, 10, 10, 10, 10}, {10, 10, 10, 10, 10, 10, 10, 10}, {10, 10, 20, 20, 20, 20, 10, 10},
      {10, 10, 20, 20, 20, 20, 10, 10}, {0, 0, 20, 20, 20, 20, 0, 0},     {0, 0, 20, 20, 20, 20, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 0},         {0, 0, 0, 0, 0, 0, 0, 0}};
  for (int x = 0; x < 8; x++) EXPECT_EQ(Column(0, x), expect[x]) << "column " << x;
  // Four bytes for each of 8 columns plus one for each of 64 pixels, 96 in all. Reading eight
  // columns must add this once, so the texture is composed on the first read and kept.
  EXPECT_EQ(texturememory, 8 * 4 + 8 * 8);
}

// With its origin at (-2, -3), the patch shows its pixel (2, 3) at the texture's corner. Its six
// rows end after three texture rows, so the fourth stays 0, and texture column 2 would need patch
// column 4, which does not exist.
TEST(Textures, NegativeOriginsAndTallPatchesAreClipped) {
  Archives wads({BaseArchive({{"CLIP", 4, 4, {{-2, -3, 0}}}, {"LOW", 2, 4, {{0, 2, 0}}}}, {"NUM"},
                             {{"NUM", Numbered(4, 6, 100)}})});
  R_LoadTextures();
  // Texture column 0 shows patch column 2 from its row 3 on.
  EXPECT_EQ(Column(0, 0), (std::vector<uint8_t>{100 + 32 + 3, 100 + 32 + 4, 100 + 32 + 5, 0}));
  EXPECT_EQ(Column(0, 1), (std::vector<uint8_t>{100 + 48 + 3, 100 + 48 + 4, 100 + 48 + 5, 0}));
  EXPECT_EQ(Column(0, 2), (std::vector<uint8_t>{0, 0, 0, 0}));
  // Placed two rows down, a 6-row patch is cut at the texture's bottom.
  EXPECT_EQ(Column(1, 1), (std::vector<uint8_t>{0, 0, 100 + 16, 100 + 17}));
}

// Two patches are used because a texture made of a single full patch may be served from the patch
// itself and never fill a cache slot.
TEST(Textures, PurgedTextureIsComposedAgain) {
  Archives wads({BaseArchive({{"TWO", 4, 6, {{0, 0, 0}, {1, 1, 1}}}}, {"NA", "NB"},
                             {{"NA", Numbered(4, 6, 10)}, {"NB", Numbered(2, 2, 200)}})});
  R_LoadTextures();
  const auto before = Column(0, 2);
  EXPECT_NE(texturecache[0], nullptr);
  // Frees every block whose tag is in the purgeable range, as the zone may do when it needs room.
  Z_FreeTags(PU_PURGELEVEL, PU_MAXPURGELEVEL);
  EXPECT_EQ(texturecache[0], nullptr) << "the zone clears the cache slot";
  EXPECT_EQ(Column(0, 2), before);
  // NB sits at (1, 1), so texture column 2, row 1 is its column 1, row 0: 200 + 16 = 216.
  EXPECT_EQ(Column(0, 2)[1], 200 + 16 + 0);
}

// A lone patch can stand in for the texture when each column is one post covering the full height.
// The other three textures break that in turn: by a hole, by a shift down, and by being wider than
// the patch.
TEST(Textures, OnePatchShortcutOnlyForFullHeightPosts) {
  const Bytes full = Numbered(4, 8, 1);
  const Bytes holed = Numbered(4, 8, 1, 3);  // row 3 see-through: two posts per column
  Archives wads({BaseArchive({{"FULL", 4, 8, {{0, 0, 0}}},
                              {"HOLED", 4, 8, {{0, 0, 1}}},
                              {"SHIFTED", 4, 8, {{0, 1, 0}}},
                              {"WIDE", 8, 8, {{0, 0, 0}}}},
                             {"FULLP", "HOLEDP"}, {{"FULLP", full}, {"HOLEDP", holed}})});
  R_LoadTextures();
  texturememory = 0;
  EXPECT_EQ(Column(0, 1), (std::vector<uint8_t>{17, 18, 19, 20, 21, 22, 23, 24}));
  // The shortcut charges the size of the whole patch lump, not the size of a composed block. That
  // is how the test tells the two paths apart.
  EXPECT_EQ(texturememory, static_cast<int>(full.size())) << "the patch itself serves its columns";
  texturememory = 0;
  EXPECT_EQ(Column(1, 1), (std::vector<uint8_t>{17, 18, 19, 0, 21, 22, 23, 24}));
  EXPECT_GT(texturememory, 4 * 4 + 4 * 8) << "a patch with holes is composed, its posts kept";
  // Moved down one row, the patch leaves row 0 empty and its last row, value 8, falls off the
  // bottom.
  EXPECT_EQ(Column(2, 0), (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  // Wider than its only patch: the columns past the patch are empty, not
  // read from beyond its column table.
  EXPECT_EQ(Column(3, 5), std::vector<uint8_t>(8, 0));
}

// Posts of a masked column: (top, pixels) pairs.
std::vector<std::pair<int, std::vector<uint8_t>>> Posts(const uint8_t* column) {
  std::vector<std::pair<int, std::vector<uint8_t>>> posts;
  // A post is its top, its length, a padding byte, the pixels and another padding byte, so the
  // next one begins at length + 4. A top of 0xff ends the column, and a column holding just that
  // byte gives an empty list.
  for (; column[0] != 0xff; column += column[1] + 4) posts.push_back({column[0], {column + 3, column + 3 + column[1]}});
  return posts;
}

TEST(Textures, MaskedColumnsKeepThePatchPosts) {
  const Bytes holed = Numbered(4, 8, 1, 3);
  Archives wads({BaseArchive({{"FULL", 4, 8, {{0, 0, 0}}},
                              {"GRATE", 4, 8, {{0, 0, 1}}},
                              {"WIDEGRATE", 8, 8, {{0, 0, 1}}},
                              {"TWO", 4, 8, {{0, 0, 0}, {0, 0, 1}}}},
                             {"FULLP", "HOLEDP"}, {{"FULLP", Numbered(4, 8, 1)}, {"HOLEDP", holed}})});
  R_LoadTextures();
  // R_GetColumn points at pixels and R_GetMaskedColumn at the post header, three bytes earlier.
  // The equality holds just because both point into the same patch.
  EXPECT_EQ(R_GetMaskedColumn(0, 2), R_GetColumn(0, 2) - 3) << "the shortcut serves both";
  const auto posts = Posts(R_GetMaskedColumn(1, 1));
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].first, 0);
  EXPECT_EQ(posts[0].second, (std::vector<uint8_t>{17, 18, 19}));
  EXPECT_EQ(posts[1].first, 4);
  EXPECT_EQ(posts[1].second, (std::vector<uint8_t>{21, 22, 23, 24}));
  EXPECT_EQ(Column(1, 1), (std::vector<uint8_t>{17, 18, 19, 0, 21, 22, 23, 24})) << "walls see the composed column";
  EXPECT_EQ(Posts(R_GetMaskedColumn(2, 6)).size(), 0u) << "past the patch: an empty column";
  EXPECT_EQ(Posts(R_GetMaskedColumn(2, 1)).size(), 2u);
  // A texture of two patches has no single set of posts to keep, so the answer is null rather than
  // an empty column.
  EXPECT_EQ(R_GetMaskedColumn(3, 0), nullptr);
  Z_FreeTags(PU_PURGELEVEL, PU_MAXPURGELEVEL);
  EXPECT_EQ(Posts(R_GetMaskedColumn(1, 1)).size(), 2u) << "composed again after a purge";
}

// Columns wrap by a bit mask, so a width that is not a power of two repeats at the largest power
// below it: 200 gives mask 127, and column 130 becomes 2. Width 1 gives mask 0, which sends every
// column to 0.
TEST(Textures, WidthMaskAndHeight) {
  Archives wads({BaseArchive({{"THIN", 1, 4, {{0, 0, 0}}}, {"ODD", 200, 4, {{0, 0, 0}}}, {"POW", 64, 128, {{0, 0, 0}}}},
                             {"P"}, {{"P", Numbered(1, 4, 7)}})});
  R_LoadTextures();
  EXPECT_EQ(texturewidthmask[0], 0);
  EXPECT_EQ(texturewidthmask[1], 127);
  EXPECT_EQ(texturewidthmask[2], 63);
  EXPECT_EQ(textureheight[2], 128 * FRACUNIT);
  EXPECT_EQ(R_GetColumn(0, 5), R_GetColumn(0, 0));
  EXPECT_EQ(R_GetColumn(1, 130), R_GetColumn(1, 2));
}

TEST(Textures, NumberingAndLookup) {
  Archive a = BaseArchive({{"FIRST", 4, 4, {{0, 0, 0}}}, {"second", 4, 4, {{0, 0, 0}}}}, {"P"},
                          {{"P", wadwriter::makeSolidPatch(4, 4, 1)}});
  // TEXTURE2 continues the numbering of TEXTURE1, so THIRD is 2 and the second FIRST is 3, a
  // number no lookup by name returns.
  a.add("TEXTURE2", TextureLump({{"THIRD", 4, 4, {{0, 0, 0}}}, {"FIRST", 4, 4, {{0, 0, 0}}}}));
  Archives wads({a});
  R_LoadTextures();
  ASSERT_EQ(numtextures, 4);
  EXPECT_EQ(R_CheckTextureNumForName("FIRST"), 0) << "the first of two equal names";
  EXPECT_EQ(R_CheckTextureNumForName("Second"), 1);
  EXPECT_EQ(R_CheckTextureNumForName("third"), 2);
  EXPECT_EQ(R_CheckTextureNumForName("THIRDXXXX"), -1);
  EXPECT_EQ(R_CheckTextureNumForName("SECONDLONGER"), -1);
  // A name starting with a dash means no texture and gives 0. That is also the number of the first
  // texture, so 0 alone does not tell them apart.
  EXPECT_EQ(R_CheckTextureNumForName("-"), 0);
  EXPECT_EQ(R_CheckTextureNumForName("-ANY"), 0);
  EXPECT_EQ(R_CheckTextureNumForName("NONE"), -1);
  harness::ConsoleCapture capture;
  // Unlike the check, which answers -1, this lookup warns and falls back to texture 1.
  EXPECT_EQ(R_TextureNumForName("NONE"), 1);
  EXPECT_EQ(capture.text(), "WARNING: R_TextureNumForName: NONE not found\n");
  for (int i = 0; i < 4; i++) EXPECT_EQ(texturetranslation[i], i);
  // The translation table has one entry more than there are textures, and it is zero.
  EXPECT_EQ(texturetranslation[4], 0);
}

// Each PAT is filled with its own value, so one pixel tells which lump was chosen.
TEST(Textures, PatchNamesPreferMarkedRangesOfNewerArchives) {
  Archive base = BaseArchive({{"WALL", 2, 2, {{0, 0, 0}}}}, {"PAT"}, {{"PAT", wadwriter::makeSolidPatch(2, 2, 1)}});
  Archive add;
  add.add("PAT", wadwriter::makeSolidPatch(2, 2, 2));  // outside markers
  add.marker("P2_START");
  add.add("PAT", wadwriter::makeSolidPatch(2, 2, 3));
  add.marker("P2_END");
  // The newest archive has neither a PAT nor markers, so the search has to go on to older
  // archives.
  Archive newest;
  newest.add("OTHER", wadwriter::makeSolidPatch(2, 2, 4));
  Archives wads({base, add, newest});
  R_LoadTextures();
  EXPECT_EQ(Column(0, 0)[0], 3);

  // Without the pair the newest lump of the name wins.
  Archive loose;
  loose.add("PAT", wadwriter::makeSolidPatch(2, 2, 5));
  loose.marker("P1_START");  // no end marker: the pair is skipped
  Archives again({base, add, loose});
  R_LoadTextures();
  EXPECT_EQ(Column(0, 0)[0], 3) << "marked lump of an older archive still wins";
  Archives plain({base, loose});
  R_LoadTextures();
  EXPECT_EQ(Column(0, 0)[0], 5);
}

TEST(Textures, BadDirectoriesAreFatalWithTheirName) {
  const Bytes pat = wadwriter::makeSolidPatch(2, 2, 1);
  auto with = [&](const Bytes& tex1, const Bytes& pnames, bool withpatch = true) {
    Archive a;
    a.add("PNAMES", pnames);
    a.add("TEXTURE1", tex1);
    if (withpatch) a.add("PAT", pat);
    return a;
  };
  const Bytes goodnames = PatchNames({"PAT"});
  const Bytes goodtex = TextureLump({{"WALL", 2, 2, {{0, 0, 0}}}});
  Bytes badoffset = goodtex;
  // Byte 4 is the low byte of the first offset, changed here from 8 to 240 in a lump of 40 bytes.
  badoffset[4] = 0xf0;
  Bytes shortpatches = goodtex;
  // The record still claims one patch, but six of its ten bytes remain.
  shortpatches.resize(shortpatches.size() - 4);
  Bytes manynames;
  wadwriter::put32(manynames, 1000);
  Bytes hugecount;
  // Four times this count does not fit in 32 bits, so a size check done in plain int arithmetic
  // could wrap and let it through.
  wadwriter::put32(hugecount, 0x7fffffff);
  // The message needs to be just a part of the error text, since some errors go on to name
  // details.
  struct Case {
    const char* what;
    Archive archive;
    const char* message;
  } cases[] = {
      {"offset past the lump", with(badoffset, goodnames), "R_LoadTextures: bad texture directory"},
      {"patches past the lump", with(shortpatches, goodnames), "R_LoadTextures: bad texture directory"},
      {"count past the lump", with(hugecount, goodnames), "R_LoadTextures: bad texture directory"},
      {"patch index beyond PNAMES", with(TextureLump({{"WALL", 2, 2, {{0, 0, 3}}}}), goodnames),
       "R_LoadTextures: bad texture directory"},
      {"names past PNAMES", with(goodtex, manynames), "R_LoadTextures: lump \"PNAMES\""},
      {"missing patch", with(goodtex, goodnames, false), "R_InitTextures: Missing patch in texture WALL (tried 0)"},
      {"no PNAMES", Archive().add("TEXTURE1", goodtex), "PNAMES"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Archives wads({c.archive});
    // While the trap lives, a fatal error arrives as an exception instead of ending the test
    // program.
    harness::FatalTrap trap;
    try {
      R_LoadTextures();
      ADD_FAILURE() << "not fatal";
    } catch (const harness::FatalError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(Textures, EmptySizesWarnAndDrawSafely) {
  Archives wads({BaseArchive({{"FLAT0", 0, 8, {{0, 0, 0}}}, {"NEG", 4, -3, {{0, 0, 0}}}}, {"P"},
                             {{"P", wadwriter::makeSolidPatch(2, 2, 9)}})});
  harness::ConsoleCapture capture;
  R_LoadTextures();
  EXPECT_NE(capture.text().find("FLAT0"), std::string::npos);
  EXPECT_NE(capture.text().find("NEG"), std::string::npos);
  // A width of 0 must still give a readable column of the full height; its contents are not
  // checked.
  EXPECT_EQ(Column(0, 3).size(), 8u);
  // The height of -3 is loaded as 1, so the column holds a single pixel of the patch.
  EXPECT_EQ(Column(1, 0), std::vector<uint8_t>{9});
}

TEST(Precache, ComposesTheTexturesOfTheLevel) {
  // Every texture has two patches, so each must be composed and a filled cache slot shows that it
  // was precached.
  Archives wads({BaseArchive({{"A", 2, 2, {{0, 0, 0}, {1, 0, 0}}},
                              {"B", 2, 2, {{0, 0, 0}, {1, 0, 0}}},
                              {"C", 2, 2, {{0, 0, 0}, {1, 0, 0}}},
                              {"SKY", 2, 2, {{0, 0, 0}, {1, 0, 0}}},
                              {"UNUSED", 2, 2, {{0, 0, 0}, {1, 0, 0}}}},
                             {"P"}, {{"P", wadwriter::makeSolidPatch(2, 2, 3)}})});
  R_LoadTextures();
  std::vector<Side> level(2);
  level[0].toptexture = 1;
  level[0].midtexture = 2;
  level[1].bottomtexture = 32000;  // out of range: ignored
  // The level globals are pointed at local data and put back at the end. The checks in between are
  // EXPECTs, which do not return early; an ASSERT could leave sides pointing into a destroyed
  // vector.
  Side* savedsides = sides;
  const int savednum = numsides, savedsky = skytexture, savedflats = numlevelflats;
  sides = level.data();
  numsides = 2;
  skytexture = 3;
  numlevelflats = 0;

  demoplayback = 1;
  R_PrecacheLevel();
  for (int t = 0; t < numtextures; t++) EXPECT_EQ(texturecache[t], nullptr) << "nothing during a demo";
  demoplayback = 0;
  // Developer mode makes the precache print the summary checked below.
  devparm = 1;
  harness::ConsoleCapture capture;
  R_PrecacheLevel();
  devparm = 0;
  // Texture 0 is expected because side slots left unset hold 0, and texture 3 because it is the
  // sky, though no side uses it.
  const bool cached[] = {true, true, true, true, false};
  for (int t = 0; t < 5; t++) EXPECT_EQ(texturecache[t] != nullptr, cached[t]) << t;
  // Four textures of 2 x 2 at 8 bytes of column table and 4 of pixels make 48 bytes, which the
  // summary in kilobytes shows as 0.
  EXPECT_EQ(texturememory, 4 * (2 * 4 + 2 * 2));
  EXPECT_NE(capture.text().find("Precache level done:\nflatmemory:    0 k\ntexturememory: 0 k\n"), std::string::npos)
      << capture.text();

  sides = savedsides;
  numsides = savednum;
  skytexture = savedsky;
  numlevelflats = savedflats;
}

// ---- Flats, light tables, marker ranges -------------------------------------

TEST(Flats, MarkerPairsAndLookups) {
  Archive a = BaseArchive({}, {}, {});
  a.marker("F_START").add("FLOOR", wadwriter::makeFlat(4)).marker("F_END");
  Archive b;
  b.marker("FF_START").add("FLOOR", wadwriter::makeFlat(5)).marker("FF_END");
  Archive c;
  c.marker("F_END").add("X", Bytes(4)).marker("F_START");  // reversed: not a range
  Archives wads({a, b, c});
  // Lists found by earlier tests stay counted, so the test looks at the difference.
  const int before = numflatlists;
  R_InitFlats();
  EXPECT_EQ(numflatlists - before, 2);
  // Of the two lists added, the last starts at lump 0 with count 65535 instead of at a marker.
  // That leaves one list for the marker pairs, although two archives hold a proper pair.
  EXPECT_EQ(flats[numflatlists - 1].first, 0);
  EXPECT_EQ(flats[numflatlists - 1].count, 0xffff);
  const int lump = R_GetFlatNumForName("floor");
  EXPECT_EQ(R_GetFlat(lump)[0], 5) << "the newest of the name";
  harness::FatalTrap trap;
  EXPECT_THROW(R_GetFlatNumForName("NOFLAT"), harness::FatalError);
  try {
    R_GetFlatNumForName("NOFLAT");
  } catch (const harness::FatalError& e) {
    EXPECT_STREQ(e.what(), "R_GetFlatNumForName: Could not find flat NOFLAT\n");
  }
}

TEST(Flats, NoFlatsIsFatal) {
  Archives wads({BaseArchive({}, {}, {})});
  // Lists left over from another test would count as flats found and hide the error.
  numflatlists = 0;
  harness::FatalTrap trap;
  try {
    R_InitFlats();
    ADD_FAILURE();
  } catch (const harness::FatalError& e) {
    EXPECT_STREQ(e.what(), "R_InitFlats: No flats found!\n");
  }
}

TEST(LightTables, ColormapAndExtraRanges) {
  Archive a = BaseArchive({}, {}, {});
  a.add("COLORMAP", wadwriter::makeIdentityColormap(34));
  a.add("WATERMAP", Bytes(256 * 34, 1));  // outside markers
  Archive b;
  b.marker("C_START").add("WATERMAP", Bytes(256 * 34, 2)).add("LAVAMAP", Bytes(256 * 34, 3)).marker("C_END");
  Archive c;
  c.add("LAVAMAP", Bytes(256 * 34, 4));
  Archives wads({a, b, c});
  // Starts the count of ranges at zero, so that the one range expected below is the one from this
  // test's archives.
  numcolormaplumps = 0;
  R_InitColormaps();
  ASSERT_NE(colormaps, nullptr);
  EXPECT_EQ(numcolormaptables, 34);
  // In an identity colormap every table maps a colour to itself, so entry 77 of table 5 is 77.
  EXPECT_EQ(colormaps[5 * 256 + 77], 77);
  ASSERT_EQ(numcolormaplumps, 1);
  // The count leaves out the markers themselves: WATERMAP and LAVAMAP.
  EXPECT_EQ(colormaplumps[0].count, 2);
  const int water = R_CheckNumForNameList("WATERMAP", colormaplumps, numcolormaplumps);
  ASSERT_GE(water, 0);
  EXPECT_EQ(static_cast<uint8_t*>(W_CacheLumpNum(water, PU_CACHE))[0], 2);
  const int lava = R_CheckNumForNameList("lavamap", colormaplumps, numcolormaplumps);
  EXPECT_EQ(static_cast<uint8_t*>(W_CacheLumpNum(lava, PU_CACHE))[0], 3) << "only lumps between the markers";
  EXPECT_EQ(R_CheckNumForNameList("COLORMAP", colormaplumps, numcolormaplumps), -1);
}

TEST(LightTables, ShortOrMissingColormapIsFatal) {
  // The first pass has a lump of ten tables, too few, and the second has no lump at all. Both
  // errors must name COLORMAP.
  for (const bool present : {false, true}) {
    Archive a = BaseArchive({}, {}, {});
    if (present) a.add("COLORMAP", Bytes(256 * 10));
    Archives wads({a});
    harness::FatalTrap trap;
    try {
      R_InitColormaps();
      ADD_FAILURE();
    } catch (const harness::FatalError& e) {
      EXPECT_NE(std::string(e.what()).find("COLORMAP"), std::string::npos) << e.what();
    }
  }
}

TEST(SpriteMetrics, SlotsAreAllocatedAndCleared) {
  // No archive is loaded here, so the test has to make sure of a zone itself.
  if (!l_MainZone) l_MainZone = ZP_NewZone(64 << 20);
  R_InitSpriteLumps();
  numspritelumps = 3;
  // Dirties the last slot, so the second call must clear the whole array and not just the slots in
  // use.
  spritewidth[MAXSPRITELUMPS - 1] = 5;
  R_InitSpriteLumps();
  EXPECT_EQ(numspritelumps, 0);
  EXPECT_EQ(spritewidth[MAXSPRITELUMPS - 1], 0);
  EXPECT_EQ(spriteheight[0], 0);
}

}  // namespace
