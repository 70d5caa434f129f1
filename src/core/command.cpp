#include "core/command.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include <glib.h>

#include "core/console.h"
#include "game/d_prof.h"
#include "platform/i_system.h"
#include "core/m_misc.h"

// ---- Numbers in text ------------------------------------------------------

// Like atoi, but a value outside 32 bits is clamped instead of undefined.
static int32_t TextToInt(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int64_t n = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    n = n * 10 + (*p - '0');
    if (n > INT64_C(0x80000000)) n = INT64_C(0x80000000);
  }
  if (negative) n = -n;
  if (n > INT32_MAX) n = INT32_MAX;
  return static_cast<int32_t>(n);
}

// The text as a decimal number times 65536, truncated toward zero, read in
// the C locale whatever the user's locale is.
static int32_t TextToFixed(const char* text) {
  const double d = g_ascii_strtod(text ? text : "", nullptr) * 65536.0;
  if (!(d == d)) return 0;  // not a number
  if (d >= 2147483647.0) return INT32_MAX;
  if (d <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(d);
}

// ---- Command buffer -------------------------------------------------------

// Pending text from `com_head` on. Text queued by COM_BufAddText and
// COM_BufInsertText is bounded by COM_BUFSIZE; script files and alias texts
// go in front without that bound (their growth is bounded per pass below),
// so a configuration of any size runs whole. The bytes before `com_head`
// are free room: text put in front of the pending text is copied into it,
// so an alias expanding thousands of times does not move all the pending
// text each time.
static std::string com_text;
static size_t com_head = 0;
static bool com_initialised = false;

int com_wait = 0;

// Longest "wait": an hour of tics. A larger or negative count would stall
// every later line for good.
constexpr int MAXWAIT = 35 * 3600;
// Alias expansions and script files one pass of COM_BufExecute may start;
// beyond them a self-calling alias or a script that runs itself is cut off.
constexpr int MAXEXPANSIONS = 4096;
int com_maxexpansions = MAXEXPANSIONS;
// Pending text that expansions may build up; an alias that calls itself
// several times per expansion would otherwise grow it without bound, each
// expansion moving all of it.
constexpr size_t MAXEXPANDEDTEXT = 4 * COM_BUFSIZE;
constexpr int MAXEXECS = 64;

static int com_depth = 0;  // nesting of COM_BufExecute
static int com_expansions = 0;
static int com_execs = 0;
static bool com_expansion_reported = false;

static size_t PendingBytes() { return com_text.size() - com_head; }

void COM_BufAddText(const char* text) {
  if (!text) return;
  const size_t length = std::strlen(text);
  if (PendingBytes() + length >= COM_BUFSIZE) {
    CONS_Printf("Command buffer full!\n");
    return;
  }
  com_text.append(text, length);
}

// Puts text in front of the pending text with no bound on its size.
static void InsertUnbounded(std::string_view text) {
  if (text.size() > com_head) {
    // Room for this text and as much again as is pending, so that a run of
    // small insertions moves the pending text once per doubling.
    const size_t pending = PendingBytes();
    const size_t room = text.size() + (pending > 256 ? pending : 256);
    std::string grown(room + pending, '\0');
    std::memcpy(grown.data() + room, com_text.data() + com_head, pending);
    com_text.swap(grown);
    com_head = room;
  }
  com_head -= text.size();
  std::memcpy(com_text.data() + com_head, text.data(), text.size());
}

void COM_BufInsertText(const char* text) {
  if (!text) return;
  const size_t length = std::strlen(text);
  if (PendingBytes() + length >= COM_BUFSIZE) {
    CONS_Printf("Command buffer full!\n");
    return;
  }
  InsertUnbounded(std::string_view(text, length));
}

// Cuts the first line off the pending text. A ";" inside double quotes or
// after "//" does not end a line: a comment runs to the line end, so the
// saved configuration's heading can say anything. \" inside quotes does not
// close them. A line feed, a carriage return or a NUL always ends a line.
static std::string CutLine() {
  const char* data = com_text.data() + com_head;
  const size_t pending = PendingBytes();
  bool quoted = false;
  size_t i = 0;
  for (; i < pending; ++i) {
    const char c = data[i];
    if (c == '\n' || c == '\r' || c == '\0') break;
    if (quoted && c == '\\' && i + 1 < pending && (data[i + 1] == '"' || data[i + 1] == '\\')) {
      ++i;
      continue;
    }
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '/' && i + 1 < pending && data[i + 1] == '/') {
      while (i < pending && data[i] != '\n' && data[i] != '\r' && data[i] != '\0') ++i;
      break;
    }
    if (c == ';' && !quoted) break;
  }
  std::string line(data, i);
  com_head += i < pending ? i + 1 : i;
  if (com_head == com_text.size()) {
    com_text.clear();
    com_head = 0;
    // A large script run leaves its room behind: give it back.
    if (com_text.capacity() > 4 * COM_BUFSIZE) std::string().swap(com_text);
  }
  return line;
}

