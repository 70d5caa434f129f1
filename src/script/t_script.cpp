/*
 * Lets level scripts run over many tics. A run that waits is put on the runningscripts list with
 * its reading position, locals and trigger, and killscript stops the reader; T_DelayedScripts goes
 * through the list and continues the runs whose wait is over. T_ClearScripts has to come before
 * T_PreprocessScripts, whose run of the level script makes the numbered children through
 * spec_script. T_RunScript runs such a child at once, inside whatever is running, while
 * SF_StartScript only queues it. The last part filters console lines that come from level data.
 */
#include "script/t_script.h"

#include <glib.h>

#include <cstdlib>
#include <cstring>

#include "core/console.h"
#include "core/z_zone.h"
#include "game/d_player.h"
#include "play/p_info.h"
#include "play/p_mobj.h"
#include "render/r_defs.h"
#include "script/t_func.h"
#include "script/t_parse.h"
#include "script/t_preproc.h"

RunningScript runningscripts;
MapObject* t_trigger;

ConsoleVariable cv_scr_allowcommandexec = {"scr_allowcommandexec", "0", CV_SAVE, CV_YesNo};

namespace {

// Unused records chained through next. They are PU_STATIC memory, so they outlive a level and are
// used again.
RunningScript* freelist;
// Runs pending or suspended at once; more are refused, so a loop of
// startscript calls cannot take all memory.
constexpr int MAXRUNNING = 4096;
// Counts the linked records without the list head; linkAtHead and unlinkRecord keep it in step.
int numrunning;
// Raised by every level reset, so a resume pass notices its list went.
uint64_t clear_generation;

// The head stands before the first record, so a null prev means the record is not in the list. The
// count therefore drops only for a linked one.
void unlinkRecord(RunningScript* rs) {
  if (rs->prev) numrunning--;
  if (rs->prev) rs->prev->next = rs->next;
  if (rs->next) rs->next->prev = rs->prev;
  rs->prev = rs->next = nullptr;
}

// New runs go in front of the one T_DelayedScripts is handling, so a run started or suspended
// during a pass is first looked at in the next pass.
void linkAtHead(RunningScript* rs) {
  numrunning++;
  rs->prev = &runningscripts;
  rs->next = runningscripts.next;
  if (runningscripts.next) runningscripts.next->prev = rs;
  runningscripts.next = rs;
}

// The trigger's reference has to go first, because new_runningscript wipes the record without
// releasing anything.
void toFreeList(RunningScript* rs) {
  unlinkRecord(rs);
  P_SetTarget(&rs->trigger, nullptr);
  rs->next = freelist;
  freelist = rs;
}

// Cuts the script's chains back to their labels, keeping the heads.
void detachLocals(Script* script, ScriptVariable** heads) {
  // Labels stay with the script for its runs to share, while the locals in front of them leave
  // with the saved heads. Writing the heads back restores both.
  for (int i = 0; i < VARIABLESLOTS; i++) {
    heads[i] = script->variables[i];
    script->variables[i] = first_label(script->variables[i]);
  }
}

Script* childOf(int n) { return n >= 0 && n < MAXSCRIPTS ? levelscript.children[n] : nullptr; }

bool oneArgument() {
  if (t_argc != 1) {
    script_error("incorrect arguments to function\n");
    return false;
  }
  return true;
}

// Has to be asked before a record is made, since neither new_runningscript nor T_SaveCurrentScript
// checks the limit.
bool roomForAnotherRun() {
  if (numrunning < MAXRUNNING) return true;
  script_error("more than %i scripts waiting\n", MAXRUNNING);
  return false;
}

}  // namespace

// Gives a zeroed record that is not in the list yet; the caller links it with linkAtHead.
RunningScript* new_runningscript() {
  RunningScript* rs = freelist;
  if (rs) freelist = rs->next;
  else rs = static_cast<RunningScript*>(Z_Malloc(sizeof(RunningScript), PU_STATIC, nullptr));
  std::memset(rs, 0, sizeof *rs);
  return rs;
}

void clear_runningscripts() {
  // Level memory is gone: the triggers are forgotten, not released.
  while (RunningScript* rs = runningscripts.next) {
    rs->trigger = nullptr;
    unlinkRecord(rs);
    rs->next = freelist;
    freelist = rs;
  }
}

