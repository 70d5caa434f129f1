// Map objects: creation, removal, the state machine, the per-tic think step,
// monster respawning and the extended flag words of saved games.
#include "play/p_mobj.h"

#include <vector>

#include "core/console.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "front/hu_stuff.h"
#include "platform/i_system.h"
#include "play/info.h"
#include "core/m_random.h"
#include "play/p_enemy.h"
#include "play/p_map.h"
#include "play/p_maputl.h"
#include "play/p_pspr.h"
#include "play/p_specials.h"
#include "play/p_tick.h"
#include "play/p_user.h"
#include "render/r_defs.h"
#include "render/r_main.h"
#include "render/r_point.h"
#include "core/s_sound.h"
#include "core/sounds.h"
#include "front/st_stuff.h"
#include "core/z_zone.h"
#include "core/tables.h"
#include "render/r_splats.h"
#include "play/p_sight.h"

// Turns map things into live objects, steps each object's movement and state once per tic, and
// takes objects away again. P_SpawnMobj is the single place where an object is built and
// P_RemoveMobj the single way out, and an object and its map thing point at each other in between.
// A state action or a move can remove the object it works on, so code that goes on using an object
// after such a call tests P_MobjRemoved first. Removed items enter a ring that P_RespawnSpecials
// and P_RespawnWeapons empty. Missile spawners set angle and momentum first and then hand over to
// P_CheckMissileSpawn.
MapThing* itemrespawnque[ITEMQUESIZE];
// Runs parallel to itemrespawnque: the same index holds the leveltime at which that item was
// taken.
Tic itemrespawntime[ITEMQUESIZE];
// Next slot to write. Head equal to tail means empty, so the ring holds at most ITEMQUESIZE - 1
// entries, and wrapping by mask needs ITEMQUESIZE to be a power of two.
int iquehead = 0;
int iquetail = 0;

// Indexed by player slot from 0, while the map thing's type counts from 1.
MapThing* playerstarts[MAXPLAYERS];
MapThing* deathmatchstarts[MAXDEATHMATCHSTARTS];
int numdmstarts = 0;
int32_t totalkills = 0;
int32_t totalitems = 0;

// For each state passed in the running chain, its next state plus one; 0 means not yet passed. It
// has to be all zero again whenever no P_SetMobjState call is active.
int32_t seenstate_tab[NUMSTATES];
// Depth of nested P_SetMobjState calls; only depth one works in seenstate_tab.
int32_t recursion = 0;

namespace {

// The mobjinfo row of an editor number; editor numbers of 0 and below name
// nothing (a 65535 in a map reads as -1, the mark of rows never placed).
int typeOfEditorNumber(int32_t ednum) {
  if (ednum <= 0) return -1;
  // With duplicate editor numbers the lowest row wins.
  for (int i = 0; i < NUMMOBJTYPES; ++i)
    if (mobjinfo[i].brakednum == ednum) return i;
  return -1;
}

}  // namespace

// Starts are sorted out first, because they are recorded whatever their option bits say;
// everything else must pass the game mode, skill and type filters before an object is made.
void P_SpawnMapThing(MapThing* mthing) {
  if (!mthing || mthing->type == 0) return;
  if (mthing->type == 11) {
    // Starts beyond the table's size are dropped, but their type is zeroed all the same, so the
    // first test of this function skips them from now on.
    if (numdmstarts < MAXDEATHMATCHSTARTS) deathmatchstarts[numdmstarts++] = mthing;
    mthing->type = 0;
    return;
  }
  // Player starts: 1 to 4, and 4001 to 4028 for slots 5 to 32.
  const bool start = (mthing->type >= 1 && mthing->type <= 4) || (mthing->type >= 4001 && mthing->type <= 4028);
  if (start) {
    // Rewritten in place so that type - 1 is the slot, which P_SpawnPlayer relies on: 4001 becomes
    // 5 and slot 4, 4028 becomes 32 and slot 31.
    if (mthing->type > 4) mthing->type = static_cast<int16_t>(mthing->type - 3996);
    playerstarts[mthing->type - 1] = mthing;
    // In deathmatch the start is only remembered; no body is made here.
    if (!cv_deathmatch.value) P_SpawnPlayer(mthing);
    return;
  }

  // Exactly one of the three exclusion bits is looked at, depending on the kind of game.
  const int options = mthing->options;
  if (!multiplayer) {
    if (options & MTF_NOTSINGLE) return;
  } else if (!cv_deathmatch.value) {
    if (options & MTF_NOTCOOP) return;
  } else if (options & MTF_NOTDM) {
    return;
  }
  // Five skills share three bits: 0 and 1 give bit 1, skill 2 gives bit 2, and 3 and 4 give bit 4.
  const int skillbit = gameskill <= 0 ? 1 : gameskill >= 4 ? 4 : 1 << (gameskill - 1);
  if (!(options & skillbit)) return;

  const int type = typeOfEditorNumber(mthing->type);
  if (type < 0) {
    CONS_Printf("\2P_SpawnMapThing: Unknown type %i at (%i, %i)\n", mthing->type, mthing->x, mthing->y);
    return;
  }
  const uint32_t typeflags = static_cast<uint32_t>(mobjinfo[type].flags);
  if (cv_deathmatch.value && (typeflags & MF_NOTDMATCH)) return;
  // "-nomonsters" (or "map ... -monsters 0") keeps them out as the variable does.
  if ((!cv_spawnmonsters.value || nomonsters) && (type == MT_SKULL || (typeflags & MF_COUNTKILL))) return;

  // These are marker values, not heights; P_SpawnMobj resolves them once it knows the sector.
  // Hanging from the ceiling wins over floating.
  const Fixed z = (typeflags & MF_SPAWNCEILING)                                    ? SPAWN_ONCEILING
                  : (static_cast<uint32_t>(mobjinfo[type].flags2) & MF2_SPAWNFLOAT) ? SPAWN_FLOATRANDOM
                                                                                    : SPAWN_ONFLOOR;
  MapObject* const mobj = P_SpawnMobj(mthing->x * FRACUNIT, mthing->y * FRACUNIT, z, type);
  mobj->spawnpoint = mthing;
  // A bobbing object uses health as its phase in FloatBobOffsets, so a random start keeps
  // neighbours from moving in step.
  if (mobj->flags2 & MF2_FLOATBOB) mobj->health = P_Random() & 255;
  // Spreads the first state change over 1 to tics, so equal things do not animate together: with
  // 10 tics and a random 37 it is 1 + 7 = 8. An endless state (-1) is left alone.
  if (mobj->tics > 0) mobj->tics = 1 + (P_Random() & 255) % mobj->tics;
  if (mobj->flags & MF_COUNTKILL) ++totalkills;
  if (mobj->flags & MF_COUNTITEM) ++totalitems;
  // The factor is 2^32 / 360 rounded down, so whole degrees survive: 90 gives 1073741760, only 64
  // short of a true quarter turn.
  mobj->angle = static_cast<Angle>(mthing->angle) * 11930464u;
  if (options & MTF_AMBUSH) mobj->flags |= MF_AMBUSH;
  mthing->mobj = mobj;
}



