// Map objects: creation, removal, the state machine, the per-tic think step,
// monster respawning and the extended flag words of saved games.
#include "play/p_mobj.h"

#include <vector>

#include "core/console.h"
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

MapThing* itemrespawnque[ITEMQUESIZE];
Tic itemrespawntime[ITEMQUESIZE];
int iquehead = 0;
int iquetail = 0;

MapThing* playerstarts[MAXPLAYERS];
MapThing* deathmatchstarts[MAXDEATHMATCHSTARTS];
int numdmstarts = 0;
int32_t totalkills = 0;
int32_t totalitems = 0;

int32_t seenstate_tab[NUMSTATES];
int32_t recursion = 0;

void P_SpawnMapThing(MapThing* mthing) {
  if (!mthing || mthing->type == 0) return;
  if (mthing->type == 11) {
    if (numdmstarts < MAXDEATHMATCHSTARTS) deathmatchstarts[numdmstarts++] = mthing;
    mthing->type = 0;
    return;
  }
  // Player starts: 1 to 4, and 4001 to 4028 for slots 5 to 32.
  const bool start = (mthing->type >= 1 && mthing->type <= 4) || (mthing->type >= 4001 && mthing->type <= 4028);
  if (start) {
    if (mthing->type > 4) mthing->type = static_cast<int16_t>(mthing->type - 3996);
    playerstarts[mthing->type - 1] = mthing;
    if (!cv_deathmatch.value) P_SpawnPlayer(mthing);
    return;
  }

  const int options = mthing->options;
  if (!multiplayer) {
    if (options & MTF_NOTSINGLE) return;
  } else if (!cv_deathmatch.value) {
    if (options & MTF_NOTCOOP) return;
  } else if (options & MTF_NOTDM) {
    return;
  }
  const int skillbit = gameskill <= 0 ? 1 : gameskill >= 4 ? 4 : 1 << (gameskill - 1);
  if (!(options & skillbit)) return;

  int type = 0;
  while (type < NUMMOBJTYPES && mobjinfo[type].brakednum != mthing->type) ++type;
  if (type == NUMMOBJTYPES) {
    CONS_Printf("\2P_SpawnMapThing: Unknown type %i at (%i, %i)\n", mthing->type, mthing->x, mthing->y);
    return;
  }
  const uint32_t typeflags = static_cast<uint32_t>(mobjinfo[type].flags);
  if (cv_deathmatch.value && (typeflags & MF_NOTDMATCH)) return;
  if (!cv_spawnmonsters.value && (type == MT_SKULL || (typeflags & MF_COUNTKILL))) return;

  const Fixed z = (typeflags & MF_SPAWNCEILING)                                    ? SPAWN_ONCEILING
                  : (static_cast<uint32_t>(mobjinfo[type].flags2) & MF2_SPAWNFLOAT) ? SPAWN_FLOATRANDOM
                                                                                    : SPAWN_ONFLOOR;
  MapObject* const mobj = P_SpawnMobj(mthing->x * FRACUNIT, mthing->y * FRACUNIT, z, type);
  mobj->spawnpoint = mthing;
  if (mobj->flags2 & MF2_FLOATBOB) mobj->health = P_Random() & 255;
  if (mobj->tics > 0) mobj->tics = 1 + (P_Random() & 255) % mobj->tics;
  if (mobj->flags & MF_COUNTKILL) ++totalkills;
  if (mobj->flags & MF_COUNTITEM) ++totalitems;
  mobj->angle = static_cast<Angle>(mthing->angle) * 11930464u;
  if (options & MTF_AMBUSH) mobj->flags |= MF_AMBUSH;
  mthing->mobj = mobj;
}


void P_RespawnWeapons() {}

