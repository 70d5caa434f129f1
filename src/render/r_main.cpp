// View geometry, view size, light tables and frame setup.
#include "render/r_main.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "front/am_map.h"
#include "core/console.h"
#include "game/d_clisrv.h"
#include "game/d_player.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "platform/i_system.h"
#include "platform/i_util.h"
#include "play/p_mobj.h"
#include "play/p_user.h"
#include "render/r_bsp.h"
#include "render/r_data.h"
#include "render/r_draw.h"
#include "render/r_plane.h"
#include "render/r_segs.h"
#include "render/r_sky.h"
#include "render/r_things.h"
#include "front/st_stuff.h"
#include "script/t_func.h"
#include "core/tables.h"

// Holds the state that the drawing code shares and drives the drawing of one view.
// R_ReclassBuffers sizes the row and column arrays for a screen mode, and R_ExecuteSetViewSize
// then fills them for the chosen window, so it has to run again after each resizing. For each
// view, R_SetupFrame turns a player or a camera into the eye position, the angles and the pitch
// offset, and R_RenderPlayerViewEx runs the clear, walk and draw phases on them. Size changes from
// the console mostly just raise setsizeneeded, while a split screen change resizes at once and
// also adds or drops players.
int viewwidth;
int viewheight;
int scaledviewwidth;
int centerx;
int centery;
Fixed centerxfrac;
Fixed centeryfrac;
Fixed projection;
Fixed projectiony;
int viewwindowx;
int viewwindowy;
int stbarheight = 32;


uint8_t** ylookup;
uint8_t** ylookup1;
uint8_t** ylookup2;
// Quadrant order: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
uint8_t** ylookup4[4];

int viewangletox[FINEANGLES_HALF];
Angle* xtoviewangle;
Angle clipangle;
Fixed* yslopetab;
Fixed* yslope;
Fixed* distscale;
int16_t* screenheightarray;
int16_t* negonearray;

uint8_t* scalelight[LIGHTLEVELS][MAXLIGHTSCALE];
uint8_t* zlight[LIGHTLEVELS][MAXLIGHTZ];
uint8_t* scalelightfixed[MAXLIGHTSCALE];
uint8_t** walllights;
uint8_t* fixedcolormap;
int extralight;

Fixed viewz;
Angle viewangle;
Angle aimingangle;
Fixed viewsin;
Fixed viewcos;
MapObject* viewmobj;
Player* viewplayer;

Fixed pspritescale;
Fixed pspriteiscale;
Fixed pspriteyscale;
int centerypsp;

int framecount;
int sscount;
int setsizeneeded;

namespace {

// Each list ends with a null name. A MIN and MAX pair gives a range, while transmode_cons_t names
// its values one by one.
PossibleValue viewsize_cons_t[] = {{3, "MIN"}, {12, "MAX"}, {0, nullptr}};
// The value is the number of extra views: 0 is one view, 1 stacks two halves, and 2 or 3 use
// quadrants.
PossibleValue splitscreen_cons_t[] = {{0, "MIN"}, {3, "MAX"}, {0, nullptr}};
PossibleValue viewheight_cons_t[] = {{16, "MIN"}, {56, "MAX"}, {0, nullptr}};
PossibleValue transmode_cons_t[] = {{0, "Medium"}, {1, "High"}, {0, nullptr}};
PossibleValue translucenthud_cons_t[] = {{1, "MIN"}, {255, "MAX"}, {0, nullptr}};

}  // namespace

