// The tic-command builder, the level flow tables (next map, finale,
// intermission, par times), player reborn and the choice of spawn spots on
// generated maps.
#include <glib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/command.h"
#include "game/d_clisrv.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/g_game.h"
#include "game/g_input.h"
#include "fixtures.h"
#include "harness.h"
#include "play/info.h"
#include "mapwriter.h"
#include "play/p_map.h"
#include "play/p_mobj.h"
#include "play/p_setup.h"
#include "play/p_tick.h"
#include "render/r_main.h"
#include "render/r_defs.h"
#include "core/z_zone.h"

namespace {

// Checks how held keys, mouse and joystick motion become tic commands, and how the game moves
// between levels, revives players and picks their spawn spots. The tests set globals directly,
// call the game function and read the globals back, so they rely on the fixture to bring the
// shared state into a known condition first. The input tests build their commands through one
// helper, tic by tic. The spawn tests extend the same fixture, write a small map into a temporary
// archive and load it through the level setup. State the fixture does not reset, such as axis
// modes, joystick motion or ammunition limits, is put back by the test that changed it.
constexpr Fixed U = FRACUNIT;

// The lookup by name makes a second call harmless, which matters because the derived spawn suite
// runs this whole registration again.
void registerOnce(ConsoleVariable* v) {
  if (!CV_FindVar(v->name)) CV_RegisterVar(v);
}

struct GameTest : ::testing::Test {
  static void SetUpTestSuite() {
    if (!l_MainZone) Z_Init();
    COM_Init();
    G_InitKeys();
    for (ConsoleVariable* v :
         {&cv_autorun, &cv_alwaysmlook, &cv_use_joystick, &cv_joystickfreelook, &cv_allowjump, &cv_allowmlook,
          &cv_m_tarnelmouse, &cv_mousemove, &cv_invertmouse, &cv_m_classicalt, &cv_m_xaxismode, &cv_m_yaxismode,
          &cv_allowturbo, &cv_respawnitem, &cv_deathmatch, &cv_teamplay, &cv_viewheight, &cv_controlperkey,
          &cv_respawnmonsters, &cv_fastmonsters})
      registerOnce(v);
    // The flag outlives the suite, so the command is added once although the spawn suite calls
    // this set-up a second time.
    static bool commands = false;
    if (!commands) COM_AddCommand("turbo", Command_Turbo_f);
    commands = true;
  }
  void SetUp() override {
    G_Controldefault();
    std::memset(gamekeydown, 0, sizeof gamekeydown);
    mousex = mousey = mlooky = 0;
    for (int i = 0; i < 4; i++) {
      localangle[i] = 0;
      localaiming[i] = 0;
      // Each slot maps to itself, so screen 0 reads the angles at index 0 and drives players[0].
      consoleplayer[i] = displayplayer[i] = i;
    }
    for (Player& p : players) p = Player{};
    for (int32_t& in : playeringame) in = 0;
    playeringame[0] = 1;
    CV_SetValue(&cv_autorun, 0);
    CV_SetValue(&cv_allowmlook, 1);
    CV_SetValue(&cv_deathmatch, 0);
    gamemode = commercial;
    gamestate = GS_LEVEL;
    gameaction = ga_nothing;
    secretexit = 0;
    // With -1 the level information gives no par time and the built-in tables decide; the par time
    // test sets a positive value to override them.
    info_partime = -1;
    multiplayer = 0;
  }
  // Holds `key` while building `tics` commands for screen 0; returns the
  // last one.
  static TicCommand build(int tics = 1, int screen = 0) {
    // Only the command starts from zero. Heading, pitch and the time a turn key has been held live
    // in globals, so separate calls continue one another as consecutive tics.
    TicCommand cmd{};
    for (int i = 0; i < tics; i++) G_BuildTiccmd(&cmd, 1, screen);
    return cmd;
  }
  static void hold(int key, bool down = true) { gamekeydown[key] = down; }
  // One command after the mouse moved by (mx, my), with no key held but
  // strafe and mouse look as given.
  static TicCommand buildWithMouse(bool strafe, bool mouselook, int mx, int my) {
    // Clearing all keys keeps a key held by the previous table row from leaking into this command.
    std::memset(gamekeydown, 0, sizeof gamekeydown);
    hold(KEY_ALT, strafe);
    hold('s', mouselook);
    mousex = mx;
    mousey = my;
    return build();
  }
};

// A turn key held for up to five tics turns by 320 units a tic, from the sixth on by 640, and with
// the speed key by 1280. The units are the upper 16 bits of the 32-bit angle, hence the shifts by
// 16.
TEST_F(GameTest, TurningStartsSlowThenFollowsTheSpeed) {
  hold(KEY_LEFTARROW);
  Angle before = localangle[0];
  for (int tic = 1; tic <= 7; tic++) {
    build();
    // Unsigned subtraction wraps modulo 2^32, so the step comes out right even if the heading
    // passes through zero.
    const Angle step = localangle[0] - before;
    before = localangle[0];
    EXPECT_EQ(step, (tic <= 5 ? 320u : 640u) << 16) << tic;
  }
  hold(KEY_SHIFT);
  build();
  EXPECT_EQ(localangle[0] - before, 1280u << 16);
  // Releasing resets the held time: the next turn is slow again.
  hold(KEY_LEFTARROW, false);
  build();
  hold(KEY_RIGHTARROW);
  before = localangle[0];
  const TicCommand cmd = build();
  // The speed key is still down here, yet the step is 320 and not 1280: the slow start takes
  // precedence over running. Right turns lower the angle, so the operands are swapped.
  EXPECT_EQ(before - localangle[0], 320u << 16);
  // The command carries the upper half of the absolute heading, not the step. Here that is 5 x 320
  // + 2 x 640 + 1280 - 320 = 3840. Bit 2 is masked out because the down control uses it.
  EXPECT_EQ(static_cast<uint16_t>(cmd.angleturn), static_cast<uint16_t>((localangle[0] >> 16) & ~4u));
  // Both turn keys: right wins.
  hold(KEY_LEFTARROW);
  before = localangle[0];
  build();
  EXPECT_EQ(before - localangle[0], 320u << 16);
}

// In the combined mode x motion turns by 8 units per count, so 3 gives -24 and -2 gives 16. With
// strafe held it moves sideways at twice the count, 3 giving 6, and y motion walks one for one.
TEST_F(GameTest, CombinedMouseTurnsStrafesAndWalks) {
  struct Case {
    bool strafe, mouselook;
    int mx, my;
    int forward, side;
    int32_t turn;  // in angleturn units
  };
  const Case cases[] = {
      {false, false, 3, 7, 7, 0, -24},
      {true, false, 3, 7, 7, 6, 0},
      {false, true, -2, 7, 0, 0, 16},  // with mouse look the y motion aims instead
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "strafe " << c.strafe << " mouselook " << c.mouselook);
    const Angle before = localangle[0];
    const TicCommand cmd = buildWithMouse(c.strafe, c.mouselook, c.mx, c.my);
    EXPECT_EQ(cmd.forwardmove, c.forward);
    EXPECT_EQ(cmd.sidemove, c.side);
    // The signed cast turns a wrapped difference back into a negative turn, and 65536 scales
    // angleturn units to the full 32-bit angle.
    EXPECT_EQ(static_cast<int32_t>(localangle[0] - before), c.turn * 65536);
  }
}

