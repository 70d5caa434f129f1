// Player profiles: named sets of player settings (display name, colour,
// skin, automatic aiming) kept as console variables, so the configuration
// file saves and restores them; owns the profile list and its choosers.
#pragma once

#include "core/command.h"

constexpr int PROFILENAMESIZE = 20;
constexpr int MAXPROFILES = 256;

struct Profile {
  char name[PROFILENAMESIZE + 1];  // lower case
  ConsoleVariable vars[4];         // name, color, skin, autoaim
  Profile* prev;
  Profile* next;
};
enum { PROFVAR_NAME, PROFVAR_COLOR, PROFVAR_SKIN, PROFVAR_AUTOAIM, NUMPROFVARS };

extern Profile* Profiles;  // creation order
extern ConsoleVariable cv_prof_dynchooser;
extern ConsoleVariable cv_prof_ingamechooser;
extern ConsoleVariable cv_prof_tempname;

// Registers the choosers and creates the profile "default"; start-up.
void PROF_Init();
void PROF_Shutdown();
// The profile of that name (cut to 20 characters), created when missing;
// NULL (with a console line) when MAXPROFILES exist already.
Profile* PROF_CreateProfile(const char* name);
// The profile whose name equals `name` exactly, or NULL.
Profile* PROF_FindProfile(const char* name);
// Sets the profile variable named by a console word of the form
// "profile_<name>_<part>" to `value`, creating the profile when missing.
// A word of any other form changes nothing.
void PROF_HandleVAR(const char* word, const char* value);
// Change action of every profile variable: applies the profile to the
// local players who use it.
void PROF_CVARWasChanged();
// Change action of "prof_dynchooser".
void PROF_M_ChangeProfile();
int PROF_NumProfiles();
Profile* PROF_GetNumber(int n);
// Lower-cases A-Z in place.
char* StrLwr(char* text);

// A local player slot without a profile: one profile is taken at once,
// otherwise the chooser opens.
void M_ProfilePrompt(int slot);
// Gives the player being prompted the profile the in-game chooser names.
void M_ProfAccept(int choice);
// The profile menus' routines: open the profile editor, open the creation
// menu, accept the typed name, the skin item's keys and the editor's drawer.
void M_StartProfiler(int choice);
void M_CreateProfile(int choice);
void M_AcceptNewProfile(int choice);
void M_HandleSkinChanger(int key);
void M_DrawProfileMenu();
// Turns a typed name into a profile name: lower case, digits and a-z only.
void PROF_CleanName(char* name);