// Gives the player in this start's slot a new body and resets the per-life fields. A slot that is
// out of range or not in the game is quietly ignored.
void P_SpawnPlayer(MapThing* mthing) {
  if (!mthing) I_Error("P_SpawnPlayer: mthing is NULL!\n");
  const int slot = mthing->type - 1;
  if (slot < 0 || slot >= MAXPLAYERS || !playeringame[slot]) return;
  Player& p = players[slot];
  // Has to come before p.health and p.skincolor are copied to the body below.
  if (p.playerstate == PST_REBORN) G_PlayerReborn(slot);

  MapObject* body = P_SpawnMobj(mthing->x * FRACUNIT, mthing->y * FRACUNIT, SPAWN_ONFLOOR, MT_PLAYER);
  mthing->mobj = body;
  // Integer division drops to a multiple of 45 degrees: 100 / 45 is 2, so the player faces 90.
  const Angle angle = ANG45 * static_cast<Angle>(mthing->angle / 45);
  for (int i = 0; i < 4; i++)
    if (consoleplayer[i] == slot) localangle[i] = angle;
  p.viewheight = cv_viewheight.value * FRACUNIT;
  if (body) {
    // The low four bits of the skin colour travel in the translation bits of the object's flags.
    body->flags |= static_cast<uint32_t>(p.skincolor & 15) << MF_TRANSSHIFT;
    body->angle = angle;
    body->health = p.health;
    body->player = &p;
  }
  // Goes through P_SetTarget so that the new body's count rises and that of a previous body falls.
  P_SetTarget(&p.mo, body);
  p.playerstate = PST_LIVE;
  p.refire = 0;
  p.message = nullptr;
  p.damagecount = p.bonuscount = p.morphtics = 0;
  p.objref1 = p.objref2 = nullptr;
  p.extralight = p.fixedcolormap = p.flyheight = 0;
  // Needs the viewheight set above and the z that P_SpawnMobj worked out.
  p.viewz = (body ? body->z : 0) + p.viewheight;

  P_SetupPsprites(&p);
  // Sets all six low key bits, so locked doors do not hold up a deathmatch.
  if (cv_deathmatch.value) p.cards = 0x3F;
  // The status bar and heads-up display are started for the first local player only.
  if (slot == consoleplayer[0]) {
    ST_Start();
    HU_Start();
  }
  if (camera.chase && slot == displayplayer[0]) P_ResetCamera(&p);
}

static PossibleValue respawntime_range[] = {{0, "MIN"}, {999999999, "MAX"}, {0, nullptr}};
ConsoleVariable cv_respawnmonsters = {"respawnmonsters", "0", CV_NETVAR, CV_OnOff};
// In seconds; P_MobjThinker multiplies it by TICRATE before comparing it with movecount.
ConsoleVariable cv_respawnmonsterstime = {
    .name = "respawnmonsterstime", .defaultvalue = "12", .flags = CV_NETVAR,
    .possiblevalues = respawntime_range, .value = 12};
ConsoleVariable cv_classicblood = {"classicblood", "0", CV_NETVAR | CV_SAVEGAME, CV_YesNo};

// Each row ties one extended bit to at most one native bit: columns 0 to 2 are native words, 3 to
// 6 extended ones. MF_DROPOFF, for example, pairs with bit 3 of xflags1. A row with no native bit
// has no counterpart, and both converters leave the flags of such a row unchanged. The converters
// find words by column position, so the column order must not change.
const uint32_t XFlagConvList[NUMXFLAGCONV][7] = {
    // flags, flags2, eflags, xflags1, xflags2, xflags3, xflags4
    {0, MF2_FEETCLIPPED, 0, 1u << 0, 0, 0, 0},
    {0, 0, 0, 1u << 1, 0, 0, 0},
    {0, MF2_UNUSED200000, 0, 1u << 2, 0, 0, 0},
    {MF_DROPOFF, 0, 0, 1u << 3, 0, 0, 0},
    {0, MF2_FOOTCLIP, 0, 1u << 4, 0, 0, 0},
    {0, MF2_FLOORBOUNCE, 0, 1u << 5, 0, 0, 0},
    {0, 0, 0, 1u << 6, 0, 0, 0},
    {0, 0, 0, 1u << 7, 0, 0, 0},
    {0, 0, 0, 1u << 8, 0, 0, 0},
    {0, 0, 0, 1u << 9, 0, 0, 0},
    {0, 0, 0, 1u << 10, 0, 0, 0},
    {0, 0, 0, 1u << 11, 0, 0, 0},
    {0, MF2_TELESTOMP, 0, 1u << 12, 0, 0, 0},
    {0, 0, 0, 1u << 13, 0, 0, 0},
    {0, 0, 0, 1u << 14, 0, 0, 0},
    {0, MF2_PASSTHINGS, 0, 1u << 15, 0, 0, 0},
    {0, MF2_FLOATBOB, 0, 1u << 16, 0, 0, 0},
    {0, 0, 0, 1u << 17, 0, 0, 0},
    {0, MF2_BOSS, 0, 1u << 18, 0, 0, 0},
    {0, 0, 0, 1u << 19, 0, 0, 0},
    {MF_CORPSE, 0, 0, 1u << 20, 0, 0, 0},
    {MF_AMBUSH, 0, 0, 1u << 21, 0, 0, 0},
    {0, 0, 0, 1u << 22, 0, 0, 0},
    {0, 0, 0, 1u << 23, 0, 0, 0},
    {0, 0, 0, 1u << 24, 0, 0, 0},
    {MF_DROPPED, 0, 0, 1u << 25, 0, 0, 0},
    {0, 0, 0, 1u << 26, 0, 0, 0},
    {0, 0, 0, 1u << 27, 0, 0, 0},
    {MF_FLOAT, 0, 0, 1u << 28, 0, 0, 0},
    {MF_FLOORHUGGER, 0, 0, 1u << 29, 0, 0, 0},
    {0, MF2_FLY, 0, 1u << 30, 0, 0, 0},
    {MF_SKULLFLY, 0, 0, 1u << 31, 0, 0, 0},
    {0, MF2_UNUSED400000, 0, 0, 1u << 0, 0, 0},
    {MF_ITEM, 0, 0, 0, 1u << 1, 0, 0},
    {0, 0, 0, 0, 1u << 2, 0, 0},
    {0, 0, 0, 0, 1u << 3, 0, 0},
    {0, 0, 0, 0, 1u << 4, 0, 0},
    {0, 0, 0, 0, 1u << 5, 0, 0},
    {MF_COUNTITEM, 0, 0, 0, 1u << 6, 0, 0},
    {MF_COUNTKILL, 0, 0, 0, 1u << 7, 0, 0},
    {0, MF2_LOWGRAVITY, 0, 0, 1u << 8, 0, 0},
    {0, 0, 0, 0, 1u << 9, 0, 0},
    {0, 0, 0, 0, 1u << 10, 0, 0},
    {0, 0, 0, 0, 1u << 11, 0, 0},
    {0, 0, MFE_ONFLOOR, 0, 1u << 12, 0, 0},
    {0, MF2_ONTHING, 0, 0, 1u << 13, 0, 0},
    {0, MF2_PUSHABLE, 0, 0, 1u << 14, 0, 0},
    {MF_SHADOW, 0, 0, 0, 1u << 15, 0, 0},
    {MF_SHOOTABLE, 0, 0, 0, 1u << 16, 0, 0},
    {MF_SOLID, 0, 0, 0, 1u << 17, 0, 0},
    {0, 0, MFE_SWIMMING, 0, 1u << 18, 0, 0},
    {0, MF2_SHADOWTRANSLUCENT, 0, 0, 1u << 19, 0, 0},
    {0, 0, MFE_TOUCHWATER, 0, 1u << 20, 0, 0},
    {0, 0, MFE_UNDERWATER, 0, 1u << 21, 0, 0},
    {0, 0, 0, 0, 1u << 22, 0, 0},
    {0, MF2_WINDTHRUST, 0, 0, 1u << 23, 0, 0},
    {MF_JUSTATTACKED, 0, 0, 0, 1u << 24, 0, 0},
    {MF_JUSTHIT, 0, 0, 0, 1u << 25, 0, 0},
    {0, 0, MFE_JUSTHITFLOOR, 0, 1u << 26, 0, 0},
    {MF_UNUSED2000, 0, 0, 0, 1u << 27, 0, 0},
    {0, 0, 0, 0, 1u << 28, 0, 0},
    {MF_INFLOAT, 0, 0, 0, 1u << 29, 0, 0},
    {MF_NOBLOCKMAP, 0, 0, 0, 1u << 30, 0, 0},
    {MF_NOBLOOD, 0, 0, 0, 1u << 31, 0, 0},
    {0, 0, 0, 0, 0, 1u << 0, 0},
    {MF_NOCLIP, 0, 0, 0, 0, 1u << 1, 0},
    {0, 0, 0, 0, 0, 1u << 2, 0},
    {0, 0, 0, 0, 0, 1u << 3, 0},
    {0, MF2_NODAMAGETHRUST, 0, 0, 0, 1u << 4, 0},
    {MF_NOTDMATCH, 0, 0, 0, 0, 1u << 5, 0},
    {0, MF2_NOTDRAWN, 0, 0, 0, 1u << 6, 0},
    {MF_NOGRAVITY, 0, 0, 0, 0, 1u << 7, 0},
    {0, MF2_THRUSHADOW, 0, 0, 0, 1u << 8, 0},
    {0, MF2_RIPPER, 0, 0, 0, 1u << 9, 0},
    {0, 0, 0, 0, 0, 1u << 10, 0},
    {0, 0, 0, 0, 0, 1u << 11, 0},
    {0, 0, 0, 0, 0, 1u << 12, 0},
    {0, 0, 0, 0, 0, 1u << 13, 0},
    {0, 0, 0, 0, 0, 1u << 14, 0},
    {0, MF2_CANNOTPUSH, 0, 0, 0, 1u << 15, 0},
    {0, 0, 0, 0, 0, 1u << 16, 0},
    {MF_NOSECTOR, 0, 0, 0, 0, 1u << 17, 0},
    {0, 0, 0, 0, 0, 1u << 18, 0},
    {0, MF2_NOTELEPORT, 0, 0, 0, 1u << 19, 0},
    {MF_NOTHINGCHECK, 0, 0, 0, 0, 1u << 20, 0},
    {0, 0, MFE_UNUSED20, 0, 0, 1u << 21, 0},
    {0, 0, 0, 0, 0, 1u << 22, 0},
    {0, 0, 0, 0, 0, 1u << 23, 0},
    {0, MF2_SPAWNFLOAT, 0, 0, 0, 1u << 24, 0},
    {MF_SPAWNCEILING, 0, 0, 0, 0, 1u << 25, 0},
    {0, 0, 0, 0, 0, 1u << 26, 0},
    {0, 0, 0, 0, 0, 1u << 27, 0},
    {0, 0, 0, 0, 0, 1u << 28, 0},
    {0, 0, 0, 0, 0, 1u << 29, 0},
    {0, 0, 0, 0, 0, 1u << 30, 0},
    {0, 0, 0, 0, 0, 1u << 31, 0},
    {0, 0, 0, 0, 0, 0, 1u << 0},
    {0, 0, 0, 0, 0, 0, 1u << 1},
    {0, 0, 0, 0, 0, 0, 1u << 2},
    {0, 0, 0, 0, 0, 0, 1u << 3},
    {0, 0, 0, 0, 0, 0, 1u << 4},
    {0, 0, 0, 0, 0, 0, 1u << 5},
    {0, 0, 0, 0, 0, 0, 1u << 6},
    {0, 0, 0, 0, 0, 0, 1u << 7},
    {0, 0, 0, 0, 0, 0, 1u << 8},
    {0, 0, 0, 0, 0, 0, 1u << 9},
    {0, 0, 0, 0, 0, 0, 1u << 10},
    {0, 0, 0, 0, 0, 0, 1u << 11},
    {0, 0, 0, 0, 0, 0, 1u << 12},
    {0, 0, 0, 0, 0, 0, 1u << 13},
    {0, 0, 0, 0, 0, 0, 1u << 14},
    {0, 0, 0, 0, 0, 0, 1u << 15},
    {0, 0, 0, 0, 0, 0, 1u << 16},
    {0, 0, 0, 0, 0, 0, 1u << 17},
    {0, 0, 0, 0, 0, 0, 1u << 18},
    {0, MF2_SLIDE, 0, 0, 0, 0, 1u << 19},
};

