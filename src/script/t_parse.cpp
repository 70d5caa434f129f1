#include "script/t_parse.h"

#include <glib.h>

#include <array>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/vantor.h"
#include "core/s_sound.h"
#include "core/z_zone.h"
#include "play/p_mobj.h"
#include "script/t_control.h"
#include "script/t_operator.h"
#include "script/t_preproc.h"

Script* current_script;
char* rover;
char* linestart;
char* tokens[T_MAXTOKENS];
int32_t tokentype[T_MAXTOKENS];
int num_tokens;
ScriptSection* current_section;
ScriptSection* prev_section;
int32_t bracetype;
int32_t prev_bracetype;
int32_t killscript;
int32_t script_debug;

int t_argc;
ScriptValue* t_argv;
ScriptValue t_return;

MapObject* trigger_obj;

char* parse_start;
char* parse_end;
int run_depth;
char* tokenbuffer;
char* tokenend;
int64_t statement_budget = T_STATEMENTBUDGET;

namespace {

char* tokenptr;  // the current token's terminator

int64_t statements_run;

// Joined strings of the statements in progress, newest last.
std::vector<char*> temps;

bool within(const void* p, const void* first, const void* last) {
  const auto a = reinterpret_cast<uintptr_t>(p);
  return a >= reinterpret_cast<uintptr_t>(first) && a <= reinterpret_cast<uintptr_t>(last);
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

void releaseTemps(size_t mark) {
  while (temps.size() > mark) {
    Z_Free(temps.back());
    temps.pop_back();
  }
}

}  // namespace

void T_ChargeWork(int64_t statements) { statements_run += statements; }

char* T_TempString(size_t size) {
  auto* s = static_cast<char*>(Z_Malloc(size, PU_STATIC, nullptr));
  temps.push_back(s);
  return s;
}

void T_SaveReader(ReaderState* s) {
  s->script = current_script;
  s->rover = rover;
  s->linestart = linestart;
  std::memcpy(s->tokens, tokens, sizeof tokens);
  std::memcpy(s->tokentype, tokentype, sizeof tokentype);
  s->num_tokens = num_tokens;
  s->current_section = current_section;
  s->prev_section = prev_section;
  s->bracetype = bracetype;
  s->prev_bracetype = prev_bracetype;
  s->killscript = killscript;
  s->tokenbuffer = tokenbuffer;
  s->tokenend = tokenend;
  s->parse_start = parse_start;
  s->parse_end = parse_end;
  s->trigger = trigger_obj;
}

void T_RestoreReader(const ReaderState* s) {
  current_script = s->script;
  rover = s->rover;
  linestart = s->linestart;
  std::memcpy(tokens, s->tokens, sizeof tokens);
  std::memcpy(tokentype, s->tokentype, sizeof tokentype);
  num_tokens = s->num_tokens;
  current_section = s->current_section;
  prev_section = s->prev_section;
  bracetype = s->bracetype;
  prev_bracetype = s->prev_bracetype;
  killscript = s->killscript;
  tokenbuffer = s->tokenbuffer;
  tokenend = s->tokenend;
  tokenptr = nullptr;
  parse_start = s->parse_start;
  parse_end = s->parse_end;
  // The trigger is counted: set it back through the counter.
  P_SetTarget(&trigger_obj, s->trigger && !P_MobjRemoved(s->trigger) ? s->trigger : nullptr);
}

// ---- Runs ----------------------------------------------------------------------

void run_script(Script* script) {
  current_script = script;
  script->lastiftrue = 0;
  rover = script->data;
  parse_script();
}

void continue_script(Script* script, char* position) {
  current_script = script;
  rover = position;
  parse_script();
}

void parse_script() {
  Script* const script = current_script;
  if (!script->data || !within(rover, script->data, script->data + script->len)) {
    script_error("parse_script: trying to continue from pointoutside script!\n");
    return;
  }
  if (run_depth == 0) statements_run = 0;
  ++run_depth;
  P_SetTarget(&trigger_obj, script->trigger && !P_MobjRemoved(script->trigger) ? script->trigger : nullptr);
  parse_data(script->data, script->data + script->len);
  --run_depth;
  if (script->scriptnum != -1) clear_variables(script);
  script->lastiftrue = 0;
}

void parse_data(char* start, char* end) {
  killscript = 0;
  const size_t size = static_cast<size_t>(end - start) + 2 * T_MAXTOKENS + 16;
  char* const buffer = static_cast<char*>(Z_Malloc(size, PU_STATIC, nullptr));
  char* const savedbuffer = tokenbuffer;
  char* const savedend = tokenend;
  char* const savedstart = parse_start;
  char* const savedstop = parse_end;
  tokenbuffer = buffer;
  tokenend = buffer + size;
  parse_start = start;
  parse_end = end;
  prev_section = nullptr;
  prev_bracetype = 0;
  current_section = nullptr;
  bracetype = 0;

  while (within(rover, start, end) && *rover) {
    prev_section = current_section;
    prev_bracetype = bracetype;
    const char* const before = rover;
    get_tokens(rover);
    if (killscript) break;
    // A long statement costs more than a short one.
    statements_run += 1 + static_cast<int64_t>(reinterpret_cast<uintptr_t>(rover) - reinterpret_cast<uintptr_t>(before)) / 256;
    if (statements_run > statement_budget) {
      script_error("runaway script\n");
      break;
    }
    const size_t mark = temps.size();
    if (num_tokens) {
      if (script_debug) print_tokens();
      run_statement();
    } else if (current_section) {
      spec_brace();
    }
    releaseTemps(mark);
    t_return = nullvar;
    if (killscript) break;
  }

  tokenbuffer = savedbuffer;
  tokenend = savedend;
  parse_start = savedstart;
  parse_end = savedstop;
  Z_Free(buffer);
}

// ---- Tokenizer -----------------------------------------------------------------

namespace {

void beginToken() {
  tokens[num_tokens] = tokenptr;
  tokentype[num_tokens] = tt_name;
  *tokenptr = 0;
}

void add_char(char c) {
  if (tokenptr + 2 > tokenend) {
    script_error("statement too long\n");
    return;
  }
  *tokenptr++ = c;
  *tokenptr = 0;
}

// Character runs the tokenizer passes or copies whole. Their loops only
// follow character classes, so the fuzz build leaves them without coverage
// tracing (and out of line, where the tracing of a caller would reach
// them); what ends a run is still decided in the traced code.
// Blanks: every byte up to 32, and the bytes above 127 (negative as signed).
[[gnu::noinline]] VANTOR_NO_COVERAGE const char* skipBlanks(const char* p) {
  while (*p && static_cast<signed char>(*p) <= 32) ++p;
  return p;
}
// The characters that go on a name (letters, digits, '_') or a number
// (digits and points) from p.
[[gnu::noinline]] VANTOR_NO_COVERAGE size_t nameRun(const char* p) {
  size_t n = 0;
  for (;; ++n) {
    const char c = p[n];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= '0' && c <= '9'))) return n;
  }
}
[[gnu::noinline]] VANTOR_NO_COVERAGE size_t numberRun(const char* p) {
  size_t n = 0;
  while ((p[n] >= '0' && p[n] <= '9') || p[n] == '.') ++n;
  return n;
}
// Plain characters of a string: up to a quote, a backslash or the end.
[[gnu::noinline]] VANTOR_NO_COVERAGE size_t plainRun(const char* p) {
  size_t n = 0;
  while (p[n] && p[n] != '"' && p[n] != '\\') ++n;
  return n;
}

