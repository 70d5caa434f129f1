// Process services of the platform back end: installing the platform
// library, the clock, memory, the fatal-error and quit paths.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

// Installs the platform library. 0 (after saying why on the error stream)
// when it cannot be installed, for example with no display; nothing may
// call the library after that.
int I_StartupPlatform();
// 1 once the platform library is installed.
int I_PlatformInstalled();

// Fatal error: prints "Error: " and the message on the error stream, shuts
// the system down and exits with status -1. Never returns.
[[noreturn]] void I_Error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The last step of I_Error goes through this hook when one is set, so a test
// can turn a fatal error into an exception. The hook must not return.
using I_ErrorHook = void (*)(const char* message);
void I_SetErrorHook(I_ErrorHook hook);

// Orderly exit with status 0. A second call returns at once.
void I_Quit();

// Prints to the error stream.
void I_OutputMsg(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Set from "-devparm" at start-up.
extern int devparm;

// ---- Clock --------------------------------------------------------------

// Milliseconds since program start, monotonic, never wrapping.
uint64_t I_GetTimeMS();
// Starts the program clock. 1 when the platform library is installed.
int I_StartupTimer();
// Sleeps that many milliseconds.
void I_WaitVBL(int ms);
// Sleeps until the millisecond clock reads `ms` or more, in one wait of the
// system (none when it already does). With a replaced clock it sleeps the
// difference, at most a second.
void I_WaitUntilMS(uint64_t ms);
// Replaces the clock (tests); NULL restores the real one.
using I_ClockSource = uint64_t (*)();
void I_SetClockSource(I_ClockSource source);

// ---- Memory and files ---------------------------------------------------

void* I_SysAlloc(size_t size);
void* I_SysRealloc(void* block, size_t size);
void I_SysFree(void* block);
void* I_AllocLow(size_t size);
// Free memory reported to the zone: 16 MiB.
uint32_t I_GetFreeMem(uint32_t* total);
int I_mkdir(const char* path, int mode);

// ---- Shutdown steps and stubs -------------------------------------------

void I_SystemPreExit();
// Shuts the platform library down (leaves graphics).
void I_SystemPostExit();
void I_Init();
// The all-zero command the tic-command builder starts from.
struct TicCommand;
const TicCommand* I_BaseTiccmd();
void I_BeginRead();
void I_EndRead();
void I_LocateWad();
int I_GetKey();