void T_ClearScripts() {
  ++clear_generation;
  T_ResetLevelAlloc();
  clear_runningscripts();
  levelscript.data = static_cast<char*>(Z_Malloc(5, PU_LEVEL, nullptr));
  levelscript.len = 0;
  levelscript.scriptnum = -1;
  levelscript.parent = &hub_script;
  // The variables were in level memory that has been reset, so the chains are dropped and not
  // freed.
  for (ScriptVariable*& v : levelscript.variables) v = nullptr;
  levelscript.sections = levelscript.sectionends = nullptr;
  // No slots goes with no tables: section lookups return NULL until clear_script builds them.
  levelscript.sectionslots = 0;
  for (Script*& c : levelscript.children) c = nullptr;
  levelscript.trigger = nullptr;
  levelscript.lastiftrue = 0;
  T_ForgetHubObjects();
  trigger_obj = nullptr;
  t_trigger = nullptr;
  T_ClearScriptCamera();
}

namespace {

// Registered with the commands, before the configuration file runs, so that
// its saved value is read back.
void registerVariables() {
  // Both T_Init and T_AddCommands call this, and only the first call registers.
  static bool done = false;
  if (done) return;
  done = true;
  CV_RegisterVar(&cv_scr_allowcommandexec);
}

}  // namespace

void T_Init() {
  registerVariables();
  init_variables();
  init_functions();
}

void T_PreprocessScripts() {
  // The first player's object is the trigger while the level script runs. Scripts it starts with
  // SF_StartScript take that trigger over.
  P_SetTarget(&levelscript.trigger, players[0].mo);
  preprocess(&levelscript);
  if (killscript) return;  // the report is out; the statements do not run
  run_script(&levelscript);
}

void T_RunScript(int n) {
  MapObject* activator = nullptr;
  // A reference of its own is taken before t_trigger is let go, so the object stays counted and a
  // later run cannot inherit this activator. The local pointer must start as null, because
  // P_SetTarget releases what it held before.
  P_SetTarget(&activator, t_trigger);
  P_SetTarget(&t_trigger, nullptr);
  Script* script = n >= 0 && n < MAXSCRIPTS ? levelscript.children[n] : nullptr;
  if (!script) {
    // Each way out drops the local reference, or the count would stay too high.
    P_SetTarget(&activator, nullptr);
    return;
  }
  if (run_depth >= T_MAXRUNDEPTH) {
    P_SetTarget(&activator, nullptr);
    script_error("scripts started inside each other deeper than %i\n", T_MAXRUNDEPTH);
    return;
  }
  ReaderState saved;
  T_SaveReader(&saved);
  const int includes = include_depth;
  char* const resume = include_resume;
  // The child is not inside the caller's include. With the old depth, a wait in the child would
  // save include_resume, a place in the caller's text, as its savepoint.
  include_depth = 0;
  // A run of the same child in progress keeps its locals apart.
  ScriptVariable* heads[VARIABLESLOTS];
  detachLocals(script, heads);
  MapObject* held = nullptr;
  P_SetTarget(&held, script->trigger);
  const int32_t iftrue = script->lastiftrue;

  // An activator already removed from play is not passed on, and the child then runs without a
  // trigger.
  P_SetTarget(&script->trigger, activator && !P_MobjRemoved(activator) ? activator : nullptr);
  P_SetTarget(&activator, nullptr);
  run_script(script);

  // Puts back the chains, if result and trigger that an outer run of this child was using. If the
  // run just made is waiting, its locals are held by its own record.
  std::memcpy(script->variables, heads, sizeof heads);
  script->lastiftrue = iftrue;
  P_SetTarget(&script->trigger, held);
  P_SetTarget(&held, nullptr);
  include_depth = includes;
  include_resume = resume;
  T_RestoreReader(&saved);
}

