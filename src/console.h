// The engine's one output path for messages.
#pragma once

// Formats a message (at most 511 characters) and sends it to the consoles.
void CONS_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Everything CONS_Printf prints also goes to this hook when one is set, so a
// test can capture the output.
using CONS_OutputHook = void (*)(const char* text);
void CONS_SetOutputHook(CONS_OutputHook hook);
