/*
 * Matches typed keys against scrambled sequences and applies the effect of a completed one;
 * console commands give much the same effects. cht_Responder takes each key-down event in a level
 * through three groups and the warp check, where cht_CheckCheat moves the sequences' own typing
 * positions. A completed sequence acts on plyr and may leave one message to print. Keys typed as
 * parameters are stored inside the sequence array until cht_GetParam takes them out. cht_Init must
 * fill cheat_xlate_table before keys arrive. The console commands get their player from
 * CheatPlayer instead and share ToggleGod and the rule numbers.
 */
#include "game/m_cheat.h"

#include <glib.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/command.h"
#include "core/console.h"
#include "core/s_sound.h"
#include "core/tables.h"
#include "core/w_wad.h"
#include "front/am_map.h"
#include "front/st_stuff.h"
#include "game/d_main.h"
#include "game/d_player.h"
#include "game/g_game.h"
#include "platform/i_cdmus.h"
#include "play/dstrings.h"
#include "play/info.h"
#include "play/p_inter.h"
#include "play/p_mobj.h"
#include "render/r_main.h"

int32_t god_health = 100;
int32_t mxfa_armor = 200;
int32_t mxfa_armor_class = 2;
int32_t mxkfa_armor = 200;
int32_t mxkfa_armor_class = 2;

// Maps a raw key to its scrambled form. It is all zeros until cht_Init runs, and zero equals no
// fixed letter, so no sequence can complete before that.
uint8_t cheat_xlate_table[256];

namespace {

// Scrambles at compile time with the same function that fills cheat_xlate_table, so both sides of
// the comparison agree: 'v' is 0x76 and becomes 0xB3. Keys 0, 32 (space) and 255 scramble to the
// reserved bytes 0, 1 and 255, so they cannot be letters of a sequence.
constexpr uint8_t S(char c) { return CHEAT_SCRAMBLE(static_cast<uint8_t>(c)); }

// The engine's own key sequences, all starting "vn".
uint8_t seq_amap[] = {S('v'), S('n'), S('m'), S('a'), S('p'), CHEAT_END};
uint8_t seq_god[] = {S('v'), S('n'), S('g'), S('o'), S('d'), CHEAT_END};
uint8_t seq_ammonokey[] = {S('v'), S('n'), S('a'), S('r'), S('m'), S('s'), CHEAT_END};
uint8_t seq_ammo[] = {S('v'), S('n'), S('a'), S('l'), S('l'), CHEAT_END};
// The two zeros are slots that typed keys overwrite in place, so the array must stay writable and
// needs one slot for each parameter key.
uint8_t seq_mus[] = {S('v'), S('n'), S('t'), S('u'), S('n'), S('e'), CHEAT_PARAMS, 0, 0, CHEAT_END};
uint8_t seq_cd[] = {S('v'), S('n'), S('d'), S('i'), S('s'), S('c'), CHEAT_PARAMS, 0, 0, CHEAT_END};
uint8_t seq_noclip[] = {S('v'), S('n'), S('g'), S('h'), S('o'), S('s'), S('t'), CHEAT_END};
uint8_t seq_commercial_noclip[] = {S('v'), S('n'), S('w'), S('a'), S('l'), S('l'), S('s'), CHEAT_END};
uint8_t seq_power0[] = {S('v'), S('n'), S('b'), S('o'), S('o'), S('s'), S('t'), S('v'), CHEAT_END};
uint8_t seq_power1[] = {S('v'), S('n'), S('b'), S('o'), S('o'), S('s'), S('t'), S('s'), CHEAT_END};
uint8_t seq_power2[] = {S('v'), S('n'), S('b'), S('o'), S('o'), S('s'), S('t'), S('i'), CHEAT_END};
uint8_t seq_power3[] = {S('v'), S('n'), S('b'), S('o'), S('o'), S('s'), S('t'), S('r'), CHEAT_END};
uint8_t seq_power4[] = {S('v'), S('n'), S('b'), S('o'), S('o'), S('s'), S('t'), S('a'), CHEAT_END};
uint8_t seq_power5[] = {S('v'), S('n'), S('b'), S('o'), S('o'), S('s'), S('t'), S('l'), CHEAT_END};
// The shared beginning of the six sequences above, so it completes one key before they can.
uint8_t seq_powerprompt[] = {S('v'), S('n'), S('b'), S('o'), S('o'), S('s'), S('t'), CHEAT_END};
uint8_t seq_choppers[] = {S('v'), S('n'), S('s'), S('a'), S('w'), CHEAT_END};
uint8_t seq_mypos[] = {S('v'), S('n'), S('w'), S('h'), S('e'), S('r'), S('e'), CHEAT_END};
uint8_t seq_fly[] = {S('v'), S('n'), S('f'), S('l'), S('y'), CHEAT_END};
uint8_t seq_clev[] = {S('v'), S('n'), S('w'), S('a'), S('r'), S('p'), CHEAT_PARAMS, 0, 0, CHEAT_END};

}  // namespace

