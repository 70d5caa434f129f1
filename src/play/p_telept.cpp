// Teleporters.
#include "play/p_telept.h"

#include <cstdlib>

#include "core/s_sound.h"
#include "core/sounds.h"
#include "core/tables.h"
#include "game/d_player.h"
#include "game/g_game.h"
#include "play/info.h"
#include "play/p_map.h"
#include "play/p_maputl.h"
#include "play/p_mobj.h"
#include "play/p_specials.h"
#include "play/p_tick.h"
#include "play/p_user.h"
#include "render/r_defs.h"
#include "render/r_main.h"
#include "render/r_point.h"

namespace {

bool ownBody(const MapObject* thing) { return thing->player && thing->player->mo == thing; }

// The local screens of the body's player look the new way: the view angle
// of their next tic commands is the body's angle.
void turnLocalViews(const MapObject* thing) {
  if (!thing->player) return;
  const int slot = static_cast<int>(thing->player - players);
  for (int i = 0; i < 4; ++i)
    if (consoleplayer[i] == slot) localangle[i] = thing->angle;
}

// The first destination marker of the sector, in thinker-ring order.
MapObject* destinationIn(const Sector* sector) {
  for (Thinker* t = thinkercap.next; t != &thinkercap; t = t->next) {
    if (t->function != mobjThinkFunction()) continue;
    auto* const mo = reinterpret_cast<MapObject*>(t);
    if (mo->type == MT_TELEPORTMAN && mo->subsector->sector == sector) return mo;
  }
  return nullptr;
}

// Turns the momentum by `turn` (16.16 products of the old values).
void turnMomentum(MapObject* thing, Angle turn) {
  const Fixed c = finecosine[turn >> ANGLETOFINESHIFT];
  const Fixed s = finesine[turn >> ANGLETOFINESHIFT];
  const Fixed momx = thing->momx;
  const Fixed momy = thing->momy;
  thing->momx = FixedMul(momx, c) - FixedMul(momy, s);
  thing->momy = FixedMul(momy, c) + FixedMul(momx, s);
}

// After a silent move the eye stays where it was above the feet.
void settleView(MapObject* thing) {
  if (!ownBody(thing)) return;
  Player* const player = thing->player;
  const Fixed delta = player->deltaviewheight;
  player->deltaviewheight = 0;
  P_CalcHeight(player);
  player->deltaviewheight = delta;
  turnLocalViews(thing);
  if (camera.chase) P_ResetCamera(player);
}

// A 16.16 quotient in 64 bits; over nothing the largest of a's sign.
Fixed quotient(int64_t a, Fixed b) {
  if (b == 0) return a < 0 ? -1 : MAXINT;
  return static_cast<Fixed>(static_cast<uint32_t>(static_cast<uint64_t>(a * 65536 / b)));
}

}  // namespace

bool P_Teleport(MapObject* thing, Fixed x, Fixed y, Angle angle) {
  const Fixed oldx = thing->x, oldy = thing->y, oldz = thing->z;
  const Fixed oldfloorz = thing->floorz;
  if (!P_TeleportMove(thing, x, y)) return false;

  thing->z = thing->floorz;
  if (thing->player) thing->player->viewz = thing->z + thing->player->viewheight;
  if (thing->flags & MF_MISSILE) {
    // A missile keeps its height above the floor, as far as it fits.
    int64_t z = static_cast<int64_t>(thing->floorz) + oldz - oldfloorz;
    if (z + thing->height > thing->ceilingz) z = static_cast<int64_t>(thing->ceilingz) - thing->height;
    thing->z = static_cast<Fixed>(z);
  }

  MapObject* fog = P_SpawnMobj(oldx, oldy, oldz, MT_TFOG);
  S_StartSound(fog, sfx_telept);
  const int fine = static_cast<int>(angle >> ANGLETOFINESHIFT);
  fog = P_SpawnMobj(x + 20 * finecosine[fine], y + 20 * finesine[fine], thing->z, MT_TFOG);
  S_StartSound(fog, sfx_telept);

  thing->angle = angle;
  if (thing->player) {
    thing->reactiontime = 18;  // frozen for a moment
    turnLocalViews(thing);
    if (camera.chase) P_ResetCamera(thing->player);
  }
  if (thing->flags & MF_MISSILE) {
    thing->momx = FixedMul(thing->info->speed, finecosine[fine]);
    thing->momy = FixedMul(thing->info->speed, finesine[fine]);
  } else {
    thing->momx = thing->momy = thing->momz = 0;
  }
  return true;
}

