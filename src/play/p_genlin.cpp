/*
 * Starts floors, ceilings, lifts, stairs, crushers and doors from line specials whose bits spell
 * out the action. Each EV_DoGen function subtracts its range base, reads speed, target and the
 * like from the remaining bits, and fills in one mover per chosen sector. forSelected does the
 * choosing for all but stairs, which need an extra lock test. The movers run on the think
 * functions of the floor, ceiling, door and plat code, so the fields set here have to suit those
 * steps. P_CanUnlockGenDoor is a separate key test that the locked door function does not call
 * itself.
 */
#include "play/p_genlin.h"

#include <initializer_list>

#include "core/m_random.h"
#include "core/s_sound.h"
#include "core/sounds.h"
#include "game/d_player.h"
#include "play/dstrings.h"
#include "play/p_ceilng.h"
#include "play/p_doors.h"
#include "play/p_floor.h"
#include "play/p_plats.h"
#include "play/p_specials.h"
#include "render/r_defs.h"

unsigned P_GenRange(int special) {
  // The special is stored signed, so it is widened through uint16_t; otherwise values from 0x8000
  // up would turn into huge unsigned numbers.
  const unsigned s = static_cast<uint16_t>(special);
  // The first base not above s wins, so the list has to run from the highest base to the lowest. A
  // special below all of them gives 0.
  for (unsigned base : {GenFloorBase, GenCeilingBase, GenDoorBase, GenLockedBase, GenLiftBase, GenStairsBase, GenCrusherBase})
    if (s >= base) return base;
  return 0;
}

namespace {

constexpr Fixed UNITS_32000 = 32000 * FRACUNIT;

// The field value of a generalized special (the part above its range base).
unsigned fields(const Line* line, unsigned base) { return static_cast<uint16_t>(line->special) - base; }
// The low three bits hold the trigger in each of these ranges, which lets forSelected read it
// without knowing the action.
int trigger(unsigned v) { return static_cast<int>(v & 7); }

// The sectors a generalized line acts on: its back sector for the push
// triggers (none when missing or busy), else every free tagged sector.
template <typename F>
int forSelected(Line* line, unsigned v, int slot, F f) {
  int rtn = 0;
  // Push lines ignore their tag and act on one sector at most. slot is 0 for the floor plane and 1
  // for the ceiling plane, so a busy ceiling need not hold up a floor action.
  if (trigger(v) == PushOnce || trigger(v) == PushMany) {
    Sector* sec = line->backsector;
    if (!sec || P_SectorActive(slot, sec)) return 0;
    // Subtracting the array start turns the pointer into the sector number that the callbacks
    // expect.
    return f(sec, static_cast<int>(sec - sectors)) ? 1 : 0;
  }
  for (int secnum = -1; (secnum = P_FindSectorFromLineTag(line, secnum)) >= 0;) {
    Sector* sec = &sectors[secnum];
    if (P_SectorActive(slot, sec)) continue;
    // One started sector is enough for a result of 1; later ones cannot reset it.
    if (f(sec, secnum)) rtn = 1;
  }
  return rtn;
}

// Limits whole units before scaling, because 32768 units or more would not fit a Fixed. 40000
// becomes 32000.
Fixed unitsCapped(int64_t units) {
  if (units > 32000) units = 32000;
  if (units < -32000) units = -32000;
  return static_cast<Fixed>(units * FRACUNIT);
}

}  // namespace

