// Colormap lumps of the sample levels (between "C_START" and "C_END"): the
// light tables of a room seen through red glass.
#pragma once

#include "wadwriter.h"

namespace sample {

// 34 light tables of 256 entries over the palette (768 bytes): each level
// darkens as the base tables do and leans every colour toward red.
wadwriter::Bytes redTintColormap(const wadwriter::Bytes& palette);

}  // namespace sample
