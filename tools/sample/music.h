// The sample game's music: short looping scores composed in code, as MUS
// lumps for every level, the title, the intermission and the finale, and
// one (E1M2's) as a MIDI file, so both kinds of music play.
#pragma once

#include "wadwriter.h"

namespace sample {

void addMusic(wadwriter::Archive& archive);

}  // namespace sample
