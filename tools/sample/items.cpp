#include "items.h"

namespace sample {

namespace {

// Editor numbers.
enum : int {
  kGreenArmour = 2018, kBlueArmour = 2019, kHealthBonus = 2014, kArmourBonus = 2015,
  kBlueCard = 5, kYellowCard = 6, kRedCard = 13, kBlueSkull = 40, kYellowSkull = 39, kRedSkull = 38,
  kStimpack = 2011, kMedikit = 2012, kSoulsphere = 2013, kInvulnerable = 2022, kBerserk = 2023,
  kInvisible = 2024, kSuit = 2025, kMap = 2026, kLightAmp = 2045,
  kClip = 2007, kBullets = 2048, kRocket = 2010, kRockets = 2046, kCell = 2047, kCells = 17,
  kShells = 2008, kShellBox = 2049, kBackpack = 8,
  kShotgun = 2001, kChaingun = 2002, kLauncher = 2003, kPlasma = 2004, kChainsaw = 2005, kSpray = 2006,
  kBarrel = 2035, kTeleportSpot = 14,
};

}  // namespace

std::vector<PlacedItem> levelItems(const std::string& level) {
  if (level == "E1M1") {
    // What the first player sees from the start keeps still: items that
    // flash or turn lie out of that view.
    return {
        // The hall: a shotgun to start with, a clip and a stimpack.
        {7, 2, kShotgun}, {8, 4, kClip}, {2, 6, kStimpack},
        // The corridor and the dark room: shells, bonuses, armour, a
        // medikit and the blue card.
        {5, 9, kShells}, {4, 9, kHealthBonus}, {6, 10, kArmourBonus}, {1, 14, kGreenArmour}, {1, 12, kMedikit},
        {3, 16, kBlueCard},
        // The upper room: the chaingun and the launcher, barrels by the wall.
        {14, 15, kChaingun}, {16, 15, kBullets}, {20, 13, kLauncher}, {20, 16, kRocket}, {13, 16, kRedCard},
        {17, 11, kBarrel}, {17, 16, kBarrel},
        // The yard: a row of barrels along the north wall, powers and
        // supplies around the pool.
        {12, 1, kBarrel}, {13, 1, kBarrel}, {14, 1, kBarrel}, {23, 1, kSoulsphere}, {24, 1, kBackpack},
        {18, 1, kInvisible}, {15, 5, kSuit}, {12, 9, kYellowCard}, {21, 8, kCell}, {16, 1, kLightAmp},
        {20, 1, kMap}, {13, 3, kBerserk},
        // Where the teleporter pads lead: the upper room, facing its door,
        // and the hall, facing the window.
        {13, 12, kTeleportSpot, 0}, {9, 3, kTeleportSpot, 0},
    };
  }
  if (level == "E1M2") {
    return {
        // By the starts and in the covered walk.
        {12, 18, kShotgun}, {13, 19, kShellBox}, {2, 19, kChainsaw}, {5, 18, kBlueArmour}, {1, 20, kRedSkull},
        // The house: the plasma rifle and its cells, the yellow skull.
        {10, 9, kPlasma}, {12, 9, kCell}, {9, 12, kCells}, {11, 9, kYellowSkull}, {12, 12, kStimpack},
        // The courtyard: the spray weapon in a far corner, rockets, barrels.
        {19, 1, kSpray}, {20, 1, kBlueSkull}, {1, 1, kInvulnerable}, {20, 20, kMap}, {20, 10, kLightAmp},
        {6, 10, kRocket}, {6, 12, kRocket}, {15, 12, kRockets}, {2, 9, kBullets}, {16, 16, kMedikit},
        {7, 15, kBarrel}, {8, 16, kBarrel}, {14, 16, kBarrel}, {15, 6, kBarrel}, {16, 6, kBarrel},
    };
  }
  if (level == "E1M3") {
    // Along the way through the wing: a shotgun and shells in the corridor
    // of lights, supplies below the lift, on the ice, by the bridge and in
    // the exit room.
    return {
        {8, 11, kShotgun}, {12, 10, kShells}, {35, 9, kShells}, {39, 15, kStimpack}, {42, 9, kArmourBonus},
        {44, 13, kHealthBonus}, {51, 9, kMedikit}, {56, 13, kClip},
    };
  }
  if (level == "E1M4") return {{5, 1, kClip}, {5, 5, kStimpack}, {4, 3, kArmourBonus}};
  if (level == "E1M5") return {{1, 1, kMedikit}, {1, 5, kShells}, {5, 3, kClip}};
  // E1M6: green armour on the planks that rise into a dais.
  if (level == "E1M6") return {{5, 3, kGreenArmour}, {1, 1, kClip}, {1, 5, kHealthBonus}};
  if (level == "E1M7") return {{1, 1, kStimpack}, {1, 5, kShellBox}, {5, 5, kBullets}};
  if (level == "E1M8") return {{6, 2, kShells}, {6, 9, kClip}, {1, 1, kMedikit}, {1, 10, kGreenArmour}, {5, 6, kRockets}};
  // E1M9: the secret's reward on the dais of its hall.
  if (level == "E1M9") return {{3, 4, kSoulsphere}, {4, 5, kBackpack}, {12, 1, kShellBox}};
  return {};
}

}  // namespace sample
