// The game console commands and client variables, driven through the
// command buffer on a generated archive: the two-map flow (start, exit,
// intermission record, next map with players kept or reset), the map
// command's checks, level restarts, pause, the variables' change actions,
// and the configuration's binding lines read back.
#include <glib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/command.h"
#include "game/d_clisrv.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "play/dstrings.h"
#include "game/g_game.h"
#include "game/g_input.h"
#include "harness.h"
#include "play/info.h"
#include "core/m_misc.h"
#include "mapwriter.h"
#include "play/p_map.h"
#include "play/p_mobj.h"
#include "play/p_setup.h"
#include "play/p_tick.h"
#include "render/r_main.h"
#include "core/w_wad.h"
#include "core/z_zone.h"

namespace {

// Types console lines into the command buffer and checks the game's global state afterwards. A
// command either acts at once or leaves a gameaction that the next game tic carries out, so many
// tests run a line, check the request, call tic() and check the result. One archive of small rooms
// is written and added once for the suite, and later tests add files from the same temporary
// directory. Variables, players and level state are globals shared by all tests: SetUp resets a
// part of them, and a test that changes others puts them back itself.
constexpr Fixed U = FRACUNIT;

// Builds one square sector, 1024 units a side and centred on the origin. Thing types 1 and 2 are
// the starts of players 1 and 2, the second 64 units east of the first: room(128, 64, true) puts
// player 2 at x 192, which the split-screen test relies on.
wadwriter::Map room(int startx, int starty, bool secondPlayer = false) {
  wadwriter::Map m;
  const int s = m.addSector({});
  m.addRect(s, -512, -512, 512, 512);
  m.addThing(startx, starty, 1);
  if (secondPlayer) m.addThing(startx + 64, starty, 2);
  return m;
}

struct Commands : ::testing::Test {
  static harness::TempDir* dir;