// Speed and autorun cancel each other: exactly one of them gives the running side speed of 40,
// both or neither the walking 24. Without strafe the same arrow key turns and gives no side
// movement.
TEST_F(GameTest, StrafeRunAndAutorun) {
  struct Case {
    bool strafe, right, speed, autorun;
    int side, turned;
  };
  const Case cases[] = {
      {true, true, false, false, 24, 0},
      {true, true, true, false, 40, 0},
      {true, true, true, true, 24, 0},   // autorun with speed walks
      {true, true, false, true, 40, 0},
      {false, true, false, false, 0, 1},
  };
  for (const Case& c : cases) {
    std::memset(gamekeydown, 0, sizeof gamekeydown);
    hold(KEY_ALT, c.strafe);
    hold(KEY_RIGHTARROW, c.right);
    hold(KEY_SHIFT, c.speed);
    CV_SetValue(&cv_autorun, c.autorun);
    const Angle before = localangle[0];
    const TicCommand cmd = build();
    EXPECT_EQ(cmd.sidemove, c.side);
    EXPECT_EQ(localangle[0] != before, c.turned != 0);
  }
  std::memset(gamekeydown, 0, sizeof gamekeydown);
  CV_SetValue(&cv_autorun, 1);
  hold(KEY_UPARROW);
  hold(KEY_SHIFT);
  // The rule holds for forward movement too: autorun plus the speed key gives the walking 25
  // instead of 50.
  EXPECT_EQ(build().forwardmove, 25);
}

TEST_F(GameTest, MovementIsClampedToTheRunSpeed) {
  hold(KEY_UPARROW);
  hold('.');
  hold(KEY_SHIFT);
  TicCommand cmd = build();
  EXPECT_EQ(cmd.forwardmove, 50);
  // The side key alone runs at 40, below the common limit of 50, so this value is not a clamped
  // one.
  EXPECT_EQ(cmd.sidemove, 40);
  hold(KEY_ALT);
  mousex = 1000;
  mousey = 2147483647;  // no overflow on the way to the clamp
  cmd = build();
  EXPECT_EQ(cmd.forwardmove, 50);
  // The key's 40 plus twice the mouse's 1000 would be 2040; the limit for side movement is the
  // forward run speed of 50, not the side run speed.
  EXPECT_EQ(cmd.sidemove, 50);
  EXPECT_EQ(mousex, 0);  // motion is used once
  hold(KEY_ALT, false);
  hold(KEY_UPARROW, false);
  hold('.', false);
  // With strafe released the x motion goes into the heading, so only the forward value meets the
  // lower limit, -50.
  mousex = -2147483647;
  mousey = -2147483647;
  cmd = build();
  EXPECT_EQ(cmd.forwardmove, -50);
}

// With the combined mode off, each axis has its own role. Moves are one for one here: x motion of
// 6 while strafing gives 6, where the combined mode would give 12.
TEST_F(GameTest, MouseAxisModesWithoutTheCombinedMouse) {
  CV_Set(&cv_m_tarnelmouse, "No");
  struct Case {
    const char *xmode, *ymode;
    bool strafe;
    int mx, my;
    int forward, side;
    int64_t turn;   // in angleturn units
    int pitch;      // aiming sent
  };
  const Case cases[] = {
      {"xlook", "ymove", false, 3, 7, 7, 0, -24, 0},
      {"invertedxlook", "invertedymove", false, 3, 7, -7, 0, 24, 0},
      {"xmove", "disabled", false, 5, 7, 0, 5, 0, 0},
      {"invertedxmove", "zmove", false, 5, 7, 0, -5, 0, 0},
      {"xlook", "ymove", true, 6, 0, 0, 6, 0, 0},    // strafing turns look into move
      {"invertedxlook", "ymove", true, 6, 0, 0, -6, 0, 0},
      // The look axes move the pitch only while mouse look is on.
      {"ylook", "ylook", false, 1, 1, 0, 0, 0, 2 * 8},  // 2 x 2^19 of pitch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.xmode << " " << c.ymode << " strafe " << c.strafe);
    CV_Set(&cv_m_xaxismode, c.xmode);
    CV_Set(&cv_m_yaxismode, c.ymode);
    // Pitch carries over from command to command, so it has to start at zero for the row's value
    // to stand for this motion alone.
    localaiming[0] = 0;
    const Angle before = localangle[0];
    // Mouse look is switched on just for the rows that expect a pitch. In the last one both axes
    // look, each count adding 8 units, which makes 16.
    const TicCommand cmd = buildWithMouse(c.strafe, c.pitch != 0, c.mx, c.my);
    EXPECT_EQ(cmd.forwardmove, c.forward);
    EXPECT_EQ(cmd.sidemove, c.side);
    EXPECT_EQ(static_cast<int32_t>(localangle[0] - before), static_cast<int32_t>(c.turn * 65536));
    EXPECT_EQ(localaiming[0], c.pitch << 16);
  }
  // SetUp does not touch these three variables, so later tests would otherwise run with the last
  // row's modes.
  CV_Set(&cv_m_tarnelmouse, "Yes");
  CV_Set(&cv_m_xaxismode, "xlook");
  CV_Set(&cv_m_yaxismode, "ymove");
}

