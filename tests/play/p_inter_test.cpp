// Pickups of every kind with their refusals and messages; damage with armour,
// god mode, pain, retaliation and the friendly-fire rule; deaths with their
// credits, drops and gibs; obituaries from patched rows; weapon choice.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "front/st_stuff.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "harness.h"
#include "p_world.h"
#include "play/dstrings.h"
#include "play/p_enemy.h"
#include "play/p_inter.h"
#include "render/r_main.h"

using namespace playworld;

namespace {

// Console variables and game switches the rules read, kept as they were.
struct RuleGuard {
  // Runs in step with values, so a further variable means changing both array sizes and both
  // loops.
  ConsoleVariable* vars[9] = {&cv_showmessages, &cv_deathmatch,      &cv_teamplay,
                              &cv_teamdamage,   &cv_fragsweaponfalling, &cv_solidcorpse,
                              &cv_fraglimit,    &cv_splitscreen,     &cv_classicrocketblast};
  int32_t values[9];
  int32_t skill = gameskill, mode = gamemode, multi = multiplayer;
  // Only the row pointers are kept. That is enough for tests that point a row at another string,
  // but not for one that writes into a string.
  const char* rows[NUMTEXT];
  RuleGuard() {
    for (int i = 0; i < 9; ++i) values[i] = vars[i]->value;
    std::copy(text, text + NUMTEXT, rows);
  }
  ~RuleGuard() {
    for (int i = 0; i < 9; ++i) vars[i]->value = values[i];
    gameskill = skill;
    gamemode = mode;
    multiplayer = multi;
    std::copy(rows, rows + NUMTEXT, text);
    // Players are emptied, not restored, because their body and attacker pointers lead into this
    // test's level.
    for (int i = 0; i < MAXPLAYERS; ++i) {
      players[i] = Player{};
      playeringame[i] = 0;
    }
  }
};

struct InterTest : ::testing::Test {
  TableGuard tables;
  // As a member it is built before SetUp runs, so it saves the values from before SetUp changes
  // them.
  RuleGuard rules;
  void SetUp() override {
    wadwriter::Map m;
    // One open room with its floor at 0 and ceiling at 128, so things can be placed by coordinates
    // alone and no wall or step gets between them.
    m.addRect(m.addSector({0, 128}), 0, 0, 512, 512);
    load(m);
    cv_showmessages.value = 1;
    cv_deathmatch.value = cv_teamplay.value = cv_teamdamage.value = 0;
    cv_fragsweaponfalling.value = cv_solidcorpse.value = cv_fraglimit.value = cv_splitscreen.value = 0;
    // Skill 2 leaves ammunition and damage unscaled; skill 0 doubles the first and halves the
    // second.
    gameskill = 2;
    gamemode = 2;
    multiplayer = 0;
  }

  // A player in slot `slot` with a body at (x, y): 50 health, fist and
  // pistol, some of every ammunition.
  Player& makePlayer(int slot, int x = 100, int y = 100) {
    playeringame[slot] = 1;
    Player& p = players[slot];
    // Wipes what an earlier case left in the slot, including its pointers. The old body isn't
    // removed here, so loops do that themselves.
    p = Player{};
    p.health = 50;
    p.readyweapon = 1;
    // Must follow the wipe: a zeroed pendingweapon would mean the fist, not "no change".
    p.pendingweapon = WP_NOCHANGE;
    p.weaponowned[0] = p.weaponowned[1] = 1;
    const int32_t ammo[4] = {50, 10, 50, 5};
    for (int i = 0; i < NUMAMMO; ++i) {
      p.ammo[i] = ammo[i];
      p.maxammo[i] = maxammo[i];
    }
    // Priority equals weapon number, so by default the higher number is preferred.
    for (int w = 0; w < NUMWEAPONS; ++w) p.weaponpriority[w] = static_cast<int8_t>(w);
    p.weaponinfo = wpnlev1info;
    MapObject* mo = spawn(x, y, MT_PLAYER);
    mo->player = &p;
    // Health is held twice, in the player and in the body, and the rules read both. A test that
    // changes one for a damage case has to change the other as well.
    mo->health = p.health;
    p.mo = mo;
    return p;
  }
};

// The object type whose spawn frame shows `sprite`.
int32_t typeShowing(int32_t sprite) {
  // The first match wins. Decorations and barrels can show a wanted sprite too, so only types
  // flagged as items count, and a sprite without a pickup type gives -1.
  for (int t = 0; t < NUMMOBJTYPES; ++t)
    if (states[mobjinfo[t].spawnstate].sprite == sprite && (mobjinfo[t].flags & MF_ITEM)) return t;
  return -1;
}

}  // namespace

// ---- Pickups ----------------------------------------------------------------------

