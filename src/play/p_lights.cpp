/*
 * Animates sector light with level thinkers and sets it directly from line actions. A spawn
 * function allocates a record, takes the light range from the sector and its neighbours, and hands
 * it to a small wrapper that calls the matching T_ function. That function counts down or steps
 * and writes sector->lightlevel. A fade removes itself on arrival and clears the sector's
 * lightingdata, the slot that fades and line-started strobes occupy; the other thinkers have no
 * end of their own here. Two of the line actions change the light at once and need no thinker.
 */
#include "play/p_lights.h"

#include <cstdlib>

#include "core/m_random.h"
#include "game/d_vdf.h"
#include "play/p_specials.h"
#include "play/p_tick.h"
#include "render/r_defs.h"

namespace {

// The cast relies on Thinker being the first member of every light record, so that member must
// stay first.
void thinkFlicker(Thinker* t) { T_FireFlicker(reinterpret_cast<FireFlicker*>(t)); }
void thinkFlash(Thinker* t) { T_LightFlash(reinterpret_cast<LightFlash*>(t)); }
void thinkStrobe(Thinker* t) { T_StrobeFlash(reinterpret_cast<Strobe*>(t)); }
void thinkGlow(Thinker* t) { T_Glow(reinterpret_cast<Glow*>(t)); }
void thinkFade(Thinker* t) { T_LightFade(reinterpret_cast<LightFade*>(t)); }

int minSurrounding(Sector* sector) { return P_FindMinSurroundingLight(sector, sector->lightlevel); }

// The light effect is spawned once; the generalized bits stay.
void clearLightSpecial(Sector* sector) { sector->special = static_cast<int16_t>(sector->special & 0xffe0); }

}  // namespace

// The test uses the current light, but the new value is taken from maxlight. With maxlight 160,
// minlight 112 and the light at 112, an amount of 16 gives 96 and so stays at 112, while an amount
// of 0 jumps back to 160.
void T_FireFlicker(FireFlicker* flick) {
  if (--flick->count) return;
  const int amount = (P_Random() & 3) * 16;
  Sector* sec = flick->sector;
  if (sec->lightlevel - amount < flick->minlight)
    sec->lightlevel = static_cast<int16_t>(flick->minlight);
  else
    sec->lightlevel = static_cast<int16_t>(flick->maxlight - amount);
  flick->count = 4;
}

// Counts are decremented before the test, so a count must start at 1 or more; the +1 after each
// random draw ensures that.
void T_LightFlash(LightFlash* flash) {
  if (--flash->count) return;
  Sector* sec = flash->sector;
  if (sec->lightlevel == flash->maxlight) {
    sec->lightlevel = static_cast<int16_t>(flash->minlight);
    flash->count = (P_Random() & flash->mintime) + 1;
  } else {
    sec->lightlevel = static_cast<int16_t>(flash->maxlight);
    // maxtime serves as a bit mask, not a limit. The spawned value 64 leaves 0 or 64, so the
    // bright phase lasts 1 or 65 tics, while mintime 7 gives dark phases of 1 to 8.
    flash->count = (P_Random() & flash->maxtime) + 1;
  }
}

void T_StrobeFlash(Strobe* strobe) {
  if (--strobe->count) return;
  Sector* sec = strobe->sector;
  // Any level other than minlight counts as bright, so if something else changed the light, the
  // strobe goes dark next.
  if (sec->lightlevel == strobe->minlight) {
    sec->lightlevel = static_cast<int16_t>(strobe->maxlight);
    strobe->count = strobe->brighttime;
  } else {
    sec->lightlevel = static_cast<int16_t>(strobe->minlight);
    strobe->count = strobe->darktime;
  }
}

void T_Glow(Glow* glow) {
  Sector* sec = glow->sector;
  if (glow->direction == -1) {
    sec->lightlevel = static_cast<int16_t>(sec->lightlevel - GLOWSPEED);
    // A step that reaches the limit is taken back before turning round. With limits 96 and 120 the
    // light falls to 104, tries 96, returns to 104 and then climbs to 112.
    if (sec->lightlevel <= glow->minlight) {
      sec->lightlevel = static_cast<int16_t>(sec->lightlevel + GLOWSPEED);
      glow->direction = 1;
    }
  } else if (glow->direction == 1) {
    sec->lightlevel = static_cast<int16_t>(sec->lightlevel + GLOWSPEED);
    if (sec->lightlevel >= glow->maxlight) {
      sec->lightlevel = static_cast<int16_t>(sec->lightlevel - GLOWSPEED);
      glow->direction = -1;
    }
  }
}

void T_LightFade(LightFade* fade) {
  Sector* sec = fade->sector;
  const int light = sec->lightlevel;
  // Steps only while the result stays short of the goal; otherwise it lands exactly on it. From
  // 100 to 120 by 8 the light goes 108, 116, 120.
  if (light < fade->destlevel && light + fade->step < fade->destlevel) {
    sec->lightlevel = static_cast<int16_t>(light + fade->step);
  } else if (light > fade->destlevel && light - fade->step > fade->destlevel) {
    sec->lightlevel = static_cast<int16_t>(light - fade->step);
  } else {
    sec->lightlevel = static_cast<int16_t>(fade->destlevel);
    sec->lightingdata = nullptr;
    P_RemoveThinker(&fade->thinker);
  }
}