// Suspends the current run and returns its record with no wait set; the caller fills in wait_type
// and wait_data. It does not check for room.
RunningScript* T_SaveCurrentScript() {
  RunningScript* rs = new_runningscript();
  rs->script = current_script;
  // A wait inside an included text goes on after the include statement: the
  // text's copy does not outlive the include.
  rs->savepoint = include_depth > 0 ? include_resume : rover;
  rs->wait_type = wt_none;
  linkAtHead(rs);
  // Moves the locals into the record, which leaves the script with only its labels, ready for
  // another run before this one resumes.
  detachLocals(current_script, rs->variables);
  P_SetTarget(&rs->trigger, current_script->trigger);
  // Stops the reader, so nothing after the wait runs until the record is resumed.
  killscript = 1;
  return rs;
}

void T_DelayedScripts() {
  T_CheckScriptCamera();
  if (!info_scripts) return;
  const uint64_t generation = clear_generation;
  RunningScript* rs = runningscripts.next;
  while (rs) {
    bool resume = true;
    switch (rs->wait_type) {
      case wt_tagwait:
        // A moving floor or ceiling or a running light in any sector with the tag holds the run
        // back. If no sector has the tag, it resumes at once.
        for (int i = 0; i < numsectors; i++) {
          const Sector& s = sectors[i];
          if (s.tag == rs->wait_data && (s.floordata || s.ceilingdata || s.lightingdata)) resume = false;
        }
        break;
      case wt_scriptwait:
        // The record itself is left out, or a script waiting for its own number would never go on.
        // The level script is left out too.
        for (RunningScript* other = runningscripts.next; other; other = other->next)
          if (other != rs && other->script && other->script->scriptnum == rs->wait_data && other->script != &levelscript)
            resume = false;
        break;
      case wt_delay:
        // Counts down before testing: 1 resumes on the first pass that reaches it and 35 on the
        // thirty-fifth. Zero or less also resumes on the first.
        if (--rs->wait_data > 0) resume = false;
        break;
      default: break;
    }
    if (!resume) {
      rs = rs->next;
      continue;
    }
    Script* script = rs->script;
    // Gives the script this run's locals and trigger before reading goes on at the savepoint. If
    // the run waits again it gets a new record, so this one can be recycled.
    std::memcpy(script->variables, rs->variables, sizeof rs->variables);
    P_SetTarget(&script->trigger, rs->trigger);
    continue_script(script, rs->savepoint);
    // The script may have caused a level reset, which has already put rs on the free list;
    // touching it here would file it twice.
    if (generation != clear_generation) return;
    // Read after the run and before toFreeList, which reuses next for the free list.
    RunningScript* next = rs->next;
    toFreeList(rs);
    rs = next;
  }
}

void T_LoadThingScript() {}
void T_RunThingScript() {}

// ---- Built-ins ----------------------------------------------------------------

void SF_Wait() {
  if (!oneArgument() || !roomForAnotherRun()) return;
  const int64_t hundredths = t_argv[0].type == svt_mobj ? 0 : intvalue(t_argv[0]);
  // Hundredths of a second become tics at 35 per second, rounded toward zero: 100 gives 35 and 250
  // gives 87. The product is made in 64 bits so that it cannot overflow.
  int64_t tics = hundredths * 35 / 100;
  if (tics > INT32_MAX) tics = INT32_MAX;
  if (tics < INT32_MIN) tics = INT32_MIN;
  RunningScript* rs = T_SaveCurrentScript();
  rs->wait_type = wt_delay;
  rs->wait_data = static_cast<int32_t>(tics);
}

void SF_TagWait() {
  if (!oneArgument() || !roomForAnotherRun()) return;
  const int32_t tag = intvalue(t_argv[0]);
  RunningScript* rs = T_SaveCurrentScript();
  rs->wait_type = wt_tagwait;
  rs->wait_data = tag;
}

// The number is not checked against the children. If no other record has it, the wait ends on the
// next pass that reaches this run.
void SF_ScriptWait() {
  if (!oneArgument() || !roomForAnotherRun()) return;
  const int32_t n = intvalue(t_argv[0]);
  RunningScript* rs = T_SaveCurrentScript();
  rs->wait_type = wt_scriptwait;
  rs->wait_data = n;
}

