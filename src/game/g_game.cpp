/*
 * Runs the game from one tic to the next: it starts maps, feeds players their commands, moves from
 * level to intermission or finale, and brings dead players back. Exits and G_NextLevel only store
 * a request in gameaction; G_Ticker carries it out, after pending rebirths and before the tic's
 * commands are copied and the current screen is ticked. G_InitNew checks a map name and stores it
 * as numbers or as an external file name, which G_DoLoadLevel then loads. The intermission's
 * figures and the next map travel in wminfo from G_DoCompleted through G_NextLevel to
 * G_DoWorldDone. Input takes a separate path: G_Responder offers events to the responders, and
 * G_BuildTiccmd turns held keys and collected motion into one command per local player.
 */
#include "game/g_game.h"

#include <cstdlib>
#include <cstring>

#include <glib.h>

#include "front/am_map.h"
#include "core/command.h"
#include "core/console.h"
#include "game/d_clisrv.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/d_vdf.h"
#include "front/f_finale.h"
#include "game/g_input.h"
#include "front/hu_stuff.h"
#include "platform/i_system.h"
#include "play/info.h"
#include "game/m_cheat.h"
#include "front/m_menu.h"
#include "core/m_misc.h"
#include "core/z_zone.h"
#include "play/p_saveg.h"
#include "render/r_draw.h"
#include "core/m_random.h"
#include "play/p_inter.h"
#include "play/p_map.h"
#include "play/p_mobj.h"
#include "play/p_pspr.h"
#include "play/p_setup.h"
#include "play/p_specials.h"
#include "play/p_tick.h"
#include "play/p_user.h"
#include "render/r_main.h"
#include "render/r_point.h"
#include "core/s_sound.h"
#include "core/sounds.h"
#include "front/st_stuff.h"
#include "core/tables.h"
#include "core/w_wad.h"
#include "front/wi_stuff.h"

int32_t gamestate = GS_NULL;
// Holds one pending request. A later request in the same tic replaces an earlier one, and a
// successful level load drops it.
int32_t gameaction = ga_nothing;
int32_t gameskill = 2;
uint8_t gameepisode = 1;
uint8_t gamemap = 1;
int32_t multiplayer = 0;
// Absolute view angle of each local player, where a full turn is the whole 32-bit range;
// G_BuildTiccmd adds each turn to it and lets it wrap.
Angle localangle[4];
int32_t localaiming[4];

// Clips the stored pitch in place, so that it cannot run on past the limit, and returns its upper
// 16 bits for the command. The limit 0x16E00000 gives 0x16E0, or 5856, about 32 degrees when 65536
// is a full circle.
int16_t G_ClipAimingPitch(int32_t* aiming) {
  constexpr int32_t limit = 0x16E00000;
  if (*aiming > limit) *aiming = limit;
  if (*aiming < -limit) *aiming = -limit;
  return static_cast<int16_t>(*aiming >> 16);
}


Player players[MAXPLAYERS];
int32_t playeringame[MAXPLAYERS];

// Filled by position, so the order must follow the struct. G_Responder tests each entry for null
// before calling it, which lets an entry be left out.
GameResponders g_responders = {cht_Responder, HU_Responder, ST_Responder, AM_Responder,
                               F_Responder,   G_MapEventsToControls, M_StartControlPanel};

// Saved games are not read back: the "load" command does nothing.
void G_LoadGame(int slot) { COM_BufAddText(va("load %d\n", slot)); }

// Builds the whole save in memory first and writes it afterwards, so a failure in P_SaveGameEx
// leaves no file begun here. Saving is accepted only in a level or an intermission.
void G_DoSaveGame(int, const char* description) {
  CONS_Printf("G_DoSaveGame: Saving the game...\n");
  if (gamestate != GS_LEVEL && gamestate != GS_INTERMISSION) {
    CONS_Printf("G_DoSaveGame: You can't save the game if you are not inside of a game!\n");
    return;
  }
  // gameaction is left alone: a level exit pending in this tic still
  // happens after the save.
  char name[128] = {};
  size_t length = 0;
  uint8_t* image = nullptr;
  if (!P_SaveGameEx(description, name, sizeof name, &length, &image) || !image) {
    CONS_Printf("G_DoSaveGame: Game not saved\n");
    return;
  }
  const bool written = FIL_WriteFile(name, image, length);
  // The image belongs to this function once P_SaveGameEx succeeds. It is freed before the write
  // result is tested, so both outcomes release it.
  Z_Free(image);
  if (!written) {
    CONS_Printf("G_DoSaveGame: Could not write %s; game not saved\n", name);
    return;
  }
  CONS_Printf("G_DoSaveGame: Game saved!\n");
  R_FillBackScreen();
}

static int ask(Responder responder, InputEvent* ev) { return responder && responder(ev); }

// F12 outside deathmatch: the first screen looks through the eyes of the
// next player in game, or its own when nobody else is.
static void cycleViewpoint() {
  // Starts after the slot now being viewed, so repeated presses walk through the players. The walk
  // also ends at the local player's own slot, and takes at most MAXPLAYERS steps.
  int slot = displayplayer[0];
  for (int step = 0; step < MAXPLAYERS; step++) {
    slot = (slot + 1) % MAXPLAYERS;
    if (playeringame[slot]) break;
    if (slot == consoleplayer[0]) break;
  }
  if (!playeringame[slot]) slot = consoleplayer[0];
  displayplayer[0] = slot;
  if (singledemo) ST_changeDemoView();
  CONS_Printf("Viewpoint : %s\n", player_names[slot]);
}

