/*
 * Defines the item respawn queue, the start spots and the level totals, all zero at first;
 * spawning and removing do nothing.
 */
#include "p_mobj.h"

#include "d_player.h"
#include "r_defs.h"

MapThing* itemrespawnque[ITEMQUESIZE];
Tic itemrespawntime[ITEMQUESIZE];
int iquehead = 0;
int iquetail = 0;

MapThing* playerstarts[MAXPLAYERS];
MapThing* deathmatchstarts[MAXDEATHMATCHSTARTS];
int numdmstarts = 0;
int32_t totalkills = 0;
int32_t totalitems = 0;

void P_SpawnMapThing(MapThing*) {}

void P_RemoveMobj(MapObject*) {}
