// Line of sight between things: the REJECT table first, then a walk of the
// BSP tree along the sight line that narrows a vertical window.
#pragma once

#include "play/p_maputl.h"
#include "play/p_mobj.h"
#include "render/r_defs.h"

// The sight line and the vertical window (shared with the aiming code).
extern DivLine strace;
extern Fixed t2x;
extern Fixed t2y;
extern Fixed sightzstart;
extern Fixed topslope;
extern Fixed bottomslope;
// Checks answered by REJECT, checks that walked the tree.
extern int32_t sightcounts[2];

bool P_CheckSight(MapObject* viewer, MapObject* target);
// The same for the target standing with its bottom at z at (x, y).
bool P_CheckSight2(MapObject* viewer, MapObject* target, Fixed x, Fixed y, Fixed z);

// 0 front, 1 back, 2 on the line.
int P_DivlineSide(Fixed x, Fixed y, const DivLine* line);
int P_DivlineSide(Fixed x, Fixed y, const BspNode* node);
bool P_CrossSubsector(int num);
bool P_CrossBSPNode(int bspnum);
