// The tic scheduler: the input step and the tic runner.
#pragma once

// The input step: polls input and makes tic commands when time has passed.
void NetUpdate();
