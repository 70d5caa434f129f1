// Axis-aligned bounding boxes of four Fixed values, indexed by BOXTOP,
// BOXBOTTOM, BOXLEFT and BOXRIGHT (vantor.h).
#pragma once

#include "core/vantor.h"

// An empty box: the first point added defines it.
void M_ClearBox(Fixed* box);
void M_AddToBox(Fixed* box, Fixed x, Fixed y);
// Edges count as inside.
bool M_PointInBox(const Fixed* box, Fixed x, Fixed y);
// The point test against the box grown by radius on every side.
bool M_CircleTouchBox(const Fixed* box, Fixed x, Fixed y, Fixed radius);
