// Sprites: definitions and skins built from written archives, and things,
// grates, translucent frames and weapon sprites drawn into generated
// levels, checked pixel by pixel against the projection worked out here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/console.h"
#include "harness.h"
#include "play/info.h"
#include "r_world.h"
#include "render/r_things.h"

namespace {

constexpr uint8_t kFloor = 20, kCeiling = 30, kWall = 10, kGrate = 60;
constexpr uint8_t kSoldier = 100, kImp = 120, kGun = 140;

// Writes an archive and adds it to the loaded ones; its index in load order.
// Each test program names its files apart: the tests run side by side.
int loadArchive(const wadwriter::Archive& archive, const std::string& stem) {
  const std::string path = testing::TempDir() + "/vantor-things-" + std::to_string(getpid()) + "-" + stem + ".wad";
  archive.write(path);
  EXPECT_GE(W_LoadWadFile(path.c_str()), 0) << path;
  std::remove(path.c_str());  // the archive stays open
  return W_NumWadFiles() - 1;
}

void initSprites() {
  R_InitSpriteLumps();
  R_InitSprites(sprnames);
}

// ---- Sprite definitions ------------------------------------------------------

struct SpriteDefs : testing::Test {
  rworld::World world;  // the archive layer and the zone
  int lumpOf(const char* name) { return W_CheckNumForName(name); }
};

TEST_F(SpriteDefs, MirroredLumpPairsFillTheOppositeViews) {
  wadwriter::Archive a;
  a.marker("S_START");
  a.add("POSSA1", wadwriter::makeSolidPatch(8, 8, 1));
  a.add("POSSA2A8", wadwriter::makeSolidPatch(8, 8, 2));
  a.add("POSSA3A7", wadwriter::makeSolidPatch(8, 8, 3));
  a.add("POSSA4A6", wadwriter::makeSolidPatch(8, 8, 4));
  a.add("POSSA5", wadwriter::makeSolidPatch(12, 10, 5, 6, 9));
  a.add("POSSB0", wadwriter::makeSolidPatch(8, 8, 6));
  a.marker("S_END");
  loadArchive(a, "mirror");
  harness::ConsoleCapture console;
  initSprites();

  const SpriteDef& def = sprites[SPR_POSS];
  ASSERT_EQ(def.numframes, 2);
  const SpriteFrame& a0 = def.spriteframes[0];
  EXPECT_EQ(a0.rotate, 1);
  struct View { int view; const char* lump; int flip; };
  for (const View& v : {View{0, "POSSA1", 0}, View{1, "POSSA2A8", 0}, View{7, "POSSA2A8", 1}, View{2, "POSSA3A7", 0},
                        View{6, "POSSA3A7", 1}, View{3, "POSSA4A6", 0}, View{5, "POSSA4A6", 1}, View{4, "POSSA5", 0}}) {
    SCOPED_TRACE(v.view);
    EXPECT_EQ(a0.lumppat[v.view], lumpOf(v.lump));
    EXPECT_EQ(a0.flip[v.view], v.flip);
  }
  // Views 2 and 8 share one metric slot, whose figures come from the header.
  EXPECT_EQ(a0.lumpid[1], a0.lumpid[7]);
  const int slot = a0.lumpid[4];
  EXPECT_EQ(spritewidth[slot], 12 << FRACBITS);
  EXPECT_EQ(spriteheight[slot], 10 << FRACBITS);
  EXPECT_EQ(spriteoffset[slot], 6 << FRACBITS);
  EXPECT_EQ(spritetopoffset[slot], 9 << FRACBITS);
  const SpriteFrame& b0 = def.spriteframes[1];
  EXPECT_EQ(b0.rotate, 0);
  for (int v = 0; v < 8; ++v) EXPECT_EQ(b0.lumppat[v], lumpOf("POSSB0"));
}

TEST_F(SpriteDefs, BadLumpsAreReportedAndSkipped) {
  wadwriter::Archive a;
  a.marker("S_START");
  a.add("TROOA0", wadwriter::makeSolidPatch(8, 8, 1));
  a.add("TROO^0", wadwriter::makeSolidPatch(8, 8, 1));  // past the last frame letter
  a.add("TROOB9", wadwriter::makeSolidPatch(8, 8, 1));  // no view 9
  wadwriter::Bytes broken = wadwriter::makeSolidPatch(8, 8, 1);
  broken[0] = 200;  // a width whose column table the lump cannot hold
  a.add("TROOC0", broken);
  a.marker("S_END");
  loadArchive(a, "bad");
  harness::ConsoleCapture console;
  initSprites();
  EXPECT_NE(console.text().find("R_InstallSpriteLump: Bad frame characters in lump"), std::string::npos)
      << console.text();
  ASSERT_EQ(sprites[SPR_TROO].numframes, 1);
  EXPECT_EQ(sprites[SPR_TROO].spriteframes[0].lumppat[0], lumpOf("TROOA0"));
}

TEST_F(SpriteDefs, AGapInTheFramesKeepsTheOldDefinition) {
  wadwriter::Archive first;
  first.marker("S_START");
  first.add("SARGA0", wadwriter::makeSolidPatch(8, 8, 1));
  first.add("SARGB0", wadwriter::makeSolidPatch(8, 8, 2));
  first.marker("S_END");
  loadArchive(first, "first");
  initSprites();
  ASSERT_EQ(sprites[SPR_SARG].numframes, 2);
  const int oldA = sprites[SPR_SARG].spriteframes[0].lumppat[0];

  // An added archive replaces frame A but names frame D without C.
  wadwriter::Archive second;
  second.marker("S_START");
  second.add("SARGA0", wadwriter::makeSolidPatch(8, 8, 3));
  second.add("SARGD0", wadwriter::makeSolidPatch(8, 8, 4));
  second.marker("S_END");
  const int wad = loadArchive(second, "second");
  harness::ConsoleCapture console;
  R_AddSpriteDefs(sprnames, wad);
  EXPECT_NE(console.text().find("R_InitSprites: No patches found for SARG frame C"), std::string::npos)
      << console.text();
  EXPECT_EQ(sprites[SPR_SARG].numframes, 2);
  EXPECT_EQ(sprites[SPR_SARG].spriteframes[0].lumppat[0], oldA);

  // A later archive that fills the gap extends the sprite and replaces A.
  wadwriter::Archive third;
  third.marker("S_START");
  third.add("SARGA0", wadwriter::makeSolidPatch(8, 8, 5));
  third.add("SARGC0", wadwriter::makeSolidPatch(8, 8, 6));
  third.marker("S_END");
  const int last = loadArchive(third, "third");
  R_AddSpriteDefs(sprnames, last);
  ASSERT_EQ(sprites[SPR_SARG].numframes, 3);
  EXPECT_EQ(sprites[SPR_SARG].spriteframes[0].lumppat[0], W_CheckNumForName("SARGA0"));
  EXPECT_EQ(sprites[SPR_SARG].spriteframes[2].lumppat[0], W_CheckNumForName("SARGC0"));
}

TEST_F(SpriteDefs, ArchivesWithoutSpriteMarkersAddNothing) {
  wadwriter::Archive a;
  a.add("SKULA0", wadwriter::makeSolidPatch(8, 8, 1));
  const int wad = loadArchive(a, "nomarkers");
  initSprites();
  EXPECT_EQ(R_AddSpriteDefs(sprnames, wad), -1);
  EXPECT_EQ(sprites[SPR_SKUL].numframes, 0);
}

std::vector<uint8_t> frameBytes(const SpriteDef& def) {
  const auto* p = reinterpret_cast<const uint8_t*>(def.spriteframes);
  return std::vector<uint8_t>(p, p + sizeof(SpriteFrame) * static_cast<size_t>(def.numframes));
}

TEST_F(SpriteDefs, ASkinWithoutASpriteKeyMergesTheNextLumpsSpriteIntoItsOwnFrames) {
  wadwriter::Archive base;
  base.marker("S_START");
  base.add("PLAYA0", wadwriter::makeSolidPatch(8, 8, 1));
  base.add("PLAYB0", wadwriter::makeSolidPatch(8, 8, 2));
  base.marker("S_END");
  loadArchive(base, "player");
  initSprites();
  const std::vector<uint8_t> before = frameBytes(sprites[SPR_PLAY]);

  wadwriter::Archive skin;
  skin.marker("S_START");
  skin.add("S_SKIN", std::string_view("// a test skin\nname = Tester\nface = QQQ\nbogus = 1\ndsplpain = dsmyscrm\n"));
  skin.add("ZZZZA0", wadwriter::makeSolidPatch(8, 8, 3));
  skin.add("S_SKIN2", std::string_view("name=tester\nsprite=TROO\n"));
  skin.marker("S_END");
  loadArchive(skin, "skin");
  harness::ConsoleCapture console;
  initSprites();

  EXPECT_EQ(frameBytes(sprites[SPR_PLAY]), before);
  ASSERT_EQ(numskins, 3) << console.text();
  const Skin& s = skins[1];
  EXPECT_STREQ(s.name, "tester");
  EXPECT_STREQ(s.face, "STF");  // no face pictures for QQQ
  ASSERT_NE(s.spritedef, &sprites[SPR_PLAY]);
  ASSERT_EQ(s.spritedef->numframes, 2);
  EXPECT_EQ(s.spritedef->spriteframes[0].lumppat[0], W_CheckNumForName("ZZZZA0"));
  EXPECT_EQ(s.spritedef->spriteframes[1].lumppat[0], W_CheckNumForName("PLAYB0"));
  EXPECT_NE(console.text().find("R_AddSkins: Unknown keyword \"bogus\" in (S_SKIN)"), std::string::npos);
  // The second skin of that name gets a distinct one and shares a sprite set.
  EXPECT_STRNE(skins[2].name, "tester");
  EXPECT_EQ(skins[2].spritedef, &sprites[SPR_TROO]);
  EXPECT_EQ(R_SkinAvailable("TESTER"), 1);
  EXPECT_EQ(R_SkinAvailable("nobody"), 0);
  // A sound key gives the skin's slot a new run-time row of that name.
  EXPECT_EQ(skins[0].soundsid[SKSPLPAIN], sfx_plpain);
  const int row = skins[1].soundsid[SKSPLPAIN];
  ASSERT_GT(row, 0);
  EXPECT_NE(row, sfx_plpain);
  EXPECT_STREQ(S_sfx[row].name, "myscrm");
  EXPECT_EQ(skins[1].soundsid[SKSOOF], skins[0].soundsid[SKSOOF]);

  // Players take skins by name; an unknown one gives the default.
  MapObject body{};
  players[3].mo = &body;
  SetPlayerSkin(3, "Tester");
  EXPECT_EQ(players[3].skin, 1);
  EXPECT_EQ(body.skin, &skins[1]);
  console.clear();
  SetPlayerSkin(3, "nobody");
  EXPECT_EQ(players[3].skin, 0);
  EXPECT_EQ(body.skin, &skins[0]);
  EXPECT_NE(console.text().find("Skin nobody not found"), std::string::npos);
  players[3].mo = nullptr;
}

// ---- Drawing -------------------------------------------------------------------

// A level of rooms along the view axis: the eye at the origin faces east.
struct Room {
  int west, east;
  int floor = 0, ceiling = 128;
};

struct SpriteScene : testing::Test {
  rworld::World w;
  std::vector<MapObject> things;
  std::vector<uint8_t> tables;