int EV_DoGenFloor(Line* line) {
  // Bits 3-4 give the speed, 5 the model rule, 6 the direction, 7-9 the target, 10-11 the change
  // and 12 crush. A value of 0x148 means speed 2, upward, to the next higher floor, with no change
  // and no crush.
  const unsigned v = fields(line, GenFloorBase);
  const int crush = (v >> 12) & 1;
  const int change = (v >> 10) & 3;
  const int target = (v >> 7) & 7;
  const int direction = (v >> 6) & 1 ? 1 : -1;
  const int model = (v >> 5) & 1;
  static const Fixed speeds[4] = {FRACUNIT, 2 * FRACUNIT, 4 * FRACUNIT, 8 * FRACUNIT};
  const Fixed speed = speeds[(v >> 3) & 3];
  return forSelected(line, v, 0, [&](Sector* sec, int secnum) {
    auto* f = P_NewLevelThinker<FloorMover>(floorThinkFunction());
    sec->floordata = f;
    // genFloor changes nothing on arrival. It is replaced below only when a change is asked for
    // and a model sector exists.
    f->kind = genFloor;
    f->crush = crush;
    f->direction = direction;
    f->sector = sec;
    f->speed = speed;
    f->texture = sec->floorpic;
    f->newspecial = sec->special;
    f->oldspecial = sec->oldspecial;
    const int64_t floor = sec->floorheight;
    switch (target) {
      case 0: f->destheight = P_FindHighestFloorSurrounding(sec); break;
      case 1: f->destheight = P_FindLowestFloorSurrounding(sec); break;
      case 2:
        // The direction also picks the search, so the target lies on the side the floor moves to.
        f->destheight = direction > 0 ? P_FindNextHighestFloor(sec, sec->floorheight)
                                      : P_FindNextLowestFloor(sec, sec->floorheight);
        break;
      case 3: f->destheight = P_FindLowestCeilingSurrounding(sec); break;
      case 4: f->destheight = sec->ceilingheight; break;
      case 5:
        // Fractions are dropped before adding: floor 40.5 moving down by a 64-unit texture gives
        // 40 - 64 = -24.
        f->destheight = unitsCapped((floor >> FRACBITS) + direction * (P_FindShortestTextureAround(secnum) >> FRACBITS));
        break;
      case 6: f->destheight = P_ClampHeight(floor + direction * 24 * FRACUNIT); break;
      default: f->destheight = P_ClampHeight(floor + direction * 32 * FRACUNIT); break;
    }
    if (change) {
      Sector* m = nullptr;
      // The model bit chooses between the line's front sector and a search by height. Targets 3
      // and 4 are ceiling heights, so that search compares ceilings; the others compare floors. It
      // needs destheight to be final.
      if (!model)
        m = line->frontsector;
      else
        m = (target == 3 || target == 4) ? P_FindModelCeilingSector(f->destheight, secnum)
                                         : P_FindModelFloorSector(f->destheight, secnum);
      if (m) {
        f->texture = m->floorpic;
        // 1 clears the special, 2 takes only the flat, and 3 takes flat and special.
        // applyFloorChange acts on the kind set here.
        switch (change) {
          case 1:
            f->kind = genFloorChg0;
            f->newspecial = 0;
            f->oldspecial = 0;
            break;
          case 2: f->kind = genFloorChg; break;
          default:
            f->kind = genFloorChgT;
            f->newspecial = m->special;
            f->oldspecial = m->oldspecial;
            break;
        }
      }
    }
    return true;
  });
}

