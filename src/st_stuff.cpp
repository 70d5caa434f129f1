/*
 * Defines three globals starting at zero; its one function does nothing.
 */
#include "st_stuff.h"

int st_recalc = 0;
int st_overlay = 0;
uint8_t* scr_borderpatch = nullptr;

void ST_TransSTChange() {}
