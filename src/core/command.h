// Console commands, the command buffer and console variables.
//
// Everything the user or the data asks of the engine in words is a console
// line: key bindings, the configuration file, "+" words of the command line,
// level commands, menus and typed input. Lines are queued in the command
// buffer and run by COM_BufExecute, which hands each one to a command, an
// alias, a profile variable or a console variable.
//
// The line language: ";" outside double quotes and a line end separate
// lines; "//" starts a comment; a double-quoted string is one argument, in
// which \" stands for a double quote and \\ for a backslash (so that every
// saved value reads back unchanged); "{", "}", "(", ")", ":" and the
// apostrophe are arguments by themselves.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

// ---- Commands -------------------------------------------------------------

// A command handler reads its arguments through COM_Argc and COM_Argv.
using CommandHandler = void (*)();

// The longest console line (and alias text) the buffer runs.
constexpr int COM_MAXLINE = 1023;
// Arguments beyond this many are read and dropped.
constexpr int MAX_ARGS = 80;
// Capacity of the command buffer for queued text.
constexpr int COM_BUFSIZE = 8192;

// Allocates the command buffer and registers the built-in commands.
void COM_Init();

// Registers a command. The name is not copied: it must live for the whole
// run. Refused with a console line when the name is a variable's or an
// existing command's.
void COM_AddCommand(const char* name, CommandHandler handler);

// Appends text to the buffer; when it would not fit, prints
// "Command buffer full!" and drops the whole text.
void COM_BufAddText(const char* text);
// Puts text in front of the pending text, so it runs next. Dropped the same
// way as COM_BufAddText when the buffer cannot take it; the pending text is
// never lost.
void COM_BufInsertText(const char* text);
// Runs the pending lines until the buffer is empty or a "wait" stops it.
void COM_BufExecute();
// Puts the whole text of a script file in front of the pending text, as
// "exec" does once it has read the file; `name` is the file the messages
// name. A script is not bounded by COM_BUFSIZE.
void COM_ExecText(const char* name, std::string_view text);

// Arguments of the line being run (the command name is argument 0).
int COM_Argc();
// Argument i, or "" when i is out of range.
const char* COM_Argv(int i);
// The rest of the line after the command name ("" when none).
const char* COM_Args();

// The n-th registered command (0-based, newest first) whose name begins with
// the prefix, or NULL; NULL for an empty prefix.
const char* COM_CompleteCommand(const char* prefix, int n);

// Calls fn for every registered command, oldest first.
void COM_ForEachCommand(void (*fn)(const char* name, CommandHandler handler));

// Calls of COM_BufExecute that still return without running anything.
extern int com_wait;
// Alias expansions one pass of COM_BufExecute may make before a self-calling
// alias is cut off: 4096. A fuzzing harness lowers it so that its runaway
// inputs end sooner; the game never changes it.
extern int com_maxexpansions;

// Tests and fuzzing only: empties the buffer, forgets the aliases and ends
// any wait, so one run cannot leak state into the next.
void COM_TestReset();

// The extended console runs classic commands through this bridge; the
// classic handler is the entry's data.
struct ExConsole;
struct ExComVar;
void COMEx_DeprCommandFunc(ExConsole* console, ExComVar* entry, int argc, char** argv);

// ---- Console variables ----------------------------------------------------

// One row of a variable's value table. A table ends with a row whose name
// is NULL. A table whose first row is "MIN" is a range up to the row "MAX";
// any other table is a list of named choices.
struct PossibleValue {
  int32_t value;
  const char* name;
};

extern PossibleValue CV_OnOff[];
extern PossibleValue CV_YesNo[];
extern PossibleValue CV_Unsigned[];

// Flag bits of a console variable.
enum : uint32_t {
  CV_SAVE = 0x1,              // saved in the configuration file
  CV_CALL = 0x2,              // the change function runs after every set
  CV_NETVAR = 0x4,            // gets a net id; kept in saved games
  CV_NOINIT = 0x8,            // no change function at registration (needs CV_CALL)
  CV_FLOAT = 0x10,            // value is the text as 16.16 fixed point
  CV_MODIFIED = 0x40,         // set by every set, cleared after registration
  CV_SHOWMODIF = 0x80,        // print "set to" on every set
  CV_SHOWMODIFONETIME = 0x100,  // print "set to" on the next set only
  CV_HIDDEN = 0x400,          // not in the list: not found, listed or saved
  CV_ALIAS = 0x800,           // forwards every set to the variable linkname
  CV_DEPRECATED = 0x1000,     // a set prints a notice
  CV_INFO = 0x2000,           // shown in the list only
  CV_SAVEGAME = 0x4000,       // kept in saved games
};

// A console variable is a static record of the module that owns it; the
// first six fields are given in its declaration, the rest are filled by
// registration:
//   ConsoleVariable cv_fov = {"fov", "90", CV_SAVE | CV_CALL, fov_range, FovChanged};
struct ConsoleVariable {
  const char* name = nullptr;  // compared exactly
  const char* defaultvalue = nullptr;
  uint32_t flags = 0;
  PossibleValue* possiblevalues = nullptr;  // NULL, a range or a named list
  void (*func)() = nullptr;                 // change function or NULL
  const char* linkname = nullptr;           // CV_ALIAS: the variable forwarded to
  int linkcount = 0;
  ConsoleVariable** links = nullptr;  // variables kept in step with this one
  int32_t value = 0;                  // 16.16 with CV_FLOAT
  char* string = nullptr;             // current text; NULL until first set
  uint16_t netid = 0;
  ConsoleVariable* next = nullptr;  // registered list, newest first
};

// Registers a variable and sets its default text. Inconsistent declarations
// are fatal; a duplicate name is refused with a console line.
void CV_RegisterVar(ConsoleVariable* variable);
// Sets from text (named choice, number or range value).
void CV_Set(ConsoleVariable* variable, const char* value);
// Sets the integer written with "%d".
void CV_SetValue(ConsoleVariable* variable, int32_t value);
// Steps the value by `increment`, wrapping in ranges and named lists.
void CV_AddValue(ConsoleVariable* variable, int32_t increment);
// The registered variable with exactly this name, or NULL.
ConsoleVariable* CV_FindVar(const char* name);
// The n-th registered variable (0-based, newest first) whose name begins
// with the prefix, or NULL; NULL for an empty prefix.
const char* CV_CompleteVar(const char* prefix, int n);
// Head of the registered list (newest first).
ConsoleVariable* CV_Export();
// Writes one `name "value"` line per saved variable, newest first.
void CV_SaveVariables(FILE* file);

// Writes `text` as a quoted argument that the tokenizer reads back as the
// same text: the result holds at most `size` - 1 characters plus NUL.
// Returns false (and writes "") when the text cannot be carried on one line
// (it holds a line break) or does not fit.
bool COM_QuoteText(const char* text, char* out, size_t size);