// Returns 1 when the event was used up. The viewpoint key comes first, then the title and demo
// screens, then the responders of the current screen, and last the game controls.
int G_Responder(InputEvent* ev) {
  if (gamestate == GS_LEVEL && ev->type == ev_keydown && ev->code == KEY_F12 &&
      (singledemo || cv_deathmatch.value == 0)) {
    cycleViewpoint();
    return 1;
  }

  // While a title or demo runs, a key press opens the menu and other events are reported as
  // unused. Neither kind reaches the game controls.
  if (gameaction == ga_nothing && !singledemo && (demoplayback || gamestate == GS_DEMOSCREEN)) {
    if (ev->type == ev_keydown) {
      if (g_responders.openmenu) g_responders.openmenu();
      return 1;
    }
    return 0;
  }

  if (gamestate == GS_LEVEL) {
    // Cheats are offered the event only in a game with a single player; multiplayer is set by
    // G_DoLoadLevel from the number of slots in game.
    if (!multiplayer && ask(g_responders.cheat, ev)) return 1;
    if (ask(g_responders.hud, ev)) return 1;
    if (ask(g_responders.statusbar, ev)) return 1;
    if (ask(g_responders.automap, ev)) return 1;
  }
  if (gamestate == GS_FINALE && ask(g_responders.finale, ev)) return 1;

  // The result is ignored on purpose: the controls see every event that gets this far, including
  // releases, for which the switch below returns 0. An event taken by an earlier responder never
  // changes the key state here.
  if (g_responders.controls) g_responders.controls(ev);

  switch (ev->type) {
    case ev_keydown:
      if (ev->code == KEY_PAUSE) COM_BufAddText("pause\n");
      return 1;
    case ev_mouse:
    case ev_joystick:
      return 1;
    default:
      return 0;
  }
}

// ==== Level flow =============================================================

char gamemapname[128];
int32_t secretexit = 0;
Tic levelstarttic = 0;
IntermissionInfo wminfo;

// Par times in seconds for MAP01 to MAP32, indexed by map - 1.
const int32_t cpars[32] = {30,  90,  120, 120, 90,  150, 120, 120, 270, 90,  210,
                           150, 150, 150, 210, 150, 420, 150, 210, 150, 240, 150,
                           180, 150, 150, 300, 330, 420, 300, 180, 120, 30};
// Row 0 and column 0 are padding, so that episode and map index the table directly: E1M3 is
// pars[1][3], 120 seconds.
const int32_t pars[4][10] = {
    {0},
    {0, 30, 75, 120, 90, 165, 180, 180, 30, 165},
    {0, 90, 90, 90, 120, 90, 360, 240, 30, 170},
    {0, 90, 45, 90, 150, 90, 90, 165, 30, 135},
};

// Maps outside the tables (map 0, maps past 32, the fourth episode) have no
// par time rather than one read from beyond a table.
int32_t G_ParTime(int episode, int map) {
  if (gamemode == commercial) return map >= 1 && map <= 32 ? cpars[map - 1] : 0;
  if (episode < 1 || episode > 3 || map < 1 || map > 9) return 0;
  return pars[episode][map];
}

// The result lives in one static buffer that the next call overwrites. G_MapNumbersOf calls this
// too, so a caller that passes the name on to G_InitNew must copy it first; otherwise the name
// would be compared with itself.
const char* G_BuildMapName(int episode, int map) {
  static char name[16];
  if (gamemode == commercial)
    g_snprintf(name, sizeof name, "MAP%02d", map);
  else
    g_snprintf(name, sizeof name, "E%dM%d", episode, map);
  return name;
}

// A map's marker is followed by its THINGS lump.
static bool isMapMarker(int lump) {
  // Both lumps must come from the same file. Otherwise the last lump of one file could be taken
  // for a marker because the next file happens to begin with THINGS.
  const LumpInfo* next = W_GetEntry(lump + 1);
  const LumpInfo* self = W_GetEntry(lump);
  return self && next && next->wad == self->wad && next->name && !g_ascii_strcasecmp(next->name, "THINGS");
}

// Splits a map name into its numbers and writes them only on success. With gamemode commercial,
// "map07" gives episode 1 and map 7, while "map7" passes the length and digit tests but is refused
// because the rebuilt name is "MAP07". In the other modes "E2M4" gives 2 and 4.
bool G_MapNumbersOf(const char* name, int* episode, int* map) {
  if (!name) return false;
  const size_t len = std::strlen(name);
  int e = 1, m = 0;
  if (gamemode == commercial) {
    if (len < 4 || len > 5 || !g_ascii_isdigit(name[3]) || (len == 5 && !g_ascii_isdigit(name[4]))) return false;
    m = std::atoi(name + 3);
  } else {
    if (len != 4 || !g_ascii_isdigit(name[1]) || !g_ascii_isdigit(name[3])) return false;
    e = name[1] - '0';
    m = name[3] - '0';
  }
  // Episode and map 0 are no map: the tables of the level flow start at 1.
  if (e < 1 || m < 1) return false;
  // Only a name the level loader will build again from the numbers, and
  // that marks a real map, can be started.
  if (g_ascii_strcasecmp(G_BuildMapName(e, m), name)) return false;
  if (!isMapMarker(W_CheckNumForName(name))) return false;
  *episode = e;
  *map = m;
  return true;
}

// Starts a map with the given skill. A nonzero resetplayers makes G_DoLoadLevel mark all players
// for rebirth; zero lets the living ones keep what they carry.
void G_InitNew(int skill, const char* name, int resetplayers) {
  if (!G_Downgrade(demoversion)) {
    CONS_Printf("Cannot Downgrade engine\n");
    D_StartTitle();
    return;
  }
  if (paused) {
    paused = 0;
    S_ResumeMusic();
  }
  M_ClearRandom();

  if (skill < 0) skill = 0;
  // Skill 4 and above means skill 4 with respawning and fast monsters switched on through their
  // console variables.
  if (skill >= 4) {
    CV_SetValue(&cv_respawnmonsters, 1);
    CV_SetValue(&cv_fastmonsters, 1);
    skill = 4;
  }

  // A name with a file extension is an external map. It is kept in gamemapname, and the numbers
  // become episode 1, map 1, so that the level flow still has valid ones.
  if (FIL_CheckExtension(name)) {
    g_strlcpy(gamemapname, name, sizeof gamemapname);
    gameepisode = 1;
    gamemap = 1;
  } else {
    int episode, map;
    if (!G_MapNumbersOf(name, &episode, &map)) {
      CONS_Printf("\2Internal game map '%s' not found\n(use .wad extension for external maps)\n", name);
      Command_ExitGame_f();
      return;
    }
    // An empty gamemapname makes G_DoLoadLevel pass a null name, so the level is chosen by its
    // numbers. Without this an external map played earlier would be loaded again.
    gamemapname[0] = '\0';
    gameepisode = static_cast<uint8_t>(episode);
    gamemap = static_cast<uint8_t>(map);
  }

  gameskill = skill;
  playerdeadview = 0;
  // However the game was started, it can be ended from the menu.
  M_SetEndGameGreyed(0);
  automapactive = 0;
  automapoverlay = 0;
  G_DoLoadLevel(resetplayers);
}

