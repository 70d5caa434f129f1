#include "platform/i_system.h"

#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <allegro.h>
#include <glib.h>

#include "game/d_main.h"
#include "game/d_player.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "platform/i_util.h"
#include "core/m_misc.h"

int devparm = 0;

static I_ErrorHook error_hook = nullptr;
static int quiting = 0;
static int platform_installed = 0;

// ---- Platform library -----------------------------------------------------

int I_StartupPlatform() {
  if (platform_installed) return 1;
  // install_allegro checks the library against the version of the headers
  // we were built with, which is the only one it accepts.
  if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
    if (allegro_error[0])
      std::fprintf(stderr, "I_StartupPlatform: cannot start the platform library: %s\n", allegro_error);
    else
      std::fprintf(stderr, "I_StartupPlatform: cannot start the platform library (no display?)\n");
    std::fflush(stderr);
    return 0;
  }
  platform_installed = 1;
  return 1;
}

int I_PlatformInstalled() { return platform_installed; }

// ---- Fatal error and quit ---------------------------------------------------

void I_SetErrorHook(I_ErrorHook hook) { error_hook = hook; }

void I_Error(const char* format, ...) {
  char message[1024];
  va_list ap;
  va_start(ap, format);
  g_vsnprintf(message, sizeof message, format, ap);
  va_end(ap);
  if (error_hook) {
    error_hook(message);
    std::abort();  // a hook that returns would break the no-return promise
  }
  // Printed even in developer mode, where the abort below leaves a core.
  std::fprintf(stderr, "Error: %s\n", message);
  std::fflush(stderr);
  if (devparm) std::abort();
  if (I_ShutdownInProgress()) {
    // Raised by the shutdown itself (an exit function, or the zone running
    // dry while the end text is read): starting it again would meet the
    // same fault. Finish what is left of it instead; each exit function is
    // taken off its slot before it runs, so none runs twice.
    I_RunExitFuncs();
    I_SystemPostExit();
  } else {
    // A recording is closed and a timed demo reports its figures.
    if (demorecording || timingdemo) G_CheckDemoStatus();
    I_ShutdownSystem();
  }
  std::exit(-1);
}

void I_Quit() {
  if (quiting) return;
  quiting = 1;
  if (demorecording || timingdemo) G_CheckDemoStatus();
  D_QuitNetGame();
  M_SaveConfig(nullptr);
  I_ShutdownSystem();
  std::exit(0);
}

void I_OutputMsg(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::vfprintf(stderr, format, ap);
  va_end(ap);
}

// ---- Clock ----------------------------------------------------------------

static uint64_t I_MonotonicMS() {
  struct timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

// The system clock's millisecond at which the program clock reads 0.
static uint64_t I_ClockStart() {
  static const uint64_t start = I_MonotonicMS();
  return start;
}

static uint64_t I_RealClock() { return I_MonotonicMS() - I_ClockStart(); }

static I_ClockSource clock_source = nullptr;

void I_SetClockSource(I_ClockSource source) { clock_source = source; }

uint64_t I_GetTimeMS() { return clock_source ? clock_source() : I_RealClock(); }

// The clock is read from the system, so the library's timer (a thread that
// wakes every millisecond) is not installed for it; the library installs it
// itself for what needs it (the MIDI player).
int I_StartupTimer() {
  (void)I_ClockStart();  // fixes the start of the clock
  return platform_installed ? 1 : 0;
}

void I_WaitVBL(int ms) {
  if (ms <= 0) return;
  struct timespec ts{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

void I_WaitUntilMS(uint64_t ms) {
  if (clock_source) {
    const uint64_t now = clock_source();
    if (ms > now) I_WaitVBL(static_cast<int>(ms - now < 1000 ? ms - now : 1000));
    return;
  }
  // One wait to a moment of the system clock: the program clock reads `ms`
  // from the first nanosecond of the system's millisecond start + ms. A
  // signal that cuts the wait short resumes it to the same moment, so it
  // neither drifts nor ends early.
  const uint64_t at = I_ClockStart() + ms;
  struct timespec ts{static_cast<time_t>(at / 1000), static_cast<long>(at % 1000) * 1000000L};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

// ---- Memory and files -------------------------------------------------------

void* I_SysAlloc(size_t size) { return std::malloc(size); }
void* I_SysRealloc(void* block, size_t size) { return std::realloc(block, size); }
void I_SysFree(void* block) { std::free(block); }
void* I_AllocLow(size_t size) { return std::calloc(1, size); }

uint32_t I_GetFreeMem(uint32_t* total) {
  if (total) *total = 0x1000000;
  return 0x1000000;
}

int I_mkdir(const char* path, int /*mode*/) {
  if (!path) return -1;
  // Write-only bits would make the directory unusable: the usual
  // permissions, narrowed by the user's umask.
  return mkdir(path, 0777);
}

// ---- Shutdown steps and stubs ---------------------------------------------

void I_SystemPreExit() {}

void I_SystemPostExit() {
  if (!platform_installed) return;
  platform_installed = 0;
  allegro_exit();
}

void I_Init() { quiting = 0; }

static const TicCommand emptycmd{};
const TicCommand* I_BaseTiccmd() { return &emptycmd; }
void I_BeginRead() {}
void I_EndRead() {}
void I_LocateWad() {}
int I_GetKey() { return 0; }
