// Wall decals stuck on lines by the play code and drawn over the walls.
#pragma once

// Empties the decal ring (level set-up).
void R_ClearLevelSplats();
