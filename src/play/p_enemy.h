// Monster behaviour and the state actions of monsters and level objects.
// Owns the sound flood fill, the monster console switches, the fast-monster
// table rewrite and the boss brain's spawn spots.
#pragma once

#include "core/command.h"
#include "core/vantor.h"

struct Line;
struct MapObject;
struct Player;
struct Sector;
struct WeaponSprite;

// The calls the actions make into the attack, damage, line and mover
// code, and the level exit; tests put stand-ins here to see them.
struct EnemyCalls {
  Fixed (*aimLineAttack)(MapObject* thing, Angle angle, Fixed distance);
  void (*lineAttack)(MapObject* thing, Angle angle, Fixed distance, Fixed slope, int32_t damage);
  MapObject* (*spawnMissile)(MapObject* source, MapObject* dest, int32_t type);
  int (*damageMobj)(MapObject* target, MapObject* inflictor, MapObject* source, int32_t damage);
  void (*radiusAttack)(MapObject* spot, MapObject* source, int32_t damage);
  int (*useSpecialLine)(MapObject* thing, Line* line, int side);
  int (*doDoor)(Line* line, int32_t kind, Fixed speed);
  int (*doFloor)(Line* line, int32_t kind);
  void (*exitLevel)();
};
extern EnemyCalls enemycalls;
// The real functions, for restoring the table.
EnemyCalls P_DefaultEnemyCalls();

// Steps of the eight directions of movedir (0 east, counter-clockwise).
extern const Fixed xspeed[8];
extern const Fixed yspeed[8];
// Turn per step of homing missiles.
extern Angle TRACEANGLE;
// The noise maker of the flood fill under way.
extern MapObject* soundtarget;

// Corpses stay solid and shootable.
extern ConsoleVariable cv_solidcorpse;

// Spawn spots of the boss brain, in thinker order (level set-up).
constexpr int MAXBRAINTARGETS = 32;
extern MapObject* braintargets[MAXBRAINTARGETS];
extern int32_t numbraintargets;
extern int32_t braintargeton;

// 1 and sets actor->target when a player is seen (all around, or in front
// and close behind).
int P_LookForPlayers(MapObject* actor, int allaround);
// 1 when actor->target can be hit in melee.
int P_CheckMeleeRange(MapObject* actor);
// One step along movedir; 1 when the actor moved, floated or used a line.
int P_Move(MapObject* actor);
// P_Move that picks a new step count on success.
int P_TryWalk(MapObject* actor);
// Chooses and tries a new movedir toward the target.
void P_NewChaseDir(MapObject* actor);
// Spreads the current noise (soundtarget) from a sector.
void P_RecursiveSound(Sector* sec, int soundblocks);
// Blockmap callback of the archvile's corpse search.
bool PIT_VileCheck(MapObject* thing);
// A lost soul shot out of the pain elemental along angle.
void A_PainShootSkull(MapObject* actor, Angle angle);

// Looking, chasing and facing.
void A_Look(MapObject* actor);
void A_Chase(MapObject* actor);
void A_FaceTarget(MapObject* actor);

// Attacks.
void A_PosAttack(MapObject* actor);
void A_SPosAttack(MapObject* actor);
void A_CPosAttack(MapObject* actor);
void A_CPosRefire(MapObject* actor);
void A_SpidRefire(MapObject* actor);
void A_BspiAttack(MapObject* actor);
void A_TroopAttack(MapObject* actor);
void A_SargAttack(MapObject* actor);
void A_HeadAttack(MapObject* actor);
void A_CyberAttack(MapObject* actor);
void A_BruisAttack(MapObject* actor);
void A_SkelMissile(MapObject* actor);
void A_Tracer(MapObject* actor);
void A_SkelWhoosh(MapObject* actor);
void A_SkelFist(MapObject* actor);
void A_VileChase(MapObject* actor);
void A_VileStart(MapObject* actor);
void A_StartFire(MapObject* actor);
void A_FireCrackle(MapObject* actor);
void A_Fire(MapObject* actor);
void A_VileTarget(MapObject* actor);
void A_VileAttack(MapObject* actor);
void A_FatRaise(MapObject* actor);
void A_FatAttack1(MapObject* actor);
void A_FatAttack2(MapObject* actor);
void A_FatAttack3(MapObject* actor);
void A_SkullAttack(MapObject* actor);
void A_PainAttack(MapObject* actor);
void A_PainDie(MapObject* actor);

// Pain, death and sounds.
void A_Pain(MapObject* actor);
void A_Scream(MapObject* actor);
void A_XScream(MapObject* actor);
void A_PlayerScream(MapObject* actor);
void A_Fall(MapObject* actor);
void A_Explode(MapObject* actor);
void A_BossDeath(MapObject* actor);
void A_MirkDie(MapObject* actor);
void A_Hoof(MapObject* actor);
void A_Metal(MapObject* actor);
void A_BabyMetal(MapObject* actor);

// The boss brain and its spawn cubes.
void A_BrainAwake(MapObject* actor);
void A_BrainPain(MapObject* actor);
void A_BrainScream(MapObject* actor);
void A_BrainExplode(MapObject* actor);
void A_BrainDie(MapObject* actor);
void A_BrainSpit(MapObject* actor);
void A_SpawnSound(MapObject* actor);
void A_SpawnFly(MapObject* actor);

// Super shotgun reload frames: weapon actions whose sounds live here.
void A_OpenShotgun2(Player* player, WeaponSprite* psp);
void A_LoadShotgun2(Player* player, WeaponSprite* psp);
void A_CloseShotgun2(Player* player, WeaponSprite* psp);

// Wakes the monsters that can hear the emitter; they will chase target.
void P_NoiseAlert(MapObject* target, MapObject* emitter);
// Collects the boss brain targets of the level (level set-up).
void P_InitBrainTarget();
// Change action of "fastmonsters".
void FastMonster_OnChange();
