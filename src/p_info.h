// Level information text.
#pragma once

void P_Info_AddCommands();