void P_SpawnPlayer(MapThing* mthing) {
  if (!mthing) I_Error("P_SpawnPlayer: mthing is NULL!\n");
  const int slot = mthing->type - 1;
  if (slot < 0 || slot >= MAXPLAYERS || !playeringame[slot]) return;
  Player& p = players[slot];
  if (p.playerstate == PST_REBORN) G_PlayerReborn(slot);

  MapObject* body = P_SpawnMobj(mthing->x * FRACUNIT, mthing->y * FRACUNIT, SPAWN_ONFLOOR, MT_PLAYER);
  mthing->mobj = body;
  const Angle angle = ANG45 * static_cast<Angle>(mthing->angle / 45);
  for (int i = 0; i < 4; i++)
    if (consoleplayer[i] == slot) localangle[i] = angle;
  p.viewheight = cv_viewheight.value * FRACUNIT;
  if (body) {
    body->flags |= static_cast<uint32_t>(p.skincolor & 15) << MF_TRANSSHIFT;
    body->angle = angle;
    body->health = p.health;
    body->player = &p;
  }
  P_SetTarget(&p.mo, body);
  p.playerstate = PST_LIVE;
  p.refire = 0;
  p.message = nullptr;
  p.damagecount = p.bonuscount = p.morphtics = 0;
  p.objref1 = p.objref2 = nullptr;
  p.extralight = p.fixedcolormap = p.flyheight = 0;
  p.viewz = (body ? body->z : 0) + p.viewheight;

  P_SetupPsprites(&p);
  if (cv_deathmatch.value) p.cards = 0x3F;
  if (slot == consoleplayer[0]) {
    ST_Start();
    HU_Start();
  }
  if (camera.chase && slot == displayplayer[0]) P_ResetCamera(&p);
}

static PossibleValue respawntime_range[] = {{0, "MIN"}, {999999999, "MAX"}, {0, nullptr}};
ConsoleVariable cv_respawnmonsters = {"respawnmonsters", "0", CV_NETVAR, CV_OnOff};
ConsoleVariable cv_respawnmonsterstime = {
    .name = "respawnmonsterstime", .defaultvalue = "12", .flags = CV_NETVAR,
    .possiblevalues = respawntime_range, .value = 12};
ConsoleVariable cv_classicblood = {"classicblood", "0", CV_NETVAR | CV_SAVEGAME, CV_YesNo};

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
  if (target) ++target->thinker.references;
  if (*slot) --(*slot)->thinker.references;
  *slot = target;
}

// ---- Creation and removal ------------------------------------------------------------

MapObject* P_SpawnMobj(Fixed x, Fixed y, Fixed z, int32_t type) {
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
  if (gameskill != 4) mobj->reactiontime = info->reactiontime;
  mobj->lastlook = demoversion > 128 || type == MT_CHASECAM ? -1 : P_Random() & 31;

  const StateDef* const st = &states[info->spawnstate];
  mobj->state = const_cast<StateDef*>(st);
  mobj->tics = st->tics;
  mobj->sprite = st->sprite;
  mobj->frame = st->frame;

  mobj->touching_sectorlist = nullptr;
  mobj->friction = 0xE800;
  mobj->movefactor = 0x800;
  mobj->blockcell = -1;

  P_SetThingPosition(mobj);
  const Sector* const sec = mobj->subsector->sector;
  mobj->floorz = sec->floorheight;
  mobj->ceilingz = sec->ceilingheight;

  if (z == SPAWN_ONFLOOR) {
    mobj->z = mobj->floorz;
    mobj->eflags |= MFE_ONFLOOR;
  } else if (z == SPAWN_ONCEILING) {
    mobj->z = mobj->ceilingz - info->height;
  } else if (z == SPAWN_FLOATRANDOM) {
    // In 64 bits: a tall sector times 255 overflows 32.
    const int64_t space = static_cast<int64_t>(mobj->ceilingz) - info->height - mobj->floorz;
    if (space > 48 * FRACUNIT) {
      const int64_t above = (static_cast<int64_t>(P_Random() & 255) * (space - 40 * FRACUNIT)) >> 8;
      mobj->z = static_cast<Fixed>(mobj->floorz + 40 * FRACUNIT + above);
    } else {
      mobj->z = mobj->floorz;
    }
  } else {
    mobj->z = z;
  }

  if ((mobj->flags2 & MF2_FOOTCLIP) && P_GetThingFloorType(mobj) != FLOOR_SOLID &&
      mobj->floorz == sec->floorheight)
    mobj->flags2 |= MF2_FEETCLIPPED;
  else
    mobj->flags2 &= ~MF2_FEETCLIPPED;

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

  if ((mobj->flags & MF_ITEM) && !(mobj->flags & MF_DROPPED) && mobj->type != MT_INV && mobj->type != MT_INS) {
    itemrespawnque[iquehead] = mobj->spawnpoint;
    itemrespawntime[iquehead] = leveltime;
    iquehead = (iquehead + 1) & (ITEMQUESIZE - 1);
    if (iquehead == iquetail) iquetail = (iquetail + 1) & (ITEMQUESIZE - 1);  // drop the oldest
  }

  P_UnsetThingPosition(mobj);
  if (sector_list) {
    P_DelSeclist(sector_list);
    sector_list = nullptr;
  }
  S_StopSound(mobj);

  // The map thing's back pointer is not counted: clear it here.
  if (mobj->spawnpoint && mobj->spawnpoint->mobj == mobj) mobj->spawnpoint->mobj = nullptr;
  P_SetTarget(&mobj->target, nullptr);
  P_SetTarget(&mobj->tracer, nullptr);

  P_RemoveThinker(&mobj->thinker);
}