  void SetUp() override {
    wadwriter::Archive a;
    a.marker("S_START");
    a.add("POSSA0", wadwriter::makeSolidPatch(32, 64, kSoldier, 16, 64));
    a.add("TROOA0", wadwriter::makeSolidPatch(32, 64, kImp, 16, 64));
    a.add("PISGA0", wadwriter::makeSolidPatch(40, 30, kGun, -140, -100));
    a.marker("S_END");
    // A grate: 64 x 128, opaque in columns 0-7, 16-23, ... and open between.
    std::vector<uint8_t> grate(64 * 128);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 64; ++x) grate[static_cast<size_t>(y * 64 + x)] = (x / 8) % 2 == 0 ? kGrate : 255;
    a.add("GRATEP", wadwriter::makePatch(64, 128, grate, 0, 0, 255));
    loadArchive(a, "scene");
    initSprites();
    w.setMode(320, 200);
    // Distinct blends: table t gives (s + 3d + 7t) mod 256.
    tables.resize(static_cast<size_t>(NUMTRANSTABLES) * TRANSTABLESIZE);
    for (int t = 0; t < NUMTRANSTABLES; ++t)
      for (int s = 0; s < 256; ++s)
        for (int d = 0; d < 256; ++d)
          tables[static_cast<size_t>(t * TRANSTABLESIZE + s * 256 + d)] = static_cast<uint8_t>(s + 3 * d + 7 * t);
    transtables = tables.data();
    things.reserve(512);
    fuzzcolfunc = R_DrawTranslucentColumn_8;
    transcolfunc = R_DrawTranslatedColumn_8;
    transtransfunc = R_DrawTranslatedTranslucentColumn_8;
    shadecolfunc = R_DrawShadeColumn_8;
    oldfuzzcolfunc = R_DrawFuzzColumn_8;
  }

