// Screen module: the start-up mode, pending mode changes, the 320x200
// layout scale factors in `vid`, the 8-bit drawer installation and every
// renderer array whose size follows the screen.
#pragma once

struct ConsoleVariable;

// "fullscreen", "scr_width", "scr_height", "scr_depth" (registered with the
// game's variables) and "vid_ticrate" (registered by SCR_Startup).
extern ConsoleVariable cv_fullscreen;
extern ConsoleVariable cv_scr_width;
extern ConsoleVariable cv_scr_height;
extern ConsoleVariable cv_scr_depth;
extern ConsoleVariable cv_ticrate;

// Pending mode index + 1; 0 = none.
extern int setmodeneeded;
// Bytes per pixel of the current mode.
extern int scr_bpp;
// Offset added to the start of scaled fills (always 0).
extern int scaledofs;

void SCR_Startup();
void SCR_CheckDefaultMode();
// Applies the pending mode. A mode below 320x200 is refused and a failed
// change restores the old mode; both are reported on the console. Every
// successful change asks for a recalculation (vid.recalc).
void SCR_SetMode();
void SCR_Recalc();
void SCR_SetDefaultMode();
void SCR_ReclassBuffers();
void SCR_ChangeFullscreen();

// Sets the scale fields of `vid` from its width and height. At start-up
// (`afterchange` false) centeroffset is 0 and fixscaley2 1.0.
void SCR_SetScaleFields(bool afterchange);
