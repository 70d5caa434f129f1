// The statement reader and expression evaluator of the level scripts: the
// reader state, the tokenizer, the statement loop, the splitting of an
// expression at its loosest operator, function calls and the error report
// that ends a run. Scripts are not compiled: a statement is cut into tokens
// when it runs (one read again is checked against its text and its tokens
// reused).
#pragma once

#include <cstdint>

#include "script/t_variable.h"

constexpr int T_MAXTOKENS = 128;
constexpr int T_MAXARGS = 128;
// Statements one run (or resumption) may execute before it is ended as a
// runaway; nested runs share the budget of the run that started them. A
// hostile loop then holds the game up for a fraction of a second at most.
constexpr int64_t T_STATEMENTBUDGET = 250000;
// The budget in force: T_STATEMENTBUDGET. A fuzzing harness lowers it so
// that its runaway inputs end sooner; the game never changes it.
extern int64_t statement_budget;

enum : int32_t { tt_name = 0, tt_number = 1, tt_operator = 2, tt_string = 3, tt_unset = 4, tt_function = 5 };

extern Script* current_script;
extern char* rover;
extern char* linestart;
extern char* tokens[T_MAXTOKENS];
extern int32_t tokentype[T_MAXTOKENS];
extern int num_tokens;
extern ScriptSection* current_section;
extern ScriptSection* prev_section;
extern int32_t bracetype;      // of current_section: 0 opening, 1 closing
extern int32_t prev_bracetype;  // of prev_section
extern int32_t killscript;
extern int32_t script_debug;

extern int t_argc;
extern ScriptValue* t_argv;
extern ScriptValue t_return;

// The object the running script was started by ("trigger"); counted.
extern MapObject* trigger_obj;

// The whole reader, kept by every nested use of it (an include, the dry run
// of a child declared during a run, a run started during a run).
struct ReaderState {
  Script* script;
  char* rover;
  char* linestart;
  char* tokens[T_MAXTOKENS];
  int32_t tokentype[T_MAXTOKENS];
  int num_tokens;
  ScriptSection* current_section;
  ScriptSection* prev_section;
  int32_t bracetype, prev_bracetype;
  int32_t killscript;
  char* tokenbuffer;
  char* tokenend;
  char* parse_start;
  char* parse_end;
  MapObject* trigger;  // trigger_obj, uncounted copy
};
void T_SaveReader(ReaderState* state);
void T_RestoreReader(const ReaderState* state);

// Token text of the statement being read (one buffer for all its tokens).
extern char* tokenbuffer;
extern char* tokenend;

// Start and end of the text the innermost statement loop reads.
extern char* parse_start;
extern char* parse_end;

void run_script(Script* script);
void continue_script(Script* script, char* position);
void parse_script();
void parse_data(char* start, char* end);
void get_tokens(char* position);
void run_statement();
ScriptValue evaluate_expression(int start, int stop);
int find_operator(int start, int stop, const char* text);
int find_operator_backwards(int start, int stop, const char* text);
ScriptValue evaluate_function(int start, int stop);
ScriptValue OPstructure(int start, int position, int stop);
void script_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
void print_tokens();

// Charges work beyond one statement (long texts read, many sections
// searched) to the budget of the run in progress: one unit is a statement.
void T_ChargeWork(int64_t statements);

// Depth of runs in progress (0 when none): a run started during a run is 1
// deeper. At most T_MAXRUNDEPTH.
extern int run_depth;
constexpr int T_MAXRUNDEPTH = 8;

// Statement-lifetime text: joined strings live until the statement that made
// them ends.
char* T_TempString(size_t size);
