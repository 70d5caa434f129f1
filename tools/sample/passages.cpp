#include "passages.h"

namespace sample {

namespace {

constexpr int kScriptSwitchOnce = 277;  // used once: runs the script of its tag

}  // namespace

void decoratePassage(GridLevel& g, int map) {
  if (map == 5) {
    // A nook in the north wall; its back wall is a switch that runs the
    // level script (a monster is let in at the far end of the room).
    g.areas.push_back({'k', 0, 96, "FTILES", "CLIGHT", 208, "WMETAL"});
    paint(g, 4, 0, 4, 0, 'k');
    g.marks.push_back({'k', '#', kScriptSwitchOnce, kSwitchScript, 0, "SW1BASIC", 'S'});
  }
  if (map == 6) {
    // A square of planks in front of the starts, level with the floor until
    // the level script raises it by a step.
    g.areas.push_back({'r', 0, 128, "FPLANKS", "CLIGHT", 200, "WPLANKS", 0, kDaisTag});
    paint(g, 4, 2, 5, 4, 'r');
  }
}

}  // namespace sample