// One full sine wave in 64 steps with a height of 8 units (524288 is 8 * FRACUNIT). P_MobjThinker
// advances one step per tic, so a bob takes 64 tics.
const Fixed FloatBobOffsets[64] = {
    0, 51389, 102284, 152193, 200636, 247148, 291279, 332605,
    370728, 405280, 435930, 462381, 484379, 501712, 514214, 521763,
    524287, 521763, 514214, 501712, 484379, 462381, 435930, 405280,
    370728, 332605, 291279, 247148, 200636, 152193, 102284, 51389,
    -1, -51389, -102284, -152193, -200636, -247148, -291279, -332605,
    -370728, -405280, -435930, -462381, -484379, -501712, -514214, -521763,
    -524288, -521763, -514214, -501712, -484379, -462381, -435930, -405280,
    -370728, -332605, -291279, -247148, -200636, -152193, -102284, -51389,
};

// ---- Counted pointers -------------------------------------------------------------

void P_SetTarget(MapObject** slot, MapObject* target) {
  // The new target is counted before the old one is released, so setting a slot to the object it
  // already holds never lets the count dip.
  if (target) ++target->thinker.references;
  if (*slot) --(*slot)->thinker.references;
  *slot = target;
}

// ---- Creation and removal ------------------------------------------------------------

MapObject* P_SpawnMobj(Fixed x, Fixed y, Fixed z, int32_t type) {
  // An index outside mobjinfo would read past the table below, so it is a fatal error.
  if (type < 0 || type >= NUMMOBJTYPES) I_Error("P_SpawnMobj: unknown object type %d", type);
  auto* const mobj = static_cast<MapObject*>(Z_Malloc(sizeof(MapObject), PU_LEVEL, nullptr));
  MapObjectInfo* const info = &mobjinfo[type];

  mobj->type = type;
  mobj->info = info;
  mobj->x = x;
  mobj->y = y;
  mobj->radius = info->radius;
  mobj->height = info->height;
  mobj->flags = static_cast<uint32_t>(info->flags);
  mobj->flags2 = static_cast<uint32_t>(info->flags2);
  mobj->health = info->spawnhealth;
  // On gameskill 4 the delay from the type's row is not applied.
  if (gameskill != 4) mobj->reactiontime = info->reactiontime;
  // The random number is drawn only for demoversion up to 128, and never for the chase camera. Old
  // demos depend on the number of draws, so this must not change.
  mobj->lastlook = demoversion > 128 || type == MT_CHASECAM ? -1 : P_Random() & 31;

  // The first state is copied in by hand and not through P_SetMobjState, so its action does not
  // run at spawn.
  const StateDef* const st = &states[info->spawnstate];
  mobj->state = const_cast<StateDef*>(st);
  mobj->tics = st->tics;
  mobj->sprite = st->sprite;
  mobj->frame = st->frame;

  mobj->touching_sectorlist = nullptr;
  // In 16.16 fixed point this is 0.90625, the share of speed kept per tic; the move factor below
  // is 1/32.
  mobj->friction = 0xE800;
  mobj->movefactor = 0x800;
  mobj->blockcell = -1;

  // Links the object into the map and finds its subsector, so it has to come before the floor and
  // ceiling are read.
  P_SetThingPosition(mobj);
  const Sector* const sec = mobj->subsector->sector;
  mobj->floorz = sec->floorheight;
  mobj->ceilingz = sec->ceilingheight;

  if (z == SPAWN_ONFLOOR) {
    mobj->z = mobj->floorz;
    mobj->eflags |= MFE_ONFLOOR;
  } else if (z == SPAWN_ONCEILING) {
    // Hangs the object with its top touching the ceiling.
    mobj->z = mobj->ceilingz - info->height;
  } else if (z == SPAWN_FLOATRANDOM) {
    // In 64 bits: a tall sector times 255 overflows 32.
    const int64_t space = static_cast<int64_t>(mobj->ceilingz) - info->height - mobj->floorz;
    // With more than 48 units to spare, the object floats at least 40 units up, plus a random part
    // of what is left. For 104 spare units and a random 128 that is 40 + 128 * 64 / 256 = 72
    // units. In tighter places it stands on the floor.
    if (space > 48 * FRACUNIT) {
      const int64_t above = (static_cast<int64_t>(P_Random() & 255) * (space - 40 * FRACUNIT)) >> 8;
      mobj->z = static_cast<Fixed>(mobj->floorz + 40 * FRACUNIT + above);
    } else {
      mobj->z = mobj->floorz;
    }
  } else {
    mobj->z = z;
  }

  // Feet sink in only when the type allows it, the floor is not solid and the object's floor is
  // the sector's own.
  if ((mobj->flags2 & MF2_FOOTCLIP) && P_GetThingFloorType(mobj) != FLOOR_SOLID &&
      mobj->floorz == sec->floorheight)
    mobj->flags2 |= MF2_FEETCLIPPED;
  else
    mobj->flags2 &= ~MF2_FEETCLIPPED;

  // This type gets an empty think function and is not added to the thinker list, so P_MobjThinker
  // never steps it.
  if (type == MT_SPIRIT) {
    mobj->thinker.function = reinterpret_cast<ThinkFunction>(&P_MobjNullThinker);
  } else {
    mobj->thinker.function = mobjThinkFunction();
    P_AddThinker(&mobj->thinker);
  }
  return mobj;
}