// Prepares a new game but leaves the start to the queued "map" command. The command counts skills
// from 1, so skill 2 here becomes "-skill 3". A name that cannot be quoted queues nothing.
void G_DeferedInitNew(int skill, const char* name, int screens) {
  G_Downgrade(200);
  paused = 0;
  for (Player& p : players) p.profile = nullptr;
  CV_Set(&cv_splitscreen, va("%d", screens));
  char quoted[COM_MAXLINE];
  if (!COM_QuoteText(name, quoted, sizeof quoted)) return;
  COM_BufAddText(va("map %s -skill %d -monsters 1\n", quoted, skill + 1));
}

// Loads the map held in gameepisode, gamemap and gamemapname. Players are marked before
// P_SetupLevel runs, and views and input are reset only after it has succeeded. Both failure paths
// end the game and return early.
void G_DoLoadLevel(int resetplayers) {
  // The panel left open by start-up (or by the user) would take every
  // printable key from the player.
  CON_ToggleOff();
  levelstarttic = gametic;
  // Going from one level to another would leave wipegamestate equal to the gamestate set next; -1
  // keeps the two different.
  if (wipegamestate == GS_LEVEL) wipegamestate = -1;
  gamestate = GS_LEVEL;

  int ingame = 0;
  for (int i = 0; i < MAXPLAYERS; i++) {
    Player& p = players[i];
    // With resetplayers every slot is reborn, even an empty one. Without it only dead players in
    // game are, so survivors keep weapons, ammunition and health. Frags start again from zero in
    // both cases.
    if (resetplayers)
      p.playerstate = PST_REBORN;
    else if (playeringame[i] && p.playerstate == PST_DEAD)
      p.playerstate = PST_REBORN;
    std::memset(p.frags, 0, sizeof p.frags);
    p.addfrags = 0;
    if (playeringame[i]) ingame++;
  }
  multiplayer = ingame > 1;

  if (!P_SetupLevel(gameepisode, gamemap, gameskill, gamemapname[0] ? gamemapname : nullptr)) {
    Command_ExitGame_f();
    return;
  }
  // Alone without a start the player would wait to be reborn, and every
  // rebirth would load the level again, tic after tic. Several players can
  // share another player's start, but a map with none leaves them bodiless.
  const int first = consoleplayer[0];
  bool anystart = false;
  for (const MapThing* start : playerstarts) anystart = anystart || start;
  // The game ends here for a lone player without a body, and in a cooperative game only if the map
  // has no player start at all. Deathmatch is left out, as its bodies need not come from these
  // starts.
  if ((!multiplayer || !anystart) && !cv_deathmatch.value && first >= 0 && first < MAXPLAYERS &&
      playeringame[first] && !players[first].mo) {
    CONS_Printf("%s has no start for player %d\n", maplumpname, first + 1);
    Command_ExitGame_f();
    return;
  }

  displayplayer[0] = consoleplayer[0];
  if (cv_splitscreen.value)
    for (int i = 1; i < 4; i++) displayplayer[i] = consoleplayer[i];
  else
    displayplayer[1] = consoleplayer[0];

  // Drops an exit requested before the load, for instance when G_Ticker reloads the level for a
  // rebirth in the same tic; the request belonged to the old level.
  gameaction = ga_nothing;
  if (camera.chase) P_ResetCamera(&players[displayplayer[0]]);

  // Keys and motion gathered before the load must not move the player in the new level.
  std::memset(gamekeydown, 0, sizeof gamekeydown);
  joyxmove = joyymove = 0;
  mousex = mousey = mlooky = 0;
  mouse2x = mouse2y = mlook2y = 0;

  HU_ClearQXPics();
  CON_ClearHUD();
}

// Only records the request. The level stays intact until G_Ticker reaches G_DoCompleted, so code
// in the middle of a tic may call this.
void G_ExitLevel() {
  if (gamestate != GS_LEVEL) return;
  secretexit = 0;
  gameaction = ga_completed;
}

// Like the normal exit, only from inside a level: a secret exit requested
// on another screen would complete a level that is not running.
void G_SecretExitLevel() {
  if (gamestate != GS_LEVEL) return;
  // With gamemode commercial the secret exit counts only if MAP31 exists; otherwise secretexit
  // stays 0 and the exit behaves like the normal one.
  if (gamemode == commercial)
    secretexit = W_CheckNumForName("map31") >= 0;
  else
    secretexit = 1;
  gameaction = ga_completed;
}

// The 0-based map after the one just finished.
static int nextMapAfter(int episode, int map) {
  // The argument counts from 1 and the result from 0, so returning map unchanged means the
  // following map: 7 gives 7, which G_DoWorldDone turns into MAP08. Secret exits lead from MAP15
  // to MAP31 and from MAP31 to MAP32, and both of those maps normally return to MAP16.
  if (gamemode == commercial) {
    if (secretexit) {
      if (map == 15) return 30;
      if (map == 31) return 31;
      return 15;
    }
    if (map == 31 || map == 32) return 15;
    return map;
  }
  if (secretexit) return 8;
  if (map == 9) {
    // Where each episode goes on after its map 9, counted from 0: E1M4, E2M6, E3M7 and E4M3.
    static const int afterSecret[4] = {3, 5, 6, 2};
    return episode >= 1 && episode <= 4 ? afterSecret[episode - 1] : 0;
  }
  if (map == 8) return 0;
  return map;
}

