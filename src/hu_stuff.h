// Heads-up display.
#pragma once

// Loads the heads-up font and crosshairs once the archives are loaded.
void HU_LoadWadData();
// Frees what HU_LoadWadData loaded.
void HU_UnloadWadData();
