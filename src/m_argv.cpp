/*
 * Holds the argument count and vector that main stores before start-up.
 */
#include "m_argv.h"

int myargc = 0;
char** myargv = nullptr;
