#include "front/st_stuff.h"

#include "game/d_netcmd.h"
#include "game/d_player.h"

// The status bar is not built yet.
int st_recalc = 0;
int st_overlay = 0;
uint8_t* scr_borderpatch = nullptr;
int statusbarplayer = 0;

void ST_TransSTChange() {}
void ST_Init() {}
void ST_AddCommands() {}
int ST_Responder(InputEvent*) { return 0; }
void ST_Drawer(int) {}
void ST_Invalidate() {}
void ST_changeDemoView() {}
void ST_Ticker() {}
void ST_Start() {}

bool ST_SameTeam(Player* a, Player* b) {
  if (!a || !b) return false;
  if (cv_teamplay.value == 1) return a->skincolor == b->skincolor;
  if (cv_teamplay.value == 2) return a->skin == b->skin;
  return false;
}

int ST_PlayerFrags(int p) {
  if (p < 0 || p >= MAXPLAYERS) return 0;
  Player* const player = &players[p];
  int frags = player->addfrags;
  for (int i = 0; i < MAXPLAYERS; ++i) {
    if (i == p) {
      frags -= player->frags[i];
    } else if (cv_teamplay.value && ST_SameTeam(player, &players[i])) {
      frags -= player->frags[i];
    } else {
      frags += player->frags[i];
    }
  }
  return frags;
}

void ST_loadFaceGraphics(const char*) {}
void ST_unloadFaceGraphics() {}