// Joystick motion is a position, not a movement: unlike the mouse counts it is not used up by a
// command, so one pair of values serves all the builds below.
TEST_F(GameTest, JoystickOnlyWithOneScreenAndWhenEnabled) {
  joyxmove = 512;
  joyymove = -1024;
  EXPECT_EQ(build().forwardmove, 0);  // off by default
  CV_SetValue(&cv_use_joystick, 1);
  Angle before = localangle[0];
  TicCommand cmd = build();
  EXPECT_EQ(cmd.forwardmove, 50);
  // Pushing right by 512 turns by 512 x 5 / 4 = 640 units, negative because right turns lower the
  // angle. Forward is full speed, as -1024 is the whole range upwards.
  EXPECT_EQ(static_cast<int32_t>(localangle[0] - before), -(512 * 5 / 4) * 65536);
  hold(KEY_ALT);
  cmd = build();
  EXPECT_EQ(cmd.sidemove, 20);  // 40 x 512 / 1024
  CV_SetValue(&cv_joystickfreelook, 1);
  cmd = build();
  EXPECT_EQ(cmd.forwardmove, 0);
  // With free look the y position becomes the pitch itself, not a step added to it, and no longer
  // walks.
  EXPECT_EQ(cmd.aiming, -1024);
  CV_SetValue(&cv_joystickfreelook, 0);
  CV_SetValue(&cv_use_joystick, 0);
  // The joystick values are not cleared by SetUp and would steer later tests once the joystick is
  // enabled again.
  joyxmove = joyymove = 0;
}

TEST_F(GameTest, LookKeysClampKeepAndCentreThePitch) {
  hold(231);  // PGUP
  // A look step is 0x2000000, or 512 units sent. Eleven tics reach 5632 and the twelfth would make
  // 6144, so twenty are well past the limit of 5856, which is 0x16E0.
  TicCommand cmd = build(20);
  EXPECT_EQ(cmd.aiming, 5856);
  EXPECT_EQ(localaiming[0], 0x16E00000);
  hold(231, false);
  cmd = build(3);
  EXPECT_EQ(cmd.aiming, 5856);  // the keyboard look stays
  hold(237);                    // END: centre
  cmd = build();
  EXPECT_EQ(cmd.aiming, 0);
  hold(237, false);
  hold(239);  // PGDN
  cmd = build(30);
  EXPECT_EQ(cmd.aiming, -5856);
  CV_SetValue(&cv_allowmlook, 0);
  // Turning mouse look off forces the pitch to zero even with the look-down key still held.
  EXPECT_EQ(build().aiming, 0);
  // Mouse look with huge motion clips instead of wrapping.
  CV_SetValue(&cv_allowmlook, 1);
  hold(239, false);
  hold('s');
  mlooky = 2147483647;
  EXPECT_EQ(build().aiming, 5856);
  // The tic's changes add up before the one clip: a look step does not undo
  // mouse motion far past the limit.
  hold(239);
  mlooky = 100000;
  EXPECT_EQ(build().aiming, 5856);
}

// Bindings are looked up by screen. The three keys are bound for the second player alone, so the
// same held keys fill one command and leave the other empty.
TEST_F(GameTest, EachScreenSendsItsOwnPitchAndButtons) {
  gamecontrol[1][gc_lookup][0] = 'u';
  gamecontrol[1][gc_fire][0] = 'f';
  gamecontrol[1][gc_down][0] = 'd';
  hold('u');
  hold('f');
  hold('d');
  TicCommand second = build(2, 1);
  TicCommand first = build(1, 0);
  // Two tics of looking up add 2 x 0x2000000 = 0x4000000, of which the upper half, 1024, is sent.
  EXPECT_EQ(second.aiming, (2 * 0x2000000) >> 16);
  EXPECT_EQ(second.buttons & BT_ATTACK, BT_ATTACK);
  EXPECT_EQ(second.angleturn & 4, 4);  // the down control rides on bit 2
  EXPECT_EQ(first.aiming, 0);
  EXPECT_EQ(first.buttons, 0);
  EXPECT_EQ(first.angleturn & 4, 0);
}