// ---- Tokenizer ------------------------------------------------------------

static std::vector<std::string> com_argv;
static std::string com_line;        // the line being run
static const char* com_args = nullptr;  // into com_line

static bool IsSeparator(unsigned char c) { return c <= ' ' || c >= 128; }
static bool IsPunctuation(char c) {
  return c == '{' || c == '}' || c == '(' || c == ')' || c == ':' || c == '\'';
}

// Reads one token at p, appending it to `token`; returns where reading
// stopped, or NULL at the end of the line.
static const char* ParseToken(const char* p, std::string& token) {
  for (;;) {
    while (*p && *p != '\n' && IsSeparator(static_cast<unsigned char>(*p))) ++p;
    if (!*p || *p == '\n') return nullptr;
    if (p[0] == '/' && p[1] == '/') return nullptr;  // comment to the end
    break;
  }
  if (*p == '"') {
    ++p;
    while (*p && *p != '\n' && *p != '"') {
      if (*p == '\\' && (p[1] == '"' || p[1] == '\\')) ++p;
      token.push_back(*p++);
    }
    if (*p == '"') ++p;
    return p;
  }
  if (IsPunctuation(*p)) {
    token.push_back(*p);
    return p + 1;
  }
  while (!IsSeparator(static_cast<unsigned char>(*p)) && !IsPunctuation(*p)) token.push_back(*p++);
  return p;
}

static void TokenizeString(std::string_view line) {
  com_argv.clear();
  com_args = nullptr;
  com_line.assign(line.data(), line.size());
  const char* p = com_line.c_str();
  int count = 0;
  for (;;) {
    if (count == 1) com_args = p;
    std::string token;
    p = ParseToken(p, token);
    if (!p) break;
    if (count < MAX_ARGS) com_argv.push_back(std::move(token));
    ++count;
  }
}

int COM_Argc() { return static_cast<int>(com_argv.size()); }

const char* COM_Argv(int i) {
  if (i < 0 || i >= COM_Argc()) return "";
  return com_argv[static_cast<size_t>(i)].c_str();
}

const char* COM_Args() { return com_args ? com_args : ""; }

// ---- Commands and aliases -------------------------------------------------

struct ConsoleCommand {
  const char* name;
  ConsoleCommand* next;
  CommandHandler function;
};

struct CommandAlias {
  CommandAlias* next;
  std::string name;
  std::string value;
};

static ConsoleCommand* com_commands = nullptr;
static CommandAlias* com_alias = nullptr;

static ConsoleCommand* FindCommand(const char* name) {
  for (ConsoleCommand* c = com_commands; c; c = c->next)
    if (std::strcmp(c->name, name) == 0) return c;
  return nullptr;
}

static CommandAlias* FindAlias(const char* name) {
  for (CommandAlias* a = com_alias; a; a = a->next)
    if (a->name == name) return a;
  return nullptr;
}

void COM_AddCommand(const char* name, CommandHandler handler) {
  if (!name || !handler) return;
  if (ExConsole* root = CONEx_GetRootConsole()) {
    ExCommandDef definition{};
    g_strlcpy(definition.name, name, sizeof definition.name);
    definition.handler = COMEx_DeprCommandFunc;
    definition.data = reinterpret_cast<void*>(handler);
    CONEx_AddCommand(root, &definition);
  }
  const ConsoleVariable* variable = CV_FindVar(name);
  if (variable && variable->string && variable->string[0]) {
    CONS_Printf("%s is a variable name\n", name);
    return;
  }
  if (FindCommand(name)) {
    CONS_Printf("Command %s already exists\n", name);
    return;
  }
  com_commands = new ConsoleCommand{name, com_commands, handler};
}

