// Intermission screen: the counts of a finished level against its par, the
// cooperative and deathmatch tables, then the next location on the episode
// map, before the game flow loads the next level.
#pragma once

#include <cstdint>

struct IntermissionInfo;
struct InputEvent;
struct TeamFragRow;

// 0 statistics, 1 showing the next location, -1 waiting to leave.
extern int32_t wi_state;
extern int32_t acceleratestage;
extern int32_t sp_state;
extern int32_t ng_state;
extern int32_t cnt_kills[32], cnt_items[32], cnt_secret[32], cnt_frags[32];
extern int32_t cnt_time, cnt_par, cnt_pause;
extern int32_t bcnt;

void WI_Drawer();
void WI_Ticker();
// Starts the intermission screen on the record of the level just ended.
void WI_Start(IntermissionInfo* info);
int WI_Responder(InputEvent* event);
// Whether a player in the game is on that team (skin colour or skin).
bool teamingame(int team);

// A number right-aligned at x in the intermission digits; `digits` < 0 draws
// as many as the number has. Returns the left edge.
int WI_drawNum(int x, int y, int n, int digits);
void WI_drawPercent(int x, int y, int p);
void WI_drawTime(int x, int y, int seconds);

// A ranking column: rows sorted by score, a colour box, the score and the
// name of each, the row numbered `highlight` in the highlight colour.
void WI_drawRancking(const char* title, int x, int y, TeamFragRow* rows, int count, bool large, int highlight);
