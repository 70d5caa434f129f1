// Configuration files, small file and text helpers, and PCX screenshots.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdint>

// Path of the current configuration file.
extern char configfile[1024];
// Directory of saved games, and the saved-game name pattern.
extern char SaveGameLocation[1024];
extern char savegamename[1024];
// Set once the configuration file has run at start-up.
extern int gameconfig_loaded;

// The name of the configuration file in each place it is looked for.
constexpr const char* CONFIGFILENAME = "vantor.cfg";

// Chooses the configuration file and executes it; called at start-up after
// every variable is registered.
void M_FirstLoadConfig();
// Writes the configuration to `path` (which becomes the current file) or,
// with NULL, to the current file.
void M_SaveConfig(const char* path);
// Writes what M_SaveConfig saves (the heading, the saved variables and the
// key bindings) to an open stream; false when writing failed.
bool M_WriteConfig(FILE* file);

// Handlers of "saveconfig", "loadconfig" and "changeconfig".
void Command_SaveConfig_f();
void Command_LoadConfig_f();
void Command_ChangeConfig_f();

// Creates or truncates the file and writes `length` bytes; true when all
// were written.
bool FIL_WriteFile(const char* name, const void* source, size_t length);
// Opens a file for reading only when it is a regular file: a pipe, a
// device or a directory given as a file would block or never end. NULL
// otherwise, with errno set (EINVAL for a file of another kind).
FILE* FIL_OpenRegular(const char* name);

// Reads the whole file into a new zone block (static tag) followed by a NUL
// and returns its size; 0 on any failure (also when the zone cannot hold
// it), with *buffer left alone.
size_t FIL_ReadFile(const char* name, uint8_t** buffer);
// Appends `extension` unless the file part of `path` has a "." after its
// first character. `size` is the capacity of `path`; a result that would
// not fit leaves the path unchanged and returns false.
bool FIL_DefaultExtension(char* path, size_t size, const char* extension);
// The base name (after the last slash or backslash) up to its "." or end,
// upper-cased, in 8 zeroed bytes (no NUL when it has 8 characters). A base
// longer than 8 characters is fatal.
void FIL_ExtractFileBase(const char* path, char* dest);
// True when a "." occurs after the first character.
bool FIL_CheckExtension(const char* name);

// Formats into one static 1024-byte buffer, overwritten by the next call;
// longer results are cut.
char* va(const char* format, ...) __attribute__((format(printf, 1, 2)));
// buffer = first + second + buffer, within `size` bytes (cut when longer).
void strcatbf(char* buffer, size_t size, const char* first, const char* second);
// Upper- or lower-cases ASCII letters in place; NULL is allowed.
char* C_strupr(char* text);
char* C_strlwr(char* text);

// Saves the shown frame as the first free name "BRAK0000.pcx".."BRAK9999.pcx".
void M_ScreenShot();
// Writes an 8-bit PCX file of the pixels with the 768-byte palette.
bool WritePCXfile(const char* filename, const uint8_t* data, int width, int height,
                  const uint8_t* palette);