TEST_F(GameTest, WeaponSlotsAndCycling) {
  hold('3');
  // The key for slot 3 sends weapon index 2, since indexes start at 0. The parts add up to 64 +
  // 4096 + 516 = 4676.
  EXPECT_EQ(build().buttons, 2 * 32 + 2 * 2048 + 0x204);
  hold('3', false);

  Player& p = players[0];
  p.weaponinfo = wpnlev1info;
  p.readyweapon = 1;
  p.weaponowned[0] = p.weaponowned[1] = 1;
  p.ammo[0] = 50;
  // A request is the weapon index times 32 plus 4. The 4 lets index 0, the fist, be told apart
  // from a result of 0, which means no change.
  EXPECT_EQ(NextWeapon(&p, 1), 4);   // past everything not owned to the fist
  EXPECT_EQ(NextWeapon(&p, -1), 4);
  p.weaponowned[2] = 1;              // a shotgun without shells is passed over
  EXPECT_EQ(NextWeapon(&p, 1), 4);
  p.ammo[1] = 10;
  EXPECT_EQ(NextWeapon(&p, 1), 2 * 32 + 4);
  p.weaponowned[8] = 1;
  p.readyweapon = 2;
  // Index 8 gives 8 x 32 + 4 = 260. It does not fit in three bits, so a mask meant for indexes 0
  // to 7 would turn it into the fist.
  EXPECT_EQ(NextWeapon(&p, 1), 260);  // the double shotgun needs the full field
  gamemode = registered;
  EXPECT_EQ(NextWeapon(&p, 1), 4);    // but not outside the numbered-map edition
  p.weaponowned[0] = p.weaponowned[1] = p.weaponowned[8] = 0;
  EXPECT_EQ(NextWeapon(&p, 1), 0);    // nothing else: no request

  hold(']');
  gamemode = commercial;
  p.weaponowned[1] = 1;
  // The same search feeds the built command: from weapon 2 the next key wraps past the unowned
  // ones to index 1, giving 36.
  EXPECT_EQ(build().buttons, 1 * 32 + 4);
}

TEST_F(GameTest, TurboScalesTheSpeeds) {
  harness::ConsoleCapture out;
  struct Case {
    const char* arg;
    int f0, f1, s0, s1;
    const char* printed;
  };
  // The argument is limited to 10 to 255 per cent and fractions are dropped: 25 x 255 / 100 =
  // 63.75 becomes 63. The row with 100 must stay last, because it restores the global speed tables
  // for later tests.
  const Case cases[] = {
      {"5", 2, 5, 2, 4, "turbo scale: 10%\n"},
      {"300", 63, 127, 61, 102, "turbo scale: 255%\n"},
      {"100", 25, 50, 24, 40, "turbo scale: 100%\n"},
  };
  for (const Case& c : cases) {
    out.clear();
    COM_BufAddText((std::string("turbo ") + c.arg + "\n").c_str());
    COM_BufExecute();
    EXPECT_EQ(out.text(), c.printed);
    EXPECT_EQ(forwardmove[0], c.f0);
    EXPECT_EQ(forwardmove[1], c.f1);
    EXPECT_EQ(sidemove[0], c.s0);
    EXPECT_EQ(sidemove[1], c.s1);
  }
  out.clear();
  COM_BufAddText("turbo\n");
  COM_BufExecute();
  EXPECT_EQ(out.text(), "turbo <10-255> : set turbo");
}

// ---- Level flow ---------------------------------------------------------------

struct Exit {
  // Map and episode count from 1 but nextmap counts from 0, so a normal exit from map 4 expects 4,
  // the index of map 5.
  int mode, episode, map;
  bool secret, deathmatch;
  int nextmap;           // -1: the finale comes before any intermission
  bool finaleAfter;      // the intermission's end shows the finale
};

// Runs both steps of leaving a level: G_DoCompleted opens the intermission or a finale, then
// G_NextLevel ends the intermission. For instance map 15's secret exit leads to index 30, map 31,
// while map 31 itself leads on to 31 or back to 15, depending on the exit.
TEST_F(GameTest, NextMapFinaleOrIntermissionByModeAndExit) {
  const Exit exits[] = {
      {commercial, 1, 15, true, false, 30, true},
      {commercial, 1, 31, true, false, 31, true},
      {commercial, 1, 31, false, false, 15, false},
      {commercial, 1, 32, false, false, 15, false},
      {commercial, 1, 4, true, false, 15, false},
      {commercial, 1, 4, false, false, 4, false},
      {commercial, 1, 6, false, false, 6, true},
      {commercial, 1, 11, false, false, 11, true},
      {commercial, 1, 20, false, false, 20, true},
      {commercial, 1, 30, false, false, 30, true},
      {commercial, 1, 15, false, false, 15, false},
      {commercial, 1, 30, false, true, 0, false},  // deathmatch goes round to map 1
      {registered, 1, 3, false, false, 3, false},
      {registered, 2, 5, true, false, 8, false},
      {registered, 2, 9, false, false, 5, false},
      {retail, 1, 9, false, false, 3, false},
      {retail, 3, 9, false, false, 6, false},
      {retail, 4, 9, false, false, 2, false},
      {registered, 1, 8, false, false, -1, false},
      {registered, 1, 8, false, true, 0, false},
  };
  for (const Exit& e : exits) {
    SCOPED_TRACE(::testing::Message() << e.mode << " E" << e.episode << "M" << e.map << " secret " << e.secret
                                      << " dm " << e.deathmatch);
    // The flag stays set once a secret map was reached, so a value from an earlier row would spoil
    // the check at the end of the loop.
    for (Player& p : players) p.didsecret = 0;
    gamemode = e.mode;
    gameepisode = static_cast<uint8_t>(e.episode);
    gamemap = static_cast<uint8_t>(e.map);
    CV_SetValue(&cv_deathmatch, e.deathmatch);
    gamestate = GS_LEVEL;
    secretexit = e.secret;
    gameaction = ga_completed;
    G_DoCompleted();
    EXPECT_EQ(gameaction, ga_nothing);
    if (e.nextmap < 0) {
      EXPECT_EQ(gamestate, GS_FINALE);
      // These episodes end without an intermission, so there is nothing for G_NextLevel to close.
      continue;
    }
    ASSERT_EQ(gamestate, GS_INTERMISSION);
    EXPECT_EQ(wminfo.lastmap, e.map - 1);
    EXPECT_EQ(wminfo.episode, e.episode - 1);
    G_NextLevel();
    EXPECT_EQ(wminfo.nextmap, e.nextmap);
    EXPECT_EQ(gamestate == GS_FINALE, e.finaleAfter);
    // When a finale takes over, no action may be pending, otherwise the next level would load at
    // once.
    EXPECT_EQ(gameaction, e.finaleAfter ? ga_nothing : ga_worlddone);
    // Outside the numbered-map mode, leaving map 8 or 9 also counts as a visited secret: E2M9
    // expects 1 although its exit is a normal one.
    EXPECT_EQ(players[0].didsecret, e.secret || (e.mode != commercial && e.map >= 8) ? 1 : 0);
  }
}