  static void SetUpTestSuite() {
    // The zone is made only when none exists yet, since another suite in the same process may have
    // made it.
    if (!l_MainZone) Z_Init();
    COM_Init();
    G_InitKeys();
    gamemode = commercial;
    dir = new harness::TempDir;
    wadwriter::Archive a;
    a.add("PLAYPAL", wadwriter::makePlaypal(wadwriter::makeBasePalette()));
    wadwriter::addDefaultResources(a);
    wadwriter::addMap(a, "MAP01", room(0, 0, true));
    wadwriter::addMap(a, "MAP02", room(128, 64, true));
    wadwriter::addMap(a, "MAP00", room(0, 0));  // number 0 is no map
    wadwriter::addMap(a, "MAP31", room(0, 0));  // makes secret exits real
    wadwriter::addMap(a, "MAP06", room(0, 0));  // a start for player 1 only
    // A sector without things gives the loader a valid map in which no player start can be found.
    wadwriter::Map nostart;
    nostart.addRect(nostart.addSector({}), 0, 0, 256, 256);
    wadwriter::addMap(a, "MAP04", nostart);
    ASSERT_TRUE(a.write(dir->file("flow.wad")));
    ASSERT_EQ(P_AddWadFile(dir->file("flow.wad").c_str(), nullptr), 1);
    D_RegisterClientCommands();
    CV_RegisterVar(&cv_viewheight);
    CV_RegisterVar(&cv_splitscreen);
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }
  void SetUp() override {
    COM_TestReset();
    // Set before the variables because a change action can act on a running level, as
    // cv_deathmatch does when it hands out keys. The level may be left over from the test before.
    gamestate = GS_NULL;
    CV_SetValue(&cv_splitscreen, 0);
    CV_SetValue(&cv_deathmatch, 0);
    CV_SetValue(&cv_respawnmonsters, 0);
    CV_SetValue(&cv_fastmonsters, 0);
    gamestate = GS_NULL;
    gameaction = ga_nothing;
    paused = 0;
    // Also drops the pointers to map objects of the last test's level.
    for (Player& p : players) p = Player{};
  }
  // The newline ends the command, and executing the buffer here means the command has been carried
  // out when run returns. Work it only requests through gameaction still needs a tic.
  static void run(const std::string& line) {
    COM_BufAddText((line + "\n").c_str());
    COM_BufExecute();
  }
  // One game tic as the tic runner makes it.
  static void tic() {
    G_Ticker();
    // Counted after G_Ticker, so a level loaded inside the tic sees the number read before it; the
    // reload test compares levelstarttic with that number.
    gametic++;
  }
  // A map with no start at all ends the game with a message instead of a
  // fatal error; the title pages come next.
  static void expectNoStartEndsTheGame() {
    harness::ConsoleCapture out;
    // Cleared first so that the 1 below can only come from this command, and cleared again at the
    // end so that the request does not reach a later test.
    advancedemo = 0;
    run("map MAP04");
    EXPECT_NE(out.text().find("MAP04 has no start for player 1\n"), std::string::npos);
    EXPECT_EQ(advancedemo, 1);
    advancedemo = 0;
  }
};
harness::TempDir* Commands::dir = nullptr;

TEST_F(Commands, TwoMapFlowKeepsCooperativePlayers) {
  run("map MAP01");
  ASSERT_EQ(gamestate, GS_LEVEL);
  EXPECT_EQ(gamemap, 1);
  ASSERT_TRUE(players[0].mo);
  EXPECT_EQ(players[0].mo->x, 0);
  EXPECT_EQ(players[0].mo->player, &players[0]);
  EXPECT_EQ(players[0].health, 100);

  // The reference stays good across the map change because players is a global array; just the mo
  // pointer inside it is replaced.
  Player& p = players[0];
  // These values end at different points: the weapon and ammo survive into MAP02, the power and
  // the card go when the level is completed, and the frags go when the next level loads.
  p.weaponowned[4] = 1;
  p.ammo[3] = 12;
  p.killcount = 3;
  p.itemcount = 2;
  p.secretcount = 1;
  p.frags[0] = 4;
  p.powers[pw_ironfeet] = 500;
  p.cards = it_bluecard;
  for (int i = 0; i < 10; i++) tic();
  ASSERT_EQ(gamestate, GS_LEVEL);
  // Read before the exit, because the tic that completes the level must not add to the time in the
  // intermission record.
  const Tic played = leveltime;
  EXPECT_GT(played, 0u);

  run("exitlevel");
  EXPECT_EQ(gameaction, ga_completed);
  tic();
  ASSERT_EQ(gamestate, GS_INTERMISSION);
  EXPECT_EQ(wminfo.episode, 0);
  // The record counts maps from 0, so MAP01 is 0 and MAP02 is 1, while gamemap counts from 1.
  EXPECT_EQ(wminfo.lastmap, 0);
  EXPECT_EQ(wminfo.nextmap, 1);
  // Thirty seconds at 35 tics each, 1050 tics.
  EXPECT_EQ(wminfo.partime, 30 * 35);
  EXPECT_EQ(wminfo.localplayer, 0);
  EXPECT_EQ(wminfo.totalfrags, 0);
  EXPECT_EQ(wminfo.secrettaken, 0);
  EXPECT_EQ(wminfo.players[0].ingame, 1);
  EXPECT_EQ(wminfo.players[1].ingame, 0);
  EXPECT_EQ(wminfo.players[0].kills, 3);
  EXPECT_EQ(wminfo.players[0].items, 2);
  EXPECT_EQ(wminfo.players[0].secrets, 1);
  EXPECT_EQ(wminfo.players[0].frags[0], 4);
  EXPECT_EQ(wminfo.players[0].time, static_cast<int32_t>(played));
  EXPECT_EQ(p.powers[pw_ironfeet], 0);
  EXPECT_EQ(p.cards, 0);

  harness::ConsoleCapture out;
  run("exitlevel");
  EXPECT_EQ(out.text(), "You should be in a level to exit it !\n");

  // Like exitlevel, this only leaves a request; MAP02 is loaded by the tic that follows.
  G_NextLevel();
  EXPECT_EQ(gameaction, ga_worlddone);
  tic();
  ASSERT_EQ(gamestate, GS_LEVEL);
  EXPECT_EQ(gamemap, 2);
  EXPECT_EQ(gameaction, ga_nothing);
  ASSERT_TRUE(p.mo);
  EXPECT_EQ(p.mo->x, 128 * U);
  EXPECT_EQ(p.mo->y, 64 * U);
  EXPECT_EQ(p.weaponowned[4], 1);  // kept into the next map
  EXPECT_EQ(p.ammo[3], 12);
  EXPECT_EQ(p.frags[0], 0);  // a level load clears the frags
  EXPECT_EQ(p.playerstate, PST_LIVE);
}

TEST_F(Commands, SecretExitWithTheSecretMapPresent) {
  run("map MAP01");
  ASSERT_EQ(gamestate, GS_LEVEL);
  G_SecretExitLevel();
  EXPECT_EQ(secretexit, 1);
  tic();
  ASSERT_EQ(gamestate, GS_INTERMISSION);
  EXPECT_EQ(wminfo.nextmap, 15);  // a secret exit outside map 15 or 31 leads to map 16
  G_NextLevel();
  EXPECT_EQ(players[0].didsecret, 1);
  // SetUp does not touch this flag, so it is cleared here to keep later exits ordinary.
  secretexit = 0;
}

TEST_F(Commands, DeathmatchResetsPlayersForTheNextMap) {
  run("map MAP01");
  ASSERT_EQ(gamestate, GS_LEVEL);
  // Set while the level runs, so the change action itself has to give the keys to a player already
  // in the game. 0x3F is six set bits, one for each key card and skull.
  CV_SetValue(&cv_deathmatch, 1);
  EXPECT_EQ(players[0].cards, 0x3F);  // every key in deathmatch
  players[0].weaponowned[4] = 1;
  players[0].ammo[3] = 12;
  run("exitlevel");
  tic();
  ASSERT_EQ(gamestate, GS_INTERMISSION);
  G_NextLevel();
  tic();
  ASSERT_EQ(gamestate, GS_LEVEL);
  EXPECT_EQ(gamemap, 2);
  ASSERT_TRUE(players[0].mo);
  // The cooperative flow keeps this same weapon and ammo; here the player is set up afresh and has
  // the starting weapon at index 1 again.
  EXPECT_EQ(players[0].weaponowned[4], 0);
  EXPECT_EQ(players[0].ammo[3], 0);
  EXPECT_EQ(players[0].weaponowned[1], 1);
}

TEST_F(Commands, MapRefusesNamesThatAreNotMaps) {
  harness::ConsoleCapture out;
  run("map");
  EXPECT_EQ(out.text(), "map <mapname> [-skill <1..5>] [-monsters <0/1>] [-noresetplayers]: warp to map\n");
  // Each name fails in its own way: a lump that is no map, a number with no map, three digits, one
  // digit, a lump inside a map, an episode name, and MAP00, which is in the archive but has no
  // valid number. MAP03 must stay a map that no other test adds, as MAP05 is added by the addfile
  // test.
  for (const char* name : {"PLAYPAL", "MAP03", "MAP300", "MAP1", "THINGS", "E1M1", "MAP00"}) {
    out.clear();
    run(std::string("map ") + name);
    EXPECT_EQ(out.text(), std::string("\2Internal game map '") + name +
                              "' not found\n(use .wad extension for external maps)\n");
    EXPECT_EQ(gamestate, GS_NULL) << name;
  }
  out.clear();
  // Too many words bring the usage line instead of a map change.
  run("map MAP01 a b c d e f g");
  EXPECT_NE(out.text().find("warp to map"), std::string::npos);
}

TEST_F(Commands, MapOptionsSkillMonstersAndLocalScreens) {
  run("map MAP01 -skill 5 -monsters 0");
  ASSERT_EQ(gamestate, GS_LEVEL);
  // The option counts from 1 and gameskill from 0, so 5 becomes 4. The highest skill also turns on
  // respawning and fast monsters, and -monsters 0 is stored the other way round, as nomonsters 1.
  EXPECT_EQ(gameskill, 4);
  EXPECT_EQ(cv_respawnmonsters.value, 1);
  EXPECT_EQ(cv_fastmonsters.value, 1);
  EXPECT_EQ(nomonsters, 1);
  run("map MAP01 -skill -7 -monsters 1 -noresetplayers");
  // A skill below the range is held at the lowest one: -7 gives 0.
  EXPECT_EQ(gameskill, 0);
  EXPECT_EQ(nomonsters, 0);

  gamestate = GS_NULL;
  CV_SetValue(&cv_splitscreen, 1);
  // The name is matched without regard to case.
  run("map map02");
  ASSERT_EQ(gamestate, GS_LEVEL);
  EXPECT_EQ(gamemap, 2);
  EXPECT_TRUE(playeringame[0] && playeringame[1]);
  EXPECT_FALSE(playeringame[2]);
  EXPECT_EQ(multiplayer, 1);
  ASSERT_TRUE(players[1].mo);
  EXPECT_EQ(players[1].mo->x, 192 * U);
  EXPECT_EQ(displayplayer[1], 1);

  // A colour change recolours the body of a screen's player at once.
  CV_Set(&cv_playercolor[1], "Blue");
  EXPECT_EQ(players[1].skincolor, 8);
  // The colour is kept twice, in the player and in the translation bits of the body's flags.
  // Shifting those bits down must give the same 8.
  EXPECT_EQ((players[1].mo->flags & MF_TRANSLATION) >> MF_TRANSSHIFT, 8u);
  CV_Set(&cv_playername[1], "a name much longer than twenty letters");
  // Twenty characters are kept, the last being the t of than.
  EXPECT_STREQ(player_names[1], "a name much longer t");
  // Puts the default back, because the test of registered variables expects dough boy in cl2_name.
  CV_Set(&cv_playername[1], "dough boy");
  // Screen 3 has no player in game: nothing changes.
  CV_Set(&cv_playercolor[2], "Red");
  EXPECT_EQ(players[2].skincolor, 0);
}

TEST_F(Commands, ASecondScreenWithoutItsOwnStartSharesTheFirstOne) {
  harness::FatalTrap trap;
  CV_SetValue(&cv_splitscreen, 1);
  run("map MAP06");
  ASSERT_EQ(gamestate, GS_LEVEL);
  ASSERT_TRUE(players[0].mo);
  // Player 2 has no start of its own, so its body is looked for only after a tic has run.
  tic();
  ASSERT_TRUE(players[1].mo);
  EXPECT_EQ(players[1].mo->x, 0);
  EXPECT_EQ(players[1].mo->player, &players[1]);
  EXPECT_EQ(players[1].playerstate, PST_LIVE);
  // Sharing must leave the entry of player 1 as it was, still a thing of type 1.
  EXPECT_EQ(playerstarts[0]->type, 1);

  // No start at all.
  expectNoStartEndsTheGame();
}

TEST_F(Commands, DeferredNewGameQueuesTheMapCommand) {
  // The split screen is set during the call itself, while the map change waits in the buffer. The
  // skill is already counted from 0 here, and gameskill must end up with the same 0.
  G_DeferedInitNew(0, "MAP02", 1);
  EXPECT_EQ(cv_splitscreen.value, 1);
  EXPECT_EQ(gamestate, GS_NULL);  // nothing happens before the buffer runs
  COM_BufExecute();
  ASSERT_EQ(gamestate, GS_LEVEL);
  EXPECT_EQ(gamemap, 2);
  EXPECT_EQ(gameskill, 0);
  EXPECT_TRUE(playeringame[1]);
  EXPECT_EQ(nomonsters, 0);
}

TEST_F(Commands, RestartExitGameAndPause) {
  harness::ConsoleCapture out;
  run("restartlevel");
  EXPECT_EQ(out.text(), "You should be in a level to restart it !\n");
  out.clear();
  run("exitgame");
  EXPECT_EQ(out.text(), "You can't exit a game if you aren't even in one !\n");

  run("map MAP01");
  players[0].weaponowned[5] = 1;
  run("restartlevel");
  EXPECT_EQ(gamestate, GS_LEVEL);
  EXPECT_EQ(players[0].weaponowned[5], 0);  // the players start again

  run("pause");
  // The flag goes from 0 to -1 and back, the values a bitwise complement gives, so code must test
  // it for non-zero and not for 1.
  EXPECT_EQ(paused, -1);
  run("pause");
  EXPECT_EQ(paused, 0);

  advancedemo = 0;
  run("exitgame");
  EXPECT_EQ(advancedemo, 1);  // the title pages come next
  advancedemo = 0;
}

TEST_F(Commands, ReloadAfterASinglePlayerDeath) {
  run("map MAP01");
  players[0].weaponowned[5] = 1;
  for (int i = 0; i < 5; i++) tic();
  // The five tics move gametic past the first load, so levelstarttic can equal this number only if
  // a load writes it again.
  const Tic died = gametic;
  // The ticker acts on this state, so setting it by hand stands for the death and the key press
  // that follows it.
  players[0].playerstate = PST_REBORN;
  tic();
  EXPECT_EQ(gamestate, GS_LEVEL);
  EXPECT_EQ(levelstarttic, died);  // the level was loaded again
  ASSERT_TRUE(players[0].mo);
  EXPECT_EQ(players[0].weaponowned[5], 0);
  EXPECT_EQ(players[0].playerstate, PST_LIVE);
}

TEST_F(Commands, AMapWithoutAStartEndsTheGameInsteadOfReloading) {
  // Starts from no game, whereas the split-screen test above makes the same check with a level
  // running.
  expectNoStartEndsTheGame();
}

TEST_F(Commands, ChangeActionsOfTheGameRules) {
  harness::ConsoleCapture out;
  CV_Set(&cv_deathmatch, "2");
  EXPECT_EQ(cv_respawnitem.value, 1);
  CV_Set(&cv_deathmatch, "0");
  EXPECT_EQ(cv_respawnitem.value, 0);

  out.clear();
  CV_Set(&cv_timelimit, "999999999");
  EXPECT_EQ(out.text(), "Levels will end after 999999999 minute(s).\n");
  // A minute is 60 * 35 = 2100 tics. The product, 2099999997900, does not fit in 32 bits, so the
  // limit has to be computed and stored in 64.
  EXPECT_EQ(timelimitintics, 999999999LL * 2100);
  out.clear();
  CV_Set(&cv_timelimit, "0");
  EXPECT_EQ(out.text(), "Time limit disabled\n");

  out.clear();
  CV_Set(&cv_showmessages, "Off");
  EXPECT_EQ(out.text(), std::string(::text[13]) + "\n");

  out.clear();
  run("frags");
  EXPECT_EQ(out.text(), "Frags : show the frag table\nOnly for deathmatch games\n");
  out.clear();
  run("kill");
  EXPECT_EQ(out.text(), "The Kill command cannot be used outside a game.\n");
  out.clear();
  // A slot without a description is too few words, so nothing is saved and the usage line is
  // printed.
  run("save 1");
  EXPECT_EQ(out.text(), "save <slot> <desciption>: save game\n");
  out.clear();
  run("version");
  // Searching backwards from position 0 tests the beginning only; the compile date after it
  // changes with the build.
  EXPECT_EQ(out.text().rfind("Vantor 1.0a \"Roasted Parsnip\" (Compiled: ", 0), 0u);
}

TEST_F(Commands, FragTableInDeathmatch) {
  for (int32_t& in : playeringame) in = 0;
  // The gap at player 1 shows that rows and columns are made for players in the game only. A row
  // belongs to the player whose frags array it prints: frags[2] = 5 of alpha is the second number
  // of the first row.
  playeringame[0] = playeringame[2] = 1;
  g_strlcpy(player_names[0], "alpha", MAXPLAYERNAME);
  g_strlcpy(player_names[2], "gamma", MAXPLAYERNAME);
  players[0].frags[2] = 5;
  players[2].frags[0] = 12;
  CV_Set(&cv_deathmatch, "1");
  harness::ConsoleCapture out;
  run("frags");
  EXPECT_EQ(out.text(), "alpha              0   5\ngamma             12   0\n");
  // SetUp does not clear playeringame, so the test does.
  for (int32_t& in : playeringame) in = 0;
}

TEST_F(Commands, EveryCommandAndVariableIsRegistered) {
  // Completion gives the nth command that begins with the text, and load also begins loadconfig.
  // The search therefore goes on until the whole name matches or the matches run out.
  auto hasCommand = [](const char* name) {
    for (int n = 0;; n++) {
      const char* found = COM_CompleteCommand(name, n);
      if (!found) return false;
      if (!std::strcmp(found, name)) return true;
    }
  };
  for (const char* name :
       {"playdemo", "timedemo", "stopdemo", "map", "restartlevel", "exitgame", "exitlevel", "addfile", "pause",
        "turbo", "version", "quit", "chatmacro", "setcontrol1", "setcontrol2", "setcontrol3", "setcontrol4",
        "frags", "teamfrags", "saveconfig", "loadconfig", "changeconfig", "screenshot", "kill", "dev_water",
        "load", "save", "noclip", "god", "gimme", "give", "summon", "summonfriend", "snd_reset"})
    EXPECT_TRUE(hasCommand(name)) << name;

  struct Default {
    const char* name;
    const char* value;
  };
  const Default defaults[] = {
      {"respawnitemtime", "30"}, {"teamplay", "Off"},       {"fraglimit", "0"},       {"allowturbo", "No"},
      {"cl1_weaponpref", "014576328"}, {"cl2_name", "dough boy"}, {"cl3_name", "devil dog"}, {"cl4_name", "grunt"},
      {"cl4_color", "Green"},    {"cl2_skin", "marine"},    {"mouse2port", "COM2"},   {"m_xaxismode", "xlook"},
      {"m_yaxissecmode", "ylook"}, {"controlperkey", "One"}, {"use_mouse", "On"},     {"gamma", "0"},
      {"crosshair", "Off"},      {"cons_blinkingrate", "4 (Default)"}, {"snd_channels", "16"},
      {"rndsoundpitch", "Off"},  {"snd_output", "Default"}, {"cd_volume", "31"},      {"scr_depth", "8 bits"},
      {"scr_width", "640"},      {"fullscreen", "No"},      {"mousesens2", "10"},     {"maxsplats", "512"},
  };
  for (const Default& d : defaults) {
    const ConsoleVariable* v = CV_FindVar(d.name);
    ASSERT_TRUE(v) << d.name;
    // The string is compared because variables with named values show a word there, such as Off or
    // COM2. Values last for the whole process, so a test that changes a variable of this table
    // must restore it.
    EXPECT_STREQ(v->string, d.value) << d.name;
  }
  // The deprecated names forward to the new ones.
  CV_Set(CV_FindVar("mousesens"), "25");
  EXPECT_EQ(cv_m_xsensitivity.value, 25);
  CV_Set(&cv_m_xsensitivity, "10");
}

TEST_F(Commands, ConfigurationBindingLinesReadBackForFourPlayers) {
  G_Controldefault();
  CV_Set(&cv_controlperkey, "Several");
  run("setcontrol2 forward w MOUSE2B3");
  // With the C++ escapes removed, the key is a quote mark written as a backslash and a quote
  // inside quotes. The reader has to undo that form and the saved file has to use it again; the
  // backslash key for player 4 tests the same rule.
  run("setcontrol2 fire \"\\\"\"");
  run("setcontrol3 use KEY640 \"KEYPAD +\"");
  run("setcontrol4 weapon3 JOY3DBL20");
  run("setcontrol4 console \"\\\\\"");
  // The dimensions are player, control and the two keys of a control, and must match gamecontrol
  // for the byte comparison to hold.
  int saved[4][num_gamecontrols][2];
  std::memcpy(saved, gamecontrol, sizeof saved);

  const std::string path = dir->file("bindings.cfg");
  M_SaveConfig(path.c_str());
  // Cleared after saving, so the tables can only match if the file restores the bindings of all
  // four players.
  std::memset(gamecontrol, 0, sizeof gamecontrol);
  run("exec \"" + path + "\"");
  EXPECT_EQ(std::memcmp(saved, gamecontrol, sizeof saved), 0);
  // Player numbers in command names count from 1 and the array from 0: setcontrol2 fills row 1.
  EXPECT_EQ(gamecontrol[1][gc_fire][0], '"');
  EXPECT_EQ(gamecontrol[3][gc_console][0], '\\');
  // The test of registered variables expects One here.
  CV_Set(&cv_controlperkey, "One");
}

TEST_F(Commands, MapOfAnExternalFileStartsItsFirstMap) {
  wadwriter::Archive ext;
  wadwriter::addMap(ext, "MAP07", room(-32, 96));
  ASSERT_TRUE(ext.write(dir->file("ext.wad")));
  run("map \"" + dir->file("ext.wad") + "\"");
  ASSERT_EQ(gamestate, GS_LEVEL);
  EXPECT_EQ(std::string(gamemapname), dir->file("ext.wad"));
  // A map started by file name plays as map 1, although its lump is called MAP07; gamemapname is
  // what tells it from a map of the archives.
  EXPECT_EQ(gamemap, 1);
  ASSERT_TRUE(players[0].mo);
  EXPECT_EQ(players[0].mo->x, -32 * U);
  EXPECT_EQ(players[0].mo->y, 96 * U);
  // A map of the archives afterwards forgets the file.
  run("map MAP01");
  EXPECT_EQ(gamemapname[0], '\0');
  EXPECT_EQ(players[0].mo->x, 0);
}

TEST_F(Commands, AddfileLoadsAnArchiveDuringPlay) {
  harness::ConsoleCapture out;
  run("addfile");
  EXPECT_EQ(out.text(), "addfile <wadfile.wad> : load wad file\n");
  wadwriter::Archive extra;
  wadwriter::addMap(extra, "MAP05", room(-64, -64));
  ASSERT_TRUE(extra.write(dir->file("extra.wad")));
  run("addfile \"" + dir->file("extra.wad") + "\"");
  // Here the map is found by its lump name in the added archive, so it keeps its own number, 5.
  run("map MAP05");
  ASSERT_EQ(gamestate, GS_LEVEL);
  EXPECT_EQ(gamemap, 5);
  ASSERT_TRUE(players[0].mo);
  EXPECT_EQ(players[0].mo->x, -64 * U);
}

}  // namespace
