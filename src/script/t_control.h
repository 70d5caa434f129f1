// Control statements and declarations of the level scripts: if, elseif,
// else, while, for and the closing brace of a loop, which jump to the
// recorded ends and starts of sections, the flow built-ins that move the
// same read position, and the declarations of typed variables.
#pragma once

#include "script/t_variable.h"

int spec_if();
int spec_elseif(int taken);
void spec_else(int taken);
void spec_while();
void spec_for();
void spec_brace();
int spec_variable();
void create_variable(int start, int stop);
ScriptSection* looping_section();

// Scope and kind of the declaration being read.
extern Script* newvar_script;
extern int32_t newvar_type;

// The flow built-ins: break, continue, return, goto.
void SF_Break();
void SF_Continue();
void SF_Return();
void SF_Goto();
