// The command line: option search, the word cursor, response files and the
// "+" words that become console lines.
#pragma once

// The command line; myargv[0] is the program path and is never searched.
extern int myargc;
extern char** myargv;

// Index (1 or more) of the first word equal to `check` ignoring case, or 0.
// Moves the cursor to the word found (0 when none).
int M_CheckParm(const char* check);
// True when the word after the cursor exists and starts with neither "-"
// nor "+".
bool M_IsNextParm();
// The word after the cursor, advancing the cursor to it, when M_IsNextParm
// holds; otherwise NULL.
const char* M_GetNextParm();

// Replaces the command line by the words of the first "@file" argument
// followed by the words after it. A missing or oversized file is fatal.
void M_FindResponseFile();
// Queues every "+" word, with the words after it up to the next option, as
// one console line.
void M_PushSpecialParameters();

// Limits of a response file.
constexpr long MAXRESPONSEBYTES = 1 << 20;
constexpr int MAXARGVS = 4096;
