/*
 * Runs doors, which are sectors whose ceiling drops to the floor and rises again. Lines, scripts
 * and the two level spawners all create a DoorMover through newDoor, then set its direction and
 * topheight. T_VerticalDoor drives it from there: direction 1 rises, -1 falls, 0 waits between
 * strokes, and 2 is the delay before a first opening. The door's kind decides what follows at each
 * end of travel. The sector's ceilingdata points to the door while it exists, which lets
 * EV_VerticalDoor turn a moving door round; endDoor clears it.
 */
#include "play/p_doors.h"

#include "core/s_sound.h"
#include "core/sounds.h"
#include "game/d_player.h"
#include "game/d_vdf.h"
#include "play/dstrings.h"
#include "play/p_floor.h"
#include "play/p_lights.h"
#include "play/p_specials.h"
#include "play/p_tick.h"
#include "render/r_defs.h"

// Closing sound of the doors that are not blazing. It is read whenever such a door starts to
// close, so a new value takes effect from the next closing.
int32_t doorclosesound = sfx_dorcls;

namespace {

void thinkDoor(Thinker* t) { T_VerticalDoor(reinterpret_cast<DoorMover*>(t)); }

void doorSound(DoorMover* door, int sfx) { S_StartSound(&door->sector->soundorg, sfx); }

// Callers that still need the door's line or sector copy them before this call and do not touch
// the door afterwards.
void endDoor(DoorMover* door) {
  door->sector->ceilingdata = nullptr;
  P_RemoveThinker(&door->thinker);
}

// An open door stops 4 units below the lowest ceiling around it: with neighbours at 128 and 160 it
// opens to 124. The 64-bit subtraction keeps a very low ceiling from wrapping before the clamp.
Fixed openHeight(Sector* sec) {
  return P_ClampHeight(static_cast<int64_t>(P_FindLowestCeilingSurrounding(sec)) - 4 * FRACUNIT);
}

// Whether the door's line switches the lights of its tagged sectors.
bool lightsFollow(const DoorMover* door) {
  const Line* line = door->line;
  // Doors made by scripts or spawners have no line, so they switch no lights.
  if (!tarvsupport || !line || !line->tag) return false;
  switch (line->special) {
    case 1: case 26: case 27: case 28: case 31: case 32: case 33: case 34: case 117: case 118:
      return true;
    default: {
      // Widening through uint16_t keeps a special with its top bit set from comparing as negative.
      // The accepted values run from 0x3801 to 0x3fff with bits 1 and 2 both set: 0x3806 passes,
      // 0x3804 does not.
      const unsigned special = static_cast<uint16_t>(line->special);
      return special > 0x3800 && special < 0x3c00 + 0x400 && (special & 6) == 6;
    }
  }
}

// Leaves direction and topheight to the caller, which must set them before the door can run
// properly. topwait starts at VDOORWAIT and may be replaced.
DoorMover* newDoor(Sector* sec, int kind, Fixed speed, Line* line) {
  auto* door = P_NewLevelThinker<DoorMover>(doorThinkFunction());
  sec->ceilingdata = door;
  door->kind = kind;
  door->sector = sec;
  door->speed = speed;
  door->topwait = VDOORWAIT;
  // The door reads its line again at each end of its travel, long after the call that made it, so
  // a line that is not part of the level is not kept.
  door->line = P_IsLevelLine(line) ? line : nullptr;
  return door;
}

// The masks pair a card with the skull of the same colour, and either one is enough.
bool hasKey(const Player* player, uint8_t mask) { return (player->cards & mask) != 0; }

}  // namespace

ThinkFunction doorThinkFunction() { return &thinkDoor; }

