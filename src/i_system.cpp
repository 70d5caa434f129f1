/*
 * Ends the process on a fatal error or an orderly quit, and writes messages to the error stream.
 */
#include "i_system.h"

#include <cstdio>
#include <cstdlib>

#include <glib.h>

int devparm = 0;

static I_ErrorHook error_hook = nullptr;
static int quiting = 0;

void I_SetErrorHook(I_ErrorHook hook) { error_hook = hook; }

void I_Error(const char* format, ...) {
  char message[1024];
  va_list ap;
  va_start(ap, format);
  // Cuts the message to 1023 characters and a terminator.
  g_vsnprintf(message, sizeof message, format, ap);
  va_end(ap);
  if (error_hook) {
    error_hook(message);
    std::abort();  // a hook that returns would break the no-return promise
  }
  std::fprintf(stderr, "Error: %s\n", message);
  std::fflush(stderr);
  if (devparm) std::abort();
  std::exit(-1);
}

void I_Quit() {
  // Exit handlers run inside std::exit, so one that calls I_Quit again must not start a second
  // exit.
  if (quiting) return;
  quiting = 1;
  std::exit(0);
}

void I_OutputMsg(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::vfprintf(stderr, format, ap);
  va_end(ap);
}