  // The rooms, the middle texture of the line at x = `gratex` (0: none).
  void build(const std::vector<Room>& rooms, int gratex = 0, int special = 0) {
    w.setTextures({rworld::solidTexture("WALL", kWall), rworld::solidTexture("GRATE", kGrate, 64, 128)});
    wadwriter::Map m;
    for (const Room& r : rooms) {
      wadwriter::MapSector s;
      s.floorheight = r.floor;
      s.ceilingheight = r.ceiling;
      s.floorpic = rworld::flatName(kFloor);
      s.ceilingpic = rworld::flatName(kCeiling);
      m.addRect(m.addSector(s), r.west, -2048, r.east, 2048, "WALL");
    }
    for (auto& line : m.lines) {
      if (line.back < 0 || m.vertices[static_cast<size_t>(line.v1)].x != gratex) continue;
      line.special = special;
      m.sides[static_cast<size_t>(line.front)].mid = "GRATE";
      m.sides[static_cast<size_t>(line.back)].mid = "GRATE";
    }
    w.setMap(m);
    // The grate texture is drawn from its one patch, holes included.
    const int tex = w.textureNum("GRATE");
    const int lump = W_GetNumForName("GRATEP");
    const auto* patch = static_cast<const uint8_t*>(W_CacheLumpNum(lump, PU_STATIC));
    w.blocks[static_cast<size_t>(tex)].assign(patch, patch + W_LumpLength(lump));
    w.cachetable[static_cast<size_t>(tex)] = w.blocks[static_cast<size_t>(tex)].data();
    w.texturedefs[static_cast<size_t>(tex)].resize(sizeof(TextureDef) + sizeof(TexturePatch));
    w.texturetable[static_cast<size_t>(tex)] = reinterpret_cast<TextureDef*>(w.texturedefs[static_cast<size_t>(tex)].data());
    textures = w.texturetable.data();
    textures[tex]->patchcount = 1;
    things.clear();
  }

