// Process services of the platform back end: the fatal-error and quit paths.
#pragma once

#include <cstdarg>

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
