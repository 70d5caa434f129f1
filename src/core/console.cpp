#include "core/console.h"

#include <cstdarg>
#include <cstdio>

#include <glib.h>

static CONS_OutputHook output_hook = nullptr;

void CONS_SetOutputHook(CONS_OutputHook hook) { output_hook = hook; }

void CONS_Printf(const char* format, ...) {
  char text[512];
  va_list ap;
  va_start(ap, format);
  g_vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  if (output_hook) output_hook(text);
  std::fputs(text, stdout);
  std::fflush(stdout);
}

int con_destlines = 0;
uint8_t* greenmap = nullptr;
uint8_t* graymap = nullptr;
uint8_t* whitemap = nullptr;
uint8_t* orangemap = nullptr;
int con_recalc = 0;

ExConsole* CONEx_GetRootConsole() { return nullptr; }

void CONEx_AddCommand(ExConsole* /*console*/, const ExCommandDef* /*definition*/) {}

int con_clipviewtop = -1;

// The consoles are not built yet: they take no keys and draw nothing.
int con_startup = 1;

void CON_Init() {}
int CON_Responder(InputEvent* /*event*/) { return 0; }
void CON_Ticker() {}
int CONEx_Responder(InputEvent* /*event*/) { return 0; }
void CONEx_Ticker() {}
void CONEx_Drawer() {}
void CON_Drawer() {}
void CON_ClearHUD() {}
