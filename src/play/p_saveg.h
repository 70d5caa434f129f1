// The saved-game writer: turns the running game into the chunked save
// format (header, archives, saved console variables, level, players, map
// objects) in one zone block, and makes the file name. Nothing reads it back.
#pragma once

#include <cstddef>
#include <cstdint>

// The write buffer, valid only inside P_SaveGameEx: the block, the write
// position (null outside a save) and the block's size.
extern uint8_t* SaveStart;
extern uint8_t* SaveBlock;
extern uint32_t SaveLimit;

// Builds the file name (into `name`, `namesize` bytes with the terminator)
// and the file image. 1: *buffer holds the image, a zone block the caller
// writes and frees, and *length its size. 0: the name did not fit, nothing
// was made (with a console line).
int P_SaveGameEx(const char* description, char* name, size_t namesize, size_t* length, uint8_t** buffer);
// Makes room for `count` more bytes behind the write position; 1.
int P_CheckSizeEx(uint32_t count);

// The chunk writers, in the order P_SaveGameEx runs them.
void P_SAVE_WadState();
void P_SAVE_Console();
void P_SAVE_LevelState();
void P_SAVE_Players();
void P_SAVE_MapObjects();

// The classic entry points: saving does nothing, loading always fails.
void P_SaveGame();
int P_LoadGame();
int P_LoadGameEx();