void T_VerticalDoor(DoorMover* door) {
  Sector* const sec = door->sector;
  switch (door->direction) {
    case 0:
      // The count is lowered before the test, so a count of n expires on the nth call. It has to
      // start at 1 or more, since 0 would step to -1 and miss the test.
      if (--door->topcountdown) break;
      switch (door->kind) {
        case blazeRaise:
        case genBlazeRaise:
          door->direction = -1;
          doorSound(door, sfx_bdcls);
          break;
        case doorNormal:
        case genRaise:
          door->direction = -1;
          doorSound(door, doorclosesound);
          break;
        case doorClose30ThenOpen:
        case genCdO:
          door->direction = 1;
          doorSound(door, sfx_doropn);
          break;
        case genBlazeCdO:
          door->direction = 1;
          doorSound(door, sfx_bdopn);
          break;
        default:
          break;
      }
      break;
    case 2:
      if (--door->topcountdown) break;
      // Changing the kind to doorNormal makes the door wait and close like any other after this
      // one delayed opening.
      if (door->kind == doorRaiseIn5Mins) {
        door->direction = 1;
        door->kind = doorNormal;
        doorSound(door, sfx_doropn);
      }
      break;
    case -1: {
      // The floor height is read afresh on each call, so the door closes onto the floor even if
      // that has moved since the door was made.
      const int res = T_MovePlane(sec, door->speed, sec->floorheight, 0, 1, -1);
      if (res == PLANE_PASTDEST) {
        // Both are taken now because endDoor may retire the door before the lights are switched
        // below.
        const bool lights = lightsFollow(door);
        Line* const line = door->line;
        switch (door->kind) {
          case blazeRaise:
          case blazeClose:
          case genBlazeRaise:
          case genBlazeClose:
            endDoor(door);
            if (tarvsupport) S_StartSound(&sec->soundorg, sfx_bdcls);
            break;
          case doorNormal:
          case doorClose:
          case genRaise:
          case genClose:
            endDoor(door);
            break;
          case doorClose30ThenOpen:
            // These doors rest at the bottom, not the top; when the count runs out, the direction
            // 0 case sends them up.
            door->direction = 0;
            door->topcountdown = TICRATE * 30;
            break;
          case genCdO:
          case genBlazeCdO:
            door->direction = 0;
            door->topcountdown = door->topwait;
            break;
          default:
            break;
        }
        if (lights) EV_TurnTagLightsOff(line);
      } else if (res == PLANE_CRUSHED) {
        switch (door->kind) {
          case doorClose:
          case blazeClose:
          case genClose:
          case genBlazeClose:
            break;  // keep pushing
          // The other kinds give way and rise to topheight. A doorClose30ThenOpen blocked on its
          // way down therefore ends at the top without its 30 second rest.
          default:
            door->direction = 1;
            doorSound(door, sfx_doropn);
            break;
        }
      }
      break;
    }
    case 1: {
      const int res = T_MovePlane(sec, door->speed, door->topheight, 0, 1, 1);
      if (res != PLANE_PASTDEST) break;
      const bool lights = lightsFollow(door);
      Line* const line = door->line;
      switch (door->kind) {
        case blazeRaise:
        case doorNormal:
        case genRaise:
        case genBlazeRaise:
          door->direction = 0;
          door->topcountdown = door->topwait;
          break;
        // Kinds that stay open finish here, as do the close-then-open kinds, whose rise is their
        // last stroke.
        case doorClose30ThenOpen:
        case blazeOpen:
        case doorOpen:
        case genBlazeOpen:
        case genOpen:
        case genCdO:
        case genBlazeCdO:
          endDoor(door);
          break;
        default:
          break;
      }
      if (lights) EV_LightTurnOn(line, 0);
      break;
    }
    default:
      break;
  }
}

// Returns 1 if at least one tagged sector got a new door. Sectors that P_SectorActive reports as
// busy are passed over.
int EV_DoDoor(Line* line, int kind, Fixed speed) {
  int rtn = 0;
  for (int secnum = -1; (secnum = P_FindSectorFromLineTag(line, secnum)) >= 0;) {
    Sector* sec = &sectors[secnum];
    if (P_SectorActive(1, sec)) continue;
    rtn = 1;
    DoorMover* door = newDoor(sec, kind, speed, line);
    switch (kind) {
      case blazeClose:
      case doorClose:
        door->topheight = openHeight(sec);
        door->direction = -1;
        doorSound(door, kind == blazeClose ? sfx_bdcls : doorclosesound);
        break;
      case doorClose30ThenOpen:
        // Returns to the height it had before closing, not to the usual open height.
        door->topheight = sec->ceilingheight;
        door->direction = -1;
        doorSound(door, doorclosesound);
        break;
      case blazeRaise:
      case blazeOpen:
      case doorNormal:
      case doorOpen:
        door->direction = 1;
        door->topheight = openHeight(sec);
        // A door already at its open height makes no opening sound.
        if (door->topheight != sec->ceilingheight)
          doorSound(door, kind == blazeRaise || kind == blazeOpen ? sfx_bdopn : sfx_doropn);
        break;
      default:
        break;
    }
  }
  return rtn;
}