// Seconds to tics without leaving the 32-bit range.
static int32_t parTics(int64_t seconds) {
  // The product is formed in 64 bits, so a very large par time is capped at INT32_MAX instead of
  // wrapping to a negative one.
  const int64_t tics = seconds * TICRATE;
  return tics > INT32_MAX ? INT32_MAX : static_cast<int32_t>(tics);
}

// Ends the running level: cleans up the players, then either starts the finale or fills wminfo and
// starts the intermission. Clearing gameaction first is what lets the loop in G_Ticker end.
void G_DoCompleted() {
  gameaction = ga_nothing;
  for (int i = 0; i < MAXPLAYERS; i++)
    if (playeringame[i]) G_PlayerFinishLevel(i);
  if (automapactive) AM_Stop();

  if (gamemode != commercial) {
    // Outside deathmatch map 8 closes the episode, so the finale replaces the intermission and
    // wminfo is not filled. In deathmatch play goes on, and nextMapAfter returns 0 for map 1.
    if (gamemap == 8 && !cv_deathmatch.value) {
      F_StartFinale();
      return;
    }
    // This has to come before secrettaken is read below, so that the intermission after map 9
    // already counts the secret map as visited.
    if (gamemap == 8 || gamemap == 9)
      for (Player& p : players) p.didsecret = 1;
  }

  wminfo.secrettaken = dedicated ? 0 : players[consoleplayer[0]].didsecret;
  // Episode and maps count from 0 in wminfo but from 1 in gameepisode and gamemap.
  wminfo.episode = gameepisode - 1;
  wminfo.lastmap = gamemap - 1;
  wminfo.nextmap = nextMapAfter(gameepisode, gamemap);
  wminfo.totalkills = totalkills;
  wminfo.totalitems = totalitems;
  wminfo.totalsecret = totalsecret;
  wminfo.totalfrags = 0;
  // A par time set for the map, zero included, overrides the tables; a negative info_partime means
  // none was set.
  wminfo.partime = parTics(info_partime >= 0 ? info_partime : G_ParTime(gameepisode, gamemap));
  wminfo.localplayer = consoleplayer[0];

  for (int i = 0; i < MAXPLAYERS; i++) {
    IntermissionPlayer& row = wminfo.players[i];
    const Player& p = players[i];
    row.ingame = playeringame[i];
    row.kills = p.killcount;
    row.items = p.itemcount;
    row.secrets = p.secretcount;
    row.time = static_cast<int32_t>(leveltime);
    std::memcpy(row.frags, p.frags, sizeof row.frags);
    row.bonusfrags = p.addfrags;
  }

  gamestate = GS_INTERMISSION;
  automapactive = 0;
  WI_Start(&wminfo);
}

// Requests the next level, then withdraws the request where a finale comes first. That is after
// MAP06, MAP11, MAP20 and MAP30, and after MAP15 and MAP31 only when they were left by the secret
// exit.
void G_NextLevel() {
  gameaction = ga_worlddone;
  if (secretexit) players[consoleplayer[0]].didsecret = 1;
  if (gamemode != commercial) return;
  if (!cv_deathmatch.value) {
    bool finale = false;
    switch (gamemap) {
      case 6: case 11: case 20: case 30: finale = true; break;
      case 15: case 31: finale = secretexit; break;
      default: break;
    }
    if (finale) {
      gameaction = ga_nothing;
      F_StartFinale();
    }
  } else if (gamemap == 30) {
    // Deathmatch shows no finale after MAP30 and goes back to MAP01, replacing the 30 that
    // nextMapAfter returned.
    wminfo.nextmap = 0;
  }
}

void G_DoWorldDone() {
  // Up to version 128 the level is loaded directly and every player is reborn. Later versions go
  // through G_InitNew, which checks the map name, resets the random numbers and lets players keep
  // their belongings outside deathmatch.
  if (demoversion <= 128) {
    gamemap = static_cast<uint8_t>(wminfo.nextmap + 1);
    G_DoLoadLevel(1);
  } else if (!demoplayback) {
    char name[16];
    // The copy is needed because G_InitNew calls G_BuildMapName again, which overwrites the static
    // buffer.
    g_strlcpy(name, G_BuildMapName(gameepisode, wminfo.nextmap + 1), sizeof name);
    G_InitNew(gameskill, name, cv_deathmatch.value ? 1 : 0);
  }
  gameaction = ga_nothing;
}

void G_Ticker() {
  if (gamestate == GS_LEVEL) {
    for (int i = 0; i < MAXPLAYERS; i++) {
      if (!playeringame[i]) continue;
      // Rebirths come before gameaction is looked at. In a single-player game this reloads the
      // level, which also cancels an exit pending from the tic before.
      if (players[i].playerstate == PST_REBORN) G_DoReborn(i);
      if (players[i].inventorytics > 0) players[i].inventorytics--;
    }
  }

  // Loops because one action may request another in the same tic. Each handler has to clear
  // gameaction or replace it, or the loop would not end.
  while (gameaction != ga_nothing) {
    switch (gameaction) {
      case ga_completed: G_DoCompleted(); break;
      case ga_worlddone: G_DoWorldDone(); break;
      default: I_Error("gameaction = %d\n", gameaction);
    }
  }

  if (!dedicated) {
    static char turbomessage[80];
    // Commands are kept in a ring of BACKUPTICS rows, and the row for this tic is the remainder of
    // gametic. Slot 0 gets its command even when it is not in game.
    const TicCommand* row = netcmds[gametic % BACKUPTICS];
    for (int i = 0; i < MAXPLAYERS; i++) {
      if (!playeringame[i] && i != 0) continue;
      players[i].cmd = row[i];
      // 50 is the normal running speed, so a larger value needs turbo. The check takes one slot
      // every 32 tics in turn: slot 0 at tic 0, slot 1 at tic 32, slot 0 again at tic 128.
      if (players[i].cmd.forwardmove > 50 && gametic % 32 == 0 && (gametic / 32) % 4 == static_cast<Tic>(i)) {
        g_snprintf(turbomessage, sizeof turbomessage, "%s is turbo!", player_names[i]);
        players[consoleplayer[0]].message = turbomessage;
      }
    }
  }

  // Comes after the actions, so a level or screen entered in this tic is the one that gets ticked.
  switch (gamestate) {
    case GS_LEVEL:
      P_Ticker();
      ST_Ticker();
      AM_Ticker();
      HU_Ticker();
      break;
    case GS_INTERMISSION: WI_Ticker(); break;
    case GS_FINALE: F_Ticker(); break;
    case GS_DEMOSCREEN: D_PageTicker(); break;
    default: break;
  }
}