CheatSeq cheat_amap = {seq_amap, nullptr};
CheatSeq cheat_god = {seq_god, nullptr};
CheatSeq cheat_ammonokey = {seq_ammonokey, nullptr};
CheatSeq cheat_ammo = {seq_ammo, nullptr};
CheatSeq cheat_mus = {seq_mus, nullptr};
CheatSeq cheat_cd = {seq_cd, nullptr};
CheatSeq cheat_noclip = {seq_noclip, nullptr};
CheatSeq cheat_commercial_noclip = {seq_commercial_noclip, nullptr};
// The index of the first six is also the index into the player's powers, which PowerGroup relies
// on. The seventh only prompts for the missing letter and is checked in LastGroup.
CheatSeq cheat_powerup[7] = {{seq_power0, nullptr}, {seq_power1, nullptr}, {seq_power2, nullptr},
                             {seq_power3, nullptr}, {seq_power4, nullptr}, {seq_power5, nullptr},
                             {seq_powerprompt, nullptr}};
CheatSeq cheat_choppers = {seq_choppers, nullptr};
CheatSeq cheat_mypos = {seq_mypos, nullptr};
CheatSeq cheat_fly_around = {seq_fly, nullptr};
CheatSeq cheat_clev = {seq_clev, nullptr};

void cht_Init() {
  for (int i = 0; i < 256; ++i) cheat_xlate_table[i] = CHEAT_SCRAMBLE(static_cast<uint8_t>(i));
}

// Each call uses up the key: a wrong one sends the position back to the start and is not tried
// again as a first letter.
int cht_CheckCheat(CheatSeq* cheat, int key) {
  if (cheat->position == nullptr) cheat->position = cheat->sequence;
  const uint8_t k = static_cast<uint8_t>(key & 0xff);
  uint8_t& expected = *cheat->position;
  // A slot takes any key but the reserved bytes: a stored 0, 1 or 255 would
  // read as a slot or a marker and break the sequence for good.
  if (expected == CHEAT_SLOT && k != CHEAT_SLOT && k != CHEAT_PARAMS && k != CHEAT_END) {
    // Stored unscrambled, so cht_GetParam can hand it out as typed. A filled slot is no longer 0
    // and would be compared like a scrambled letter, so the caller must empty it with cht_GetParam
    // after a completion.
    expected = k;
    ++cheat->position;
  } else if (expected != CHEAT_SLOT && expected == cheat_xlate_table[k]) {
    ++cheat->position;
  } else {
    cheat->position = cheat->sequence;
  }
  // The marker stands for no key. Stepping over it at once, for example right after the last
  // letter of "vntune", leaves the position on the first slot for the next key.
  if (*cheat->position == CHEAT_PARAMS) {
    ++cheat->position;
    return 0;
  }
  if (*cheat->position == CHEAT_END) {
    // Rewinds so the sequence can be typed again; typed parameters stay in their slots for the
    // caller.
    cheat->position = cheat->sequence;
    return 1;
  }
  return 0;
}

