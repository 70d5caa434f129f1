// Intermission screen.
#pragma once

void WI_Drawer();