const char* COM_CompleteCommand(const char* prefix, int n) {
  if (!prefix || !*prefix) return nullptr;
  const size_t length = std::strlen(prefix);
  for (ConsoleCommand* c = com_commands; c; c = c->next)
    if (std::strncmp(c->name, prefix, length) == 0 && n-- == 0) return c->name;
  return nullptr;
}

void COM_ForEachCommand(void (*fn)(const char* name, CommandHandler handler)) {
  if (!fn) return;
  std::vector<ConsoleCommand*> all;
  for (ConsoleCommand* c = com_commands; c; c = c->next) all.push_back(c);
  for (auto it = all.rbegin(); it != all.rend(); ++it) fn((*it)->name, (*it)->function);
}

void COMEx_DeprCommandFunc(ExConsole* /*console*/, ExComVar* entry, int argc, char** argv) {
  if (!entry || argc <= 0 || !argv) return;
  const auto handler = reinterpret_cast<CommandHandler>(entry->data);
  if (!handler) return;
  com_argv.clear();
  com_args = nullptr;
  for (int i = 0; i < argc && i < MAX_ARGS; ++i) com_argv.emplace_back(argv[i] ? argv[i] : "");
  handler();
  com_argv.clear();
}

// ---- Running the buffer ---------------------------------------------------

static const char* TextOf(const ConsoleVariable* v) { return v->string ? v->string : ""; }

static void ExecuteLine() {
  if (COM_Argc() == 0) return;
  const char* name = COM_Argv(0);
  if (ConsoleCommand* command = FindCommand(name)) {
    command->function();
    return;
  }
  if (CommandAlias* alias = FindAlias(name)) {
    if (++com_expansions > com_maxexpansions || PendingBytes() + alias->value.size() > MAXEXPANDEDTEXT) {
      if (!com_expansion_reported)
        CONS_Printf("Alias %s expands too often at once, expansion stopped\n", name);
      com_expansion_reported = true;
      return;
    }
    InsertUnbounded(alias->value);
    return;
  }
  // A profile word with a value sets (and creates) the profile; typed alone
  // it reads like any variable instead of wiping it.
  if (std::strncmp(name, "profile", 7) == 0 && COM_Argc() > 1) {
    PROF_HandleVAR(name, COM_Argv(1));
    return;
  }
  if (ConsoleVariable* variable = CV_FindVar(name)) {
    if (COM_Argc() == 1)
      CONS_Printf("\"%s\" is \"%s\" default is \"%s\"\n", variable->name, TextOf(variable),
                  variable->defaultvalue ? variable->defaultvalue : "");
    else
      CV_Set(variable, COM_Argv(1));
    return;
  }
  if (con_destlines) CONS_Printf("Unknown command '%s'\n", name);
}

void COM_BufExecute() {
  if (com_depth == 0) {
    com_expansions = 0;
    com_execs = 0;
    com_expansion_reported = false;
  }
  ++com_depth;
  for (;;) {
    if (com_wait) {
      --com_wait;
      break;
    }
    if (PendingBytes() == 0) break;
    const std::string line = CutLine();
    if (line.size() > static_cast<size_t>(COM_MAXLINE)) {
      CONS_Printf("Console line of %zu characters is too long, ignored\n", line.size());
      continue;
    }
    TokenizeString(line);
    ExecuteLine();
  }
  --com_depth;
}

// ---- Built-in commands ----------------------------------------------------

static void COM_Alias_f() {
  if (COM_Argc() < 3) {
    CONS_Printf("alias <name> <command>\n");
    return;
  }
  std::string text;
  for (int i = 2; i < COM_Argc(); ++i) {
    text += COM_Argv(i);
    text += ' ';
  }
  text += '\n';
  if (text.size() > static_cast<size_t>(COM_MAXLINE)) {
    CONS_Printf("alias %s: the command is too long\n", COM_Argv(1));
    return;
  }
  com_alias = new CommandAlias{com_alias, COM_Argv(1), std::move(text)};
}

static void COM_Echo_f() {
  for (int i = 1; i < COM_Argc(); ++i) CONS_Printf("%s ", COM_Argv(i));
  CONS_Printf("\n");
}

// Scripts are read outside the zone so that a large one runs whatever the
// zone holds; past this size a file is no script, and reading it whole
// would exhaust the program's memory.
constexpr off_t MAXSCRIPTBYTES = off_t{64} << 20;