void cht_GetParam(CheatSeq* cheat, char* buffer) {
  uint8_t* p = cheat->sequence;
  while (*p != CHEAT_PARAMS && *p != CHEAT_END) ++p;
  if (*p == CHEAT_END) {
    *buffer = '\0';
    return;
  }
  ++p;
  for (;;) {
    const uint8_t c = *p;
    *buffer++ = static_cast<char>(c);
    *p++ = 0;
    // An empty slot ends the copy early; its zero is already in the buffer as the terminator.
    if (c == 0) return;
    if (*p == CHEAT_END) {
      *buffer = '\0';
      return;
    }
  }
}

namespace {

// Set by cht_Responder before the groups run; they use it without a null test.
Player* plyr = nullptr;

// Armor is overwritten, not added to, so the cheat can also lower it. The loop gives weapon 8 as
// well, and it is taken back unless gamemode is 2.
void GiveArmsAndAmmo(Player* p, int32_t armor, int32_t armorclass) {
  p->armorpoints = armor;
  p->armortype = static_cast<uint8_t>(armorclass);
  for (int i = 0; i < NUMWEAPONS; ++i) p->weaponowned[i] = 1;
  for (int i = 0; i < NUMAMMO; ++i) p->ammo[i] = p->maxammo[i];
  if (gamemode != 2) p->weaponowned[8] = 0;
}

// Switching on sets the health of both the player and its body, which are separate values;
// switching off leaves both as they are. A player without a body is allowed.
void ToggleGod(Player* p) {
  p->cheats ^= CF_GODMODE;
  if (p->cheats & CF_GODMODE) {
    if (p->mo) p->mo->health = god_health;
    p->health = god_health;
  }
}

// Two parameter keys read as digits.
void ReadDigits(CheatSeq* cheat, int& d1, int& d2) {
  char buf[3] = {};
  cht_GetParam(cheat, buf);
  // Going through uint8_t keeps key codes above 127 from turning negative. Key '7' is 55, and 55 -
  // 48 gives 7.
  d1 = static_cast<uint8_t>(buf[0]) - '0';
  d2 = static_cast<uint8_t>(buf[1]) - '0';
}

void MusicCheat(const char*& msg) {
  plyr->message = text[TXT_CHEAT + 0];
  int d1, d2;
  ReadDigits(&cheat_mus, d1, d2);
  if (gamemode == 2) {
    // Digits 0 and 5 give n = 5 and so music number 37.
    const int n = 10 * d1 + d2;
    if (n > 35) msg = text[TXT_CHEAT + 1];
    else S_ChangeMusic(32 + n, 1);
  } else {
    // Each step of the first digit is worth nine numbers: digits 2 and 3 give 9 * 1 + 3 = 12.
    const int n = 9 * (d1 - 1) + d2;
    if (n > 32) msg = text[TXT_CHEAT + 1];
    else S_ChangeMusic(n, 1);
  }
}

// The first group: at most one of these acts on a key.
void FirstGroup(int key, const char*& msg) {
  // cht_CheckCheat moves a position even when nothing completes, so the order of this chain
  // matters: a key that completes one sequence is not shown to those below it, and their positions
  // stay put.
  if (cht_CheckCheat(&cheat_amap, key)) {
    // Cycles 0, 1, 2 and back to 0; "gimme map" and "gimme fullmap" set 1 and 2 directly.
    am_cheating = (am_cheating + 1) % 3;
  } else if (cht_CheckCheat(&cheat_god, key)) {
    ToggleGod(plyr);
    msg = text[TXT_CHEAT + ((plyr->cheats & CF_GODMODE) ? 2 : 3)];
  } else if (cht_CheckCheat(&cheat_ammonokey, key)) {
    GiveArmsAndAmmo(plyr, mxfa_armor, mxfa_armor_class);
    msg = text[TXT_CHEAT + 5];
  } else if (cht_CheckCheat(&cheat_ammo, key)) {
    GiveArmsAndAmmo(plyr, mxkfa_armor, mxkfa_armor_class);
    plyr->cards = 0x3f;
    msg = text[TXT_CHEAT + 4];
  } else if (cht_CheckCheat(&cheat_mus, key)) {
    MusicCheat(msg);
  } else if (cht_CheckCheat(&cheat_cd, key)) {
    int d1, d2;
    ReadDigits(&cheat_cd, d1, d2);
    plyr->message = "Changing cd track...\n";
    I_PlayCD(10 * d1 + d2, 1);
  } else if (cht_CheckCheat(&cheat_noclip, key) || cht_CheckCheat(&cheat_commercial_noclip, key)) {
    // Both sequences flip the same flag, so either can undo the other.
    plyr->cheats ^= CF_NOCLIP;
    msg = text[TXT_CHEAT + ((plyr->cheats & CF_NOCLIP) ? 6 : 7)];
  }
}

void PowerGroup(int key, const char*& msg) {
  // There is no early exit: the six share the prefix "vnboost", so each must see every key to keep
  // its place until the last letter picks one.
  for (int i = 0; i < 6; ++i) {
    if (!cht_CheckCheat(&cheat_powerup[i], key)) continue;
    if (plyr->powers[i] == 0) P_GivePower(plyr, i);
    else if (i == pw_strength) plyr->powers[i] = 0;
    else plyr->powers[i] = 1;  // runs out on the next tic
    msg = text[TXT_CHEAT + 9];
  }
}

void LastGroup(int key, const char*& msg) {
  if (cht_CheckCheat(&cheat_powerup[6], key)) {
    msg = text[TXT_CHEAT + 8];
  } else if (cht_CheckCheat(&cheat_choppers, key)) {
    plyr->weaponowned[7] = 1;
    plyr->powers[pw_invulnerability] = 1;
    msg = text[TXT_CHEAT + 10];
  } else if (cht_CheckCheat(&cheat_mypos, key)) {
    const int slot = statusbarplayer >= 0 && statusbarplayer < MAXPLAYERS ? statusbarplayer : 0;
    const MapObject* mo = players[slot].mo;
    if (mo) {
      // 11930464 is about 2^32 / 360, so the quotient is in degrees: 0x40000000 prints as 90. The
      // unsigned cast keeps angles of 180 degrees and more from printing as negative. Shifting by
      // 16 drops the fraction of the coordinates.
      CONS_Printf("ang=%i;x,y=(%i,%i)\n", static_cast<int>(static_cast<uint32_t>(mo->angle) / 11930464u),
                  mo->x >> 16, mo->y >> 16);
    }
  } else if (cht_CheckCheat(&cheat_fly_around, key)) {
    plyr->cheats ^= CF_FLYAROUND;
    msg = (plyr->cheats & CF_FLYAROUND) ? "FLY MODE ON : USE JUMP KEY\n" : "FLY MODE OFF\n";
  }
}

// 0 when the warp digits name no level of this edition.
bool WarpCheat(const char*& msg) {
  int d1, d2;
  ReadDigits(&cheat_clev, d1, d2);
  int episode, map;
  // With gamemode 2 the digits form one number, so 0 and 7 mean map 7; otherwise 3 and 5 mean
  // episode 3, map 5.
  if (gamemode == 2) {
    episode = 0;
    map = 10 * d1 + d2;
    if (map < 1 || map > 34) return false;
  } else {
    episode = d1;
    map = d2;
    if (episode < 1 || map < 1 || map > 9) return false;
    if (gamemode == 1 && episode > 3) return false;
    if (gamemode == 3 && episode > 4) return false;
  }
  const char* name = G_BuildMapName(episode, map);
  // Warping to a level the loaded archives lack would end the game.
  if (W_CheckNumForName(name) < 0) {
    msg = text[TXT_CHEAT + 1];
    // Returns true although no level starts, so that cht_Responder still prints the message.
    return true;
  }
  msg = text[TXT_CHEAT + 11];
  G_DeferedInitNew(gameskill, name, 0);
  return true;
}

}  // namespace

