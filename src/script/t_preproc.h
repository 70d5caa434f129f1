// Preprocessing of script texts: comments blanked, every brace pair filed
// as a section, the labels of child scripts made, and a dry run that marks
// the sections of if, elseif, else, while and for statements. Also the
// include statement, which runs a lump's text in place.
#pragma once

#include "script/t_variable.h"

enum : int32_t { st_empty = 0, st_if = 1, st_elseif = 2, st_else = 3, st_loop = 4 };

struct ScriptSection {
  char* start;  // the opening brace
  char* end;    // the matching closing brace
  int32_t type;
  char* data;  // loops: the first character of the loop statement
  ScriptSection* next;     // chain by start
  ScriptSection* endnext;  // chain by end
};

// Includes nested deeper than this are refused.
constexpr int T_MAXINCLUDEDEPTH = 16;

void preprocess(Script* script);
void clear_script();
ScriptSection* new_section(char* position);
ScriptSection* find_section_start(const char* position);
ScriptSection* find_section_end(const char* position);
ScriptVariable* new_label(char* position);
// Scans from `position` for `c` at the outermost level; makes the sections
// (and, when labels are wanted, the labels) it passes. NULL when not found.
char* process_find_char(char* position, char c);
void dry_run_script();
void parse_include(const char* name);

// Includes in progress, and where a run that waits inside one goes on: just
// after the outermost include statement.
extern int include_depth;
extern char* include_resume;
