// Player profiles: created by configuration lines, saved back the same way,
// given to a player without one, and safe against malformed words.
#include "game/d_prof.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/command.h"
#include "core/z_zone.h"
#include "front/m_menu.h"
#include "front/m_menufn.h"
#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "game/g_input.h"
#include "harness.h"
#include "play/p_setup.h"
#include "render/r_draw.h"
#include "render/r_main.h"
#include "mapwriter.h"
#include "wadwriter.h"

namespace {

struct Profiles : ::testing::Test {
  static void SetUpTestSuite() {
    if (!l_MainZone) Z_Init();
    COM_Init();
    G_InitKeys();
    static harness::TempDir dir;
    wadwriter::Archive a;
    a.add("PLAYPAL", wadwriter::makePlaypal(wadwriter::makeBasePalette()));
    wadwriter::addDefaultResources(a);
    ASSERT_TRUE(a.write(dir.file("prof.wad")));
    ASSERT_EQ(P_AddWadFile(dir.file("prof.wad").c_str(), nullptr), 1);
    D_RegisterClientCommands();
    CV_RegisterVar(&cv_splitscreen);
    PROF_Init();
  }
  static void Run(const std::string& line) {
    COM_BufAddText((line + "\n").c_str());
    COM_BufExecute();
  }
  static std::string Saved() {
    harness::TempDir dir;
    FILE* f = std::fopen(dir.file("cfg").c_str(), "w");
    CV_SaveVariables(f);
    std::fclose(f);
    return dir.read("cfg");
  }
};

TEST_F(Profiles, AConfigurationLineCreatesTheProfileAndIsSavedBack) {
  Run("profile_alice_color \"3\"");
  Profile* alice = PROF_FindProfile("alice");
  ASSERT_NE(alice, nullptr);
  EXPECT_EQ(alice->vars[PROFVAR_COLOR].value, 3);
  EXPECT_STREQ(alice->vars[PROFVAR_NAME].string, "Player");
  EXPECT_STREQ(alice->vars[PROFVAR_SKIN].string, "marine");
  const std::string saved = Saved();
  // Colours are saved by name.
  EXPECT_NE(saved.find(std::string("profile_alice_color \"") + Color_Names[3] + "\"\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("profile_alice_name \"Player\"\n"), std::string::npos) << saved;
  // The saved lines, run again, change nothing.
  const int count = PROF_NumProfiles();
  Run("profile_alice_color \"3\"");
  EXPECT_EQ(PROF_NumProfiles(), count);
  EXPECT_EQ(PROF_GetNumber(0), PROF_FindProfile("default"));
}

TEST_F(Profiles, NamesAreCutLowerCasedAndMalformedWordsIgnored) {
  Run("profile_ABCDEFGHIJKLMNOPQRSTUVWXYZ_color 5");
  Profile* cut = PROF_FindProfile("abcdefghijklmnopqrst");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->vars[PROFVAR_COLOR].value, 5);
  const int count = PROF_NumProfiles();
  for (const char* word : {"profile_ 1", "profile__color 1", "profile_bob 1", "profile_bob_ 1", "profiles 1"})
    Run(word);
  EXPECT_EQ(PROF_NumProfiles(), count);
  // Typed alone, a profile variable prints its value and keeps it.
  harness::ConsoleCapture out;
  Run("profile_abcdefghijklmnopqrst_color");
  EXPECT_EQ(cut->vars[PROFVAR_COLOR].value, 5);
  EXPECT_NE(out.text().find(std::string("\"") + Color_Names[5] + "\""), std::string::npos) << out.text();

  // Endless new names stop at the limit. Profiles are never removed, so the
  // list is filled in a child process: the tests run after this one in the
  // same process still have room.
  EXPECT_EXIT(
      {
        for (int i = 0; i < MAXPROFILES + 10; ++i) Run("profile_p" + std::to_string(i) + "_color 1");
        std::exit(PROF_NumProfiles() == MAXPROFILES ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");

  char typed[] = "My Name!";
  PROF_CleanName(typed);
  EXPECT_STREQ(typed, "myname");
}

TEST_F(Profiles, WithOneProfileAPlayerTakesItAtOnce) {
  // CTest runs each test in a process of its own, where only "default"
  // exists; run together with the others, more profiles exist.
  if (PROF_NumProfiles() != 1) {
    // Other tests created profiles: the prompt then opens the chooser and
    // leaves the player without one until it is answered.
    players[0].profile = nullptr;
    consoleplayer[0] = 0;
    M_ProfilePrompt(0);
    EXPECT_EQ(players[0].profile, nullptr);
    Profile* other = PROF_GetNumber(1);
    CV_Set(&cv_prof_ingamechooser, other->name);
    M_ProfAccept(0);
    EXPECT_EQ(players[0].profile, other);
    return;
  }
  players[0].profile = nullptr;
  consoleplayer[0] = 0;
  M_ProfilePrompt(0);
  EXPECT_EQ(players[0].profile, PROF_FindProfile("default"));
}

TEST_F(Profiles, TheMenusCreateChooseAndEditProfiles) {
  // A typed name becomes a profile of letters and digits, and the editor
  // opens on it.
  CV_Set(&cv_prof_tempname, "My Name!");
  M_AcceptNewProfile(0);
  ASSERT_NE(PROF_FindProfile("myname"), nullptr);
  EXPECT_EQ(currentMenu, &ProfileDef);
  EXPECT_STREQ(cv_prof_dynchooser.string, "myname");
  CV_Set(&cv_prof_tempname, "!!!");
  M_AcceptNewProfile(0);
  EXPECT_NE(PROF_FindProfile("bananacreampie"), nullptr);
  M_ClearMenus(false);

  // With several profiles a player without one is asked, and the answer
  // closes the menus.
  players[0].profile = nullptr;
  consoleplayer[0] = 0;
  M_ProfilePrompt(0);
  EXPECT_TRUE(menuactive);
  EXPECT_EQ(currentMenu, &ProfileChooser);
  EXPECT_EQ(players[0].profile, nullptr);
  CV_Set(&cv_prof_ingamechooser, "myname");
  M_ProfAccept(0);
  EXPECT_EQ(players[0].profile, PROF_FindProfile("myname"));
  EXPECT_FALSE(menuactive);
}

}  // namespace
