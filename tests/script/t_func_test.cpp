// Script built-ins on a written map: objects and players, sectors, the
// script camera and maths, and every object and player function given
// numbers without a thing, bad slots and removed objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "fixtures.h"
#include "game/d_main.h"
#include "game/d_player.h"
#include "game/g_game.h"
#include "harness.h"
#include "mapwriter.h"
#include "play/p_info.h"
#include "play/p_mobj.h"
#include "play/p_setup.h"
#include "play/p_tick.h"
#include "render/r_defs.h"
#include "script/t_func.h"
#include "script/t_parse.h"
#include "script/t_script.h"
#include "wadwriter.h"

namespace {

wadwriter::Archive resources() {
  wadwriter::Archive a;
  wadwriter::addTextures(a, {"WALL", "SKY1"});
  a.marker("F_START");
  for (const char* f : {"FLOOR", "CEIL", "F_SKY1", "LAVA"}) a.add(f, wadwriter::makeFlat(4));
  a.marker("F_END");
  return a;
}

// A room (tag 5) and a raised room beside it (tag 7); a barrel is map
// thing 0, a second barrel map thing 1.
wadwriter::Map rooms() {
  wadwriter::Map m;
  const int a = m.addSector({0, 128, "FLOOR", "CEIL", 160, 0, 5});
  const int b = m.addSector({16, 160, "FLOOR", "CEIL", 200, 0, 7});
  m.addRect(a, 0, 0, 512, 512);
  m.addRect(b, 512, 0, 768, 256);
  m.addThing(64, 64, 2035);
  m.addThing(384, 384, 2035);
  return m;
}

struct BuiltinTest : testing::Test {
  harness::TempDir dir;
  harness::FatalTrap trap;
  int files = 0;

  static void SetUpTestSuite() {
    if (!l_MainZone) Z_Init();
    gamemode = 2;
    gameepisode = gamemap = 1;
    static bool once = false;
    if (!once) {
      COM_Init();
      T_Init();
      T_AddCommands();
      once = true;
    }
  }
  void SetUp() override {
    T_ClearHubScript();
    wadwriter::Archive a = resources();
    wadwriter::addMap(a, "MAP01", rooms(), "[scripts]\n");
    const std::string path = harness::writeArchive(dir, "level" + std::to_string(files++) + ".wad", a);
    ASSERT_EQ(P_SetupLevel(1, 1, 0, path.c_str()), 1);
  }
  void TearDown() override { COM_TestReset(); }