// Appends the `n` characters at rover to the token and passes them, as one
// add_char per character would: when the buffer fills first, the character
// that does not fit is reported and passed.
void add_run(size_t n) {
  const ptrdiff_t left = tokenend - tokenptr - 1;
  const size_t room = left > 0 ? static_cast<size_t>(left) : 0;
  const size_t fits = n < room ? n : room;
  std::memcpy(tokenptr, rover, fits);
  tokenptr += fits;
  *tokenptr = 0;
  rover += fits;
  if (fits < n) {
    add_char(*rover);
    ++rover;
  }
}

int64_t offsetIn(const char* p) { return static_cast<int64_t>(reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(parse_start)); }

void next_token() {
  if (tokens[num_tokens][0] || tokentype[num_tokens] == tt_string) {
    if (num_tokens + 1 >= T_MAXTOKENS) {
      script_error("too many tokens in one statement\n");
      return;
    }
    ++tokenptr;
    ++num_tokens;
    beginToken();
  }
  for (;;) {
    rover = const_cast<char*>(skipBlanks(rover));
    if (!*rover) {
      if (num_tokens > 0) {
        CONS_Printf("%s %i %i\n", tokens[0], static_cast<int>(offsetIn(rover)), static_cast<int>(offsetIn(parse_end)));
        script_error("missing ';'\n");
      }
      return;
    }
    const char c = *rover;
    if (c == '(' && num_tokens > 0 && tokentype[num_tokens - 1] == tt_name) tokentype[num_tokens - 1] = tt_function;
    if (c == '{') {
      bracetype = 0;
      current_section = find_section_start(rover);
      if (!current_section) script_error("section not found!\n");
      return;
    }
    if (c == '}') {
      bracetype = 1;
      current_section = find_section_end(rover);
      if (!current_section) script_error("section not found!\n");
      return;
    }
    if (c == ':') {  // a label: its name is no part of the statement
      num_tokens = 0;
      tokenptr = tokenbuffer;
      beginToken();
      ++rover;
      continue;
    }
    if (c == '"') {
      ++rover;
      if (num_tokens > 0 && tokentype[num_tokens - 1] == tt_string) {
        --num_tokens;
        tokenptr = tokens[num_tokens] + std::strlen(tokens[num_tokens]);
      } else {
        tokentype[num_tokens] = tt_string;
      }
      return;
    }
    tokentype[num_tokens] = isLetter(c) ? tt_name : isDigit(c) ? tt_number : tt_operator;
    return;
  }
}

