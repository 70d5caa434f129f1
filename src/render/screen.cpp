// Screen module: mode changes, scale factors and renderer buffers.
#include "render/screen.h"

#include <cstdio>
#include <cstdlib>

#include "front/am_map.h"
#include "core/command.h"
#include "core/console.h"
#include "game/d_main.h"
#include "platform/i_system.h"
#include "platform/i_util.h"
#include "core/m_argv.h"
#include "render/r_draw.h"
#include "render/r_main.h"
#include "front/st_stuff.h"
#include "core/v_video.h"
#include "core/z_zone.h"

// Mode switching is split between a request and its execution. A request is kept in setmodeneeded
// as the mode number plus one, so zero means nothing is pending and mode 0 can still be asked for.
// SCR_SetMode consumes the request, switches the platform mode, picks the drawers and raises
// vid.recalc. SCR_Recalc derives scale factors, renderer buffers and view size from the vid
// fields, so it has to run after the switch.
int setmodeneeded = 0;
int scr_bpp = 1;
int scaledofs = 0;

namespace {

PossibleValue scr_size_range[] = {{0, "MIN"}, {999999999, "MAX"}, {0, nullptr}};
PossibleValue scr_depth_values[] = {{8, "8 bits"}, {16, "16 bits"}, {24, "24 bits"}, {32, "32 bits"}, {0, nullptr}};

}  // namespace

ConsoleVariable cv_fullscreen = {"fullscreen", "No", CV_SAVE | CV_CALL, CV_YesNo, SCR_ChangeFullscreen};
ConsoleVariable cv_scr_width = {"scr_width", "640", CV_SAVE, scr_size_range, nullptr};
ConsoleVariable cv_scr_height = {"scr_height", "400", CV_SAVE, scr_size_range, nullptr};
ConsoleVariable cv_scr_depth = {"scr_depth", "8 bits", CV_SAVE, scr_depth_values, nullptr};
ConsoleVariable cv_ticrate = {"vid_ticrate", "0", 0, CV_OnOff, nullptr};

// Scales are relative to the 320x200 layout, in 16.16 fixed point. A width of 800 gives fixscalex
// 163840 (2.5), intscalex 2 and floatscalex 2.5.
void SCR_SetScaleFields(bool afterchange) {
  vid.fixscalex = FixedDiv(vid.width, 320);
  vid.fixscaley = FixedDiv(vid.height, 200);
  vid.intscalex = vid.fixscalex >> FRACBITS;
  vid.intscaley = vid.fixscaley >> FRACBITS;
  vid.floatscalex = static_cast<float>(vid.fixscalex / 65536.0);
  vid.floatscaley = static_cast<float>(vid.fixscaley / 65536.0);
  if (afterchange) {
    // Whole-number scaling leaves a border; half of it on each axis becomes one linear pixel
    // offset. At 1024x768 that is 32 columns and 84 rows, so 84 * 1024 + 32 = 86048.
    vid.centeroffset = ((vid.width % 320) / 2) + ((vid.height % 200) / 2) * vid.width;
    vid.fixscaley2 = vid.fixscaley;
  } else {
    vid.centeroffset = 0;
    vid.fixscaley2 = FRACUNIT;
  }
}

void SCR_Startup() {
  if (dedicated || !graphics_started) return;
  vid.mode = 0;
  SCR_SetScaleFields(false);
  scaledofs = 0;
  V_Init();
  CV_RegisterVar(&cv_ticrate);
  V_SetPalette(0);
}

void SCR_CheckDefaultMode() {
  if (dedicated || !graphics_started) return;
  int width = 0, height = 0;
  if (M_CheckParm("-width") && M_IsNextParm()) width = std::atoi(M_GetNextParm());
  if (M_CheckParm("-height") && M_IsNextParm()) height = std::atoi(M_GetNextParm());
  // Both sizes must be given and nonzero. A missing switch or non-numeric text leaves 0, and the
  // console variables decide instead.
  if (width && height) {
    CONS_Printf("Using resolution: %d x %d\n", width, height);
    setmodeneeded = VID_GetModeForSize(width, height) + 1;
  } else {
    CONS_Printf("Default resolution: %d x %d (%d bits)\n", cv_scr_width.value, cv_scr_height.value,
                cv_scr_depth.value);
    setmodeneeded = VID_GetModeForSize(cv_scr_width.value, cv_scr_height.value) + 1;
  }
}