  MapObject& addThing(int x, int y, int sprite, int frame = 0) {
    things.emplace_back();
    MapObject& t = things.back();
    t.x = x << FRACBITS;
    t.y = y << FRACBITS;
    t.sprite = sprite;
    t.frame = frame;
    t.height = 56 << FRACBITS;
    t.subsector = R_PointInSubsector(t.x, t.y);
    t.z = t.subsector->sector->floorheight;
    return t;
  }

  // Links the things into their sectors' lists in the order added.
  void link() {
    for (int i = 0; i < numsectors; ++i) sectors[i].thinglist = nullptr;
    for (size_t i = things.size(); i-- > 0;) {
      Sector* sec = things[i].subsector->sector;
      things[i].snext = sec->thinglist;
      sec->thinglist = &things[i];
    }
  }

  Player* draw() {
    link();
    Player* p = w.placePlayer(0, 0, 41, 0);
    w.render(p);
    return p;
  }

  // The screen box of a 32 x 64 sprite with offsets (16, 64) standing on
  // the floor at distance d straight ahead: columns x1..x2, rows y1..y2.
  struct Box { int x1, x2, y1, y2; };
  Box boxAt(double d, double z = 0) const {
    const double xs = (projection / 65536.0) / d, ys = (projectiony / 65536.0) / d;
    const double cx = centerxfrac / 65536.0, cy = centeryfrac / 65536.0;
    const double top = cy - (z + 64 - 41) * ys;
    return {static_cast<int>(std::floor(cx - 16 * xs)), static_cast<int>(std::floor(cx + 16 * xs)) - 1,
            static_cast<int>(std::ceil(top)), static_cast<int>(std::ceil(top + 64 * ys)) - 1};
  }

