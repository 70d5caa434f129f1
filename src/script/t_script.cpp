#include "script/t_script.h"

// Level scripts are not built yet.
void T_Init() {}
void T_AddCommands() {}

void T_DelayedScripts() {}
void T_RunScript(int) {}
void T_PreprocessScripts() {}
