// The object-type, frame, sprite-name and weapon tables.

#include "play/info.h"

#include "play/p_enemy.h"
#include "play/p_mobj.h"
#include "play/p_pspr.h"
#include "core/sounds.h"

namespace {

// Holds the game's static data as tables that refer to each other by index. A row of the object
// table names the frames where an object starts, chases, feels pain, attacks and dies; each frame
// row names its sprite, frame number, duration, optional action and following frame, so behaviour
// is a walk along those links. Weapon rows enter the same frame table, and the sprite number of a
// frame leads to its text in the sprite-name list. Position is the only key, so rows must stay in
// the order of their enums, and the two object-name lists must stay in step with the object table.
constexpr int32_t BR = FF_FULLBRIGHT;

// Writable storage of the sprite names (a patch may rename them in place).
char sprnamestorage[NUMSPRITES][SPRNAMESIZE] = {
    "TROO", "SHTG", "PUNG", "PISG", "PISF", "SHTF", "SHT2", "CHGG", "CHGF", "MISG",
    "MISF", "SAWG", "PLSG", "PLSF", "BFGG", "BFGF", "BLUD", "PUFF", "BAL1", "BAL2",
    "PLSS", "PLSE", "MISL", "BFS1", "BFE1", "BFE2", "TFOG", "IFOG", "PLAY", "POSS",
    "SPOS", "VILE", "FIRE", "FATB", "FBXP", "SKEL", "MANF", "FATT", "CPOS", "SARG",
    "HEAD", "BAL7", "BOSS", "BOS2", "SKUL", "SPID", "BSPI", "APLS", "APBX", "CYBR",
    "PAIN", "SSZV", "MIRK", "BBRN", "BOSF", "ARM1", "ARM2", "BAR1", "BEXP", "FCAN",
    "BON1", "BON2", "BKEY", "RKEY", "YKEY", "BSKU", "RSKU", "YSKU", "STIM", "MEDI",
    "SOUL", "PINV", "PSTR", "PINS", "MEGA", "SUIT", "PMAP", "PVIS", "CLIP", "AMMO",
    "ROCK", "BROK", "CELL", "CELP", "SHEL", "SBOX", "BPAK", "BFUG", "MGUN", "CSAW",
    "LAUN", "PLAS", "SHOT", "SGN2", "COLU", "SMT2", "GOR1", "POL2", "POL5", "POL4",
    "POL3", "POL1", "POL6", "GOR2", "GOR3", "GOR4", "GOR5", "SMIT", "COL1", "COL2",
    "COL3", "COL4", "CAND", "CBRA", "COL6", "TRE1", "TRE2", "ELEC", "CEYE", "FSKU",
    "COL5", "TBLU", "TGRN", "TRED", "SMBT", "SMGT", "SMRT", "HDB1", "HDB2", "HDB3",
    "HDB4", "HDB5", "HDB6", "POB1", "POB2", "BRS1", "TLMP", "TLP2", "SMOK", "SPLA",
    "KPX1", "FLAG",
};

}  // namespace

// Pointer i leads to row i of the writable storage, so slot 28 reads PLAY and slot 29 reads POSS.
// State rows hold a sprite number, not text, so renaming a slot in place changes the sprite for
// all frames using that number; a new name must fit in SPRNAMESIZE with its closing zero. The
// extra last slot is null, letting a loop stop without knowing the count. A new sprite needs its
// enum value, its storage row and its pointer here at the same position: if only NUMSPRITES grows,
// the added slots are null and such a loop ends early.
char* sprnames[NUMSPRITES + 1] = {
    sprnamestorage[0], sprnamestorage[1], sprnamestorage[2], sprnamestorage[3], sprnamestorage[4],
    sprnamestorage[5], sprnamestorage[6], sprnamestorage[7], sprnamestorage[8], sprnamestorage[9],
    sprnamestorage[10], sprnamestorage[11], sprnamestorage[12], sprnamestorage[13], sprnamestorage[14],
    sprnamestorage[15], sprnamestorage[16], sprnamestorage[17], sprnamestorage[18], sprnamestorage[19],
    sprnamestorage[20], sprnamestorage[21], sprnamestorage[22], sprnamestorage[23], sprnamestorage[24],
    sprnamestorage[25], sprnamestorage[26], sprnamestorage[27], sprnamestorage[28], sprnamestorage[29],
    sprnamestorage[30], sprnamestorage[31], sprnamestorage[32], sprnamestorage[33], sprnamestorage[34],
    sprnamestorage[35], sprnamestorage[36], sprnamestorage[37], sprnamestorage[38], sprnamestorage[39],
    sprnamestorage[40], sprnamestorage[41], sprnamestorage[42], sprnamestorage[43], sprnamestorage[44],
    sprnamestorage[45], sprnamestorage[46], sprnamestorage[47], sprnamestorage[48], sprnamestorage[49],
    sprnamestorage[50], sprnamestorage[51], sprnamestorage[52], sprnamestorage[53], sprnamestorage[54],
    sprnamestorage[55], sprnamestorage[56], sprnamestorage[57], sprnamestorage[58], sprnamestorage[59],
    sprnamestorage[60], sprnamestorage[61], sprnamestorage[62], sprnamestorage[63], sprnamestorage[64],
    sprnamestorage[65], sprnamestorage[66], sprnamestorage[67], sprnamestorage[68], sprnamestorage[69],
    sprnamestorage[70], sprnamestorage[71], sprnamestorage[72], sprnamestorage[73], sprnamestorage[74],
    sprnamestorage[75], sprnamestorage[76], sprnamestorage[77], sprnamestorage[78], sprnamestorage[79],
    sprnamestorage[80], sprnamestorage[81], sprnamestorage[82], sprnamestorage[83], sprnamestorage[84],
    sprnamestorage[85], sprnamestorage[86], sprnamestorage[87], sprnamestorage[88], sprnamestorage[89],
    sprnamestorage[90], sprnamestorage[91], sprnamestorage[92], sprnamestorage[93], sprnamestorage[94],
    sprnamestorage[95], sprnamestorage[96], sprnamestorage[97], sprnamestorage[98], sprnamestorage[99],
    sprnamestorage[100], sprnamestorage[101], sprnamestorage[102], sprnamestorage[103], sprnamestorage[104],
    sprnamestorage[105], sprnamestorage[106], sprnamestorage[107], sprnamestorage[108], sprnamestorage[109],
    sprnamestorage[110], sprnamestorage[111], sprnamestorage[112], sprnamestorage[113], sprnamestorage[114],
    sprnamestorage[115], sprnamestorage[116], sprnamestorage[117], sprnamestorage[118], sprnamestorage[119],
    sprnamestorage[120], sprnamestorage[121], sprnamestorage[122], sprnamestorage[123], sprnamestorage[124],
    sprnamestorage[125], sprnamestorage[126], sprnamestorage[127], sprnamestorage[128], sprnamestorage[129],
    sprnamestorage[130], sprnamestorage[131], sprnamestorage[132], sprnamestorage[133], sprnamestorage[134],
    sprnamestorage[135], sprnamestorage[136], sprnamestorage[137], sprnamestorage[138], sprnamestorage[139],
    sprnamestorage[140], sprnamestorage[141],
    nullptr,
};

