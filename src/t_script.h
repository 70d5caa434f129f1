// Level script runtime.
#pragma once

void T_Init();
void T_AddCommands();
