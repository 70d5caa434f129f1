#include "dstrings.h"

// Only the start-up rows are filled so far; the full table comes with the
// string tables. Every other row is empty text, never null.
static const char* makeTable(int row) {
  switch (row) {
    case TXT_DEVMODE: return "Development mode ON.\n";
    case 305: return "Z_Init: Init zone memory allocation daemon. \n";
    case 306: return "W_Init: Init WADfiles.\n";
    case 307: return "M_Init: Init miscellaneous info.\n";
    case 308: return "R_Init: Init BRAK refresh daemon - ";
    case 311: return "D_CheckNetGame: Checking network game status.\n";
    case 312: return "S_Init: Setting up sound.\n";
    case 313: return "HU_Init: Setting up heads up display.\n";
    case 314: return "ST_Init: Init status bar.\n";
    case 325: return "vantorsv%d.bsg";
    default: return row < NUMTEXT ? "" : nullptr;
  }
}

const char* text[NUMTEXT + 3] = {};

// Filled before main runs, so every reader sees the rows.
static const bool text_filled = [] {
  for (int i = 0; i < NUMTEXT + 3; i++) text[i] = makeTable(i);
  return true;
}();

void Quib1PatchEngine() {}