int EV_Teleport(Line* line, int side, MapObject* thing) {
  if ((thing->flags & MF_MISSILE) || (thing->flags2 & MF2_NOTELEPORT) || side == 1) return 0;
  // The lower-numbered sector wins.
  for (int s = 0; s < numsectors; ++s) {
    if (sectors[s].tag != line->tag) continue;
    MapObject* const m = destinationIn(&sectors[s]);
    if (m) return P_Teleport(thing, m->x, m->y, m->angle) ? 1 : 0;
  }
  return 0;
}

int EV_SilentTeleport(Line* line, int side, MapObject* thing) {
  if (side == 1 || (thing->flags & MF_MISSILE)) return 0;
  for (int s = -1; (s = P_FindSectorFromLineTag(line, s)) >= 0;) {
    MapObject* const m = destinationIn(&sectors[s]);
    if (!m) continue;
    const Fixed h = thing->z - thing->floorz;
    // Crossing the line from its front heads a quarter turn from the line's
    // direction; the thing leaves the way the destination faces, its
    // momentum turned with it.
    const Angle turn = m->angle - R_PointToAngle2(0, 0, line->dx, line->dy) - ANG90;
    if (!P_TeleportMove(thing, m->x, m->y)) return 0;
    thing->angle += turn;
    thing->z = h + thing->floorz;
    turnMomentum(thing, turn);
    settleView(thing);
    return 1;
  }
  return 0;
}

int EV_SilentLineTeleport(Line* line, int side, MapObject* thing, int reverse) {
  if (side == 1 || (thing->flags & MF_MISSILE)) return 0;
  for (int i = -1; (i = P_FindLineFromLineTag(line, i)) >= 0;) {
    Line* const l = &lines[i];
    if (l == line || !l->backsector) continue;

    const Fixed pos = std::abs(line->dy) < std::abs(line->dx)
                          ? quotient(static_cast<int64_t>(thing->x) - line->v1->x, line->dx)
                          : quotient(static_cast<int64_t>(thing->y) - line->v1->y, line->dy);
    Angle turn = R_PointToAngle2(0, 0, l->dx, l->dy) - R_PointToAngle2(0, 0, line->dx, line->dy);
    if (!reverse) turn += ANG180;
    const Fixed p = reverse ? FRACUNIT - pos : pos;
    Fixed x = static_cast<Fixed>(l->v2->x - mul64(p, l->dx));
    Fixed y = static_cast<Fixed>(l->v2->y - mul64(p, l->dy));

    const bool stepdown = l->frontsector->floorheight < l->backsector->floorheight;
    const int wanted = reverse || (stepdown && ownBody(thing)) ? 1 : 0;
    // Nudge the point onto the wanted side, a 65536th of a unit at a time.
    for (int fudge = 0; fudge < 10 && P_PointOnLineSide(x, y, l) != wanted; ++fudge) {
      if (std::abs(l->dy) < std::abs(l->dx)) {
        const int n = l->dx < 0 ? 1 : 0;
        y += wanted == n ? -1 : 1;
      } else {
        const int n = l->dy < 0 ? 1 : 0;
        x += wanted == n ? 1 : -1;
      }
    }

    const Fixed height = thing->z - thing->floorz;
    if (!P_TeleportMove(thing, x, y)) return 0;
    const Sector* const arrival = stepdown ? l->backsector : l->frontsector;
    thing->z = height + arrival->floorheight;
    thing->angle += turn;
    turnMomentum(thing, turn);
    settleView(thing);
    return 1;
  }
  return 0;
}
