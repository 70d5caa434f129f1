// Text patches: reads a patch and edits the object, state, sprite, sound,
// music, text, weapon, ammunition, rule and cheat tables in place. Patches
// applied one after another accumulate; nothing is undone.
#pragma once

#include <cstddef>
#include <cstdint>

// A patch held whole in memory, NUL-terminated, with a read cursor.
struct DehackedBuffer {
  char* data;
  char* position;
  size_t size;
};

struct CheatSeq;

// Applies one patch.
void DEH_LoadDehackedFile(DehackedBuffer* buffer);
// Applies an archive lump as a patch. Nothing in the engine calls it: a
// patch lump inside an archive is not applied.
void DEH_LoadDehackedLump(int lump);

// Warnings of the patch being applied (reset at its start).
extern int deh_num_error;
// Set once any patch was applied.
extern int deh_loaded;

// Counts a warning; in developer mode also prints it.
void deh_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The integer after the line's first "=" (0 with a warning when there is none).
int searchvalue(const char* line);
// The next line of the patch into buffer (at most length - 1 characters,
// the newline kept, carriage returns dropped); NULL at the end.
char* myfgets(char* buffer, size_t length, DehackedBuffer* patch);
// size x count characters, carriage returns dropped; the whole items read.
size_t myfread(char* buffer, size_t size, size_t count, DehackedBuffer* patch);
// Replaces a cheat's key sequence by `text` (stored scrambled).
void change_cheat_code(CheatSeq* cheat, const char* text);