int EV_DoGenCeiling(Line* line) {
  // Uses the same bit layout as EV_DoGenFloor, with the targets mirrored to the ceiling's side.
  const unsigned v = fields(line, GenCeilingBase);
  const int crush = (v >> 12) & 1;
  const int change = (v >> 10) & 3;
  const int target = (v >> 7) & 7;
  const int direction = (v >> 6) & 1 ? 1 : -1;
  const int model = (v >> 5) & 1;
  static const Fixed speeds[4] = {FRACUNIT, 2 * FRACUNIT, 4 * FRACUNIT, 8 * FRACUNIT};
  const Fixed speed = speeds[(v >> 3) & 3];
  // Slot 1 and ceilingdata claim the ceiling plane and leave floordata untouched.
  return forSelected(line, v, 1, [&](Sector* sec, int secnum) {
    auto* c = P_NewLevelThinker<CeilingMover>(ceilingThinkFunction());
    sec->ceilingdata = c;
    c->kind = genCeiling;
    c->crush = crush;
    c->direction = direction;
    c->sector = sec;
    c->speed = speed;
    c->oldspeed = speed;
    c->texture = sec->ceilingpic;
    c->newspecial = sec->special;
    c->oldspecial = sec->oldspecial;
    c->tag = sec->tag;
    const int64_t ceiling = sec->ceilingheight;
    Fixed dest;
    switch (target) {
      case 0: dest = P_FindHighestCeilingSurrounding(sec); break;
      case 1: dest = P_FindLowestCeilingSurrounding(sec); break;
      case 2:
        dest = direction > 0 ? P_FindNextHighestCeiling(sec, sec->ceilingheight)
                             : P_FindNextLowestCeiling(sec, sec->ceilingheight);
        break;
      case 3: dest = P_FindHighestFloorSurrounding(sec); break;
      case 4: dest = sec->floorheight; break;
      case 5: dest = unitsCapped((ceiling >> FRACBITS) + direction * (P_FindShortestUpperAround(secnum) >> FRACBITS)); break;
      case 6: dest = P_ClampHeight(ceiling + direction * 24 * FRACUNIT); break;
      default: dest = P_ClampHeight(ceiling + direction * 32 * FRACUNIT); break;
    }
    // A ceiling mover has two limits, and only the one in its direction of travel is set here.
    if (direction > 0)
      c->topheight = dest;
    else
      c->bottomheight = dest;
    if (change) {
      Sector* m = nullptr;
      if (!model)
        m = line->frontsector;
      else
        m = (target == 3 || target == 4) ? P_FindModelFloorSector(dest, secnum) : P_FindModelCeilingSector(dest, secnum);
      if (m) {
        c->texture = m->ceilingpic;
        switch (change) {
          case 1:
            c->kind = genCeilingChg0;
            c->newspecial = 0;
            c->oldspecial = 0;
            break;
          case 2: c->kind = genCeilingChg; break;
          default:
            c->kind = genCeilingChgT;
            c->newspecial = m->special;
            c->oldspecial = m->oldspecial;
            break;
        }
      }
    }
    // The mover is registered last, once its kind, limits and tag are complete.
    P_AddActiveCeiling(c);
    return true;
  });
}

int EV_DoGenLift(Line* line) {
  // Bits 3-4 give the speed, 6-7 the wait and 8-9 the target. 0x1C8 means speed 4, wait 350 and
  // target 1, the next lower floor.
  const unsigned v = fields(line, GenLiftBase);
  const int target = (v >> 8) & 3;
  static const int delays[4] = {35, 105, 175, 350};
  static const Fixed speeds[4] = {2 * FRACUNIT, 4 * FRACUNIT, 8 * FRACUNIT, 16 * FRACUNIT};
  const int delay = delays[(v >> 6) & 3];
  const Fixed speed = speeds[(v >> 3) & 3];
  // Runs once per use, before new lifts are made. Its outcome does not enter the return value,
  // which reports only lifts started below.
  if (target == 3) P_ActivateInStasis(line->tag);
  return forSelected(line, v, 0, [&](Sector* sec, int) {
    auto* p = P_NewLevelThinker<PlatMover>(platThinkFunction());
    sec->floordata = p;
    p->sector = sec;
    p->kind = genLift;
    p->crush = 0;
    p->tag = line->tag;
    // The present floor is the upper end for targets 0 to 2; the perpetual case replaces it.
    p->high = sec->floorheight;
    p->status = PLAT_DOWN;
    p->speed = speed;
    p->wait = delay;
    switch (target) {
      case 0:
        p->low = P_FindLowestFloorSurrounding(sec);
        // Keeps the low end from lying above the present floor, since the lift starts downward.
        // The perpetual case bounds its high end in the same way.
        if (p->low > sec->floorheight) p->low = sec->floorheight;
        break;
      case 1: p->low = P_FindNextLowestFloor(sec, sec->floorheight); break;
      case 2:
        p->low = P_FindLowestCeilingSurrounding(sec);
        if (p->low > sec->floorheight) p->low = sec->floorheight;
        break;
      default:
        p->kind = genPerpetual;
        p->low = P_FindLowestFloorSurrounding(sec);
        if (p->low > sec->floorheight) p->low = sec->floorheight;
        p->high = P_FindHighestFloorSurrounding(sec);
        if (p->high < sec->floorheight) p->high = sec->floorheight;
        // One random number is drawn for each perpetual lift started, and its low bit becomes the
        // starting status. Changing the sector order or adding a draw would shift later random
        // results.
        p->status = P_Random() & 1;
        break;
    }
    S_StartSound(&sec->soundorg, sfx_pstart);
    P_AddActivePlat(p);
    return true;
  });
}