int cht_Responder(InputEvent* event) {
  if (event->type != ev_keydown || gamestate != GS_LEVEL) return 0;
  plyr = &players[consoleplayer[0]];
  const int key = event->code & 0xff;
  const char* msg = nullptr;
  // All three groups see the key, and a message from a later group replaces an earlier one.
  FirstGroup(key, msg);
  PowerGroup(key, msg);
  LastGroup(key, msg);
  if (cht_CheckCheat(&cheat_clev, key) && !WarpCheat(msg)) return 0;
  if (msg) CONS_Printf("%s\n", msg);
  return 0;
}

// ---- Console commands -------------------------------------------------------

namespace {

// The player a cheat command acts on, or NULL (with the refusal printed)
// when cheats cannot be used now.
Player* CheatPlayer() {
  if (gamestate != GS_LEVEL) {
    CONS_Printf("Cheats may only be used during a game!\n");
    return nullptr;
  }
  // This refusal is silent, unlike the one above.
  if (multiplayer) return nullptr;
  return &players[consoleplayer[0]];
}

void Fill(Player* p, int ammotype) { p->ammo[ammotype] = p->maxammo[ammotype]; }

// The argument must start with the whole keyword, in the same case: "rocketlauncher" passes for
// "rocket", "rock" does not.
bool Begins(const char* arg, const char* keyword) { return strncmp(arg, keyword, strlen(keyword)) == 0; }

// Gives what one argument names; `all` stays set once "all" was seen.
void GiveOne(Player* p, const char* arg, bool& all) {
  if (Begins(arg, "all")) all = true;
  if (all || Begins(arg, "health")) {
    if (p->mo) p->mo->health = god_health;
    p->health = god_health;
    CONS_Printf("got health\n");
  }
  if (all || Begins(arg, "ammo")) {
    for (int i = 0; i < NUMAMMO; ++i) Fill(p, i);
    CONS_Printf("got ammo\n");
  }
  if (all || Begins(arg, "armor")) {
    p->armorpoints = mxfa_armor;
    p->armortype = static_cast<uint8_t>(mxfa_armor_class);
    CONS_Printf("got armor\n");
  }
  if (all || Begins(arg, "keys")) {
    p->cards = 0x3f;
    CONS_Printf("got keys\n");
  }
  if (all || Begins(arg, "weapons")) {
    for (int i = 0; i < 8; ++i) p->weaponowned[i] = 1;
    if (gamemission != 0) p->weaponowned[8] = 1;
    for (int i = 0; i < NUMAMMO; ++i) Fill(p, i);
    CONS_Printf("got weapons\n");
  }
  if (all || Begins(arg, "chainsaw")) {
    p->weaponowned[7] = 1;
    CONS_Printf("got chainsaw\n");
  }
  if (all || Begins(arg, "shotgun")) {
    // Weapon and ammo numbers differ: weapons 2 and 8 fill ammo 1, weapon 3 fills 0, weapon 4
    // fills 3, and weapons 5 and 6 share 2.
    p->weaponowned[2] = 1;
    Fill(p, 1);
    CONS_Printf("got shotgun\n");
  }
  if ((all || Begins(arg, "supershotgun")) && gamemode == 2) {
    p->weaponowned[8] = 1;
    Fill(p, 1);
    CONS_Printf("got super shotgun\n");
  }
  if (all || Begins(arg, "rocket")) {
    p->weaponowned[4] = 1;
    Fill(p, 3);
    CONS_Printf("got rocket launcher\n");
  }
  if (all || Begins(arg, "plasma")) {
    p->weaponowned[5] = 1;
    Fill(p, 2);
    CONS_Printf("got plasma\n");
  }
  if (all || Begins(arg, "bfg")) {
    p->weaponowned[6] = 1;
    Fill(p, 2);
    CONS_Printf("got bfg\n");
  }
  if (all || Begins(arg, "chaingun")) {
    p->weaponowned[3] = 1;
    Fill(p, 0);
    CONS_Printf("got chaingun\n");
  }
  // The two weapon level switches are not part of "all" and must be named.
  if (Begins(arg, "level2weapons")) {
    p->weaponinfo = wpnlev2info;
    CONS_Printf("got level 2 weapons\n");
  }
  if (Begins(arg, "level1weapons")) {
    p->weaponinfo = wpnlev1info;
    CONS_Printf("got level 1 weapons\n");
  }
  if (all || Begins(arg, "berserk")) {
    if (p->powers[pw_strength] == 0) P_GivePower(p, pw_strength);
    CONS_Printf("got berserk strength\n");
  }
  if (all || Begins(arg, "map")) {
    am_cheating = 1;
    CONS_Printf("got map\n");
  }
  if (all || Begins(arg, "fullmap")) {
    // Comes after "map", so "all" ends with the value 2.
    am_cheating = 2;
    CONS_Printf("got map and things\n");
  }
}

}  // namespace