char escaped(char c) {
  switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'a': return '\a';
    default: return isDigit(c) ? static_cast<char>(c - '0') : c;
  }
}

// ---- Statements read before ---------------------------------------------------
//
// Loops and waits read the same statements again and again. Cutting a
// statement into tokens depends on nothing but its characters (and the
// sections its brace opens or closes), so a statement read a second time
// without an error is kept with its tokens, and read again it is checked
// character by character against the text and its tokens copied back.

constexpr size_t KEPT_SOURCE = 256;  // longer statements are read every time
constexpr size_t KEPT_BUFFER = KEPT_SOURCE + 2 * 64;

struct KeptStatement {
  const char* position = nullptr;  // where it starts; nullptr when unused
  bool filled = false;             // false: only seen once at `position`
  uint16_t looked = 0;             // characters the reading looked at
  uint16_t used = 0;               // bytes of token text, terminators included
  int16_t count = 0;
  int16_t tokenend = 0;              // the last token's terminator, from the buffer
  int16_t linestart = 0, after = 0;  // from `position`
  int8_t brace = -1;                 // -1 none, else bracetype at `after - 1`
  char source[KEPT_SOURCE];
  char buffer[KEPT_BUFFER];
  int16_t offsets[T_MAXTOKENS];
  int32_t types[T_MAXTOKENS];
};

constexpr size_t KEPT_STATEMENTS = 1024;
KeptStatement* kept = nullptr;

KeptStatement& keptSlot(const char* position) {
  const auto a = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(position));
  return kept[static_cast<size_t>((a * 0x9E3779B97F4A7C15ull) >> 54) & (KEPT_STATEMENTS - 1)];
}

// True when the text at `p` starts with the `n` characters of `source`
// (the last of which may be the terminator): stops at the first difference,
// so it never reads past the end of a shorter text.
[[gnu::noinline]] VANTOR_NO_COVERAGE bool sameText(const char* p, const char* source, size_t n) {
  for (size_t i = 0; i < n; i++)
    if (p[i] != source[i]) return false;
  return true;
}

// Copies a kept statement's tokens back: plain copying, out of the fuzz
// build's coverage tracing.
[[gnu::noinline]] VANTOR_NO_COVERAGE void restoreTokens(const KeptStatement& k) {
  std::memcpy(tokenbuffer, k.buffer, k.used);
  for (int i = 0; i < k.count; i++) {
    tokens[i] = tokenbuffer + k.offsets[i];
    tokentype[i] = k.types[i];
  }
  num_tokens = k.count;
}

