// The program: keeps the arguments and hands over to start-up.
#include "d_main.h"
#include "m_argv.h"

int main(int argc, char** argv) {
  myargc = argc;
  myargv = argv;
  D_BrakMain();
  D_BrakLoop();
}
