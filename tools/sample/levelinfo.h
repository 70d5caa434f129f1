// Level information of the sample levels: names, sky, par times, the
// closing level's intermission text and the level scripts a player sees.
#pragma once

#include <string>

namespace sample {

// The marker text of level `name` (E1M1 ...); `last` for the closing level.
std::string levelInfo(const std::string& name, bool last);

}  // namespace sample