TEST_F(InterTest, EveryPickupGivesItsEffectOrStaysWhenRefused) {
  using Prep = std::function<void(Player&)>;
  using Check = std::function<void(const Player&)>;
  const Prep none = [](Player&) {};
  // A row runs prepare on the fresh player, touches the item and then compares. taken says whether
  // the item goes away, and check may be null when a refusal leaves nothing more to look at.
  struct Case {
    const char* name;
    int32_t sprite;
    Prep prepare;
    bool taken;
    int row;  // message row, -1 none
    Check check;
  };
  // Amounts start from makePlayer's 50 health and 50, 10, 50, 5 ammunition. A clip gives 10, so
  // 60, and a chaingun two clips, so 70. A morphed player stops at 30 health: 25 + 10 is cut to
  // 30. The medikit's message depends on health before the pickup, so 20 gives row 32 although it
  // ends at 45.
  const Case cases[] = {
      {"green armour", SPR_ARM1, none, true, 27,
       [](const Player& p) { EXPECT_EQ(p.armortype, 1); EXPECT_EQ(p.armorpoints, 100); }},
      {"green armour over enough", SPR_ARM1, [](Player& p) { p.armorpoints = 100; }, false, -1, nullptr},
      {"blue armour", SPR_ARM2, [](Player& p) { p.armortype = 1; p.armorpoints = 150; }, true, 28,
       [](const Player& p) { EXPECT_EQ(p.armortype, 2); EXPECT_EQ(p.armorpoints, 200); }},
      {"health bonus", SPR_BON1, none, true, 29, [](const Player& p) { EXPECT_EQ(p.health, 51); }},
      {"health bonus at its limit", SPR_BON1, [](Player& p) { p.health = 200; }, true, 29,
       [](const Player& p) { EXPECT_EQ(p.health, 200); }},
      {"armour bonus", SPR_BON2, none, true, 30,
       [](const Player& p) { EXPECT_EQ(p.armorpoints, 1); EXPECT_EQ(p.armortype, 1); }},
      {"blue card", SPR_BKEY, none, true, 35, [](const Player& p) { EXPECT_EQ(p.cards, it_bluecard); }},
      {"blue card again", SPR_BKEY, [](Player& p) { p.cards = it_bluecard; }, true, -1, nullptr},
      {"red card", SPR_RKEY, none, true, 37, [](const Player& p) { EXPECT_EQ(p.cards, it_redcard); }},
      {"yellow card", SPR_YKEY, none, true, 36, [](const Player& p) { EXPECT_EQ(p.cards, it_yellowcard); }},
      {"blue skull", SPR_BSKU, none, true, 38, [](const Player& p) { EXPECT_EQ(p.cards, it_blueskull); }},
      {"red skull", SPR_RSKU, none, true, 40, [](const Player& p) { EXPECT_EQ(p.cards, it_redskull); }},
      {"yellow skull", SPR_YSKU, none, true, 39, [](const Player& p) { EXPECT_EQ(p.cards, it_yellowskull); }},
      {"stimpack", SPR_STIM, none, true, 31, [](const Player& p) { EXPECT_EQ(p.health, 60); }},
      {"stimpack at full health", SPR_STIM, [](Player& p) { p.health = 100; }, false, -1, nullptr},
      {"stimpack while morphed", SPR_STIM, [](Player& p) { p.health = 25; p.morphtics = 5; }, true, 31,
       [](const Player& p) { EXPECT_EQ(p.health, 30); }},
      {"medikit when badly hurt", SPR_MEDI, [](Player& p) { p.health = 20; }, true, 32,
       [](const Player& p) { EXPECT_EQ(p.health, 45); }},
      {"medikit", SPR_MEDI, none, true, 33, [](const Player& p) { EXPECT_EQ(p.health, 75); }},
      {"soulsphere", SPR_SOUL, [](Player& p) { p.health = 150; }, true, 34,
       [](const Player& p) { EXPECT_EQ(p.health, 200); }},
      {"invulnerability", SPR_PINV, none, true, 41,
       [](const Player& p) { EXPECT_EQ(p.powers[pw_invulnerability], 1050); }},
      {"berserk", SPR_PSTR, none, true, 42, [](const Player& p) {
         // Strength starts at 1 rather than at a duration, and the punch is made ready by asking
         // for weapon 0.
         EXPECT_EQ(p.powers[pw_strength], 1);
         EXPECT_EQ(p.health, 100);
         EXPECT_EQ(p.pendingweapon, 0);
       }},
      {"invisibility", SPR_PINS, none, true, 43, [](const Player& p) {
         EXPECT_EQ(p.powers[pw_invisibility], 2100);
         EXPECT_TRUE(p.mo->flags & MF_SHADOW);
       }},
      {"megasphere", SPR_MEGA, none, true, 47, [](const Player& p) {
         EXPECT_EQ(p.health, 200);
         EXPECT_EQ(p.armortype, 2);
         EXPECT_EQ(p.armorpoints, 200);
       }},
      {"megasphere in an episodic game", SPR_MEGA, [](Player&) { gamemode = 1; }, false, -1, nullptr},
      {"radiation suit", SPR_SUIT, none, true, 44, [](const Player& p) { EXPECT_EQ(p.powers[pw_ironfeet], 2100); }},
      {"computer map", SPR_PMAP, none, true, 45, [](const Player& p) { EXPECT_EQ(p.powers[pw_allmap], 1); }},
      {"computer map again", SPR_PMAP, [](Player& p) { p.powers[pw_allmap] = 1; }, false, -1, nullptr},
      {"light amplification", SPR_PVIS, [](Player& p) { p.powers[pw_infrared] = 128; }, true, 46,
       [](const Player& p) { EXPECT_EQ(p.powers[pw_infrared], 4200); }},
      {"light amplification still strong", SPR_PVIS, [](Player& p) { p.powers[pw_infrared] = 129; }, false, -1,
       nullptr},
      {"clip", SPR_CLIP, none, true, 48, [](const Player& p) { EXPECT_EQ(p.ammo[0], 60); }},
      {"clip at skill 0", SPR_CLIP, [](Player&) { gameskill = 0; }, true, 48,
       [](const Player& p) { EXPECT_EQ(p.ammo[0], 70); }},
      {"clip when full", SPR_CLIP, [](Player& p) { p.ammo[0] = 200; }, false, -1, nullptr},
      {"box of bullets", SPR_AMMO, [](Player& p) { p.ammo[0] = 180; }, true, 49,
       [](const Player& p) { EXPECT_EQ(p.ammo[0], 200); }},
      {"rocket", SPR_ROCK, none, true, 50, [](const Player& p) { EXPECT_EQ(p.ammo[3], 6); }},
      {"box of rockets", SPR_BROK, none, true, 51, [](const Player& p) { EXPECT_EQ(p.ammo[3], 10); }},
      {"cell", SPR_CELL, none, true, 52, [](const Player& p) { EXPECT_EQ(p.ammo[2], 70); }},
      {"cell pack", SPR_CELP, none, true, 53, [](const Player& p) { EXPECT_EQ(p.ammo[2], 150); }},
      {"shells", SPR_SHEL, none, true, 54, [](const Player& p) { EXPECT_EQ(p.ammo[1], 14); }},
      {"box of shells", SPR_SBOX, none, true, 55, [](const Player& p) { EXPECT_EQ(p.ammo[1], 30); }},
      {"backpack", SPR_BPAK, none, true, 56, [](const Player& p) {
         // The limits double, 200 to 400 and 50 to 100, and one small pickup of each kind comes
         // with it: 50 + 10, 10 + 4, 50 + 20 and 5 + 1.
         EXPECT_EQ(p.maxammo[0], 400);
         EXPECT_EQ(p.maxammo[3], 100);
         EXPECT_EQ(p.ammo[0], 60);
         EXPECT_EQ(p.ammo[1], 14);
         EXPECT_EQ(p.ammo[2], 70);
         EXPECT_EQ(p.ammo[3], 6);
       }},
      {"spray weapon", SPR_BFUG, none, true, 57,
       [](const Player& p) { EXPECT_TRUE(p.weaponowned[6]); EXPECT_EQ(p.ammo[2], 90); }},
      {"chaingun", SPR_MGUN, none, true, 58,
       [](const Player& p) { EXPECT_TRUE(p.weaponowned[3]); EXPECT_EQ(p.ammo[0], 70); EXPECT_EQ(p.pendingweapon, 3); }},
      {"chainsaw", SPR_CSAW, none, true, 59, [](const Player& p) { EXPECT_TRUE(p.weaponowned[7]); }},
      {"chainsaw owned", SPR_CSAW, [](Player& p) { p.weaponowned[7] = 1; }, false, -1, nullptr},
      {"missile launcher", SPR_LAUN, none, true, 60,
       [](const Player& p) { EXPECT_TRUE(p.weaponowned[4]); EXPECT_EQ(p.ammo[3], 7); }},
      {"plasma rifle", SPR_PLAS, none, true, 61,
       [](const Player& p) { EXPECT_TRUE(p.weaponowned[5]); EXPECT_EQ(p.ammo[2], 90); }},
      {"shotgun", SPR_SHOT, none, true, 62,
       [](const Player& p) { EXPECT_TRUE(p.weaponowned[2]); EXPECT_EQ(p.ammo[1], 18); }},
      {"shotgun owned, shells full", SPR_SHOT, [](Player& p) { p.weaponowned[2] = 1; p.ammo[1] = 50; }, false, -1,
       nullptr},
      {"super shotgun", SPR_SGN2, none, true, 63,
       [](const Player& p) { EXPECT_TRUE(p.weaponowned[8]); EXPECT_EQ(p.ammo[1], 18); }},
      {"barrel sprite", SPR_BAR1, none, false, -1, nullptr},
      {"burning barrel sprite", SPR_FCAN, none, false, -1, nullptr},
      {"a column", SPR_COLU, none, false, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Some rows change skill or mode in prepare, so both are set back before the next player is
    // made.
    gameskill = 2;
    gamemode = 2;
    Player& p = makePlayer(0);
    // Has to come after makePlayer, which would wipe whatever it sets.
    c.prepare(p);
    int32_t type = typeShowing(c.sprite);
    MapObject* item;
    if (type >= 0) {
      item = spawn(110, 100, type);
    } else {  // not a pickup of the tables: an item that shows it
      item = spawn(110, 100, T_ITEM);
      // What a touch gives is chosen by the sprite shown, so a neutral item wearing a barrel's
      // sprite reaches the same choice as a real one would.
      item->sprite = c.sprite;
    }
    // Read before the touch, while the item is surely still in the level.
    const bool counted = (item->flags & MF_COUNTITEM) != 0;
    P_TouchSpecialThing(item, p.mo);
    EXPECT_EQ(P_MobjRemoved(item), c.taken);
    EXPECT_EQ(p.itemcount, c.taken && counted ? 1 : 0);
    // Rows 35 to 40 are the six key messages. A key already held is taken as well, but without a
    // message, so its row is -1 and it doesn't count as new.
    const bool newKey = c.taken && c.row >= 35 && c.row <= 40;
    // A taken pickup adds 6, and a new key adds 6 of its own for 12. A refused one must leave the
    // count at 0.
    EXPECT_EQ(p.bonuscount, !c.taken ? 0 : newKey ? 12 : 6);
    if (c.row < 0) {
      EXPECT_EQ(p.message, nullptr);
    } else {
      EXPECT_EQ(p.message, text[c.row]);
    }
    if (c.check) c.check(p);
    // The next row puts its player on the same spot, so this body has to go first.
    P_RemoveMobj(p.mo);
  }
}

TEST_F(InterTest, PickupsOutOfReachOrByTheDeadDoNothing) {
  Player& p = makePlayer(0);
  MapObject* item = spawn(110, 100, typeShowing(SPR_STIM), 60 * U);  // above the head
  P_TouchSpecialThing(item, p.mo);
  EXPECT_FALSE(P_MobjRemoved(item));
  // Brought down into reach, so that the dead body is the only reason left for a refusal.
  item->z = 0;
  p.mo->health = 0;
  P_TouchSpecialThing(item, p.mo);
  EXPECT_FALSE(P_MobjRemoved(item));
  // The player's own health still says 50: it is the body's health that decides who counts as
  // dead.
  EXPECT_EQ(p.health, 50);

  MapObject* nobody = spawn(300, 300, T_SOLID);
  // Turns the fatal error into an exception the test can catch. Touching an item with a body that
  // has no player is treated as a broken rule, not as a refusal.
  harness::FatalTrap trap;
  EXPECT_THROW(P_TouchSpecialThing(item, nobody), harness::FatalError);
}

TEST_F(InterTest, OptionalMessagesFollowShowmessages) {
  cv_showmessages.value = 0;
  Player& p = makePlayer(0);
  P_TouchSpecialThing(spawn(110, 100, typeShowing(SPR_CLIP)), p.mo);
  // Only the text is suppressed; the bullets arrive all the same.
  EXPECT_EQ(p.ammo[0], 60);
  EXPECT_EQ(p.message, nullptr);
  P_TouchSpecialThing(spawn(110, 100, typeShowing(SPR_ARM1)), p.mo);
  EXPECT_EQ(p.message, text[27]);  // not an optional one
}

TEST_F(InterTest, MultiplayerKeysAndPlacedWeaponsStayForTheOthers) {
  multiplayer = 1;
  Player& p = makePlayer(0);
  MapObject* key = spawn(110, 100, typeShowing(SPR_RKEY));
  P_TouchSpecialThing(key, p.mo);
  // The key is given and still stays, so the other players can take it too.
  EXPECT_FALSE(P_MobjRemoved(key));
  EXPECT_EQ(p.cards, it_redcard);

  // A cooperative weapon: owned with its placed ammunition, left in place.
  MapObject* gun = spawn(110, 100, typeShowing(SPR_SHOT));
  P_TouchSpecialThing(gun, p.mo);
  EXPECT_FALSE(P_MobjRemoved(gun));
  EXPECT_TRUE(p.weaponowned[2]);
  // A placed shotgun brings two small pickups of 4 shells: 10 + 8 = 18.
  EXPECT_EQ(p.ammo[1], 18);
  // A key left in place adds only its own 6 and skips the ordinary pickup's 6, which is why this
  // isn't 12 + 6.
  EXPECT_EQ(p.bonuscount, 6 + 6);  // the new key's flash and the weapon's
  // In deathmatch five small pickups of its ammunition.
  cv_deathmatch.value = 1;
  P_TouchSpecialThing(spawn(110, 100, typeShowing(SPR_MGUN)), p.mo);
  // Bullets were untouched until now, so five clips of 10 on top of 50 give 100.
  EXPECT_EQ(p.ammo[0], 50 + 5 * 10);
  // A second touch of an owned weapon gives nothing.
  P_TouchSpecialThing(gun, p.mo);
  EXPECT_EQ(p.ammo[1], 18);
}

TEST_F(InterTest, DroppedClipsAndWeaponsCarryWhatTheyCarry) {
  Player& p = makePlayer(0);
  MapObject* clip = spawn(110, 100, typeShowing(SPR_CLIP));
  clip->flags |= MF_DROPPED;
  P_TouchSpecialThing(clip, p.mo);
  // A dropped clip is worth half a placed one: 5 bullets, not 10.
  EXPECT_EQ(p.ammo[0], 55);

  struct Case {
    const char* name;
    // Three meanings share this number. 0 stands for one small pickup, so 10 + 4 = 14 shells; a
    // positive value is the exact amount, so 10 + 33 = 43; -1 means the weapon comes empty.
    int32_t carried;
    bool owned;
    int32_t shells;
    // An owned weapon without ammunition is still taken while the shells are below their limit,
    // although it adds none. At the limit of 50 it stays.
    bool taken;
    int32_t expectShells;
  } cases[] = {
      {"small pickup amount", 0, false, 10, true, 14},
      {"what the dead player had", 33, false, 10, true, 43},
      {"nothing carried", -1, false, 10, true, 10},
      {"nothing carried, owned, shells below the limit", -1, true, 10, true, 10},
      {"nothing carried, owned, shells full", -1, true, 50, false, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.weaponowned[2] = c.owned;
    p.ammo[1] = c.shells;
    MapObject* gun = spawn(110, 100, typeShowing(SPR_SHOT));
    gun->flags |= MF_DROPPED;
    gun->dropped_ammo = c.carried;
    P_TouchSpecialThing(gun, p.mo);
    EXPECT_EQ(P_MobjRemoved(gun), c.taken);
    EXPECT_EQ(p.ammo[1], c.expectShells);
    // A refused weapon is still in the level and would lie there for later rows.
    if (!c.taken) P_RemoveMobj(gun);
  }
}

// ---- Ammunition and weapon choice ------------------------------------------------

TEST_F(InterTest, AmmunitionTypesOutsideTheTableAreRefusedAndTheFirstAmmoSwitches) {
  Player& p = makePlayer(0);
  harness::ConsoleCapture console;
  // Type 5 is a regular value for weapons without ammunition, so it is refused silently, while
  // other types outside the table are reported.
  EXPECT_EQ(P_GiveAmmo(&p, 5, 10), 0);  // the fist's "none"
  EXPECT_TRUE(console.text().empty());
  EXPECT_EQ(P_GiveAmmo(&p, -1, 10), 0);
  EXPECT_EQ(P_GiveAmmo(&p, 4, 10), 0);
  EXPECT_NE(console.text().find("P_GiveAmmo: bad type 4"), std::string::npos);
  // The result tells whether there was room, not whether the count changed.
  EXPECT_EQ(P_GiveAmmo(&p, 0, 0), 1);  // below the limit, even for nothing

  // Priority rule: the first shells of an empty pistol bring the shotgun.
  p.ammo[0] = 0;
  // The switch depends on going from none to some, so the shells must start at 0.
  p.ammo[1] = 0;
  p.weaponowned[2] = 1;
  EXPECT_EQ(P_GiveAmmo(&p, 1, 4), 1);
  EXPECT_EQ(p.pendingweapon, 2);

  // Classic rule: bullets while the fist is ready bring the chaingun when owned.
  p.classicswitch = 1;
  // Clears the shotgun choice from above, so the value read below comes from the classic rule.
  p.pendingweapon = WP_NOCHANGE;
  p.readyweapon = 0;
  EXPECT_EQ(P_GiveAmmo(&p, 0, 10), 1);
  EXPECT_EQ(p.pendingweapon, 1);
  // Emptied again, because bullets added to a stock that isn't empty would not trigger a switch.
  p.ammo[0] = 0;
  p.weaponowned[3] = 1;
  EXPECT_EQ(P_GiveAmmo(&p, 0, 10), 1);
  EXPECT_EQ(p.pendingweapon, 3);
}

TEST_F(InterTest, TheBestWeaponHasAmmunitionAndTheHighestPriority) {
  Player& p = makePlayer(0);
  for (int w = 0; w < NUMWEAPONS; ++w) p.weaponowned[w] = 1;
  // Without ammunition only the fist and the chainsaw can be used, and the chainsaw has the higher
  // priority, 7 against 0.
  p.ammo[0] = p.ammo[1] = p.ammo[2] = p.ammo[3] = 0;
  EXPECT_EQ(FindBestWeapon(&p), 7);  // the chainsaw needs none
  // One shell does serve the plain shotgun, but its priority of 2 loses to the chainsaw's 7.
  p.ammo[1] = 1;
  EXPECT_EQ(FindBestWeapon(&p), 7);  // the super shotgun needs two shells
  p.ammo[1] = 2;
  EXPECT_EQ(FindBestWeapon(&p), 8);
  gamemode = 1;  // no super shotgun outside the numbered-map game
  EXPECT_EQ(FindBestWeapon(&p), 7);
  // Shotgun and chainsaw now both stand at 7, and there are shells to make the shotgun usable.
  p.weaponpriority[2] = 7;  // a tie: the lower number wins
  EXPECT_EQ(FindBestWeapon(&p), 2);
  for (int w = 0; w < NUMWEAPONS; ++w) p.weaponowned[w] = 0;
  // The fist is the fallback even when it isn't owned, so callers get a valid weapon number here
  // too.
  EXPECT_EQ(FindBestWeapon(&p), 0);
}

// ---- Damage ------------------------------------------------------------------------

TEST_F(InterTest, ArmourSavesItsShare) {
  // Type 1 saves a third and type 2 half, rounded down: 30 damage on type 2 saves 15, leaving 85
  // health and 85 points. The share can't exceed the points, so with 5 left only 5 are saved and
  // health falls by 25. When the points reach 0 the type goes too. Damage of 2 on type 1 saves 2 /
  // 3 = 0.
  struct Case {
    uint8_t type;
    int32_t points, damage;
    int32_t health, pointsLeft;
    uint8_t typeLeft;
  } cases[] = {
      {0, 0, 30, 70, 0, 0},    {1, 100, 30, 80, 90, 1}, {2, 100, 30, 85, 85, 2},
      {2, 5, 30, 75, 0, 0},    {1, 10, 30, 80, 0, 0},   {1, 100, 2, 98, 100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " points " << c.points);
    Player& p = makePlayer(0);
    p.health = p.mo->health = 100;
    p.armortype = c.type;
    p.armorpoints = c.points;
    // Pain is a random roll against this chance; 0 keeps it out of the numbers.
    mobjinfo[MT_PLAYER].painchance = 0;
    EXPECT_EQ(P_DamageMobj(p.mo, nullptr, nullptr, c.damage), 1);
    EXPECT_EQ(p.health, c.health);
    EXPECT_EQ(p.mo->health, c.health);
    EXPECT_EQ(p.armorpoints, c.pointsLeft);
    EXPECT_EQ(p.armortype, c.typeLeft);
    // The red flash grows by what got through the armour: 30 - 10 = 20 for type 1.
    EXPECT_EQ(p.damagecount, c.damage - (c.points - c.pointsLeft));
    P_RemoveMobj(p.mo);
  }
}

TEST_F(InterTest, GodModeAndInvulnerabilityRefuseAllButTheDeadliestBlows) {
  for (const bool god : {true, false}) {
    SCOPED_TRACE(god);
    Player& p = makePlayer(0);
    if (god)
      p.cheats |= CF_GODMODE;
    else
      p.powers[pw_invulnerability] = 100;
    // 999 and 1000 pin the limit from both sides: below 1000 the blow is refused with result 0,
    // from 1000 on it goes through.
    EXPECT_EQ(P_DamageMobj(p.mo, nullptr, nullptr, 999), 0);
    EXPECT_EQ(p.health, 50);
    EXPECT_EQ(P_DamageMobj(p.mo, nullptr, nullptr, 1000), 1);
    // The player's health stops at 0 and doesn't go to 50 - 1000.
    EXPECT_EQ(p.health, 0);
    EXPECT_EQ(p.playerstate, PST_DEAD);
    EXPECT_FALSE(p.mo->flags & MF_SHOOTABLE);
  }
}

TEST_F(InterTest, EasiestSkillHalvesThePlayersDamageAndSector11NeverKills) {
  Player& p = makePlayer(0);
  mobjinfo[MT_PLAYER].painchance = 0;
  gameskill = 0;
  // An odd number shows the rounding: 21 halves to 10, so 50 becomes 40.
  P_DamageMobj(p.mo, nullptr, nullptr, 21);
  EXPECT_EQ(p.health, 40);
  gameskill = 2;
  // In a sector with special 11 a deadly blow is cut to leave 1 health: of the 500 only 39 count.
  p.mo->subsector->sector->special = 11;
  P_DamageMobj(p.mo, nullptr, nullptr, 500);
  EXPECT_EQ(p.health, 1);
  EXPECT_EQ(p.playerstate, PST_LIVE);
  p.mo->subsector->sector->special = 0;
}

TEST_F(InterTest, PainChanceAndRetaliation) {
  // Makes the type shootable before its pain and chase frames are set; without that flag damage
  // would be ignored.
  defineType(T_SOLID, 16, 56, MF_SOLID | MF_SHOOTABLE);
  mobjinfo[T_SOLID].painstate = S_POSS_PAIN;
  mobjinfo[T_SOLID].seestate = S_POSS_RUN1;
  struct Case {
    const char* name;
    // The roll lies between 0 and 255, so 256 succeeds each time and 0 fails each time, which
    // takes chance out of the test.
    int painchance;
    int32_t sourcetype;
    uint32_t sourceflags2;
    // While this is above 0 the victim keeps to its present target and ignores a new attacker.
    int32_t threshold;
    bool pain, retaliates;
  } cases[] = {
      {"always in pain, turns on the attacker", 256, MT_TROOP, 0, 0, true, true},
      {"never in pain", 0, MT_TROOP, 0, 0, false, true},
      {"busy with another target", 0, MT_TROOP, 0, 50, false, false},
      {"the archvile is never a target", 0, MT_VILE, 0, 0, false, false},
      {"bosses are never targets", 0, MT_TROOP, MF2_BOSS, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mobjinfo[T_SOLID].painchance = c.painchance;
    MapObject* victim = spawn(200, 200, T_SOLID);
    victim->threshold = c.threshold;
    // Set above 0 so the test can see the blow clear it. Damage wakes the victim whether or not it
    // feels pain or turns round.
    victim->reactiontime = 8;
    MapObject* source = spawn(300, 200, c.sourcetype);
    source->flags2 |= c.sourceflags2;
    EXPECT_EQ(P_DamageMobj(victim, source, source, 5), 1);
    EXPECT_EQ(victim->health, 95);
    EXPECT_EQ(victim->reactiontime, 0);
    EXPECT_EQ((victim->flags & MF_JUSTHIT) != 0, c.pain);
    EXPECT_EQ(victim->target == source, c.retaliates);
    // Pain is tested first because it hides the other change: the first row also takes the
    // attacker as target, but its frame is already the pain frame, so the chase frame isn't set.
    if (c.pain) {
      EXPECT_EQ(victim->state, &states[S_POSS_PAIN]);
    } else if (c.retaliates) {
      EXPECT_EQ(victim->state, &states[S_POSS_RUN1]);
      // A new target is held for 100, which gives the same protection from switching as the busy
      // row above.
      EXPECT_EQ(victim->threshold, 100);
    } else {
      EXPECT_EQ(victim->state, &states[TESTSTATE]);
    }
    P_SetTarget(&victim->target, nullptr);
  }
}

TEST_F(InterTest, TeamMatesDoNoDamageButAreRemembered) {
  multiplayer = 1;
  mobjinfo[MT_PLAYER].painchance = 0;
  struct Case {
    const char* name;
    // Without deathmatch all players are on one side whatever their colour. In deathmatch colour
    // matters only with teamplay, and teamdamage lifts the protection.
    int deathmatch, teamplay, teamdamage;
    bool sameColour, hurt;
  } cases[] = {
      {"cooperative", 0, 0, 0, true, false},
      {"cooperative with team damage", 0, 0, 1, true, true},
      {"deathmatch", 1, 0, 0, true, true},
      {"team deathmatch, same colour", 1, 1, 0, true, false},
      {"team deathmatch, other colour", 1, 1, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cv_deathmatch.value = c.deathmatch;
    cv_teamplay.value = c.teamplay;
    cv_teamdamage.value = c.teamdamage;
    Player& victim = makePlayer(0, 100, 100);
    Player& shooter = makePlayer(1, 200, 100);
    victim.armortype = 1;
    victim.armorpoints = 50;
    victim.skincolor = 3;
    shooter.skincolor = c.sameColour ? 3 : 4;
    EXPECT_EQ(P_DamageMobj(victim.mo, shooter.mo, shooter.mo, 30), c.hurt ? 1 : 0);
    EXPECT_EQ(victim.health, c.hurt ? 30 : 50);
    // Of 30 damage the armour saves 10, leaving 30 health and 40 points. A protected team mate
    // loses no armour either, so the refusal has to come before the armour's share is taken.
    EXPECT_EQ(victim.armorpoints, c.hurt ? 40 : 50);
    // The attacker is recorded even when the blow is refused.
    EXPECT_EQ(victim.attacker, shooter.mo);
    // Cleared before the bodies go and before makePlayer overwrites the player, so no pointer to
    // the removed shooter is carried along.
    P_SetTarget(&victim.attacker, nullptr);
    P_SetTarget(&victim.mo->target, nullptr);
    P_RemoveMobj(victim.mo);
    P_RemoveMobj(shooter.mo);
  }
}

TEST_F(InterTest, ThrustPushesAwayFromTheBlowWithoutOverflow) {
  MapObject* victim = spawn(200, 200, T_SOLID);
  MapObject* from = spawn(100, 200, T_SOLID);
  mobjinfo[T_SOLID].painchance = 0;
  P_DamageMobj(victim, from, nullptr, 10);
  // Thrust is damage times 819200 divided by mass, here 81920 away from the source, towards higher
  // x. The margin of 64 allows for rounding in the angle tables.
  EXPECT_NEAR(victim->momx, 10 * 819200 / 100, 64);
  EXPECT_NEAR(victim->momy, 0, 64);
  EXPECT_EQ(victim->momz, 0);  // no source: no lift

  // A telefrag on a massless thing: clamped, not wrapped to a pull.
  mobjinfo[T_SOLID].mass = 0;
  MapObject* light = spawn(300, 200, T_SOLID);
  // Enough health to survive 10000, so the push is measured on a living thing.
  light->health = 20000;
  P_DamageMobj(light, from, from, 10000);
  // Only the sign is checked: a wrapped product could come out negative and pull the thing towards
  // the blow.
  EXPECT_GT(light->momx, 0);

  // Thrust lifts along the line from the source's middle.
  MapObject* low = spawn(150, 300, T_SOLID);
  // Set 100 units higher, so the line from its middle to the victim points downwards and the lift
  // must come out negative.
  MapObject* above = spawn(100, 300, T_SOLID, 100 * U);
  mobjinfo[T_SOLID].mass = 100;
  P_DamageMobj(low, above, above, 10);
  EXPECT_LT(low->momz, 0);
  cv_classicrocketblast.value = 1;
  // Cleared first, because the earlier blow's speed would hide that the classic rule adds none.
  low->momz = 0;
  P_DamageMobj(low, above, above, 10);
  EXPECT_EQ(low->momz, 0);
}

// ---- Death ---------------------------------------------------------------------------

TEST_F(InterTest, AKillCreditsTheKillerAndDropsTheRowsItem) {
  Player& p = makePlayer(0);
  struct Case {
    int32_t type;
    int32_t drop;  // -1 none
  } cases[] = {{MT_POSSESSED, MT_CLIP}, {MT_ZEPHSS, MT_CLIP}, {MT_SHOTGUY, MT_SHOTGUN},
               {MT_CHAINGUY, MT_CHAINGUN}, {MT_TROOP, -1}};
  int kills = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    MapObject* monster = spawn(300, 300, c.type);
    EXPECT_EQ(P_DamageMobj(monster, p.mo, p.mo, 1000), 1);
    EXPECT_EQ(p.killcount, ++kills);
    EXPECT_FALSE(monster->flags & MF_SHOOTABLE);
    MapObject* dropped = nullptr;
    for (Thinker* t : ring()) {
      auto* mo = reinterpret_cast<MapObject*>(t);
      // The function is compared before any field of mo is read, since the ring holds thinkers of
      // other kinds for which the cast would be wrong.
      if (t->function == mobjThinkFunction() && !P_MobjRemoved(mo) && (mo->flags & MF_DROPPED)) dropped = mo;
    }
    if (c.drop < 0) {
      EXPECT_EQ(dropped, nullptr);
    } else {
      ASSERT_NE(dropped, nullptr);
      EXPECT_EQ(dropped->type, c.drop);
      // 0 makes the later pickup worth one small amount, as in the test of dropped weapons.
      EXPECT_EQ(dropped->dropped_ammo, 0);
      // Removed so that the next monster's search can't find this one's drop.
      P_RemoveMobj(dropped);
    }
  }
  // Without a player to blame, single player credits slot 0.
  P_DamageMobj(spawn(300, 300, MT_TROOP), nullptr, nullptr, 1000);
  // The count rises although neither inflictor nor source was given.
  EXPECT_EQ(p.killcount, kills + 1);
}

TEST_F(InterTest, DeathStatesGibsAndCrushedCorpses) {
  defineType(T_SOLID, 16, 56, MF_SOLID | MF_SHOOTABLE);
  mobjinfo[T_SOLID].deathstate = S_POSS_DIE1;
  mobjinfo[T_SOLID].xdeathstate = S_POSS_XDIE1;
  mobjinfo[T_SOLID].spawnhealth = 20;
  struct Case {
    // With 20 health and a spawnhealth of 20, damage of 30 leaves -10 and the plain death, while
    // 31 leaves -11 and gibs. The limit is half the spawnhealth below zero.
    int32_t damage;
    int32_t state;
  } cases[] = {{20, S_POSS_DIE1}, {30, S_POSS_DIE1}, {31, S_POSS_XDIE1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    MapObject* mo = spawn(300, 300, T_SOLID);
    mo->health = 20;
    P_DamageMobj(mo, nullptr, nullptr, c.damage);
    EXPECT_EQ(mo->state, &states[c.state]);
    // The damage of the last blow is kept in special1.
    EXPECT_EQ(mo->special1, c.damage);
    // The first death frame may be shortened at random but must last at least one tic.
    EXPECT_GE(mo->tics, 1);
  }
  // The row has no gib frames: the plain death.
  mobjinfo[T_SOLID].xdeathstate = 0;
  MapObject* plain = spawn(300, 300, T_SOLID);
  P_DamageMobj(plain, nullptr, nullptr, 1000);
  EXPECT_EQ(plain->state, &states[S_POSS_DIE1]);

  // A solid corpse shot again becomes crushed gibs.
  cv_solidcorpse.value = 1;
  MapObject* corpse = spawn(200, 200, T_SOLID);
  // The flag is set by hand on a thing that hasn't died, which leaves it solid and shootable, as
  // this rule needs.
  corpse->flags |= MF_CORPSE;
  corpse->health = 5;
  // Kept beforehand, because the gibs' width is given relative to the old one.
  const Fixed radius = corpse->radius;
  EXPECT_EQ(P_DamageMobj(corpse, nullptr, nullptr, 10), 1);
  EXPECT_EQ(corpse->state, &states[S_GIBS]);
  EXPECT_EQ(corpse->height, 0);
  EXPECT_EQ(corpse->radius, 2 * radius);
  EXPECT_FALSE(corpse->flags & MF_SOLID);
}

TEST_F(InterTest, PlayerKillsCountFragsAndDropTheWeaponInHand) {
  multiplayer = 1;
  cv_deathmatch.value = 1;
  cv_fragsweaponfalling.value = 1;
  Player& victim = makePlayer(0, 100, 100);
  Player& killer = makePlayer(1, 300, 100);
  victim.weaponowned[4] = 1;
  victim.readyweapon = 4;
  // An empty stock must reach the dropped weapon as -1. A plain 0 would be read at pickup as one
  // small amount and create a rocket from nothing.
  victim.ammo[3] = 0;
  P_DamageMobj(victim.mo, killer.mo, killer.mo, 1000);
  // Frags are counted in the killer's own row, indexed by the victim's slot.
  EXPECT_EQ(killer.frags[0], 1);
  EXPECT_EQ(victim.playerstate, PST_DEAD);
  EXPECT_FALSE(victim.mo->flags & MF_SOLID);
  MapObject* dropped = nullptr;
  for (Thinker* t : ring()) {
    auto* mo = reinterpret_cast<MapObject*>(t);
    if (t->function == mobjThinkFunction() && (mo->flags & MF_DROPPED)) dropped = mo;
  }
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->type, MT_ROCKETLAUNCH);
  EXPECT_EQ(dropped->dropped_ammo, -1);  // he had no rockets

  // A death with nobody to blame counts against oneself.
  Player& alone = makePlayer(2, 400, 400);
  P_DamageMobj(alone.mo, nullptr, nullptr, 1000);
  // Slot 2 counts against its own entry, frags[2], so such deaths can be told apart from kills.
  EXPECT_EQ(alone.frags[2], 1);
  P_SetTarget(&victim.attacker, nullptr);
}

TEST_F(InterTest, TheFragLimitEndsTheLevel) {
  multiplayer = 1;
  cv_deathmatch.value = 1;
  cv_fraglimit.value = 2;
  gameaction = ga_nothing;
  const int32_t state = gamestate;
  gamestate = GS_LEVEL;
  // Made once, outside the loop, since a new player would start with no frags and the limit of 2
  // would not be reached.
  Player& killer = makePlayer(1, 300, 100);
  for (int i = 0; i < 2; ++i) {
    Player& victim = makePlayer(0, 100, 100);
    P_DamageMobj(victim.mo, killer.mo, killer.mo, 1000);
    // The first kill makes 1 of 2 and changes nothing; the second reaches the limit and asks for
    // the end of the level.
    EXPECT_EQ(gameaction, i == 0 ? ga_nothing : ga_completed);
    P_SetTarget(&victim.attacker, nullptr);
  }
  // RuleGuard doesn't keep these two, so they are put back here. The checks above are EXPECTs,
  // which don't leave the test early.
  gameaction = ga_nothing;
  gamestate = state;
}

// ---- Obituaries --------------------------------------------------------------------------

TEST_F(InterTest, ObituariesNameVictimAndKillerAndPrintPatchedRowsLiterally) {
  std::strcpy(player_names[0], "Ana");
  std::strcpy(player_names[1], "Bo");
  multiplayer = 1;
  cv_deathmatch.value = 1;
  Player& victim = makePlayer(0);
  Player& killer = makePlayer(1, 300, 100);
  MapObject* imp = spawn(300, 300, MT_TROOP);
  MapObject* rocket = spawn(300, 300, MT_ROCKET);
  // Rows are swapped by pointer, and RuleGuard puts the old ones back afterwards.
  text[446] = "%s was shot by %s";
  text[449] = "%s met the rocket of %s";
  text[443] = "%s ended it";
  // Only the name is filled in; the rest has to come out unchanged. Used as a printf format, this
  // row would ask for arguments nobody passed.
  text[467] = "%s %d%n%x 100% clawed";  // a patch with stray conversions
  text[459] = "%s died";
  struct Case {
    const char* name;
    // The inflictor picks the row, so the rocket gives row 449 although the killer holds a pistol.
    // Without one, the killer's weapon in hand decides. A source equal to the victim comes before
    // both.
    MapObject* inflictor;
    MapObject* source;
    const char* expect;
  } cases[] = {
      {"pistol", killer.mo, killer.mo, "Ana was shot by Bo"},
      {"no inflictor: the weapon in hand", nullptr, killer.mo, "Ana was shot by Bo"},
      {"rocket", rocket, killer.mo, "Ana met the rocket of Bo"},
      {"own doing", rocket, victim.mo, "Ana ended it"},
      {"monster, patched row", imp, imp, "Ana %d%n%x 100% clawed"},
      {"the world", nullptr, nullptr, "Ana died"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness::ConsoleCapture console;
    // Called directly, so nobody dies and the same victim serves all rows.
    P_DeathMessages(victim.mo, c.inflictor, c.source);
    EXPECT_EQ(console.text(), c.expect);
  }
  // A monster's death prints nothing.
  harness::ConsoleCapture console;
  // It is the victim who must be a player; a player as the killer isn't enough for a message.
  P_DeathMessages(imp, killer.mo, killer.mo);
  EXPECT_TRUE(console.text().empty());
}