bool reuseStatement(char* position) {
  if (!kept || killscript) return false;
  KeptStatement& k = keptSlot(position);
  if (k.position != position || !k.filled) return false;
  if (k.used > tokenend - tokenbuffer || !sameText(position, k.source, k.looked)) {
    k.filled = false;  // another text now: seen once
    return false;
  }
  ScriptSection* section = nullptr;
  if (k.brace >= 0) {
    const char* at = position + k.after - 1;
    section = k.brace == 0 ? find_section_start(at) : find_section_end(at);
    if (!section) return false;  // read it again, to report it
  }
  restoreTokens(k);
  tokenptr = tokenbuffer + k.tokenend;
  current_section = section;
  if (k.brace >= 0) bracetype = k.brace;
  linestart = position + k.linestart;
  rover = position + k.after;
  return true;
}

// After a reading without an error: notes the statement the first time,
// keeps it the second.
void keepStatement(const char* position) {
  if (killscript) return;
  if (!kept) kept = new KeptStatement[KEPT_STATEMENTS];
  KeptStatement& k = keptSlot(position);
  if (k.position != position) {
    k.position = position;
    k.filled = false;
    return;
  }
  // The reading stopped on the terminator when it ended the text.
  const size_t looked = static_cast<size_t>(rover - position) + (*rover ? 0 : 1);
  const size_t used = static_cast<size_t>(tokenptr - tokenbuffer) + 1;
  if (looked > KEPT_SOURCE || used > KEPT_BUFFER) return;
  std::memcpy(k.source, position, looked);
  std::memcpy(k.buffer, tokenbuffer, used);
  for (int i = 0; i < num_tokens; i++) {
    k.offsets[i] = static_cast<int16_t>(tokens[i] - tokenbuffer);
    k.types[i] = tokentype[i];
  }
  k.looked = static_cast<uint16_t>(looked);
  k.used = static_cast<uint16_t>(used);
  k.count = static_cast<int16_t>(num_tokens);
  k.tokenend = static_cast<int16_t>(tokenptr - tokenbuffer);
  k.linestart = static_cast<int16_t>(linestart - position);
  k.after = static_cast<int16_t>(rover - position);
  k.brace = static_cast<int8_t>(current_section ? bracetype : -1);
  k.filled = true;
}

void readStatement(char* position);

}  // namespace

void get_tokens(char* position) {
  if (reuseStatement(position)) return;
  const bool fresh = !killscript;
  readStatement(position);
  if (fresh) keepStatement(position);
}

namespace {

void readStatement(char* position) {
  rover = position;
  num_tokens = 0;
  tokenptr = tokenbuffer;
  beginToken();
  current_section = nullptr;
  next_token();
  linestart = rover;

  while (!killscript && !current_section) {
    const char c = *rover;
    if (tokentype[num_tokens] == tt_string) {
      if (!c) {
        next_token();
        break;
      }
      if (const size_t n = plainRun(rover)) {
        add_run(n);
        continue;
      }
      ++rover;
      if (c == '"') {
        next_token();
      } else if (*rover) {  // a backslash: the next character is escaped
        add_char(escaped(*rover++));
      }
      continue;
    }
    if (!c) {
      next_token();  // a statement cut off by the end of the text
      break;
    }
    if (c == ';') break;
    switch (tokentype[num_tokens]) {
      case tt_name:
        if (isLetter(c) || isDigit(c)) add_run(nameRun(rover));
        else next_token();
        break;
      case tt_number:
        if (isDigit(c) || c == '.') add_run(numberRun(rover));
        else next_token();
        break;
      default: {
        const char first = tokens[num_tokens][0];
        // Brackets and commas always stand alone, so 'f(a,,b)' has an
        // empty argument rather than an unknown ",," operator.
        if (!first || ((c == '=' || c == first) && first != '(' && first != ')' && first != ',' && c != ',')) {
          add_char(c);
          ++rover;
        } else {
          next_token();
        }
        break;
      }
    }
  }
  if (tokens[num_tokens][0] || tokentype[num_tokens] == tt_string) ++num_tokens;
  if (num_tokens > T_MAXTOKENS) num_tokens = T_MAXTOKENS;
  if (*rover) ++rover;
}

}  // namespace