namespace {

// Every drawer here is an 8-bit one, so SCR_SetMode checks for one byte per pixel before calling
// this.
void InstallDrawers() {
  colfunc = basecolfunc = R_DrawColumn_8;
  fuzzcolfunc = R_DrawTranslucentColumn_8;
  oldfuzzcolfunc = R_DrawFuzzColumn_8;
  transcolfunc = R_DrawTranslatedColumn_8;
  shadecolfunc = R_DrawShadeColumn_8;
  spanfunc = basespanfunc = R_DrawSpan_8;
  paintballcolfunc = R_DrawPaintballColumn_8;
  transtransfunc = R_DrawTranslatedTranslucentColumn_8;
  skydrawerfunc[0] = R_DrawColumn_8;
  skydrawerfunc[1] = R_DrawSkyColumn_8;
}

}  // namespace

void SCR_SetMode() {
  if (dedicated || !graphics_started || !setmodeneeded) return;
  if (devparm) CONS_Printf("SCR_SetMode: Changing resolution.\n");
  const int mode = setmodeneeded - 1;
  // Cleared before the checks below, so a rejected mode is not tried again on the next call.
  setmodeneeded = 0;
  const char* name = VID_GetModeName(mode);
  int width = 0, height = 0;
  if (!name || std::sscanf(name, "%dx%d", &width, &height) != 2) {
    CONS_Printf("SCR_SetMode: there is no video mode %d\n", mode);
    return;
  }
  // The 320x200 layout cannot be scaled down.
  if (width < 320 || height < 200) {
    CONS_Printf("SCR_SetMode: %s is smaller than 320x200, keeping %dx%d\n", name, vid.width, vid.height);
    return;
  }
  // Remembered before the switch, because a failed VID_SetMode may already have changed the vid
  // fields.
  const int oldwidth = vid.width, oldheight = vid.height;
  if (!VID_SetMode(mode)) {
    CONS_Printf("SCR_SetMode: could not set %s, keeping %dx%d\n", name, oldwidth, oldheight);
    // If the buffer and size survived the failure, the old mode still stands and nothing needs
    // rebuilding.
    if (!vid.buffer || vid.width != oldwidth || vid.height != oldheight) {
      // The platform lost the old mode: put it back.
      if (!VID_SetMode(VID_GetModeForSize(oldwidth, oldheight)) || !vid.buffer)
        I_Error("SCR_SetMode: could not set %s nor restore %dx%d", name, oldwidth, oldheight);
      // The restored mode needs its dependent buffers and palette set up again, just as a new one
      // does.
      vid.recalc = 1;
      V_SetPalette(0);
    }
    return;
  }
  V_SetPalette(0);
  if (vid.bytesperpixel != 1) I_Error("unknown bytes per pixel mode %d\n", vid.bytesperpixel);
  InstallDrawers();
  // Every change resizes the renderer's buffers, not only the first.
  vid.recalc = 1;
}

void SCR_Recalc() {
  if (dedicated || !graphics_started) return;
  if (devparm) CONS_Printf("SCR_Recalc: Recalculating Screen\n");
  scr_bpp = vid.bytesperpixel;
  // Reads the new width and height, so it precedes the steps that rebuild the view and screen.
  SCR_SetScaleFields(true);
  scaledofs = 0;
  SCR_ReclassBuffers();
  if (automapactive) AM_Stop();
  R_RecalcFuzzOffsets();
  V_Init();
  R_SetViewSize();
  con_recalc = 1;
  st_recalc = 1;
  am_recalc = 1;
}

// Copies the mode actually in use back into the saved settings; one byte per pixel is stored as 8
// bits. With both switches present, -window wins.
void SCR_SetDefaultMode() {
  CV_SetValue(&cv_scr_width, vid.width);
  CV_SetValue(&cv_scr_height, vid.height);
  CV_SetValue(&cv_scr_depth, vid.bytesperpixel * 8);
  if (M_CheckParm("-window"))
    CV_SetValue(&cv_fullscreen, 0);
  else if (M_CheckParm("-fullscreen"))
    CV_SetValue(&cv_fullscreen, 1);
}

void SCR_ReclassBuffers() {
  if (devparm) CONS_Printf("SCR_ReclassBuffers: Reclassing buffers.\n");
  R_ReclassBuffers(vid.width, vid.height);
}

void SCR_ChangeFullscreen() {}