// ==== Players ================================================================

MapObject* bodyque[BODYQUESIZE];
// Counts the bodies queued and is not wrapped itself; the remainder by BODYQUESIZE gives the slot,
// and a count of BODYQUESIZE or more shows that the slot has been used before.
int32_t bodyqueslot = 0;
int32_t initial_health = 100;
int32_t initial_bullets = 50;
// Copied into a player at rebirth, so a change reaches each player only when next reborn.
int32_t maxammo[NUMAMMO] = {200, 50, 300, 50};

// Gives a slot a fresh Player while keeping what belongs to the person or the score: profile,
// frags, weapon preferences, level counts, colour and skin. A new field that must outlive death
// has to be saved above the reset and restored below it.
void G_PlayerReborn(int player) {
  Player& p = players[player];
  Profile* profile = p.profile;
  const uint16_t addfrags = p.addfrags;
  uint16_t frags[MAXPLAYERS];
  std::memcpy(frags, p.frags, sizeof frags);
  int8_t priority[NUMWEAPONS];
  std::memcpy(priority, p.weaponpriority, sizeof priority);
  const int32_t classicswitch = p.classicswitch, autoaim = p.autoaim;
  const int32_t kills = p.killcount, items = p.itemcount, secrets = p.secretcount;
  const int32_t skincolor = p.skincolor, skin = p.skin;
  // These references are counted. They are released before the struct is overwritten, since plain
  // assignment would lose the pointers without lowering the counts.
  P_SetTarget(&p.mo, nullptr);
  P_SetTarget(&p.attacker, nullptr);

  p = Player{};

  p.profile = profile;
  p.addfrags = addfrags;
  std::memcpy(p.frags, frags, sizeof frags);
  std::memcpy(p.weaponpriority, priority, sizeof priority);
  p.classicswitch = classicswitch;
  p.autoaim = autoaim;
  p.killcount = kills;
  p.itemcount = items;
  p.secretcount = secrets;
  p.skincolor = skincolor;
  p.skin = skin;

  // Marks both buttons as already held, so that a key still down from before the rebirth does not
  // fire or use something at once.
  p.attackdown = p.usedown = 1;
  p.playerstate = PST_LIVE;
  p.weaponinfo = wpnlev1info;
  p.readyweapon = p.pendingweapon = 1;
  p.weaponowned[0] = p.weaponowned[1] = 1;
  p.health = initial_health;
  p.ammo[0] = initial_bullets;
  if (!p.classicswitch) VerifFavoritWeapon(&p);
  for (int i = 0; i < NUMAMMO; i++) p.maxammo[i] = maxammo[i];
}

// Takes away what must not pass into the next level: powers, keys, view effects, and all but one
// of each inventory item. Health, weapons and ammunition stay.
void G_PlayerFinishLevel(int player) {
  Player& p = players[player];
  for (int32_t& power : p.powers) power = 0;
  for (InventoryItem& item : p.inventory)
    if (item.count > 1) item.count = 1;
  p.cards = 0;
  p.weaponinfo = wpnlev1info;
  if (p.mo) p.mo->flags &= ~MF_SHADOW;
  p.extralight = p.fixedcolormap = p.damagecount = p.bonuscount = 0;
  if (p.morphtics) {
    // While a player is morphed, the body's special1 holds the weapon to return to, so it is read
    // here while the body still exists.
    if (p.mo) p.readyweapon = p.mo->special1;
    p.morphtics = 0;
  }
  // These refer to objects of the level being left.
  p.objref1 = p.objref2 = nullptr;
}

// Tests whether a player may appear at a start. For a player who already has a body this is more
// than a test: success queues the old body as a corpse and spawns the teleport fog, so the caller
// must spawn the player after a true result. A null start is refused, which lets callers pass gaps
// in playerstarts.
bool G_CheckSpot(int player, MapThing* start) {
  if (!start || start->type < 0) return false;
  Player& p = players[player];
  const Fixed x = start->x * FRACUNIT;
  const Fixed y = start->y * FRACUNIT;

  // First spawn of the level: only refuse a start taken by a lower slot's
  // body (a lower slot without a body yet takes no start).
  if (!p.mo) {
    for (int i = 0; i < player; i++) {
      const MapObject* other = players[i].mo;
      if (playeringame[i] && other && other->x == x && other->y == y) return false;
    }
    return true;
  }

  Subsector* ss = R_PointInSubsector(x, y);
  if (!ss || !ss->sector) return false;
  const Sector* sec = ss->sector;
  if (sec->teamstartsec && cv_teamplay.value) {
    // Team numbers on sectors count from 1, and 0 leaves the sector open to all. With teamplay 1
    // the colour decides, otherwise the skin: colour 2 fits only teamstartsec 3.
    const int team = cv_teamplay.value == 1 ? p.skincolor + 1 : p.skin + 1;
    if (sec->teamstartsec != team) return false;
  }
  if (!P_CheckPosition(p.mo, x, y)) return false;

  // The old body stays as a corpse; the oldest one goes when the queue is
  // full.
  // The queue holds counted references: a body removed meanwhile (by a
  // script, say) is still readable and is not removed twice.
  MapObject*& slot = bodyque[bodyqueslot % BODYQUESIZE];
  if (bodyqueslot >= BODYQUESIZE && slot && !P_MobjRemoved(slot)) P_RemoveMobj(slot);
  P_SetTarget(&slot, p.mo);
  bodyqueslot++;

  // The integer division rounds the angle down to one of eight directions: 100 / 45 is 2, hence 90
  // degrees. The fog appears 20 map units from the start in that direction.
  const unsigned an = (ANG45 * static_cast<Angle>(start->angle / 45)) >> ANGLETOFINESHIFT;
  MapObject* fog = P_SpawnMobj(x + 20 * finecosine[an], y + 20 * finesine[an], sec->floorheight, MT_TFOG);
  if (fog && players[displayplayer[0]].viewz != 1) S_StartSound(fog, sfx_telept);
  return true;
}