int EV_DoGenStairs(Line* line) {
  // Bits 3-4 give the speed, 6-7 the step size, 8 the direction and 9 whether flats are ignored.
  // 0x180 builds upward in 16-unit steps at a quarter unit of speed; from floor 0 the steps end at
  // 16, 32 and 48.
  const unsigned v = fields(line, GenStairsBase);
  const int trig = trigger(v);
  const bool ignoreTexture = (v >> 9) & 1;
  const int direction = (v >> 8) & 1 ? 1 : -1;
  static const int steps[4] = {4, 8, 16, 24};
  static const Fixed speeds[4] = {FRACUNIT / 4, FRACUNIT / 2, 2 * FRACUNIT, 4 * FRACUNIT};
  const Fixed stairsize = steps[(v >> 6) & 3] * FRACUNIT;
  const Fixed speed = speeds[(v >> 3) & 3];
  const bool push = trig == PushOnce || trig == PushMany;

  int rtn = 0;
  auto build = [&](Sector* sec) {
    auto start = [&](Sector* s, int64_t height) {
      auto* f = P_NewLevelThinker<FloorMover>(floorThinkFunction());
      s->floordata = f;
      f->kind = genBuildStair;
      f->direction = direction;
      f->sector = s;
      f->speed = speed;
      f->destheight = P_ClampHeight(height);
      f->texture = s->floorpic;
      f->newspecial = s->special;
      f->oldspecial = s->oldspecial;
    };
    int64_t height = static_cast<int64_t>(sec->floorheight) + static_cast<int64_t>(direction) * stairsize;
    start(sec, height);
    const int16_t texture = sec->floorpic;
    // The -2 lock and the two links are what releaseStairs follows once a step arrives. -1 marks
    // an open end, so both links are reset in case an earlier chain left values behind.
    sec->stairlock = -2;
    sec->prevsec = -1;
    sec->nextsec = -1;
    for (int guard = 0; guard < numsectors; ++guard) {
      Sector* next = nullptr;
      for (int i = 0; i < sec->linecount; ++i) {
        const Line* l = sec->lines[i];
        Sector* back = l->backsector;
        if (!back || l->frontsector != sec) continue;
        if (!ignoreTexture && back->floorpic != texture) continue;
        // Sectors already in this chain carry the lock, so the walk cannot turn back onto them.
        // Steps of another chain that still waits for release are refused too.
        if (P_SectorActive(0, back) || back->stairlock) continue;
        next = back;
        break;
      }
      if (!next) break;
      // The height grows only after a neighbour has been accepted, so skipped ones leave no gap in
      // the stairs.
      height += static_cast<int64_t>(direction) * stairsize;
      // Both directions are linked before the walk moves on, because releaseStairs goes back along
      // prevsec and forward along nextsec.
      sec->nextsec = static_cast<int32_t>(next - sectors);
      next->prevsec = static_cast<int32_t>(sec - sectors);
      next->nextsec = -1;
      next->stairlock = -2;
      start(next, height);
      sec = next;
    }
    rtn = 1;
  };

  // This branch returns before the direction bit is flipped, so a push line builds the same way
  // each time it is used.
  if (push) {
    Sector* sec = line->backsector;
    if (!sec || P_SectorActive(0, sec) || sec->stairlock) return 0;
    build(sec);
    return rtn;
  }
  for (int secnum = -1; (secnum = P_FindSectorFromLineTag(line, secnum)) >= 0;) {
    Sector* sec = &sectors[secnum];
    // A free floor is not enough: a step that has arrived has no mover but stays locked until its
    // whole chain is done.
    if (P_SectorActive(0, sec) || sec->stairlock) continue;
    build(sec);
  }
  // A repeatable line builds the other way next time.
  if (rtn) line->special = static_cast<int16_t>(static_cast<uint16_t>(line->special) ^ 0x100);
  return rtn;
}

