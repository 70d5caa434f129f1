/*
 * Turns two console settings into edits of the shared `states` table and spawns smoke behind
 * moving things. Changing a variable runs its handler, which rewrites table entries in place, so
 * every object in such a state is affected. The translucency handler steers R_SetTrans through the
 * file-wide `resettrans` flag instead of a parameter.
 */
#include "play/p_settings.h"

#include <algorithm>

#include "core/console.h"
#include "core/m_random.h"
#include "game/d_clisrv.h"
#include "game/d_vdf.h"
#include "play/info.h"
#include "play/p_mobj.h"

namespace {

PossibleValue bloodtime_cons_t[] = {{1, "MIN"}, {3600, "MAX"}, {0, nullptr}};

// While set, R_SetTrans only clears.
bool resettrans = false;

// One run of states sharing a level. {S_BFGEXP, -1, 1} touches S_BFGEXP alone, because R_SetTrans
// raises a smaller last to first.
struct TransRow {
  int first, last, level;
};

// The effect states and their levels; a row whose last is below its first
// names one state.
constexpr TransRow kTransRows[] = {
    {S_TRACER, S_TRACER2, 4},       {S_TRACEEXP1, S_TRACEEXP3, 1}, {S_SMOKE1, S_SMOKE5, 1},
    {S_TBALL1, S_TBALL2, 4},        {S_TBALLX1, S_TBALLX3, 1},     {S_FIRE1, S_FIRE30, 4},
    {S_BFGSHOT, S_BFGSHOT2, 4},     {S_BFGLAND, S_BFGLAND3, 1},    {S_BFGLAND4, S_BFGLAND6, 2},
    {S_BFGEXP, -1, 1},              {S_BFGEXP2, S_BFGEXP4, 2},     {S_PLASBALL, S_PLASBALL2, 4},
    {S_PLASEXP, S_PLASEXP2, 1},     {S_PLASEXP3, S_PLASEXP5, 2},   {S_PUFF1, S_PUFF4, 2},
    {S_TFOG, S_TFOG5, 1},           {S_TFOG6, S_TFOG10, 2},        {S_IFOG, S_IFOG5, 1},
    {842, 847, 1},                  {848, 851, 1},                 {853, 856, 1},
    {857, 860, 1},                  {930, 937, 5},                 {942, 949, 5},
    {813, 815, 5},                  {585, 600, 5},                 {522, 523, 4},
    {524, 526, 1},                  {791, 793, 4},                 {794, 798, 1},
    {S_RBALL1, S_RBALL2, 4},        {S_RBALLX1, S_RBALLX3, 1},     {667, 668, 4},
    {669, 670, 1},                  {671, 672, 2},                 {673, -1, 3},
    {917, 920, 1},                  {357, 358, 4},                 {359, 361, 1},
    {S_EXPLODE1, S_EXPLODE2, 4},    {S_EXPLODE3, -1, 1},           {967, 971, 1},
    {972, 974, 2},
};

}  // namespace

ConsoleVariable cv_bloodtime = {"bloodtime", "20", CV_NETVAR | CV_CALL | CV_SAVE, bloodtime_cons_t,
                                BloodTime_OnChange};
ConsoleVariable cv_translucency = {"translucency", "1", CV_CALL | CV_SAVE, CV_OnOff, Translucency_OnChange};

void BloodTime_OnChange() {
  states[S_BLOOD1].tics = 8;
  states[S_BLOOD2].tics = 8;
  // The two states before this one take 8 tics each, hence the 16. At 35 tics a second the default
  // of 20 gives 700 - 16 = 684, and the minimum of 1 still leaves 19.
  states[S_BLOOD3].tics = cv_bloodtime.value * TICRATE - 16;
  CONS_Printf("blood lasts for %d seconds\n", cv_bloodtime.value);
}

void R_SetTrans(int first, int last, int level) {
  if (first < 0 || first >= NUMSTATES) return;
  if (last < first) last = first;
  last = std::min(last, static_cast<int>(NUMSTATES) - 1);
  for (int s = first; s <= last; ++s) {
    // The old level is cleared first, since OR-ing a new one over it would mix the bits of both.
    states[s].frame &= ~FF_TRANSMASK;
    if (!resettrans) states[s].frame |= (level << FF_TRANSSHIFT) & FF_TRANSMASK;
  }
}

void R_SetSmokeShade(int first, int last, int on) {
  if (first < 0 || first >= NUMSTATES) return;
  if (last < first) last = first;
  last = std::min(last, static_cast<int>(NUMSTATES) - 1);
  for (int s = first; s <= last; ++s) {
    if (on)
      states[s].frame |= FF_SMOKESHADE;
    else
      states[s].frame &= ~FF_SMOKESHADE;
  }
}

void P_SetTranslucencies() {
  for (const TransRow& row : kTransRows) R_SetTrans(row.first, row.last, row.level);
}

void Translucency_OnChange() {
  // The flag is raised only for this one pass over the table. Left set, it would make later
  // R_SetTrans calls clear levels instead of storing them.
  if (cv_translucency.value == 0) resettrans = true;
  P_SetTranslucencies();
  resettrans = false;
}

void A_SmokeTrailer(MapObject* thing) {
  if (!thing || (gametic & 3)) return;
  if (demoversion >= 111 && demoversion <= 124) P_SpawnPuff(thing->x, thing->y, thing->z);
  MapObject* smoke = P_SpawnMobj(thing->x - thing->momx, thing->y - thing->momy, thing->z, MT_SMOK);
  if (!smoke) return;
  smoke->momz = FRACUNIT;
  // The cut is 0 to 3 tics, so a 2-tic state could reach -1; the next line holds it at 1.
  smoke->tics -= P_Random() & 3;
  if (smoke->tics < 1) smoke->tics = 1;
}
