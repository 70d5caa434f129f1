// Procedural sprites of the sample base archive: the player, monsters,
// items, decorations, missiles, effects and the weapons seen in hand, each
// frame (and view, where the frame turns with its thing) a patch lump.
#pragma once

#include <string>
#include <vector>

#include "wadwriter.h"

namespace sample {

struct SpriteLump {
  std::string name;  // sprite name, frame letter, view digit(s)
  wadwriter::Bytes patch;
};

// Every sprite lump, to be written between "S_START" and "S_END".
std::vector<SpriteLump> spriteLumps();

}  // namespace sample
