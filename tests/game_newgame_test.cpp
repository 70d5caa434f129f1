// A new game from the menus played to the end of the sample, in-process and
// with the keys a user presses: the title page, the menu key, New Game, the
// classic game, the first episode and the second skill; then in every level
// the player is put before the level's own exit (the secret one in E1M3,
// which takes in E1M9) and uses it or walks over it, fire hurries each
// intermission along, and a key leaves the story text for the end picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/f_finale.h"
#include "front/m_menu.h"
#include "game/g_input.h"
#include "ingame.h"

using namespace ingame;

namespace {

constexpr int ESCAPE = 27, SPACE = ' ';

// Runs until `done` holds, `limit` tics at most.
template <typename F>
bool stepUntil(F done, int limit) {
  for (int i = 0; i < limit && !done(); ++i) step(1);
  return done();
}

// Leaves the running level by its own exit.
void takeTheExit(bool secret) {
  MapObject* mo = players[consoleplayer[0]].mo;
  ASSERT_NE(mo, nullptr);
  const std::vector<Line*> ways = exitLines(secret);
  ASSERT_FALSE(ways.empty()) << (secret ? "no secret exit" : "no exit");
  Line* way = nullptr;
  for (Line* line : ways)
    if (!way && standBefore(mo, line)) way = line;
  ASSERT_NE(way, nullptr) << "no room before the exit";
  if (walkedExit(way->special)) {
    InputEvent e{ev_keydown, KEY_UPARROW, 0, 0, 0};
    D_PostEvent(&e);
    stepUntil([] { return gamestate != GS_LEVEL; }, 70);
    e.type = ev_keyup;
    D_PostEvent(&e);
  } else {
    press(SPACE);
    stepUntil([] { return gamestate != GS_LEVEL; }, 35);
  }
  ASSERT_NE(gamestate, GS_LEVEL) << "the exit did not end the level";
}

}  // namespace

TEST(NewGame, FromTheMenusThroughEveryLevelToTheEndPicture) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  Session session({});
  harness::FatalTrap trap;
  try {
    session.start();
    if (HasFatalFailure()) return;

    // The title page, then the menus.
    step(70);
    ASSERT_EQ(gamestate, GS_DEMOSCREEN);
    ASSERT_FALSE(menuactive);
    press(ESCAPE);
    ASSERT_TRUE(menuactive) << "the menu key opens the main menu";
    press(KEY_ENTER);  // New Game
    press(KEY_ENTER);  // the classic game
    press(KEY_ENTER);  // the first episode
    press(KEY_DOWNARROW);
    press(KEY_ENTER);  // the second skill
    ASSERT_TRUE(stepUntil([] { return gamestate == GS_LEVEL; }, 140)) << "the menus started no game";
    EXPECT_FALSE(menuactive);
    EXPECT_EQ(gameepisode, 1);
    EXPECT_EQ(gamemap, 1);
    EXPECT_EQ(gameskill, 1);

    const std::vector<int> order = {1, 2, 3, 9, 4, 5, 6, 7, 8};
    for (size_t i = 0; i < order.size(); ++i) {
      SCOPED_TRACE("E1M" + std::to_string(order[i]));
      ASSERT_EQ(gamestate, GS_LEVEL);
      ASSERT_EQ(gamemap, order[i]);
      step(35);
      takeTheExit(order[i] == 3);
      if (HasFatalFailure()) return;
      if (i + 1 == order.size()) break;
      // The intermission: fire shows the counts at once, then leaves.
      EXPECT_EQ(gamestate, GS_INTERMISSION);
      const int next = order[i + 1];
      bool arrived = false;
      for (int presses = 0; presses < 12 && !arrived; ++presses) {
        press(KEY_CTRL);
        arrived = stepUntil([next] { return gamestate == GS_LEVEL && gamemap == next; }, 60);
      }
      ASSERT_TRUE(arrived) << "the intermission did not lead on to E1M" << next;
    }

    // The last level ends the episode: its story text, then the end picture.
    ASSERT_EQ(gamestate, GS_FINALE);
    EXPECT_EQ(finalestage, 0);
    for (int presses = 0; presses < 6 && finalestage == 0; ++presses) {
      press(SPACE);
      step(70);
    }
    EXPECT_EQ(gamestate, GS_FINALE);
    EXPECT_EQ(finalestage, 1) << "the end picture";
  } catch (const harness::FatalError& e) {
    ADD_FAILURE() << "fatal error: " << e.what();
  }
}