void P_RemoveMobj(MapObject* mobj) {
  // Removing twice would unlink twice and queue the item twice.
  if (!mobj || P_MobjRemoved(mobj)) return;

  // Only items placed by the map come back. Dropped ones do not, nor do the two types named here.
  if ((mobj->flags & MF_ITEM) && !(mobj->flags & MF_DROPPED) && mobj->type != MT_INV && mobj->type != MT_INS) {
    // The spawn point may be null for an item that no map thing made; P_RespawnSpecials copes with
    // that entry.
    itemrespawnque[iquehead] = mobj->spawnpoint;
    itemrespawntime[iquehead] = leveltime;
    iquehead = (iquehead + 1) & (ITEMQUESIZE - 1);
    // A full ring would otherwise have head equal to tail and read as empty, losing every waiting
    // item.
    if (iquehead == iquetail) iquetail = (iquetail + 1) & (ITEMQUESIZE - 1);  // drop the oldest
  }

  P_UnsetThingPosition(mobj);
  // Sector nodes still held in this global after unlinking are freed, and the pointer is cleared
  // so that no later placement picks them up.
  if (sector_list) {
    P_DelSeclist(sector_list);
    sector_list = nullptr;
  }
  S_StopSound(mobj);

  // The map thing's back pointer is not counted: clear it here.
  if (mobj->spawnpoint && mobj->spawnpoint->mobj == mobj) mobj->spawnpoint->mobj = nullptr;
  // Counted pointers must be released one by one, or the objects they name would keep a reference
  // from an object that is gone.
  P_SetTarget(&mobj->target, nullptr);
  P_SetTarget(&mobj->tracer, nullptr);

  P_RemoveThinker(&mobj->thinker);
}

// ---- States ----------------------------------------------------------------------------

namespace {

// Every state number passes through here before it indexes the table, since patched or loaded
// states could point anywhere.
const StateDef* stateRow(int32_t state) {
  if (state < 0 || state >= NUMSTATES) I_Error("P_SetMobjState: state %d is not in the frame table", state);
  return &states[state];
}

// Copies the row without running its action; P_SetMobjState runs it, P_SetMobjStateNF does not.
void enterState(MapObject* mobj, const StateDef* st) {
  mobj->state = const_cast<StateDef*>(st);
  mobj->tics = st->tics;
  mobj->sprite = st->sprite;
  mobj->frame = st->frame;
}

}  // namespace

namespace {

// One level of P_SetMobjState nesting. Leaving the outermost level clears
// the marks of the chain, also when a fatal error leaves it early.
struct StateNesting {
  // Either seenstate_tab or the vector of a nested call.
  int32_t* table;
  int32_t first;
  ~StateNesting() {
    // A nested level has nothing to clear, because its table dies with the call.
    if (--recursion != 0) return;
    // Follows the marks instead of wiping all NUMSTATES entries. For a chain 5, 6, 7 the entry of
    // 5 holds 7, which leads to 6, and so on. Each mark is zeroed before moving on, so a cycle
    // ends at its first cleared entry.
    for (int32_t i = first; i > 0 && i < NUMSTATES && table[i] != 0;) {
      const int32_t v = table[i];
      table[i] = 0;
      i = v - 1;
    }
  }
};

}  // namespace

// Enters a state, runs its action and goes straight on through states of zero tics. Returns false
// when the object is gone, after which the caller must not treat it as live.
bool P_SetMobjState(MapObject* mobj, int32_t state) {
  // A call from inside a state action gets a table of its own.
  std::vector<int32_t> own;
  int32_t* table = seenstate_tab;
  // An action may call this function again, and sharing one table would make the inner chain's
  // states look like a cycle to the outer one.
  if (recursion++ > 0) {
    own.assign(NUMSTATES, 0);
    table = own.data();
  }
  // Declared after the vector, so its destructor runs while the table still exists.
  const StateNesting nesting{table, state};
  for (;;) {
    if (state == S_NULL) {
      mobj->state = nullptr;
      P_RemoveMobj(mobj);
      return false;
    }
    const StateDef* const st = stateRow(state);
    // Taken from this row: the action may put the object in another state, but the chain goes on
    // from here.
    const int32_t next = st->nextstate;
    enterState(mobj, st);
    if (st->action.acp1) st->action.acp1(mobj);
    // The added one keeps a state whose next is S_NULL from looking unvisited.
    table[state] = next + 1;
    // An action that removed the object ends the chain here.
    if (P_MobjRemoved(mobj)) return false;
    // Reads the object and not the row, because the action may have changed the tics.
    if (mobj->tics != 0) return true;
    // Called only for its range check, before next indexes the table.
    stateRow(next);
    // A next state already marked would loop for ever without time passing. For A, B, A with zero
    // tics the walk stops with the object left in B.
    if (table[next] == 0) {
      state = next;
      continue;
    }
    CONS_Printf("Warning: State Cycle Detected\n");
    return true;
  }
}

// Enters just this one state: no action runs, and a state of zero tics is not followed further.
bool P_SetMobjStateNF(MapObject* mobj, int32_t state) {
  if (state == S_NULL) {
    mobj->state = nullptr;
    P_RemoveMobj(mobj);
    return false;
  }
  enterState(mobj, stateRow(state));
  return true;
}

// ---- Thinking ----------------------------------------------------------------------------

void P_MobjNullThinker(MapObject*) {}