// Reads a whole script; false with `why` set when it cannot be run.
static bool ReadScript(const char* path, std::string& text, const char*& why) {
  why = "";
  FILE* file = FIL_OpenRegular(path);
  if (!file) return false;
  struct stat info;
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
    std::fclose(file);
    return false;
  }
  if (info.st_size > MAXSCRIPTBYTES) {
    std::fclose(file);
    why = ": larger than 64 MB";
    return false;
  }
  text.resize(static_cast<size_t>(info.st_size));
  const size_t got = std::fread(text.data(), 1, text.size(), file);
  std::fclose(file);
  return got == text.size();
}

static void COM_Exec_f() {
  if (COM_Argc() != 2) {
    CONS_Printf("exec <filename> : run a script file\n");
    return;
  }
  if (++com_execs > MAXEXECS) {
    CONS_Printf("couldn't execute file %s: too many scripts run at once\n", COM_Argv(1));
    return;
  }
  std::string text;
  const char* why = "";
  if (!ReadScript(COM_Argv(1), text, why)) {
    CONS_Printf("couldn't execute file %s%s\n", COM_Argv(1), why);
    return;
  }
  COM_ExecText(COM_Argv(1), text);
}

void COM_ExecText(const char* name, std::string_view text) {
  CONS_Printf("executing %s\n", name ? name : "");
  // The line end keeps the file's last line apart from the pending text.
  InsertUnbounded("\n");
  InsertUnbounded(text);
}

static void COM_Wait_f() {
  if (COM_Argc() > 1) {
    const int32_t count = TextToInt(COM_Argv(1));
    com_wait = count < 0 ? 0 : count > MAXWAIT ? MAXWAIT : count;
  } else {
    com_wait = 1;
  }
}

// True for an option whose text after its first character begins with
// "short", ignoring case ("-short").
static bool IsShortOption() {
  const char* option = COM_Argv(1);
  return option[0] && g_ascii_strncasecmp(option + 1, "short", 5) == 0;
}

static void COM_CommandList_f() {
  const bool brief = IsShortOption();
  int count = 0;
  for (ConsoleCommand* c = com_commands; c; c = c->next, ++count)
    CONS_Printf(brief ? "%s " : "%s\n", c->name);
  CONS_Printf("\2\nTotal of %i Commands\n", count);
}

static void CV_Help_f();
static void CV_List_f();
static void CV_Toggle_f();

void COM_Init() {
  if (com_initialised) return;
  com_initialised = true;
  com_text.clear();
  com_text.reserve(COM_BUFSIZE);
  com_head = 0;
  COM_AddCommand("alias", COM_Alias_f);
  COM_AddCommand("echo", COM_Echo_f);
  COM_AddCommand("exec", COM_Exec_f);
  COM_AddCommand("wait", COM_Wait_f);
  COM_AddCommand("help", CV_Help_f);
  COM_AddCommand("commandlist", COM_CommandList_f);
  COM_AddCommand("commands", COM_CommandList_f);
  COM_AddCommand("cvarlist", CV_List_f);
  COM_AddCommand("cvars", CV_List_f);
  COM_AddCommand("toggle", CV_Toggle_f);
}

void COM_TestReset() {
  com_text.clear();
  com_head = 0;
  com_wait = 0;
  while (com_alias) {
    CommandAlias* next = com_alias->next;
    delete com_alias;
    com_alias = next;
  }
}

// ---- Quoting --------------------------------------------------------------

bool COM_QuoteText(const char* text, char* out, size_t size) {
  if (!out || size == 0) return false;
  out[0] = '\0';
  if (!text) text = "";
  // Room for the closing quote and the terminator is kept at every step.
  size_t at = 0;
  if (size < 3) return false;
  out[at++] = '"';
  for (const char* p = text; *p; ++p) {
    if (*p == '\n' || *p == '\r' || at + 3 + (*p == '"' || *p == '\\') > size) {
      out[0] = '\0';
      return false;
    }
    if (*p == '"' || *p == '\\') out[at++] = '\\';
    out[at++] = *p;
  }
  out[at++] = '"';
  out[at] = '\0';
  return true;
}

// ---- Console variables ----------------------------------------------------

