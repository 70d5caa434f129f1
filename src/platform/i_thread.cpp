/*
 * Starts no thread: the function passed in is never called.
 */
#include "platform/i_thread.h"

int THREAD_CheckSupport() { return 1; }
int THREAD_CreateThread(THREAD_Function, void*) { return 1; }
int THREAD_KillThread(int) { return 1; }
int THREAD_GetThreadHandle() { return -1; }