void print_tokens() {
  static const char* const kinds[] = {"name", "number", "operator", "string", "duh", "function name"};
  for (int i = 0; i < num_tokens; i++) CONS_Printf("\n'%s' \t\t --%s", tokens[i], kinds[tokentype[i] >= 0 && tokentype[i] < 6 ? tokentype[i] : 4]);
  CONS_Printf("\n");
  if (current_section)
    CONS_Printf("current section: offset %i\n", static_cast<int>(offsetIn(current_section->start)));
}

// ---- Statements ----------------------------------------------------------------

namespace {

bool afterIfBlock() {
  // The previous statement either closed the block or skipped past it.
  return prev_section && (prev_section->type == st_if || prev_section->type == st_elseif);
}

}  // namespace

void run_statement() {
  const char* first = tokens[0];
  if (tokentype[0] == tt_function) {
    if (!std::strcmp(first, "if")) {
      current_script->lastiftrue = spec_if() ? 1 : 0;
      return;
    }
    if (!std::strcmp(first, "elseif")) {
      if (!afterIfBlock()) {
        script_error("elseif without if!\n");
        return;
      }
      current_script->lastiftrue = spec_elseif(current_script->lastiftrue) ? 1 : 0;
      return;
    }
    if (!std::strcmp(first, "else")) {
      if (!afterIfBlock()) {
        script_error("else() without if!\n");
        return;
      }
      spec_else(current_script->lastiftrue);
      current_script->lastiftrue = 1;
      return;
    }
    if (!std::strcmp(first, "while")) {
      spec_while();
      return;
    }
    if (!std::strcmp(first, "for")) {
      spec_for();
      return;
    }
  } else if (tokentype[0] == tt_name) {
    if (!std::strcmp(first, "else")) {
      if (!afterIfBlock()) {
        script_error("else without if!\n");
        return;
      }
      spec_else(current_script->lastiftrue);
      current_script->lastiftrue = 1;
      return;
    }
    if (spec_variable()) return;
  }
  evaluate_expression(0, num_tokens - 1);
}

// ---- Expressions ---------------------------------------------------------------