PossibleValue CV_OnOff[] = {{0, "Off"}, {1, "On"}, {0, nullptr}};
PossibleValue CV_YesNo[] = {{0, "No"}, {1, "Yes"}, {0, nullptr}};
PossibleValue CV_Unsigned[] = {{0, "MIN"}, {999999999, "MAX"}, {0, nullptr}};

static ConsoleVariable* consvar_vars = nullptr;
// The variable whose default is being set by its registration.
static const ConsoleVariable* cv_registering = nullptr;

ConsoleVariable* CV_FindVar(const char* name) {
  if (!name) return nullptr;
  for (ConsoleVariable* v = consvar_vars; v; v = v->next)
    if (std::strcmp(v->name, name) == 0) return v;
  return nullptr;
}

ConsoleVariable* CV_Export() { return consvar_vars; }

const char* CV_CompleteVar(const char* prefix, int n) {
  if (!prefix || !*prefix) return nullptr;
  const size_t length = std::strlen(prefix);
  for (ConsoleVariable* v = consvar_vars; v; v = v->next)
    if (std::strncmp(v->name, prefix, length) == 0 && n-- == 0) return v->name;
  return nullptr;
}

// A range table starts with "MIN"; both setting and stepping use the same
// case rule and the same "MAX" row.
static bool IsRange(const PossibleValue* table) {
  return table && table[0].name && g_ascii_strcasecmp(table[0].name, "MIN") == 0;
}

static const PossibleValue* RangeMax(const ConsoleVariable* v) {
  for (const PossibleValue* row = v->possiblevalues + 1; row->name; ++row)
    if (g_ascii_strcasecmp(row->name, "MAX") == 0) return row;
  I_Error("Bounded cvar \"%s\" without Maximum !", v->name);
}

static void ReplaceText(ConsoleVariable* v, const char* text) {
  char* copy = g_strdup(text);
  g_free(v->string);
  v->string = copy;
}

static void AddLink(ConsoleVariable* to, ConsoleVariable* link) {
  for (int i = 0; i < to->linkcount; ++i)
    if (to->links[i] == link) return;
  to->links = static_cast<ConsoleVariable**>(
      g_realloc(to->links, sizeof(ConsoleVariable*) * static_cast<size_t>(to->linkcount + 1)));
  to->links[to->linkcount++] = link;
}

// Stores value and text in the target and everything kept in step with it.
static void StoreValue(ConsoleVariable* target, int32_t value, const char* text) {
  target->value = value;
  ReplaceText(target, text);
  for (int i = 0; i < target->linkcount; ++i) {
    ConsoleVariable* link = target->links[i];
    link->value = value;
    ReplaceText(link, text);
    link->flags |= CV_MODIFIED;
  }
}

// Sets from text; returns false when the text was refused.
static bool Setvalue(ConsoleVariable* variable, const char* text) {
  ConsoleVariable* target = variable;
  if ((variable->flags & CV_ALIAS) && variable->linkname) {
    target = CV_FindVar(variable->linkname);
    if (!target) return false;
  }
  if (!text) text = "";
  char number[16];
  const PossibleValue* table = target->possiblevalues;
  if (table && IsRange(table)) {
    const int32_t n = TextToInt(text);
    const int32_t min = table[0].value;
    const int32_t max = RangeMax(target)->value;
    if (n < min || n > max) {
      g_snprintf(number, sizeof number, "%d", n < min ? min : max);
      text = number;
    }
  }
  if (table && !IsRange(table)) {
    const PossibleValue* chosen = nullptr;
    for (const PossibleValue* row = table; row->name && !chosen; ++row)
      if (g_ascii_strcasecmp(row->name, text) == 0) chosen = row;
    const int32_t n = TextToInt(text);
    if (!chosen && (n != 0 || std::strcmp(text, "0") == 0))
      for (const PossibleValue* row = table; row->name && !chosen; ++row)
        if (row->value == n) chosen = row;
    if (!chosen) {
      if (cv_registering == target)
        I_Error("Variable %s default value \"%s\" is not a possible value\n", target->name, text);
      CONS_Printf("\"%s\" is not a possible value for \"%s\"\n", text, target->name);
      return false;
    }
    StoreValue(target, chosen->value, chosen->name);
  } else {
    StoreValue(target, (target->flags & CV_FLOAT) ? TextToFixed(text) : TextToInt(text), text);
  }
  const bool deprecated = (variable->flags & CV_DEPRECATED) != 0;
  if ((target->flags & (CV_SHOWMODIF | CV_SHOWMODIFONETIME)) || deprecated) {
    if (deprecated && (variable->flags & CV_ALIAS))
      CONS_Printf("Please use \"%s\" instead of \"%s\", as the latter will be removed.\n",
                  variable->linkname ? variable->linkname : "", variable->name);
    else if (deprecated)
      CONS_Printf("%s is deprecated and will be removed in a future version.\n", variable->name);
    CONS_Printf("%s set to %s\n", target->name, TextOf(target));
    target->flags &= ~static_cast<uint32_t>(CV_SHOWMODIFONETIME);
  }
  target->flags |= CV_MODIFIED;
  if ((target->flags & CV_CALL) && target->func) target->func();
  return true;
}