  int count(const Box& b, uint8_t colour) const {
    int n = 0;
    for (int y = b.y1; y <= b.y2; ++y)
      for (int x = b.x1; x <= b.x2; ++x) n += w.pixel(x, y) == colour;
    return n;
  }
};

TEST_F(SpriteScene, ASolidSpriteCoversItsComputedColumnsAndRows) {
  build({{-256, 1024}});
  addThing(128, 0, SPR_POSS);
  draw();
  const Box b = boxAt(128);
  EXPECT_EQ(count(b, kSoldier), (b.x2 - b.x1 + 1) * (b.y2 - b.y1 + 1));
  for (int y = b.y1 - 1; y <= b.y2 + 1; ++y) {
    EXPECT_NE(w.pixel(b.x1 - 1, y), kSoldier) << y;
    EXPECT_NE(w.pixel(b.x2 + 1, y), kSoldier) << y;
  }
  for (int x = b.x1; x <= b.x2; ++x) {
    EXPECT_NE(w.pixel(x, b.y1 - 1), kSoldier) << x;
    EXPECT_NE(w.pixel(x, b.y2 + 1), kSoldier) << x;
  }
}

TEST_F(SpriteScene, ThingsTooCloseOrBehindAreNotDrawn) {
  build({{-256, 1024}});
  addThing(3, 0, SPR_POSS);
  addThing(-64, 0, SPR_POSS);
  draw();
  EXPECT_EQ(count({0, viewwidth - 1, 0, viewheight - 1}, kSoldier), 0);
}

TEST_F(SpriteScene, AStepHidesTheFeetOfAThingBehindIt) {
  // A step 36 high from x = 64 to 96 between the eye and the thing.
  build({{-256, 64}, {64, 96, 36, 128}, {96, 1024}});
  addThing(256, 0, SPR_POSS);
  draw();
  const Box b = boxAt(256);
  const double ys = (projectiony / 65536.0) / 96, cy = centeryfrac / 65536.0;
  const int stepedge = static_cast<int>(std::ceil(cy + (41 - 36) * ys));  // the far edge of the step's top
  ASSERT_GT(stepedge, b.y1 + 2);
  ASSERT_LT(stepedge, b.y2 - 2);
  const int mid = (b.x1 + b.x2) / 2;
  EXPECT_EQ(w.pixel(mid, b.y1), kSoldier);
  EXPECT_EQ(w.pixel(mid, stepedge - 2), kSoldier);
  for (int y = stepedge + 1; y <= b.y2; ++y) EXPECT_NE(w.pixel(mid, y), kSoldier) << y;
}

TEST_F(SpriteScene, GratesCoverThingsBehindAndAreCoveredByThingsInFront) {
  struct Case { int gratex; bool behind; };
  for (const Case c : {Case{64, true}, Case{384, false}}) {
    SCOPED_TRACE(c.gratex);
    build({{-256, c.gratex}, {c.gratex, 1024}}, c.gratex);
    addThing(256, 0, SPR_POSS);
    draw();
    const Box b = boxAt(256);
    const int all = (b.x2 - b.x1 + 1) * (b.y2 - b.y1 + 1);
    if (c.behind) {
      // Through the grate's holes the thing shows; its bars hide the rest.
      EXPECT_GT(count(b, kSoldier), all / 4);
      EXPECT_GT(count(b, kGrate), all / 4);
      EXPECT_EQ(count(b, kSoldier) + count(b, kGrate), all);
    } else {
      EXPECT_EQ(count(b, kSoldier), all);
    }
    // Beside the thing the holes show the far wall and the bars the grate.
    const Box side{b.x2 + 30, b.x2 + 90, b.y1, b.y1 + 10};
    EXPECT_GT(count(side, kGrate), 0);
    EXPECT_GT(count(side, kWall), 0);
  }
}