void Command_CheatNoClip_f() {
  Player* p = CheatPlayer();
  if (!p) return;
  p->cheats ^= CF_NOCLIP;
  CONS_Printf("%s", text[TXT_CHEAT + ((p->cheats & CF_NOCLIP) ? 6 : 7)]);
}

void Command_CheatGod_f() {
  Player* p = CheatPlayer();
  if (!p) return;
  ToggleGod(p);
  CONS_Printf("%s\n", text[TXT_CHEAT + ((p->cheats & CF_GODMODE) ? 2 : 3)]);
}

void Command_CheatGimme_f() {
  Player* p = CheatPlayer();
  if (!p) return;
  if (COM_Argc() < 2) {
    CONS_Printf("gimme [all, health, ammo, armor, weapons, ...]\n");
    return;
  }
  bool all = false;
  for (int i = 1; i < COM_Argc(); ++i) GiveOne(p, COM_Argv(i), all);
  // The second split-screen player gets the same arguments, provided its slot number is in range.
  if (cv_splitscreen.value) {
    const int second = displayplayer[1];
    if (second >= 0 && second < MAXPLAYERS) {
      for (int i = 1; i < COM_Argc(); ++i) GiveOne(&players[second], COM_Argv(i), all);
    }
  }
}

void Command_CheatSummon_f() {
  Player* p = CheatPlayer();
  if (!p) return;
  if (COM_Argc() < 2) {
    CONS_Printf("summon [Myrkvale Class or MT_ Number] ...\n");
    return;
  }
  const char* arg = COM_Argv(1);
  int type = -1;
  if (!isdigit(static_cast<unsigned char>(arg[0]))) {
    for (int i = 0; i < NUMMOBJTYPES; ++i) {
      if (MT2VantorClass[i] && MT2VantorClass[i][0] && g_ascii_strcasecmp(MT2VantorClass[i], arg) == 0) {
        type = i;
        break;
      }
    }
    if (type < 0) {
      CONS_Printf("Invalid Object Name \"%s\".\n", arg);
      return;
    }
  } else {
    // Parsed with range checking: a long digit string must not wrap into range.
    char* end = nullptr;
    // An overflowing number comes back as the largest value and is refused below. Reading stops at
    // the first non-digit, so "12abc" means 12.
    const unsigned long long n = strtoull(arg, &end, 10);
    if (n >= NUMMOBJTYPES) {
      CONS_Printf("Invalid MT_ Number, must be >= 0 and < %i.\n", NUMMOBJTYPES);
      return;
    }
    type = static_cast<int>(n);
  }
  MapObject* body = p->mo;
  if (!body) return;
  // Twice the sum of both radii keeps the new object clear of the player's body: radii of 16 and
  // 20 units put it 72 units ahead. It is 64 bits wide because the products below would overflow
  // 32.
  const int64_t distance = 2 * (static_cast<int64_t>(mobjinfo[body->type].radius) + mobjinfo[type].radius);
  const unsigned fine = static_cast<uint32_t>(body->angle) >> ANGLETOFINESHIFT;
  const Fixed x = body->x + static_cast<Fixed>((distance * finecosine[fine]) >> FRACBITS);
  const Fixed y = body->y + static_cast<Fixed>((distance * finesine[fine]) >> FRACBITS);
  P_SpawnMobj(x, y, body->z, type);
}

void Command_CheatSummonFriend_f() {}
