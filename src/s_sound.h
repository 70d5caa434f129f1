// Sound and music front end.
#pragma once

void S_RegisterSoundStuff();
void S_Init();
void S_UpdateSounds();
