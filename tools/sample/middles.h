// Middle textures of two-sided lines in the sample levels: a grate with
// holes, a glass pane drawn translucent, and a banner composed of two
// patches.
#pragma once

#include <vector>

#include "art.h"
#include "wadwriter.h"

namespace sample {

// The patches of the middles (see-through pixels marked by Picture::transparent).
std::vector<Picture> middlePatches();
// "TEXTURE2": the composed middles, built from the named patches of PNAMES.
wadwriter::Bytes middleTextures(const std::vector<Picture>& pnames);

}  // namespace sample