// Numbers outside the tables give 0 instead of reading past them. That covers 0, one past the last
// map, the largest byte value and the fourth episode, which has no par times.
TEST_F(GameTest, ParTimesAreBoundedToTheTables) {
  struct Case {
    int mode, episode, map, seconds;
  };
  const Case cases[] = {
      {commercial, 1, 1, 30},  {commercial, 1, 31, 120}, {commercial, 1, 32, 30}, {commercial, 1, 0, 0},
      {commercial, 1, 33, 0},  {commercial, 1, 255, 0},  {registered, 1, 1, 30},  {registered, 2, 6, 360},
      {registered, 3, 9, 135}, {registered, 0, 1, 0},    {retail, 4, 1, 0},       {registered, 1, 10, 0},
      {registered, 1, 0, 0},
  };
  for (const Case& c : cases) {
    gamemode = c.mode;
    EXPECT_EQ(G_ParTime(c.episode, c.map), c.seconds) << c.mode << " " << c.episode << " " << c.map;
  }
  gamemode = commercial;
  gameepisode = 1;
  gamemap = 31;
  G_DoCompleted();
  // G_ParTime answers in seconds while wminfo holds tics, 35 to a second: 120 x 35 = 4200.
  EXPECT_EQ(wminfo.partime, 4200);
  info_partime = 200;  // the level information wins
  gamestate = GS_LEVEL;
  G_DoCompleted();
  EXPECT_EQ(wminfo.partime, 7000);
  info_partime = 2000000000;
  // Each completion leaves the level state for the intermission, so the state is set back before
  // the next one.
  gamestate = GS_LEVEL;
  G_DoCompleted();
  // 2000000000 x 35 does not fit in 32 bits, so the value stops at the largest signed integer
  // instead of turning negative.
  EXPECT_EQ(wminfo.partime, 2147483647);
}

TEST_F(GameTest, ExitsOnlyFromALevel) {
  gamestate = GS_INTERMISSION;
  G_ExitLevel();
  G_SecretExitLevel();
  EXPECT_EQ(gameaction, ga_nothing);
  gamestate = GS_LEVEL;
  G_SecretExitLevel();  // no "map31" lump: a normal exit
  EXPECT_EQ(gameaction, ga_completed);
  EXPECT_EQ(secretexit, 0);
  gamemode = registered;
  G_SecretExitLevel();
  // The lump check belongs to the numbered-map mode; here the secret exit is taken without one.
  EXPECT_EQ(secretexit, 1);
}

// The numbered-map name leaves the episode out and pads the map with a zero; the other modes print
// both numbers.
TEST_F(GameTest, MapNamesHaveTwoDigits) {
  gamemode = commercial;
  EXPECT_STREQ(G_BuildMapName(1, 7), "MAP07");
  EXPECT_STREQ(G_BuildMapName(1, 31), "MAP31");
  gamemode = retail;
  EXPECT_STREQ(G_BuildMapName(4, 2), "E4M2");
}

// A forward move above the normal run speed of 50 marks a turbo player, so 51 is reported and 50
// is not. Player 1's turn comes at tics 32 and 160, which makes two reports in 256 tics.
TEST_F(GameTest, TickerHandsOutCommandsAndNamesTurboPlayers) {
  gamestate = GS_NULL;  // no screen ticker runs
  playeringame[1] = 1;
  g_strlcpy(player_names[1], "speedy", MAXPLAYERNAME);
  const Tic saved = gametic;
  int announced = 0;
  for (Tic t = 0; t < 256; t++) {
    gametic = t;
    TicCommand* row = netcmds[t % BACKUPTICS];
    row[0] = TicCommand{};
    row[0].forwardmove = 50;
    row[1] = TicCommand{};
    row[1].forwardmove = 51;
    // Every tic carries a different button value, so a command taken from the wrong row of the
    // ring would show up.
    row[1].buttons = static_cast<uint16_t>(t);
    // The message is cleared before each tic so that an old one is not counted again.
    players[0].message = nullptr;
    G_Ticker();
    EXPECT_EQ(players[1].cmd.buttons, static_cast<uint16_t>(t));
    if (players[0].message) {
      EXPECT_STREQ(players[0].message, "speedy is turbo!");
      EXPECT_EQ(t % 128, 32u);
      announced++;
    }
  }
  EXPECT_EQ(announced, 2);
  gametic = saved;
  // Rows left filled would hand turbo commands to later users of the ring.
  for (int i = 0; i < BACKUPTICS; i++) netcmds[i][0] = netcmds[i][1] = TicCommand{};
}