void CV_Set(ConsoleVariable* variable, const char* value) {
  if (variable) Setvalue(variable, value);
}

void CV_SetValue(ConsoleVariable* variable, int32_t value) {
  char text[16];
  g_snprintf(text, sizeof text, "%d", value);
  CV_Set(variable, text);
}

static uint16_t ComputeNetid(const char* name) {
  static const int primes[16] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53};
  uint32_t sum = 0;
  for (int i = 0; name[i]; ++i)
    sum += static_cast<uint32_t>(static_cast<signed char>(name[i]) * primes[i % 16]);
  return static_cast<uint16_t>(sum & 0xffff);
}

void CV_RegisterVar(ConsoleVariable* variable) {
  if (!variable || !variable->name) return;
  if (CV_FindVar(variable->name)) {
    CONS_Printf("Variable %s is already defined\n", variable->name);
    return;
  }
  if (FindCommand(variable->name)) {
    CONS_Printf("%s is a command name\n", variable->name);
    return;
  }
  if (variable->flags & CV_NETVAR) {
    variable->netid = ComputeNetid(variable->name);
    for (ConsoleVariable* v = consvar_vars; v; v = v->next)
      if (v->netid == variable->netid) I_Error("Variable %s have same netid\n", variable->name);
  }
  if (!(variable->flags & CV_HIDDEN)) {
    variable->next = consvar_vars;
    consvar_vars = variable;
  }
  variable->string = nullptr;
  if ((variable->flags & CV_NOINIT) && !(variable->flags & CV_CALL))
    I_Error("variable %s have CV_NOINIT without CV_CALL\n", variable->name);
  if ((variable->flags & CV_CALL) && !variable->func)
    I_Error("variable %s have cv_call flags whitout func", variable->name);
  if (variable->flags & CV_NOINIT) variable->flags &= ~static_cast<uint32_t>(CV_CALL);
  struct Registering {
    explicit Registering(const ConsoleVariable* v) { cv_registering = v; }
    ~Registering() { cv_registering = nullptr; }
  } registering(variable);
  Setvalue(variable, variable->defaultvalue);
  if (variable->flags & CV_NOINIT) variable->flags |= CV_CALL;
  variable->flags &= ~static_cast<uint32_t>(CV_MODIFIED);
  // Forwarding variables registered earlier follow this one from now on.
  for (ConsoleVariable* q = consvar_vars; q; q = q->next) {
    if (q == variable || !(q->flags & CV_ALIAS) || !q->linkname) continue;
    if (std::strcmp(q->linkname, variable->name) != 0) continue;
    AddLink(variable, q);
    AddLink(q, variable);
    q->value = variable->value;
    ReplaceText(q, TextOf(variable));
  }
}

// Steps the value; a 16.16 variable without a table steps in whole units.
void CV_AddValue(ConsoleVariable* variable, int32_t increment) {
  if (!variable) return;
  const PossibleValue* table = variable->possiblevalues;
  const int64_t v = variable->value;
  if (!table) {
    if (variable->flags & CV_FLOAT) {
      char text[G_ASCII_DTOSTR_BUF_SIZE];
      g_ascii_formatd(text, sizeof text, "%.6g", static_cast<double>(v) / 65536.0 + increment);
      CV_Set(variable, text);
    } else {
      CV_SetValue(variable, static_cast<int32_t>(v + increment));
    }
    return;
  }
  if (IsRange(table)) {
    const int64_t min = table[0].value;
    const int64_t max = RangeMax(variable)->value;
    const int64_t size = max - min + 1;
    int64_t n = v + increment;
    if (size <= 0) return;
    if (n < min) n += size;
    const int64_t stepped = min + (n - min) % size;
    CV_SetValue(variable, static_cast<int32_t>(stepped < INT32_MIN ? INT32_MIN : stepped));
    return;
  }
  int rows = 0;
  int k = -1;
  for (; table[rows].name; ++rows)
    if (table[rows].value == v) k = rows;
  if (k < 0) I_Error("CV_AddValue : current value %d not found in possible value\n", variable->value);
  const int64_t row = ((k + static_cast<int64_t>(increment)) % rows + rows) % rows;
  CV_Set(variable, table[row].name);
}

