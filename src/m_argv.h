// The command line.
#pragma once

extern int myargc;
extern char** myargv;