int EV_DoLockedDoor(Line* line, int kind, MapObject* thing, Fixed speed) {
  Player* player = thing ? thing->player : nullptr;
  if (!player) return 0;
  // A row of -1 means that no key is asked for, so any special not listed below goes straight to
  // EV_DoDoor.
  int row = -1;
  uint8_t mask = 0;
  switch (line->special) {
    case 99:
    case 133:
      row = TXT_SWITCHKEY;
      mask = it_bluecard | it_blueskull;
      break;
    case 134:
    case 135:
      row = TXT_SWITCHKEY + 1;
      mask = it_redcard | it_redskull;
      break;
    case 136:
    case 137:
      row = TXT_SWITCHKEY + 2;
      mask = it_yellowcard | it_yellowskull;
      break;
    default:
      break;
  }
  if (row >= 0 && !hasKey(player, mask)) {
    player->message = text[row];
    S_StartSound(thing, sfx_oof);
    return 0;
  }
  return EV_DoDoor(line, kind, speed);
}

// Works the door behind the line itself, found through its second side and not by tag. Returns 1
// if a door was started or turned round, 0 if nothing happened.
int EV_VerticalDoor(Line* line, MapObject* thing) {
  // A line without a front sector (a temporary line) has no sides.
  if (!line->frontsector) return 0;
  Player* player = thing ? thing->player : nullptr;
  int row = -1;
  uint8_t mask = 0;
  switch (line->special) {
    case 26:
    case 32:
      row = TXT_DOORKEY;
      mask = it_bluecard | it_blueskull;
      break;
    case 27:
    case 34:
      row = TXT_DOORKEY + 2;
      mask = it_yellowcard | it_yellowskull;
      break;
    case 28:
    case 33:
      row = TXT_DOORKEY + 1;
      mask = it_redcard | it_redskull;
      break;
    default:
      break;
  }
  // The key test comes before the search for a moving door, so a locked door cannot be turned
  // round without the key either. Things that are not players cannot work these lines at all.
  if (row >= 0) {
    if (!player) return 0;
    if (!hasKey(player, mask)) {
      player->message = text[row];
      S_StartSound(thing, sfx_oof);
      return 0;
    }
  }

  // A line without a valid second side has no door behind it; only a player hears the refusal.
  if (line->sidenum[1] < 0 || line->sidenum[1] >= numsides) {
    if (player) S_StartSound(thing, sfx_oof);
    return 0;
  }
  Sector* sec = sides[line->sidenum[1]].sector;
  if (!sec) return 0;

  // Only a door in the slot is turned round; another mover is left alone.
  if (sec->ceilingdata) {
    auto* const current = static_cast<Thinker*>(sec->ceilingdata);
    const bool isDoor = current->function == doorThinkFunction();
    switch (line->special) {
      case 1:
      case 26:
      case 27:
      case 28:
      case 117: {
        if (!isDoor) return 0;
        auto* door = static_cast<DoorMover*>(sec->ceilingdata);
        // Anything may send a closing door back up, but only a player can shut one that is rising
        // or waiting. Without that test, a monster using the line again would close the door on
        // itself.
        if (door->direction == -1) {
          door->direction = 1;
        } else {
          if (!player) return 0;
          door->direction = -1;
        }
        return 1;
      }
      default:
        break;
    }
  }

  DoorMover* door = newDoor(sec, doorNormal, VDOORSPEED, line);
  door->direction = 1;
  door->topheight = openHeight(sec);
  // The sound is chosen before the next switch, which sets special to 0 for 118 and would make it
  // sound like an ordinary door.
  switch (line->special) {
    case 117:
    case 118:
      doorSound(door, sfx_bdopn);
      break;
    default:
      doorSound(door, sfx_doropn);
      break;
  }
  switch (line->special) {
    case 31:
    case 32:
    case 33:
    case 34:
      door->kind = doorOpen;
      // Clearing the special makes the line work only once, which suits a door that stays open.
      line->special = 0;
      break;
    case 117:
      door->kind = blazeRaise;
      door->speed = VDOORSPEED * 4;
      break;
    case 118:
      door->kind = blazeOpen;
      door->speed = VDOORSPEED * 4;
      line->special = 0;
      break;
    default:
      break;
  }
  return 1;
}

