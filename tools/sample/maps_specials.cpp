// The specials wing of the sample game: a level whose path leads through
// doors of every kind, lights of every kind, a crusher, a moving floor,
// rising stairs, a lift, a conveyor, an icy room, a bridge of a 3D floor,
// a damaging pool, a scrolling wall, a secret room and the two exits; the
// small secret level; the exit alcoves of the first two levels.
#include "maps_grid.h"

namespace sample {

namespace {

constexpr int SECRET_LINE = 0x20;  // drawn as a plain wall on the map

// Keys of the player's cards.
constexpr int BLUE_CARD = 5, YELLOW_CARD = 6, RED_CARD = 13;

}  // namespace

void addExitAlcove(GridLevel& g, int cx, int cy, char key, int floor, int ceiling) {
  g.areas.push_back({key, floor, ceiling, "FTILES", "CLIGHT", 208, "WMETAL"});
  paint(g, cx, cy, cx, cy, key);
  g.marks.push_back({key, '#', 11, 0, 0, "SW1EXIT"});
}

GridLevel specialsLevel() {
  GridLevel g = blankLevel("E1M3", 60, 20);
  g.areas = {
      {'h', 0, 128, "FTILES", "CLIGHT", 192, "WBRICK"},     // start hall
      {'T', 0, 0, "FTILES", "CBOARDS", 160, "WMETAL", 0, 5},  // door opened by the hall's switches
      {'a', 0, 128, "FROCK", "CBOARDS", 96, "WSTONE"},      // corridor of lights
      {'A', 0, 104, "FTILES", "CLIGHT", 232, "WMETAL", 1},  // flashing
      {'B', 0, 104, "FTILES", "CLIGHT", 232, "WMETAL", 2},  // fast strobe
      {'C', 0, 104, "FTILES", "CLIGHT", 232, "WMETAL", 3},  // slow strobe
      {'D', 0, 104, "FTILES", "CLIGHT", 232, "WMETAL", 8},  // glowing
      {'E', 0, 104, "FTILES", "CLIGHT", 232, "WMETAL", 12}, // strobes in step
      {'F', 0, 104, "FTILES", "CLIGHT", 232, "WMETAL", 13},
      {'G', 0, 104, "FTILES", "CLIGHT", 232, "WMETAL", 17}, // flickering
      {'r', 0, 96, "FTILES", "CLIGHT", 160, "WSTRIPE"},     // scrolling wall
      {'n', -8, 128, "FGOO1", "CBOARDS", 176, "WGLOW1", 7}, // damaging pool
      {'O', 0, 0, "FTILES", "CBOARDS", 160, "WMETAL"},      // fast door
      {'b', 0, 128, "FROCK", "CBOARDS", 160, "WBRICKB"},
      {'c', 0, 128, "FTILES", "CBOARDS", 144, "WMETALG", 0, 7},  // crusher
      {'k', 0, 128, "FROCK", "CBOARDS", 160, "WBRICKB"},
      {'M', 0, 160, "FTILES", "CLIGHT", 176, "WMETAL", 0, 8},    // moving floor
      {'N', 48, 160, "FTILES", "CLIGHT", 176, "WMETAL"},        // its upper ledge
      {'l', 0, 128, "FROCK", "CBOARDS", 160, "WBRICKB"},
      {'1', 0, 160, "FSTEP", "CLIGHT", 176, "WSTRIPE", 0, 6},   // stairs to build
      {'2', 0, 160, "FSTEP", "CLIGHT", 176, "WSTRIPE"},
      {'3', 0, 160, "FSTEP", "CLIGHT", 176, "WSTRIPE"},
      {'4', 0, 160, "FSTEP", "CLIGHT", 176, "WSTRIPE"},
      {'u', 32, 160, "FTILES", "CLIGHT", 176, "WBRICK"},        // landing
      {'L', 32, 160, "FTILES", "CLIGHT", 176, "WMETAL", 0, 9},  // lift
      {'w', -64, 96, "FROCK", "CBOARDS", 160, "WSTONE"},        // lower hall
      {'v', -64, 96, "FBELT", "CBOARDS", 160, "WMETALG", 0, 10},  // conveyor
      {'K', -64, -64, "FTILES", "CBOARDS", 160, "WMETAL"},      // blue door
      {'i', -64, 64, "FICE", "CLIGHT", 200, "WMETAL", 0x100, 11},  // icy room
      {'I', 0, 64, "FTILES", "CLIGHT", 160, "WMETAL"},          // its friction line, out of reach
      {'Y', -64, -64, "FTILES", "CBOARDS", 160, "WMETAL"},      // yellow door
      {'p', -88, 64, "FGOO1", "CBOARDS", 144, "WSTONE", 0, 12}, // pit under the bridge
      {'R', -72, -64, "FPLANKS", "FPLANKS", 160, "WPLANKS"},    // the bridge's planes, out of reach
      {'j', -64, 64, "FTILES", "CLIGHT", 176, "WBRICKB"},
      {'W', -64, 60, "FTILES", "CBOARDS", 160, "WMETAL", 10},   // open door that closes after 30 s
      {'X', -64, -64, "FTILES", "CBOARDS", 160, "WMETAL"},      // red door
      {'e', -64, 64, "FTILES", "CLIGHT", 208, "WBRICK"},        // exit room
      {'x', -64, 32, "FTILES", "CLIGHT", 208, "WMETAL"},        // exit switch
      {'Z', -64, -64, "FTILES", "CBOARDS", 160, "WBRICK"},      // hidden door
      {'z', -64, 64, "FTILES", "CLIGHT", 255, "WPLANKS", 9},    // secret room
      {'s', -64, 32, "FTILES", "CLIGHT", 255, "WMETAL"},        // secret exit switch
  };
  paint(g, 1, 8, 4, 14, 'h');
  paint(g, 5, 10, 5, 12, 'T');
  paint(g, 6, 10, 19, 12, 'a');
  const char lights[] = "ABCDEFG";
  for (int i = 0; i < 7; i++) paint(g, 7 + 2 * i, 9, 7 + 2 * i, 9, lights[i]);
  paint(g, 10, 13, 12, 13, 'r');
  paint(g, 14, 13, 17, 15, 'n');
  paint(g, 20, 10, 20, 12, 'O');
  paint(g, 21, 10, 23, 12, 'b');
  paint(g, 21, 7, 23, 9, 'c');
  paint(g, 24, 10, 24, 12, 'k');
  paint(g, 24, 13, 25, 15, 'M');
  paint(g, 24, 16, 25, 16, 'N');
  paint(g, 25, 10, 25, 12, 'l');
  for (int i = 0; i < 4; i++) paint(g, 26 + i, 10, 26 + i, 12, static_cast<char>('1' + i));
  paint(g, 30, 10, 32, 12, 'u');
  paint(g, 33, 10, 33, 12, 'L');
  paint(g, 34, 8, 39, 16, 'w');
  paint(g, 34, 17, 39, 17, 'v');
  paint(g, 40, 10, 40, 12, 'K');
  paint(g, 41, 8, 44, 14, 'i');
  paint(g, 52, 1, 54, 1, 'I');
  paint(g, 45, 10, 45, 12, 'Y');
  paint(g, 46, 9, 48, 13, 'p');
  paint(g, 58, 3, 58, 3, 'R');
  paint(g, 49, 9, 51, 13, 'j');
  paint(g, 52, 10, 52, 12, 'W');
  paint(g, 53, 10, 53, 12, 'X');
  paint(g, 54, 9, 56, 13, 'e');
  paint(g, 57, 11, 57, 11, 'x');
  paint(g, 55, 8, 55, 8, 'Z');
  paint(g, 54, 5, 56, 7, 'z');
  paint(g, 55, 4, 55, 4, 's');

  g.marks = {
      {'h', '#', 63, 5, 0, "SW1BASIC", 'W'},  // the hall's east wall: switches that open the door
      {'h', 'T', 0, 0, 0, "WDOOR"},
      {'a', 'T', 1, 0, 0, "WDOOR"},           // and it opens by hand from the far side
      {'r', '#', 48, 0, 0, nullptr, 0, 192},  // the long wall scrolls
      {'a', 'O', 117, 0, 0, "WDOOR"},  // fast doors, both ways
      {'b', 'O', 117, 0, 0, "WDOOR"},
      {'b', 'k', 73, 7},   // walking on starts the crusher
      {'k', 'l', 87, 8},   // and the moving floor
      {'l', '1', 8, 6},    // and builds the stairs
      {'u', 'L', 88, 9},   // the lift goes down as it is stepped on
      {'w', 'L', 62, 9, 0, "SW1BASIC", 0, 0, true},  // and is called from below
      {'v', '#', 253, 10, 0, nullptr, 'N', 384},     // the conveyor's control wall
      {'w', 'K', 26, 0, 0, "WDOORB"},
      {'i', 'K', 26, 0, 0, "WDOORB"},
      {'I', '#', 223, 11, 0, nullptr, 0, 192},  // long friction lines: ice
      {'i', 'Y', 27, 0, 0, "WDOORY"},
      {'p', 'Y', 27, 0, 0, "WDOORY"},
      {'R', '#', 281, 12},  // the bridge over the pit
      {'j', 'W', 1, 0, 0, "WDOOR"},
      {'W', 'X', 28, 0, 0, "WDOORR"},
      {'e', 'X', 28, 0, 0, "WDOORR"},
      {'x', '#', 11, 0, 0, "SW1EXIT"},
      {'e', 'Z', 31, 0, SECRET_LINE},
      {'s', '#', 51, 0, 0, "SW1EXIT"},
  };
  // Player 1 starts facing a switch, with the door it opens in view.
  addStarts(g, {{4, 8, 315, 0}, {2, 9, 0, 0}, {2, 13, 0, 0}, {3, 11, 0, 0}},
            {{37, 10, 180, 0}, {42, 10, 0, 0}, {50, 10, 180, 0}, {3, 13, 0, 0}});
  g.things.push_back({37, 12, 0, BLUE_CARD});
  g.things.push_back({43, 11, 0, YELLOW_CARD});
  g.things.push_back({50, 11, 0, RED_CARD});
  return g;
}

GridLevel secretLevel() {
  GridLevel g = blankLevel("E1M9", 16, 10);
  g.areas = {
      {'a', 0, 128, "FTILES", "CLIGHT", 224, "WPLANKS", 8},  // glowing hall
      {'p', 32, 128, "FPLANKS", "CLIGHT", 224, "WPLANKS"},    // raised dais
      {'c', 0, 96, "FROCK", "CBOARDS", 160, "WSTONE"},        // passage
      {'b', 0, 160, "FGOO1", "CLIGHT", 200, "WGLOW1"},        // glowing pool room
      {'d', 16, 160, "FTILES", "CLIGHT", 200, "WMETAL"},      // its walk
  };
  paint(g, 1, 1, 6, 8, 'a');
  paint(g, 3, 4, 4, 5, 'p');
  paint(g, 7, 4, 8, 5, 'c');
  paint(g, 9, 1, 14, 8, 'b');
  paint(g, 10, 4, 13, 5, 'd');
  addExitAlcove(g, 15, 4, 'x', 0, 96);
  addStarts(g, {{2, 2, 0, 0}, {2, 7, 0, 0}, {5, 2, 0, 0}, {5, 7, 0, 0}},
            {{2, 2, 0, 0}, {12, 7, 180, 0}, {2, 7, 0, 0}, {12, 2, 180, 0}});
  return g;
}

}  // namespace sample
