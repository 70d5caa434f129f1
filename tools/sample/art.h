// Procedural pictures of the sample base archive: wall patches, flats and
// the sky, all drawn by code over the sample palette.
#pragma once

#include <string>
#include <vector>

#include "wadwriter.h"

namespace sample {

struct Picture {
  std::string name;
  int width, height;
  std::vector<uint8_t> pixels;  // row-major
  int transparent = -1;         // the see-through index, -1 none
};

// Palette index of shade `shade` (0 brightest .. 15 darkest) of hue ramp
// `ramp` in the sample palette; ramp -1 is the grey ramp (0 black .. 15 white).
uint8_t shadeOf(int ramp, int shade);

std::vector<Picture> wallPatches();
std::vector<Picture> flats();
Picture sky();
// The eight 8x8 pieces drawn around a reduced view.
std::vector<Picture> borderPieces();

}  // namespace sample