ConsoleVariable cv_gravity = {"gravity", "1", CV_NETVAR | CV_FLOAT | CV_SHOWMODIF};
ConsoleVariable cv_chasecam = {"chasecam", "0", 0, CV_OnOff};
ConsoleVariable cv_allowmlook = {"allowmlook", "1", CV_NETVAR, CV_YesNo};
ConsoleVariable cv_cam_dist = {"cam_dist", "128", CV_FLOAT};
ConsoleVariable cv_cam_height = {"cam_height", "20", CV_FLOAT};
ConsoleVariable cv_cam_speed = {"cam_speed", "0.25", CV_FLOAT};
// Sizes 3 to 9 give a bordered window, 10 fills the width above the status bar, and 11 and 12 take
// the whole screen, 11 with the status overlay.
ConsoleVariable cv_viewsize = {"viewsize", "10", CV_SAVE | CV_CALL, viewsize_cons_t, R_SetViewSize};
ConsoleVariable cv_playersprites = {"playersprites", "1", 0, CV_OnOff};
ConsoleVariable cv_splitscreen = {"splitscreen", "0", CV_CALL, splitscreen_cons_t, SplitScreen_OnChange};
ConsoleVariable cv_viewheight = {"viewheight", "41", 0, viewheight_cons_t};
ConsoleVariable cv_scalestatusbar = {"scalestatusbar", "0", CV_SAVE | CV_CALL, CV_YesNo, R_SetViewSize};
ConsoleVariable cv_st_transparent = {"st_transparent", "0", CV_SAVE | CV_CALL, CV_YesNo, ST_TransSTChange};
ConsoleVariable cv_st_transparentmode = {"st_transparentmode", "0", CV_SAVE, transmode_cons_t};
ConsoleVariable cv_gr_translucenthud = {"gr_translucenthud", "255", CV_SAVE | CV_CALL, translucenthud_cons_t,
                                        R_SetViewSize};
ConsoleVariable cv_screenshotdir = {"screenshotdir", "", CV_SAVE};

// ---- Buffers ----------------------------------------------------------------

namespace {

std::vector<Angle> xtoviewanglestore;
std::vector<int32_t> columnofsstore;
std::vector<Fixed> distscalestore;
std::vector<int16_t> screenheightstore, negonestore;
std::vector<SolidSeg> solidsegstore;
std::vector<uint8_t*> ylookupstore[7];  // ylookup, ylookup1, ylookup2, ylookup4[0..3]
std::vector<Fixed> yslopestore;

}  // namespace

// Sizes below 1 are raised to 1, so every array has at least one element. Afterwards most tables
// hold only blanks, and R_ExecuteSetViewSize must fill them before a view is drawn.
void R_ReclassBuffers(int width, int height) {
  const size_t w = static_cast<size_t>(width > 0 ? width : 1);
  const size_t h = static_cast<size_t>(height > 0 ? height : 1);
  // One more than the columns, because this table holds column edges: a view of 320 columns has
  // 321.
  xtoviewanglestore.assign(w + 1, 0);
  columnofsstore.assign(w, 0);
  distscalestore.assign(w, 0);
  screenheightstore.assign(w, 0);
  // Stays at -1, the row above the view. Unlike screenheightarray, it does not depend on the view
  // size and is not refilled on a resize.
  negonestore.assign(w, -1);
  // Disjoint ranges between the two sentinels: one per two columns, plus
  // one more for an odd width.
  solidsegstore.assign((w + 1) / 2 + 1, SolidSeg{0, 0});
  for (auto& table : ylookupstore) table.assign(h, nullptr);
  yslopestore.assign(4 * h, 0);

  // The assignments above may move the storage, so each shared pointer has to be taken again. A
  // pointer into the old arrays must not be kept across this call.
  xtoviewangle = xtoviewanglestore.data();
  columnofs = columnofsstore.data();
  distscale = distscalestore.data();
  screenheightarray = screenheightstore.data();
  negonearray = negonestore.data();
  solidsegs = solidsegstore.data();
  maxsolidsegs = static_cast<int>(solidsegstore.size());
  newend = solidsegs;
  ylookup = ylookupstore[0].data();
  ylookup1 = ylookupstore[1].data();
  ylookup2 = ylookupstore[2].data();
  for (int i = 0; i < 4; ++i) ylookup4[i] = ylookupstore[3 + i].data();
  activeylookup = ylookup;
  yslopetab = yslopestore.data();
  yslope = yslopetab;

  R_ReclassSegBuffers(width);
  R_ReclassPlaneBuffers(width, height);
}

// ---- Geometry ---------------------------------------------------------------