namespace {

// Things that may pass over and under others: stand on what is below.
void passThingsZMovement(MapObject* mobj) {
  // With nothing underneath, this is ordinary vertical movement.
  MapObject* const below = P_CheckOnmobj(mobj);
  if (!below) {
    P_ZMovement(mobj);
    if (mobj->player) mobj->flags2 &= ~MF2_ONTHING;
    return;
  }
  Player* const player = mobj->player;
  // Other objects keep both their height and momentum for this tic; only players settle on top of
  // things.
  if (!player) return;
  // A fall of more than 8 units per tic dips the view by an eighth of the speed, so 16 units give
  // a dip of 2. Above 23 units monsters are alerted in place of the grunt.
  if (mobj->momz < -8 * FRACUNIT && !(mobj->flags2 & MF2_FLY)) {
    player->deltaviewheight = mobj->momz >> 3;
    if (mobj->momz < -23 * FRACUNIT)
      P_NoiseAlert(mobj, mobj);
    else if (player->morphtics == 0)
      S_StartSound(mobj, sfx_oof);
  }
  const int64_t top = static_cast<int64_t>(below->z) + below->height;
  // Steps of up to 24 units are climbed. The eye is lowered by the same amount so that it does not
  // jump, then rises by an eighth of the gap per tic: a step of 16 takes a viewheight of 41 to 25
  // and starts it back at 2.
  if (top - mobj->z <= 24 * FRACUNIT) {
    player->viewheight -= static_cast<Fixed>(top - mobj->z);
    player->deltaviewheight = (41 * FRACUNIT - player->viewheight) >> 3;
    mobj->z = static_cast<Fixed>(top);
    mobj->flags2 |= MF2_ONTHING;
  }
  // The fall ends even when the top is too high to step onto.
  mobj->momz = 0;
}

}  // namespace

// One tic of an object: water, sideways movement, height, then the state countdown. Each stage
// uses the position the one before left behind.
void P_MobjThinker(MapObject* mobj) {
  P_MobjCheckWater(mobj);

  bool moved = false;
  // A charging object goes through the sideways move even when it has no momentum left.
  if (mobj->momx || mobj->momy || (mobj->flags & MF_SKULLFLY)) {
    P_XYMovement(mobj);
    if (P_MobjRemoved(mobj)) return;
    moved = true;
  }

  if (mobj->flags2 & MF2_FLOATBOB) {
    // Height is set outright from the floor, so vertical momentum plays no part in bobbing; health
    // only counts the phase and is masked to the table's 64 entries.
    mobj->z = mobj->floorz + FloatBobOffsets[mobj->health & 63];
    ++mobj->health;
  } else if ((mobj->eflags & MFE_ONFLOOR) && mobj->z == mobj->floorz && mobj->momz == 0) {
    mobj->eflags &= ~MFE_JUSTHITFLOOR;
  } else if (demoversion <= 130) {
    // For demoversion 112 to 130, an object that did not move sideways has its floor and ceiling
    // measured again, since something under it may have changed. Standing on another thing does
    // not count as being on the floor.
    if (!moved && demoversion >= 112) {
      P_CheckPosition(mobj, mobj->x, mobj->y);
      mobj->floorz = tmfloorz;
      mobj->ceilingz = tmceilingz;
      if (tmfloorthing)
        mobj->eflags &= ~MFE_ONFLOOR;
      else
        mobj->eflags |= MFE_ONFLOOR;
    }
    P_ZMovement(mobj);
  } else if (mobj->flags2 & MF2_PASSTHINGS) {
    passThingsZMovement(mobj);
  } else {
    P_ZMovement(mobj);
  }
  if (P_MobjRemoved(mobj)) return;

  // Comes after vertical movement, so it overrides whatever height that produced.
  if (static_cast<uint32_t>(mobj->info->flags) & MF_FLOORHUGGER) mobj->z = mobj->floorz;

  // A value of -1 marks a state that never runs out, such as that of a resting corpse.
  if (mobj->tics != -1) {
    --mobj->tics;
    if (mobj->tics == 0 && mobj->state) P_SetMobjState(mobj, mobj->state->nextstate);
  } else if (cv_respawnmonsters.value && (mobj->flags & MF_COUNTKILL)) {
    // Here movecount serves as a clock for the resting monster. After the waiting time, an attempt
    // is made only on every 32nd tic of the level and succeeds with a chance of 5 in 256. The
    // random number comes last in the test, so it is drawn only when the other conditions hold.
    ++mobj->movecount;
    if (mobj->movecount >= static_cast<int64_t>(cv_respawnmonsterstime.value) * TICRATE && !(leveltime & 31) &&
        (P_Random() & 255) <= 4)
      P_NightmareRespawn(mobj);
  }
}

void P_NightmareRespawn(MapObject* mobj) {
  MapThing* const mthing = mobj->spawnpoint;
  // Without a spawn point the monster rises where it lies, facing as it was.
  const Fixed x = mthing ? mthing->x * FRACUNIT : mobj->x;
  const Fixed y = mthing ? mthing->y * FRACUNIT : mobj->y;
  // A blocked spot just ends the attempt; movecount stays high, so P_MobjThinker tries again
  // later.
  if (!P_CheckPosition(mobj, x, y)) return;

  const bool zgiven = mthing && (mthing->options & MTF_ZGIVEN);
  // One fog appears where the corpse lay and a second one where the monster comes back.
  MapObject* mo = P_SpawnMobj(mobj->x, mobj->y, zgiven ? mobj->z : mobj->subsector->sector->floorheight, MT_TFOG);
  S_StartSound(mo, sfx_telept);

  const Subsector* const ss = R_PointInSubsector(x, y);
  mo = P_SpawnMobj(x, y, ss->sector->floorheight, MT_TFOG);
  S_StartSound(mo, sfx_telept);

  const Fixed z = (static_cast<uint32_t>(mobjinfo[mobj->type].flags) & MF_SPAWNCEILING) ? SPAWN_ONCEILING
                  : zgiven                                                            ? mobj->z
                                                                                      : SPAWN_ONFLOOR;
  // The monster is built anew rather than revived, so flags, health and state come fresh from its
  // type's row. The corpse is removed further down, once its fields have been read.
  mo = P_SpawnMobj(x, y, z, mobj->type);
  mo->spawnpoint = mobj->spawnpoint;
  mo->angle = mthing ? ANG45 * static_cast<Angle>(mthing->angle / 45) : mobj->angle;
  if (mthing && (mthing->options & MTF_AMBUSH)) mo->flags |= MF_AMBUSH;
  // Replaces the type's own delay, so the monster waits the same time on every skill.
  mo->reactiontime = 18;

  P_RemoveMobj(mobj);
  if (mthing) mthing->mobj = mo;  // after the removal, which cleared it
}

// ---- Extended flag words -----------------------------------------------------------------

int32_t P_MobjFlagsNaturalToExtended(MapObject* mobj) {
  // Carries native bits over to the extended words. Both directions return how many table entries
  // they handled, and 0 for a null object.
  if (!mobj) return 0;
  uint32_t* const xwords[4] = {&mobj->xflags1, &mobj->xflags2, &mobj->xflags3, &mobj->xflags4};
  const uint32_t natives[3] = {mobj->flags, mobj->flags2, mobj->eflags};
  int32_t applied = 0;
  for (const auto& row : XFlagConvList) {
    for (int n = 0; n < 3; ++n) {
      // No native bit means nothing is known about the extended one, so its present value stays.
      if (!row[n]) continue;
      const bool set = (natives[n] & row[n]) != 0;
      for (int w = 0; w < 4; ++w) {
        if (!row[3 + w]) continue;
        if (set)
          *xwords[w] |= row[3 + w];
        else
          *xwords[w] &= ~row[3 + w];
      }
      ++applied;
    }
  }
  // Marks the extended words as up to date; the opposite conversion takes the mark away.
  mobj->xflags4 |= XF4_CURRENT;
  return applied;
}

