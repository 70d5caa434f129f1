// Point, angle and distance helpers over the map and its BSP tree. They use
// only the level records and the trigonometry tables, so play code calls
// them without starting the renderer. The one-point forms measure from
// (viewx, viewy), which the renderer sets per frame and play code may set
// before a call.
#pragma once

#include "render/r_defs.h"
#include "core/vantor.h"

extern Fixed viewx;
extern Fixed viewy;

// 0 for the front (right) side of the node's partition line, 1 for the back.
int R_PointOnSide(Fixed x, Fixed y, const BspNode* node);
// The same for the line from the seg's first to its second vertex.
int R_PointOnSegSide(Fixed x, Fixed y, const Seg* line);

Angle R_PointToAngle2(Fixed x1, Fixed y1, Fixed x2, Fixed y2);
Angle R_PointToAngle(Fixed x, Fixed y);
Fixed R_PointToDist2(Fixed x1, Fixed y1, Fixed x2, Fixed y2);
Fixed R_PointToDist(Fixed x, Fixed y);

// The subsector holding the point (subsector 0 on a map without nodes).
Subsector* R_PointInSubsector(Fixed x, Fixed y);
// The same, or null when the point lies behind any seg of that subsector.
Subsector* R_IsPointInSubsector(Fixed x, Fixed y);