namespace {

// A script speed n gives 2n units a tic; held to a sane range.
Fixed scriptDoorSpeed(int speed) {
  // The limits also keep the product small: 0 is raised to 1 and gives 2 units a tic, while 5000
  // is cut to 1024 and gives 2048.
  if (speed < 1) speed = 1;
  if (speed > 1024) speed = 1024;
  return speed * 2 * FRACUNIT;
}

}  // namespace

int EV_OpenDoor(int tag, int speed, int wait) {
  const bool blazing = speed >= 4;
  for (int secnum = -1; (secnum = P_FindSectorFromTag(tag, secnum)) >= 0;) {
    Sector* sec = &sectors[secnum];
    if (P_SectorActive(1, sec)) continue;
    DoorMover* door = newDoor(sec, 0, scriptDoorSpeed(speed), nullptr);
    // A wait of 0 picks a kind that stays open, so the countdown in T_VerticalDoor is not started
    // from 0. Speed 3 still gives an ordinary door, speed 4 a blazing one.
    door->kind = wait ? (blazing ? blazeRaise : doorNormal) : (blazing ? blazeOpen : doorOpen);
    door->topwait = wait;
    door->direction = 1;
    door->topheight = openHeight(sec);
    if (door->topheight != sec->ceilingheight) doorSound(door, blazing ? sfx_bdopn : sfx_doropn);
  }
  // The result is -1 whether or not a door was started, so callers cannot tell from it.
  return -1;
}

int EV_CloseDoor(int tag, int speed) {
  const bool blazing = speed >= 4;
  for (int secnum = -1; (secnum = P_FindSectorFromTag(tag, secnum)) >= 0;) {
    Sector* sec = &sectors[secnum];
    if (P_SectorActive(1, sec)) continue;
    DoorMover* door = newDoor(sec, blazing ? blazeClose : doorClose, scriptDoorSpeed(speed), nullptr);
    door->topheight = openHeight(sec);
    door->direction = -1;
    doorSound(door, blazing ? sfx_bdcls : doorclosesound);
  }
  return -1;
}

// Starts the door as a doorNormal already waiting in the open position: after 30 seconds it closes
// and, unless blocked, is finished.
void P_SpawnDoorCloseIn30(Sector* sector) {
  DoorMover* door = newDoor(sector, doorNormal, VDOORSPEED, nullptr);
  // The door spawners clear only the light and door bits, so a secret or
  // damage bit of the same sector stays.
  sector->special = static_cast<int16_t>(sector->special & 0xffe0);
  door->direction = 0;
  door->topcountdown = 30 * TICRATE;
  // A close blocked by a thing reopens to where the door stood.
  door->topheight = sector->ceilingheight;
  door->topwait = VDOORWAIT;
}

void P_SpawnDoorRaiseIn5Mins(Sector* sector) {
  DoorMover* door = newDoor(sector, doorRaiseIn5Mins, VDOORSPEED, nullptr);
  // Clears the low five bits only: a special of 0x2e becomes 0x20.
  sector->special = static_cast<int16_t>(sector->special & 0xffe0);
  door->direction = 2;
  // The open height is fixed at spawn, so neighbouring ceilings that move during the five minutes
  // do not change it.
  door->topheight = openHeight(sector);
  door->topwait = VDOORWAIT;
  door->topcountdown = 5 * 60 * TICRATE;
}
