#include "script/t_tqs.h"

int TQS_ClearScripts() { return 1; }
int TQS_CompileLump(int) { return 1; }