// Tries random deathmatch starts and returns false when none fits, after which G_DoReborn falls
// back to the cooperative starts. Every try draws from P_Random, so the number of tries is part of
// a version's behaviour.
bool G_DeathMatchSpawnPlayer(int player) {
  if (numdmstarts <= 0) {
    CONS_Printf("No deathmatch start in this map, falling back to Coop starts!\n");
    return false;
  }
  const int tries = demoversion >= 123 ? 64 : 20;
  for (int j = 0; j < tries; j++) {
    MapThing* start = deathmatchstarts[P_Random() % numdmstarts];
    if (G_CheckSpot(player, start)) {
      // P_SpawnPlayer receives only the start, so its type carries the player number, counted from
      // 1.
      start->type = static_cast<int16_t>(player + 1);
      P_SpawnPlayer(start);
      return true;
    }
  }
  // Versions up to 112 use the player's own cooperative start without checking whether it is free.
  if (demoversion > 112 || !playerstarts[player]) return false;
  P_SpawnPlayer(playerstarts[player]);
  return true;
}

// Works down a list of choices: the player's own start, any other free start, a random deathmatch
// start, the own start unchecked, then the first start there is. If all of these fail the game
// ends.
void G_CoopSpawnPlayer(int player) {
  if (G_CheckSpot(player, playerstarts[player])) {
    P_SpawnPlayer(playerstarts[player]);
    return;
  }
  for (int i = 0; i < MAXPLAYERS; i++) {
    MapThing* start = playerstarts[i];
    if (G_CheckSpot(player, start)) {
      start->type = static_cast<int16_t>(player + 1);
      P_SpawnPlayer(start);
      // Gives the start back to its own slot; otherwise it would keep naming the borrowing player
      // at later spawns.
      start->type = static_cast<int16_t>(i + 1);
      return;
    }
  }
  if (demoversion > 112 && !localgame) {
    if (numdmstarts <= 0) I_Error("No deathmatch start in this map !");
    MapThing* start = deathmatchstarts[P_Random() % numdmstarts];
    start->type = static_cast<int16_t>(player + 1);
    P_SpawnPlayer(start);
    return;
  }
  if (playerstarts[player]) {
    P_SpawnPlayer(playerstarts[player]);
    return;
  }
  // A map made for fewer players: share the first start there is rather
  // than spawning nowhere. A map without any start ends the game.
  for (int i = 0; i < MAXPLAYERS; i++) {
    MapThing* start = playerstarts[i];
    if (!start) continue;
    start->type = static_cast<int16_t>(player + 1);
    P_SpawnPlayer(start);
    start->type = static_cast<int16_t>(i + 1);
    return;
  }
  CONS_Printf("%s has no start for player %d\n", maplumpname, player + 1);
  Command_ExitGame_f();
}

// Alone, a rebirth restarts the whole level. Otherwise only the player comes back and the level
// goes on.
void G_DoReborn(int player) {
  if (!multiplayer && !cv_deathmatch.value) {
    G_DoLoadLevel(1);
    return;
  }
  Player& p = players[player];
  if (p.mo) {
    // The old body is cut off from the player before a new one is spawned, and made visible in
    // case it was hidden. p.mo still points to it, because G_CheckSpot needs it for the position
    // test and the corpse queue.
    p.mo->player = nullptr;
    p.mo->flags2 &= ~MF2_NOTDRAWN;
  }
  if (cv_deathmatch.value && G_DeathMatchSpawnPlayer(player)) return;
  G_CoopSpawnPlayer(player);
}

// Only marks the slot; the body is created when G_Ticker next finds the slot in game during a
// level.
void G_AddPlayer(int player) {
  players[player].playerstate = PST_REBORN;
  players[player].weaponinfo = wpnlev1info;
}

// ==== Tic commands ===========================================================

int32_t forwardmove[2] = {25, 50};
int32_t sidemove[2] = {24, 40};
// In units of 1/65536 of a full turn per command: 640 is about 3.5 degrees.
static const int32_t angleturn[3] = {640, 1280, 320};  // normal, fast, slow
// The order in which weapons are cycled. It places 7 beside 0 and 8 beside 2, the pairs that
// BestWeapon also treats as one slot.
static const uint8_t nextweaponorder[NUMWEAPONS] = {0, 7, 1, 2, 8, 3, 4, 5, 6};

constexpr int WP_SUPERSHOTGUN = 8;
constexpr int WP_CHAINSAW = 7;
constexpr int32_t LOOKSTEP = 0x2000000;     // 2.8125 degrees per tic
// The same limit as in G_ClipAimingPitch; the two must be changed together.
constexpr int32_t MAXPITCH = 0x16E00000;

// Tics for which each local player has held a turn key, used for the slow start of a turn.
static int32_t turnheld[MAXLOCALPLAYERS];
static bool keyboardlook = false;  // the pitch was last set by the look keys

