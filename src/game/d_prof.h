// Player profiles: named sets of player settings kept as console variables.
#pragma once

// Sets the profile variable named by a console word of the form
// "profile_<name>_<part>" to `value`, creating the profile when missing.
void PROF_HandleVAR(const char* word, const char* value);
// Registers the profile commands and the default profile; start-up.
void PROF_Init();