int32_t P_MobjFlagsExtendedToNatural(MapObject* mobj) {
  if (!mobj) return 0;
  // The extended words are copied first and only read, while the native words are changed through
  // pointers.
  const uint32_t xwords[4] = {mobj->xflags1, mobj->xflags2, mobj->xflags3, mobj->xflags4};
  uint32_t* const natives[3] = {&mobj->flags, &mobj->flags2, &mobj->eflags};
  int32_t applied = 0;
  for (const auto& row : XFlagConvList) {
    for (int w = 0; w < 4; ++w) {
      if (!row[3 + w]) continue;
      const bool set = (xwords[w] & row[3 + w]) != 0;
      // Columns without a native bit are 0, so setting or clearing them changes nothing. Such rows
      // still count in the result.
      for (int n = 0; n < 3; ++n) {
        if (set)
          *natives[n] |= row[n];
        else
          *natives[n] &= ~row[n];
      }
      ++applied;
    }
  }
  mobj->xflags4 &= ~XF4_CURRENT;
  return applied;
}

// ---- Missiles ---------------------------------------------------------------------

int32_t PuffType = MT_PUFF;
// Set by P_SpawnBlood and read by PTR_BloodTraverse, which can receive no arguments of its own
// through the trace. It is a plain pointer and holds no reference.
MapObject* bloodthing = nullptr;
// Where the current spray began, needed to tell which side of a wall faces the blood.
Fixed bloodspawnpointx = 0;
Fixed bloodspawnpointy = 0;

namespace {

// Tics a missile of `speed` needs for `dist`: at least one; a type patched
// to no speed counts as arriving at once.
int64_t ticsFor(int64_t dist, int32_t speed) {
  if (speed <= 0) return 1;
  const int64_t t = dist / speed;
  return t < 1 ? 1 : t;
}

// Longest lead of a predicted shot: five seconds.
constexpr int64_t MAXLEAD = 5 * TICRATE;

Fixed missileHeight(const MapObject* source) {
  // Missiles leave 32 units above the shooter's z, or 22 when its feet are sunk in.
  return static_cast<Fixed>(static_cast<int64_t>(source->z) + ((source->flags2 & MF2_FEETCLIPPED) ? 22 : 32) * FRACUNIT);
}

MapObject* spawnMissileAt(MapObject* source, int32_t type) {
  MapObject* const th = P_SpawnMobj(source->x, source->y, missileHeight(source), type);
  if (th->info->seesound) S_StartSound(th, th->info->seesound);
  // A missile's target is its shooter, not the thing it was fired at.
  P_SetTarget(&th->target, source);
  return th;
}

void shortenTics(MapObject* mo) {
  // Takes off 0 to 3 tics so that equal effects do not run in step. The result is at least 1, and
  // that turns an endless -1 into 1 too.
  mo->tics -= P_Random() & 3;
  if (mo->tics < 1) mo->tics = 1;
}

// The missile, or null when it exploded at once under the newer rules.
MapObject* launched(MapObject* th) {
  // P_CheckMissileSpawn stands first because it also moves the missile and must always run. Up to
  // demoversion 130 the caller still gets the pointer after an explosion.
  if (!P_CheckMissileSpawn(th) && demoversion > 130) return nullptr;
  return th;
}

Fixed clampToMap(int64_t v, Fixed origin, int cells) {
  // Keeps a predicted point inside the blockmap, and with that within the range of Fixed.
  const int64_t lo = origin;
  const int64_t hi = static_cast<int64_t>(origin) + (static_cast<int64_t>(cells) << MAPBLOCKSHIFT) - 1;
  return static_cast<Fixed>(v < lo ? lo : v > hi ? hi : v);
}

}  // namespace

MapObject* P_SpawnMissile(MapObject* source, MapObject* dest, int32_t type) {
  if (!source || !dest) {
    CONS_Printf("WARNING - P_SpawnMissile: source %p, dest %p (%s:%i).\n", static_cast<void*>(source),
                static_cast<void*>(dest), "src/p_mobj", __LINE__);
    return nullptr;
  }
  // The missile is made before aiming, because its speed comes from its type's row.
  MapObject* const th = spawnMissileAt(source, type);
  const int32_t speed = th->info->speed;

  Angle an;
  if (!cv_predictingmonsters.value) {
    an = R_PointToAngle2(source->x, source->y, dest->x, dest->y);
    // Shots at a shadowy target stray at random; one step of 1 << 20 is about 0.09 degrees.
    if (dest->flags & MF_SHADOW) an += static_cast<Angle>(P_SignedRandom() << 20);
    th->angle = an;
    th->momx = FixedMul(speed, finecosine[an >> ANGLETOFINESHIFT]);
    th->momy = FixedMul(speed, finesine[an >> ANGLETOFINESHIFT]);
    const int64_t tics = ticsFor(P_AproxDistance(dest->x - source->x, dest->y - source->y), speed);
    // Spreads the height difference over the flight: 64 units up in 32 tics is 2 units per tic. It
    // is measured from the shooter's z and not the missile's, so the starting height above the
    // feet is kept to the end.
    th->momz = static_cast<Fixed>((static_cast<int64_t>(dest->z) - source->z) / tics);
  } else {
    // Lead the target: where will it be when the missile gets there? The
    // lead is capped, so slow missiles do not search for ever.
    const int64_t t1 = ticsFor(P_AproxDistance(dest->x - source->x, dest->y - source->y), speed);
    const int64_t t1c = t1 > MAXLEAD ? MAXLEAD : t1;
    const Fixed ax = clampToMap(dest->x + t1c * dest->momx, bmaporgx, bmapwidth);
    const Fixed ay = clampToMap(dest->y + t1c * dest->momy, bmaporgy, bmapheight);
    int64_t t = ticsFor(P_AproxDistance(ax - source->x, ay - source->y), speed);
    if (t > MAXLEAD) t = MAXLEAD;
    int64_t n = t;
    Fixed px = dest->x, py = dest->y;
    // Shortens the lead by four tics at a time until the shooter can see the spot. A lead of 10
    // tries 10, 6 and 2.
    for (; n >= 1; n -= 4) {
      px = clampToMap(dest->x + n * dest->momx, bmaporgx, bmapwidth);
      py = clampToMap(dest->y + n * dest->momy, bmaporgy, bmapheight);
      const Fixed pz = static_cast<Fixed>(dest->z + n * dest->momz);
      if (P_CheckSight2(source, dest, px, py, pz)) break;
    }
    // No visible spot was found, so the target is led by a single tic. This also keeps n at least
    // 1 for the division below.
    if (n < 1) {
      n = 1;
      px = clampToMap(dest->x + dest->momx, bmaporgx, bmapwidth);
      py = clampToMap(dest->y + dest->momy, bmaporgy, bmapheight);
    }
    const Sector* const sec = R_PointInSubsector(px, py)->sector;
    // Height is predicted as well, then held between floor and ceiling of the sector at the aimed
    // spot. The floor is tested last, so it wins where the target does not fit.
    int64_t aimz = dest->z + n * static_cast<int64_t>(dest->momz);
    const int64_t top = static_cast<int64_t>(sec->ceilingheight) - dest->height;
    if (aimz > top) aimz = top;
    if (aimz < sec->floorheight) aimz = sec->floorheight;
    an = R_PointToAngle2(source->x, source->y, px, py);
    if (dest->flags & MF_SHADOW) an += static_cast<Angle>(P_SignedRandom() << 20);
    th->angle = an;
    th->momx = FixedMul(speed, finecosine[an >> ANGLETOFINESHIFT]);
    th->momy = FixedMul(speed, finesine[an >> ANGLETOFINESHIFT]);
    th->momz = static_cast<Fixed>((aimz - source->z) / n);
  }
  return launched(th);
}

