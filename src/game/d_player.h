// Player records: one per slot, holding the profile, body, input of the
// tic, health, arms, keys, powers, view and statistics.
#pragma once

#include "core/vantor.h"

struct MapObject;
struct MapThing;
struct Profile;
struct StateDef;
struct WeaponInfo;

constexpr int MAXPLAYERS = 32;

// One player's input for one tic (10 bytes).
struct TicCommand {
  int8_t forwardmove;  // forward positive
  int8_t sidemove;     // rightward positive
  int16_t angleturn;   // upper 16 bits of the view angle
  int16_t aiming;      // upper 16 bits of the pitch
  uint16_t buttons;
  uint8_t artifact;  // inventory item to use plus 1
  uint8_t spare;
};

// Bits of TicCommand::buttons.
enum : uint16_t {
  BT_ATTACK = 0x1,
  BT_USE = 0x2,
  BT_CHANGE = 0x4,  // weapon request in bits 5-8
  BT_JUMP = 0x8,
  BT_WEAPONMASK = 0x1E0,
  BT_WEAPONSHIFT = 5,
  BT_SLOTREQUEST = 0x200,
  BT_SLOTMASK = 0x3800,
  BT_SLOTSHIFT = 11,
};

// A weapon overlay: index 0 the weapon, 1 its flash.
struct WeaponSprite {
  StateDef* state;  // null: not shown
  int32_t tics;     // -1 for ever
  Fixed sx, sy;
};
enum { ps_weapon = 0, ps_flash = 1, NUMPSPRITES = 2 };

enum PlayerState : int32_t { PST_LIVE = 0, PST_DEAD = 1, PST_REBORN = 2 };

// Indices of Player::powers.
enum { pw_invulnerability, pw_strength, pw_invisibility, pw_ironfeet, pw_allmap, pw_infrared, NUMPOWERS };

// Bits of Player::cards.
enum : uint8_t {
  it_bluecard = 0x1,
  it_yellowcard = 0x2,
  it_redcard = 0x4,
  it_blueskull = 0x8,
  it_yellowskull = 0x10,
  it_redskull = 0x20,
};

// Bits of Player::cheats.
enum : int32_t { CF_NOCLIP = 0x1, CF_GODMODE = 0x2, CF_FLYAROUND = 0x8, CF_CLIMBING = 0x10 };

constexpr int NUMWEAPONS = 9;
constexpr int NUMAMMO = 4;
constexpr int WP_NOCHANGE = 10;  // pendingweapon: no switch pending
constexpr int NUMINVENTORYSLOTS = 14;

struct InventoryItem {
  uint8_t type;
  uint8_t count;
};

struct Player {
  Profile* profile;  // none makes the think step open the profile chooser
  MapObject* mo;     // the body, none before the first spawn of a level
  int32_t playerstate;  // PlayerState
  TicCommand cmd;

  Fixed viewz;  // 1 right after spawning
  Fixed viewheight;
  Fixed deltaviewheight;
  Fixed bob;
  int32_t aiming;  // pitch in Angle units

  int32_t health;
  int32_t armorpoints;
  uint8_t armortype;  // 0 none, 1, 2

  int32_t powers[NUMPOWERS];
  uint8_t cards;
  int32_t backpack;

  uint16_t addfrags;
  uint16_t frags[MAXPLAYERS];

  int32_t readyweapon;
  int32_t pendingweapon;  // WP_NOCHANGE none
  int32_t weaponowned[NUMWEAPONS];
  int32_t ammo[NUMAMMO];
  int32_t maxammo[NUMAMMO];
  int8_t weaponpriority[NUMWEAPONS];
  int32_t classicswitch;
  int32_t autoaim;

  int32_t attackdown, usedown, jumpdown;  // held in the previous tic
  int32_t cheats;
  int32_t refire;

  int32_t killcount, itemcount, secretcount;

  const char* message;  // waiting for the heads-up display

  int32_t damagecount;
  int32_t bonuscount;
  MapObject* attacker;
  int32_t specialsector;
  int32_t extralight;
  int32_t fixedcolormap;  // 0 none, 1 light amplification, 32 invulnerability
  int32_t skincolor;
  int32_t skin;

  WeaponSprite psprites[NUMPSPRITES];

  int32_t didsecret;
  int32_t morphtics;
  int32_t morphcounter;

  MapObject* objref1;
  MapObject* objref2;

  int32_t flyheight;

  InventoryItem inventory[NUMINVENTORYSLOTS];
  int32_t inventorycount;
  int32_t inventorycursor;
  int32_t inventoryslot;
  int32_t inventorytics;

  WeaponInfo* weaponinfo;  // the weapon table in use
  int32_t swimsoundtic;
  Fixed thrust;
  Fixed targetviewz;
};

extern Player players[MAXPLAYERS];
extern int32_t playeringame[MAXPLAYERS];
extern int consoleplayer[4];
extern int displayplayer[4];

// Level starts, filled while the map's things are spawned.
constexpr int MAXDEATHMATCHSTARTS = 64;
extern MapThing* playerstarts[MAXPLAYERS];
extern MapThing* deathmatchstarts[MAXDEATHMATCHSTARTS];
extern int numdmstarts;

// Bodies left behind by respawns; the slot used is bodyqueslot % BODYQUESIZE.
constexpr int BODYQUESIZE = 32;
extern MapObject* bodyque[BODYQUESIZE];
extern int32_t bodyqueslot;

extern int32_t initial_health;
extern int32_t initial_bullets;
extern int32_t maxammo[NUMAMMO];