TEST_F(GameTest, RebornKeepsScoresAndResetsTheRest) {
  Player& p = players[3];
  p.frags[1] = 7;
  p.addfrags = 2;
  p.killcount = 11;
  p.itemcount = 12;
  p.secretcount = 13;
  p.skin = 4;
  p.skincolor = 9;
  p.weaponpriority[5] = 3;
  p.classicswitch = 1;
  p.autoaim = 1;
  p.health = 3;
  p.armorpoints = 100;
  p.cards = 0x3F;
  p.powers[pw_strength] = 1;
  p.weaponowned[6] = 1;
  p.ammo[2] = 300;
  p.cheats = CF_GODMODE;
  p.playerstate = PST_REBORN;
  // The starting values are globals shared with the spawn tests, so they are saved here and put
  // back at the end.
  const int32_t health = initial_health, bullets = initial_bullets;
  initial_health = 77;  // as a patch may set them
  initial_bullets = 33;
  maxammo[3] = 99;
  G_PlayerReborn(3);
  EXPECT_EQ(p.frags[1], 7);
  EXPECT_EQ(p.addfrags, 2);
  EXPECT_EQ(p.killcount, 11);
  EXPECT_EQ(p.itemcount, 12);
  EXPECT_EQ(p.secretcount, 13);
  EXPECT_EQ(p.skin, 4);
  EXPECT_EQ(p.skincolor, 9);
  EXPECT_EQ(p.weaponpriority[5], 3);
  EXPECT_EQ(p.classicswitch, 1);
  EXPECT_EQ(p.autoaim, 1);
  EXPECT_EQ(p.health, 77);
  EXPECT_EQ(p.ammo[0], 33);
  EXPECT_EQ(p.ammo[2], 0);
  // Ammunition limits are copied from the global table at rebirth, so a change to the table
  // reaches a player with the next life.
  EXPECT_EQ(p.maxammo[3], 99);
  EXPECT_EQ(p.armorpoints, 0);
  EXPECT_EQ(p.cards, 0);
  EXPECT_EQ(p.powers[pw_strength], 0);
  EXPECT_EQ(p.cheats, 0);
  EXPECT_EQ(p.weaponowned[0] + p.weaponowned[1], 2);
  EXPECT_EQ(p.weaponowned[6], 0);
  EXPECT_EQ(p.readyweapon, 1);
  EXPECT_EQ(p.pendingweapon, 1);
  // Both buttons count as already pressed, so a key held through the rebirth does nothing until it
  // is released and pressed again.
  EXPECT_EQ(p.attackdown, 1);
  EXPECT_EQ(p.usedown, 1);
  EXPECT_EQ(p.playerstate, PST_LIVE);
  EXPECT_EQ(p.weaponinfo, wpnlev1info);
  initial_health = health;
  initial_bullets = bullets;
  maxammo[3] = 50;
}

TEST_F(GameTest, FinishingALevelStripsPowersKeysAndItems) {
  Player& p = players[0];
  p.powers[pw_invisibility] = 100;
  p.cards = it_redskull | it_bluecard;
  p.inventory[0] = {3, 5};
  p.inventory[1] = {4, 1};
  p.damagecount = 50;
  p.fixedcolormap = 32;
  p.weaponowned[4] = 1;
  p.health = 42;
  // The body lives on the stack and is never linked into a level. The player's pointer to it must
  // be cleared before the test ends, because players is global.
  MapObject body{};
  body.flags = MF_SHADOW | MF_SOLID;
  body.special1 = 3;  // the weapon in hand before the morph
  p.mo = &body;
  p.morphtics = 40;
  p.readyweapon = 0;
  G_PlayerFinishLevel(0);
  // Only the shadow flag that goes with invisibility is taken off; the body's other flags stay.
  EXPECT_EQ(body.flags, static_cast<uint32_t>(MF_SOLID));
  EXPECT_EQ(p.readyweapon, 3);
  EXPECT_EQ(p.morphtics, 0);
  p.mo = nullptr;
  EXPECT_EQ(p.powers[pw_invisibility], 0);
  EXPECT_EQ(p.cards, 0);
  // Held items are cut to one of each kind, not taken away, while weapons and health go on to the
  // next level unchanged.
  EXPECT_EQ(p.inventory[0].count, 1);
  EXPECT_EQ(p.inventory[1].count, 1);
  EXPECT_EQ(p.damagecount, 0);
  EXPECT_EQ(p.fixedcolormap, 0);
  EXPECT_EQ(p.weaponowned[4], 1);
  EXPECT_EQ(p.health, 42);
}

// ---- Spawn spots on generated maps ---------------------------------------------

struct SpawnTest : GameTest {
  harness::TempDir dir;
  harness::FatalTrap trap;
  // Numbers the archives so that each load in one test gets a file name of its own.
  int files = 0;

  static void SetUpTestSuite() {
    // A static set-up in the derived class hides the base one, so it has to be called by hand or
    // no variables would be registered.
    GameTest::SetUpTestSuite();
    gamemode = commercial;
  }
  void TearDown() override {
    localgame = 1;
    CV_SetValue(&cv_deathmatch, 0);
  }
  int load(const wadwriter::Map& m) {
    wadwriter::Archive a;
    wadwriter::addDefaultResources(a);
    wadwriter::addMap(a, "MAP01", m);
    const std::string path = harness::writeArchive(dir, "spawn" + std::to_string(files++) + ".wad", a);
    // The result is 1 when the level was set up. The tests assert it first, as starts and bodies
    // mean nothing after a failed load.
    return P_SetupLevel(1, 1, 0, path.c_str());
  }
  // Takes the player's body out of the level, as when it is gone.
  static void removeBody(Player& p) {
    // The pointer is copied first because P_SetTarget clears p.mo; after that the body can be
    // removed with no player still referring to it.
    MapObject* body = p.mo;
    P_SetTarget(&p.mo, nullptr);
    P_RemoveMobj(body);
  }
  // One square sector of 1024 units around the origin with no things in it, so each test's starts
  // are the only ones.
  static wadwriter::Map room() {
    wadwriter::Map m;
    const int s = m.addSector({});
    m.addRect(s, -512, -512, 512, 512);
    return m;
  }
};