int EV_DoGenCrusher(Line* line) {
  const unsigned v = fields(line, GenCrusherBase);
  const bool silent = (v >> 6) & 1;
  static const Fixed speeds[4] = {FRACUNIT, 2 * FRACUNIT, 4 * FRACUNIT, 8 * FRACUNIT};
  const Fixed speed = speeds[(v >> 3) & 3];
  // Held crushers are dealt with first, and either this result or a newly started crusher makes
  // the return value 1.
  int rtn = P_ActivateInStasisCeiling(line);
  if (forSelected(line, v, 1, [&](Sector* sec, int) {
        auto* c = P_NewLevelThinker<CeilingMover>(ceilingThinkFunction());
        sec->ceilingdata = c;
        c->kind = silent ? genSilentCrusher : genCrusher;
        // crush 1 lets T_MovePlane keep the ceiling at a height that does not fit, so it goes on
        // pressing instead of backing off.
        c->crush = 1;
        c->direction = -1;
        c->sector = sec;
        c->topheight = sec->ceilingheight;
        // The low point stays 8 units above the floor: with the floor at 0 and the ceiling at 128
        // the limits are 8 and 128.
        c->bottomheight = P_ClampHeight(static_cast<int64_t>(sec->floorheight) + 8 * FRACUNIT);
        c->speed = speed;
        c->oldspeed = speed;
        c->texture = sec->ceilingpic;
        c->newspecial = sec->special;
        c->oldspecial = sec->oldspecial;
        c->tag = sec->tag;
        P_AddActiveCeiling(c);
        return true;
      }))
    rtn = 1;
  return rtn;
}

int EV_DoGenLockedDoor(Line* line) {
  // Bits 3-4 give the speed and bit 5 the kind; the key bits are not read here. The caller has to
  // ask P_CanUnlockGenDoor before this.
  const unsigned v = fields(line, GenLockedBase);
  const int kind = (v >> 5) & 1;
  static const Fixed speeds[4] = {2 * FRACUNIT, 4 * FRACUNIT, 8 * FRACUNIT, 16 * FRACUNIT};
  const Fixed speed = speeds[(v >> 3) & 3];
  // The two faster speeds, 8 and 16 units, select the blaze kinds and the other opening sound.
  const bool blazing = speed >= 8 * FRACUNIT;
  return forSelected(line, v, 1, [&](Sector* sec, int) {
    auto* d = P_NewLevelThinker<DoorMover>(doorThinkFunction());
    sec->ceilingdata = d;
    d->sector = sec;
    d->topwait = VDOORWAIT;
    d->line = P_IsLevelLine(line) ? line : nullptr;
    // The open height stays 4 units below the lowest surrounding ceiling: 128 gives 124.
    d->topheight = P_ClampHeight(static_cast<int64_t>(P_FindLowestCeilingSurrounding(sec)) - 4 * FRACUNIT);
    d->direction = 1;
    d->speed = speed;
    d->kind = kind == 0 ? (blazing ? genBlazeRaise : genRaise) : (blazing ? genBlazeOpen : genOpen);
    S_StartSound(&sec->soundorg, blazing ? sfx_bdopn : sfx_doropn);
    return true;
  });
}