// Values of the axis-mode variables.
enum AxisMode {
  // An inverted mode is the plain one plus 6. The ZMOVE modes and AXIS_DISABLED match no case in
  // G_BuildTiccmd, so motion on such an axis is ignored.
  AXIS_XMOVE = 0, AXIS_XLOOK = 1, AXIS_YMOVE = 2, AXIS_YLOOK = 3, AXIS_ZMOVE = 4,
  AXIS_INV_XMOVE = 6, AXIS_INV_XLOOK = 7, AXIS_INV_YMOVE = 8, AXIS_INV_YLOOK = 9,
  AXIS_INV_ZMOVE = 10, AXIS_DISABLED = 12,
};

static bool hasAmmoFor(const Player* player, int weapon) {
  const WeaponInfo* table = player->weaponinfo ? player->weaponinfo : wpnlev1info;
  const WeaponInfo& w = table[weapon];
  if (w.ammo < 0 || w.ammo >= NUMAMMO) return true;  // needs no ammunition
  return player->ammo[w.ammo] >= w.ammopershot;
}

// Walks the cycle order from the weapon in hand and returns a button request for the first one
// that is owned and has enough ammunition, or 0 after a full round. The request holds the weapon
// number times 32: weapon 3 gives 96 + BT_CHANGE.
int NextWeapon(Player* player, int step) {
  int start = 0;
  for (int i = 0; i < NUMWEAPONS; i++)
    if (nextweaponorder[i] == player->readyweapon) {
      start = i;
      break;
    }
  int i = start;
  for (;;) {
    // The second remainder keeps the index positive when stepping back: from 0 with step -1, in a
    // table of nine, -1 becomes 8.
    i = ((i + step) % NUMWEAPONS + NUMWEAPONS) % NUMWEAPONS;
    if (i == start) return 0;
    const int w = nextweaponorder[i];
    if (!player->weaponowned[w] || !hasAmmoFor(player, w)) continue;
    if (w == WP_SUPERSHOTGUN && gamemode != commercial) continue;
    return w * 32 + BT_CHANGE;
  }
}

int BestWeapon(Player* player) {
  const int best = FindBestWeapon(player);
  if (best == player->readyweapon) return 0;
  // The chainsaw shares the fist's request and the double shotgun the
  // shotgun's: the think step picks within the pair.
  int w = best;
  // A best weapon of 8 is sent as 2, giving 64 + BT_CHANGE, and 7 is sent as 0.
  if (best == WP_CHAINSAW) w = 0;
  if (best == WP_SUPERSHOTGUN) w = 2;
  return w * 32 + BT_CHANGE;
}

static int32_t clampMove(int64_t v) {
  // The limit follows turbo, and it applies to sideways movement as well. It keeps keys, joystick
  // and mouse together from exceeding the running speed.
  const int32_t limit = forwardmove[1];
  if (v > limit) return limit;
  if (v < -limit) return -limit;
  return static_cast<int32_t>(v);
}