TEST_F(SpawnTest, CoincidentStartsSendTheSecondPlayerToTheNextFreeOne) {
  wadwriter::Map m = room();
  m.addThing(0, 0, 1);
  m.addThing(0, 0, 2);
  m.addThing(256, 0, 3, 90);
  playeringame[1] = 1;
  multiplayer = 1;
  localgame = 0;  // starts are checked as in a game of several machines
  for (int i = 0; i < 2; i++) players[i].playerstate = PST_REBORN;
  ASSERT_EQ(load(m), 1);
  ASSERT_TRUE(players[0].mo && players[1].mo);
  EXPECT_EQ(players[0].mo->x, 0);
  EXPECT_EQ(players[1].mo->x, 256 * U);
  EXPECT_EQ(players[1].mo->player, &players[1]);
  EXPECT_EQ(playerstarts[2]->type, 3);  // the borrowed start gets its own number back
  // The view follows the start actually used, which faces 90 degrees, not the player's own start.
  EXPECT_EQ(localangle[1], ANG90);

  // A lower slot in game without a body yet takes no start.
  players[0].mo = nullptr;
  players[1].mo = nullptr;
  // The first body still stands on this spot in the level, yet it is accepted: before a player's
  // first body, the check goes by the lower slots' body pointers, and those are empty now.
  EXPECT_TRUE(G_CheckSpot(1, playerstarts[0]));
}

TEST_F(SpawnTest, DeathmatchWithoutDeathmatchStartsFallsBackOnce) {
  wadwriter::Map m = room();
  m.addThing(-128, 0, 1);
  m.addThing(128, 0, 2);
  playeringame[1] = 1;
  multiplayer = 1;
  CV_SetValue(&cv_deathmatch, 1);
  harness::ConsoleCapture out;
  ASSERT_EQ(load(m), 1);
  const std::string text = out.text();
  const std::string line = "No deathmatch start in this map, falling back to Coop starts!";
  size_t count = 0;
  // The search resumes one character after each hit, so every copy of the line is counted.
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) count++;
  EXPECT_EQ(count, 2u);  // once per player
  ASSERT_TRUE(players[0].mo && players[1].mo);
  EXPECT_EQ(players[0].mo->x, -128 * U);
  EXPECT_EQ(players[1].mo->x, 128 * U);
  // In deathmatch a player starts with all six key bits set, as 0x3F shows.
  EXPECT_EQ(players[0].cards, 0x3F);
}

TEST_F(SpawnTest, DeathmatchStartsAllTakenFallBackOnTheFreeCooperativeStart) {
  // The only deathmatch start is also player 2's start: player 1 takes it,
  // so player 2 finds it taken on every try and, its own start being the
  // same spot, goes to player 1's start.
  wadwriter::Map m = room();
  m.addThing(-200, 0, 1);
  m.addThing(200, 0, 2);
  m.addThing(200, 0, 11);
  playeringame[1] = 1;
  multiplayer = 1;
  CV_SetValue(&cv_deathmatch, 1);
  harness::ConsoleCapture out;
  ASSERT_EQ(load(m), 1);
  EXPECT_EQ(out.text().find("No deathmatch start"), std::string::npos);
  ASSERT_TRUE(players[0].mo && players[1].mo);
  EXPECT_EQ(players[0].mo->x, 200 * U);
  EXPECT_EQ(players[1].mo->x, -200 * U);
  // Player 2 borrowed this start, so its number must be back at 1 or the next rebirth would take
  // it for player 2's.
  EXPECT_EQ(playerstarts[0]->type, 1);
}

TEST_F(SpawnTest, DeathmatchOnAMapWithoutAnyStartEndsTheGame) {
  CV_SetValue(&cv_deathmatch, 1);
  harness::ConsoleCapture out;
  advancedemo = 0;
  // Loading still succeeds; the missing start shows up as a player without a body and a request to
  // move on to the title pages.
  ASSERT_EQ(load(room()), 1);
  EXPECT_EQ(players[0].mo, nullptr);
  EXPECT_NE(out.text().find("has no start for player 1\n"), std::string::npos);
  EXPECT_EQ(advancedemo, 1);  // the title pages come next
  advancedemo = 0;
}

// Mode 1 compares the sector's team with the skin colour plus one and mode 2 with the skin plus
// one, so team 3 takes index 2. Team 0, or team play off, lets everybody in.
TEST_F(SpawnTest, TeamStartsTakeOnlyTheirOwnTeam) {
  wadwriter::Map m = room();
  m.addThing(0, 0, 1);
  ASSERT_EQ(load(m), 1);
  Player& p = players[0];
  ASSERT_TRUE(p.mo);
  P_TeleportMove(p.mo, 300 * U, 300 * U);  // away from the start
  // The team number belongs to the sector under the start, so the sector is looked up at the
  // start's position.
  Sector* sec = R_PointInSubsector(0, 0)->sector;
  struct Case {
    int teamplay, sectorteam, skincolor, skin;
    bool accepted;
  };
  const Case cases[] = {
      {1, 3, 2, 0, true},  {1, 3, 1, 2, false}, {2, 3, 0, 2, true},
      {2, 3, 2, 0, false}, {0, 3, 5, 5, true},  {1, 0, 5, 5, true},
  };
  for (const Case& c : cases) {
    CV_SetValue(&cv_teamplay, c.teamplay);
    sec->teamstartsec = c.sectorteam;
    p.skincolor = c.skincolor;
    p.skin = c.skin;
    EXPECT_EQ(G_CheckSpot(0, playerstarts[0]), c.accepted)
        << c.teamplay << " " << c.sectorteam << " " << c.skincolor << " " << c.skin;
  }
  sec->teamstartsec = 0;
  CV_SetValue(&cv_teamplay, 0);
}

TEST_F(SpawnTest, DeathmatchStartsAreUsedAndCheckedAgainstBodies) {
  wadwriter::Map m = room();
  m.addThing(0, 0, 1);
  m.addThing(300, 300, 11);
  playeringame[1] = 0;
  CV_SetValue(&cv_deathmatch, 1);
  ASSERT_EQ(load(m), 1);
  ASSERT_EQ(numdmstarts, 1);
  ASSERT_TRUE(players[0].mo);
  EXPECT_EQ(players[0].mo->x, 300 * U);
  // The start was placed as type 11 and now carries 1, the number of the player spawned on it.
  EXPECT_EQ(deathmatchstarts[0]->type, 1);
}

