// Threads of the back end: the engine runs on one thread, and these only
// answer as if a request had been granted.
#pragma once

using THREAD_Function = void (*)(void* data);

int THREAD_CheckSupport();
int THREAD_CreateThread(THREAD_Function function, void* data);
int THREAD_KillThread(int handle);
// -1: no thread.
int THREAD_GetThreadHandle();