Fixed R_ScaleFromGlobalAngle(Angle visangle) {
  const Angle anglea = ANG90 + (visangle - viewangle);
  const Angle angleb = ANG90 + (visangle - rw_normalangle);
  const Fixed sinea = finesine[anglea >> ANGLETOFINESHIFT];
  const Fixed sineb = finesine[angleb >> ANGLETOFINESHIFT];
  const Fixed num = FixedMul(projectiony, sineb);
  const Fixed den = FixedMul(rw_distance, sinea);
  // When den is no more than num / 65536, the quotient would be far above the cap, so the cap is
  // returned without dividing. For a num of zero or more this also catches a den of zero.
  // Otherwise the result is held between 1/256 and 64: num 160.0 over den 320.0 gives 0.5, or
  // 32768.
  if (den > (num >> FRACBITS)) {
    Fixed scale = FixedDiv(num, den);
    if (scale > 64 * FRACUNIT)
      scale = 64 * FRACUNIT;
    else if (scale < 256)
      scale = 256;
    return scale;
  }
  return 64 * FRACUNIT;
}

// Builds the angle to column table from the tangents, then searches it backwards for the angle of
// each column edge. It reads viewwidth and centerxfrac, so both must be set first.
void R_InitTextureMapping() {
  const Fixed focallength = FixedDiv(centerxfrac, finetangent[FINEANGLES / 4 + FIELDOFVIEW / 2]);
  for (int i = 0; i < FINEANGLES_HALF; ++i) {
    int t;
    // Steep angles are off the screen anyway, as the edge of the view lies at a tangent of about
    // 1. Skipping them keeps the product small. The marks -1 and viewwidth + 1 mean off the left
    // and off the right.
    if (finetangent[i] > FRACUNIT * 2) {
      t = -1;
    } else if (finetangent[i] < -FRACUNIT * 2) {
      t = viewwidth + 1;
    } else {
      t = FixedMul(finetangent[i], focallength);
      // Rounds up to a whole column. With a centre of 160.0 and a focal length of 160.0, a tangent
      // of 0.5 gives 160 - 80 = column 80.
      t = (centerxfrac - t + FRACUNIT - 1) >> FRACBITS;
      if (t < -1)
        t = -1;
      else if (t > viewwidth + 1)
        t = viewwidth + 1;
    }
    viewangletox[i] = t;
  }
  // Columns fall as the angle index rises, so the first index whose column is not beyond x gives
  // the smallest angle that still maps to x.
  for (int x = 0; x <= viewwidth; ++x) {
    int i = 0;
    while (viewangletox[i] > x && i < FINEANGLES_HALF - 1) ++i;
    xtoviewangle[x] = (static_cast<Angle>(i) << ANGLETOFINESHIFT) - ANG90;
  }
  // The marks may be folded into the view only after the search above. If viewwidth + 1 had
  // already become viewwidth, the search for the right edge would stop at index 0 and give a wrong
  // angle.
  for (int i = 0; i < FINEANGLES_HALF; ++i) {
    if (viewangletox[i] == -1)
      viewangletox[i] = 0;
    else if (viewangletox[i] == viewwidth + 1)
      viewangletox[i] = viewwidth;
  }
  clipangle = xtoviewangle[0];
}

// Fills the plane light table, which does not depend on the view size and so is built once at
// start-up. The wall table does depend on it and is rebuilt in R_ExecuteSetViewSize. Without
// colormaps the table is left as it is.
void R_InitLightTables() {
  if (!colormaps) return;
  // Tables past the end of a short light map repeat its last one.
  const int last = numcolormaptables > 0 ? numcolormaptables - 1 : 0;
  for (int i = 0; i < LIGHTLEVELS; ++i) {
    // Runs from 60 for the darkest sector light down to 0 for the brightest. Starting past the
    // last map keeps dark sectors at the darkest map until the distance term is large enough.
    const int startmap = ((LIGHTLEVELS - 1 - i) * 2) * NUMCOLORMAPS / LIGHTLEVELS;
    for (int j = 0; j < MAXLIGHTZ; ++j) {
      int scale = FixedDiv(160 * FRACUNIT, (j + 1) << LIGHTZSHIFT);
      scale >>= LIGHTSCALESHIFT;
      // Near steps are brighter. For i = 8 and j = 9, startmap is 28, the distance is 160.0, scale
      // is 16 after the shift, and the level is 28 - 8 = 20.
      int level = startmap - scale / 2;
      if (level < 0) level = 0;
      if (level >= NUMCOLORMAPS) level = NUMCOLORMAPS - 1;
      if (level > last) level = last;
      zlight[i][j] = colormaps + level * 256;
    }
  }
}

