// Level script runtime: the level script's life cycle, the numbered child
// scripts, starting, waiting and resuming runs once per tic, the script
// console commands and the console lines that level data may run.
#pragma once

#include <cstdint>
#include <string>

#include "core/command.h"
#include "script/t_variable.h"

struct MapObject;

// A pending or suspended run.
struct RunningScript {
  Script* script;
  char* savepoint;  // where reading goes on
  int32_t wait_type;  // 0 none, 1 delay, 2 sector tag, 3 script
  int32_t wait_data;
  ScriptVariable* variables[VARIABLESLOTS];
  RunningScript* prev;
  RunningScript* next;
  MapObject* trigger;  // counted
};

enum : int32_t { wt_none = 0, wt_delay = 1, wt_tagwait = 2, wt_scriptwait = 3 };

// Head of the list of runs (newest first); `next` is the first record.
extern RunningScript runningscripts;

// The thing that activated a script line (counted: set it with P_SetTarget
// right before T_RunScript, which hands it to the child and lets it go).
extern MapObject* t_trigger;

extern ConsoleVariable cv_scr_allowcommandexec;

void T_Init();
void T_AddCommands();
// Level reset: drops every run, gives the level script an empty text and
// forgets every object the scripts held (the level that owned them is gone).
void T_ClearScripts();
// End of level set-up: preprocesses the level script and runs its top level.
void T_PreprocessScripts();
// Runs child n of the level script at once (line specials, the console).
void T_RunScript(int n);
// Resumes the runs whose waits are over (every tic from the ticker).
void T_DelayedScripts();
void T_LoadThingScript();
void T_RunThingScript();
void clear_runningscripts();

RunningScript* new_runningscript();
RunningScript* T_SaveCurrentScript();
void spec_script();

// The runtime built-ins.
void SF_Wait();
void SF_TagWait();
void SF_ScriptWait();
void SF_StartScript();
void SF_ScriptRunning();

// Queues console lines that come from level data (level information, the
// scripts): each line that names a file to read or write is refused with a
// console line; with `deferred`, lines that start a level are kept there
// instead of queued, for the caller to queue once level set-up is over.
void T_QueueLevelCommands(const char* text, const char* source, std::string* deferred);
