// The program: keeps the arguments and hands over to start-up.
#include "game/d_main.h"
#include "platform/i_system.h"
#include "core/m_argv.h"

int main(int argc, char** argv) {
  myargc = argc;
  myargv = argv;
  // Without the platform library (no display, for one) there is nothing to
  // run on; the reason has been printed.
  if (!I_StartupPlatform()) return 1;
  D_BrakMain();
  D_BrakLoop();
}