void R_InitViewBuffer(int width, int height) {
  const int bpp = vid.bytesperpixel;
  if (bpp < 1 || bpp > 4) I_Error("R_InitViewBuffer : wrong bytesperpixel value %d\n", bpp);
  const int split = cv_splitscreen.value;
  // The column offsets carry the left margin and the ylookup rows carry the top margin. A 256 x
  // 134 window on a 320 x 200 screen with a bar of 32 rows starts at column 32 and row 17. Split
  // views have no margins, as their positions come from the row tables.
  viewwindowx = split ? 0 : (vid.width - width) >> 1;
  for (int x = 0; x < width; ++x) columnofs[x] = bpp * (x + viewwindowx);
  viewwindowy = (width == vid.width || split) ? 0 : (vid.height - stbarheight - height) >> 1;

  uint8_t* base = vid.buffer;
  const ptrdiff_t row = static_cast<ptrdiff_t>(vid.width) * bpp;
  const ptrdiff_t halfdown = static_cast<ptrdiff_t>(vid.height / 2) * row;
  const ptrdiff_t halfright = static_cast<ptrdiff_t>(bpp) * (vid.width / 2);
  for (int i = 0; i < height && i < vid.height; ++i) {
    const ptrdiff_t r = i * row;
    // Without a screen buffer the rows become null, so that no pointer is computed from a null
    // base.
    if (!base) {
      ylookup[i] = ylookup1[i] = ylookup2[i] = nullptr;
      for (auto& t : ylookup4) t[i] = nullptr;
      continue;
    }
    ylookup[i] = ylookup1[i] = base + (viewwindowy + i) * row;
    ylookup2[i] = base + halfdown + r;
    ylookup4[0][i] = base + r;
    ylookup4[1][i] = base + halfright + r;
    ylookup4[2][i] = base + halfdown + r;
    ylookup4[3][i] = base + halfdown + halfright + r;
  }
}

// Only notes the request, so several changes before the next resize cost one rebuild.
void R_SetViewSize() { setsizeneeded = 1; }

