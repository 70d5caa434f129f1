// Level script runtime.
#pragma once

void T_Init();
void T_AddCommands();

// Resumes the scripts whose waits are over (every tic from the ticker).
void T_DelayedScripts();
// Reads the scripts of the level just loaded (end of level set-up).
void T_PreprocessScripts();
// Starts the level script numbered `n` (lines and switches start them).
void T_RunScript(int n);