void CV_SaveVariables(FILE* file) {
  if (!file) return;
  for (ConsoleVariable* v = consvar_vars; v; v = v->next) {
    if (!(v->flags & CV_SAVE) || (v->flags & CV_ALIAS)) continue;
    std::string quoted(2 * std::strlen(TextOf(v)) + 3, '\0');
    if (!COM_QuoteText(TextOf(v), quoted.data(), quoted.size())) {
      CONS_Printf("%s holds a line break and is not saved\n", v->name);
      continue;
    }
    std::fprintf(file, "%s %s\n", v->name, quoted.c_str());
  }
}

// ---- Variable commands ----------------------------------------------------

static void CV_Help_f() {
  if (COM_Argc() < 2) {
    CONS_Printf("\2\nType \"commandlist\" or \"cvarlist\" for more or type help <command or variable>\n");
    return;
  }
  const ConsoleVariable* v = CV_FindVar(COM_Argv(1));
  if (!v) {
    CONS_Printf("No Help for this command/variable\n");
    return;
  }
  CONS_Printf("Variable %s:\n", v->name);
  CONS_Printf("  flags :");
  if (v->flags & CV_SAVE) CONS_Printf("AUTOSAVE ");
  if (v->flags & CV_FLOAT) CONS_Printf("FLOAT ");
  if (v->flags & CV_NETVAR) CONS_Printf("NETVAR ");
  if (v->flags & CV_CALL) CONS_Printf("ACTION ");
  CONS_Printf("\n");
  const PossibleValue* table = v->possiblevalues;
  if (!table) return;
  if (IsRange(table)) {
    CONS_Printf("  range from %d to %d\n", table[0].value, RangeMax(v)->value);
    return;
  }
  CONS_Printf("  possible value :\n");
  for (const PossibleValue* row = table; row->name; ++row)
    CONS_Printf("    %-2d : %s\n", row->value, row->name);
}

static void CV_List_f() {
  const bool brief = IsShortOption();
  int count = 0;
  for (const ConsoleVariable* v = consvar_vars; v; v = v->next, ++count) {
    if (brief) {
      CONS_Printf("%s ", v->name);
      continue;
    }
    const uint32_t f = v->flags;
    char letters[9] = {
        (f & CV_SAVE) ? 'S' : ' ',      (f & CV_CALL) ? 'C' : ' ',
        (f & CV_NETVAR) ? 'N' : ' ',    ' ',
        (f & CV_FLOAT) ? 'F' : ' ',     (f & CV_ALIAS) ? 'A' : ' ',
        (f & CV_DEPRECATED) ? 'D' : ' ', (f & CV_INFO) ? 'I' : ' ',
        '\0'};
    if (f & CV_ALIAS)
      CONS_Printf("%s\t%s >>> %s\n", letters, v->name, v->linkname ? v->linkname : "");
    else
      CONS_Printf("%s\t%s\n", letters, v->name);
  }
  CONS_Printf("\2\nTotal of %i Variables\n", count);
}

static void CV_Toggle_f() {
  if (COM_Argc() != 2 && COM_Argc() != 3) {
    CONS_Printf("Toggle <cvar_name> [-1]\nToggle the value of a cvar\n");
    return;
  }
  ConsoleVariable* v = CV_FindVar(COM_Argv(1));
  if (!v) {
    CONS_Printf("%s is not a cvar\n", COM_Argv(1));
    return;
  }
  v->flags |= CV_SHOWMODIFONETIME;
  CV_AddValue(v, COM_Argc() == 3 ? TextToInt(COM_Argv(2)) : 1);
}
