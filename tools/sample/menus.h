// The sample's full-screen pages (the title picture and the two credit
// pages) and its menu pictures (logo, cursor, slider and thermometer
// pieces), drawn by code with lettering from the installed bitmap font.
#pragma once

#include "wadwriter.h"

namespace sample {

// Adds the pages and the menu pictures; throws std::runtime_error when the
// font cannot be read.
void addPages(wadwriter::Archive& wad);

}  // namespace sample
