// Bodies arrive with the monster behaviour and state-action code.
#include "play/p_enemy.h"

void A_Look(MapObject* /*actor*/) {}
void A_Chase(MapObject* /*actor*/) {}
void A_FaceTarget(MapObject* /*actor*/) {}
void A_PosAttack(MapObject* /*actor*/) {}
void A_SPosAttack(MapObject* /*actor*/) {}
void A_CPosAttack(MapObject* /*actor*/) {}
void A_CPosRefire(MapObject* /*actor*/) {}
void A_SpidRefire(MapObject* /*actor*/) {}
void A_BspiAttack(MapObject* /*actor*/) {}
void A_TroopAttack(MapObject* /*actor*/) {}
void A_SargAttack(MapObject* /*actor*/) {}
void A_HeadAttack(MapObject* /*actor*/) {}
void A_CyberAttack(MapObject* /*actor*/) {}
void A_BruisAttack(MapObject* /*actor*/) {}
void A_SkelMissile(MapObject* /*actor*/) {}
void A_Tracer(MapObject* /*actor*/) {}
void A_SkelWhoosh(MapObject* /*actor*/) {}
void A_SkelFist(MapObject* /*actor*/) {}
void A_VileChase(MapObject* /*actor*/) {}
void A_VileStart(MapObject* /*actor*/) {}
void A_StartFire(MapObject* /*actor*/) {}
void A_FireCrackle(MapObject* /*actor*/) {}
void A_Fire(MapObject* /*actor*/) {}
void A_VileTarget(MapObject* /*actor*/) {}
void A_VileAttack(MapObject* /*actor*/) {}
void A_FatRaise(MapObject* /*actor*/) {}
void A_FatAttack1(MapObject* /*actor*/) {}
void A_FatAttack2(MapObject* /*actor*/) {}
void A_FatAttack3(MapObject* /*actor*/) {}
void A_SkullAttack(MapObject* /*actor*/) {}
void A_PainAttack(MapObject* /*actor*/) {}
void A_PainDie(MapObject* /*actor*/) {}
void A_Pain(MapObject* /*actor*/) {}
void A_Scream(MapObject* /*actor*/) {}
void A_XScream(MapObject* /*actor*/) {}
void A_PlayerScream(MapObject* /*actor*/) {}
void A_Fall(MapObject* /*actor*/) {}
void A_Explode(MapObject* /*actor*/) {}
void A_BossDeath(MapObject* /*actor*/) {}
void A_MirkDie(MapObject* /*actor*/) {}
void A_Hoof(MapObject* /*actor*/) {}
void A_Metal(MapObject* /*actor*/) {}
void A_BabyMetal(MapObject* /*actor*/) {}
void A_BrainAwake(MapObject* /*actor*/) {}
void A_BrainPain(MapObject* /*actor*/) {}
void A_BrainScream(MapObject* /*actor*/) {}
void A_BrainExplode(MapObject* /*actor*/) {}
void A_BrainDie(MapObject* /*actor*/) {}
void A_BrainSpit(MapObject* /*actor*/) {}
void A_SpawnSound(MapObject* /*actor*/) {}
void A_SpawnFly(MapObject* /*actor*/) {}
void A_OpenShotgun2(Player* /*player*/, WeaponSprite* /*psp*/) {}
void A_LoadShotgun2(Player* /*player*/, WeaponSprite* /*psp*/) {}
void A_CloseShotgun2(Player* /*player*/, WeaponSprite* /*psp*/) {}

void P_NoiseAlert(MapObject* /*target*/, MapObject* /*emitter*/) {}
void P_InitBrainTarget() {}
void FastMonster_OnChange() {}