// ---- States ----------------------------------------------------------------------------

namespace {

const StateDef* stateRow(int32_t state) {
  if (state < 0 || state >= NUMSTATES) I_Error("P_SetMobjState: state %d is not in the frame table", state);
  return &states[state];
}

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
  int32_t* table;
  int32_t first;
  ~StateNesting() {
    if (--recursion != 0) return;
    for (int32_t i = first; i > 0 && i < NUMSTATES && table[i] != 0;) {
      const int32_t v = table[i];
      table[i] = 0;
      i = v - 1;
    }
  }
};

}  // namespace

bool P_SetMobjState(MapObject* mobj, int32_t state) {
  // A call from inside a state action gets a table of its own.
  std::vector<int32_t> own;
  int32_t* table = seenstate_tab;
  if (recursion++ > 0) {
    own.assign(NUMSTATES, 0);
    table = own.data();
  }
  const StateNesting nesting{table, state};
  for (;;) {
    if (state == S_NULL) {
      mobj->state = nullptr;
      P_RemoveMobj(mobj);
      return false;
    }
    const StateDef* const st = stateRow(state);
    const int32_t next = st->nextstate;
    enterState(mobj, st);
    if (st->action.acp1) st->action.acp1(mobj);
    table[state] = next + 1;
    // An action that removed the object ends the chain here.
    if (P_MobjRemoved(mobj)) return false;
    if (mobj->tics != 0) return true;
    stateRow(next);
    if (table[next] == 0) {
      state = next;
      continue;
    }
    CONS_Printf("Warning: State Cycle Detected\n");
    return true;
  }
}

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
  MapObject* const below = P_CheckOnmobj(mobj);
  if (!below) {
    P_ZMovement(mobj);
    if (mobj->player) mobj->flags2 &= ~MF2_ONTHING;
    return;
  }
  Player* const player = mobj->player;
  if (!player) return;
  if (mobj->momz < -8 * FRACUNIT && !(mobj->flags2 & MF2_FLY)) {
    player->deltaviewheight = mobj->momz >> 3;
    if (mobj->momz < -23 * FRACUNIT)
      P_NoiseAlert(mobj, mobj);
    else if (player->morphtics == 0)
      S_StartSound(mobj, sfx_oof);
  }
  const int64_t top = static_cast<int64_t>(below->z) + below->height;
  if (top - mobj->z <= 24 * FRACUNIT) {
    player->viewheight -= static_cast<Fixed>(top - mobj->z);
    player->deltaviewheight = (41 * FRACUNIT - player->viewheight) >> 3;
    mobj->z = static_cast<Fixed>(top);
    mobj->flags2 |= MF2_ONTHING;
  }
  mobj->momz = 0;
}

}  // namespace

