// The sample archive's glyphs under their classic names: the heads-up font
// "STCFN033".."STCFN095", the large font "FONTC00".. and the heads-up digits
// "DIG..", made from the installed bitmap fonts.
#pragma once

#include "wadwriter.h"

namespace sample {

// Adds the glyph lumps; throws std::runtime_error when a font cannot be read.
void addFonts(wadwriter::Archive& wad);

}  // namespace sample