namespace {

bool isOperator(int i, const char* text) { return tokentype[i] == tt_operator && !std::strcmp(tokens[i], text); }

void cannotEvaluate(int start, int stop) {
  std::string list;
  for (int i = start; i <= stop && list.size() < 1000; i++) {
    list += ' ';
    list += tokens[i];
  }
  if (list.size() > 1000) list.resize(1000);
  script_error("couldnt evaluate expression: %s\n", list.c_str());
}

// The token ranges and the values of one call's arguments, kept on the
// stack: a call costs no allocation.
struct ArgumentRanges {
  std::pair<int, int> at[T_MAXARGS];
  int count = 0;
};
struct Arguments {
  ScriptValue at[T_MAXARGS + 1];  // the receiver of "." and the arguments
  int count = 0;
  void push(const ScriptValue& v) { at[count++] = v; }
};

// Splits tokens first..last at commas of bracket level 0 into argument
// ranges; an empty piece ends the list. False when there are too many.
bool splitArguments(int first, int last, ArgumentRanges& out) {
  int piece = first;
  while (piece <= last) {
    if (isOperator(piece, ",")) break;  // an empty piece ends the list
    const int comma = find_operator(piece, last, ",");
    const int end = comma < 0 ? last : comma - 1;
    if (out.count >= T_MAXARGS) return false;
    out.at[out.count++] = {piece, end};
    if (comma < 0) break;
    piece = comma + 1;
  }
  return true;
}

ScriptValue callHandler(ScriptHandler handler, Arguments& args) {
  const int savedargc = t_argc;
  ScriptValue* const savedargv = t_argv;
  t_argc = args.count;
  t_argv = args.at;
  t_return = nullvar;
  handler();
  t_argc = savedargc;
  t_argv = savedargv;
  return t_return;
}

ScriptVariable* functionNamed(const char* name) {
  ScriptVariable* func = variableforname(&global_script, name);
  if (!func) {
    script_error("no such function: '%s'\n", name);
    return nullptr;
  }
  if (func->type != svt_function) {
    script_error("'%s' not a function\n", name);
    return nullptr;
  }
  return func;
}

bool evaluateArguments(const ArgumentRanges& ranges, Arguments& args) {
  for (int k = 0; k < ranges.count; k++) {
    args.push(evaluate_expression(ranges.at[k].first, ranges.at[k].second));
    if (killscript) return false;
  }
  return true;
}

// Index in the operator table of an operator token's text, or -1. A table
// look-up: the fuzz build leaves it without coverage tracing, the handler
// it leads to is traced.
[[gnu::noinline]] VANTOR_NO_COVERAGE int operatorIndex(const char* t) {
  static const auto single = [] {
    std::array<int8_t, 256> of;
    of.fill(-1);
    for (int k = 0; k < num_operators; k++) {
      const char* text = operators[k].text;
      if (text[0] && !text[1]) of[static_cast<unsigned char>(text[0])] = static_cast<int8_t>(k);
    }
    return of;
  }();
  if (!t[0]) return -1;
  if (!t[1]) return single[static_cast<unsigned char>(t[0])];
  if (t[2]) return -1;
  for (int k = 0; k < num_operators; k++) {
    const char* text = operators[k].text;
    if (text[0] == t[0] && text[1] == t[1] && !text[2]) return k;
  }
  return -1;
}

// Opening less closing brackets among tokens start..stop. Only counts, so
// the fuzz build leaves it without coverage tracing (and out of line).
[[gnu::noinline]] VANTOR_NO_COVERAGE int bracketBalance(int start, int stop) {
  int total = 0;
  for (int i = start; i <= stop; i++) {
    if (tokentype[i] != tt_operator) continue;
    const char* t = tokens[i];
    if (t[0] == '(' && !t[1]) total++;
    else if (t[0] == ')' && !t[1]) total--;
  }
  return total;
}

// Where each operator splits tokens start..stop, as the searches of the
// operator table would find it one by one: the leftmost or rightmost
// occurrence outside brackets, by the operator's direction. A token at i
// is outside brackets for the forward search when the brackets of
// start..i balance, and for the backward search when those of i+1..stop
// do, that is when the count up to i equals the count of the whole range.
// A count of the brackets and one pass over the tokens find them all;
// returns the loosest operator found, or -1, with its position in `*at`.
int loosestOperator(int start, int stop, int* at) {
  const int total = bracketBalance(start, stop);
  int operatorAt[num_operators];
  std::memset(operatorAt, 0xFF, sizeof operatorAt);  // every position -1
  int loosest = num_operators;
  int level = 0;
  for (int i = start; i <= stop; i++) {
    if (tokentype[i] != tt_operator) continue;
    const char* t = tokens[i];
    if (t[0] == '(' && !t[1]) {
      level++;
      continue;
    }
    if (t[0] == ')' && !t[1]) {
      level--;
      continue;
    }
    if (level != 0 && level != total) continue;
    const int k = operatorIndex(t);
    if (k < 0) continue;
    if (operators[k].direction) {
      if (level != 0 || operatorAt[k] >= 0) continue;
    } else if (level != total) {
      continue;
    }
    operatorAt[k] = i;
    if (k < loosest) loosest = k;
  }
  if (loosest == num_operators) return -1;
  *at = operatorAt[loosest];
  return loosest;
}

}  // namespace

int find_operator(int start, int stop, const char* text) {
  int level = 0;
  for (int i = start; i <= stop; i++) {
    if (tokentype[i] != tt_operator) continue;
    if (!std::strcmp(tokens[i], "(")) level++;
    else if (!std::strcmp(tokens[i], ")")) level--;
    if (level == 0 && !std::strcmp(tokens[i], text)) return i;
  }
  return -1;
}