MapObject* P_SPMAngle(MapObject* source, int32_t type, Angle angle) {
  Player* const player = source->player;
  // The forced setting applies to any source, while the player's own choice counts only if the
  // server allows it.
  const bool autoaim = (player && player->autoaim && cv_allowautoaim.value) || cv_forceautoaim.value;
  Angle an = angle;
  Fixed slope = 0;
  if (autoaim) {
    constexpr Fixed AIMRANGE = 1024 * FRACUNIT;
    slope = P_AimLineAttack(source, an, AIMRANGE);
    if (!linetarget) {
      // Without a target straight ahead, it tries 5.625 degrees to the left and then the same to
      // the right. If all three fail, the original angle and a level slope return.
      an = angle + (1u << 26);
      slope = P_AimLineAttack(source, an, AIMRANGE);
      if (!linetarget) {
        an = angle - (1u << 26);
        slope = P_AimLineAttack(source, an, AIMRANGE);
      }
      if (!linetarget) {
        an = angle;
        slope = 0;
      }
    }
    if (!linetarget && player) {
      // From demoversion 128 on, aiming is an angle and its sine is the slope. Before that it is a
      // plain number over 160, so 80 gives a slope of one half.
      if (demoversion >= 128)
        slope = finesine[(static_cast<Angle>(player->aiming) >> ANGLETOFINESHIFT) & FINEMASK];
      else
        slope = static_cast<Fixed>((static_cast<uint32_t>(player->aiming) << 16) / 160);
    }
  }

  MapObject* const th = spawnMissileAt(source, type);
  const int32_t speed = th->info->speed;
  th->angle = an;
  th->momx = FixedMul(speed, finecosine[an >> ANGLETOFINESHIFT]);
  th->momy = FixedMul(speed, finesine[an >> ANGLETOFINESHIFT]);
  // The sideways part shrinks with the cosine of the view pitch, so that looking up or down does
  // not make the missile faster.
  if (demoversion >= 128 && player) {
    const Fixed pitch = finecosine[(static_cast<Angle>(player->aiming) >> ANGLETOFINESHIFT) & FINEMASK];
    th->momx = FixedMul(th->momx, pitch);
    th->momy = FixedMul(th->momy, pitch);
  }
  th->momz = FixedMul(speed, slope);
  return launched(th);
}

// For attacks that choose angle and climb themselves. Unlike the spawners above, it returns null
// after an immediate explosion whatever the demoversion.
MapObject* P_SpawnMissileAngle(MapObject* source, int32_t type, Angle angle, Fixed momz) {
  if (!source) return nullptr;
  MapObject* const th = spawnMissileAt(source, type);
  th->angle = angle;
  th->momx = FixedMul(th->info->speed, finecosine[angle >> ANGLETOFINESHIFT]);
  th->momy = FixedMul(th->info->speed, finesine[angle >> ANGLETOFINESHIFT]);
  th->momz = momz;
  return P_CheckMissileSpawn(th) ? th : nullptr;
}

bool P_CheckMissileSpawn(MapObject* th) {
  shortenTics(th);
  // Half a step out, so a missile fired point-blank meets what is in front.
  th->x += th->momx >> 1;
  th->y += th->momy >> 1;
  th->z += th->momz >> 1;
  // The coordinates have already been advanced, so this tests and links the object at the place it
  // stands on. The attempt can itself remove the missile, hence the check before exploding it.
  if (!P_TryMove(th, th->x, th->y, false)) {
    if (!P_MobjRemoved(th)) P_ExplodeMissile(th);
    return false;
  }
  return true;
}

void P_ExplodeMissile(MapObject* mo) {
  // Momentum goes first, so the death state's action already sees a missile at rest.
  mo->momx = mo->momy = mo->momz = 0;
  // A death state of S_NULL removes the object and returns false, and then there are no tics to
  // shorten.
  if (P_SetMobjState(mo, mobjinfo[mo->type].deathstate)) shortenTics(mo);
  mo->flags &= ~MF_MISSILE;
  if (mo->info->deathsound) S_StartSound(mo, mo->info->deathsound);
}

// Returns 1 when the shorter turn adds to the angle and 0 when it subtracts; delta is the size of
// that turn, never more than half a circle. From 350 to 10 degrees the raw difference is 340, so
// delta becomes 20, less one angle unit, and the result is 1.
int32_t P_FaceMobj(MapObject* source, MapObject* target, Angle* delta) {
  const Angle angle1 = source->angle;
  const Angle angle2 = R_PointToAngle2(source->x, source->y, target->x, target->y);
  if (angle2 > angle1) {
    const Angle diff = angle2 - angle1;
    if (diff > ANG180) {
      *delta = 0xFFFFFFFFu - diff;
      return 0;
    }
    *delta = diff;
    return 1;
  }
  const Angle diff = angle1 - angle2;
  if (diff > ANG180) {
    *delta = 0xFFFFFFFFu - diff;
    return 1;
  }
  *delta = diff;
  return 0;
}

// Turns the missile towards its tracer and rebuilds its momentum; returns false when there is
// nothing to follow.
bool P_SeekerMissile(MapObject* actor, Angle thresh, Angle turnMax) {
  MapObject* const target = actor->tracer;
  if (!target) return false;
  // A target that is gone or can no longer be shot is let go, so its reference is released.
  if (P_MobjRemoved(target) || !(target->flags & MF_SHOOTABLE)) {
    P_SetTarget(&actor->tracer, nullptr);
    return false;
  }
  Angle delta;
  const int32_t dir = P_FaceMobj(actor, target, &delta);
  // Small errors are corrected in full. Larger ones are halved and then capped: 40 degrees with a
  // limit of 15 becomes 20 and then 15.
  if (delta > thresh) {
    delta >>= 1;
    if (delta > turnMax) delta = turnMax;
  }
  if (dir)
    actor->angle += delta;
  else
    actor->angle -= delta;
  const int fine = static_cast<int>(actor->angle >> ANGLETOFINESHIFT);
  const int32_t speed = actor->info->speed;
  actor->momx = FixedMul(speed, finecosine[fine]);
  actor->momy = FixedMul(speed, finesine[fine]);
  // The climb changes only while the missile is wholly above or below its target; then it steers
  // from middle to middle. Otherwise momz stays as it was.
  if (static_cast<int64_t>(actor->z) + actor->height < target->z ||
      static_cast<int64_t>(target->z) + target->height < actor->z) {
    const int64_t tics = ticsFor(P_AproxDistance(target->x - actor->x, target->y - actor->y), speed);
    const int64_t dz = (static_cast<int64_t>(target->z) + (target->height >> 1)) -
                       (static_cast<int64_t>(actor->z) + (actor->height >> 1));
    actor->momz = static_cast<Fixed>(dz / tics);
  }
  return true;
}

// ---- Puffs, blood, splashes and smoke --------------------------------------------------

void P_SpawnPuff(Fixed x, Fixed y, Fixed z) {
  // One random step is 1/64 of a unit, so hits on one spot do not line up.
  z += P_SignedRandom() << 10;
  MapObject* const th = P_SpawnMobj(x, y, z, PuffType);
  // Other puff types keep their own momentum and tics, and draw no further random numbers.
  if (PuffType != MT_PUFF) return;
  th->momz = FRACUNIT;
  shortenTics(th);
  // A melee blow makes the small puff.
  if (attackrange == 64 * FRACUNIT) P_SetMobjState(th, S_PUFF3);
}

void P_SpawnBlood(Fixed x, Fixed y, Fixed z, int32_t damage) {
  z += P_SignedRandom() << 10;
  MapObject* const th = P_SpawnMobj(x, y, z, MT_BLOOD);
  // Classic blood goes straight up; otherwise it also drifts sideways by 1/16 unit per random
  // step.
  if (!cv_classicblood.value) {
    th->momx = P_SignedRandom() << 12;
    th->momy = P_SignedRandom() << 12;
  }
  th->momz = 2 * FRACUNIT;
  shortenTics(th);
  bloodthing = th;
  // Above 12 points the spawn state with the largest blood stays, 9 to 12 take the second state
  // and anything less the third.
  if (damage <= 12 && damage >= 9)
    P_SetMobjState(th, S_BLOOD2);
  else if (damage < 9)
    P_SetMobjState(th, S_BLOOD3);
}

