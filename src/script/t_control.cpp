/*
 * Runs the control statements, declarations and flow built-ins of level scripts by moving one
 * shared read position, rover. A statement arrives already split into tokens, with current_section
 * and bracetype describing any brace that goes with it. The handlers find the closing parenthesis,
 * evaluate a range of tokens, and either leave rover alone so the block is read next or move it
 * past the section's end. Loops repeat through their closing brace, where spec_brace sends rover
 * back. killscript can be set during an evaluation, so it is tested before a result is acted on.
 */
#include "script/t_control.h"

#include <cstring>

#include "core/console.h"

#include "script/t_parse.h"
#include "script/t_preproc.h"
#include "script/t_script.h"

Script* newvar_script;
int32_t newvar_type;

namespace {

// The brace is not a token: "if ( x ) {" gives four tokens with the parenthesis at 3, the last
// index.
bool blockForm(int closing) { return current_section && bracetype == 0 && closing == num_tokens - 1; }

void skipBlock() {
  if (current_section && bracetype == 0) rover = current_section->end + 1;
}

// Tokens 0 and 1 are the keyword and its opening parenthesis, so the expression starts at 2.
int condition(int closing) { return truthvalue(evaluate_expression(2, closing - 1)) ? 1 : 0; }

bool isComma(int i) { return i >= 0; }

}  // namespace

int spec_if() {
  const int closing = find_operator(0, num_tokens - 1, ")");
  if (closing < 0) {
    script_error("parse error in if statement\n");
    return 0;
  }
  const int truth = condition(closing);
  if (killscript) return 0;
  if (blockForm(closing)) {
    if (!truth) skipBlock();
  } else if (truth && closing + 1 <= num_tokens - 1) {
    // The form without braces: whatever follows the parenthesis is evaluated as one expression.
    evaluate_expression(closing + 1, num_tokens - 1);
  }
  return truth;
}

int spec_elseif(int taken) {
  const int closing = find_operator(0, num_tokens - 1, ")");
  if (closing < 0) {
    script_error("parse error in elseif statement\n");
    return 0;
  }
  // Once a branch has run, the condition is not evaluated, so its side effects do not happen
  // either.
  if (taken) {
    skipBlock();
    return 1;
  }
  return spec_if();
}

void spec_else(int taken) {
  if (taken) skipBlock();
}

void spec_while() {
  if (!current_section || bracetype != 0) {
    script_error("no {} section given for loop\n");
    return;
  }
  const int closing = find_operator(0, num_tokens - 1, ")");
  if (closing < 0) {
    script_error("parse error in loop statement\n");
    return;
  }
  if (!condition(closing)) skipBlock();
}

// In "for (i=0, i<3, i=i+1)" the commas are tokens 5 and 9, so the parts are 2-4, 6-8 and 10-14.
// Arriving from another section means a first pass, which runs just the first part and enters the
// body. Later passes do the step, then the test.
void spec_for() {
  if (!current_section || bracetype != 0) {
    script_error("need {} delimiters for for()\n");
    return;
  }
  const int closing = find_operator(0, num_tokens - 1, ")");
  const int comma1 = closing < 0 ? -1 : find_operator(2, closing - 1, ",");
  const int comma2 = comma1 < 0 ? -1 : find_operator(comma1 + 1, closing - 1, ",");
  if (!isComma(comma1) || !isComma(comma2)) {
    script_error("incorrect arguments to if()\n");
    return;
  }
  if (prev_section != current_section) {
    evaluate_expression(2, comma1 - 1);
    return;
  }
  evaluate_expression(comma2 + 1, closing - 1);
  const bool go = truthvalue(evaluate_expression(comma1 + 1, comma2 - 1));
  if (!killscript && !go) skipBlock();
}

void spec_brace() {
  if (script_debug) CONS_Printf("brace\n");
  // The closing brace of an if or else block leaves rover alone and reading carries on after it.
  if (bracetype == 1 && current_section && current_section->type == st_loop) rover = current_section->data;
}

