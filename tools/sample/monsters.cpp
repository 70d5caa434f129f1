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
  if (level == "E1M3") {
    // The specials wing: none in the hall or the corridor of lights (the
    // first switch opens onto it), a soldier and a shotgun soldier below the
    // lift, a thrower on the ice, a biter by the bridge, a guard at the exit.
    return {
        {36, 14, 90, kPistol, kAllSkills},
        {38, 9, 180, kShotgun, kAllSkills},
        {43, 13, 180, kThrower, kAllSkills},
        {50, 12, 180, kBiter, kNotEasy},
        {55, 12, 180, kPistol, kAllSkills},
    };
  }
  // The passages: a few at their far end, facing the starts.
  // E1M4's stand with their backs to the starts, so the camera's fly-by at
  // the start (its level script) finds them unaware; a shot wakes them.
  if (level == "E1M4") {
    return {{6, 1, 0, kPistol, kAllSkills}, {6, 5, 0, kShotgun, kNotEasy}, {5, 4, 0, kPistol, kAllSkills}};
  }
  // E1M5's switch lets in one more (its level script).
  if (level == "E1M5") {
    return {{6, 1, 180, kPistol, kAllSkills}, {6, 3, 180, kPistol, kNotEasy}, {5, 4, 180, kBiter, kAllSkills}};
  }
  if (level == "E1M6") return {{6, 1, 180, kBiter, kAllSkills}, {6, 5, 180, kPistol, kAllSkills}};
  if (level == "E1M7") {
    return {{5, 1, 180, kShotgun, kAllSkills}, {6, 5, 180, kThrower, kAllSkills}, {6, 3, 180, kPistol, kNotEasy}};
  }
  if (level == "E1M8") {
    // The closing hall: throwers in its far corners, soldiers and a biter
    // between them and the exit.
    return {
        {8, 2, 180, kThrower, kAllSkills}, {8, 9, 180, kThrower, kAllSkills}, {9, 5, 180, kShotgun, kAllSkills},
        {7, 6, 180, kBiter, kAllSkills},   {10, 1, 180, kPistol, kNotEasy},
    };
  }
  if (level == "E1M9") {
    // The secret level: its glowing pool room is guarded.
    return {{11, 1, 180, kThrower, kAllSkills}, {13, 8, 180, kBiter, kAllSkills}, {10, 6, 180, kShotgun, kNotEasy}};
  }
  return {};
}

}  // namespace sample
