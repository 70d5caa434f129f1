#include "monsters.h"

namespace sample {

namespace {

// Editor numbers.
constexpr int kPistol = 3004;   // shoots: weak, one bullet at a time
constexpr int kShotgun = 9;     // shoots three pellets
constexpr int kThrower = 3001;  // throws fireballs, claws when close
constexpr int kBiter = 3002;    // bites, tough but slow to reach you

constexpr int kAllSkills = 7;
constexpr int kNotEasy = 6;
constexpr int kAmbush = 8;

}  // namespace

std::vector<PlacedMonster> levelMonsters(const std::string& level) {
  if (level == "E1M1") {
    // A gentle first fight: one soldier down the corridor who wakes when you
    // step into view, a fireball thrower waiting in the dark room, two more
    // soldiers and a biter in the upper room, a thrower out in the yard,
    // in its corner out of sight of the window, so the start's view is still.
    return {
        {5, 12, 90, kPistol, kAllSkills},
        {2, 15, 90, kThrower, kAllSkills | kAmbush},
        {15, 13, 180, kPistol, kAllSkills},
        {19, 15, 180, kPistol, kNotEasy},
        {18, 12, 180, kBiter, kAllSkills},
        {21, 1, 180, kThrower, kAllSkills},
    };
  }
  if (level == "E1M2") {
    return {
        {4, 8, 0, kThrower, kAllSkills},
        {17, 8, 180, kThrower, kAllSkills},
        {10, 6, 270, kShotgun, kAllSkills},
        {11, 11, 270, kBiter, kAllSkills},
        {3, 18, 0, kPistol, kAllSkills},
        {18, 16, 180, kPistol, kNotEasy},
        {15, 2, 270, kBiter, kNotEasy},
    };
  }
  return {};
}

}  // namespace sample
