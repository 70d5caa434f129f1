// The listing compiler of level scripts ("-tqs"): reads the scripts section
// of a marker lump with a tokenizer of its own and lists labels, blocks,
// declarations and statement tokens on the console; nothing runs.
#pragma once

#include <cstddef>

extern int l_DoCompile;
extern int l_ScriptDebug;

// Resets the compiler; returns 1.
int TQS_ClearScripts();
// Lists the scripts of a marker lump; 1 when its tokens ran out normally.
int TQS_CompileLump(int lump);
int TQS_IncrementalCompile(int lump);
// The next token of a text of `size` bytes from `*position`; NULL at the end.
const char* TQS_TokenData(const char* text, size_t size, size_t* position);
int TQS_ValidIdent(const char* text);
int TQS_ValidUInt(const char* text);
// Opens (1) or closes (-1) a block; -1 when a block would nest too deep.
int TQS_Deepen(int direction, int value);
void TQD_FillStatement(const char* buffer);