void R_ExecuteSetViewSize() {
  // Returns before clearing the flag, so a request made before graphics start stays pending.
  if (!graphics_started) return;
  setsizeneeded = 0;
  // Split views have no bordered form, so smaller sizes are raised to full screen.
  if (cv_splitscreen.value && cv_viewsize.value <= 10) CV_SetValue(&cv_viewsize, 11);
  st_overlay = cv_viewsize.value == 11;

  stbarheight = 32;
  if ((!cv_splitscreen.value && cv_scalestatusbar.value) || cv_viewsize.value > 10)
    stbarheight = static_cast<int>(32.0f * vid.floatscaley);

  int width, height;
  const bool mapshown = automapactive && !automapoverlay;
  if (cv_splitscreen.value || cv_viewsize.value > 10 ||
      (cv_st_transparent.value && cv_viewsize.value == 10 && !mapshown)) {
    width = vid.width;
    height = vid.height;
    if (cv_splitscreen.value) {
      height >>= 1;
      if (cv_splitscreen.value > 1) width >>= 1;
    }
  } else {
    // Rounds the width down to a multiple of 8 and the height to an even number. Size 9 on 640 x
    // 400 with a bar of 32 rows gives 576 x 330.
    width = (vid.width * cv_viewsize.value / 10) & ~7;
    height = ((vid.height - stbarheight) * cv_viewsize.value / 10) & ~1;
  }

  // Quadrant views are half the screen wide; the border code still sees
  // the full width so that it leaves split screens alone.
  scaledviewwidth = cv_splitscreen.value > 1 ? vid.width : width;
  // The steps below depend on this order: the buffer and texture mapping calls need the size and
  // centre, and the distscale loop needs the column angles from R_InitTextureMapping.
  viewwidth = width;
  viewheight = height;
  centerx = viewwidth / 2;
  centery = viewheight / 2;
  centerxfrac = centerx << FRACBITS;
  centeryfrac = centery << FRACBITS;
  projection = centerxfrac;
  // In 64 bits: the product overflows 32 bits in large modes.
  const int64_t py = static_cast<int64_t>(centerx) * vid.height * 320 / 200 / (vid.width > 0 ? vid.width : 1);
  // The vertical projection allows for pixels that are not square. At 320 x 200 it is 160, the
  // same as the horizontal one; at 640 x 480 it is 384 against 320.
  projectiony = static_cast<Fixed>(py << FRACBITS);

  R_InitViewBuffer(viewwidth, viewheight);
  R_InitTextureMapping();

  centerypsp = viewheight / 2;
  pspritescale = (viewwidth << FRACBITS) / 320;
  // The inverse of pspritescale, with 320 in fixed point as the dividend: a view 640 wide has a
  // scale of 2.0 and a step of 0.5. An empty view gives 0 instead of a division by zero.
  pspriteiscale = viewwidth > 0 ? 0x1400000 / viewwidth : 0;
  pspriteyscale = static_cast<Fixed>(
      ((static_cast<int64_t>(vid.height) * viewwidth / (vid.width > 0 ? vid.width : 1)) << FRACBITS) / 200);
  for (int x = 0; x < viewwidth; ++x) screenheightarray[x] = static_cast<int16_t>(viewheight);
  R_SetSkyScale();

  // The table covers four view heights with the horizon in the middle, so that looking up or down
  // only moves a pointer into it. The half row added to each distance keeps the divisor from being
  // zero.
  for (int i = 0; i < viewheight * 4; ++i) {
    int64_t d = (static_cast<int64_t>(i - viewheight * 2) << FRACBITS) + FRACUNIT / 2;
    if (d < 0) d = -d;
    yslopetab[i] = FixedDiv(projectiony, static_cast<Fixed>(d));
  }

  for (int x = 0; x < viewwidth; ++x) {
    Fixed cosadj = finecosine[xtoviewangle[x] >> ANGLETOFINESHIFT];
    if (cosadj < 0) cosadj = -cosadj;
    // Stretches the straight-ahead distance of a floor row to the distance along the column's own
    // ray, about 1.41 times at the edges of the view. R_MapPlane multiplies by it.
    distscale[x] = cosadj ? FixedDiv(FRACUNIT, cosadj) : 0x7fffffff;
  }

  if (colormaps) {
    const int last = numcolormaptables > 0 ? numcolormaptables - 1 : 0;
    for (int i = 0; i < LIGHTLEVELS; ++i) {
      const int startmap = ((LIGHTLEVELS - 1 - i) * 2) * NUMCOLORMAPS / LIGHTLEVELS;
      for (int j = 0; j < MAXLIGHTSCALE; ++j) {
        // The scale step is corrected for the view width, so a wall is lit alike in any window.
        // With startmap 28, step 20 in a full view and step 10 in a half-width view both give
        // level 18.
        int level = startmap - j * vid.width / (viewwidth > 0 ? viewwidth : 1) / 2;
        if (level < 0) level = 0;
        if (level >= NUMCOLORMAPS) level = NUMCOLORMAPS - 1;
        if (level > last) level = last;
        scalelight[i][j] = colormaps + level * 256;
      }
    }
  }

  st_recalc = 1;
  am_recalc = 1;
}

// ---- Frames -----------------------------------------------------------------

namespace {

MapObject* viewerobject;

}  // namespace

MapObject* R_ViewerMobj() { return viewerobject; }

