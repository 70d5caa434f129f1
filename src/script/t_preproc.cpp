/*
 * Turns a script's text into something the parser can jump about in. A first scan blanks comments
 * and files brace pairs in two hash tables of current_script, one keyed by the opening and one by
 * the closing brace. A second scan reads the text as tokens and marks the sections that belong to
 * control statements. preprocess does this for a whole script, while parse_include does it for a
 * temporary copy of a lump, parses the copy and takes its sections out again. scan_origin,
 * scan_labels and include_scanning tell the first scan which kind of text it is in.
 */
#include "script/t_preproc.h"

#include <glib.h>

#include <cstring>
#include <vector>

#include "core/w_wad.h"
#include "core/z_zone.h"
#include "script/t_parse.h"

int include_depth;
char* include_resume;

namespace {

char* scan_origin;     // start of the text being scanned
bool scan_labels;      // whether ':' makes labels in this scan
bool include_scanning;  // the text scanned is an included copy

bool isIdent(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// The slot is the offset from the script's text modulo the slot count, so offset 100 with 32 slots
// gives slot 4. A position in an included copy lies outside that text; the unsigned subtraction
// then wraps but still gives the same slot for the same address. data and sectionslots must not
// change while sections are filed.
int sectionHash(const char* position) {
  if (current_script->sectionslots <= 0) return 0;
  return static_cast<int>((reinterpret_cast<uintptr_t>(position) - reinterpret_cast<uintptr_t>(current_script->data)) %
                          static_cast<uintptr_t>(current_script->sectionslots));
}

// Files a section by its closing brace once that is known.
void setSectionEnd(ScriptSection* s, char* end) {
  s->end = end;
  const int h = sectionHash(end);
  s->endnext = current_script->sectionends[h];
  current_script->sectionends[h] = s;
}

// The last address counts as inside, which takes in the closing zero of a text. Comparing as
// integers allows pointers from unrelated blocks.
bool within(const void* p, const void* first, const void* last) {
  const auto a = reinterpret_cast<uintptr_t>(p);
  return a >= reinterpret_cast<uintptr_t>(first) && a <= reinterpret_cast<uintptr_t>(last);
}

// Puts rover on the innermost brace still open before raising the error. The list must not be
// empty.
void noEndingBrace(const std::vector<ScriptSection*>& open) {
  rover = open.back()->start;
  script_error("section error: no ending brace\n");
}

// The classifying pass over one text.
void dryRun(char* start, char* end) {
  ReaderState saved;
  T_SaveReader(&saved);
  killscript = 0;
  // Grows with the text, because a single statement may take up all of it.
  const size_t size = static_cast<size_t>(end - start) + 2 * T_MAXTOKENS + 16;
  char* const buffer = static_cast<char*>(Z_Malloc(size, PU_STATIC, nullptr));
  tokenbuffer = buffer;
  tokenend = buffer + size;
  parse_start = start;
  parse_end = end;
  rover = start;
  while (within(rover, start, end) && *rover) {
    get_tokens(rover);
    if (killscript) break;
    // Only a statement that comes with a section, has bracetype 0 and begins with a tt_function
    // token can mark it; other sections stay st_empty.
    if (!num_tokens || !current_section || bracetype != 0 || tokentype[0] != tt_function) continue;
    const char* word = tokens[0];
    if (!std::strcmp(word, "if")) current_section->type = st_if;
    else if (!std::strcmp(word, "elseif")) current_section->type = st_elseif;
    else if (!std::strcmp(word, "else")) current_section->type = st_else;
    else if (!std::strcmp(word, "while") || !std::strcmp(word, "for")) {
      current_section->type = st_loop;
      current_section->data = linestart;
    }
  }
  // Taken before the reader is restored and merged in afterwards, so an error in this pass still
  // stops the script and an earlier one is not lost.
  const int failed = killscript;
  Z_Free(buffer);
  T_RestoreReader(&saved);
  killscript |= failed;
}

}  // namespace

// Needs len to be set already, because the size of both tables comes from it. A text of 800
// characters gets SECTIONSLOTS + 100 chains.
void clear_script() {
  // About one chain per eight characters keeps lookups short however many
  // braces a text holds.
  const int32_t slots = SECTIONSLOTS + current_script->len / 8;
  current_script->sectionslots = slots;
  current_script->sections = static_cast<ScriptSection**>(T_LevelAlloc(sizeof(ScriptSection*) * slots));
  current_script->sectionends = static_cast<ScriptSection**>(T_LevelAlloc(sizeof(ScriptSection*) * slots));
  for (ScriptVariable*& v : current_script->variables) v = nullptr;
  for (Script*& c : current_script->children) c = nullptr;
}

ScriptSection* new_section(char* position) {
  // Sections of an included text go with the text; the others live with the
  // level.
  auto* s = static_cast<ScriptSection*>(include_scanning ? Z_Malloc(sizeof(ScriptSection), PU_LEVEL, nullptr)
                                                          : T_LevelAlloc(sizeof(ScriptSection)));
  // The end is filled in by setSectionEnd once the matching brace turns up; until then the section
  // is reachable only through its start.
  s->start = position;
  s->type = st_empty;
  const int h = sectionHash(position);
  s->next = current_script->sections[h];
  current_script->sections[h] = s;
  return s;
}

// Matches the exact address of an opening brace. Before clear_script has made the tables the
// answer is NULL.
ScriptSection* find_section_start(const char* position) {
  if (!current_script->sections) return nullptr;
  for (ScriptSection* s = current_script->sections[sectionHash(position)]; s; s = s->next)
    if (s->start == position) return s;
  return nullptr;
}

ScriptSection* find_section_end(const char* position) {
  if (!current_script->sectionends) return nullptr;
  for (ScriptSection* s = current_script->sectionends[sectionHash(position)]; s; s = s->endnext)
    if (s->end == position) return s;
  return nullptr;
}

// The name is cut at 255 characters. The label's value is the address of its name in the text, not
// of what follows the colon, so it is valid only as long as that text.
ScriptVariable* new_label(char* position) {
  char name[256];
  size_t n = 0;
  for (const char* p = position; *p && *p != ':' && n + 1 < sizeof name; ++p) name[n++] = *p;
  name[n] = 0;
  ScriptVariable* label = new_variable(current_script, name, svt_label);
  label->value.label = position;
  return label;
}

// One pass with a stack of open sections instead of a call per brace, so a
// text of deeply nested braces cannot exhaust the stack.
char* process_find_char(char* p, char c) {
  std::vector<ScriptSection*> open;
  for (;; ++p) {
    // Tested before the switch, so a '}' that is searched for is returned instead of being taken
    // as a stray brace. When c is 0 the end of the text is the match, unless a brace is still
    // open.
    if (*p == c && open.empty()) return p;
    switch (*p) {
      case 0:
        if (!open.empty()) noEndingBrace(open);
        return nullptr;
      // Braces, colons and comment marks inside a string do not count. A backslash takes the next
      // character with it, so \" does not end the string.
      case '"':
        ++p;
        while (*p && *p != '"') {
          if (*p == '\\' && p[1]) ++p;
          ++p;
        }
        // Must leave here, since the loop's ++p would step over the closing zero.
        if (!*p) {
          if (!open.empty()) noEndingBrace(open);
          return nullptr;
        }
        break;
      case '/':
        if (p[1] == '*') {
          char* q = p + 1;
          while (*q && !(q[0] == '*' && q[1] == '/')) ++q;
          if (!*q) {
            for (char* b = p; b < q; ++b) *b = ' ';
            rover = q;
            script_error("script terminated inside comment\n");
            return nullptr;
          }
          // Spaces replace the comment one for one, so positions in the text do not shift. p is
          // left on the final slash and the loop moves past it.
          for (char* b = p; b <= q + 1; ++b) *b = ' ';
          p = q + 1;
        } else if (p[1] == '/') {
          // The line end is kept, and p stops one short of it so that the loop looks at it next;
          // at the end of the text that character is the closing zero.
          char* q = p;
          while (*q && *q != '\n') *q++ = ' ';
          p = q - 1;
        }
        break;
      case ':':
        // Walks back from the colon over identifier characters, no further than the start of the
        // text, to find where the label's name begins.
        if (scan_labels) {
          char* q = p;
          while (q > scan_origin && isIdent(q[-1])) --q;
          new_label(q);
        }
        break;
      case '{': open.push_back(new_section(p)); break;
      case '}':
        // A closing brace with nothing open is passed over without an error.
        if (!open.empty()) {
          setSectionEnd(open.back(), p);
          open.pop_back();
        }
        break;
      default: break;
    }
  }
}

void dry_run_script() { dryRun(current_script->data, current_script->data + current_script->len); }

// The order matters: len sizes the tables in clear_script, the tables must exist before the scan
// files sections, and the dry run marks those sections. current_script is left on this script, so
// a caller in the middle of another one has to save its reader first.
void preprocess(Script* script) {
  current_script = script;
  killscript = 0;
  script->len = static_cast<int32_t>(std::strlen(script->data));
  clear_script();
  scan_origin = script->data;
  scan_labels = script->scriptnum != -1;
  process_find_char(script->data, 0);
  if (!killscript) dry_run_script();
}

void parse_include(const char* name) {
  if (include_depth >= T_MAXINCLUDEDEPTH) {
    script_error("includes nested deeper than %i\n", T_MAXINCLUDEDEPTH);
    return;
  }
  char lumpname[9];
  // Keeps at most eight characters, cut before dots are replaced: "intro.fs" is tried as it is,
  // then as "intro_fs".
  g_strlcpy(lumpname, name, sizeof lumpname);
  int lump = W_CheckNumForName(lumpname);
  if (lump < 0) {
    for (char* p = lumpname; *p; ++p)
      if (*p == '.') *p = '_';
    lump = W_CheckNumForName(lumpname);
  }
  if (lump < 0) {
    script_error("include lump '%s' not found!\n", lumpname);
    return;
  }
  const int length = W_LumpLength(lump);
  // A private copy is needed because the scan writes spaces over comments and relies on a closing
  // zero.
  auto* copy = static_cast<char*>(Z_Malloc(static_cast<size_t>(length) + 10, PU_STATIC, nullptr));
  if (length > 0) W_ReadLump(lump, copy);
  copy[length] = 0;
  // Shorter than the lump if the lump holds a zero byte; the text ends there.
  const size_t len = std::strlen(copy);
  T_ChargeWork(static_cast<int64_t>(len / 64));

  ReaderState saved;
  T_SaveReader(&saved);
  // Only the outermost include records the place, because inside a nested one rover points into a
  // copy that is freed at the end.
  if (include_depth == 0) include_resume = rover;
  ++include_depth;
  char* const origin = scan_origin;
  const bool labels = scan_labels;
  scan_origin = copy;
  scan_labels = false;  // labels of an included text would outlive it

  include_scanning = true;
  process_find_char(copy, 0);
  include_scanning = false;
  if (!killscript) dryRun(copy, copy + len);
  if (!killscript) {
    rover = copy;
    parse_data(copy, copy + len);
  }
  // A wait inside the include sets killscript through T_SaveCurrentScript. Carrying it past the
  // restore makes the including text stop as well.
  const int stopped = killscript;

  // The sections of the copy go with it.
  for (int i = 0; i < current_script->sectionslots; i++) {
    ScriptSection** link = &current_script->sectionends[i];
    while (*link) {
      if (within((*link)->start, copy, copy + len)) *link = (*link)->endnext;
      else link = &(*link)->endnext;
    }
  }
  for (int i = 0; i < current_script->sectionslots; i++) {
    ScriptSection** link = &current_script->sections[i];
    while (*link) {
      ScriptSection* s = *link;
      if (within(s->start, copy, copy + len)) {
        *link = s->next;
        Z_Free(s);
      } else {
        link = &s->next;
      }
    }
  }
  scan_origin = origin;
  scan_labels = labels;
  --include_depth;
  T_RestoreReader(&saved);
  killscript = stopped;
  Z_Free(copy);
}