// Every frame of every thing and weapon. Full-bright frames carry BR; a
// weapon frame's action takes the player and the weapon sprite, every other
// action the thing.
StateDef states[NUMSTATES] = {
    {SPR_TROO, 0, -1, {}, S_NULL},  // S_NULL 0
    {SPR_SHTG, 4, 0, A_Light0, S_NULL},  // S_LIGHTDONE 1
    {SPR_PUNG, 0, 1, A_WeaponReady, S_PUNCH},  // S_PUNCH 2
    {SPR_PUNG, 0, 1, A_Lower, S_PUNCHDOWN},  // S_PUNCHDOWN 3
    {SPR_PUNG, 0, 1, A_Raise, S_PUNCHUP},  // S_PUNCHUP 4
    {SPR_PUNG, 1, 4, {}, S_PUNCH2},  // S_PUNCH1 5
    {SPR_PUNG, 2, 4, A_Punch, S_PUNCH3},  // S_PUNCH2 6
    {SPR_PUNG, 3, 5, {}, S_PUNCH4},  // S_PUNCH3 7
    {SPR_PUNG, 2, 4, {}, S_PUNCH5},  // S_PUNCH4 8
    {SPR_PUNG, 1, 5, A_ReFire, S_PUNCH},  // S_PUNCH5 9
    {SPR_PISG, 0, 1, A_WeaponReady, S_PISTOL},  // S_PISTOL 10
    {SPR_PISG, 0, 1, A_Lower, S_PISTOLDOWN},  // S_PISTOLDOWN 11
    {SPR_PISG, 0, 1, A_Raise, S_PISTOLUP},  // S_PISTOLUP 12
    {SPR_PISG, 0, 4, {}, S_PISTOL2},  // S_PISTOL1 13
    {SPR_PISG, 1, 6, A_FirePistol, S_PISTOL3},  // S_PISTOL2 14
    {SPR_PISG, 2, 4, {}, S_PISTOL4},  // S_PISTOL3 15
    {SPR_PISG, 1, 5, A_ReFire, S_PISTOL},  // S_PISTOL4 16
    {SPR_PISF, BR | 0, 7, A_Light1, S_LIGHTDONE},  // S_PISTOLFLASH 17
    {SPR_SHTG, 0, 1, A_WeaponReady, S_SGUN},  // S_SGUN 18
    {SPR_SHTG, 0, 1, A_Lower, S_SGUNDOWN},  // S_SGUNDOWN 19
    {SPR_SHTG, 0, 1, A_Raise, S_SGUNUP},  // S_SGUNUP 20
    {SPR_SHTG, 0, 3, {}, S_SGUN2},  // S_SGUN1 21
    {SPR_SHTG, 0, 7, A_FireShotgun, S_SGUN3},  // S_SGUN2 22
    {SPR_SHTG, 1, 5, {}, S_SGUN4},  // S_SGUN3 23
    {SPR_SHTG, 2, 5, {}, S_SGUN5},  // S_SGUN4 24
    {SPR_SHTG, 3, 4, {}, S_SGUN6},  // S_SGUN5 25
    {SPR_SHTG, 2, 5, {}, S_SGUN7},  // S_SGUN6 26
    {SPR_SHTG, 1, 5, {}, S_SGUN8},  // S_SGUN7 27
    {SPR_SHTG, 0, 3, {}, S_SGUN9},  // S_SGUN8 28
    {SPR_SHTG, 0, 7, A_ReFire, S_SGUN},  // S_SGUN9 29
    {SPR_SHTF, BR | 0, 4, A_Light1, S_SGUNFLASH2},  // S_SGUNFLASH1 30
    {SPR_SHTF, BR | 1, 3, A_Light2, S_LIGHTDONE},  // S_SGUNFLASH2 31
    {SPR_SHT2, 0, 1, A_WeaponReady, S_DSGUN},  // S_DSGUN 32
    {SPR_SHT2, 0, 1, A_Lower, S_DSGUNDOWN},  // S_DSGUNDOWN 33
    {SPR_SHT2, 0, 1, A_Raise, S_DSGUNUP},  // S_DSGUNUP 34
    {SPR_SHT2, 0, 3, {}, S_DSGUN2},  // S_DSGUN1 35
    {SPR_SHT2, 0, 7, A_FireShotgun2, S_DSGUN3},  // S_DSGUN2 36
    {SPR_SHT2, 1, 7, {}, S_DSGUN4},  // S_DSGUN3 37
    {SPR_SHT2, 2, 7, A_CheckReload, S_DSGUN5},  // S_DSGUN4 38
    {SPR_SHT2, 3, 7, A_OpenShotgun2, S_DSGUN6},  // S_DSGUN5 39
    {SPR_SHT2, 4, 7, {}, S_DSGUN7},  // S_DSGUN6 40
    {SPR_SHT2, 5, 7, A_LoadShotgun2, S_DSGUN8},  // S_DSGUN7 41
    {SPR_SHT2, 6, 6, {}, S_DSGUN9},  // S_DSGUN8 42
    {SPR_SHT2, 7, 6, A_CloseShotgun2, S_DSGUN10},  // S_DSGUN9 43
    {SPR_SHT2, 0, 5, A_ReFire, S_DSGUN},  // S_DSGUN10 44
    {SPR_SHT2, 1, 7, {}, S_DSNR2},  // S_DSNR1 45
    {SPR_SHT2, 0, 3, {}, S_DSGUNDOWN},  // S_DSNR2 46
    {SPR_SHT2, BR | 8, 5, A_Light1, S_DSGUNFLASH2},  // S_DSGUNFLASH1 47
    {SPR_SHT2, BR | 9, 4, A_Light2, S_LIGHTDONE},  // S_DSGUNFLASH2 48
    {SPR_CHGG, 0, 1, A_WeaponReady, S_CHAIN},  // S_CHAIN 49
    {SPR_CHGG, 0, 1, A_Lower, S_CHAINDOWN},  // S_CHAINDOWN 50
    {SPR_CHGG, 0, 1, A_Raise, S_CHAINUP},  // S_CHAINUP 51
    {SPR_CHGG, 0, 4, A_FireCGun, S_CHAIN2},  // S_CHAIN1 52
    {SPR_CHGG, 1, 4, A_FireCGun, S_CHAIN3},  // S_CHAIN2 53
    {SPR_CHGG, 1, 0, A_ReFire, S_CHAIN},  // S_CHAIN3 54
    {SPR_CHGF, BR | 0, 5, A_Light1, S_LIGHTDONE},  // S_CHAINFLASH1 55
    {SPR_CHGF, BR | 1, 5, A_Light2, S_LIGHTDONE},  // S_CHAINFLASH2 56
    {SPR_MISG, 0, 1, A_WeaponReady, S_MISSILE},  // S_MISSILE 57
    {SPR_MISG, 0, 1, A_Lower, S_MISSILEDOWN},  // S_MISSILEDOWN 58
    {SPR_MISG, 0, 1, A_Raise, S_MISSILEUP},  // S_MISSILEUP 59
    {SPR_MISG, 1, 8, A_GunFlash, S_MISSILE2},  // S_MISSILE1 60
    {SPR_MISG, 1, 12, A_FireMissile, S_MISSILE3},  // S_MISSILE2 61
    {SPR_MISG, 1, 0, A_ReFire, S_MISSILE},  // S_MISSILE3 62
    {SPR_MISF, BR | 0, 3, A_Light1, S_MISSILEFLASH2},  // S_MISSILEFLASH1 63
    {SPR_MISF, BR | 1, 4, {}, S_MISSILEFLASH3},  // S_MISSILEFLASH2 64
    {SPR_MISF, BR | 2, 4, A_Light2, S_MISSILEFLASH4},  // S_MISSILEFLASH3 65
    {SPR_MISF, BR | 3, 4, A_Light2, S_LIGHTDONE},  // S_MISSILEFLASH4 66
    {SPR_SAWG, 2, 4, A_WeaponReady, S_SAWB},  // S_SAW 67
    {SPR_SAWG, 3, 4, A_WeaponReady, S_SAW},  // S_SAWB 68
    {SPR_SAWG, 2, 1, A_Lower, S_SAWDOWN},  // S_SAWDOWN 69
    {SPR_SAWG, 2, 1, A_Raise, S_SAWUP},  // S_SAWUP 70
    {SPR_SAWG, 0, 4, A_Saw, S_SAW2},  // S_SAW1 71
    {SPR_SAWG, 1, 4, A_Saw, S_SAW3},  // S_SAW2 72
    {SPR_SAWG, 1, 0, A_ReFire, S_SAW},  // S_SAW3 73
    {SPR_PLSG, 0, 1, A_WeaponReady, S_PLASMA},  // S_PLASMA 74
    {SPR_PLSG, 0, 1, A_Lower, S_PLASMADOWN},  // S_PLASMADOWN 75
    {SPR_PLSG, 0, 1, A_Raise, S_PLASMAUP},  // S_PLASMAUP 76
    {SPR_PLSG, 0, 3, A_FirePlasma, S_PLASMA2},  // S_PLASMA1 77
    {SPR_PLSG, 1, 20, A_ReFire, S_PLASMA},  // S_PLASMA2 78
    {SPR_PLSF, BR | 0, 4, A_Light1, S_LIGHTDONE},  // S_PLASMAFLASH1 79
    {SPR_PLSF, BR | 1, 4, A_Light1, S_LIGHTDONE},  // S_PLASMAFLASH2 80
    {SPR_BFGG, 0, 1, A_WeaponReady, S_BFG},  // S_BFG 81
    {SPR_BFGG, 0, 1, A_Lower, S_BFGDOWN},  // S_BFGDOWN 82
    {SPR_BFGG, 0, 1, A_Raise, S_BFGUP},  // S_BFGUP 83
    {SPR_BFGG, 0, 20, A_BFGsound, S_BFG2},  // S_BFG1 84
    {SPR_BFGG, 1, 10, A_GunFlash, S_BFG3},  // S_BFG2 85
    {SPR_BFGG, 1, 10, A_FireBFG, S_BFG4},  // S_BFG3 86
    {SPR_BFGG, 1, 20, A_ReFire, S_BFG},  // S_BFG4 87
    {SPR_BFGF, BR | 0, 11, A_Light1, S_BFGFLASH2},  // S_BFGFLASH1 88
    {SPR_BFGF, BR | 1, 6, A_Light2, S_LIGHTDONE},  // S_BFGFLASH2 89
    {SPR_BLUD, 2, 8, {}, S_BLOOD2},  // S_BLOOD1 90
    {SPR_BLUD, 1, 8, {}, S_BLOOD3},  // S_BLOOD2 91
    {SPR_BLUD, 0, 8, {}, S_NULL},  // S_BLOOD3 92
    {SPR_PUFF, BR | 0, 4, {}, S_PUFF2},  // S_PUFF1 93
    {SPR_PUFF, 1, 4, {}, S_PUFF3},  // S_PUFF2 94
    {SPR_PUFF, 2, 4, {}, S_PUFF4},  // S_PUFF3 95
    {SPR_PUFF, 3, 4, {}, S_NULL},  // S_PUFF4 96
    {SPR_BAL1, BR | 0, 4, {}, S_TBALL2},  // S_TBALL1 97
    {SPR_BAL1, BR | 1, 4, {}, S_TBALL1},  // S_TBALL2 98
    {SPR_BAL1, BR | 2, 6, {}, S_TBALLX2},  // S_TBALLX1 99
    {SPR_BAL1, BR | 3, 6, {}, S_TBALLX3},  // S_TBALLX2 100
    {SPR_BAL1, BR | 4, 6, {}, S_NULL},  // S_TBALLX3 101
    {SPR_BAL2, BR | 0, 4, {}, S_RBALL2},  // S_RBALL1 102
    {SPR_BAL2, BR | 1, 4, {}, S_RBALL1},  // S_RBALL2 103
    {SPR_BAL2, BR | 2, 6, {}, S_RBALLX2},  // S_RBALLX1 104
    {SPR_BAL2, BR | 3, 6, {}, S_RBALLX3},  // S_RBALLX2 105
    {SPR_BAL2, BR | 4, 6, {}, S_NULL},  // S_RBALLX3 106
    {SPR_PLSS, BR | 0, 6, {}, S_PLASBALL2},  // S_PLASBALL 107
    {SPR_PLSS, BR | 1, 6, {}, S_PLASBALL},  // S_PLASBALL2 108
    {SPR_PLSE, BR | 0, 4, {}, S_PLASEXP2},  // S_PLASEXP 109
    {SPR_PLSE, BR | 1, 4, {}, S_PLASEXP3},  // S_PLASEXP2 110
    {SPR_PLSE, BR | 2, 4, {}, S_PLASEXP4},  // S_PLASEXP3 111
    {SPR_PLSE, BR | 3, 4, {}, S_PLASEXP5},  // S_PLASEXP4 112
    {SPR_PLSE, BR | 4, 4, {}, S_NULL},  // S_PLASEXP5 113
    {SPR_MISL, BR | 0, 1, {}, S_ROCKET},  // S_ROCKET 114
    {SPR_BFS1, BR | 0, 4, {}, S_BFGSHOT2},  // S_BFGSHOT 115
    {SPR_BFS1, BR | 1, 4, {}, S_BFGSHOT},  // S_BFGSHOT2 116
    {SPR_BFE1, BR | 0, 8, {}, S_BFGLAND2},  // S_BFGLAND 117
    {SPR_BFE1, BR | 1, 8, {}, S_BFGLAND3},  // S_BFGLAND2 118
    {SPR_BFE1, BR | 2, 8, A_BFGSpray, S_BFGLAND4},  // S_BFGLAND3 119
    {SPR_BFE1, BR | 3, 8, {}, S_BFGLAND5},  // S_BFGLAND4 120
    {SPR_BFE1, BR | 4, 8, {}, S_BFGLAND6},  // S_BFGLAND5 121
    {SPR_BFE1, BR | 5, 8, {}, S_NULL},  // S_BFGLAND6 122
    {SPR_BFE2, BR | 0, 8, {}, S_BFGEXP2},  // S_BFGEXP 123
    {SPR_BFE2, BR | 1, 8, {}, S_BFGEXP3},  // S_BFGEXP2 124
    {SPR_BFE2, BR | 2, 8, {}, S_BFGEXP4},  // S_BFGEXP3 125
    {SPR_BFE2, BR | 3, 8, {}, S_NULL},  // S_BFGEXP4 126
    {SPR_MISL, BR | 1, 8, A_Explode, S_EXPLODE2},  // S_EXPLODE1 127
    {SPR_MISL, BR | 2, 6, {}, S_EXPLODE3},  // S_EXPLODE2 128
    {SPR_MISL, BR | 3, 4, {}, S_NULL},  // S_EXPLODE3 129
    {SPR_TFOG, BR | 0, 6, {}, S_TFOG01},  // S_TFOG 130
    {SPR_TFOG, BR | 1, 6, {}, S_TFOG02},  // S_TFOG01 131
    {SPR_TFOG, BR | 0, 6, {}, S_TFOG2},  // S_TFOG02 132
    {SPR_TFOG, BR | 1, 6, {}, S_TFOG3},  // S_TFOG2 133
    {SPR_TFOG, BR | 2, 6, {}, S_TFOG4},  // S_TFOG3 134
    {SPR_TFOG, BR | 3, 6, {}, S_TFOG5},  // S_TFOG4 135
    {SPR_TFOG, BR | 4, 6, {}, S_TFOG6},  // S_TFOG5 136
    {SPR_TFOG, BR | 5, 6, {}, S_TFOG7},  // S_TFOG6 137
    {SPR_TFOG, BR | 6, 6, {}, S_TFOG8},  // S_TFOG7 138
    {SPR_TFOG, BR | 7, 6, {}, S_TFOG9},  // S_TFOG8 139
    {SPR_TFOG, BR | 8, 6, {}, S_TFOG10},  // S_TFOG9 140
    {SPR_TFOG, BR | 9, 6, {}, S_NULL},  // S_TFOG10 141
    {SPR_IFOG, BR | 0, 6, {}, S_IFOG01},  // S_IFOG 142
    {SPR_IFOG, BR | 1, 6, {}, S_IFOG02},  // S_IFOG01 143
    {SPR_IFOG, BR | 0, 6, {}, S_IFOG2},  // S_IFOG02 144
    {SPR_IFOG, BR | 1, 6, {}, S_IFOG3},  // S_IFOG2 145
    {SPR_IFOG, BR | 2, 6, {}, S_IFOG4},  // S_IFOG3 146
    {SPR_IFOG, BR | 3, 6, {}, S_IFOG5},  // S_IFOG4 147
    {SPR_IFOG, BR | 4, 6, {}, S_NULL},  // S_IFOG5 148
    {SPR_PLAY, 0, -1, {}, S_NULL},  // S_PLAY 149
    {SPR_PLAY, 0, 4, {}, S_PLAY_RUN2},  // S_PLAY_RUN1 150
    {SPR_PLAY, 1, 4, {}, S_PLAY_RUN3},  // S_PLAY_RUN2 151
    {SPR_PLAY, 2, 4, {}, S_PLAY_RUN4},  // S_PLAY_RUN3 152
    {SPR_PLAY, 3, 4, {}, S_PLAY_RUN1},  // S_PLAY_RUN4 153
    {SPR_PLAY, 4, 12, {}, S_PLAY},  // S_PLAY_ATK1 154
    {SPR_PLAY, BR | 5, 6, {}, S_PLAY_ATK1},  // S_PLAY_ATK2 155
    {SPR_PLAY, 6, 4, {}, S_PLAY_PAIN2},  // S_PLAY_PAIN 156
    {SPR_PLAY, 6, 4, A_Pain, S_PLAY},  // S_PLAY_PAIN2 157
    {SPR_PLAY, 7, 10, {}, S_PLAY_DIE2},  // S_PLAY_DIE1 158
    {SPR_PLAY, 8, 10, A_PlayerScream, S_PLAY_DIE3},  // S_PLAY_DIE2 159
    {SPR_PLAY, 9, 10, A_Fall, S_PLAY_DIE4},  // S_PLAY_DIE3 160
    {SPR_PLAY, 10, 10, {}, S_PLAY_DIE5},  // S_PLAY_DIE4 161
    {SPR_PLAY, 11, 10, {}, S_PLAY_DIE6},  // S_PLAY_DIE5 162
    {SPR_PLAY, 12, 10, {}, S_PLAY_DIE7},  // S_PLAY_DIE6 163
    {SPR_PLAY, 13, -1, {}, S_NULL},  // S_PLAY_DIE7 164
    {SPR_PLAY, 14, 5, {}, S_PLAY_XDIE2},  // S_PLAY_XDIE1 165
    {SPR_PLAY, 15, 5, A_XScream, S_PLAY_XDIE3},  // S_PLAY_XDIE2 166
    {SPR_PLAY, 16, 5, A_Fall, S_PLAY_XDIE4},  // S_PLAY_XDIE3 167
    {SPR_PLAY, 17, 5, {}, S_PLAY_XDIE5},  // S_PLAY_XDIE4 168
    {SPR_PLAY, 18, 5, {}, S_PLAY_XDIE6},  // S_PLAY_XDIE5 169
    {SPR_PLAY, 19, 5, {}, S_PLAY_XDIE7},  // S_PLAY_XDIE6 170
    {SPR_PLAY, 20, 5, {}, S_PLAY_XDIE8},  // S_PLAY_XDIE7 171
    {SPR_PLAY, 21, 5, {}, S_PLAY_XDIE9},  // S_PLAY_XDIE8 172
    {SPR_PLAY, 22, -1, {}, S_NULL},  // S_PLAY_XDIE9 173
    {SPR_POSS, 0, 10, A_Look, S_POSS_STND2},  // S_POSS_STND 174
    {SPR_POSS, 1, 10, A_Look, S_POSS_STND},  // S_POSS_STND2 175
    {SPR_POSS, 0, 4, A_Chase, S_POSS_RUN2},  // S_POSS_RUN1 176
    {SPR_POSS, 0, 4, A_Chase, S_POSS_RUN3},  // S_POSS_RUN2 177
    {SPR_POSS, 1, 4, A_Chase, S_POSS_RUN4},  // S_POSS_RUN3 178
    {SPR_POSS, 1, 4, A_Chase, S_POSS_RUN5},  // S_POSS_RUN4 179
    {SPR_POSS, 2, 4, A_Chase, S_POSS_RUN6},  // S_POSS_RUN5 180
    {SPR_POSS, 2, 4, A_Chase, S_POSS_RUN7},  // S_POSS_RUN6 181
    {SPR_POSS, 3, 4, A_Chase, S_POSS_RUN8},  // S_POSS_RUN7 182
    {SPR_POSS, 3, 4, A_Chase, S_POSS_RUN1},  // S_POSS_RUN8 183
    {SPR_POSS, 4, 10, A_FaceTarget, S_POSS_ATK2},  // S_POSS_ATK1 184
    {SPR_POSS, BR | 5, 8, A_PosAttack, S_POSS_ATK3},  // S_POSS_ATK2 185
    {SPR_POSS, 4, 8, {}, S_POSS_RUN1},  // S_POSS_ATK3 186
    {SPR_POSS, 6, 3, {}, S_POSS_PAIN2},  // S_POSS_PAIN 187
    {SPR_POSS, 6, 3, A_Pain, S_POSS_RUN1},  // S_POSS_PAIN2 188
    {SPR_POSS, 7, 5, {}, S_POSS_DIE2},  // S_POSS_DIE1 189
    {SPR_POSS, 8, 5, A_Scream, S_POSS_DIE3},  // S_POSS_DIE2 190
    {SPR_POSS, 9, 5, A_Fall, S_POSS_DIE4},  // S_POSS_DIE3 191
    {SPR_POSS, 10, 5, {}, S_POSS_DIE5},  // S_POSS_DIE4 192
    {SPR_POSS, 11, -1, {}, S_NULL},  // S_POSS_DIE5 193
    {SPR_POSS, 12, 5, {}, S_POSS_XDIE2},  // S_POSS_XDIE1 194
    {SPR_POSS, 13, 5, A_XScream, S_POSS_XDIE3},  // S_POSS_XDIE2 195
    {SPR_POSS, 14, 5, A_Fall, S_POSS_XDIE4},  // S_POSS_XDIE3 196
    {SPR_POSS, 15, 5, {}, S_POSS_XDIE5},  // S_POSS_XDIE4 197
    {SPR_POSS, 16, 5, {}, S_POSS_XDIE6},  // S_POSS_XDIE5 198
    {SPR_POSS, 17, 5, {}, S_POSS_XDIE7},  // S_POSS_XDIE6 199
    {SPR_POSS, 18, 5, {}, S_POSS_XDIE8},  // S_POSS_XDIE7 200
    {SPR_POSS, 19, 5, {}, S_POSS_XDIE9},  // S_POSS_XDIE8 201
    {SPR_POSS, 20, -1, {}, S_NULL},  // S_POSS_XDIE9 202
    {SPR_POSS, 10, 5, {}, S_POSS_RAISE2},  // S_POSS_RAISE1 203
    {SPR_POSS, 9, 5, {}, S_POSS_RAISE3},  // S_POSS_RAISE2 204
    {SPR_POSS, 8, 5, {}, S_POSS_RAISE4},  // S_POSS_RAISE3 205
    {SPR_POSS, 7, 5, {}, S_POSS_RUN1},  // S_POSS_RAISE4 206
    {SPR_SPOS, 0, 10, A_Look, S_SPOS_STND2},  // S_SPOS_STND 207
    {SPR_SPOS, 1, 10, A_Look, S_SPOS_STND},  // S_SPOS_STND2 208
    {SPR_SPOS, 0, 3, A_Chase, S_SPOS_RUN2},  // S_SPOS_RUN1 209
    {SPR_SPOS, 0, 3, A_Chase, S_SPOS_RUN3},  // S_SPOS_RUN2 210
    {SPR_SPOS, 1, 3, A_Chase, S_SPOS_RUN4},  // S_SPOS_RUN3 211
    {SPR_SPOS, 1, 3, A_Chase, S_SPOS_RUN5},  // S_SPOS_RUN4 212
    {SPR_SPOS, 2, 3, A_Chase, S_SPOS_RUN6},  // S_SPOS_RUN5 213
    {SPR_SPOS, 2, 3, A_Chase, S_SPOS_RUN7},  // S_SPOS_RUN6 214
    {SPR_SPOS, 3, 3, A_Chase, S_SPOS_RUN8},  // S_SPOS_RUN7 215
    {SPR_SPOS, 3, 3, A_Chase, S_SPOS_RUN1},  // S_SPOS_RUN8 216
    {SPR_SPOS, 4, 10, A_FaceTarget, S_SPOS_ATK2},  // S_SPOS_ATK1 217
    {SPR_SPOS, BR | 5, 10, A_SPosAttack, S_SPOS_ATK3},  // S_SPOS_ATK2 218
    {SPR_SPOS, 4, 10, {}, S_SPOS_RUN1},  // S_SPOS_ATK3 219
    {SPR_SPOS, 6, 3, {}, S_SPOS_PAIN2},  // S_SPOS_PAIN 220
    {SPR_SPOS, 6, 3, A_Pain, S_SPOS_RUN1},  // S_SPOS_PAIN2 221
    {SPR_SPOS, 7, 5, {}, S_SPOS_DIE2},  // S_SPOS_DIE1 222
    {SPR_SPOS, 8, 5, A_Scream, S_SPOS_DIE3},  // S_SPOS_DIE2 223
    {SPR_SPOS, 9, 5, A_Fall, S_SPOS_DIE4},  // S_SPOS_DIE3 224
    {SPR_SPOS, 10, 5, {}, S_SPOS_DIE5},  // S_SPOS_DIE4 225
    {SPR_SPOS, 11, -1, {}, S_NULL},  // S_SPOS_DIE5 226
    {SPR_SPOS, 12, 5, {}, S_SPOS_XDIE2},  // S_SPOS_XDIE1 227
    {SPR_SPOS, 13, 5, A_XScream, S_SPOS_XDIE3},  // S_SPOS_XDIE2 228
    {SPR_SPOS, 14, 5, A_Fall, S_SPOS_XDIE4},  // S_SPOS_XDIE3 229
    {SPR_SPOS, 15, 5, {}, S_SPOS_XDIE5},  // S_SPOS_XDIE4 230
    {SPR_SPOS, 16, 5, {}, S_SPOS_XDIE6},  // S_SPOS_XDIE5 231
    {SPR_SPOS, 17, 5, {}, S_SPOS_XDIE7},  // S_SPOS_XDIE6 232
    {SPR_SPOS, 18, 5, {}, S_SPOS_XDIE8},  // S_SPOS_XDIE7 233
    {SPR_SPOS, 19, 5, {}, S_SPOS_XDIE9},  // S_SPOS_XDIE8 234
    {SPR_SPOS, 20, -1, {}, S_NULL},  // S_SPOS_XDIE9 235
    {SPR_SPOS, 11, 5, {}, S_SPOS_RAISE2},  // S_SPOS_RAISE1 236
    {SPR_SPOS, 10, 5, {}, S_SPOS_RAISE3},  // S_SPOS_RAISE2 237
    {SPR_SPOS, 9, 5, {}, S_SPOS_RAISE4},  // S_SPOS_RAISE3 238
    {SPR_SPOS, 8, 5, {}, S_SPOS_RAISE5},  // S_SPOS_RAISE4 239
    {SPR_SPOS, 7, 5, {}, S_SPOS_RUN1},  // S_SPOS_RAISE5 240
    {SPR_VILE, 0, 10, A_Look, S_VILE_STND2},  // S_VILE_STND 241
    {SPR_VILE, 1, 10, A_Look, S_VILE_STND},  // S_VILE_STND2 242
    {SPR_VILE, 0, 2, A_VileChase, S_VILE_RUN2},  // S_VILE_RUN1 243
    {SPR_VILE, 0, 2, A_VileChase, S_VILE_RUN3},  // S_VILE_RUN2 244
    {SPR_VILE, 1, 2, A_VileChase, S_VILE_RUN4},  // S_VILE_RUN3 245
    {SPR_VILE, 1, 2, A_VileChase, S_VILE_RUN5},  // S_VILE_RUN4 246
    {SPR_VILE, 2, 2, A_VileChase, S_VILE_RUN6},  // S_VILE_RUN5 247
    {SPR_VILE, 2, 2, A_VileChase, S_VILE_RUN7},  // S_VILE_RUN6 248
    {SPR_VILE, 3, 2, A_VileChase, S_VILE_RUN8},  // S_VILE_RUN7 249
    {SPR_VILE, 3, 2, A_VileChase, S_VILE_RUN9},  // S_VILE_RUN8 250
    {SPR_VILE, 4, 2, A_VileChase, S_VILE_RUN10},  // S_VILE_RUN9 251
    {SPR_VILE, 4, 2, A_VileChase, S_VILE_RUN11},  // S_VILE_RUN10 252
    {SPR_VILE, 5, 2, A_VileChase, S_VILE_RUN12},  // S_VILE_RUN11 253
    {SPR_VILE, 5, 2, A_VileChase, S_VILE_RUN1},  // S_VILE_RUN12 254
    {SPR_VILE, BR | 6, 0, A_VileStart, S_VILE_ATK2},  // S_VILE_ATK1 255
    {SPR_VILE, BR | 6, 10, A_FaceTarget, S_VILE_ATK3},  // S_VILE_ATK2 256
    {SPR_VILE, BR | 7, 8, A_VileTarget, S_VILE_ATK4},  // S_VILE_ATK3 257
    {SPR_VILE, BR | 8, 8, A_FaceTarget, S_VILE_ATK5},  // S_VILE_ATK4 258
    {SPR_VILE, BR | 9, 8, A_FaceTarget, S_VILE_ATK6},  // S_VILE_ATK5 259
    {SPR_VILE, BR | 10, 8, A_FaceTarget, S_VILE_ATK7},  // S_VILE_ATK6 260
    {SPR_VILE, BR | 11, 8, A_FaceTarget, S_VILE_ATK8},  // S_VILE_ATK7 261
    {SPR_VILE, BR | 12, 8, A_FaceTarget, S_VILE_ATK9},  // S_VILE_ATK8 262
    {SPR_VILE, BR | 13, 8, A_FaceTarget, S_VILE_ATK10},  // S_VILE_ATK9 263
    {SPR_VILE, BR | 14, 8, A_VileAttack, S_VILE_ATK11},  // S_VILE_ATK10 264
    {SPR_VILE, BR | 15, 20, {}, S_VILE_RUN1},  // S_VILE_ATK11 265
    {SPR_VILE, BR | 26, 10, {}, S_VILE_HEAL2},  // S_VILE_HEAL1 266
    {SPR_VILE, BR | 27, 10, {}, S_VILE_HEAL3},  // S_VILE_HEAL2 267
    {SPR_VILE, BR | 28, 10, {}, S_VILE_RUN1},  // S_VILE_HEAL3 268
    {SPR_VILE, 16, 5, {}, S_VILE_PAIN2},  // S_VILE_PAIN 269
    {SPR_VILE, 16, 5, A_Pain, S_VILE_RUN1},  // S_VILE_PAIN2 270
    {SPR_VILE, 16, 7, {}, S_VILE_DIE2},  // S_VILE_DIE1 271
    {SPR_VILE, 17, 7, A_Scream, S_VILE_DIE3},  // S_VILE_DIE2 272
    {SPR_VILE, 18, 7, A_Fall, S_VILE_DIE4},  // S_VILE_DIE3 273
    {SPR_VILE, 19, 7, {}, S_VILE_DIE5},  // S_VILE_DIE4 274
    {SPR_VILE, 20, 7, {}, S_VILE_DIE6},  // S_VILE_DIE5 275
    {SPR_VILE, 21, 7, {}, S_VILE_DIE7},  // S_VILE_DIE6 276
    {SPR_VILE, 22, 7, {}, S_VILE_DIE8},  // S_VILE_DIE7 277
    {SPR_VILE, 23, 5, {}, S_VILE_DIE9},  // S_VILE_DIE8 278
    {SPR_VILE, 24, 5, {}, S_VILE_DIE10},  // S_VILE_DIE9 279
    {SPR_VILE, 25, -1, {}, S_NULL},  // S_VILE_DIE10 280
    {SPR_FIRE, BR | 0, 2, A_StartFire, S_FIRE2},  // S_FIRE1 281
    {SPR_FIRE, BR | 1, 2, A_Fire, S_FIRE3},  // S_FIRE2 282
    {SPR_FIRE, BR | 0, 2, A_Fire, S_FIRE4},  // S_FIRE3 283
    {SPR_FIRE, BR | 1, 2, A_Fire, S_FIRE5},  // S_FIRE4 284
    {SPR_FIRE, BR | 2, 2, A_FireCrackle, S_FIRE6},  // S_FIRE5 285
    {SPR_FIRE, BR | 1, 2, A_Fire, S_FIRE7},  // S_FIRE6 286
    {SPR_FIRE, BR | 2, 2, A_Fire, S_FIRE8},  // S_FIRE7 287
    {SPR_FIRE, BR | 1, 2, A_Fire, S_FIRE9},  // S_FIRE8 288
    {SPR_FIRE, BR | 2, 2, A_Fire, S_FIRE10},  // S_FIRE9 289
    {SPR_FIRE, BR | 3, 2, A_Fire, S_FIRE11},  // S_FIRE10 290
    {SPR_FIRE, BR | 2, 2, A_Fire, S_FIRE12},  // S_FIRE11 291
    {SPR_FIRE, BR | 3, 2, A_Fire, S_FIRE13},  // S_FIRE12 292
    {SPR_FIRE, BR | 2, 2, A_Fire, S_FIRE14},  // S_FIRE13 293
    {SPR_FIRE, BR | 3, 2, A_Fire, S_FIRE15},  // S_FIRE14 294
    {SPR_FIRE, BR | 4, 2, A_Fire, S_FIRE16},  // S_FIRE15 295
    {SPR_FIRE, BR | 3, 2, A_Fire, S_FIRE17},  // S_FIRE16 296
    {SPR_FIRE, BR | 4, 2, A_Fire, S_FIRE18},  // S_FIRE17 297
    {SPR_FIRE, BR | 3, 2, A_Fire, S_FIRE19},  // S_FIRE18 298
    {SPR_FIRE, BR | 4, 2, A_FireCrackle, S_FIRE20},  // S_FIRE19 299
    {SPR_FIRE, BR | 5, 2, A_Fire, S_FIRE21},  // S_FIRE20 300
    {SPR_FIRE, BR | 4, 2, A_Fire, S_FIRE22},  // S_FIRE21 301
    {SPR_FIRE, BR | 5, 2, A_Fire, S_FIRE23},  // S_FIRE22 302
    {SPR_FIRE, BR | 4, 2, A_Fire, S_FIRE24},  // S_FIRE23 303
    {SPR_FIRE, BR | 5, 2, A_Fire, S_FIRE25},  // S_FIRE24 304
    {SPR_FIRE, BR | 6, 2, A_Fire, S_FIRE26},  // S_FIRE25 305
    {SPR_FIRE, BR | 7, 2, A_Fire, S_FIRE27},  // S_FIRE26 306
    {SPR_FIRE, BR | 6, 2, A_Fire, S_FIRE28},  // S_FIRE27 307
    {SPR_FIRE, BR | 7, 2, A_Fire, S_FIRE29},  // S_FIRE28 308
    {SPR_FIRE, BR | 6, 2, A_Fire, S_FIRE30},  // S_FIRE29 309
    {SPR_FIRE, BR | 7, 2, A_Fire, S_NULL},  // S_FIRE30 310
    {SPR_PUFF, 1, 4, {}, S_SMOKE2},  // S_SMOKE1 311
    {SPR_PUFF, 2, 4, {}, S_SMOKE3},  // S_SMOKE2 312
    {SPR_PUFF, 1, 4, {}, S_SMOKE4},  // S_SMOKE3 313
    {SPR_PUFF, 2, 4, {}, S_SMOKE5},  // S_SMOKE4 314
    {SPR_PUFF, 3, 4, {}, S_NULL},  // S_SMOKE5 315
    {SPR_FATB, BR | 0, 2, A_Tracer, S_TRACER2},  // S_TRACER 316
    {SPR_FATB, BR | 1, 2, A_Tracer, S_TRACER},  // S_TRACER2 317
    {SPR_FBXP, BR | 0, 8, {}, S_TRACEEXP2},  // S_TRACEEXP1 318
    {SPR_FBXP, BR | 1, 6, {}, S_TRACEEXP3},  // S_TRACEEXP2 319
    {SPR_FBXP, BR | 2, 4, {}, S_NULL},  // S_TRACEEXP3 320
    {SPR_SKEL, 0, 10, A_Look, S_SKEL_STND2},  // S_SKEL_STND 321
    {SPR_SKEL, 1, 10, A_Look, S_SKEL_STND},  // S_SKEL_STND2 322
    {SPR_SKEL, 0, 2, A_Chase, S_SKEL_RUN2},  // S_SKEL_RUN1 323
    {SPR_SKEL, 0, 2, A_Chase, S_SKEL_RUN3},  // S_SKEL_RUN2 324
    {SPR_SKEL, 1, 2, A_Chase, S_SKEL_RUN4},  // S_SKEL_RUN3 325
    {SPR_SKEL, 1, 2, A_Chase, S_SKEL_RUN5},  // S_SKEL_RUN4 326
    {SPR_SKEL, 2, 2, A_Chase, S_SKEL_RUN6},  // S_SKEL_RUN5 327
    {SPR_SKEL, 2, 2, A_Chase, S_SKEL_RUN7},  // S_SKEL_RUN6 328
    {SPR_SKEL, 3, 2, A_Chase, S_SKEL_RUN8},  // S_SKEL_RUN7 329
    {SPR_SKEL, 3, 2, A_Chase, S_SKEL_RUN9},  // S_SKEL_RUN8 330
    {SPR_SKEL, 4, 2, A_Chase, S_SKEL_RUN10},  // S_SKEL_RUN9 331
    {SPR_SKEL, 4, 2, A_Chase, S_SKEL_RUN11},  // S_SKEL_RUN10 332
    {SPR_SKEL, 5, 2, A_Chase, S_SKEL_RUN12},  // S_SKEL_RUN11 333
    {SPR_SKEL, 5, 2, A_Chase, S_SKEL_RUN1},  // S_SKEL_RUN12 334
    {SPR_SKEL, 6, 0, A_FaceTarget, S_SKEL_FIST2},  // S_SKEL_FIST1 335
    {SPR_SKEL, 6, 6, A_SkelWhoosh, S_SKEL_FIST3},  // S_SKEL_FIST2 336
    {SPR_SKEL, 7, 6, A_FaceTarget, S_SKEL_FIST4},  // S_SKEL_FIST3 337
    {SPR_SKEL, 8, 6, A_SkelFist, S_SKEL_RUN1},  // S_SKEL_FIST4 338
    {SPR_SKEL, BR | 9, 0, A_FaceTarget, S_SKEL_MISS2},  // S_SKEL_MISS1 339
    {SPR_SKEL, BR | 9, 10, A_FaceTarget, S_SKEL_MISS3},  // S_SKEL_MISS2 340
    {SPR_SKEL, 10, 10, A_SkelMissile, S_SKEL_MISS4},  // S_SKEL_MISS3 341
    {SPR_SKEL, 10, 10, A_FaceTarget, S_SKEL_RUN1},  // S_SKEL_MISS4 342
    {SPR_SKEL, 11, 5, {}, S_SKEL_PAIN2},  // S_SKEL_PAIN 343
    {SPR_SKEL, 11, 5, A_Pain, S_SKEL_RUN1},  // S_SKEL_PAIN2 344
    {SPR_SKEL, 11, 7, {}, S_SKEL_DIE2},  // S_SKEL_DIE1 345
    {SPR_SKEL, 12, 7, {}, S_SKEL_DIE3},  // S_SKEL_DIE2 346
    {SPR_SKEL, 13, 7, A_Scream, S_SKEL_DIE4},  // S_SKEL_DIE3 347
    {SPR_SKEL, 14, 7, A_Fall, S_SKEL_DIE5},  // S_SKEL_DIE4 348
    {SPR_SKEL, 15, 7, {}, S_SKEL_DIE6},  // S_SKEL_DIE5 349
    {SPR_SKEL, 16, -1, {}, S_NULL},  // S_SKEL_DIE6 350
    {SPR_SKEL, 16, 5, {}, S_SKEL_RAISE2},  // S_SKEL_RAISE1 351
    {SPR_SKEL, 15, 5, {}, S_SKEL_RAISE3},  // S_SKEL_RAISE2 352
    {SPR_SKEL, 14, 5, {}, S_SKEL_RAISE4},  // S_SKEL_RAISE3 353
    {SPR_SKEL, 13, 5, {}, S_SKEL_RAISE5},  // S_SKEL_RAISE4 354
    {SPR_SKEL, 12, 5, {}, S_SKEL_RAISE6},  // S_SKEL_RAISE5 355
    {SPR_SKEL, 11, 5, {}, S_SKEL_RUN1},  // S_SKEL_RAISE6 356
    {SPR_MANF, BR | 0, 4, {}, S_FATSHOT2},  // S_FATSHOT1 357
    {SPR_MANF, BR | 1, 4, {}, S_FATSHOT1},  // S_FATSHOT2 358
    {SPR_MISL, BR | 1, 8, {}, S_FATSHOTX2},  // S_FATSHOTX1 359
    {SPR_MISL, BR | 2, 6, {}, S_FATSHOTX3},  // S_FATSHOTX2 360
    {SPR_MISL, BR | 3, 4, {}, S_NULL},  // S_FATSHOTX3 361
    {SPR_FATT, 0, 15, A_Look, S_FATT_STND2},  // S_FATT_STND 362
    {SPR_FATT, 1, 15, A_Look, S_FATT_STND},  // S_FATT_STND2 363
    {SPR_FATT, 0, 4, A_Chase, S_FATT_RUN2},  // S_FATT_RUN1 364
    {SPR_FATT, 0, 4, A_Chase, S_FATT_RUN3},  // S_FATT_RUN2 365
    {SPR_FATT, 1, 4, A_Chase, S_FATT_RUN4},  // S_FATT_RUN3 366
    {SPR_FATT, 1, 4, A_Chase, S_FATT_RUN5},  // S_FATT_RUN4 367
    {SPR_FATT, 2, 4, A_Chase, S_FATT_RUN6},  // S_FATT_RUN5 368
    {SPR_FATT, 2, 4, A_Chase, S_FATT_RUN7},  // S_FATT_RUN6 369
    {SPR_FATT, 3, 4, A_Chase, S_FATT_RUN8},  // S_FATT_RUN7 370
    {SPR_FATT, 3, 4, A_Chase, S_FATT_RUN9},  // S_FATT_RUN8 371
    {SPR_FATT, 4, 4, A_Chase, S_FATT_RUN10},  // S_FATT_RUN9 372
    {SPR_FATT, 4, 4, A_Chase, S_FATT_RUN11},  // S_FATT_RUN10 373
    {SPR_FATT, 5, 4, A_Chase, S_FATT_RUN12},  // S_FATT_RUN11 374
    {SPR_FATT, 5, 4, A_Chase, S_FATT_RUN1},  // S_FATT_RUN12 375
    {SPR_FATT, 6, 20, A_FatRaise, S_FATT_ATK2},  // S_FATT_ATK1 376
    {SPR_FATT, BR | 7, 10, A_FatAttack1, S_FATT_ATK3},  // S_FATT_ATK2 377
    {SPR_FATT, 8, 5, A_FaceTarget, S_FATT_ATK4},  // S_FATT_ATK3 378
    {SPR_FATT, 6, 5, A_FaceTarget, S_FATT_ATK5},  // S_FATT_ATK4 379
    {SPR_FATT, BR | 7, 10, A_FatAttack2, S_FATT_ATK6},  // S_FATT_ATK5 380
    {SPR_FATT, 8, 5, A_FaceTarget, S_FATT_ATK7},  // S_FATT_ATK6 381
    {SPR_FATT, 6, 5, A_FaceTarget, S_FATT_ATK8},  // S_FATT_ATK7 382
    {SPR_FATT, BR | 7, 10, A_FatAttack3, S_FATT_ATK9},  // S_FATT_ATK8 383
    {SPR_FATT, 8, 5, A_FaceTarget, S_FATT_ATK10},  // S_FATT_ATK9 384
    {SPR_FATT, 6, 5, A_FaceTarget, S_FATT_RUN1},  // S_FATT_ATK10 385
    {SPR_FATT, 9, 3, {}, S_FATT_PAIN2},  // S_FATT_PAIN 386
    {SPR_FATT, 9, 3, A_Pain, S_FATT_RUN1},  // S_FATT_PAIN2 387
    {SPR_FATT, 10, 6, {}, S_FATT_DIE2},  // S_FATT_DIE1 388
    {SPR_FATT, 11, 6, A_Scream, S_FATT_DIE3},  // S_FATT_DIE2 389
    {SPR_FATT, 12, 6, A_Fall, S_FATT_DIE4},  // S_FATT_DIE3 390
    {SPR_FATT, 13, 6, {}, S_FATT_DIE5},  // S_FATT_DIE4 391
    {SPR_FATT, 14, 6, {}, S_FATT_DIE6},  // S_FATT_DIE5 392
    {SPR_FATT, 15, 6, {}, S_FATT_DIE7},  // S_FATT_DIE6 393
    {SPR_FATT, 16, 6, {}, S_FATT_DIE8},  // S_FATT_DIE7 394
    {SPR_FATT, 17, 6, {}, S_FATT_DIE9},  // S_FATT_DIE8 395
    {SPR_FATT, 18, 6, {}, S_FATT_DIE10},  // S_FATT_DIE9 396
    {SPR_FATT, 19, -1, A_BossDeath, S_NULL},  // S_FATT_DIE10 397
    {SPR_FATT, 17, 5, {}, S_FATT_RAISE2},  // S_FATT_RAISE1 398
    {SPR_FATT, 16, 5, {}, S_FATT_RAISE3},  // S_FATT_RAISE2 399
    {SPR_FATT, 15, 5, {}, S_FATT_RAISE4},  // S_FATT_RAISE3 400
    {SPR_FATT, 14, 5, {}, S_FATT_RAISE5},  // S_FATT_RAISE4 401
    {SPR_FATT, 13, 5, {}, S_FATT_RAISE6},  // S_FATT_RAISE5 402
    {SPR_FATT, 12, 5, {}, S_FATT_RAISE7},  // S_FATT_RAISE6 403
    {SPR_FATT, 11, 5, {}, S_FATT_RAISE8},  // S_FATT_RAISE7 404
    {SPR_FATT, 10, 5, {}, S_FATT_RUN1},  // S_FATT_RAISE8 405
    {SPR_CPOS, 0, 10, A_Look, S_CPOS_STND2},  // S_CPOS_STND 406
    {SPR_CPOS, 1, 10, A_Look, S_CPOS_STND},  // S_CPOS_STND2 407
    {SPR_CPOS, 0, 3, A_Chase, S_CPOS_RUN2},  // S_CPOS_RUN1 408
    {SPR_CPOS, 0, 3, A_Chase, S_CPOS_RUN3},  // S_CPOS_RUN2 409
    {SPR_CPOS, 1, 3, A_Chase, S_CPOS_RUN4},  // S_CPOS_RUN3 410
    {SPR_CPOS, 1, 3, A_Chase, S_CPOS_RUN5},  // S_CPOS_RUN4 411
    {SPR_CPOS, 2, 3, A_Chase, S_CPOS_RUN6},  // S_CPOS_RUN5 412
    {SPR_CPOS, 2, 3, A_Chase, S_CPOS_RUN7},  // S_CPOS_RUN6 413
    {SPR_CPOS, 3, 3, A_Chase, S_CPOS_RUN8},  // S_CPOS_RUN7 414
    {SPR_CPOS, 3, 3, A_Chase, S_CPOS_RUN1},  // S_CPOS_RUN8 415
    {SPR_CPOS, 4, 10, A_FaceTarget, S_CPOS_ATK2},  // S_CPOS_ATK1 416
    {SPR_CPOS, BR | 5, 4, A_CPosAttack, S_CPOS_ATK3},  // S_CPOS_ATK2 417
    {SPR_CPOS, BR | 4, 4, A_CPosAttack, S_CPOS_ATK4},  // S_CPOS_ATK3 418
    {SPR_CPOS, 5, 1, A_CPosRefire, S_CPOS_ATK2},  // S_CPOS_ATK4 419
    {SPR_CPOS, 6, 3, {}, S_CPOS_PAIN2},  // S_CPOS_PAIN 420
    {SPR_CPOS, 6, 3, A_Pain, S_CPOS_RUN1},  // S_CPOS_PAIN2 421
    {SPR_CPOS, 7, 5, {}, S_CPOS_DIE2},  // S_CPOS_DIE1 422
    {SPR_CPOS, 8, 5, A_Scream, S_CPOS_DIE3},  // S_CPOS_DIE2 423
    {SPR_CPOS, 9, 5, A_Fall, S_CPOS_DIE4},  // S_CPOS_DIE3 424
    {SPR_CPOS, 10, 5, {}, S_CPOS_DIE5},  // S_CPOS_DIE4 425
    {SPR_CPOS, 11, 5, {}, S_CPOS_DIE6},  // S_CPOS_DIE5 426
    {SPR_CPOS, 12, 5, {}, S_CPOS_DIE7},  // S_CPOS_DIE6 427
    {SPR_CPOS, 13, -1, {}, S_NULL},  // S_CPOS_DIE7 428
    {SPR_CPOS, 14, 5, {}, S_CPOS_XDIE2},  // S_CPOS_XDIE1 429
    {SPR_CPOS, 15, 5, A_XScream, S_CPOS_XDIE3},  // S_CPOS_XDIE2 430
    {SPR_CPOS, 16, 5, A_Fall, S_CPOS_XDIE4},  // S_CPOS_XDIE3 431
    {SPR_CPOS, 17, 5, {}, S_CPOS_XDIE5},  // S_CPOS_XDIE4 432
    {SPR_CPOS, 18, 5, {}, S_CPOS_XDIE6},  // S_CPOS_XDIE5 433
    {SPR_CPOS, 19, -1, {}, S_NULL},  // S_CPOS_XDIE6 434
    {SPR_CPOS, 13, 5, {}, S_CPOS_RAISE2},  // S_CPOS_RAISE1 435
    {SPR_CPOS, 12, 5, {}, S_CPOS_RAISE3},  // S_CPOS_RAISE2 436
    {SPR_CPOS, 11, 5, {}, S_CPOS_RAISE4},  // S_CPOS_RAISE3 437
    {SPR_CPOS, 10, 5, {}, S_CPOS_RAISE5},  // S_CPOS_RAISE4 438
    {SPR_CPOS, 9, 5, {}, S_CPOS_RAISE6},  // S_CPOS_RAISE5 439
    {SPR_CPOS, 8, 5, {}, S_CPOS_RAISE7},  // S_CPOS_RAISE6 440
    {SPR_CPOS, 7, 5, {}, S_CPOS_RUN1},  // S_CPOS_RAISE7 441
    {SPR_TROO, 0, 10, A_Look, S_TROO_STND2},  // S_TROO_STND 442
    {SPR_TROO, 1, 10, A_Look, S_TROO_STND},  // S_TROO_STND2 443
    {SPR_TROO, 0, 3, A_Chase, S_TROO_RUN2},  // S_TROO_RUN1 444
    {SPR_TROO, 0, 3, A_Chase, S_TROO_RUN3},  // S_TROO_RUN2 445
    {SPR_TROO, 1, 3, A_Chase, S_TROO_RUN4},  // S_TROO_RUN3 446
    {SPR_TROO, 1, 3, A_Chase, S_TROO_RUN5},  // S_TROO_RUN4 447
    {SPR_TROO, 2, 3, A_Chase, S_TROO_RUN6},  // S_TROO_RUN5 448
    {SPR_TROO, 2, 3, A_Chase, S_TROO_RUN7},  // S_TROO_RUN6 449
    {SPR_TROO, 3, 3, A_Chase, S_TROO_RUN8},  // S_TROO_RUN7 450
    {SPR_TROO, 3, 3, A_Chase, S_TROO_RUN1},  // S_TROO_RUN8 451
    {SPR_TROO, 4, 8, A_FaceTarget, S_TROO_ATK2},  // S_TROO_ATK1 452
    {SPR_TROO, 5, 8, A_FaceTarget, S_TROO_ATK3},  // S_TROO_ATK2 453
    {SPR_TROO, 6, 6, A_TroopAttack, S_TROO_RUN1},  // S_TROO_ATK3 454
    {SPR_TROO, 7, 2, {}, S_TROO_PAIN2},  // S_TROO_PAIN 455
    {SPR_TROO, 7, 2, A_Pain, S_TROO_RUN1},  // S_TROO_PAIN2 456
    {SPR_TROO, 8, 8, {}, S_TROO_DIE2},  // S_TROO_DIE1 457
    {SPR_TROO, 9, 8, A_Scream, S_TROO_DIE3},  // S_TROO_DIE2 458
    {SPR_TROO, 10, 6, {}, S_TROO_DIE4},  // S_TROO_DIE3 459
    {SPR_TROO, 11, 6, A_Fall, S_TROO_DIE5},  // S_TROO_DIE4 460
    {SPR_TROO, 12, -1, {}, S_NULL},  // S_TROO_DIE5 461
    {SPR_TROO, 13, 5, {}, S_TROO_XDIE2},  // S_TROO_XDIE1 462
    {SPR_TROO, 14, 5, A_XScream, S_TROO_XDIE3},  // S_TROO_XDIE2 463
    {SPR_TROO, 15, 5, {}, S_TROO_XDIE4},  // S_TROO_XDIE3 464
    {SPR_TROO, 16, 5, A_Fall, S_TROO_XDIE5},  // S_TROO_XDIE4 465
    {SPR_TROO, 17, 5, {}, S_TROO_XDIE6},  // S_TROO_XDIE5 466
    {SPR_TROO, 18, 5, {}, S_TROO_XDIE7},  // S_TROO_XDIE6 467
    {SPR_TROO, 19, 5, {}, S_TROO_XDIE8},  // S_TROO_XDIE7 468
    {SPR_TROO, 20, -1, {}, S_NULL},  // S_TROO_XDIE8 469
    {SPR_TROO, 12, 8, {}, S_TROO_RAISE2},  // S_TROO_RAISE1 470
    {SPR_TROO, 11, 8, {}, S_TROO_RAISE3},  // S_TROO_RAISE2 471
    {SPR_TROO, 10, 6, {}, S_TROO_RAISE4},  // S_TROO_RAISE3 472
    {SPR_TROO, 9, 6, {}, S_TROO_RAISE5},  // S_TROO_RAISE4 473
    {SPR_TROO, 8, 6, {}, S_TROO_RUN1},  // S_TROO_RAISE5 474
    {SPR_SARG, 0, 10, A_Look, S_SARG_STND2},  // S_SARG_STND 475
    {SPR_SARG, 1, 10, A_Look, S_SARG_STND},  // S_SARG_STND2 476
    {SPR_SARG, 0, 2, A_Chase, S_SARG_RUN2},  // S_SARG_RUN1 477
    {SPR_SARG, 0, 2, A_Chase, S_SARG_RUN3},  // S_SARG_RUN2 478
    {SPR_SARG, 1, 2, A_Chase, S_SARG_RUN4},  // S_SARG_RUN3 479
    {SPR_SARG, 1, 2, A_Chase, S_SARG_RUN5},  // S_SARG_RUN4 480
    {SPR_SARG, 2, 2, A_Chase, S_SARG_RUN6},  // S_SARG_RUN5 481
    {SPR_SARG, 2, 2, A_Chase, S_SARG_RUN7},  // S_SARG_RUN6 482
    {SPR_SARG, 3, 2, A_Chase, S_SARG_RUN8},  // S_SARG_RUN7 483
    {SPR_SARG, 3, 2, A_Chase, S_SARG_RUN1},  // S_SARG_RUN8 484
    {SPR_SARG, 4, 8, A_FaceTarget, S_SARG_ATK2},  // S_SARG_ATK1 485
    {SPR_SARG, 5, 8, A_FaceTarget, S_SARG_ATK3},  // S_SARG_ATK2 486
    {SPR_SARG, 6, 8, A_SargAttack, S_SARG_RUN1},  // S_SARG_ATK3 487
    {SPR_SARG, 7, 2, {}, S_SARG_PAIN2},  // S_SARG_PAIN 488
    {SPR_SARG, 7, 2, A_Pain, S_SARG_RUN1},  // S_SARG_PAIN2 489
    {SPR_SARG, 8, 8, {}, S_SARG_DIE2},  // S_SARG_DIE1 490
    {SPR_SARG, 9, 8, A_Scream, S_SARG_DIE3},  // S_SARG_DIE2 491
    {SPR_SARG, 10, 4, {}, S_SARG_DIE4},  // S_SARG_DIE3 492
    {SPR_SARG, 11, 4, A_Fall, S_SARG_DIE5},  // S_SARG_DIE4 493
    {SPR_SARG, 12, 4, {}, S_SARG_DIE6},  // S_SARG_DIE5 494
    {SPR_SARG, 13, -1, {}, S_NULL},  // S_SARG_DIE6 495
    {SPR_SARG, 13, 5, {}, S_SARG_RAISE2},  // S_SARG_RAISE1 496
    {SPR_SARG, 12, 5, {}, S_SARG_RAISE3},  // S_SARG_RAISE2 497
    {SPR_SARG, 11, 5, {}, S_SARG_RAISE4},  // S_SARG_RAISE3 498
    {SPR_SARG, 10, 5, {}, S_SARG_RAISE5},  // S_SARG_RAISE4 499
    {SPR_SARG, 9, 5, {}, S_SARG_RAISE6},  // S_SARG_RAISE5 500
    {SPR_SARG, 8, 5, {}, S_SARG_RUN1},  // S_SARG_RAISE6 501
    {SPR_HEAD, 0, 10, A_Look, S_HEAD_STND},  // S_HEAD_STND 502
    {SPR_HEAD, 0, 3, A_Chase, S_HEAD_RUN1},  // S_HEAD_RUN1 503
    {SPR_HEAD, 1, 5, A_FaceTarget, S_HEAD_ATK2},  // S_HEAD_ATK1 504
    {SPR_HEAD, 2, 5, A_FaceTarget, S_HEAD_ATK3},  // S_HEAD_ATK2 505
    {SPR_HEAD, BR | 3, 5, A_HeadAttack, S_HEAD_RUN1},  // S_HEAD_ATK3 506
    {SPR_HEAD, 4, 3, {}, S_HEAD_PAIN2},  // S_HEAD_PAIN 507
    {SPR_HEAD, 4, 3, A_Pain, S_HEAD_PAIN3},  // S_HEAD_PAIN2 508
    {SPR_HEAD, 5, 6, {}, S_HEAD_RUN1},  // S_HEAD_PAIN3 509
    {SPR_HEAD, 6, 8, {}, S_HEAD_DIE2},  // S_HEAD_DIE1 510
    {SPR_HEAD, 7, 8, A_Scream, S_HEAD_DIE3},  // S_HEAD_DIE2 511
    {SPR_HEAD, 8, 8, {}, S_HEAD_DIE4},  // S_HEAD_DIE3 512
    {SPR_HEAD, 9, 8, {}, S_HEAD_DIE5},  // S_HEAD_DIE4 513
    {SPR_HEAD, 10, 8, A_Fall, S_HEAD_DIE6},  // S_HEAD_DIE5 514
    {SPR_HEAD, 11, -1, {}, S_NULL},  // S_HEAD_DIE6 515
    {SPR_HEAD, 11, 8, {}, S_HEAD_RAISE2},  // S_HEAD_RAISE1 516
    {SPR_HEAD, 10, 8, {}, S_HEAD_RAISE3},  // S_HEAD_RAISE2 517
    {SPR_HEAD, 9, 8, {}, S_HEAD_RAISE4},  // S_HEAD_RAISE3 518
    {SPR_HEAD, 8, 8, {}, S_HEAD_RAISE5},  // S_HEAD_RAISE4 519
    {SPR_HEAD, 7, 8, {}, S_HEAD_RAISE6},  // S_HEAD_RAISE5 520
    {SPR_HEAD, 6, 8, {}, S_HEAD_RUN1},  // S_HEAD_RAISE6 521
    {SPR_BAL7, BR | 0, 4, {}, S_BRBALL2},  // S_BRBALL1 522
    {SPR_BAL7, BR | 1, 4, {}, S_BRBALL1},  // S_BRBALL2 523
    {SPR_BAL7, BR | 2, 6, {}, S_BRBALLX2},  // S_BRBALLX1 524
    {SPR_BAL7, BR | 3, 6, {}, S_BRBALLX3},  // S_BRBALLX2 525
    {SPR_BAL7, BR | 4, 6, {}, S_NULL},  // S_BRBALLX3 526
    {SPR_BOSS, 0, 10, A_Look, S_BOSS_STND2},  // S_BOSS_STND 527
    {SPR_BOSS, 1, 10, A_Look, S_BOSS_STND},  // S_BOSS_STND2 528
    {SPR_BOSS, 0, 3, A_Chase, S_BOSS_RUN2},  // S_BOSS_RUN1 529
    {SPR_BOSS, 0, 3, A_Chase, S_BOSS_RUN3},  // S_BOSS_RUN2 530
    {SPR_BOSS, 1, 3, A_Chase, S_BOSS_RUN4},  // S_BOSS_RUN3 531
    {SPR_BOSS, 1, 3, A_Chase, S_BOSS_RUN5},  // S_BOSS_RUN4 532
    {SPR_BOSS, 2, 3, A_Chase, S_BOSS_RUN6},  // S_BOSS_RUN5 533
    {SPR_BOSS, 2, 3, A_Chase, S_BOSS_RUN7},  // S_BOSS_RUN6 534
    {SPR_BOSS, 3, 3, A_Chase, S_BOSS_RUN8},  // S_BOSS_RUN7 535
    {SPR_BOSS, 3, 3, A_Chase, S_BOSS_RUN1},  // S_BOSS_RUN8 536
    {SPR_BOSS, 4, 8, A_FaceTarget, S_BOSS_ATK2},  // S_BOSS_ATK1 537
    {SPR_BOSS, 5, 8, A_FaceTarget, S_BOSS_ATK3},  // S_BOSS_ATK2 538
    {SPR_BOSS, 6, 8, A_BruisAttack, S_BOSS_RUN1},  // S_BOSS_ATK3 539
    {SPR_BOSS, 7, 2, {}, S_BOSS_PAIN2},  // S_BOSS_PAIN 540
    {SPR_BOSS, 7, 2, A_Pain, S_BOSS_RUN1},  // S_BOSS_PAIN2 541
    {SPR_BOSS, 8, 8, {}, S_BOSS_DIE2},  // S_BOSS_DIE1 542
    {SPR_BOSS, 9, 8, A_Scream, S_BOSS_DIE3},  // S_BOSS_DIE2 543
    {SPR_BOSS, 10, 8, {}, S_BOSS_DIE4},  // S_BOSS_DIE3 544
    {SPR_BOSS, 11, 8, A_Fall, S_BOSS_DIE5},  // S_BOSS_DIE4 545
    {SPR_BOSS, 12, 8, {}, S_BOSS_DIE6},  // S_BOSS_DIE5 546
    {SPR_BOSS, 13, 8, {}, S_BOSS_DIE7},  // S_BOSS_DIE6 547
    {SPR_BOSS, 14, -1, A_BossDeath, S_NULL},  // S_BOSS_DIE7 548
    {SPR_BOSS, 14, 8, {}, S_BOSS_RAISE2},  // S_BOSS_RAISE1 549
    {SPR_BOSS, 13, 8, {}, S_BOSS_RAISE3},  // S_BOSS_RAISE2 550
    {SPR_BOSS, 12, 8, {}, S_BOSS_RAISE4},  // S_BOSS_RAISE3 551
    {SPR_BOSS, 11, 8, {}, S_BOSS_RAISE5},  // S_BOSS_RAISE4 552
    {SPR_BOSS, 10, 8, {}, S_BOSS_RAISE6},  // S_BOSS_RAISE5 553
    {SPR_BOSS, 9, 8, {}, S_BOSS_RAISE7},  // S_BOSS_RAISE6 554
    {SPR_BOSS, 8, 8, {}, S_BOSS_RUN1},  // S_BOSS_RAISE7 555
    {SPR_BOS2, 0, 10, A_Look, S_BOS2_STND2},  // S_BOS2_STND 556
    {SPR_BOS2, 1, 10, A_Look, S_BOS2_STND},  // S_BOS2_STND2 557
    {SPR_BOS2, 0, 3, A_Chase, S_BOS2_RUN2},  // S_BOS2_RUN1 558
    {SPR_BOS2, 0, 3, A_Chase, S_BOS2_RUN3},  // S_BOS2_RUN2 559
    {SPR_BOS2, 1, 3, A_Chase, S_BOS2_RUN4},  // S_BOS2_RUN3 560
    {SPR_BOS2, 1, 3, A_Chase, S_BOS2_RUN5},  // S_BOS2_RUN4 561
    {SPR_BOS2, 2, 3, A_Chase, S_BOS2_RUN6},  // S_BOS2_RUN5 562
    {SPR_BOS2, 2, 3, A_Chase, S_BOS2_RUN7},  // S_BOS2_RUN6 563
    {SPR_BOS2, 3, 3, A_Chase, S_BOS2_RUN8},  // S_BOS2_RUN7 564
    {SPR_BOS2, 3, 3, A_Chase, S_BOS2_RUN1},  // S_BOS2_RUN8 565
    {SPR_BOS2, 4, 8, A_FaceTarget, S_BOS2_ATK2},  // S_BOS2_ATK1 566
    {SPR_BOS2, 5, 8, A_FaceTarget, S_BOS2_ATK3},  // S_BOS2_ATK2 567
    {SPR_BOS2, 6, 8, A_BruisAttack, S_BOS2_RUN1},  // S_BOS2_ATK3 568
    {SPR_BOS2, 7, 2, {}, S_BOS2_PAIN2},  // S_BOS2_PAIN 569
    {SPR_BOS2, 7, 2, A_Pain, S_BOS2_RUN1},  // S_BOS2_PAIN2 570
    {SPR_BOS2, 8, 8, {}, S_BOS2_DIE2},  // S_BOS2_DIE1 571
    {SPR_BOS2, 9, 8, A_Scream, S_BOS2_DIE3},  // S_BOS2_DIE2 572
    {SPR_BOS2, 10, 8, {}, S_BOS2_DIE4},  // S_BOS2_DIE3 573
    {SPR_BOS2, 11, 8, A_Fall, S_BOS2_DIE5},  // S_BOS2_DIE4 574
    {SPR_BOS2, 12, 8, {}, S_BOS2_DIE6},  // S_BOS2_DIE5 575
    {SPR_BOS2, 13, 8, {}, S_BOS2_DIE7},  // S_BOS2_DIE6 576
    {SPR_BOS2, 14, -1, {}, S_NULL},  // S_BOS2_DIE7 577
    {SPR_BOS2, 14, 8, {}, S_BOS2_RAISE2},  // S_BOS2_RAISE1 578
    {SPR_BOS2, 13, 8, {}, S_BOS2_RAISE3},  // S_BOS2_RAISE2 579
    {SPR_BOS2, 12, 8, {}, S_BOS2_RAISE4},  // S_BOS2_RAISE3 580
    {SPR_BOS2, 11, 8, {}, S_BOS2_RAISE5},  // S_BOS2_RAISE4 581
    {SPR_BOS2, 10, 8, {}, S_BOS2_RAISE6},  // S_BOS2_RAISE5 582
    {SPR_BOS2, 9, 8, {}, S_BOS2_RAISE7},  // S_BOS2_RAISE6 583
    {SPR_BOS2, 8, 8, {}, S_BOS2_RUN1},  // S_BOS2_RAISE7 584
    {SPR_SKUL, BR | 0, 10, A_Look, S_SKULL_STND2},  // S_SKULL_STND 585
    {SPR_SKUL, BR | 1, 10, A_Look, S_SKULL_STND},  // S_SKULL_STND2 586
    {SPR_SKUL, BR | 0, 6, A_Chase, S_SKULL_RUN2},  // S_SKULL_RUN1 587
    {SPR_SKUL, BR | 1, 6, A_Chase, S_SKULL_RUN1},  // S_SKULL_RUN2 588
    {SPR_SKUL, BR | 2, 10, A_FaceTarget, S_SKULL_ATK2},  // S_SKULL_ATK1 589
    {SPR_SKUL, BR | 3, 4, A_SkullAttack, S_SKULL_ATK3},  // S_SKULL_ATK2 590
    {SPR_SKUL, BR | 2, 4, {}, S_SKULL_ATK4},  // S_SKULL_ATK3 591
    {SPR_SKUL, BR | 3, 4, {}, S_SKULL_ATK3},  // S_SKULL_ATK4 592
    {SPR_SKUL, BR | 4, 3, {}, S_SKULL_PAIN2},  // S_SKULL_PAIN 593
    {SPR_SKUL, BR | 4, 3, A_Pain, S_SKULL_RUN1},  // S_SKULL_PAIN2 594
    {SPR_SKUL, BR | 5, 6, {}, S_SKULL_DIE2},  // S_SKULL_DIE1 595
    {SPR_SKUL, BR | 6, 6, A_Scream, S_SKULL_DIE3},  // S_SKULL_DIE2 596
    {SPR_SKUL, BR | 7, 6, {}, S_SKULL_DIE4},  // S_SKULL_DIE3 597
    {SPR_SKUL, BR | 8, 6, A_Fall, S_SKULL_DIE5},  // S_SKULL_DIE4 598
    {SPR_SKUL, 9, 6, {}, S_SKULL_DIE6},  // S_SKULL_DIE5 599
    {SPR_SKUL, 10, 6, {}, S_NULL},  // S_SKULL_DIE6 600
    {SPR_SPID, 0, 10, A_Look, S_SPID_STND2},  // S_SPID_STND 601
    {SPR_SPID, 1, 10, A_Look, S_SPID_STND},  // S_SPID_STND2 602
    {SPR_SPID, 0, 3, A_Metal, S_SPID_RUN2},  // S_SPID_RUN1 603
    {SPR_SPID, 0, 3, A_Chase, S_SPID_RUN3},  // S_SPID_RUN2 604
    {SPR_SPID, 1, 3, A_Chase, S_SPID_RUN4},  // S_SPID_RUN3 605
    {SPR_SPID, 1, 3, A_Chase, S_SPID_RUN5},  // S_SPID_RUN4 606
    {SPR_SPID, 2, 3, A_Metal, S_SPID_RUN6},  // S_SPID_RUN5 607
    {SPR_SPID, 2, 3, A_Chase, S_SPID_RUN7},  // S_SPID_RUN6 608
    {SPR_SPID, 3, 3, A_Chase, S_SPID_RUN8},  // S_SPID_RUN7 609
    {SPR_SPID, 3, 3, A_Chase, S_SPID_RUN9},  // S_SPID_RUN8 610
    {SPR_SPID, 4, 3, A_Metal, S_SPID_RUN10},  // S_SPID_RUN9 611
    {SPR_SPID, 4, 3, A_Chase, S_SPID_RUN11},  // S_SPID_RUN10 612
    {SPR_SPID, 5, 3, A_Chase, S_SPID_RUN12},  // S_SPID_RUN11 613
    {SPR_SPID, 5, 3, A_Chase, S_SPID_RUN1},  // S_SPID_RUN12 614
    {SPR_SPID, BR | 0, 20, A_FaceTarget, S_SPID_ATK2},  // S_SPID_ATK1 615
    {SPR_SPID, BR | 6, 4, A_SPosAttack, S_SPID_ATK3},  // S_SPID_ATK2 616
    {SPR_SPID, BR | 7, 4, A_SPosAttack, S_SPID_ATK4},  // S_SPID_ATK3 617
    {SPR_SPID, BR | 7, 1, A_SpidRefire, S_SPID_ATK2},  // S_SPID_ATK4 618
    {SPR_SPID, 8, 3, {}, S_SPID_PAIN2},  // S_SPID_PAIN 619
    {SPR_SPID, 8, 3, A_Pain, S_SPID_RUN1},  // S_SPID_PAIN2 620
    {SPR_SPID, 9, 20, A_Scream, S_SPID_DIE2},  // S_SPID_DIE1 621
    {SPR_SPID, 10, 10, A_Fall, S_SPID_DIE3},  // S_SPID_DIE2 622
    {SPR_SPID, 11, 10, {}, S_SPID_DIE4},  // S_SPID_DIE3 623
    {SPR_SPID, 12, 10, {}, S_SPID_DIE5},  // S_SPID_DIE4 624
    {SPR_SPID, 13, 10, {}, S_SPID_DIE6},  // S_SPID_DIE5 625
    {SPR_SPID, 14, 10, {}, S_SPID_DIE7},  // S_SPID_DIE6 626
    {SPR_SPID, 15, 10, {}, S_SPID_DIE8},  // S_SPID_DIE7 627
    {SPR_SPID, 16, 10, {}, S_SPID_DIE9},  // S_SPID_DIE8 628
    {SPR_SPID, 17, 10, {}, S_SPID_DIE10},  // S_SPID_DIE9 629
    {SPR_SPID, 18, 30, {}, S_SPID_DIE11},  // S_SPID_DIE10 630
    {SPR_SPID, 18, -1, A_BossDeath, S_NULL},  // S_SPID_DIE11 631
    {SPR_BSPI, 0, 10, A_Look, S_BSPI_STND2},  // S_BSPI_STND 632
    {SPR_BSPI, 1, 10, A_Look, S_BSPI_STND},  // S_BSPI_STND2 633
    {SPR_BSPI, 0, 20, {}, S_BSPI_RUN1},  // S_BSPI_SIGHT 634
    {SPR_BSPI, 0, 3, A_BabyMetal, S_BSPI_RUN2},  // S_BSPI_RUN1 635
    {SPR_BSPI, 0, 3, A_Chase, S_BSPI_RUN3},  // S_BSPI_RUN2 636
    {SPR_BSPI, 1, 3, A_Chase, S_BSPI_RUN4},  // S_BSPI_RUN3 637
    {SPR_BSPI, 1, 3, A_Chase, S_BSPI_RUN5},  // S_BSPI_RUN4 638
    {SPR_BSPI, 2, 3, A_Chase, S_BSPI_RUN6},  // S_BSPI_RUN5 639
    {SPR_BSPI, 2, 3, A_Chase, S_BSPI_RUN7},  // S_BSPI_RUN6 640
    {SPR_BSPI, 3, 3, A_BabyMetal, S_BSPI_RUN8},  // S_BSPI_RUN7 641
    {SPR_BSPI, 3, 3, A_Chase, S_BSPI_RUN9},  // S_BSPI_RUN8 642
    {SPR_BSPI, 4, 3, A_Chase, S_BSPI_RUN10},  // S_BSPI_RUN9 643
    {SPR_BSPI, 4, 3, A_Chase, S_BSPI_RUN11},  // S_BSPI_RUN10 644
    {SPR_BSPI, 5, 3, A_Chase, S_BSPI_RUN12},  // S_BSPI_RUN11 645
    {SPR_BSPI, 5, 3, A_Chase, S_BSPI_RUN1},  // S_BSPI_RUN12 646
    {SPR_BSPI, BR | 0, 20, A_FaceTarget, S_BSPI_ATK2},  // S_BSPI_ATK1 647
    {SPR_BSPI, BR | 6, 4, A_BspiAttack, S_BSPI_ATK3},  // S_BSPI_ATK2 648
    {SPR_BSPI, BR | 7, 4, {}, S_BSPI_ATK4},  // S_BSPI_ATK3 649
    {SPR_BSPI, BR | 7, 1, A_SpidRefire, S_BSPI_ATK2},  // S_BSPI_ATK4 650
    {SPR_BSPI, 8, 3, {}, S_BSPI_PAIN2},  // S_BSPI_PAIN 651
    {SPR_BSPI, 8, 3, A_Pain, S_BSPI_RUN1},  // S_BSPI_PAIN2 652
    {SPR_BSPI, 9, 20, A_Scream, S_BSPI_DIE2},  // S_BSPI_DIE1 653
    {SPR_BSPI, 10, 7, A_Fall, S_BSPI_DIE3},  // S_BSPI_DIE2 654
    {SPR_BSPI, 11, 7, {}, S_BSPI_DIE4},  // S_BSPI_DIE3 655
    {SPR_BSPI, 12, 7, {}, S_BSPI_DIE5},  // S_BSPI_DIE4 656
    {SPR_BSPI, 13, 7, {}, S_BSPI_DIE6},  // S_BSPI_DIE5 657
    {SPR_BSPI, 14, 7, {}, S_BSPI_DIE7},  // S_BSPI_DIE6 658
    {SPR_BSPI, 15, -1, A_BossDeath, S_NULL},  // S_BSPI_DIE7 659
    {SPR_BSPI, 15, 5, {}, S_BSPI_RAISE2},  // S_BSPI_RAISE1 660
    {SPR_BSPI, 14, 5, {}, S_BSPI_RAISE3},  // S_BSPI_RAISE2 661
    {SPR_BSPI, 13, 5, {}, S_BSPI_RAISE4},  // S_BSPI_RAISE3 662
    {SPR_BSPI, 12, 5, {}, S_BSPI_RAISE5},  // S_BSPI_RAISE4 663
    {SPR_BSPI, 11, 5, {}, S_BSPI_RAISE6},  // S_BSPI_RAISE5 664
    {SPR_BSPI, 10, 5, {}, S_BSPI_RAISE7},  // S_BSPI_RAISE6 665
    {SPR_BSPI, 9, 5, {}, S_BSPI_RUN1},  // S_BSPI_RAISE7 666
    {SPR_APLS, BR | 0, 5, {}, S_ARACH_PLAZ2},  // S_ARACH_PLAZ 667
    {SPR_APLS, BR | 1, 5, {}, S_ARACH_PLAZ},  // S_ARACH_PLAZ2 668
    {SPR_APBX, BR | 0, 5, {}, S_ARACH_PLEX2},  // S_ARACH_PLEX 669
    {SPR_APBX, BR | 1, 5, {}, S_ARACH_PLEX3},  // S_ARACH_PLEX2 670
    {SPR_APBX, BR | 2, 5, {}, S_ARACH_PLEX4},  // S_ARACH_PLEX3 671
    {SPR_APBX, BR | 3, 5, {}, S_ARACH_PLEX5},  // S_ARACH_PLEX4 672
    {SPR_APBX, BR | 4, 5, {}, S_NULL},  // S_ARACH_PLEX5 673
    {SPR_CYBR, 0, 10, A_Look, S_CYBER_STND2},  // S_CYBER_STND 674
    {SPR_CYBR, 1, 10, A_Look, S_CYBER_STND},  // S_CYBER_STND2 675
    {SPR_CYBR, 0, 3, A_Hoof, S_CYBER_RUN2},  // S_CYBER_RUN1 676
    {SPR_CYBR, 0, 3, A_Chase, S_CYBER_RUN3},  // S_CYBER_RUN2 677
    {SPR_CYBR, 1, 3, A_Chase, S_CYBER_RUN4},  // S_CYBER_RUN3 678
    {SPR_CYBR, 1, 3, A_Chase, S_CYBER_RUN5},  // S_CYBER_RUN4 679
    {SPR_CYBR, 2, 3, A_Chase, S_CYBER_RUN6},  // S_CYBER_RUN5 680
    {SPR_CYBR, 2, 3, A_Chase, S_CYBER_RUN7},  // S_CYBER_RUN6 681
    {SPR_CYBR, 3, 3, A_Metal, S_CYBER_RUN8},  // S_CYBER_RUN7 682
    {SPR_CYBR, 3, 3, A_Chase, S_CYBER_RUN1},  // S_CYBER_RUN8 683
    {SPR_CYBR, 4, 6, A_FaceTarget, S_CYBER_ATK2},  // S_CYBER_ATK1 684
    {SPR_CYBR, 5, 12, A_CyberAttack, S_CYBER_ATK3},  // S_CYBER_ATK2 685
    {SPR_CYBR, 4, 12, A_FaceTarget, S_CYBER_ATK4},  // S_CYBER_ATK3 686
    {SPR_CYBR, 5, 12, A_CyberAttack, S_CYBER_ATK5},  // S_CYBER_ATK4 687
    {SPR_CYBR, 4, 12, A_FaceTarget, S_CYBER_ATK6},  // S_CYBER_ATK5 688
    {SPR_CYBR, 5, 12, A_CyberAttack, S_CYBER_RUN1},  // S_CYBER_ATK6 689
    {SPR_CYBR, 6, 10, A_Pain, S_CYBER_RUN1},  // S_CYBER_PAIN 690
    {SPR_CYBR, 7, 10, {}, S_CYBER_DIE2},  // S_CYBER_DIE1 691
    {SPR_CYBR, 8, 10, A_Scream, S_CYBER_DIE3},  // S_CYBER_DIE2 692
    {SPR_CYBR, 9, 10, {}, S_CYBER_DIE4},  // S_CYBER_DIE3 693
    {SPR_CYBR, 10, 10, {}, S_CYBER_DIE5},  // S_CYBER_DIE4 694
    {SPR_CYBR, 11, 10, {}, S_CYBER_DIE6},  // S_CYBER_DIE5 695
    {SPR_CYBR, 12, 10, A_Fall, S_CYBER_DIE7},  // S_CYBER_DIE6 696
    {SPR_CYBR, 13, 10, {}, S_CYBER_DIE8},  // S_CYBER_DIE7 697
    {SPR_CYBR, 14, 10, {}, S_CYBER_DIE9},  // S_CYBER_DIE8 698
    {SPR_CYBR, 15, 30, {}, S_CYBER_DIE10},  // S_CYBER_DIE9 699
    {SPR_CYBR, 15, -1, A_BossDeath, S_NULL},  // S_CYBER_DIE10 700
    {SPR_PAIN, 0, 10, A_Look, S_PAIN_STND},  // S_PAIN_STND 701
    {SPR_PAIN, 0, 3, A_Chase, S_PAIN_RUN2},  // S_PAIN_RUN1 702
    {SPR_PAIN, 0, 3, A_Chase, S_PAIN_RUN3},  // S_PAIN_RUN2 703
    {SPR_PAIN, 1, 3, A_Chase, S_PAIN_RUN4},  // S_PAIN_RUN3 704
    {SPR_PAIN, 1, 3, A_Chase, S_PAIN_RUN5},  // S_PAIN_RUN4 705
    {SPR_PAIN, 2, 3, A_Chase, S_PAIN_RUN6},  // S_PAIN_RUN5 706
    {SPR_PAIN, 2, 3, A_Chase, S_PAIN_RUN1},  // S_PAIN_RUN6 707
    {SPR_PAIN, 3, 5, A_FaceTarget, S_PAIN_ATK2},  // S_PAIN_ATK1 708
    {SPR_PAIN, 4, 5, A_FaceTarget, S_PAIN_ATK3},  // S_PAIN_ATK2 709
    {SPR_PAIN, BR | 5, 5, A_FaceTarget, S_PAIN_ATK4},  // S_PAIN_ATK3 710
    {SPR_PAIN, BR | 5, 0, A_PainAttack, S_PAIN_RUN1},  // S_PAIN_ATK4 711
    {SPR_PAIN, 6, 6, {}, S_PAIN_PAIN2},  // S_PAIN_PAIN 712
    {SPR_PAIN, 6, 6, A_Pain, S_PAIN_RUN1},  // S_PAIN_PAIN2 713
    {SPR_PAIN, BR | 7, 8, {}, S_PAIN_DIE2},  // S_PAIN_DIE1 714
    {SPR_PAIN, BR | 8, 8, A_Scream, S_PAIN_DIE3},  // S_PAIN_DIE2 715
    {SPR_PAIN, BR | 9, 8, {}, S_PAIN_DIE4},  // S_PAIN_DIE3 716
    {SPR_PAIN, BR | 10, 8, {}, S_PAIN_DIE5},  // S_PAIN_DIE4 717
    {SPR_PAIN, BR | 11, 8, A_PainDie, S_PAIN_DIE6},  // S_PAIN_DIE5 718
    {SPR_PAIN, BR | 12, 8, {}, S_NULL},  // S_PAIN_DIE6 719
    {SPR_PAIN, 12, 8, {}, S_PAIN_RAISE2},  // S_PAIN_RAISE1 720
    {SPR_PAIN, 11, 8, {}, S_PAIN_RAISE3},  // S_PAIN_RAISE2 721
    {SPR_PAIN, 10, 8, {}, S_PAIN_RAISE4},  // S_PAIN_RAISE3 722
    {SPR_PAIN, 9, 8, {}, S_PAIN_RAISE5},  // S_PAIN_RAISE4 723
    {SPR_PAIN, 8, 8, {}, S_PAIN_RAISE6},  // S_PAIN_RAISE5 724
    {SPR_PAIN, 7, 8, {}, S_PAIN_RUN1},  // S_PAIN_RAISE6 725
    {SPR_SSZV, 0, 10, A_Look, S_SSZV_STND2},  // S_SSZV_STND 726
    {SPR_SSZV, 1, 10, A_Look, S_SSZV_STND},  // S_SSZV_STND2 727
    {SPR_SSZV, 0, 3, A_Chase, S_SSZV_RUN2},  // S_SSZV_RUN1 728
    {SPR_SSZV, 0, 3, A_Chase, S_SSZV_RUN3},  // S_SSZV_RUN2 729
    {SPR_SSZV, 1, 3, A_Chase, S_SSZV_RUN4},  // S_SSZV_RUN3 730
    {SPR_SSZV, 1, 3, A_Chase, S_SSZV_RUN5},  // S_SSZV_RUN4 731
    {SPR_SSZV, 2, 3, A_Chase, S_SSZV_RUN6},  // S_SSZV_RUN5 732
    {SPR_SSZV, 2, 3, A_Chase, S_SSZV_RUN7},  // S_SSZV_RUN6 733
    {SPR_SSZV, 3, 3, A_Chase, S_SSZV_RUN8},  // S_SSZV_RUN7 734
    {SPR_SSZV, 3, 3, A_Chase, S_SSZV_RUN1},  // S_SSZV_RUN8 735
    {SPR_SSZV, 4, 10, A_FaceTarget, S_SSZV_ATK2},  // S_SSZV_ATK1 736
    {SPR_SSZV, 5, 10, A_FaceTarget, S_SSZV_ATK3},  // S_SSZV_ATK2 737
    {SPR_SSZV, BR | 6, 4, A_CPosAttack, S_SSZV_ATK4},  // S_SSZV_ATK3 738
    {SPR_SSZV, 5, 6, A_FaceTarget, S_SSZV_ATK5},  // S_SSZV_ATK4 739
    {SPR_SSZV, BR | 6, 4, A_CPosAttack, S_SSZV_ATK6},  // S_SSZV_ATK5 740
    {SPR_SSZV, 5, 1, A_CPosRefire, S_SSZV_ATK2},  // S_SSZV_ATK6 741
    {SPR_SSZV, 7, 3, {}, S_SSZV_PAIN2},  // S_SSZV_PAIN 742
    {SPR_SSZV, 7, 3, A_Pain, S_SSZV_RUN1},  // S_SSZV_PAIN2 743
    {SPR_SSZV, 8, 5, {}, S_SSZV_DIE2},  // S_SSZV_DIE1 744
    {SPR_SSZV, 9, 5, A_Scream, S_SSZV_DIE3},  // S_SSZV_DIE2 745
    {SPR_SSZV, 10, 5, A_Fall, S_SSZV_DIE4},  // S_SSZV_DIE3 746
    {SPR_SSZV, 11, 5, {}, S_SSZV_DIE5},  // S_SSZV_DIE4 747
    {SPR_SSZV, 12, -1, {}, S_NULL},  // S_SSZV_DIE5 748
    {SPR_SSZV, 13, 5, {}, S_SSZV_XDIE2},  // S_SSZV_XDIE1 749
    {SPR_SSZV, 14, 5, A_XScream, S_SSZV_XDIE3},  // S_SSZV_XDIE2 750
    {SPR_SSZV, 15, 5, A_Fall, S_SSZV_XDIE4},  // S_SSZV_XDIE3 751
    {SPR_SSZV, 16, 5, {}, S_SSZV_XDIE5},  // S_SSZV_XDIE4 752
    {SPR_SSZV, 17, 5, {}, S_SSZV_XDIE6},  // S_SSZV_XDIE5 753
    {SPR_SSZV, 18, 5, {}, S_SSZV_XDIE7},  // S_SSZV_XDIE6 754
    {SPR_SSZV, 19, 5, {}, S_SSZV_XDIE8},  // S_SSZV_XDIE7 755
    {SPR_SSZV, 20, 5, {}, S_SSZV_XDIE9},  // S_SSZV_XDIE8 756
    {SPR_SSZV, 21, -1, {}, S_NULL},  // S_SSZV_XDIE9 757
    {SPR_SSZV, 12, 5, {}, S_SSZV_RAISE2},  // S_SSZV_RAISE1 758
    {SPR_SSZV, 11, 5, {}, S_SSZV_RAISE3},  // S_SSZV_RAISE2 759
    {SPR_SSZV, 10, 5, {}, S_SSZV_RAISE4},  // S_SSZV_RAISE3 760
    {SPR_SSZV, 9, 5, {}, S_SSZV_RAISE5},  // S_SSZV_RAISE4 761
    {SPR_SSZV, 8, 5, {}, S_SSZV_RUN1},  // S_SSZV_RAISE5 762
    {SPR_MIRK, 0, -1, {}, S_MIRKSTND},  // S_MIRKSTND 763
    {SPR_MIRK, 0, 6, {}, S_MIRK2},  // S_MIRK1 764
    {SPR_MIRK, 1, 6, {}, S_MIRK3},  // S_MIRK2 765
    {SPR_MIRK, 2, 6, A_Scream, S_MIRK4},  // S_MIRK3 766
    {SPR_MIRK, 3, 6, {}, S_MIRK5},  // S_MIRK4 767
    {SPR_MIRK, 4, 6, {}, S_MIRK6},  // S_MIRK5 768
    {SPR_MIRK, 5, 6, {}, S_MIRK7},  // S_MIRK6 769
    {SPR_MIRK, 6, 6, {}, S_MIRK8},  // S_MIRK7 770
    {SPR_MIRK, 7, 6, {}, S_MIRK9},  // S_MIRK8 771
    {SPR_MIRK, 8, 6, {}, S_MIRK10},  // S_MIRK9 772
    {SPR_MIRK, 9, 6, {}, S_MIRK11},  // S_MIRK10 773
    {SPR_MIRK, 10, 6, A_MirkDie, S_MIRK12},  // S_MIRK11 774
    {SPR_MIRK, 11, -1, {}, S_NULL},  // S_MIRK12 775
    {SPR_MIRK, 12, 4, {}, S_MIRKPAIN2},  // S_MIRKPAIN 776
    {SPR_MIRK, 12, 8, A_Pain, S_MIRKSTND},  // S_MIRKPAIN2 777
    {SPR_BBRN, 0, -1, {}, S_NULL},  // S_BRAIN 778
    {SPR_BBRN, 1, 36, A_BrainPain, S_BRAIN},  // S_BRAIN_PAIN 779
    {SPR_BBRN, 0, 100, A_BrainScream, S_BRAIN_DIE2},  // S_BRAIN_DIE1 780
    {SPR_BBRN, 0, 10, {}, S_BRAIN_DIE3},  // S_BRAIN_DIE2 781
    {SPR_BBRN, 0, 10, {}, S_BRAIN_DIE4},  // S_BRAIN_DIE3 782
    {SPR_BBRN, 0, -1, A_BrainDie, S_NULL},  // S_BRAIN_DIE4 783
    {SPR_SSZV, 0, 10, A_Look, S_BRAINEYE},  // S_BRAINEYE 784
    {SPR_SSZV, 0, 181, A_BrainAwake, S_BRAINEYE1},  // S_BRAINEYESEE 785
    {SPR_SSZV, 0, 150, A_BrainSpit, S_BRAINEYE1},  // S_BRAINEYE1 786
    {SPR_BOSF, BR | 0, 3, A_SpawnSound, S_SPAWN2},  // S_SPAWN1 787
    {SPR_BOSF, BR | 1, 3, A_SpawnFly, S_SPAWN3},  // S_SPAWN2 788
    {SPR_BOSF, BR | 2, 3, A_SpawnFly, S_SPAWN4},  // S_SPAWN3 789
    {SPR_BOSF, BR | 3, 3, A_SpawnFly, S_SPAWN1},  // S_SPAWN4 790
    {SPR_FIRE, BR | 0, 4, A_Fire, S_SPAWNFIRE2},  // S_SPAWNFIRE1 791
    {SPR_FIRE, BR | 1, 4, A_Fire, S_SPAWNFIRE3},  // S_SPAWNFIRE2 792
    {SPR_FIRE, BR | 2, 4, A_Fire, S_SPAWNFIRE4},  // S_SPAWNFIRE3 793
    {SPR_FIRE, BR | 3, 4, A_Fire, S_SPAWNFIRE5},  // S_SPAWNFIRE4 794
    {SPR_FIRE, BR | 4, 4, A_Fire, S_SPAWNFIRE6},  // S_SPAWNFIRE5 795
    {SPR_FIRE, BR | 5, 4, A_Fire, S_SPAWNFIRE7},  // S_SPAWNFIRE6 796
    {SPR_FIRE, BR | 6, 4, A_Fire, S_SPAWNFIRE8},  // S_SPAWNFIRE7 797
    {SPR_FIRE, BR | 7, 4, A_Fire, S_NULL},  // S_SPAWNFIRE8 798
    {SPR_MISL, BR | 1, 10, {}, S_BRAINEXPLODE2},  // S_BRAINEXPLODE1 799
    {SPR_MISL, BR | 2, 10, {}, S_BRAINEXPLODE3},  // S_BRAINEXPLODE2 800
    {SPR_MISL, BR | 3, 10, A_BrainExplode, S_NULL},  // S_BRAINEXPLODE3 801
    {SPR_ARM1, 0, 6, {}, S_ARM1A},  // S_ARM1 802
    {SPR_ARM1, BR | 1, 7, {}, S_ARM1},  // S_ARM1A 803
    {SPR_ARM2, 0, 6, {}, S_ARM2A},  // S_ARM2 804
    {SPR_ARM2, BR | 1, 6, {}, S_ARM2},  // S_ARM2A 805
    {SPR_BAR1, 0, 6, {}, S_BAR2},  // S_BAR1 806
    {SPR_BAR1, 1, 6, {}, S_BAR1},  // S_BAR2 807
    {SPR_BEXP, BR | 0, 5, {}, S_BEXP2},  // S_BEXP 808
    {SPR_BEXP, BR | 1, 5, A_Scream, S_BEXP3},  // S_BEXP2 809
    {SPR_BEXP, BR | 2, 5, {}, S_BEXP4},  // S_BEXP3 810
    {SPR_BEXP, BR | 3, 10, A_Explode, S_BEXP5},  // S_BEXP4 811
    {SPR_BEXP, BR | 4, 10, {}, S_NULL},  // S_BEXP5 812
    {SPR_FCAN, BR | 0, 4, {}, S_BBAR2},  // S_BBAR1 813
    {SPR_FCAN, BR | 1, 4, {}, S_BBAR3},  // S_BBAR2 814
    {SPR_FCAN, BR | 2, 4, {}, S_BBAR1},  // S_BBAR3 815
    {SPR_BON1, 0, 6, {}, S_BON1A},  // S_BON1 816
    {SPR_BON1, 1, 6, {}, S_BON1B},  // S_BON1A 817
    {SPR_BON1, 2, 6, {}, S_BON1C},  // S_BON1B 818
    {SPR_BON1, 3, 6, {}, S_BON1D},  // S_BON1C 819
    {SPR_BON1, 2, 6, {}, S_BON1E},  // S_BON1D 820
    {SPR_BON1, 1, 6, {}, S_BON1},  // S_BON1E 821
    {SPR_BON2, 0, 6, {}, S_BON2A},  // S_BON2 822
    {SPR_BON2, 1, 6, {}, S_BON2B},  // S_BON2A 823
    {SPR_BON2, 2, 6, {}, S_BON2C},  // S_BON2B 824
    {SPR_BON2, 3, 6, {}, S_BON2D},  // S_BON2C 825
    {SPR_BON2, 2, 6, {}, S_BON2E},  // S_BON2D 826
    {SPR_BON2, 1, 6, {}, S_BON2},  // S_BON2E 827
    {SPR_BKEY, 0, 10, {}, S_BKEY2},  // S_BKEY 828
    {SPR_BKEY, BR | 1, 10, {}, S_BKEY},  // S_BKEY2 829
    {SPR_RKEY, 0, 10, {}, S_RKEY2},  // S_RKEY 830
    {SPR_RKEY, BR | 1, 10, {}, S_RKEY},  // S_RKEY2 831
    {SPR_YKEY, 0, 10, {}, S_YKEY2},  // S_YKEY 832
    {SPR_YKEY, BR | 1, 10, {}, S_YKEY},  // S_YKEY2 833
    {SPR_BSKU, 0, 10, {}, S_BSKULL2},  // S_BSKULL 834
    {SPR_BSKU, BR | 1, 10, {}, S_BSKULL},  // S_BSKULL2 835
    {SPR_RSKU, 0, 10, {}, S_RSKULL2},  // S_RSKULL 836
    {SPR_RSKU, BR | 1, 10, {}, S_RSKULL},  // S_RSKULL2 837
    {SPR_YSKU, 0, 10, {}, S_YSKULL2},  // S_YSKULL 838
    {SPR_YSKU, BR | 1, 10, {}, S_YSKULL},  // S_YSKULL2 839
    {SPR_STIM, 0, -1, {}, S_NULL},  // S_STIM 840
    {SPR_MEDI, 0, -1, {}, S_NULL},  // S_MEDI 841
    {SPR_SOUL, BR | 0, 6, {}, S_SOUL2},  // S_SOUL 842
    {SPR_SOUL, BR | 1, 6, {}, S_SOUL3},  // S_SOUL2 843
    {SPR_SOUL, BR | 2, 6, {}, S_SOUL4},  // S_SOUL3 844
    {SPR_SOUL, BR | 3, 6, {}, S_SOUL5},  // S_SOUL4 845
    {SPR_SOUL, BR | 2, 6, {}, S_SOUL6},  // S_SOUL5 846
    {SPR_SOUL, BR | 1, 6, {}, S_SOUL},  // S_SOUL6 847
    {SPR_PINV, BR | 0, 6, {}, S_PINV2},  // S_PINV 848
    {SPR_PINV, BR | 1, 6, {}, S_PINV3},  // S_PINV2 849
    {SPR_PINV, BR | 2, 6, {}, S_PINV4},  // S_PINV3 850
    {SPR_PINV, BR | 3, 6, {}, S_PINV},  // S_PINV4 851
    {SPR_PSTR, BR | 0, -1, {}, S_NULL},  // S_PSTR 852
    {SPR_PINS, BR | 0, 6, {}, S_PINS2},  // S_PINS 853
    {SPR_PINS, BR | 1, 6, {}, S_PINS3},  // S_PINS2 854
    {SPR_PINS, BR | 2, 6, {}, S_PINS4},  // S_PINS3 855
    {SPR_PINS, BR | 3, 6, {}, S_PINS},  // S_PINS4 856
    {SPR_MEGA, BR | 0, 6, {}, S_MEGA2},  // S_MEGA 857
    {SPR_MEGA, BR | 1, 6, {}, S_MEGA3},  // S_MEGA2 858
    {SPR_MEGA, BR | 2, 6, {}, S_MEGA4},  // S_MEGA3 859
    {SPR_MEGA, BR | 3, 6, {}, S_MEGA},  // S_MEGA4 860
    {SPR_SUIT, BR | 0, -1, {}, S_NULL},  // S_SUIT 861
    {SPR_PMAP, BR | 0, 6, {}, S_PMAP2},  // S_PMAP 862
    {SPR_PMAP, BR | 1, 6, {}, S_PMAP3},  // S_PMAP2 863
    {SPR_PMAP, BR | 2, 6, {}, S_PMAP4},  // S_PMAP3 864
    {SPR_PMAP, BR | 3, 6, {}, S_PMAP5},  // S_PMAP4 865
    {SPR_PMAP, BR | 2, 6, {}, S_PMAP6},  // S_PMAP5 866
    {SPR_PMAP, BR | 1, 6, {}, S_PMAP},  // S_PMAP6 867
    {SPR_PVIS, BR | 0, 6, {}, S_PVIS2},  // S_PVIS 868
    {SPR_PVIS, 1, 6, {}, S_PVIS},  // S_PVIS2 869
    {SPR_CLIP, 0, -1, {}, S_NULL},  // S_CLIP 870
    {SPR_AMMO, 0, -1, {}, S_NULL},  // S_AMMO 871
    {SPR_ROCK, 0, -1, {}, S_NULL},  // S_ROCK 872
    {SPR_BROK, 0, -1, {}, S_NULL},  // S_BROK 873
    {SPR_CELL, 0, -1, {}, S_NULL},  // S_CELL 874
    {SPR_CELP, 0, -1, {}, S_NULL},  // S_CELP 875
    {SPR_SHEL, 0, -1, {}, S_NULL},  // S_SHEL 876
    {SPR_SBOX, 0, -1, {}, S_NULL},  // S_SBOX 877
    {SPR_BPAK, 0, -1, {}, S_NULL},  // S_BPAK 878
    {SPR_BFUG, 0, -1, {}, S_NULL},  // S_BFUG 879
    {SPR_MGUN, 0, -1, {}, S_NULL},  // S_MGUN 880
    {SPR_CSAW, 0, -1, {}, S_NULL},  // S_CSAW 881
    {SPR_LAUN, 0, -1, {}, S_NULL},  // S_LAUN 882
    {SPR_PLAS, 0, -1, {}, S_NULL},  // S_PLAS 883
    {SPR_SHOT, 0, -1, {}, S_NULL},  // S_SHOT 884
    {SPR_SGN2, 0, -1, {}, S_NULL},  // S_SHOT2 885
    {SPR_COLU, BR | 0, -1, {}, S_NULL},  // S_COLU 886
    {SPR_SMT2, 0, -1, {}, S_NULL},  // S_STALAG 887
    {SPR_GOR1, 0, 10, {}, S_BLOODYTWITCH2},  // S_BLOODYTWITCH 888
    {SPR_GOR1, 1, 15, {}, S_BLOODYTWITCH3},  // S_BLOODYTWITCH2 889
    {SPR_GOR1, 2, 8, {}, S_BLOODYTWITCH4},  // S_BLOODYTWITCH3 890
    {SPR_GOR1, 1, 6, {}, S_BLOODYTWITCH},  // S_BLOODYTWITCH4 891
    {SPR_PLAY, 13, -1, {}, S_NULL},  // S_DEADTORSO 892
    {SPR_PLAY, 18, -1, {}, S_NULL},  // S_DEADBOTTOM 893
    {SPR_POL2, 0, -1, {}, S_NULL},  // S_HEADSONSTICK 894
    {SPR_POL5, 0, -1, {}, S_NULL},  // S_GIBS 895
    {SPR_POL4, 0, -1, {}, S_NULL},  // S_HEADONASTICK 896
    {SPR_POL3, BR | 0, 6, {}, S_HEADCANDLES2},  // S_HEADCANDLES 897
    {SPR_POL3, BR | 1, 6, {}, S_HEADCANDLES},  // S_HEADCANDLES2 898
    {SPR_POL1, 0, -1, {}, S_NULL},  // S_DEADSTICK 899
    {SPR_POL6, 0, 6, {}, S_LIVESTICK2},  // S_LIVESTICK 900
    {SPR_POL6, 1, 8, {}, S_LIVESTICK},  // S_LIVESTICK2 901
    {SPR_GOR2, 0, -1, {}, S_NULL},  // S_MEAT2 902
    {SPR_GOR3, 0, -1, {}, S_NULL},  // S_MEAT3 903
    {SPR_GOR4, 0, -1, {}, S_NULL},  // S_MEAT4 904
    {SPR_GOR5, 0, -1, {}, S_NULL},  // S_MEAT5 905
    {SPR_SMIT, 0, -1, {}, S_NULL},  // S_STALAGTITE 906
    {SPR_COL1, 0, -1, {}, S_NULL},  // S_TALLGRNCOL 907
    {SPR_COL2, 0, -1, {}, S_NULL},  // S_SHRTGRNCOL 908
    {SPR_COL3, 0, -1, {}, S_NULL},  // S_TALLREDCOL 909
    {SPR_COL4, 0, -1, {}, S_NULL},  // S_SHRTREDCOL 910
    {SPR_CAND, BR | 0, -1, {}, S_NULL},  // S_CANDLESTIK 911
    {SPR_CBRA, BR | 0, -1, {}, S_NULL},  // S_CANDELABRA 912
    {SPR_COL6, 0, -1, {}, S_NULL},  // S_SKULLCOL 913
    {SPR_TRE1, 0, -1, {}, S_NULL},  // S_TORCHTREE 914
    {SPR_TRE2, 0, -1, {}, S_NULL},  // S_BIGTREE 915
    {SPR_ELEC, 0, -1, {}, S_NULL},  // S_TECHPILLAR 916
    {SPR_CEYE, BR | 0, 6, {}, S_EVILEYE2},  // S_EVILEYE 917
    {SPR_CEYE, BR | 1, 6, {}, S_EVILEYE3},  // S_EVILEYE2 918
    {SPR_CEYE, BR | 2, 6, {}, S_EVILEYE4},  // S_EVILEYE3 919
    {SPR_CEYE, BR | 1, 6, {}, S_EVILEYE},  // S_EVILEYE4 920
    {SPR_FSKU, BR | 0, 6, {}, S_FLOATSKULL2},  // S_FLOATSKULL 921
    {SPR_FSKU, BR | 1, 6, {}, S_FLOATSKULL3},  // S_FLOATSKULL2 922
    {SPR_FSKU, BR | 2, 6, {}, S_FLOATSKULL},  // S_FLOATSKULL3 923
    {SPR_COL5, 0, 14, {}, S_HEARTCOL2},  // S_HEARTCOL 924
    {SPR_COL5, 1, 14, {}, S_HEARTCOL},  // S_HEARTCOL2 925
    {SPR_TBLU, BR | 0, 4, {}, S_BLUETORCH2},  // S_BLUETORCH 926
    {SPR_TBLU, BR | 1, 4, {}, S_BLUETORCH3},  // S_BLUETORCH2 927
    {SPR_TBLU, BR | 2, 4, {}, S_BLUETORCH4},  // S_BLUETORCH3 928
    {SPR_TBLU, BR | 3, 4, {}, S_BLUETORCH},  // S_BLUETORCH4 929
    {SPR_TGRN, BR | 0, 4, {}, S_GREENTORCH2},  // S_GREENTORCH 930
    {SPR_TGRN, BR | 1, 4, {}, S_GREENTORCH3},  // S_GREENTORCH2 931
    {SPR_TGRN, BR | 2, 4, {}, S_GREENTORCH4},  // S_GREENTORCH3 932
    {SPR_TGRN, BR | 3, 4, {}, S_GREENTORCH},  // S_GREENTORCH4 933
    {SPR_TRED, BR | 0, 4, {}, S_REDTORCH2},  // S_REDTORCH 934
    {SPR_TRED, BR | 1, 4, {}, S_REDTORCH3},  // S_REDTORCH2 935
    {SPR_TRED, BR | 2, 4, {}, S_REDTORCH4},  // S_REDTORCH3 936
    {SPR_TRED, BR | 3, 4, {}, S_REDTORCH},  // S_REDTORCH4 937
    {SPR_SMBT, BR | 0, 4, {}, S_BTORCHSHRT2},  // S_BTORCHSHRT 938
    {SPR_SMBT, BR | 1, 4, {}, S_BTORCHSHRT3},  // S_BTORCHSHRT2 939
    {SPR_SMBT, BR | 2, 4, {}, S_BTORCHSHRT4},  // S_BTORCHSHRT3 940
    {SPR_SMBT, BR | 3, 4, {}, S_BTORCHSHRT},  // S_BTORCHSHRT4 941
    {SPR_SMGT, BR | 0, 4, {}, S_GTORCHSHRT2},  // S_GTORCHSHRT 942
    {SPR_SMGT, BR | 1, 4, {}, S_GTORCHSHRT3},  // S_GTORCHSHRT2 943
    {SPR_SMGT, BR | 2, 4, {}, S_GTORCHSHRT4},  // S_GTORCHSHRT3 944
    {SPR_SMGT, BR | 3, 4, {}, S_GTORCHSHRT},  // S_GTORCHSHRT4 945
    {SPR_SMRT, BR | 0, 4, {}, S_RTORCHSHRT2},  // S_RTORCHSHRT 946
    {SPR_SMRT, BR | 1, 4, {}, S_RTORCHSHRT3},  // S_RTORCHSHRT2 947
    {SPR_SMRT, BR | 2, 4, {}, S_RTORCHSHRT4},  // S_RTORCHSHRT3 948
    {SPR_SMRT, BR | 3, 4, {}, S_RTORCHSHRT},  // S_RTORCHSHRT4 949
    {SPR_HDB1, 0, -1, {}, S_NULL},  // S_HANGNOGUTS 950
    {SPR_HDB2, 0, -1, {}, S_NULL},  // S_HANGBNOBRAIN 951
    {SPR_HDB3, 0, -1, {}, S_NULL},  // S_HANGTLOOKDN 952
    {SPR_HDB4, 0, -1, {}, S_NULL},  // S_HANGTSKULL 953
    {SPR_HDB5, 0, -1, {}, S_NULL},  // S_HANGTLOOKUP 954
    {SPR_HDB6, 0, -1, {}, S_NULL},  // S_HANGTNOBRAIN 955
    {SPR_POB1, 0, -1, {}, S_NULL},  // S_COLONGIBS 956
    {SPR_POB2, 0, -1, {}, S_NULL},  // S_SMALLPOOL 957
    {SPR_BRS1, 0, -1, {}, S_NULL},  // S_BRAINSTEM 958
    {SPR_TLMP, BR | 0, 4, {}, S_TECHLAMP2},  // S_TECHLAMP 959
    {SPR_TLMP, BR | 1, 4, {}, S_TECHLAMP3},  // S_TECHLAMP2 960
    {SPR_TLMP, BR | 2, 4, {}, S_TECHLAMP4},  // S_TECHLAMP3 961
    {SPR_TLMP, BR | 3, 4, {}, S_TECHLAMP},  // S_TECHLAMP4 962
    {SPR_TLP2, BR | 0, 4, {}, S_TECH2LAMP2},  // S_TECH2LAMP 963
    {SPR_TLP2, BR | 1, 4, {}, S_TECH2LAMP3},  // S_TECH2LAMP2 964
    {SPR_TLP2, BR | 2, 4, {}, S_TECH2LAMP4},  // S_TECH2LAMP3 965
    {SPR_TLP2, BR | 3, 4, {}, S_TECH2LAMP},  // S_TECH2LAMP4 966
    {SPR_SMOK, 0, 4, {}, S_SMOK2},  // S_SMOK1 967
    {SPR_SMOK, 1, 5, {}, S_SMOK3},  // S_SMOK2 968
    {SPR_SMOK, 2, 6, {}, S_SMOK4},  // S_SMOK3 969
    {SPR_SMOK, 3, 7, {}, S_SMOK5},  // S_SMOK4 970
    {SPR_SMOK, 4, 8, {}, S_NULL},  // S_SMOK5 971
    {SPR_SPLA, 0, 8, {}, S_SPLASH2},  // S_SPLASH1 972
    {SPR_SPLA, 1, 8, {}, S_SPLASH3},  // S_SPLASH2 973
    {SPR_SPLA, 2, 8, {}, S_NULL},  // S_SPLASH3 974
    {SPR_KPX1, 0, -1, {}, S_INVISIBLE},  // S_INVISIBLE 975
    {SPR_FLAG, 7, 4, {}, S_FLAG2},  // S_FLAG1 976
    {SPR_FLAG, 6, 4, {}, S_FLAG3},  // S_FLAG2 977
    {SPR_FLAG, 5, 4, {}, S_FLAG4},  // S_FLAG3 978
    {SPR_FLAG, 4, 4, {}, S_FLAG5},  // S_FLAG4 979
    {SPR_FLAG, 3, 4, {}, S_FLAG6},  // S_FLAG5 980
    {SPR_FLAG, 2, 4, {}, S_FLAG7},  // S_FLAG6 981
    {SPR_FLAG, 1, 4, {}, S_FLAG8},  // S_FLAG7 982
    {SPR_FLAG, 0, 4, {}, S_FLAG1},  // S_FLAG8 983
};