// Builds one command for a local player from the keys held and the motion collected since the last
// one. Turn, forward and side are summed in 64 bits over all devices and limited only at the end.
// An invalid screen number is treated as 0.
void G_BuildTiccmd(TicCommand* cmd, int realtics, int screen) {
  if (!cmd) return;
  if (screen < 0 || screen >= MAXLOCALPLAYERS) screen = 0;
  *cmd = *I_BaseTiccmd();

  const int (*controls)[2] = gamecontrol[screen];
  auto held = [controls](int c) {
    for (int k = 0; k < 2; k++) {
      const int key = controls[c][k];
      if (key > 0 && key < NUMKEYS && gamekeydown[key]) return true;
    }
    return false;
  };

  const bool strafe = held(gc_strafe);
  // The speed key reverses the autorun setting: with autorun on, holding it walks. The mouse-look
  // key below works the same way.
  const int speed = (held(gc_speed) ? 1 : 0) ^ (cv_autorun.value ? 1 : 0);
  const bool right = held(gc_turnright);
  const bool left = held(gc_turnleft);
  const bool mouselook = held(gc_mouseaiming) != (cv_alwaysmlook.value != 0);
  const bool joystick = cv_splitscreen.value == 0 && cv_use_joystick.value;

  int64_t turn = 0, forward = 0, side = 0;

  if (right || left)
    turnheld[screen] += realtics;
  else
    turnheld[screen] = 0;
  // The first five tics of a turn use the slow rate of 320, which allows fine aiming; after that
  // the rate is 640 or 1280 depending on speed.
  const int turnspeed = turnheld[screen] <= 5 ? 2 : speed;

  if (strafe) {
    if (right) side += sidemove[speed];
    if (left) side -= sidemove[speed];
    // A joystick value of 1024 amounts to the full running speed.
    if (joystick) side += (static_cast<int64_t>(sidemove[1]) * joyxmove) >> 10;
  } else {
    if (right)
      turn -= angleturn[turnspeed];
    else if (left)
      turn += angleturn[turnspeed];
    if (joystick && joyxmove) turn -= (static_cast<int64_t>(joyxmove) * 5) / 4;
  }

  if (held(gc_forward)) forward += forwardmove[speed];
  if (held(gc_backward)) forward -= forwardmove[speed];
  if (joystick && !cv_joystickfreelook.value) forward -= (static_cast<int64_t>(forwardmove[1]) * joyymove) >> 10;

  if (held(gc_straferight)) side += sidemove[speed];
  if (held(gc_strafeleft)) side -= sidemove[speed];

  if (held(gc_fire)) cmd->buttons |= BT_ATTACK;
  if (held(gc_use)) cmd->buttons |= BT_USE;
  if (cv_allowjump.value && held(gc_jump)) cmd->buttons |= BT_JUMP;

  // The mask keeps the index inside players, which works because MAXPLAYERS is taken to be a power
  // of two.
  Player* player = &players[consoleplayer[screen] & (MAXPLAYERS - 1)];
  int request = 0;
  if (held(gc_nextweapon))
    request = NextWeapon(player, 1);
  else if (held(gc_prevweapon))
    request = NextWeapon(player, -1);
  else if (held(gc_bestweapon))
    request = BestWeapon(player);
  else
    for (int s = 0; s < 8; s++)
      if (held(gc_weapon1 + s)) {
        // The slot number is stored twice, once as the weapon number and once as the slot: s = 2
        // gives 64 + 4096 plus the two flags. When several keys are held the lowest slot wins.
        request = s * 32 + s * 2048 + BT_SLOTREQUEST + BT_CHANGE;
        break;
      }
  cmd->buttons |= static_cast<uint16_t>(request);

  // Pitch: the tic's changes add up in 64 bits (mouse motion can be as
  // large as the whole 32-bit range) and are clipped once at the end.
  constexpr int64_t MOUSEPITCH = 1 << 19;
  int64_t pitch = localaiming[screen];
  if (cv_m_tarnelmouse.value) {
    if (mouselook) {
      keyboardlook = false;
      pitch += (cv_invertmouse.value ? -MOUSEPITCH : MOUSEPITCH) * mlooky;
    }
  } else {
    if (cv_m_xaxismode.value == AXIS_YLOOK) pitch += MOUSEPITCH * mousex;
    if (cv_m_xaxismode.value == AXIS_INV_YLOOK) pitch -= MOUSEPITCH * mousex;
    if (cv_m_yaxismode.value == AXIS_YLOOK) pitch += MOUSEPITCH * mousey;
    if (cv_m_yaxismode.value == AXIS_INV_YLOOK) pitch -= MOUSEPITCH * mousey;
  }
  if (joystick && cv_joystickfreelook.value) pitch += static_cast<int64_t>(joyymove) * 65536;
  // Without any look control active the view returns to level. keyboardlook stays set after a look
  // key is released, so the pitch chosen with the keys is kept.
  if (!keyboardlook && !mouselook && !cv_joystickfreelook.value) pitch = 0;

  if (held(gc_lookup)) {
    pitch += LOOKSTEP;
    keyboardlook = true;
  } else if (held(gc_lookdown)) {
    pitch -= LOOKSTEP;
    keyboardlook = true;
  } else if (held(gc_centerview)) {
    pitch = 0;
  }
  if (!cv_allowmlook.value) pitch = 0;
  if (pitch > MAXPITCH) pitch = MAXPITCH;
  if (pitch < -MAXPITCH) pitch = -MAXPITCH;
  // Stored already clipped, so the next command starts from the visible pitch and the view turns
  // back at once when the direction changes.
  localaiming[screen] = static_cast<int32_t>(pitch);
  cmd->aiming = G_ClipAimingPitch(&localaiming[screen]);

  // Mouse movement.
  if (cv_m_tarnelmouse.value) {
    if (!mouselook && cv_mousemove.value) forward += mousey;
    if (strafe)
      side += static_cast<int64_t>(mousex) * 2;
    else
      turn -= static_cast<int64_t>(mousex) * 8;
  } else {
    auto axis = [&](int mode, int64_t motion) {
      // With cv_m_classicalt the strafe key turns a look axis into a sideways one, as it does for
      // the turn keys.
      if (strafe && cv_m_classicalt.value) {
        if (mode == AXIS_XLOOK) mode = AXIS_XMOVE;
        else if (mode == AXIS_INV_XLOOK) mode = AXIS_INV_XMOVE;
      }
      switch (mode) {
        case AXIS_XLOOK: turn -= motion * 8; break;
        case AXIS_INV_XLOOK: turn += motion * 8; break;
        case AXIS_XMOVE: side += motion; break;
        case AXIS_INV_XMOVE: side -= motion; break;
        case AXIS_YMOVE: forward += motion; break;
        case AXIS_INV_YMOVE: forward -= motion; break;
        // The YLOOK modes end here because the pitch code above has already used their motion.
        default: break;
      }
    };
    axis(cv_m_xaxismode.value, mousex);
    axis(cv_m_yaxismode.value, mousey);
  }
  // Cleared once used, so the same motion does not enter a second command.
  mousex = mousey = mlooky = 0;

  cmd->sidemove = static_cast<int8_t>(cmd->sidemove + clampMove(side));
  cmd->forwardmove = static_cast<int8_t>(cmd->forwardmove + clampMove(forward));

  // The command carries the absolute view angle; the turn wraps around.
  localangle[screen] += static_cast<Angle>(static_cast<uint64_t>(turn) << 16);
  uint16_t angle = static_cast<uint16_t>(localangle[screen] >> 16);
  if (held(gc_down))
    angle |= 4;
  else
    angle &= static_cast<uint16_t>(~4u);
  // The value 4 in the angle carries the state of the gc_down key. It costs about 0.02 degrees of
  // precision and changes only the command, not localangle.
  cmd->angleturn = static_cast<int16_t>(angle);
}

void Command_Turbo_f() {
  if (!cv_allowturbo.value && netgame) {
    CONS_Printf("This server don't allow turbo\n");
    return;
  }
  if (COM_Argc() != 2) {
    CONS_Printf("turbo <10-255> : set turbo");
    return;
  }
  int n = std::atoi(COM_Argv(1));
  if (n < 10) n = 10;
  // 255 is the highest value whose running speed fits the command's signed byte: 50 * 255 / 100 is
  // 127.
  if (n > 255) n = 255;
  CONS_Printf("turbo scale: %i%%\n", n);
  forwardmove[0] = 25 * n / 100;
  forwardmove[1] = 50 * n / 100;
  sidemove[0] = 24 * n / 100;
  sidemove[1] = 40 * n / 100;
}

// Withdrawing the permission during a net game puts the speeds back at once. The numbers must
// equal the starting values of forwardmove and sidemove.
void AllowTurbo_OnChange() {
  if (!cv_allowturbo.value && netgame) {
    forwardmove[0] = 25;
    forwardmove[1] = 50;
    sidemove[0] = 24;
    sidemove[1] = 40;
  }
}
