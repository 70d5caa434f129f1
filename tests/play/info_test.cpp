// The object, state, sprite and weapon tables: every reference in range,
// the ranges, rows and counts that the engine relies on.
#include <gtest/gtest.h>

#include <glib.h>

#include <set>
#include <string>
#include <vector>

#include "play/info.h"
#include "play/p_enemy.h"
#include "play/p_mobj.h"
#include "play/p_pspr.h"
#include "core/sounds.h"

namespace {

bool validState(int32_t s) { return s >= 0 && s < NUMSTATES; }
bool validSound(int32_t s) { return s >= 0 && s < NUMSFX; }

TEST(Info, EveryReferenceIsInRange) {
  for (int i = 0; i < NUMSTATES; ++i) {
    const StateDef& st = states[i];
    EXPECT_TRUE(st.sprite >= 0 && st.sprite < NUMSPRITES) << "state " << i;
    EXPECT_TRUE(validState(st.nextstate)) << "state " << i;
    EXPECT_TRUE(st.tics >= -1) << "state " << i;
    EXPECT_EQ(st.frame & ~(FF_FRAMEMASK | FF_FULLBRIGHT), 0) << "state " << i;
    EXPECT_LT(st.frame & FF_FRAMEMASK, 29) << "state " << i;  // frame letters A..]
  }
  for (int t = 0; t < NUMMOBJTYPES; ++t) {
    const MapObjectInfo& m = mobjinfo[t];
    for (int32_t s : {m.spawnstate, m.seestate, m.painstate, m.meleestate, m.missilestate, m.crashstate,
                      m.deathstate, m.xdeathstate, m.raisestate})
      EXPECT_TRUE(validState(s)) << "type " << t;
    std::vector<int32_t> sounds = {m.seesound, m.attacksound, m.painsound, m.deathsound};
    // The spirit's row holds 1024 as its active sound and never plays it.
    if (t != MT_SPIRIT) sounds.push_back(m.activesound);
    for (int32_t s : sounds) EXPECT_TRUE(validSound(s) && s < NUMFIXEDSFX) << "type " << t;
    EXPECT_EQ(m.crashstate, 0) << "type " << t;
  }
  for (const WeaponInfo* table : {wpnlev1info, wpnlev2info}) {
    for (int w = 0; w < 9; ++w) {
      const WeaponInfo& wi = table[w];
      for (int32_t s : {wi.upstate, wi.downstate, wi.readystate, wi.atkstate, wi.holdatkstate, wi.flashstate})
        EXPECT_TRUE(validState(s)) << "weapon " << w;
      EXPECT_TRUE(wi.ammo == 5 || (wi.ammo >= 0 && wi.ammo <= 3)) << "weapon " << w;
    }
  }
}

TEST(Info, NullStateAndForeverStates) {
  EXPECT_EQ(states[S_NULL].sprite, 0);
  EXPECT_EQ(states[S_NULL].frame, 0);
  EXPECT_EQ(states[S_NULL].tics, -1);
  EXPECT_TRUE(states[S_NULL].action.empty());
  EXPECT_EQ(states[S_NULL].nextstate, 0);
  // A death sequence ends in a state that holds for ever.
  for (int t = 0; t < NUMMOBJTYPES; ++t) {
    int s = mobjinfo[t].deathstate;
    if (s == 0 || mobjinfo[t].raisestate == 0) continue;
    for (int steps = 0; steps < 64 && states[s].tics != -1; ++steps) s = states[s].nextstate;
    EXPECT_EQ(states[s].tics, -1) << "type " << t << " death ends in " << s;
  }
}

TEST(Info, StateRangesBySprite) {
  struct Range {
    int first, last, sprite;
  } ranges[] = {
      {0, 0, SPR_TROO},       {1, 1, SPR_SHTG},       {2, 9, SPR_PUNG},       {10, 16, SPR_PISG},
      {17, 17, SPR_PISF},     {18, 29, SPR_SHTG},     {30, 31, SPR_SHTF},     {32, 48, SPR_SHT2},
      {49, 54, SPR_CHGG},     {55, 56, SPR_CHGF},     {57, 62, SPR_MISG},     {63, 66, SPR_MISF},
      {67, 73, SPR_SAWG},     {74, 78, SPR_PLSG},     {79, 80, SPR_PLSF},     {81, 87, SPR_BFGG},
      {88, 89, SPR_BFGF},     {90, 92, SPR_BLUD},     {93, 96, SPR_PUFF},     {97, 101, SPR_BAL1},
      {102, 106, SPR_BAL2},   {107, 108, SPR_PLSS},   {109, 113, SPR_PLSE},   {114, 114, SPR_MISL},
      {115, 116, SPR_BFS1},   {117, 122, SPR_BFE1},   {123, 126, SPR_BFE2},   {127, 129, SPR_MISL},
      {130, 141, SPR_TFOG},   {142, 148, SPR_IFOG},   {149, 173, SPR_PLAY},   {174, 206, SPR_POSS},
      {207, 240, SPR_SPOS},   {241, 280, SPR_VILE},   {281, 310, SPR_FIRE},   {311, 315, SPR_PUFF},
      {316, 317, SPR_FATB},   {318, 320, SPR_FBXP},   {321, 356, SPR_SKEL},   {357, 358, SPR_MANF},
      {359, 361, SPR_MISL},   {362, 405, SPR_FATT},   {406, 441, SPR_CPOS},   {442, 474, SPR_TROO},
      {475, 501, SPR_SARG},   {502, 521, SPR_HEAD},   {522, 526, SPR_BAL7},   {527, 555, SPR_BOSS},
      {556, 584, SPR_BOS2},   {585, 600, SPR_SKUL},   {601, 631, SPR_SPID},   {632, 666, SPR_BSPI},
      {667, 668, SPR_APLS},   {669, 673, SPR_APBX},   {674, 700, SPR_CYBR},   {701, 725, SPR_PAIN},
      {726, 762, SPR_SSZV},   {763, 777, SPR_MIRK},   {778, 783, SPR_BBRN},   {784, 786, SPR_SSZV},
      {787, 790, SPR_BOSF},   {791, 798, SPR_FIRE},   {799, 801, SPR_MISL},   {959, 962, SPR_TLMP},
      {963, 966, SPR_TLP2},   {967, 971, SPR_SMOK},   {972, 974, SPR_SPLA},   {975, 975, SPR_KPX1},
      {976, 983, SPR_FLAG},
  };
  for (const Range& r : ranges)
    for (int s = r.first; s <= r.last; ++s) EXPECT_EQ(states[s].sprite, r.sprite) << "state " << s;
  // Pickups and weapons, then decorations, each group in sprite order.
  int previous = SPR_ARM1;
  for (int s = 802; s <= 885; ++s) {
    EXPECT_GE(states[s].sprite, previous) << "state " << s;
    EXPECT_LE(states[s].sprite, SPR_SGN2) << "state " << s;
    previous = states[s].sprite;
  }
  EXPECT_EQ(states[802].sprite, SPR_ARM1);
  EXPECT_EQ(states[885].sprite, SPR_SGN2);
  previous = SPR_COLU;
  for (int s = 886; s <= 958; ++s) {
    if (s == S_DEADTORSO || s == S_DEADBOTTOM) {
      EXPECT_EQ(states[s].sprite, SPR_PLAY);  // two corpse frames of the player
      continue;
    }
    EXPECT_GE(states[s].sprite, previous) << "state " << s;
    EXPECT_LE(states[s].sprite, SPR_BRS1) << "state " << s;
    previous = states[s].sprite;
  }
  EXPECT_EQ(states[958].sprite, SPR_BRS1);
  EXPECT_EQ(states[895].sprite, SPR_POL5);  // the crushed gibs
}

TEST(Info, EngineStates) {
  for (int i = 0; i < 5; ++i) {
    const StateDef& st = states[967 + i];
    EXPECT_EQ(st.frame, i);
    EXPECT_EQ(st.tics, 4 + i);
    EXPECT_EQ(st.nextstate, i < 4 ? 968 + i : 0);
  }
  for (int i = 0; i < 3; ++i) {
    const StateDef& st = states[972 + i];
    EXPECT_EQ(st.frame, i);
    EXPECT_EQ(st.tics, 8);
    EXPECT_EQ(st.nextstate, i < 2 ? 973 + i : 0);
  }
  EXPECT_EQ(states[975].frame, 0);
  EXPECT_EQ(states[975].tics, -1);
  EXPECT_EQ(states[975].nextstate, 975);
  for (int i = 0; i < 8; ++i) {
    const StateDef& st = states[976 + i];
    EXPECT_EQ(st.frame, 7 - i);
    EXPECT_EQ(st.tics, 4);
    EXPECT_EQ(st.nextstate, i < 7 ? 977 + i : 976);
  }
  for (int s = 967; s < NUMSTATES; ++s) EXPECT_TRUE(states[s].action.empty()) << s;
}

// Weapon sprites (states 1-89) run weapon actions; everything else runs
// actions of things, so no state calls an action with the wrong arguments.
TEST(Info, ActionKindsMatchTheirStates) {
  for (int s = 0; s < NUMSTATES; ++s) {
    const StateAction& a = states[s].action;
    EXPECT_FALSE(a.acp1 && a.acp2) << s;
    if (s < S_BLOOD1) {
      EXPECT_EQ(a.acp1, nullptr) << s;
    } else {
      EXPECT_EQ(a.acp2, nullptr) << s;
    }
  }
}

std::vector<int> statesWith(MobjAction f) {
  std::vector<int> out;
  for (int s = 0; s < NUMSTATES; ++s)
    if (states[s].action.acp1 == f) out.push_back(s);
  return out;
}
std::vector<int> statesWith(PspAction f) {
  std::vector<int> out;
  for (int s = 0; s < NUMSTATES; ++s)
    if (states[s].action.acp2 == f) out.push_back(s);
  return out;
}
using V = std::vector<int>;

TEST(Info, WeaponActionStates) {
  struct Case {
    PspAction f;
    const char* name;
    V states;
  } cases[] = {
      {A_Light0, "A_Light0", {1}},
      {A_WeaponReady, "A_WeaponReady", {2, 10, 18, 32, 49, 57, 67, 68, 74, 81}},
      {A_Lower, "A_Lower", {3, 11, 19, 33, 50, 58, 69, 75, 82}},
      {A_Raise, "A_Raise", {4, 12, 20, 34, 51, 59, 70, 76, 83}},
      {A_Punch, "A_Punch", {6}},
      {A_ReFire, "A_ReFire", {9, 16, 29, 44, 54, 62, 73, 78, 87}},
      {A_FirePistol, "A_FirePistol", {14}},
      {A_Light1, "A_Light1", {17, 30, 47, 55, 63, 79, 80, 88}},
      {A_Light2, "A_Light2", {31, 48, 56, 65, 66, 89}},
      {A_FireShotgun, "A_FireShotgun", {22}},
      {A_FireShotgun2, "A_FireShotgun2", {36}},
      {A_CheckReload, "A_CheckReload", {38}},
      {A_OpenShotgun2, "A_OpenShotgun2", {39}},
      {A_LoadShotgun2, "A_LoadShotgun2", {41}},
      {A_CloseShotgun2, "A_CloseShotgun2", {43}},
      {A_FireCGun, "A_FireCGun", {52, 53}},
      {A_GunFlash, "A_GunFlash", {60, 85}},
      {A_FireMissile, "A_FireMissile", {61}},
      {A_Saw, "A_Saw", {71, 72}},
      {A_FirePlasma, "A_FirePlasma", {77}},
      {A_BFGsound, "A_BFGsound", {84}},
      {A_FireBFG, "A_FireBFG", {86}},
  };
  for (const Case& c : cases) EXPECT_EQ(statesWith(c.f), c.states) << c.name;
}

TEST(Info, ThingActionStates) {
  struct Case {
    MobjAction f;
    const char* name;
    V states;
  } cases[] = {
      {A_BFGSpray, "A_BFGSpray", {119}},
      {A_Explode, "A_Explode", {127, 811}},
      {A_PlayerScream, "A_PlayerScream", {159}},
      {A_XScream, "A_XScream", {166, 195, 228, 430, 463, 750}},
      {A_PosAttack, "A_PosAttack", {185}},
      {A_SPosAttack, "A_SPosAttack", {218, 616, 617}},
      {A_CPosAttack, "A_CPosAttack", {417, 418, 738, 740}},
      {A_CPosRefire, "A_CPosRefire", {419, 741}},
      {A_VileChase, "A_VileChase", {243, 244, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254}},
      {A_VileStart, "A_VileStart", {255}},
      {A_VileTarget, "A_VileTarget", {257}},
      {A_VileAttack, "A_VileAttack", {264}},
      {A_StartFire, "A_StartFire", {281}},
      {A_FireCrackle, "A_FireCrackle", {285, 299}},
      {A_Tracer, "A_Tracer", {316, 317}},
      {A_SkelWhoosh, "A_SkelWhoosh", {336}},
      {A_SkelFist, "A_SkelFist", {338}},
      {A_SkelMissile, "A_SkelMissile", {341}},
      {A_FatRaise, "A_FatRaise", {376}},
      {A_FatAttack1, "A_FatAttack1", {377}},
      {A_FatAttack2, "A_FatAttack2", {380}},
      {A_FatAttack3, "A_FatAttack3", {383}},
      {A_BossDeath, "A_BossDeath", {397, 548, 631, 659, 700}},
      {A_TroopAttack, "A_TroopAttack", {454}},
      {A_SargAttack, "A_SargAttack", {487}},
      {A_HeadAttack, "A_HeadAttack", {506}},
      {A_BruisAttack, "A_BruisAttack", {539, 568}},
      {A_SkullAttack, "A_SkullAttack", {590}},
      {A_Metal, "A_Metal", {603, 607, 611, 682}},
      {A_SpidRefire, "A_SpidRefire", {618, 650}},
      {A_BabyMetal, "A_BabyMetal", {635, 641}},
      {A_BspiAttack, "A_BspiAttack", {648}},
      {A_Hoof, "A_Hoof", {676}},
      {A_CyberAttack, "A_CyberAttack", {685, 687, 689}},
      {A_PainAttack, "A_PainAttack", {711}},
      {A_PainDie, "A_PainDie", {718}},
      {A_MirkDie, "A_MirkDie", {774}},
      {A_BrainPain, "A_BrainPain", {779}},
      {A_BrainScream, "A_BrainScream", {780}},
      {A_BrainDie, "A_BrainDie", {783}},
      {A_BrainAwake, "A_BrainAwake", {785}},
      {A_BrainSpit, "A_BrainSpit", {786}},
      {A_SpawnSound, "A_SpawnSound", {787}},
      {A_SpawnFly, "A_SpawnFly", {788, 789, 790}},
      {A_BrainExplode, "A_BrainExplode", {801}},
  };
  for (const Case& c : cases) EXPECT_EQ(statesWith(c.f), c.states) << c.name;

  struct Count {
    MobjAction f;
    const char* name;
    size_t count;
  } counts[] = {
      {A_Fall, "A_Fall", 23},   {A_Look, "A_Look", 33},   {A_Chase, "A_Chase", 122},
      {A_FaceTarget, "A_FaceTarget", 43}, {A_Pain, "A_Pain", 19}, {A_Scream, "A_Scream", 19},
      {A_Fire, "A_Fire", 35},
  };
  for (const Count& c : counts) EXPECT_EQ(statesWith(c.f).size(), c.count) << c.name;
  for (int s : {160, 167, 191, 196}) EXPECT_EQ(states[s].action.acp1, A_Fall) << s;
  EXPECT_EQ(states[174].action.acp1, A_Look);
  EXPECT_EQ(states[175].action.acp1, A_Look);
  // The fire's own frames and the boss cubes' flames.
  for (int s : statesWith(A_Fire)) EXPECT_TRUE((s >= 282 && s <= 310) || (s >= 791 && s <= 798)) << s;
}

TEST(Info, WeaponTables) {
  const int32_t want[9][8] = {
      {5, 0, 4, 3, 2, 5, 5, 0},        {0, 1, 12, 11, 10, 13, 13, 17}, {1, 1, 20, 19, 18, 21, 21, 30},
      {0, 1, 51, 50, 49, 52, 52, 55},  {3, 1, 59, 58, 57, 60, 60, 63}, {2, 1, 76, 75, 74, 77, 77, 79},
      {2, 40, 83, 82, 81, 84, 84, 88}, {5, 0, 70, 69, 67, 71, 71, 0},  {1, 2, 34, 33, 32, 35, 35, 47},
  };
  for (const WeaponInfo* table : {wpnlev1info, wpnlev2info}) {
    for (int w = 0; w < 9; ++w) {
      const WeaponInfo& wi = table[w];
      const int32_t got[8] = {wi.ammo, wi.ammopershot, wi.upstate, wi.downstate,
                              wi.readystate, wi.atkstate, wi.holdatkstate, wi.flashstate};
      for (int f = 0; f < 8; ++f) EXPECT_EQ(got[f], want[w][f]) << "weapon " << w << " field " << f;
    }
  }
}

TEST(Info, GivenObjectRows) {
  constexpr int U = FRACUNIT;
  struct Row {
    int type, ednum, spawn, health, see, painchance, melee, missile, death, xdeath, speed, radius,
        height, mass, damage;
    uint32_t flags;
    int raise;
    uint32_t flags2;
  } rows[] = {
      {0, -1, 149, 100, 150, 255, 0, 154, 158, 165, 0, 16 * U, 56 * U, 100, 0, 0x2000c06, 0, 0x41422},
      {11, 3001, 442, 60, 444, 200, 452, 452, 457, 462, 8, 20 * U, 56 * U, 100, 0, 0x400006, 470, 0},
      {33, -1, 114, 1000, 0, 0, 0, 0, 127, 0, 20 * U, 11 * U, 8 * U, 100, 20, 0x10610, 0, 0},
      {38, -1, 90, 1000, 0, 0, 0, 0, 0, 0, 0, 3 * U, 0, 100, 0, 0, 0, 0},
      {63, 2007, 870, 1000, 0, 0, 0, 0, 0, 0, 0, 20 * U, 16 * U, 100, 0, 0x1, 0, 0},
      {137, -1, 0, 1000, 0, 0, 0, 0, 0, 0, 0, 20 * U, 16 * U, 100, 0, 0x40004218, 0, 0x400},
      {138, -1, 0, 1000, 0, 0, 0, 0, 0, 0, 16 * U, 56 * U, 100, 0, 0, 0, 0, 0},
      {139, -1, 967, 1000, 0, 0, 0, 0, 0, 0, 0, 20 * U, 16 * U, 100, 0, 0x1210, 0, 0},
      {140, -1, 972, 1000, 0, 0, 0, 0, 0, 0, 0, 20 * U, 16 * U, 100, 0, 0x1210, 0, 0},
      {141, 5001, 975, 1000, 0, 0, 0, 0, 0, 0, 0, 8, 8, 10, 0, 0x10, 0, 0},
      {142, 5002, 975, 1000, 0, 0, 0, 0, 0, 0, 0, 8, 8, 10, 0, 0x10, 0, 0},
      {143, 888, 975, 500, 975, 180, 975, 0, 0, 0, 10, 12 * U, 28 * U, 100, 0, 0x18, 0, 0},
      {144, -1, 975, 1000, 0, 0, 0, 0, 975, 0, 25 * U, 13 * U, 8 * U, 100, 4, 0x18, 0, 0},
      {145, -1, 975, 1000, 0, 0, 0, 0, 975, 0, 25 * U, 6 * U, 8 * U, 100, 4, 0x18, 0, 0},
      {146, 5003, 975, 1000, 0, 0, 0, 0, 0, 0, 0, 8, 8, 10, 0, 0x1218, 0, 0x400},
      {147, 5004, 975, 1000, 0, 0, 0, 0, 0, 0, 0, 8, 8, 10, 0, 0x1218, 0, 0},
      {148, 5131, 976, 1000, 0, 0, 0, 0, 0, 0, 0, 8 * U, 60 * U, 100, 0, 0x58000000, 0, 0},
      {149, 5130, 976, 1000, 0, 0, 0, 0, 0, 0, 0, 8 * U, 60 * U, 100, 0, 0x5c000000, 0, 0},
      {150, 5133, 976, 1000, 0, 0, 0, 0, 0, 0, 0, 8 * U, 60 * U, 100, 0, 0, 0, 0},
      {151, 5134, 976, 1000, 0, 0, 0, 0, 0, 0, 0, 8 * U, 60 * U, 100, 0, 0x64000000, 0, 0},
      {152, 5132, 976, 1000, 0, 0, 0, 0, 0, 0, 0, 8 * U, 60 * U, 100, 0, 0x6c000000, 0, 0},
  };
  for (const Row& r : rows) {
    const MapObjectInfo& m = mobjinfo[r.type];
    const int got[] = {m.brakednum, m.spawnstate, m.spawnhealth, m.seestate, m.painchance, m.meleestate,
                       m.missilestate, m.deathstate, m.xdeathstate, m.speed, m.radius, m.height, m.mass,
                       m.damage};
    const int want[] = {r.ednum, r.spawn, r.health, r.see, r.painchance, r.melee, r.missile,
                        r.death, r.xdeath, r.speed, r.radius, r.height, r.mass, r.damage};
    for (size_t f = 0; f < sizeof got / sizeof got[0]; ++f)
      EXPECT_EQ(got[f], want[f]) << "type " << r.type << " field " << f;
    EXPECT_EQ(static_cast<uint32_t>(m.flags), r.flags) << "type " << r.type;
    EXPECT_EQ(m.raisestate, r.raise) << "type " << r.type;
    EXPECT_EQ(static_cast<uint32_t>(m.flags2), r.flags2) << "type " << r.type;
  }
  // Sounds of the given rows.
  EXPECT_EQ(mobjinfo[MT_PLAYER].painsound, 25);
  EXPECT_EQ(mobjinfo[MT_PLAYER].deathsound, 57);
  EXPECT_EQ(mobjinfo[MT_TROOP].seesound, 39);
  EXPECT_EQ(mobjinfo[MT_TROOP].painsound, 27);
  EXPECT_EQ(mobjinfo[MT_TROOP].deathsound, 62);
  EXPECT_EQ(mobjinfo[MT_TROOP].activesound, 76);
  EXPECT_EQ(mobjinfo[MT_ROCKET].seesound, 14);
  EXPECT_EQ(mobjinfo[MT_ROCKET].deathsound, 82);
  // The engine's rows: no sounds but the spirit's 1024, reaction time 8
  // except the spirit's, and nothing else set.
  for (int t = MT_CHASECAM; t < NUMMOBJTYPES; ++t) {
    const MapObjectInfo& m = mobjinfo[t];
    EXPECT_EQ(m.seesound | m.attacksound | m.painsound | m.deathsound, 0) << t;
    EXPECT_EQ(m.activesound, t == MT_SPIRIT ? 1024 : 0) << t;
    EXPECT_EQ(m.reactiontime, t == MT_SPIRIT ? 0 : 8) << t;
    EXPECT_EQ(m.painstate | m.crashstate, 0) << t;
  }
  // Flag rows carry their team colour in the translation bits.
  for (int t = MT_REDFLAG; t <= MT_NEUTRALFLAG; ++t)
    EXPECT_EQ(static_cast<uint32_t>(mobjinfo[t].flags) & ~(MF_TRANSLATION | MF_NOTHINGCHECK), 0u) << t;
}

TEST(Info, ObjectTypesOfTheStandardRows) {
  // Editor numbers are unique among placeable types.
  std::set<int> ednums;
  for (int t = 0; t < NUMMOBJTYPES; ++t) {
    if (mobjinfo[t].brakednum == -1) continue;
    EXPECT_TRUE(ednums.insert(mobjinfo[t].brakednum).second) << "type " << t;
  }
  // Monsters that count as kills can be hurt and have a way to die; items
  // carry the pickup bit and a sprite from the pickup range.
  for (int t = 0; t < MT_CHASECAM; ++t) {
    const MapObjectInfo& m = mobjinfo[t];
    if (m.flags & MF_COUNTKILL) {
      EXPECT_TRUE(m.flags & MF_SHOOTABLE) << t;
      EXPECT_NE(m.deathstate, 0) << t;
      EXPECT_GT(m.spawnhealth, 0) << t;
    }
    if (m.flags & MF_ITEM) {
      const int sprite = states[m.spawnstate].sprite;
      EXPECT_TRUE(sprite >= SPR_ARM1 && sprite <= SPR_SGN2) << t;
    }
    if (m.flags & MF_MISSILE) {
      EXPECT_GE(m.speed, FRACUNIT) << t;
    }
  }
  // Pickups and weapons are exactly rows 43-78.
  for (int t = MT_MISC0; t <= MT_SUPERSHOTGUN; ++t) EXPECT_TRUE(mobjinfo[t].flags & MF_ITEM) << t;
  EXPECT_EQ(mobjinfo[MT_BARREL].flags & MF_ITEM, 0);
}

TEST(Info, SpriteAndTypeNames) {
  EXPECT_STREQ(sprnames[0], "TROO");
  EXPECT_STREQ(sprnames[SPR_SSZV], "SSZV");
  EXPECT_STREQ(sprnames[SPR_FLAG], "FLAG");
  EXPECT_EQ(sprnames[NUMSPRITES], nullptr);
  for (int s = 0; s < NUMSPRITES; ++s) EXPECT_EQ(strlen(sprnames[s]), 4u) << s;

  EXPECT_STREQ(MT2MTString[MT_PLAYER], "MT_PLAYER");
  EXPECT_STREQ(MT2MTString[MT_NEUTRALFLAG], "MT_NEUTRALFLAG");
  EXPECT_STREQ(MT2VantorClass[MT_PLAYER], "BrakPlayer");
  EXPECT_STREQ(MT2VantorClass[MT_CHASECAM], "TarnelChasecam");
  EXPECT_STREQ(MT2VantorClass[MT_NEUTRALFLAG], "NeutralFlag");
  // The summon command matches class names without regard to case.
  std::set<std::string> seen;
  for (int t = 0; t < NUMMOBJTYPES; ++t) {
    gchar* folded = g_ascii_strdown(MT2VantorClass[t], -1);
    EXPECT_TRUE(seen.insert(folded).second) << MT2VantorClass[t];
    g_free(folded);
  }
}

}  // namespace
