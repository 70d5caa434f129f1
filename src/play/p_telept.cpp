#include "play/p_telept.h"

int EV_Teleport(Line*, int, MapObject*) { return 0; }
int EV_SilentTeleport(Line*, int, MapObject*) { return 0; }
int EV_SilentLineTeleport(Line*, int, MapObject*, int) { return 0; }