// Finds the innermost loop around rover: of all loop sections containing it, the one that starts
// last. Null means rover is in no loop.
ScriptSection* looping_section() {
  ScriptSection* best = nullptr;
  const auto at = reinterpret_cast<uintptr_t>(rover);
  T_ChargeWork(current_script->sectionslots / 64);
  for (int i = 0; i < current_script->sectionslots; i++)
    for (ScriptSection* s = current_script->sections[i]; s; s = s->next) {
      if (s->type != st_loop) continue;
      const auto a = reinterpret_cast<uintptr_t>(s->start), b = reinterpret_cast<uintptr_t>(s->end);
      if (a < at && at <= b && (!best || a > reinterpret_cast<uintptr_t>(best->start))) best = s;
    }
  return best;
}

// Returns 1 when the statement was taken as a declaration and 0 when it is something else.
int spec_variable() {
  int typeword = 0;
  newvar_script = current_script;
  if (!std::strcmp(tokens[0], "hub")) {
    newvar_script = &hub_script;
    typeword = 1;
  }
  if (typeword >= num_tokens) return 0;
  const char* word = tokens[typeword];
  if (tokentype[typeword] != tt_name) return 0;
  if (!std::strcmp(word, "int")) newvar_type = svt_int;
  else if (!std::strcmp(word, "fixed") || !std::strcmp(word, "float")) newvar_type = svt_fixed;
  else if (!std::strcmp(word, "string")) newvar_type = svt_string;
  else if (!std::strcmp(word, "mobj")) newvar_type = svt_mobj;
  else if (!std::strcmp(word, "const")) newvar_type = svt_const;
  else if (!std::strcmp(word, "script")) {
    spec_script();
    return 1;
  } else {
    return 0;
  }
  // "int a = 1, b" is handled as tokens 1-3 and then token 5, each piece with its own optional
  // initialiser.
  int piece = typeword + 1;
  while (piece < num_tokens && !killscript) {
    const int comma = find_operator(piece, num_tokens - 1, ",");
    const int end = comma < 0 ? num_tokens - 1 : comma - 1;
    create_variable(piece, end);
    if (comma < 0) break;
    piece = comma + 1;
  }
  return 1;
}

void create_variable(int start, int stop) {
  if (killscript) return;
  if (start > stop || tokentype[start] != tt_name) {
    script_error("invalid name for variable: '%s'\n", start <= stop ? tokens[start] : "");
    return;
  }
  // A name that already exists keeps its value, because the initialiser is skipped too. A
  // declaration inside a loop therefore does not reset its variable.
  if (variableforname(newvar_script, tokens[start])) return;
  new_variable(newvar_script, tokens[start], newvar_type);
  if (stop > start) evaluate_expression(start, stop);
}

void SF_Break() {
  ScriptSection* loop = looping_section();
  if (!loop) {
    script_error("break() not in loop\n");
    return;
  }
  rover = loop->end + 1;
}

void SF_Continue() {
  ScriptSection* loop = looping_section();
  if (!loop) {
    script_error("continue() not in loop\n");
    return;
  }
  // Stops on the closing brace, not after it, so that spec_brace reads it and starts the next
  // pass.
  rover = loop->end;
}

void SF_Return() { killscript = 1; }

void SF_Goto() {
  if (t_argc < 1) {
    script_error("incorrect arguments to goto\n");
    return;
  }
  if (t_argv[0].type != svt_label) {
    script_error("goto argument not a label\n");
    return;
  }
  // Only a place in the text being read: never into another script or a
  // released include.
  const auto at = reinterpret_cast<uintptr_t>(t_argv[0].value.label);
  if (include_depth > 0 || !current_script->data || at < reinterpret_cast<uintptr_t>(current_script->data) ||
      at >= reinterpret_cast<uintptr_t>(current_script->data + current_script->len)) {
    script_error("goto label outside the running script\n");
    return;
  }
  rover = const_cast<char*>(t_argv[0].value.label);
}