int EV_DoGenDoor(Line* line) {
  // Bits 3-4 give the speed, 5-6 the kind and 8-9 the wait. 0x150 means speed 8, kind 2 and wait
  // 150, which starts a genBlazeCdO door downward.
  const unsigned v = fields(line, GenDoorBase);
  static const int delays[4] = {35, 150, 300, 1050};
  static const Fixed speeds[4] = {2 * FRACUNIT, 4 * FRACUNIT, 8 * FRACUNIT, 16 * FRACUNIT};
  const int delay = delays[(v >> 8) & 3];
  const int kind = (v >> 5) & 3;
  const Fixed speed = speeds[(v >> 3) & 3];
  const bool blazing = speed >= 8 * FRACUNIT;
  return forSelected(line, v, 1, [&](Sector* sec, int) {
    auto* d = P_NewLevelThinker<DoorMover>(doorThinkFunction());
    sec->ceilingdata = d;
    d->sector = sec;
    d->topwait = delay;
    d->speed = speed;
    // Only a line that belongs to the level is kept in the mover; for any other the field is null.
    d->line = P_IsLevelLine(line) ? line : nullptr;
    const Fixed open = P_ClampHeight(static_cast<int64_t>(P_FindLowestCeilingSurrounding(sec)) - 4 * FRACUNIT);
    switch (kind) {
      case 0:
      case 1:
        d->direction = 1;
        d->topheight = open;
        // No opening sound is played when the ceiling already stands at the open height, though
        // the mover is still made.
        if (d->topheight != sec->ceilingheight) S_StartSound(&sec->soundorg, sfx_bdopn);
        d->kind = kind == 0 ? (blazing ? genBlazeRaise : genRaise) : (blazing ? genBlazeOpen : genOpen);
        break;
      case 2:
        // This kind keeps the present ceiling as its upper limit, unlike the others, which use the
        // height found from the neighbours.
        d->topheight = sec->ceilingheight;
        d->direction = -1;
        S_StartSound(&sec->soundorg, sfx_dorcls);
        d->kind = blazing ? genBlazeCdO : genCdO;
        break;
      default:
        d->topheight = open;
        d->direction = -1;
        S_StartSound(&sec->soundorg, sfx_dorcls);
        d->kind = blazing ? genBlazeClose : genClose;
        break;
    }
    return true;
  });
}

int P_CanUnlockGenDoor(Line* line, Player* player) {
  // The key bits are read from the whole special without removing the base, so GenLockedBase has
  // to leave bits 6 to 9 clear. Bits 6-8 name the key and bit 9 makes card and skull of one colour
  // equal.
  const unsigned s = static_cast<uint16_t>(line->special);
  const int key = (s >> 6) & 7;
  const bool skullIsCard = (s >> 9) & 1;
  const uint8_t c = player->cards;
  const bool red = c & it_redcard, blue = c & it_bluecard, yellow = c & it_yellowcard;
  const bool redS = c & it_redskull, blueS = c & it_blueskull, yellowS = c & it_yellowskull;
  bool ok;
  int row;
  switch (key) {
    case 0:
      ok = c & (it_redcard | it_bluecard | it_yellowcard | it_redskull | it_blueskull | it_yellowskull);
      row = 332;
      break;
    case 1:
      // With bit 9 set either red key opens the door; with it clear only the card does. The
      // message row follows the same bit, and the other five single keys work alike.
      ok = red || (skullIsCard && redS);
      row = skullIsCard ? TXT_DOORKEY + 1 : 327;
      break;
    case 2:
      ok = blue || (skullIsCard && blueS);
      row = skullIsCard ? TXT_DOORKEY : 326;
      break;
    case 3:
      ok = yellow || (skullIsCard && yellowS);
      row = skullIsCard ? TXT_DOORKEY + 2 : 328;
      break;
    case 4:
      ok = redS || (skullIsCard && red);
      row = skullIsCard ? TXT_DOORKEY + 1 : 330;
      break;
    case 5:
      ok = blueS || (skullIsCard && blue);
      row = skullIsCard ? TXT_DOORKEY : 329;
      break;
    case 6:
      ok = yellowS || (skullIsCard && yellow);
      row = skullIsCard ? TXT_DOORKEY + 2 : 331;
      break;
    default:
      // With bit 9 set one key of each colour is enough, so three can do; otherwise all six are
      // needed.
      ok = skullIsCard ? (red || redS) && (blue || blueS) && (yellow || yellowS)
                       : red && blue && yellow && redS && blueS && yellowS;
      row = skullIsCard ? 333 : 334;
      break;
  }
  // Success leaves the player untouched. Only a refusal sets the message and plays the sound at
  // the player's object.
  if (ok) return 1;
  player->message = text[row];
  S_StartSound(player->mo, sfx_oof);
  return 0;
}
