// Pickups, damage and death.
#pragma once

#include <cstdint>

struct MapObject;

// Damages target; inflictor is what hit, source whom to blame (both may be
// null). 1 when damage was applied, 0 when refused.
int P_DamageMobj(MapObject* target, MapObject* inflictor, MapObject* source, int32_t damage);
// The toucher picks up the special item.
void P_TouchSpecialThing(MapObject* special, MapObject* toucher);
