// The sample's full-screen pages: the title picture and the two credit
// pages, drawn by code with lettering from the installed bitmap font.
#pragma once

#include "wadwriter.h"

namespace sample {

// Adds "TITLEPIC", "VNCREDIT" and "CREDIT"; throws std::runtime_error when
// the font cannot be read.
void addPages(wadwriter::Archive& wad);

}  // namespace sample
