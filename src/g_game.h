// Game flow: demos.
#pragma once

// A demo file is being recorded.
extern bool demorecording;

// Ends the demo being played or recorded. 1 when the demo state ended.
int G_CheckDemoStatus();