// Called for each line the spray crosses. True lets the trace go on, false ends it at the wall
// that took the splat.
bool PTR_BloodTraverse(Intercept* in) {
  if (!in->isaline) return true;
  Line* const li = in->d.line;
  const Fixed base = bloodthing ? bloodthing->z : 0;
  // Each line gets a new random height around the blood, in steps of 1/8 unit.
  const Fixed z = static_cast<Fixed>(static_cast<int64_t>(base) + (P_SignedRandom() << 13));
  if ((li->flags & ML_TWOSIDED) && li->frontsector && li->backsector) {
    tmthing = nullptr;
    P_LineOpening(li);
    // Where both ceilings are level there is no upper wall to hit; the same holds for floors and
    // the lower wall. Blood within the opening flies on.
    const bool underTop = li->frontsector->ceilingheight == li->backsector->ceilingheight || z <= opentop;
    const bool overBottom = li->frontsector->floorheight == li->backsector->floorheight || z >= openbottom;
    if (underTop && overBottom) return true;
  }
  DivLine lineline;
  P_MakeDivline(li, &lineline);
  // How far along the line the trace crosses it, as a fraction, which places the splat.
  const Fixed where = P_InterceptVector(&lineline, &trace);
  R_AddWallSplat(li, P_PointOnLineSide(bloodspawnpointx, bloodspawnpointy, li), "BLUDC0", z, where, 2);
  return false;
}

void P_SpawnBloodSplats(Fixed x, Fixed y, Fixed z, int32_t damage, Fixed dx, Fixed dy) {
  P_SpawnBlood(x, y, z, damage);
  // Older demos stop here, before any of the extra random numbers are drawn.
  if (demoversion < 129) return;
  MapObject* const blood = bloodthing;
  Angle base = 0;
  int spread = 2;
  // A known direction gives a fan of 90 degrees to either side; without one the spread doubles and
  // covers the whole circle.
  if (dx || dy) {
    base = R_PointToAngle2(0, 0, dx, dy);
    spread = 1;
  }
  // Damage of 10 gives 4 sprays, and from 57 up it stays at 20. Negative damage of 3 or more gives
  // none.
  const int count = damage / 3 < 20 ? damage / 3 + 1 : 20;
  // The spray reaches 6 units per point of damage, within what one trace
  // can walk.
  const int64_t reach = damage > 1360 ? 8160 : 6 * static_cast<int64_t>(damage < 0 ? 0 : damage);
  for (int i = 0; i < count; ++i) {
    bloodspawnpointx = x;
    bloodspawnpointy = y;
    bloodthing = blood;
    const int fine =
        (static_cast<int>(base >> ANGLETOFINESHIFT) + ((P_Random() & 255) - 128) * spread * 16) & FINEMASK;
    // The reach is in whole units, so multiplying it by a 16.16 cosine already gives a fixed-point
    // offset.
    P_PathTraverse(x, y, static_cast<Fixed>(x + reach * finecosine[fine]),
                   static_cast<Fixed>(y + reach * finesine[fine]), TRAVERSE_LINES, PTR_BloodTraverse);
  }
}

void P_SpawnSplash(MapObject* mo, Fixed z) {
  if (demoversion <= 124) return;
  // A splash belongs only where the surface cuts through the object.
  if (z < mo->z || z > static_cast<int64_t>(mo->z) + mo->height) return;
  MapObject* const th = P_SpawnMobj(mo->x + 1, mo->y + 1, z, MT_SPLASH);
  S_StartSound(th, sfx_gloop);
  shortenTics(th);
}

void P_SpawnSmoke(Fixed x, Fixed y, Fixed z) {
  if (demoversion <= 124) return;
  // The mask gives 0 or 8 and nothing between, so the smoke sits either 4 or 12 units off on each
  // axis. Separate statements fix the order of the draws.
  const int rx = P_Random() & 8;
  const int ry = P_Random() & 8;
  const int rz = P_Random() & 3;
  MapObject* const th = P_SpawnMobj(x - 4 * FRACUNIT - rx * FRACUNIT, y - 4 * FRACUNIT - ry * FRACUNIT,
                                    z + rz * FRACUNIT, MT_SMOK);
  th->momz = FRACUNIT;
  shortenTics(th);
}

void A_ContMobjSound(MapObject*) {}

// ---- Item respawn ----------------------------------------------------------------------

namespace {

// Puts an item back at its map thing with fog and sound, and ties the two together again so that
// the next pickup can queue it anew.
void respawnItem(MapThing* mthing) {
  const Fixed x = mthing->x * FRACUNIT;
  const Fixed y = mthing->y * FRACUNIT;
  const bool zgiven = (mthing->options & MTF_ZGIVEN) != 0;
  MapObject* mo = P_SpawnMobj(x, y, zgiven ? mthing->z * FRACUNIT : R_PointInSubsector(x, y)->sector->floorheight,
                              MT_IFOG);
  S_StartSound(mo, sfx_itmbk);
  const int type = typeOfEditorNumber(mthing->type);
  // The fog and sound have already been made at this point; only the item is left out.
  if (type < 0) return;
  const Fixed z = (static_cast<uint32_t>(mobjinfo[type].flags) & MF_SPAWNCEILING) ? SPAWN_ONCEILING
                  : zgiven                                                        ? mthing->z * FRACUNIT
                                                                                  : SPAWN_ONFLOOR;
  mo = P_SpawnMobj(x, y, z, type);
  mo->spawnpoint = mthing;
  mthing->mobj = mo;
  mo->angle = ANG45 * static_cast<Angle>(mthing->angle / 45);
}

bool isWeaponNumber(int32_t ednum) { return ednum == 82 || (ednum >= 2001 && ednum <= 2006); }

}  // namespace

void P_RespawnSpecials() {
  // Handles at most one item per call. Entries stand in the order they were taken, so if the
  // oldest has not waited long enough, none has.
  if (!cv_respawnitem.value || iquehead == iquetail) return;
  const int64_t waited = static_cast<int64_t>(leveltime) - static_cast<int64_t>(itemrespawntime[iquetail]);
  if (waited < static_cast<int64_t>(cv_respawnitemtime.value) * TICRATE) return;
  MapThing* const mthing = itemrespawnque[iquetail];
  if (!mthing)
    CONS_Printf("Warning: couldn't respawn a thing. This is a known bug with QX and saved games.\n");
  else
    respawnItem(mthing);
  // Moves on after a null entry too, or it would block the queue for good.
  iquetail = (iquetail + 1) & (ITEMQUESIZE - 1);
}

// Brings back all waiting weapons at once, whatever their waiting time and the item respawn
// setting, and closes the gaps. With A, weapon, B in the ring, A and B remain in order with their
// times, and the head moves back by one.
void P_RespawnWeapons() {
  int kept = iquetail;
  for (int i = iquetail; i != iquehead; i = (i + 1) & (ITEMQUESIZE - 1)) {
    MapThing* const mthing = itemrespawnque[i];
    if (mthing && isWeaponNumber(mthing->type)) {
      respawnItem(mthing);
      continue;
    }
    // The write position never overtakes the read position, so no entry is overwritten before it
    // has been looked at.
    itemrespawnque[kept] = mthing;
    itemrespawntime[kept] = itemrespawntime[i];
    kept = (kept + 1) & (ITEMQUESIZE - 1);
  }
  iquehead = kept;
}