void P_SpawnFireFlicker(Sector* sector) {
  clearLightSpecial(sector);
  auto* f = P_NewLevelThinker<FireFlicker>(&thinkFlicker);
  f->sector = sector;
  f->maxlight = sector->lightlevel;
  f->minlight = minSurrounding(sector) + 16;
  f->count = 4;
}

void P_SpawnLightFlash(Sector* sector) {
  clearLightSpecial(sector);
  auto* f = P_NewLevelThinker<LightFlash>(&thinkFlash);
  f->sector = sector;
  f->maxlight = sector->lightlevel;
  f->minlight = minSurrounding(sector);
  f->maxtime = 64;
  f->mintime = 7;
  f->count = (P_Random() & f->maxtime) + 1;
}

void P_SpawnStrobeFlash(Sector* sector, int darktime, int inSync) {
  auto* s = P_NewLevelThinker<Strobe>(&thinkStrobe);
  s->sector = sector;
  s->darktime = darktime;
  s->brighttime = STROBEBRIGHT;
  s->maxlight = sector->lightlevel;
  s->minlight = minSurrounding(sector);
  // Without a darker neighbour both levels would be equal and nothing would blink, so the dark
  // phase drops to 0.
  if (s->minlight == s->maxlight) s->minlight = 0;
  clearLightSpecial(sector);
  // Strobes in sync all change on their first tic; the others start after 1 to 8 tics.
  s->count = inSync ? 1 : (P_Random() & 7) + 1;
}

void P_SpawnGlowingLight(Sector* sector) {
  auto* g = P_NewLevelThinker<Glow>(&thinkGlow);
  g->sector = sector;
  g->minlight = minSurrounding(sector);
  g->maxlight = sector->lightlevel;
  g->direction = -1;
  clearLightSpecial(sector);
}

int P_FadeLight(int tag, int level, int step) {
  // A zero or negative step would never arrive.
  const int64_t magnitude = std::llabs(static_cast<long long>(step));
  // The sign is dropped because T_LightFade chooses the direction itself. A step of -8 becomes 8,
  // 0 becomes 1 and 1000 becomes 255.
  const int32_t safestep = magnitude < 1 ? 1 : magnitude > 255 ? 255 : static_cast<int32_t>(magnitude);
  for (int i = -1; (i = P_FindSectorFromTag(tag, i)) >= 0;) {
    Sector* sec = &sectors[i];
    // Only a non-null mark is needed, so the sector points at itself until T_LightFade clears it.
    sec->lightingdata = sec;
    auto* f = P_NewLevelThinker<LightFade>(&thinkFade);
    f->sector = sec;
    f->destlevel = level;
    f->step = safestep;
  }
  return -1;
}

int EV_StartLightStrobing(Line* line) {
  for (int i = -1; (i = P_FindSectorFromLineTag(line, i)) >= 0;) {
    Sector* sec = &sectors[i];
    if (P_SectorActive(2, sec)) continue;
    P_SpawnStrobeFlash(sec, SLOWDARK, 0);
    // The strobe takes the lighting slot, so a second use adds no second one.
    sec->lightingdata = sec;
  }
  return 1;
}

int EV_TurnTagLightsOff(Line* line) {
  for (int j = 0; j < numsectors; ++j) {
    Sector* sec = &sectors[j];
    if (sec->tag != line->tag) continue;
    // Starting from the sector's own light means it can only get darker. Sectors change in index
    // order, so a later tagged sector already sees the lowered light of an earlier one.
    int min = sec->lightlevel;
    for (int i = 0; i < sec->linecount; ++i) {
      Sector* other = getNextSector(sec->lines[i], sec);
      if (other && other->lightlevel < min) min = other->lightlevel;
    }
    sec->lightlevel = static_cast<int16_t>(min);
  }
  return 1;
}

int EV_LightTurnOn(Line* line, int bright) {
  const int given = bright;
  for (int j = 0; j < numsectors; ++j) {
    Sector* sec = &sectors[j];
    if (sec->tag != line->tag) continue;
    int level = tarvsupport ? given : bright;
    // Level 0 asks for the brightest neighbour, and the sector's own light is not considered. If
    // the first sector finds 192, the classic rules give 192 to all later ones, while tarvsupport
    // searches again for each.
    if (level == 0) {
      for (int i = 0; i < sec->linecount; ++i) {
        Sector* other = getNextSector(sec->lines[i], sec);
        if (other && other->lightlevel > level) level = other->lightlevel;
      }
      // The classic rules reuse the first sector's answer for the others.
      if (!tarvsupport) bright = level;
    }
    sec->lightlevel = static_cast<int16_t>(level);
  }
  return 1;
}
