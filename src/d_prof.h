// Player profiles: named sets of player settings kept as console variables.
#pragma once

// Sets the profile variable named by a console word of the form
// "profile_<name>_<part>" to `value`, creating the profile when missing.
void PROF_HandleVAR(const char* word, const char* value);