int find_operator_backwards(int start, int stop, const char* text) {
  int level = 0;
  for (int i = stop; i >= start; i--) {
    if (tokentype[i] != tt_operator) continue;
    if (!std::strcmp(tokens[i], ")")) level++;
    else if (!std::strcmp(tokens[i], "(")) level--;
    if (level == 0 && !std::strcmp(tokens[i], text)) return i;
  }
  return -1;
}

ScriptValue evaluate_expression(int start, int stop) {
  if (killscript) return nullvar;
  if (start < 0) start = 0;
  if (stop >= num_tokens) stop = num_tokens - 1;
  while (start < stop && isOperator(start, "(") && isOperator(stop, ")")) {
    int level = 0;
    bool encloses = true;
    for (int i = start; i < stop; i++) {
      if (isOperator(i, "(")) level++;
      else if (isOperator(i, ")")) level--;
      if (level == 0) {
        encloses = false;
        break;
      }
    }
    if (!encloses) break;
    start++;
    stop--;
  }
  if (start > stop) {
    cannotEvaluate(start, stop);
    return nullvar;
  }
  if (start == stop) {
    switch (tokentype[start]) {
      case tt_number:
        if (std::strchr(tokens[start], '.')) return fixedScriptValue(T_FixedFromDouble(g_ascii_strtod(tokens[start], nullptr)));
        return intScriptValue(intvalue(stringScriptValue(tokens[start])));
      case tt_name: {
        ScriptVariable* var = find_variable(tokens[start]);
        if (!var) {
          script_error("unknown variable '%s'\n", tokens[start]);
          return nullvar;
        }
        return getvariablevalue(var);
      }
      case tt_string: return stringScriptValue(tokens[start]);
      default: return nullvar;
    }
  }
  int at = -1;
  const int n = loosestOperator(start, stop, &at);
  if (n >= 0) return operators[n].handler(start, at, stop);
  if (tokentype[start] == tt_function) return evaluate_function(start, stop);
  cannotEvaluate(start, stop);
  return nullvar;
}

ScriptValue evaluate_function(int start, int stop) {
  if (tokentype[start] != tt_function || !isOperator(stop, ")")) {
    script_error("misplaced closing bracket\n");
    return nullvar;
  }
  ScriptVariable* func = functionNamed(tokens[start]);
  if (!func) return nullvar;
  ArgumentRanges ranges;
  if (!splitArguments(start + 2, stop - 1, ranges)) {
    script_error("too many arguments to function\n");
    return nullvar;
  }
  Arguments args;
  if (!evaluateArguments(ranges, args)) return nullvar;
  return callHandler(func->value.handler, args);
}

ScriptValue OPstructure(int start, int n, int stop) {
  if (n + 1 > stop) {
    cannotEvaluate(start, stop);
    return nullvar;
  }
  ScriptVariable* func = functionNamed(tokens[n + 1]);
  if (!func) return nullvar;
  Arguments args;
  args.push(evaluate_expression(start, n - 1));
  if (killscript) return nullvar;
  ArgumentRanges ranges;
  if (n + 2 <= stop && isOperator(n + 2, "(") && isOperator(stop, ")") && n + 3 <= stop - 1) {
    if (!splitArguments(n + 3, stop - 1, ranges)) {
      script_error("too many arguments to function\n");
      return nullvar;
    }
  }
  if (!evaluateArguments(ranges, args)) return nullvar;
  return callHandler(func->value.handler, args);
}

// ---- Errors --------------------------------------------------------------------

void script_error(const char* format, ...) {
  if (killscript) return;
  std::string report;
  if (!current_script || current_script->scriptnum == -1) report = "global";
  else report = std::to_string(current_script->scriptnum);
  if (current_script && current_script->data && within(rover, current_script->data, current_script->data + current_script->len) &&
      within(linestart, current_script->data, current_script->data + current_script->len)) {
    int line = 1;
    for (const char* p = current_script->data; p < linestart; p++)
      if (*p == '\n') line++;
    report += ", " + std::to_string(line);
  }
  char message[2048];
  va_list ap;
  va_start(ap, format);
  g_vsnprintf(message, sizeof message, format, ap);
  va_end(ap);
  report += ": ";
  report += message;
  CONS_Printf("%s", report.c_str());
  S_StartSound(nullptr, 57);
  killscript = 1;
}