// Chooses the eye in a fixed order: script camera, then chase camera, then the player. Everything
// that depends on the pitch is derived at the end, once the pitch has been clipped.
void R_SetupFrame(Player* player) {
  extralight = player->extralight;
  if (!cv_chasecam.value)
    camera.chase = 0;
  else if (!camera.chase) {
    // Runs only when the chase camera goes from off to on, so an active camera keeps its position
    // between frames.
    P_ResetCamera(player);
    camera.chase = 1;
  }

  int32_t aiming;
  int fixedmap;
  if (script_camera_on) {
    viewmobj = script_camera.mo;
    if (!viewmobj) I_Error("no mobj for the camera");
    viewz = viewmobj->z;
    aiming = script_camera.aiming;
    viewangle = viewmobj->angle;
    fixedmap = camera.fixedcolormap;
  } else if (camera.chase) {
    viewmobj = camera.mo;
    if (!viewmobj) I_Error("no mobj for the camera");
    viewz = viewmobj->z + (viewmobj->height >> 1);
    aiming = camera.aiming;
    viewangle = viewmobj->angle;
    fixedmap = camera.fixedcolormap;
  } else {
    viewz = player->viewz;
    viewmobj = player->mo;
    aiming = player->aiming;
    viewangle = viewmobj ? viewmobj->angle : 0;
    fixedmap = player->fixedcolormap;
    // A living local player is seen through the local angles of that screen. Demos, dead players
    // and players without a local screen keep the angles of the body and player record.
    if (!demoplayback && player->playerstate != PST_DEAD) {
      // Only the screens in use are local screens: the others keep no
      // angle of their own.
      for (int i = 0; i <= cv_splitscreen.value && i < 4; ++i) {
        const int slot = consoleplayer[i];
        if (slot < 0 || slot >= MAXPLAYERS || !playeringame[slot] || &players[slot] != player) continue;
        viewangle = localangle[i];
        aiming = localaiming[i];
        break;
      }
    }
  }
  if (!viewmobj) I_Error("R_Setupframe : viewmobj null (player %d)", static_cast<int>(player - players));
  // Can differ from viewmobj: under a script camera this is still the chase camera's object or the
  // player's body.
  viewerobject = camera.chase && camera.mo ? camera.mo : player->mo;

  viewplayer = player;
  viewx = viewmobj->x;
  viewy = viewmobj->y;
  viewsin = finesine[viewangle >> ANGLETOFINESHIFT];
  viewcos = finecosine[viewangle >> ANGLETOFINESHIFT];
  sscount = 0;

  // Map 0 means no fixed map, and a number past the loaded tables is treated the same way. With a
  // fixed map, every wall scale step points to that one map, so distance no longer changes the
  // light.
  if (fixedmap > 0 && colormaps && fixedmap < numcolormaptables) {
    fixedcolormap = colormaps + 256 * fixedmap;
    walllights = scalelightfixed;
    for (auto& entry : scalelightfixed) entry = fixedcolormap;
  } else {
    fixedcolormap = nullptr;
  }

  G_ClipAimingPitch(&aiming);
  aimingangle = static_cast<Angle>(aiming);
  // A quarter turn is added because the tangent table has its zero in the middle. A level aim
  // therefore lands on the middle entry and gives dy = 0.
  const int fine = ((aiming >> ANGLETOFINESHIFT) + FINEANGLES / 4) & FINEMASK;
  const int tangent = static_cast<int>((static_cast<int64_t>(finetangent[fine & (FINEANGLES / 2 - 1)]) * 160) >> 16);
  // Two stacked views are full width but half height, so the smaller divisor keeps the shift in
  // rows the same as on a full screen: a tangent of 160 gives 160 rows for height 200 over 200 and
  // for height 100 over 100.
  const int dy = tangent * viewheight / (cv_splitscreen.value == 1 ? 100 : 200);

  ++framecount;
  // Row centery must meet the middle of the table, entry 2 * viewheight, so this and centery have
  // to use the same dy. A dy beyond one and a half view heights would read outside the table,
  // which is why the pitch is clipped first.
  yslope = yslopetab + (3 * viewheight / 2 - dy);
  ++validcount;
  centery = viewheight / 2 + dy;
  centeryfrac = centery << FRACBITS;
}

// The order of the phases matters. Clearing the planes reads the new view angle and height, the
// BSP walk collects the planes that R_DrawPlanes then fills, and masked parts and sprites go over
// the finished floors. The NetUpdate calls between them keep the network served during a long
// frame.
void R_RenderPlayerViewEx(Player* player, int) {
  R_SetupFrame(player);
  R_ClearClipSegs();
  R_ClearDrawSegs();
  R_ClearPlanes(player);
  R_ClearSprites();
  NetUpdate();
  // The root of the tree is the last node in the list.
  R_RenderBSPNode(numnodes - 1);
  NetUpdate();
  R_DrawPlanes();
  NetUpdate();
  R_DrawMasked();
  if (!camera.chase && !script_camera_on && cv_playersprites.value) R_DrawPlayerSprites();
  NetUpdate();
  // The view changes no play state: the body keeps its flags and links.
  // The eye's objects are only valid while the view is drawn: they are
  // not counted, so nothing may reach them once the objects can go.
  viewmobj = nullptr;
  viewerobject = nullptr;
}