TEST_F(SpawnTest, CooperativeRebirthLeavesTheCorpseAndSpawnsAtTheStart) {
  wadwriter::Map m = room();
  m.addThing(0, 0, 1);
  m.addThing(128, 0, 2);
  playeringame[1] = 1;
  multiplayer = 1;
  ASSERT_EQ(load(m), 1);
  Player& p = players[1];
  ASSERT_TRUE(p.mo);
  // The first body stands on player 2's start and would block the rebirth, so it is taken away
  // before the corpse is placed elsewhere.
  removeBody(p);
  // The player died elsewhere in the room.
  MapObject* corpse = P_SpawnMobj(300 * U, 300 * U, SPAWN_ONFLOOR, MT_PLAYER);
  corpse->player = &p;
  corpse->flags2 |= MF2_NOTDRAWN;
  P_SetTarget(&p.mo, corpse);
  p.playerstate = PST_REBORN;
  p.weaponowned[3] = 1;
  p.killcount = 5;
  // The slot counter keeps running and is reduced modulo the queue size when used, so the test
  // notes its value and applies the same modulo.
  const int32_t queued = bodyqueslot;
  G_DoReborn(1);
  EXPECT_EQ(corpse->player, nullptr);
  EXPECT_EQ(corpse->flags2 & MF2_NOTDRAWN, 0u);
  // The corpse stays in the level. It only loses its tie to the player, so that damage or movement
  // no longer reaches the new life through it.
  EXPECT_FALSE(P_MobjRemoved(corpse));
  EXPECT_EQ(bodyque[queued % BODYQUESIZE], corpse);
  EXPECT_EQ(bodyqueslot, queued + 1);
  ASSERT_TRUE(p.mo && p.mo != corpse);
  EXPECT_EQ(p.mo->x, 128 * U);
  EXPECT_EQ(p.mo->player, &p);
  EXPECT_EQ(p.playerstate, PST_LIVE);
  EXPECT_EQ(p.weaponowned[3], 0);
  EXPECT_EQ(p.killcount, 5);
}

// Walks the circular thinker list until it is back at its head. Only addresses are compared, so
// the question may be asked about a body that has already been freed.
bool inThinkerRing(const MapObject* mo) {
  for (const Thinker* t = thinkercap.next; t != &thinkercap; t = t->next)
    if (t == &mo->thinker) return true;
  return false;
}

TEST_F(SpawnTest, AQueuedBodyRemovedMeanwhileStaysReadableUntilItsSlotIsReused) {
  wadwriter::Map m = room();
  m.addThing(0, 0, 1);
  ASSERT_EQ(load(m), 1);
  Player& p = players[0];
  removeBody(p);
  MapObject* first = nullptr;
  for (int i = 0; i < BODYQUESIZE + 1; i++) {
    // The bodies stand in a row from x = -400 to 368 at y = 400, inside the room and clear of the
    // start at the origin.
    MapObject* body = P_SpawnMobj((-400 + 24 * i) * U, 400 * U, SPAWN_ONFLOOR, MT_PLAYER);
    P_SetTarget(&p.mo, body);
    // An accepted spot also puts the player's previous body into the queue, which is how this loop
    // fills it.
    ASSERT_TRUE(G_CheckSpot(0, playerstarts[0])) << i;
    if (i == 0) {
      first = body;
      // A script removes the corpse; thinker passes must not free it while
      // the queue still holds it.
      P_SetTarget(&p.mo, nullptr);
      P_RemoveMobj(first);
      P_RunThinkers();
      P_RunThinkers();
      ASSERT_TRUE(inThinkerRing(first));
    }
  }
  EXPECT_EQ(bodyque[0], p.mo);  // the slot went to the 33rd body
  P_RunThinkers();
  // Reusing slot 0 dropped the last reference, so a single thinker pass is now enough to free it.
  EXPECT_FALSE(inThinkerRing(first));
}

TEST_F(SpawnTest, TheThirtyThirdBodyRemovesTheFirst) {
  wadwriter::Map m = room();
  m.addThing(0, 0, 1);
  ASSERT_EQ(load(m), 1);
  Player& p = players[0];
  ASSERT_TRUE(p.mo);
  // The body of the level start would stand on the start.
  removeBody(p);
  MapThing* start = playerstarts[0];
  MapObject* first = nullptr;
  for (int i = 0; i < BODYQUESIZE + 1; i++) {
    // A new body somewhere else in the room each time, as after a death.
    MapObject* body = P_SpawnMobj((-400 + 24 * i) * U, 400 * U, SPAWN_ONFLOOR, MT_PLAYER);
    if (i == 0) first = body;
    P_SetTarget(&p.mo, body);
    ASSERT_TRUE(G_CheckSpot(0, start)) << i;
    if (i < BODYQUESIZE) {
      // While the queue is filling, the oldest body must survive; it goes when the count passes
      // the queue size, not when it reaches it.
      EXPECT_FALSE(P_MobjRemoved(first)) << i;
    }
  }
  EXPECT_TRUE(P_MobjRemoved(first));
  EXPECT_EQ(bodyqueslot, BODYQUESIZE + 1);
  P_RunThinkers();
  EXPECT_FALSE(inThinkerRing(first));  // let go by the queue, then freed
  // A start nobody may use.
  MapThing none{0, 0, 0, 0, -1, 0, nullptr};
  EXPECT_FALSE(G_CheckSpot(0, &none));
  // A missing start is refused like an unusable one, so a map without a start for this player ends
  // in a plain no.
  EXPECT_FALSE(G_CheckSpot(0, nullptr));
}

}  // namespace