// Only queues the child: with wt_none, T_DelayedScripts starts it on its next pass, and the caller
// goes on meanwhile. The child takes over the caller's trigger.
void SF_StartScript() {
  if (!oneArgument() || !roomForAnotherRun()) return;
  const int32_t n = intvalue(t_argv[0]);
  Script* child = childOf(n);
  if (!child) {
    script_error("script %i not defined\n", n);
    return;
  }
  RunningScript* rs = new_runningscript();
  rs->script = child;
  rs->savepoint = child->data;
  rs->wait_type = wt_none;
  linkAtHead(rs);
  // A new run begins with the labels alone, so locals of another run of the same child do not leak
  // into it.
  for (int i = 0; i < VARIABLESLOTS; i++) rs->variables[i] = first_label(child->variables[i]);
  P_SetTarget(&rs->trigger, current_script->trigger);
}

// Looks only at listed records. A run being resumed is still listed and finds itself, but one
// under way straight from T_RunScript is not listed until it waits.
void SF_ScriptRunning() {
  if (t_argc < 1) {
    script_error("not enough arguments to function\n");
    return;
  }
  const int32_t n = intvalue(t_argv[0]);
  int running = 0;
  for (RunningScript* rs = runningscripts.next; rs; rs = rs->next)
    if (rs->script && rs->script != &levelscript && rs->script->scriptnum == n) running = 1;
  t_return = intScriptValue(running);
}

// ---- Child declarations -------------------------------------------------------

void spec_script() {
  int word = 0;
  while (word < num_tokens && std::strcmp(tokens[word], "script")) word++;
  if (!current_section || bracetype != 0) {
    script_error("need seperators for script\n");
    return;
  }
  if (word + 1 >= num_tokens) {
    script_error("need script number\n");
    return;
  }
  // The number may be an expression, made of everything after the word "script" in the statement.
  const int32_t n = intvalue(evaluate_expression(word + 1, num_tokens - 1));
  if (killscript) return;
  if (n < 0 || n >= MAXSCRIPTS) {
    script_error("invalid script number\n");
    return;
  }
  // Reading goes on just past the closing brace, so the body is not run as part of the parent.
  char* const after = current_section->end + 1;
  // Leaves out both braces: with the opening one at 10 and the closing one at 20, the body is 9
  // characters.
  const size_t len = static_cast<size_t>(current_section->end - current_section->start - 1);
  T_ChargeWork(static_cast<int64_t>(len / 64));
  // The same declaration run again (in a loop, or a level script resumed)
  // keeps the child it made: no new copy per pass.
  Script* const old = current_script->children[n];
  // The address alone is not enough, since an included copy can be freed and another text put in
  // its place, so length and contents are compared too. Testing the address first makes sure that
  // source points into the present text before it is read.
  if (old && old->parent == current_script && old->source == current_section->start + 1 &&
      static_cast<size_t>(old->len) == len && !std::memcmp(old->source, old->data, len)) {
    rover = after;
    return;
  }
  auto* child = static_cast<Script*>(T_LevelAlloc(sizeof(Script)));
  child->source = current_section->start + 1;
  // The child owns a copy of its body, because its labels and sections point into the text and an
  // included parent text is freed after the include.
  child->data = static_cast<char*>(T_LevelAlloc(len + 1));
  std::memcpy(child->data, current_section->start + 1, len);
  child->data[len] = 0;
  child->scriptnum = n;
  child->parent = current_script;
  // A different child with this number is replaced but not freed, so waiting runs of it keep their
  // text until the level is reset.
  current_script->children[n] = child;

  ReaderState saved;
  T_SaveReader(&saved);
  preprocess(child);
  // An error in the child's text is kept past the restore and stops the declaring script too.
  const int failed = killscript;
  T_RestoreReader(&saved);
  killscript = failed;
  rover = after;
}

// ---- Console ------------------------------------------------------------------