TEST_F(SpriteScene, TranslucentFramesAndMiddlesBlendThroughTheirTables) {
  const uint8_t* hi = tables.data() + static_cast<size_t>(tr_transhi) * TRANSTABLESIZE;
  // The scene alone: the middle of special 286 blends its bars over what
  // lies behind through the third table.
  build({{-256, 384}, {384, 1024}}, 384, 286);
  draw();
  const std::vector<uint8_t> scene = w.frame;
  // Raised so that the whole thing stands in front of the middle; frame
  // level 3 is the third table too.
  addThing(256, 0, SPR_POSS, 3 << FF_TRANSSHIFT).z = 32 << FRACBITS;
  draw();
  const Box b = boxAt(256, 32);
  int bars = 0, wrong = 0;
  for (int y = b.y1; y <= b.y2; ++y)
    for (int x = b.x1; x <= b.x2; ++x) {
      const uint8_t behind = scene[static_cast<size_t>(y * vid.width + x)];
      bars += behind == hi[kGrate * 256 + kWall];
      if (w.pixel(x, y) != hi[kSoldier * 256 + behind] && wrong++ < 5)
        ADD_FAILURE() << "(" << x << ", " << y << ") is " << int(w.pixel(x, y)) << " over " << int(behind);
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(bars, 0);
  // Beside the thing, a pixel past the bars is the far wall unblended.
  EXPECT_GT(count({b.x2 + 30, b.x2 + 90, b.y2 - 4, b.y2}, kWall), 0);
}

TEST_F(SpriteScene, SpritesAndFramesOutOfRangeDrawNothing) {
  build({{-256, 1024}});
  addThing(128, 0, SPR_POSS, 5);         // POSS has frame A only
  addThing(128, 40, NUMSPRITES + 3, 0);  // a sprite number no name has
  addThing(128, -40, -1, 0);
  Player* p = draw();
  EXPECT_EQ(count({0, viewwidth - 1, 0, viewheight - 1}, kSoldier), 0);
  // A weapon state a patch pointed outside the sprites shows nothing.
  StateDef bad{};
  bad.sprite = NUMSPRITES + 1;
  p->psprites[ps_weapon].state = &bad;
  p->psprites[ps_weapon].sx = FRACUNIT;
  p->psprites[ps_weapon].sy = 32 * FRACUNIT;
  cv_playersprites.value = 1;
  w.render(p);
  bad.sprite = SPR_PISG;
  bad.frame = 7;
  w.render(p);
  cv_playersprites.value = 0;
  p->psprites[ps_weapon].state = nullptr;
  EXPECT_EQ(count({0, viewwidth - 1, 0, viewheight - 1}, kGun), 0);
}

TEST_F(SpriteScene, APlayerColouredTranslucentSpriteUsesBothTables) {
  // Translation table n - 1 maps colour c to c + n.
  std::vector<uint8_t> translations(MAXSKINCOLORS * 256);
  for (int t = 0; t < MAXSKINCOLORS; ++t)
    for (int c = 0; c < 256; ++c) translations[static_cast<size_t>(t * 256 + c)] = static_cast<uint8_t>(c + t + 1);
  uint8_t* saved = translationtables;
  translationtables = translations.data();
  build({{-256, 1024}});
  draw();
  const std::vector<uint8_t> scene = w.frame;
  MapObject& t = addThing(128, 0, SPR_POSS, 2 << FF_TRANSSHIFT);
  t.flags |= 4u << MF_TRANSSHIFT;
  draw();
  const Box b = boxAt(128);
  const uint8_t* mor = tables.data() + static_cast<size_t>(tr_transmor) * TRANSTABLESIZE;
  const uint8_t coloured = static_cast<uint8_t>(kSoldier + 4);
  int wrong = 0;
  for (int y = b.y1; y <= b.y2; ++y)
    for (int x = b.x1; x <= b.x2; ++x)
      wrong += w.pixel(x, y) != mor[coloured * 256 + scene[static_cast<size_t>(y * vid.width + x)]];
  EXPECT_EQ(wrong, 0);
  translationtables = saved;
}

TEST_F(SpriteScene, ABandThatCutsSpritesDrawsAThingInTwoDifferentlyLitPieces) {
  // Light table n adds n to every colour, so each piece shows its light.
  w.setColormap([](int n, int c) { return static_cast<uint8_t>(c + n); });
  build({{-256, 1024}});
  Sector& sec = sectors[0];
  FakeFloor caster{};
  caster.flags = FF_EXISTS | 0x100;  // cuts sprites
  int16_t dim = 48;
  LightListEntry bands[2] = {{sec.ceilingheight, &sec.lightlevel, nullptr, 0, nullptr},
                             {32 * FRACUNIT, &dim, nullptr, caster.flags, &caster}};
  sec.lightlist = bands;
  sec.numlights = 2;
  addThing(128, 0, SPR_POSS);
  draw();
  const Box b = boxAt(128);
  const int x = (b.x1 + b.x2) / 2;
  // The band at 32 units lies on row 111.25: the upper piece ends above it.
  const int split = static_cast<int>(std::floor(centeryfrac / 65536.0 - (32 - 41) * (projectiony / 65536.0) / 128));
  const uint8_t upper = w.pixel(x, b.y1), lower = w.pixel(x, b.y2);
  EXPECT_NE(upper, lower);
  for (int y = b.y1; y <= split - 1; ++y) EXPECT_EQ(w.pixel(x, y), upper) << y;
  for (int y = split; y <= b.y2; ++y) EXPECT_EQ(w.pixel(x, y), lower) << y;
  // The dimmer band gives the later (darker) light table.
  EXPECT_GT(lower, upper);
  sec.lightlist = nullptr;
  sec.numlights = 0;
}

TEST_F(SpriteScene, TheSprite257OfAViewIsNotDrawn) {
  for (const int fillers : {256, 255}) {
    SCOPED_TRACE(fillers);
    build({{-256, 2048}});
    for (int i = 0; i < fillers; ++i) addThing(600, 150, SPR_POSS);
    addThing(200, -100, SPR_TROO);  // the last projected
    draw();
    const int imp = count({0, viewwidth - 1, 0, viewheight - 1}, kImp);
    if (fillers == 256)
      EXPECT_EQ(imp, 0);
    else
      EXPECT_GT(imp, 100);
  }
}

TEST_F(SpriteScene, TheWeaponSitsWhereTheViewSizeAndSplitScreenPutIt) {
  struct Case { int split, viewsize; };
  for (const Case c : {Case{0, 11}, Case{1, 11}, Case{0, 8}}) {
    SCOPED_TRACE(testing::Message() << "split " << c.split << " size " << c.viewsize);
    w.setMode(320, 200, c.split, c.viewsize);
    build({{-256, 1024}});
    cv_playersprites.value = 1;
    StateDef ready{};
    ready.sprite = SPR_PISG;
    Player* p = w.placePlayer(0, 0, 41, 0);
    p->psprites[ps_weapon].state = &ready;
    p->psprites[ps_weapon].sx = FRACUNIT;
    p->psprites[ps_weapon].sy = 32 * FRACUNIT;
    link();
    w.render(p);
    cv_playersprites.value = 0;
    // Columns: sx - left offset - 160 from the middle, by the weapon scale;
    // rows: top offset - sy + 100.5 (120.5 with two views) above centre.
    const double xs = pspritescale / 65536.0, ys = pspriteyscale / 65536.0;
    const double mid = c.split == 1 ? 120.5 : 100.5;
    const int x1 = viewwindowx + static_cast<int>(std::floor(centerx + (1 + 140 - 160) * xs));
    const int y1 = viewwindowy + static_cast<int>(std::ceil(centerypsp - (-100 - 32 + mid) * ys));
    int firstx = -1, firsty = -1;
    for (int y = 0; y < vid.height && firsty < 0; ++y)
      for (int x = 0; x < vid.width; ++x)
        if (w.pixel(x, y) == kGun) {
          firstx = x;
          firsty = y;
          break;
        }
    EXPECT_EQ(firstx, x1);
    EXPECT_EQ(firsty, y1);
    p->psprites[ps_weapon].state = nullptr;
  }
}

struct SpriteDefsFatal : SpriteDefs {};

// The archive it loads would stay for the rest of the program, so it is
// loaded in a child process: the tests run after this one never see it.
TEST_F(SpriteDefsFatal, ARotatedFrameMissingAViewIsFatal) {
  EXPECT_EXIT(
      {
        wadwriter::Archive a;
        a.marker("S_START");
        a.add("HEADA1", wadwriter::makeSolidPatch(8, 8, 1));
        a.add("HEADA2A8", wadwriter::makeSolidPatch(8, 8, 1));
        a.marker("S_END");
        loadArchive(a, "norotations");
        harness::FatalTrap trap;
        try {
          initSprites();
          std::fprintf(stderr, "no fatal error\n");
        } catch (const harness::FatalError& e) {
          std::fprintf(stderr, "fatal: %s\n", e.what());
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "fatal: .*Sprite HEAD frame A is missing rotations");
}

}  // namespace