void P_MobjThinker(MapObject* mobj) {
  P_MobjCheckWater(mobj);

  bool moved = false;
  if (mobj->momx || mobj->momy || (mobj->flags & MF_SKULLFLY)) {
    P_XYMovement(mobj);
    if (P_MobjRemoved(mobj)) return;
    moved = true;
  }

  if (mobj->flags2 & MF2_FLOATBOB) {
    mobj->z = mobj->floorz + FloatBobOffsets[mobj->health & 63];
    ++mobj->health;
  } else if ((mobj->eflags & MFE_ONFLOOR) && mobj->z == mobj->floorz && mobj->momz == 0) {
    mobj->eflags &= ~MFE_JUSTHITFLOOR;
  } else if (demoversion <= 130) {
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

  if (static_cast<uint32_t>(mobj->info->flags) & MF_FLOORHUGGER) mobj->z = mobj->floorz;

  if (mobj->tics != -1) {
    --mobj->tics;
    if (mobj->tics == 0 && mobj->state) P_SetMobjState(mobj, mobj->state->nextstate);
  } else if (cv_respawnmonsters.value && (mobj->flags & MF_COUNTKILL)) {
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
  if (!P_CheckPosition(mobj, x, y)) return;

  const bool zgiven = mthing && (mthing->options & MTF_ZGIVEN);
  MapObject* mo = P_SpawnMobj(mobj->x, mobj->y, zgiven ? mobj->z : mobj->subsector->sector->floorheight, MT_TFOG);
  S_StartSound(mo, sfx_telept);

  const Subsector* const ss = R_PointInSubsector(x, y);
  mo = P_SpawnMobj(x, y, ss->sector->floorheight, MT_TFOG);
  S_StartSound(mo, sfx_telept);

  const Fixed z = (static_cast<uint32_t>(mobjinfo[mobj->type].flags) & MF_SPAWNCEILING) ? SPAWN_ONCEILING
                  : zgiven                                                            ? mobj->z
                                                                                      : SPAWN_ONFLOOR;
  mo = P_SpawnMobj(x, y, z, mobj->type);
  mo->spawnpoint = mobj->spawnpoint;
  mo->angle = mthing ? ANG45 * static_cast<Angle>(mthing->angle / 45) : mobj->angle;
  if (mthing && (mthing->options & MTF_AMBUSH)) mo->flags |= MF_AMBUSH;
  mo->reactiontime = 18;

  P_RemoveMobj(mobj);
  if (mthing) mthing->mobj = mo;  // after the removal, which cleared it
}

// ---- Extended flag words -----------------------------------------------------------------

int32_t P_MobjFlagsNaturalToExtended(MapObject* mobj) {
  if (!mobj) return 0;
  uint32_t* const xwords[4] = {&mobj->xflags1, &mobj->xflags2, &mobj->xflags3, &mobj->xflags4};
  const uint32_t natives[3] = {mobj->flags, mobj->flags2, mobj->eflags};
  int32_t applied = 0;
  for (const auto& row : XFlagConvList) {
    for (int n = 0; n < 3; ++n) {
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
  mobj->xflags4 |= XF4_CURRENT;
  return applied;
}

int32_t P_MobjFlagsExtendedToNatural(MapObject* mobj) {
  if (!mobj) return 0;
  const uint32_t xwords[4] = {mobj->xflags1, mobj->xflags2, mobj->xflags3, mobj->xflags4};
  uint32_t* const natives[3] = {&mobj->flags, &mobj->flags2, &mobj->eflags};
  int32_t applied = 0;
  for (const auto& row : XFlagConvList) {
    for (int w = 0; w < 4; ++w) {
      if (!row[3 + w]) continue;
      const bool set = (xwords[w] & row[3 + w]) != 0;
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

// ---- Movement, missiles and spawning: bodies arrive with those modules -------------------

// Weak until missiles and splashes are built, so the movement tests can
// stand in for them and record the calls.
__attribute__((weak)) void P_ExplodeMissile(MapObject*) {}
__attribute__((weak)) void P_SpawnSplash(MapObject*, Fixed) {}
void P_RespawnSpecials() {}
void P_SpawnBloodSplats(Fixed, Fixed, Fixed, int32_t, Fixed, Fixed) {}
int32_t PuffType = MT_PUFF;
MapObject* P_SpawnMissile(MapObject*, MapObject*, int32_t) { return nullptr; }
void P_SpawnPuff(Fixed, Fixed, Fixed) {}
