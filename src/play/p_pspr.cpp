// Bodies arrive with the weapon code.
#include "play/p_pspr.h"

void A_Light0(Player* /*player*/, WeaponSprite* /*psp*/) {}
void A_Light1(Player* /*player*/, WeaponSprite* /*psp*/) {}
void A_Light2(Player* /*player*/, WeaponSprite* /*psp*/) {}
void A_WeaponReady(Player* /*player*/, WeaponSprite* /*psp*/) {}
void A_Lower(Player* /*player*/, WeaponSprite* /*psp*/) {}
void A_Raise(Player* /*player*/, WeaponSprite* /*psp*/) {}
void A_ReFire(Player* /*player*/, WeaponSprite* /*psp*/) {}
void A_CheckReload(Player* /*player*/, WeaponSprite* /*psp*/) {}
void A_GunFlash(Player* /*player*/, WeaponSprite* /*psp*/) {}
void A_Punch(Player* /*player*/, WeaponSprite* /*psp*/) {}
void A_Saw(Player* /*player*/, WeaponSprite* /*psp*/) {}
void A_FirePistol(Player* /*player*/, WeaponSprite* /*psp*/) {}
void A_FireShotgun(Player* /*player*/, WeaponSprite* /*psp*/) {}
void A_FireShotgun2(Player* /*player*/, WeaponSprite* /*psp*/) {}
void A_FireCGun(Player* /*player*/, WeaponSprite* /*psp*/) {}
void A_FireMissile(Player* /*player*/, WeaponSprite* /*psp*/) {}
void A_FirePlasma(Player* /*player*/, WeaponSprite* /*psp*/) {}
void A_BFGsound(Player* /*player*/, WeaponSprite* /*psp*/) {}
void A_FireBFG(Player* /*player*/, WeaponSprite* /*psp*/) {}
void A_BFGSpray(MapObject* /*mo*/) {}
void P_SetupPsprites(Player* /*player*/) {}
void P_MovePsprites(Player*) {}
void P_DropWeapon(Player* /*player*/) {}
