// Screen module: mode changes, scale factors and renderer buffers.
#include "screen.h"

#include "command.h"
#include "i_util.h"

int setmodeneeded = 0;
int scr_bpp = 1;
int scaledofs = 0;

namespace {

// The entry with a null name closes each of these lists.
PossibleValue scr_size_range[] = {{0, "MIN"}, {999999999, "MAX"}, {0, nullptr}};
PossibleValue scr_depth_values[] = {{8, "8 bits"}, {16, "16 bits"}, {24, "24 bits"}, {32, "32 bits"}, {0, nullptr}};

}  // namespace

// Of these variables this is the one with CV_CALL and a handler; changing a width, height or depth
// calls nothing here.
ConsoleVariable cv_fullscreen = {"fullscreen", "No", CV_SAVE | CV_CALL, CV_YesNo, SCR_ChangeFullscreen};
ConsoleVariable cv_scr_width = {"scr_width", "640", CV_SAVE, scr_size_range, nullptr};
ConsoleVariable cv_scr_height = {"scr_height", "400", CV_SAVE, scr_size_range, nullptr};
ConsoleVariable cv_scr_depth = {"scr_depth", "8 bits", CV_SAVE, scr_depth_values, nullptr};
ConsoleVariable cv_ticrate = {"vid_ticrate", "0", 0, CV_OnOff, nullptr};

// Works in 16.16 fixed point. At 800x600 fixscalex is 2.5 and intscalex drops the half to give 2.
void SCR_SetScaleFields(bool afterchange) {
  vid.fixscalex = FixedDiv(vid.width, 320);
  vid.fixscaley = FixedDiv(vid.height, 200);
  vid.intscalex = vid.fixscalex >> FRACBITS;
  vid.intscaley = vid.fixscaley >> FRACBITS;
  vid.floatscalex = static_cast<float>(vid.fixscalex / 65536.0);
  vid.floatscaley = static_cast<float>(vid.fixscaley / 65536.0);
  if (afterchange) {
    // Centres what whole-number scaling leaves over, counting a row as vid.width. At 1024x768 the
    // remainders 64 and 168 are halved to 32 and 84, giving 84 * 1024 + 32 = 86048.
    vid.centeroffset = ((vid.width % 320) / 2) + ((vid.height % 200) / 2) * vid.width;
    vid.fixscaley2 = vid.fixscaley;
  } else {
    vid.centeroffset = 0;
    vid.fixscaley2 = FRACUNIT;
  }
}

void SCR_Startup() {}
void SCR_CheckDefaultMode() {}
void SCR_SetMode() {}
void SCR_Recalc() {}
void SCR_SetDefaultMode() {}
void SCR_ReclassBuffers() {}
void SCR_ChangeFullscreen() {}