// Every object type. Speeds of monsters are map units per step, of
// missiles Fixed units per tic.
MapObjectInfo mobjinfo[NUMMOBJTYPES] = {
    // MT_PLAYER
    {.brakednum = -1, .spawnstate = S_PLAY, .spawnhealth = 100, .seestate = S_PLAY_RUN1,
     .painstate = S_PLAY_PAIN, .painchance = 255, .painsound = sfx_plpain,
     .missilestate = S_PLAY_ATK1, .deathstate = S_PLAY_DIE1, .xdeathstate = S_PLAY_XDIE1,
     .deathsound = sfx_pldeth, .radius = 16 * FRACUNIT, .height = 56 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_DROPOFF | MF_PICKUP | MF_NOTDMATCH,
     .flags2 = MF2_WINDTHRUST | MF2_FOOTCLIP | MF2_SLIDE | MF2_PASSTHINGS | MF2_TELESTOMP},
    // MT_POSSESSED
    {.brakednum = 3004, .spawnstate = S_POSS_STND, .spawnhealth = 20, .seestate = S_POSS_RUN1,
     .seesound = sfx_posit1, .reactiontime = 8, .attacksound = sfx_pistol,
     .painstate = S_POSS_PAIN, .painchance = 200, .painsound = sfx_popain,
     .missilestate = S_POSS_ATK1, .deathstate = S_POSS_DIE1, .xdeathstate = S_POSS_XDIE1,
     .deathsound = sfx_podth1, .speed = 8, .radius = 20 * FRACUNIT, .height = 56 * FRACUNIT,
     .mass = 100, .activesound = sfx_posact, .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL,
     .raisestate = S_POSS_RAISE1},
    // MT_SHOTGUY
    {.brakednum = 9, .spawnstate = S_SPOS_STND, .spawnhealth = 30, .seestate = S_SPOS_RUN1,
     .seesound = sfx_posit2, .reactiontime = 8, .painstate = S_SPOS_PAIN, .painchance = 170,
     .painsound = sfx_popain, .missilestate = S_SPOS_ATK1, .deathstate = S_SPOS_DIE1,
     .xdeathstate = S_SPOS_XDIE1, .deathsound = sfx_podth2, .speed = 8, .radius = 20 * FRACUNIT,
     .height = 56 * FRACUNIT, .mass = 100, .activesound = sfx_posact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL, .raisestate = S_SPOS_RAISE1},
    // MT_VILE
    {.brakednum = 64, .spawnstate = S_VILE_STND, .spawnhealth = 700, .seestate = S_VILE_RUN1,
     .seesound = sfx_vilsit, .reactiontime = 8, .painstate = S_VILE_PAIN, .painchance = 10,
     .painsound = sfx_vipain, .missilestate = S_VILE_ATK1, .deathstate = S_VILE_DIE1,
     .deathsound = sfx_vildth, .speed = 15, .radius = 20 * FRACUNIT, .height = 56 * FRACUNIT,
     .mass = 500, .activesound = sfx_vilact, .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL},
    // MT_FIRE
    {.brakednum = -1, .spawnstate = S_FIRE1, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // MT_UNDEAD
    {.brakednum = 66, .spawnstate = S_SKEL_STND, .spawnhealth = 300, .seestate = S_SKEL_RUN1,
     .seesound = sfx_skesit, .reactiontime = 8, .painstate = S_SKEL_PAIN, .painchance = 100,
     .painsound = sfx_popain, .meleestate = S_SKEL_FIST1, .missilestate = S_SKEL_MISS1,
     .deathstate = S_SKEL_DIE1, .deathsound = sfx_skedth, .speed = 10, .radius = 20 * FRACUNIT,
     .height = 56 * FRACUNIT, .mass = 500, .activesound = sfx_skeact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL, .raisestate = S_SKEL_RAISE1},
    // MT_TRACER
    {.brakednum = -1, .spawnstate = S_TRACER, .spawnhealth = 1000, .seesound = sfx_skeatk,
     .reactiontime = 8, .deathstate = S_TRACEEXP1, .deathsound = sfx_barexp,
     .speed = 10 * FRACUNIT, .radius = 11 * FRACUNIT, .height = 8 * FRACUNIT, .mass = 100,
     .damage = 10, .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY},
    // MT_SMOKE
    {.brakednum = -1, .spawnstate = S_SMOKE1, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 1 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // MT_FATSO
    {.brakednum = 67, .spawnstate = S_FATT_STND, .spawnhealth = 600, .seestate = S_FATT_RUN1,
     .seesound = sfx_mansit, .reactiontime = 8, .painstate = S_FATT_PAIN, .painchance = 80,
     .painsound = sfx_mnpain, .missilestate = S_FATT_ATK1, .deathstate = S_FATT_DIE1,
     .deathsound = sfx_mandth, .speed = 8, .radius = 48 * FRACUNIT, .height = 64 * FRACUNIT,
     .mass = 1000, .activesound = sfx_posact, .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL,
     .raisestate = S_FATT_RAISE1},
    // MT_FATSHOT
    {.brakednum = -1, .spawnstate = S_FATSHOT1, .spawnhealth = 1000, .seesound = sfx_firsht,
     .reactiontime = 8, .deathstate = S_FATSHOTX1, .deathsound = sfx_firxpl,
     .speed = 20 * FRACUNIT, .radius = 6 * FRACUNIT, .height = 8 * FRACUNIT, .mass = 100,
     .damage = 8, .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY},
    // MT_CHAINGUY
    {.brakednum = 65, .spawnstate = S_CPOS_STND, .spawnhealth = 70, .seestate = S_CPOS_RUN1,
     .seesound = sfx_posit2, .reactiontime = 8, .painstate = S_CPOS_PAIN, .painchance = 170,
     .painsound = sfx_popain, .missilestate = S_CPOS_ATK1, .deathstate = S_CPOS_DIE1,
     .xdeathstate = S_CPOS_XDIE1, .deathsound = sfx_podth2, .speed = 8, .radius = 20 * FRACUNIT,
     .height = 56 * FRACUNIT, .mass = 100, .activesound = sfx_posact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL, .raisestate = S_CPOS_RAISE1},
    // MT_TROOP
    {.brakednum = 3001, .spawnstate = S_TROO_STND, .spawnhealth = 60, .seestate = S_TROO_RUN1,
     .seesound = sfx_bgsit1, .reactiontime = 8, .painstate = S_TROO_PAIN, .painchance = 200,
     .painsound = sfx_popain, .meleestate = S_TROO_ATK1, .missilestate = S_TROO_ATK1,
     .deathstate = S_TROO_DIE1, .xdeathstate = S_TROO_XDIE1, .deathsound = sfx_bgdth1, .speed = 8,
     .radius = 20 * FRACUNIT, .height = 56 * FRACUNIT, .mass = 100, .activesound = sfx_bgact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL, .raisestate = S_TROO_RAISE1},
    // MT_SERGEANT
    {.brakednum = 3002, .spawnstate = S_SARG_STND, .spawnhealth = 150, .seestate = S_SARG_RUN1,
     .seesound = sfx_sgtsit, .reactiontime = 8, .attacksound = sfx_sgtatk,
     .painstate = S_SARG_PAIN, .painchance = 180, .painsound = sfx_dmpain,
     .meleestate = S_SARG_ATK1, .deathstate = S_SARG_DIE1, .deathsound = sfx_sgtdth, .speed = 10,
     .radius = 30 * FRACUNIT, .height = 56 * FRACUNIT, .mass = 400, .activesound = sfx_dmact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL, .raisestate = S_SARG_RAISE1},
    // MT_SHADOWS
    {.brakednum = 58, .spawnstate = S_SARG_STND, .spawnhealth = 150, .seestate = S_SARG_RUN1,
     .seesound = sfx_sgtsit, .reactiontime = 8, .attacksound = sfx_sgtatk,
     .painstate = S_SARG_PAIN, .painchance = 180, .painsound = sfx_dmpain,
     .meleestate = S_SARG_ATK1, .deathstate = S_SARG_DIE1, .deathsound = sfx_sgtdth, .speed = 10,
     .radius = 30 * FRACUNIT, .height = 56 * FRACUNIT, .mass = 400, .activesound = sfx_dmact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_SHADOW | MF_COUNTKILL, .raisestate = S_SARG_RAISE1},
    // MT_HEAD
    {.brakednum = 3005, .spawnstate = S_HEAD_STND, .spawnhealth = 400, .seestate = S_HEAD_RUN1,
     .seesound = sfx_cacsit, .reactiontime = 8, .painstate = S_HEAD_PAIN, .painchance = 128,
     .painsound = sfx_dmpain, .missilestate = S_HEAD_ATK1, .deathstate = S_HEAD_DIE1,
     .deathsound = sfx_cacdth, .speed = 8, .radius = 31 * FRACUNIT, .height = 56 * FRACUNIT,
     .mass = 400, .activesound = sfx_dmact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_FLOAT | MF_NOGRAVITY | MF_COUNTKILL,
     .raisestate = S_HEAD_RAISE1},
    // MT_BRUISER
    {.brakednum = 3003, .spawnstate = S_BOSS_STND, .spawnhealth = 1000, .seestate = S_BOSS_RUN1,
     .seesound = sfx_brssit, .reactiontime = 8, .painstate = S_BOSS_PAIN, .painchance = 50,
     .painsound = sfx_dmpain, .meleestate = S_BOSS_ATK1, .missilestate = S_BOSS_ATK1,
     .deathstate = S_BOSS_DIE1, .deathsound = sfx_brsdth, .speed = 8, .radius = 24 * FRACUNIT,
     .height = 64 * FRACUNIT, .mass = 1000, .activesound = sfx_dmact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL, .raisestate = S_BOSS_RAISE1},
    // MT_BRUISERSHOT
    {.brakednum = -1, .spawnstate = S_BRBALL1, .spawnhealth = 1000, .seesound = sfx_firsht,
     .reactiontime = 8, .deathstate = S_BRBALLX1, .deathsound = sfx_firxpl, .speed = 15 * FRACUNIT,
     .radius = 6 * FRACUNIT, .height = 8 * FRACUNIT, .mass = 100, .damage = 8,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY},
    // MT_KNIGHT
    {.brakednum = 69, .spawnstate = S_BOS2_STND, .spawnhealth = 500, .seestate = S_BOS2_RUN1,
     .seesound = sfx_kntsit, .reactiontime = 8, .painstate = S_BOS2_PAIN, .painchance = 50,
     .painsound = sfx_dmpain, .meleestate = S_BOS2_ATK1, .missilestate = S_BOS2_ATK1,
     .deathstate = S_BOS2_DIE1, .deathsound = sfx_kntdth, .speed = 8, .radius = 24 * FRACUNIT,
     .height = 64 * FRACUNIT, .mass = 1000, .activesound = sfx_dmact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL, .raisestate = S_BOS2_RAISE1},
    // MT_SKULL
    {.brakednum = 3006, .spawnstate = S_SKULL_STND, .spawnhealth = 100, .seestate = S_SKULL_RUN1,
     .reactiontime = 8, .attacksound = sfx_sklatk, .painstate = S_SKULL_PAIN, .painchance = 256,
     .painsound = sfx_dmpain, .missilestate = S_SKULL_ATK1, .deathstate = S_SKULL_DIE1,
     .deathsound = sfx_firxpl, .speed = 8, .radius = 16 * FRACUNIT, .height = 56 * FRACUNIT,
     .mass = 50, .damage = 3, .activesound = sfx_dmact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_FLOAT | MF_NOGRAVITY},
    // MT_SPIDER
    {.brakednum = 7, .spawnstate = S_SPID_STND, .spawnhealth = 3000, .seestate = S_SPID_RUN1,
     .seesound = sfx_spisit, .reactiontime = 8, .attacksound = sfx_shotgn,
     .painstate = S_SPID_PAIN, .painchance = 40, .painsound = sfx_dmpain,
     .missilestate = S_SPID_ATK1, .deathstate = S_SPID_DIE1, .deathsound = sfx_spidth, .speed = 12,
     .radius = 128 * FRACUNIT, .height = 100 * FRACUNIT, .mass = 1000, .activesound = sfx_dmact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL},
    // MT_BABY
    {.brakednum = 68, .spawnstate = S_BSPI_STND, .spawnhealth = 500, .seestate = S_BSPI_SIGHT,
     .seesound = sfx_bspsit, .reactiontime = 8, .painstate = S_BSPI_PAIN, .painchance = 128,
     .painsound = sfx_dmpain, .missilestate = S_BSPI_ATK1, .deathstate = S_BSPI_DIE1,
     .deathsound = sfx_bspdth, .speed = 12, .radius = 64 * FRACUNIT, .height = 64 * FRACUNIT,
     .mass = 600, .activesound = sfx_bspact, .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL,
     .raisestate = S_BSPI_RAISE1},
    // MT_CYBORG
    {.brakednum = 16, .spawnstate = S_CYBER_STND, .spawnhealth = 4000, .seestate = S_CYBER_RUN1,
     .seesound = sfx_cybsit, .reactiontime = 8, .painstate = S_CYBER_PAIN, .painchance = 20,
     .painsound = sfx_dmpain, .missilestate = S_CYBER_ATK1, .deathstate = S_CYBER_DIE1,
     .deathsound = sfx_cybdth, .speed = 16, .radius = 40 * FRACUNIT, .height = 110 * FRACUNIT,
     .mass = 1000, .activesound = sfx_dmact, .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL},
    // MT_PAIN
    {.brakednum = 71, .spawnstate = S_PAIN_STND, .spawnhealth = 400, .seestate = S_PAIN_RUN1,
     .seesound = sfx_pesit, .reactiontime = 8, .painstate = S_PAIN_PAIN, .painchance = 128,
     .painsound = sfx_pepain, .missilestate = S_PAIN_ATK1, .deathstate = S_PAIN_DIE1,
     .deathsound = sfx_pedth, .speed = 8, .radius = 31 * FRACUNIT, .height = 56 * FRACUNIT,
     .mass = 400, .activesound = sfx_dmact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_FLOAT | MF_NOGRAVITY | MF_COUNTKILL,
     .raisestate = S_PAIN_RAISE1},
    // MT_ZEPHSS
    {.brakednum = 84, .spawnstate = S_SSZV_STND, .spawnhealth = 50, .seestate = S_SSZV_RUN1,
     .seesound = sfx_sssit, .reactiontime = 8, .painstate = S_SSZV_PAIN, .painchance = 170,
     .painsound = sfx_popain, .missilestate = S_SSZV_ATK1, .deathstate = S_SSZV_DIE1,
     .xdeathstate = S_SSZV_XDIE1, .deathsound = sfx_ssdth, .speed = 8, .radius = 20 * FRACUNIT,
     .height = 56 * FRACUNIT, .mass = 100, .activesound = sfx_posact,
     .flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL, .raisestate = S_SSZV_RAISE1},
    // MT_MIRK
    {.brakednum = 72, .spawnstate = S_MIRKSTND, .spawnhealth = 100, .reactiontime = 8,
     .painstate = S_MIRKPAIN, .painchance = 256, .painsound = sfx_mirkpn, .deathstate = S_MIRK1,
     .deathsound = sfx_mirkdt, .radius = 16 * FRACUNIT, .height = 72 * FRACUNIT, .mass = 10000000,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY | MF_SHOOTABLE | MF_COUNTKILL},
    // MT_BOSSBRAIN
    {.brakednum = 88, .spawnstate = S_BRAIN, .spawnhealth = 250, .reactiontime = 8,
     .painstate = S_BRAIN_PAIN, .painchance = 255, .painsound = sfx_bospn,
     .deathstate = S_BRAIN_DIE1, .deathsound = sfx_bosdth, .radius = 16 * FRACUNIT,
     .height = 16 * FRACUNIT, .mass = 10000000, .flags = MF_SOLID | MF_SHOOTABLE},
    // MT_BOSSSPIT
    {.brakednum = 89, .spawnstate = S_BRAINEYE, .spawnhealth = 1000, .seestate = S_BRAINEYESEE,
     .reactiontime = 8, .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOSECTOR},
    // MT_BOSSTARGET
    {.brakednum = 87, .spawnstate = S_NULL, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 32 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOSECTOR},
    // MT_SPAWNSHOT
    {.brakednum = -1, .spawnstate = S_SPAWN1, .spawnhealth = 1000, .seesound = sfx_bospit,
     .reactiontime = 8, .deathsound = sfx_firxpl, .speed = 10 * FRACUNIT, .radius = 6 * FRACUNIT,
     .height = 32 * FRACUNIT, .mass = 100, .damage = 3,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY | MF_NOCLIP},
    // MT_SPAWNFIRE
    {.brakednum = -1, .spawnstate = S_SPAWNFIRE1, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // MT_BARREL
    {.brakednum = 2035, .spawnstate = S_BAR1, .spawnhealth = 20, .reactiontime = 8,
     .deathstate = S_BEXP, .deathsound = sfx_barexp, .radius = 10 * FRACUNIT,
     .height = 42 * FRACUNIT, .mass = 100, .flags = MF_SOLID | MF_SHOOTABLE | MF_NOBLOOD},
    // MT_TROOPSHOT
    {.brakednum = -1, .spawnstate = S_TBALL1, .spawnhealth = 1000, .seesound = sfx_firsht,
     .reactiontime = 8, .deathstate = S_TBALLX1, .deathsound = sfx_firxpl, .speed = 10 * FRACUNIT,
     .radius = 6 * FRACUNIT, .height = 8 * FRACUNIT, .mass = 100, .damage = 3,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY},
    // MT_HEADSHOT
    {.brakednum = -1, .spawnstate = S_RBALL1, .spawnhealth = 1000, .seesound = sfx_firsht,
     .reactiontime = 8, .deathstate = S_RBALLX1, .deathsound = sfx_firxpl, .speed = 10 * FRACUNIT,
     .radius = 6 * FRACUNIT, .height = 8 * FRACUNIT, .mass = 100, .damage = 5,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY},
    // MT_ROCKET
    {.brakednum = -1, .spawnstate = S_ROCKET, .spawnhealth = 1000, .seesound = sfx_rlaunc,
     .reactiontime = 8, .deathstate = S_EXPLODE1, .deathsound = sfx_barexp, .speed = 20 * FRACUNIT,
     .radius = 11 * FRACUNIT, .height = 8 * FRACUNIT, .mass = 100, .damage = 20,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY},
    // MT_PLASMA
    {.brakednum = -1, .spawnstate = S_PLASBALL, .spawnhealth = 1000, .seesound = sfx_plasma,
     .reactiontime = 8, .deathstate = S_PLASEXP, .deathsound = sfx_firxpl, .speed = 25 * FRACUNIT,
     .radius = 13 * FRACUNIT, .height = 8 * FRACUNIT, .mass = 100, .damage = 5,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY},
    // MT_BFG
    {.brakednum = -1, .spawnstate = S_BFGSHOT, .spawnhealth = 1000, .reactiontime = 8,
     .deathstate = S_BFGLAND, .deathsound = sfx_rxplod, .speed = 25 * FRACUNIT,
     .radius = 13 * FRACUNIT, .height = 8 * FRACUNIT, .mass = 100, .damage = 100,
     .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY},
    // MT_ARACHPLAZ
    {.brakednum = -1, .spawnstate = S_ARACH_PLAZ, .spawnhealth = 1000, .seesound = sfx_plasma,
     .reactiontime = 8, .deathstate = S_ARACH_PLEX, .deathsound = sfx_firxpl,
     .speed = 25 * FRACUNIT, .radius = 13 * FRACUNIT, .height = 8 * FRACUNIT, .mass = 100,
     .damage = 5, .flags = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY},
    // MT_PUFF
    {.brakednum = -1, .spawnstate = S_PUFF1, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // MT_BLOOD
    {.brakednum = -1, .spawnstate = S_BLOOD1, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 3 * FRACUNIT, .mass = 100},
    // MT_TFOG
    {.brakednum = -1, .spawnstate = S_TFOG, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // MT_IFOG
    {.brakednum = -1, .spawnstate = S_IFOG, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // MT_TELEPORTMAN
    {.brakednum = 14, .spawnstate = S_NULL, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOSECTOR},
    // MT_EXTRABFG
    {.brakednum = -1, .spawnstate = S_BFGEXP, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY},
    // MT_MISC0
    {.brakednum = 2018, .spawnstate = S_ARM1, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_ITEM},
    // MT_MISC1
    {.brakednum = 2019, .spawnstate = S_ARM2, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_ITEM},
    // MT_MISC2
    {.brakednum = 2014, .spawnstate = S_BON1, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_ITEM | MF_COUNTITEM},
    // MT_MISC3
    {.brakednum = 2015, .spawnstate = S_BON2, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_ITEM | MF_COUNTITEM},
    // MT_MISC4
    {.brakednum = 5, .spawnstate = S_BKEY, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_ITEM | MF_NOTDMATCH},
    // MT_MISC5
    {.brakednum = 13, .spawnstate = S_RKEY, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_ITEM | MF_NOTDMATCH},
    // MT_MISC6
    {.brakednum = 6, .spawnstate = S_YKEY, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_ITEM | MF_NOTDMATCH},
    // MT_MISC7
    {.brakednum = 39, .spawnstate = S_YSKULL, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_ITEM | MF_NOTDMATCH},
    // MT_MISC8
    {.brakednum = 38, .spawnstate = S_RSKULL, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_ITEM | MF_NOTDMATCH},
    // MT_MISC9
    {.brakednum = 40, .spawnstate = S_BSKULL, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_ITEM | MF_NOTDMATCH},
    // MT_MISC10
    {.brakednum = 2011, .spawnstate = S_STIM, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_ITEM},
    // MT_MISC11
    {.brakednum = 2012, .spawnstate = S_MEDI, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_ITEM},
    // MT_MISC12
    {.brakednum = 2013, .spawnstate = S_SOUL, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_ITEM | MF_COUNTITEM},
    // MT_INV
    {.brakednum = 2022, .spawnstate = S_PINV, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_ITEM | MF_COUNTITEM},
    // MT_MISC13
    {.brakednum = 2023, .spawnstate = S_PSTR, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_ITEM | MF_COUNTITEM},
    // MT_INS
    {.brakednum = 2024, .spawnstate = S_PINS, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_ITEM | MF_COUNTITEM},
    // MT_MISC14
    {.brakednum = 2025, .spawnstate = S_SUIT, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_ITEM},
    // MT_MISC15
    {.brakednum = 2026, .spawnstate = S_PMAP, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_ITEM | MF_COUNTITEM},
    // MT_MISC16
    {.brakednum = 2045, .spawnstate = S_PVIS, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_ITEM | MF_COUNTITEM},
    // MT_MEGA
    {.brakednum = 83, .spawnstate = S_MEGA, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_ITEM | MF_COUNTITEM},
    // MT_CLIP
    {.brakednum = 2007, .spawnstate = S_CLIP, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_ITEM},
    // MT_MISC17
    {.brakednum = 2048, .spawnstate = S_AMMO, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_ITEM},
    // MT_MISC18
    {.brakednum = 2010, .spawnstate = S_ROCK, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_ITEM},
    // MT_MISC19
    {.brakednum = 2046, .spawnstate = S_BROK, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_ITEM},
    // MT_MISC20
    {.brakednum = 2047, .spawnstate = S_CELL, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_ITEM},
    // MT_MISC21
    {.brakednum = 17, .spawnstate = S_CELP, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_ITEM},
    // MT_MISC22
    {.brakednum = 2008, .spawnstate = S_SHEL, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_ITEM},
    // MT_MISC23
    {.brakednum = 2049, .spawnstate = S_SBOX, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_ITEM},
    // MT_MISC24
    {.brakednum = 8, .spawnstate = S_BPAK, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_ITEM},
    // MT_BFG9000
    {.brakednum = 2006, .spawnstate = S_BFUG, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_ITEM},
    // MT_CHAINGUN
    {.brakednum = 2002, .spawnstate = S_MGUN, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_ITEM},
    // MT_SHAINSAW
    {.brakednum = 2005, .spawnstate = S_CSAW, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_ITEM},
    // MT_ROCKETLAUNCH
    {.brakednum = 2003, .spawnstate = S_LAUN, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_ITEM},
    // MT_PLASMAGUN
    {.brakednum = 2004, .spawnstate = S_PLAS, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_ITEM},
    // MT_SHOTGUN
    {.brakednum = 2001, .spawnstate = S_SHOT, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_ITEM},
    // MT_SUPERSHOTGUN
    {.brakednum = 82, .spawnstate = S_SHOT2, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_ITEM},
    // MT_MISC29
    {.brakednum = 85, .spawnstate = S_TECHLAMP, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC30
    {.brakednum = 86, .spawnstate = S_TECH2LAMP, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC31
    {.brakednum = 2028, .spawnstate = S_COLU, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC32
    {.brakednum = 30, .spawnstate = S_TALLGRNCOL, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC33
    {.brakednum = 31, .spawnstate = S_SHRTGRNCOL, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC34
    {.brakednum = 32, .spawnstate = S_TALLREDCOL, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC35
    {.brakednum = 33, .spawnstate = S_SHRTREDCOL, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC36
    {.brakednum = 37, .spawnstate = S_SKULLCOL, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC37
    {.brakednum = 36, .spawnstate = S_HEARTCOL, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC38
    {.brakednum = 41, .spawnstate = S_EVILEYE, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC39
    {.brakednum = 42, .spawnstate = S_FLOATSKULL, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC40
    {.brakednum = 43, .spawnstate = S_TORCHTREE, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC41
    {.brakednum = 44, .spawnstate = S_BLUETORCH, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC42
    {.brakednum = 45, .spawnstate = S_GREENTORCH, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC43
    {.brakednum = 46, .spawnstate = S_REDTORCH, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC44
    {.brakednum = 55, .spawnstate = S_BTORCHSHRT, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC45
    {.brakednum = 56, .spawnstate = S_GTORCHSHRT, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC46
    {.brakednum = 57, .spawnstate = S_RTORCHSHRT, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC47
    {.brakednum = 47, .spawnstate = S_STALAGTITE, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC48
    {.brakednum = 48, .spawnstate = S_TECHPILLAR, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC49
    {.brakednum = 34, .spawnstate = S_CANDLESTIK, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100},
    // MT_MISC50
    {.brakednum = 35, .spawnstate = S_CANDELABRA, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC51
    {.brakednum = 49, .spawnstate = S_BLOODYTWITCH, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 68 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
    // MT_MISC52
    {.brakednum = 50, .spawnstate = S_MEAT2, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 84 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
    // MT_MISC53
    {.brakednum = 51, .spawnstate = S_MEAT3, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 84 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
    // MT_MISC54
    {.brakednum = 52, .spawnstate = S_MEAT4, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 68 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
    // MT_MISC55
    {.brakednum = 53, .spawnstate = S_MEAT5, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 52 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
    // MT_MISC56
    {.brakednum = 59, .spawnstate = S_MEAT2, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 84 * FRACUNIT, .mass = 100,
     .flags = MF_SPAWNCEILING | MF_NOGRAVITY},
    // MT_MISC57
    {.brakednum = 60, .spawnstate = S_MEAT4, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 68 * FRACUNIT, .mass = 100,
     .flags = MF_SPAWNCEILING | MF_NOGRAVITY},
    // MT_MISC58
    {.brakednum = 61, .spawnstate = S_MEAT3, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 52 * FRACUNIT, .mass = 100,
     .flags = MF_SPAWNCEILING | MF_NOGRAVITY},
    // MT_MISC59
    {.brakednum = 62, .spawnstate = S_MEAT5, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 52 * FRACUNIT, .mass = 100,
     .flags = MF_SPAWNCEILING | MF_NOGRAVITY},
    // MT_MISC60
    {.brakednum = 63, .spawnstate = S_BLOODYTWITCH, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 68 * FRACUNIT, .mass = 100,
     .flags = MF_SPAWNCEILING | MF_NOGRAVITY},
    // MT_MISC61
    {.brakednum = 22, .spawnstate = S_HEAD_DIE6, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100},
    // MT_MISC62
    {.brakednum = 15, .spawnstate = S_PLAY_DIE7, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100},
    // MT_MISC63
    {.brakednum = 18, .spawnstate = S_POSS_DIE5, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100},
    // MT_MISC64
    {.brakednum = 21, .spawnstate = S_SARG_DIE6, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100},
    // MT_MISC65
    {.brakednum = 23, .spawnstate = S_SKULL_DIE6, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100},
    // MT_MISC66
    {.brakednum = 20, .spawnstate = S_TROO_DIE5, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100},
    // MT_MISC67
    {.brakednum = 19, .spawnstate = S_SPOS_DIE5, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100},
    // MT_MISC68
    {.brakednum = 10, .spawnstate = S_PLAY_XDIE9, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100},
    // MT_MISC69
    {.brakednum = 12, .spawnstate = S_PLAY_XDIE9, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100},
    // MT_MISC70
    {.brakednum = 28, .spawnstate = S_HEADSONSTICK, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC71
    {.brakednum = 24, .spawnstate = S_GIBS, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100},
    // MT_MISC72
    {.brakednum = 27, .spawnstate = S_HEADONASTICK, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC73
    {.brakednum = 29, .spawnstate = S_HEADCANDLES, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC74
    {.brakednum = 25, .spawnstate = S_DEADSTICK, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC75
    {.brakednum = 26, .spawnstate = S_LIVESTICK, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC76
    {.brakednum = 54, .spawnstate = S_BIGTREE, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 32 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC77
    {.brakednum = 70, .spawnstate = S_BBAR1, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_SOLID},
    // MT_MISC78
    {.brakednum = 73, .spawnstate = S_HANGNOGUTS, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 88 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
    // MT_MISC79
    {.brakednum = 74, .spawnstate = S_HANGBNOBRAIN, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 88 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
    // MT_MISC80
    {.brakednum = 75, .spawnstate = S_HANGTLOOKDN, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
    // MT_MISC81
    {.brakednum = 76, .spawnstate = S_HANGTSKULL, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
    // MT_MISC82
    {.brakednum = 77, .spawnstate = S_HANGTLOOKUP, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
    // MT_MISC83
    {.brakednum = 78, .spawnstate = S_HANGTNOBRAIN, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 16 * FRACUNIT, .height = 64 * FRACUNIT, .mass = 100,
     .flags = MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
    // MT_MISC84
    {.brakednum = 79, .spawnstate = S_COLONGIBS, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP},
    // MT_MISC85
    {.brakednum = 80, .spawnstate = S_SMALLPOOL, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP},
    // MT_MISC86
    {.brakednum = 81, .spawnstate = S_BRAINSTEM, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100, .flags = MF_NOBLOCKMAP},
    // MT_CHASECAM
    {.brakednum = -1, .spawnstate = S_NULL, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOSECTOR | MF_NOBLOCKMAP | MF_NOGRAVITY | MF_FLOAT | MF_NOTHINGCHECK,
     .flags2 = MF2_SLIDE},
    // MT_SPIRIT
    // This row has always held its size one field early (the radius in
    // speed, the height in radius, the mass in height) and 1024 in the
    // active sound, which is no sound row: a spirit has no thinker, so
    // it never plays it.
    {.brakednum = -1, .spawnstate = S_NULL, .spawnhealth = 1000, .speed = 16 * FRACUNIT,
     .radius = 56 * FRACUNIT, .height = 100, .activesound = 1024},
    // MT_SMOK
    {.brakednum = -1, .spawnstate = S_SMOK1, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_NOCLIP},
    // MT_SPLASH
    {.brakednum = -1, .spawnstate = S_SPLASH1, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 20 * FRACUNIT, .height = 16 * FRACUNIT, .mass = 100,
     .flags = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_NOCLIP},
    // MT_PUSH
    {.brakednum = 5001, .spawnstate = S_INVISIBLE, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 8, .height = 8, .mass = 10, .flags = MF_NOBLOCKMAP},
    // MT_PULL
    {.brakednum = 5002, .spawnstate = S_INVISIBLE, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 8, .height = 8, .mass = 10, .flags = MF_NOBLOCKMAP},
    // MT_DOGS
    {.brakednum = 888, .spawnstate = S_INVISIBLE, .spawnhealth = 500, .seestate = S_INVISIBLE,
     .reactiontime = 8, .painchance = 180, .meleestate = S_INVISIBLE, .speed = 10,
     .radius = 12 * FRACUNIT, .height = 28 * FRACUNIT, .mass = 100,
     .flags = MF_NOSECTOR | MF_NOBLOCKMAP},
    // MT_PLASMA1
    {.brakednum = -1, .spawnstate = S_INVISIBLE, .spawnhealth = 1000, .reactiontime = 8,
     .deathstate = S_INVISIBLE, .speed = 25 * FRACUNIT, .radius = 13 * FRACUNIT,
     .height = 8 * FRACUNIT, .mass = 100, .damage = 4, .flags = MF_NOSECTOR | MF_NOBLOCKMAP},
    // MT_PLASMA2
    {.brakednum = -1, .spawnstate = S_INVISIBLE, .spawnhealth = 1000, .reactiontime = 8,
     .deathstate = S_INVISIBLE, .speed = 25 * FRACUNIT, .radius = 6 * FRACUNIT,
     .height = 8 * FRACUNIT, .mass = 100, .damage = 4, .flags = MF_NOSECTOR | MF_NOBLOCKMAP},
    // MT_CAMERA
    {.brakednum = 5003, .spawnstate = S_INVISIBLE, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 8, .height = 8, .mass = 10,
     .flags = MF_NOSECTOR | MF_NOBLOCKMAP | MF_NOGRAVITY | MF_NOCLIP, .flags2 = MF2_SLIDE},
    // MT_NODE
    {.brakednum = 5004, .spawnstate = S_INVISIBLE, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 8, .height = 8, .mass = 10,
     .flags = MF_NOSECTOR | MF_NOBLOCKMAP | MF_NOGRAVITY | MF_NOCLIP},
    // MT_REDFLAG
    {.brakednum = 5131, .spawnstate = S_FLAG1, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 8 * FRACUNIT, .height = 60 * FRACUNIT, .mass = 100,
     .flags = MF_NOTHINGCHECK | (6 << MF_TRANSSHIFT)},
    // MT_BLUEFLAG
    {.brakednum = 5130, .spawnstate = S_FLAG1, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 8 * FRACUNIT, .height = 60 * FRACUNIT, .mass = 100,
     .flags = MF_NOTHINGCHECK | (7 << MF_TRANSSHIFT)},
    // MT_GREENFLAG
    {.brakednum = 5133, .spawnstate = S_FLAG1, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 8 * FRACUNIT, .height = 60 * FRACUNIT, .mass = 100},
    // MT_YELLOWFLAG
    {.brakednum = 5134, .spawnstate = S_FLAG1, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 8 * FRACUNIT, .height = 60 * FRACUNIT, .mass = 100,
     .flags = MF_NOTHINGCHECK | (9 << MF_TRANSSHIFT)},
    // MT_NEUTRALFLAG
    {.brakednum = 5132, .spawnstate = S_FLAG1, .spawnhealth = 1000, .reactiontime = 8,
     .radius = 8 * FRACUNIT, .height = 60 * FRACUNIT, .mass = 100,
     .flags = MF_NOTHINGCHECK | (11 << MF_TRANSSHIFT)},
};

// Gives the enum spelling of an object type as text, indexed by the type number: entry 0 is
// MT_PLAYER and entry 11 is MT_TROOP, matching rows 0 and 11 of mobjinfo and the class name Imp at
// 11 in MT2VantorClass. The compiler rejects too many entries, but it accepts swapped ones and
// fills missing ones at the end with null, so a new type must be inserted at the same place in all
// three tables. The number in a MISC name is no guide to its index: MT_INV stands between MISC12
// and MISC13, and MISC24 and MISC29 are separated by weapon types.
const char* const MT2MTString[NUMMOBJTYPES] = {
    "MT_PLAYER",
    "MT_POSSESSED",
    "MT_SHOTGUY",
    "MT_VILE",
    "MT_FIRE",
    "MT_UNDEAD",
    "MT_TRACER",
    "MT_SMOKE",
    "MT_FATSO",
    "MT_FATSHOT",
    "MT_CHAINGUY",
    "MT_TROOP",
    "MT_SERGEANT",
    "MT_SHADOWS",
    "MT_HEAD",
    "MT_BRUISER",
    "MT_BRUISERSHOT",
    "MT_KNIGHT",
    "MT_SKULL",
    "MT_SPIDER",
    "MT_BABY",
    "MT_CYBORG",
    "MT_PAIN",
    "MT_ZEPHSS",
    "MT_MIRK",
    "MT_BOSSBRAIN",
    "MT_BOSSSPIT",
    "MT_BOSSTARGET",
    "MT_SPAWNSHOT",
    "MT_SPAWNFIRE",
    "MT_BARREL",
    "MT_TROOPSHOT",
    "MT_HEADSHOT",
    "MT_ROCKET",
    "MT_PLASMA",
    "MT_BFG",
    "MT_ARACHPLAZ",
    "MT_PUFF",
    "MT_BLOOD",
    "MT_TFOG",
    "MT_IFOG",
    "MT_TELEPORTMAN",
    "MT_EXTRABFG",
    "MT_MISC0",
    "MT_MISC1",
    "MT_MISC2",
    "MT_MISC3",
    "MT_MISC4",
    "MT_MISC5",
    "MT_MISC6",
    "MT_MISC7",
    "MT_MISC8",
    "MT_MISC9",
    "MT_MISC10",
    "MT_MISC11",
    "MT_MISC12",
    "MT_INV",
    "MT_MISC13",
    "MT_INS",
    "MT_MISC14",
    "MT_MISC15",
    "MT_MISC16",
    "MT_MEGA",
    "MT_CLIP",
    "MT_MISC17",
    "MT_MISC18",
    "MT_MISC19",
    "MT_MISC20",
    "MT_MISC21",
    "MT_MISC22",
    "MT_MISC23",
    "MT_MISC24",
    "MT_BFG9000",
    "MT_CHAINGUN",
    "MT_SHAINSAW",
    "MT_ROCKETLAUNCH",
    "MT_PLASMAGUN",
    "MT_SHOTGUN",
    "MT_SUPERSHOTGUN",
    "MT_MISC29",
    "MT_MISC30",
    "MT_MISC31",
    "MT_MISC32",
    "MT_MISC33",
    "MT_MISC34",
    "MT_MISC35",
    "MT_MISC36",
    "MT_MISC37",
    "MT_MISC38",
    "MT_MISC39",
    "MT_MISC40",
    "MT_MISC41",
    "MT_MISC42",
    "MT_MISC43",
    "MT_MISC44",
    "MT_MISC45",
    "MT_MISC46",
    "MT_MISC47",
    "MT_MISC48",
    "MT_MISC49",
    "MT_MISC50",
    "MT_MISC51",
    "MT_MISC52",
    "MT_MISC53",
    "MT_MISC54",
    "MT_MISC55",
    "MT_MISC56",
    "MT_MISC57",
    "MT_MISC58",
    "MT_MISC59",
    "MT_MISC60",
    "MT_MISC61",
    "MT_MISC62",
    "MT_MISC63",
    "MT_MISC64",
    "MT_MISC65",
    "MT_MISC66",
    "MT_MISC67",
    "MT_MISC68",
    "MT_MISC69",
    "MT_MISC70",
    "MT_MISC71",
    "MT_MISC72",
    "MT_MISC73",
    "MT_MISC74",
    "MT_MISC75",
    "MT_MISC76",
    "MT_MISC77",
    "MT_MISC78",
    "MT_MISC79",
    "MT_MISC80",
    "MT_MISC81",
    "MT_MISC82",
    "MT_MISC83",
    "MT_MISC84",
    "MT_MISC85",
    "MT_MISC86",
    "MT_CHASECAM",
    "MT_SPIRIT",
    "MT_SMOK",
    "MT_SPLASH",
    "MT_PUSH",
    "MT_PULL",
    "MT_DOGS",
    "MT_PLASMA1",
    "MT_PLASMA2",
    "MT_CAMERA",
    "MT_NODE",
    "MT_REDFLAG",
    "MT_BLUEFLAG",
    "MT_GREENFLAG",
    "MT_YELLOWFLAG",
    "MT_NEUTRALFLAG",
};

// Class names: written into saved games and matched by the summon command.
const char* const MT2VantorClass[NUMMOBJTYPES] = {
    "BrakPlayer",
    "Zombieman",
    "Sergeant",
    "Archvile",
    "VileFire",
    "Revenant",
    "TracerShot",
    "TracerSmoke",
    "Mancubus",
    "MancubusShot",
    "HeavyWeaponDude",
    "Imp",
    "Demon",
    "Specter",
    "Cacodemon",
    "BaronOfHell",
    "BaronShot",
    "HellKnight",
    "LostSoul",
    "Spiderdemon",
    "Arachnotron",
    "Cyberdemon",
    "PainElemental",
    "ZephSS",
    "CaptainMirk",
    "BossBrain",
    "BossCubeSpitter",
    "BossSpawnSpot",
    "BossSpawnCube",
    "BossSpawnFire",
    "ExplosiveBarrel",
    "ImpShot",
    "CacodemonShot",
    "RocketShot",
    "PlasmaShot",
    "BFGShot",
    "ArachnotronShot",
    "BulletPuff",
    "BrakBlood",
    "TeleportFog",
    "ItemFog",
    "TarnelTeleportman",
    "BFGFlash",
    "GreenArmor",
    "BlueArmor",
    "HealthBonus",
    "ArmorBonus",
    "BlueCard",
    "RedCard",
    "YellowCard",
    "YellowSkull",
    "RedSkull",
    "BlueSkull",
    "StimPack",
    "MediKit",
    "SoulSphere",
    "InvulnSphere",
    "Berserker",
    "InvisSphere",
    "RadiationSuit",
    "ComputerMap",
    "LightAmpVisor",
    "MegaSphere",
    "SmallClipAmmo",
    "LargeClipAmmo",
    "SmallRocketAmmo",
    "LargeRocketAmmo",
    "SmallCellAmmo",
    "LargeCellAmmo",
    "SmallShellAmmo",
    "LargeShellAmmo",
    "Backpack",
    "BFG",
    "Chaingun",
    "Chainsaw",
    "RocketLauncher",
    "PlasmaRifle",
    "Shotgun",
    "SuperShotgun",
    "TechLamp1",
    "TechLamp2",
    "ShortLamp",
    "GreenTallColumn",
    "GreenShortColumn",
    "RedTallColumn",
    "RedShortColumn",
    "RedSkullColumn",
    "GreenHeartColumn",
    "EvilEye",
    "FloatingSkulls",
    "GrayShortTree",
    "BlueTallTorch",
    "GreenTallTorch",
    "RedTallTorch",
    "BlueShortTorch",
    "GreenShortTorch",
    "RedShortTorch",
    "ThornySpikes",
    "TechPillar",
    "BlackCandle",
    "Candelabra",
    "HangingBodyTwitch",
    "HangingBodyJacket",
    "HangingBodyNoLeg",
    "HangingBodyTorso",
    "HangingBodyLeg",
    "HangingBodyJacketPass",
    "HangingBodyTorsoPass",
    "HangingBodyNoLegPass",
    "HangingBodyLegPass",
    "HangingBodyTwitchPass",
    "DeadCacodemon",
    "DeadPlayer",
    "DeadZombieman",
    "DeadDemon",
    "DeadLostSoul",
    "DeadImp",
    "DeadSergeant",
    "DeadPlayerGibs",
    "DeadPlayerGibs2",
    "HeadShishkabob",
    "CrushedGibs",
    "HeadOnStick",
    "SkullsAndCandles",
    "ImpaledZombieman",
    "TwitchingImpaledZombieman",
    "LargeTree",
    "FlamingBarrel",
    "HangingCorpseNoGuts",
    "HangingCorpseNoBrain",
    "HangingCorpseTop",
    "HangingCorpseTopBrain",
    "HangingCorpseTopLookUp",
    "HangingCorpseTopNoBrain",
    "BloodPoolAndGuts",
    "BloodPool",
    "BloodPoolAndBrain",
    "TarnelChasecam",
    "TarnelSpirit",
    "TarnelSmoke",
    "TarnelSplash",
    "TarnelPusher",
    "TarnelPuller",
    "TarnelDog",
    "TarnelPlasma1",
    "TarnelPlasma2",
    "TarnelCamera",
    "TarnelNode",
    "RedFlag",
    "BlueFlag",
    "GreenFlag",
    "YellowFlag",
    "NeutralFlag",
};

// Ammunition types of the weapon rows.
namespace {
// First value of each weapon row. The four real kinds run from 0 to 3 without a gap, with cells
// before missiles although the missile launcher's row comes before the plasma rifle's. am_noammo
// is 5, outside that run, so it has to be tested for before the value is used to index anything
// sized for the four kinds; the fist and chainsaw rows pair it with a cost of 0. The names are
// visible only in this source file, so the numbers themselves must agree with the ammunition
// numbering used elsewhere.
enum : int32_t { am_clip = 0, am_shell = 1, am_cell = 2, am_misl = 3, am_noammo = 5 };
}  // namespace

// The player record points at the first table; the second holds the same
// values for the cheat that reads it.
WeaponInfo wpnlev1info[9] = {
    {am_noammo, 0, S_PUNCHUP, S_PUNCHDOWN, S_PUNCH, S_PUNCH1, S_PUNCH1, S_NULL},  // fist
    {am_clip, 1, S_PISTOLUP, S_PISTOLDOWN, S_PISTOL, S_PISTOL1, S_PISTOL1, S_PISTOLFLASH},  // pistol
    {am_shell, 1, S_SGUNUP, S_SGUNDOWN, S_SGUN, S_SGUN1, S_SGUN1, S_SGUNFLASH1},  // shotgun
    {am_clip, 1, S_CHAINUP, S_CHAINDOWN, S_CHAIN, S_CHAIN1, S_CHAIN1, S_CHAINFLASH1},  // chaingun
    {am_misl, 1, S_MISSILEUP, S_MISSILEDOWN, S_MISSILE, S_MISSILE1, S_MISSILE1, S_MISSILEFLASH1},  // missile launcher
    {am_cell, 1, S_PLASMAUP, S_PLASMADOWN, S_PLASMA, S_PLASMA1, S_PLASMA1, S_PLASMAFLASH1},  // plasma rifle
    {am_cell, 40, S_BFGUP, S_BFGDOWN, S_BFG, S_BFG1, S_BFG1, S_BFGFLASH1},  // BFG
    {am_noammo, 0, S_SAWUP, S_SAWDOWN, S_SAW, S_SAW1, S_SAW1, S_NULL},  // chainsaw
    {am_shell, 2, S_DSGUNUP, S_DSGUNDOWN, S_DSGUN, S_DSGUN1, S_DSGUN1, S_DSGUNFLASH1},  // super shotgun
};

// A separate writable array, so a change to one table at run time does not reach the other, and an
// edit to a row must be made in both to keep them equal. After ammunition kind and cost come the
// raise, lower, ready, attack, repeat-attack and flash states. The raise and lower states link to
// themselves, so only their action can end them. In row 8 an attack costs 2 shells and runs from
// S_DSGUN1 to S_DSGUN10, 62 tics in all if nothing interrupts it, then returns to S_DSGUN. S_NULL
// as the flash means the weapon has none.
WeaponInfo wpnlev2info[9] = {
    {am_noammo, 0, S_PUNCHUP, S_PUNCHDOWN, S_PUNCH, S_PUNCH1, S_PUNCH1, S_NULL},  // fist
    {am_clip, 1, S_PISTOLUP, S_PISTOLDOWN, S_PISTOL, S_PISTOL1, S_PISTOL1, S_PISTOLFLASH},  // pistol
    {am_shell, 1, S_SGUNUP, S_SGUNDOWN, S_SGUN, S_SGUN1, S_SGUN1, S_SGUNFLASH1},  // shotgun
    {am_clip, 1, S_CHAINUP, S_CHAINDOWN, S_CHAIN, S_CHAIN1, S_CHAIN1, S_CHAINFLASH1},  // chaingun
    {am_misl, 1, S_MISSILEUP, S_MISSILEDOWN, S_MISSILE, S_MISSILE1, S_MISSILE1, S_MISSILEFLASH1},  // missile launcher
    {am_cell, 1, S_PLASMAUP, S_PLASMADOWN, S_PLASMA, S_PLASMA1, S_PLASMA1, S_PLASMAFLASH1},  // plasma rifle
    {am_cell, 40, S_BFGUP, S_BFGDOWN, S_BFG, S_BFG1, S_BFG1, S_BFGFLASH1},  // BFG
    {am_noammo, 0, S_SAWUP, S_SAWDOWN, S_SAW, S_SAW1, S_SAW1, S_NULL},  // chainsaw
    {am_shell, 2, S_DSGUNUP, S_DSGUNDOWN, S_DSGUN, S_DSGUN1, S_DSGUN1, S_DSGUNFLASH1},  // super shotgun
};

// Has no effect however often or whenever it is called: the tables above take all their values
// from their initialisers, so no caller has to run this before reading them.
void P_PatchInfoTables() {}