void R_RenderPlayerView(Player* player) { R_RenderPlayerViewEx(player, 0); }
void R_RenderPlayerQuarter(Player* player) { R_RenderPlayerViewEx(player, 0); }

void SplitScreen_OnChange() {
  // Resizes at once instead of waiting for the flag.
  R_ExecuteSetViewSize();
  if (demoplayback) {
    // In a demo the four screens simply show players 0 to 3, and whether the game is multiplayer
    // is counted from the players present. No player is added or removed.
    for (int i = 0; i < 4; ++i) consoleplayer[i] = displayplayer[i] = i;
    int ingame = 0;
    for (int i = 0; i < MAXPLAYERS; ++i) ingame += playeringame[i] ? 1 : 0;
    multiplayer = ingame > 1;
    return;
  }
  if (gamestate != GS_LEVEL) return;
  const int split = cv_splitscreen.value;
  for (int i = 0; i < 4; ++i) {
    if (playeringame[i]) {
      if (i > split) {
        const int slot = consoleplayer[i];
        if (slot >= 0 && slot < MAXPLAYERS) {
          players[slot].profile = nullptr;
          // The player's body pointer is counted: let go of it so that the
          // removed body can be freed.
          if (players[slot].mo) P_RemoveMobj(players[slot].mo);
          P_SetTarget(&players[slot].mo, nullptr);
        }
        playeringame[i] = 0;
      }
      if (split == 0) multiplayer = 0;
    } else if (i > 0 && i <= split) {
      // Takes slot 0 if it is free, else the lowest free slot. If all are taken, slot stays at -1
      // and no player joins.
      int slot = -1;
      if (!playeringame[0]) {
        slot = 0;
      } else {
        for (int j = 1; j < MAXPLAYERS; ++j) {
          if (!playeringame[j]) {
            slot = j;
            break;
          }
        }
      }
      if (slot >= 0) {
        consoleplayer[i] = displayplayer[i] = slot;
        playeringame[slot] = 1;
        // No body is made here; the new player only enters the state that waits for a spawn.
        players[slot].playerstate = PST_REBORN;
      }
      multiplayer = 1;
    }
  }
}

// ---- Start-up ---------------------------------------------------------------

void R_InitPointToAngle() {}
void R_InitTables() {}

// The colormaps have to be present before R_InitLightTables, which otherwise does nothing. The
// size-dependent tables are not built here: raising setsizeneeded leaves them to the first
// R_ExecuteSetViewSize.
void R_Init() {
  if (devparm) CONS_Printf("\nR_InitData");
  R_InitData();
  // The angle and trigonometry tables are built in: these two steps are
  // only announced.
  if (devparm) CONS_Printf("\nR_InitPointToAngle");
  if (devparm) CONS_Printf("\nR_InitTables");
  R_InitViewBorder();
  setsizeneeded = 1;
  if (devparm) CONS_Printf("\nR_InitPlanes");
  R_InitPlanes();
  if (devparm) CONS_Printf("\nR_InitLightTables");
  R_InitLightTables();
  if (devparm) CONS_Printf("\nR_InitSkyMap");
  R_InitSkyMap();
  if (devparm) CONS_Printf("\nR_InitTranslationsTables");
  R_InitTranslationTables();
  R_InitDrawNodes();
  framecount = 0;
}

// Registers all the variables defined at the top. A new one needs a line here as well.
void R_RegisterEngineStuff() {
  CV_RegisterVar(&cv_gravity);
  CV_RegisterVar(&cv_chasecam);
  CV_RegisterVar(&cv_allowmlook);
  CV_RegisterVar(&cv_cam_dist);
  CV_RegisterVar(&cv_cam_height);
  CV_RegisterVar(&cv_cam_speed);
  CV_RegisterVar(&cv_viewsize);
  CV_RegisterVar(&cv_playersprites);
  CV_RegisterVar(&cv_splitscreen);
  CV_RegisterVar(&cv_viewheight);
  CV_RegisterVar(&cv_scalestatusbar);
  CV_RegisterVar(&cv_st_transparent);
  CV_RegisterVar(&cv_st_transparentmode);
  CV_RegisterVar(&cv_gr_translucenthud);
  CV_RegisterVar(&cv_screenshotdir);
}
