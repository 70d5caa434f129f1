// Visplanes: the floor and ceiling rows left open by the walls, collected
// per height, flat, light and offsets, and drawn as spans after the walk.
#pragma once

#include <cstdint>

#include "core/vantor.h"

struct ExtraColormap;
struct FakeFloor;
struct Player;

struct Visplane {
  Visplane* next;      // chain of visplanes[], the order planes are drawn in
  Visplane* hashnext;  // chain of the lookup by height, flat and light
  Fixed height;
  Fixed viewz;
  Angle viewangle;
  int picnum;
  int lightlevel;
  int minx, maxx;  // minx > maxx: empty
  ExtraColormap* extra_colormap;
  // vid.width + 2 entries addressed from -1 to vid.width; a top of
  // PLANE_UNUSED marks a column not in use. Only columns minx - 1 to
  // maxx + 1 are ever written, and they are unmarked again when the plane
  // is handed back, so a plane is taken with every column unused without
  // clearing the whole width.
  uint16_t* top;
  uint16_t* bottom;
  int high, low;
  Fixed xoffs, yoffs;
  FakeFloor* ffloor;
};

constexpr uint16_t PLANE_UNUSED = 0xffff;
constexpr int MAXVISPLANES = 128;

extern Visplane* visplanes[MAXVISPLANES];
extern Visplane* freehead;

// Per screen row.
extern int32_t* spanstart;
extern Fixed* cachedheight;
extern Fixed* cacheddistance;
extern Fixed* cachedxstep;
extern Fixed* cachedystep;

extern Fixed planeheight;
extern uint8_t** planezlight;
extern Fixed basexscale;
extern Fixed baseyscale;
extern Fixed xoffs;
extern Fixed yoffs;
extern Visplane* currentplane;

void R_InitPlanes();
void R_ClearPlanes(Player* player);
Visplane* R_FindPlane(Fixed height, int picnum, int lightlevel, Fixed xoff, Fixed yoff, ExtraColormap* colormap,
                      FakeFloor* ffloor);
Visplane* R_CheckPlane(Visplane* pl, int start, int stop);
void R_ExpandPlane(Visplane* pl, int start, int stop);
void R_MakeSpans(int x, int t1, int b1, int t2, int b2);
void R_MapPlane(int y, int x1, int x2);
void R_DrawSinglePlane(Visplane* pl, int fetchflat);
void R_DrawPlanes();
void R_PlaneBounds(Visplane* plane);

// Sizes the per-row arrays, every visplane's column arrays and the 3D-floor
// clip arrays for a screen of width x height.
void R_ReclassPlaneBuffers(int width, int height);
