/*
 * Answers -1 for every archive, without reading either argument.
 */
#include "r_things.h"

int R_AddSpriteDefs(char**, int) { return -1; }