  // Runs `text` as child 9 of the level and returns the console.
  std::string run(const std::string& text) {
    harness::ConsoleCapture out;
    const std::string declaration = "script 9 {" + text + "}";
    Z_Free(levelscript.data);
    levelscript.data = static_cast<char*>(Z_Malloc(declaration.size() + 1, PU_LEVEL, nullptr));
    std::copy(declaration.begin(), declaration.end(), levelscript.data);
    T_PreprocessScripts();
    T_RunScript(9);
    return out.text();
  }
  // The text of print(expression).
  std::string eval(const std::string& expression) { return run("print(" + expression + ");"); }
  MapObject* thing(int n) { return mapthings[n].mobj; }
};

TEST_F(BuiltinTest, ObjectsArePlacedReadAndChanged) {
  EXPECT_EQ(eval("objx(spawn(1, 100.7, 0))"), "100");
  EXPECT_EQ(eval("objz(spawn(1, 600, 100))"), "16");  // the floor of the raised room
  EXPECT_EQ(eval("objz(spawn(1, 600, 100, 90, 40))"), "40");
  EXPECT_EQ(eval("objangle(spawn(1, 100, 100, 90))"), "90");  // a unit short of 90.0 when printed exactly
  EXPECT_EQ(eval("objsector(0)"), "5");
  EXPECT_EQ(eval("objtype(0)"), std::to_string(thing(0)->type));
  EXPECT_EQ(eval("objhealth(0)"), std::to_string(thing(0)->health));
  EXPECT_EQ(eval("player(0)"), "-1");
  EXPECT_EQ(eval("mapthings()"), "2");
  EXPECT_EQ(eval("mapthingnumexist(1) + mapthingnumexist(2)"), "1");
  run("objmomx(1, 2.5); objflag(1, 2, 1);");
  EXPECT_EQ(thing(1)->momx, 5 * FRACUNIT / 2);
  EXPECT_NE(thing(1)->flags & 4, 0);
  EXPECT_EQ(eval("floor(-1.5)"), "-2");
  EXPECT_EQ(eval("abs(-2)"), "2");
  EXPECT_EQ(eval("sqrt(-1)"), "-32768");
  EXPECT_EQ(eval("max(1, 2.5) + min(3, -1)"), "1.5");
  EXPECT_EQ(eval("pointtodist(0, 0, 3, 4) > 4.99 && pointtodist(0, 0, 3, 4) < 5.01"), "1");
  EXPECT_EQ(eval("pointtoangle(0, 0, 0, 10) > 89.9 && pointtoangle(0, 0, 0, 10) < 90.01"), "1");
}

TEST_F(BuiltinTest, PlayersAmmunitionIsClampedToTheMaximum) {
  playeringame[0] = 1;
  players[0].maxammo[1] = 50;
  players[0].ammo[1] = 0;
  EXPECT_EQ(eval("playerammo(0, 1, 9999)"), "50");
  EXPECT_EQ(players[0].ammo[1], 50);
  players[0].cards = 0;
  EXPECT_EQ(eval("playerkeys(0, 2, 1) + playerkeys(0, 2)"), "1");
  playeringame[0] = 0;
  EXPECT_NE(eval("playerammo(0, 1)").find("player 0 not in game"), std::string::npos);
}

TEST_F(BuiltinTest, SectorsMoveChangeFlatsAndLight) {
  EXPECT_EQ(eval("floorheight(5, 64)"), "1");
  EXPECT_EQ(eval("floorheight(5)"), "64");
  EXPECT_EQ(eval("floortext(7, \"LAVA\")"), "LAVA");
  EXPECT_EQ(eval("floortext(7)"), "LAVA");
  const int before = numlevelflats;
  run("floortext(7, \"LAVA\"); ceiltext(7, \"LAVA\");");
  EXPECT_EQ(numlevelflats, before);  // found, not appended again
  EXPECT_NE(run("floortext(7, \"NOFLAT\");").find("flat NOFLAT not found"), std::string::npos);
  EXPECT_EQ(eval("lightlevel(7, 300)"), "300");
  EXPECT_NE(eval("lightlevel(99)").find("sector not found with tagnum 99"), std::string::npos);
  // A colormap is no height transfer.
  sectors[0].heightsec = -1;
  run("colormap(5, \"NOMAP\");");
  EXPECT_EQ(sectors[0].heightsec, -1);
  run("movefloor(7, 40.9, 4);");
  for (int i = 0; i < 20; i++) P_Ticker();
  EXPECT_EQ(sectors[1].floorheight, 40 * FRACUNIT);
}

TEST_F(BuiltinTest, TheCameraArrivesWithPositionAndAngle) {
  run("setcamera(0); objflag(1, 1, 0);");  // the target spot is not solid
  EXPECT_EQ(script_camera_on, 1);
  EXPECT_EQ(script_camera.mo, thing(0));
  EXPECT_EQ(thing(0)->z, 41 * FRACUNIT);
  harness::ConsoleCapture out;
  int calls = 0;
  for (; calls < 200; calls++) {
    run("int m = movecamera(0, 1, 64, 4, 90, 0); print(m);");
    if (out.text().back() == '0') break;
  }
  EXPECT_LT(calls, 200);
  EXPECT_EQ(thing(0)->x, thing(1)->x);
  EXPECT_EQ(thing(0)->y, thing(1)->y);
  EXPECT_EQ(thing(0)->z, 64 * FRACUNIT);
  EXPECT_EQ(thing(0)->angle, static_cast<Angle>(static_cast<int64_t>(90 * 536870912.0 / 45.0)));
  EXPECT_EQ(run("clearcamera(); clearcamera();"), "9, 1: Clearcamera: called without setcamera.\n");
  // A removed camera object switches the camera off.
  run("setcamera(1);");
  P_RemoveMobj(thing(1));
  T_DelayedScripts();
  EXPECT_EQ(script_camera_on, 0);
}

// Every object and player function with a number that no thing has, bad
// slots and a removed object: a report or nothing, never a fault.
TEST_F(BuiltinTest, FunctionsGivenNoObjectOrABadSlotReturnWithoutAFault) {
  const char* const functions[] = {
      "kill", "removeobj", "objx", "objy", "objz", "testlocation", "teleport", "silentteleport", "damageobj",
      "healobj", "objsector", "objflag", "pushobj", "objangle", "objhealth", "objdead", "objreactiontime",
      "objtarget", "objmomx", "objmomy", "objmomz", "spawnmissile", "objtype", "objstate", "resurrect",
      "lineattack", "setobjposition", "radiusattack", "isobjplayer", "player", "setcamera", "movecamera",
      "startsound", "playeringame", "playername", "playeraddfrag", "playerobj", "skincolor", "playerkeys",
      "playerammo", "maxplayerammo", "playerweapon", "playerselwep", "spawn", "spawnexplosion"};
  run("hub mobj gone = 1;");
  P_RemoveMobj(thing(1));
  const std::vector<std::string> argumentLists = {"99999", "-1", "gone", "99999, 1, 2", "-1, 2, 3, 4, 5, 6",
                                                  "gone, gone, 5, 1, 1, 1", "0, 99999", "0, -1, 1"};
  for (const char* f : functions)
    for (const std::string& args : argumentLists) run(std::string("print(") + f + "(" + args + "));");
  SUCCEED();
}

// linetrigger offers a line with no sides and no sectors: no special may
// reach for what it does not have.
TEST_F(BuiltinTest, LineTriggerOfEverySpecialNeedsNoSidesOrSectors) {
  P_SetTarget(&t_trigger, thing(0));
  std::string script;
  for (int special = 0; special < 300; special++) script += "linetrigger(" + std::to_string(special) + ", 5);";
  run(script);
  for (int i = 0; i < 10; i++) P_Ticker();
  P_SetTarget(&t_trigger, nullptr);
  SUCCEED();
}

}  // namespace