namespace {

void Command_RunScript_f() {
  if (COM_Argc() < 2) {
    CONS_Printf("Usage: T_RunScript <script>\n");
    return;
  }
  // A word that is not a number reads as 0 and so asks for script 0.
  const int n = std::atoi(COM_Argv(1));
  if (!childOf(n)) {
    CONS_Printf("script not defined\n");
    return;
  }
  P_SetTarget(&t_trigger, players[consoleplayer[0]].mo);
  T_RunScript(n);
}

void Command_DumpScript_f() {
  if (COM_Argc() < 2) {
    CONS_Printf("usage: T_DumpScript <scriptnum>\n");
    return;
  }
  const Script* script = !std::strcmp(COM_Argv(1), "global") ? &levelscript : childOf(std::atoi(COM_Argv(1)));
  if (!script || !script->data) {
    CONS_Printf("script '%s' not defined.\n", COM_Argv(1));
    return;
  }
  // Shows the text as preprocessing left it, with spaces where the comments were.
  CONS_Printf("%s\n", script->data);
}

void Command_Running_f() {
  CONS_Printf("running scripts\n");
  if (!runningscripts.next) {
    CONS_Printf("no running scripts.\n");
    return;
  }
  // Lists the newest first. The level script appears as -1, and a run with wt_none is one that
  // startscript has queued for the next pass.
  for (RunningScript* rs = runningscripts.next; rs; rs = rs->next) {
    CONS_Printf("%i:", rs->script ? rs->script->scriptnum : -1);
    switch (rs->wait_type) {
      case wt_delay: CONS_Printf("delay %i tics\n", rs->wait_data); break;
      case wt_none: CONS_Printf("waiting for nothing?\n"); break;
      case wt_tagwait: CONS_Printf("waiting for tag %i\n", rs->wait_data); break;
      case wt_scriptwait: CONS_Printf("waiting for script %i\n", rs->wait_data); break;
      default: CONS_Printf("unknown wait type \n"); break;
    }
  }
}

// Commands that read or write a file by name, and "alias", whose text would
// run later with the user's rights.
const char* const fileCommands[] = {"exec", "saveconfig", "loadconfig", "changeconfig", "screenshot", "addfile",
                                    "playdemo", "timedemo", "record", "save", "load", "alias"};
const char* const levelStarts[] = {"map", "restartlevel"};

bool named(const char* word, const char* const* list, size_t count) {
  for (size_t i = 0; i < count; i++)
    if (!std::strcmp(word, list[i])) return true;
  return false;
}

}  // namespace

void T_AddCommands() {
  registerVariables();
  COM_AddCommand("t_dumpscript", Command_DumpScript_f);
  COM_AddCommand("t_runscript", Command_RunScript_f);
  COM_AddCommand("t_running", Command_Running_f);
}

void T_QueueLevelCommands(const char* text, const char* source, std::string* deferred) {
  const char* p = text;
  while (*p) {
    // One line: up to a ';' or line end outside double quotes.
    std::string line;
    bool quoted = false;
    for (; *p; ++p) {
      // Inside quotes a backslash and the character after it are kept together, so an escaped
      // quote does not end the quoting. The loop's own ++p moves past the second one.
      if (quoted && *p == '\\' && p[1]) {
        line += *p++;
        line += *p;
        continue;
      }
      if (*p == '"') quoted = !quoted;
      if (!quoted && (*p == ';' || *p == '\n')) break;
      if (!quoted && p[0] == '/' && p[1] == '/') {
        while (*p && *p != '\n') ++p;
        break;
      }
      line += *p;
    }
    // Steps over the separator but not over the closing zero, which must stay for the outer loop
    // to end.
    if (*p) ++p;
    // Finds the command word: leading blanks are skipped, and it ends at a blank or a double
    // quote.
    size_t a = 0;
    while (a < line.size() && (line[a] == ' ' || line[a] == '\t' || line[a] == '\r')) a++;
    size_t b = a;
    while (b < line.size() && line[b] != ' ' && line[b] != '\t' && line[b] != '"' && line[b] != '\r') b++;
    const std::string word = line.substr(a, b - a);
    // Skips blank and comment-only lines, and also a line that begins with a double quote, because
    // its word is empty.
    if (word.empty()) continue;
    // Only this line is dropped; the lines after it are still looked at.
    if (named(word.c_str(), fileCommands, std::size(fileCommands))) {
      CONS_Printf("%s: \"%s\" is not allowed from level data\n", source, word.c_str());
      continue;
    }
    // Splitting took the separator off, and the command buffer needs a line end. With a deferred
    // string, "map map02; echo hi" keeps the first command there and queues the second at once.
    line += '\n';
    if (deferred && named(word.c_str(), levelStarts, std::size(levelStarts))) *deferred += line;
    else COM_BufAddText(line.c_str());
  }
}
