/*
 * Reads the script sections of a lump token by token and prints the labels, declarations, blocks
 * and statements it finds to the console; no compiled result is stored. TQS_CompileLump sets the
 * debug flag and calls TQS_IncrementalCompile, which loads the lump for compileText, and an
 * include statement leads back into TQS_IncrementalCompile. The block path, the section switch and
 * the token buffer are static and shared by nested includes. They carry over from one lump to the
 * next unless TQS_ClearScripts is called between them.
 */
#include "script/t_tqs.h"

#include <glib.h>

#include <cstring>
#include <string>

#include "core/console.h"
#include "core/m_argv.h"
#include "core/w_wad.h"
#include "core/z_zone.h"

// Nonzero while the text is under a [scripts] heading; tokens under other headings are passed
// over.
int l_DoCompile;
int l_ScriptDebug;

namespace {

constexpr int BUFSIZE = 512;
constexpr int MAXDEPTH = 255;  // two letters a block in a 512-byte path
constexpr int MAXINCLUDES = 16;

// The path of open blocks, two letters for each: "AAAB" is the second block inside the first
// outermost one.
char Blocks[BUFSIZE];
int Deepness;
// The name the next block opened at this level will get. It has no closing zero.
char LastBlock[2] = {'A', 'A'};
// The value given when each open block was pushed, handed back when it is popped.
int Deeps[MAXDEPTH + 1];
// Nonzero makes compileText take its current token again instead of reading a new one.
int Skip;
// Holds the latest token only; what has to outlast the next call to TQS_TokenData must be copied.
char BeefBuf[BUFSIZE];
// Lumps being compiled at the moment, the outermost one included.
int includes;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Ignores ASCII case. A null first argument compares as different, so the end of the text can be
// passed in unchecked.
bool same(const char* a, const char* b) { return a && !g_ascii_strcasecmp(a, b); }

void debug(const char* format, const char* text) {
  if (l_ScriptDebug) CONS_Printf(format, text);
}

}  // namespace

// Deeps needs no clearing, since nothing in it is read once Deepness is 0.
int TQS_ClearScripts() {
  l_DoCompile = 0;
  std::memset(Blocks, 0, sizeof Blocks);
  Deepness = 0;
  LastBlock[0] = LastBlock[1] = 'A';
  Skip = 0;
  return 1;
}

// Returns the next token in BeefBuf and moves *position past it, or returns NULL at the end of the
// text. The text needs no closing zero, because size bounds every read.
const char* TQS_TokenData(const char* text, size_t size, size_t* position) {
  std::memset(BeefBuf, 0, sizeof BeefBuf);
  size_t p = *position;
  const auto comment = [&] {
    if (p + 1 < size && text[p] == '/' && text[p + 1] == '/')
      while (p < size && text[p] != '\n') ++p;
  };
  // Blanks and line comments can follow each other in any order, so both are skipped until neither
  // is left.
  for (;;) {
    while (p < size && isSpace(text[p])) ++p;
    if (p + 1 < size && text[p] == '/' && text[p + 1] == '/') {
      comment();
      continue;
    }
    break;
  }
  if (p >= size) {
    *position = p;
    return nullptr;
  }
  size_t n = 0;
  const auto keep = [&](char c) {
    // Keeps at most 510 characters, and the cleared buffer supplies the closing zero. The rest of
    // a longer token is still read past, so the next one starts in the right place.
    if (n < BUFSIZE - 2) BeefBuf[n++] = c;
  };
  const char first = text[p];
  // The quotes stay part of the token, which is how compileText tells a string from a word.
  if (first == '"') {
    keep(text[p++]);
    while (p < size) {
      comment();
      if (p >= size) break;
      const char c = text[p++];
      if (c == '\\' && p < size) {
        keep(c);
        keep(text[p++]);
        continue;
      }
      keep(c);
      if (c == '"') break;
    }
  } else if (std::strchr("+-<=>!&|", first)) {
    keep(text[p++]);
    if (p < size) {
      const char c = text[p];
      // Joins two characters only for !=, <=, >= and the doubled &&, ++, --, == and ||. So ">=" is
      // one token, while "+=" and ">>" are two.
      if ((std::strchr("!<>", first) && c == '=') || (std::strchr("&+-=|", first) && c == first)) keep(text[p++]);
    }
  } else if (isDigit(first)) {
    while (p < size && (isDigit(text[p]) || text[p] == '.')) keep(text[p++]);
  } else if (isLetter(first)) {
    while (p < size && (isLetter(text[p]) || isDigit(text[p]) || text[p] == '_')) keep(text[p++]);
  } else {
    keep(text[p++]);
  }
  *position = p;
  return BeefBuf;
}

// Null and empty text fail, so a missing token is refused as well. The size of the number is not
// limited here.
int TQS_ValidUInt(const char* text) {
  if (!text || !*text) return 0;
  for (const char* p = text; *p; ++p)
    if (!isDigit(*p)) return 0;
  return 1;
}

// Reserved words are refused whatever their case. An underscore may follow the first letter but
// cannot begin the name.
int TQS_ValidIdent(const char* text) {
  static const char* const reserved[] = {"const", "else", "elseif", "fixed", "float", "for", "hub",
                                         "if", "int", "mobj", "script", "string", "while"};
  if (!text || !isLetter(*text)) return 0;
  for (const char* word : reserved)
    if (same(text, word)) return 0;
  for (const char* p = text; *p; ++p)
    if (!isLetter(*p) && !isDigit(*p) && *p != '_') return 0;
  return 1;
}

// A positive direction opens a block and returns 0, or -1 when 255 are open. Any other direction
// closes the innermost block and returns the value it was opened with, or 0 when none is open.
int TQS_Deepen(int direction, int value) {
  if (direction > 0) {
    if (Deepness >= MAXDEPTH) return -1;
    const size_t len = std::strlen(Blocks);
    Blocks[len] = LastBlock[0];
    Blocks[len + 1] = LastBlock[1];
    Blocks[len + 2] = 0;
    Deeps[Deepness++] = value;
    // Numbering starts again at AA inside the new block.
    LastBlock[0] = LastBlock[1] = 'A';
    CONS_Printf("%%%% PUSHBLOCK \"%s\"\n", Blocks);
    return 0;
  }
  if (Deepness <= 0) return 0;
  const size_t len = std::strlen(Blocks);
  // The closed block's name plus one becomes the name of its next sibling: AB leads to AC, and AZ
  // to BA.
  LastBlock[0] = Blocks[len - 2];
  LastBlock[1] = static_cast<char>(Blocks[len - 1] + 1);
  if (LastBlock[1] > 'Z') {
    LastBlock[1] = 'A';
    LastBlock[0] = static_cast<char>(LastBlock[0] + 1);
  }
  Blocks[len - 2] = 0;
  CONS_Printf("%%%% POPBLOCK\n");
  return Deeps[--Deepness];
}

// Expects tokens laid end to end, each with its own zero, and an empty one as the end mark, which
// is the form addToken leaves.
void TQD_FillStatement(const char* buffer) {
  int i = 0;
  for (const char* p = buffer; *p; p += std::strlen(p) + 1) CONS_Printf("> %i: %s\n", i++, p);
}

namespace {

// Appends a token to a statement buffer of tokens one after another; false
// when it does not fit.
bool addToken(char* buffer, size_t* used, const char* token) {
  const size_t len = std::strlen(token);
  // The two extra bytes are the token's zero and the empty token that ends the list. A token of
  // 510 characters just fits an empty buffer; on refusal the buffer is unchanged.
  if (*used + len + 2 > BUFSIZE) return false;
  std::memcpy(buffer + *used, token, len + 1);
  *used += len + 1;
  buffer[*used] = 0;
  return true;
}

int compileText(const char* text, size_t size);

int includeLump(const char* quoted) {
  std::string name(quoted);
  if (!name.empty() && name.front() == '"') name.erase(0, 1);
  if (!name.empty() && name.back() == '"') name.pop_back();
  if (name.size() > 512) name.resize(512);
  debug("TQSD: Including \"%s\".\n", name.c_str());
  char lumpname[9];
  g_strlcpy(lumpname, name.c_str(), sizeof lumpname);
  int lump = W_CheckNumForName(lumpname);
  if (lump < 0) {
    debug("%s", "TQSD: Lump does not exist, performing 's/\\./_/g'\n");
    for (char* p = lumpname; *p; ++p)
      if (*p == '.') *p = '_';
    lump = W_CheckNumForName(lumpname);
  }
  // The outermost lump counts too, so includes can go 15 deep below it. Without the limit a lump
  // that includes itself would recurse without end.
  if (lump < 0 || includes >= MAXINCLUDES || !TQS_IncrementalCompile(lump)) {
    debug("%s", "TQSD: Include failed.\n");
    return 0;
  }
  return 1;
}

int compileText(const char* text, size_t size) {
  size_t pos = 0;
  std::string current;
  // Keeps a copy of the token in current, for Skip and for messages. At the end of the text
  // current becomes empty and NULL is returned.
  const auto next = [&]() -> const char* {
    const char* t = TQS_TokenData(text, size, &pos);
    current = t ? t : "";
    return t;
  };
  const char* tok = nullptr;
  char statement[BUFSIZE];
  for (;;) {
    if (Skip) {
      Skip = 0;
      tok = current.c_str();
    } else if (!(tok = next())) {
      break;
    }
    // A copy, because later calls of next overwrite both the token buffer and current.
    std::string word = tok;
    // A heading turns compiling on for "scripts" in any case and off for other names; the
    // remaining tokens up to the "]" are ignored.
    if (word == "[") {
      tok = next();
      l_DoCompile = same(tok, "scripts") ? 1 : 0;
      while (tok && std::strcmp(tok, "]")) tok = next();
      if (!tok) break;
      continue;
    }
    if (!l_DoCompile) continue;
    if (same(word.c_str(), "include")) {
      tok = next();
      if (!tok || std::strcmp(tok, "(")) {
        debug("TQSD: Expected '(' after include (got \"%s\").\n", current.c_str());
        return 0;
      }
      tok = next();
      if (!tok || tok[0] != '"') {
        debug("TQSD: Expected string constant in include (got \"%s\").\n", current.c_str());
        return 0;
      }
      // Copied before the closing tokens are read, since they overwrite the buffer.
      const std::string name = tok;
      tok = next();
      if (!tok || std::strcmp(tok, ")")) {
        debug("TQSD: Expected ')' after include (got \"%s\").\n", current.c_str());
        return 0;
      }
      tok = next();
      if (!tok || std::strcmp(tok, ";")) {
        debug("TQSD: Expected ';' after include (got \"%s\").\n", current.c_str());
        return 0;
      }
      // The tokenizer's buffer is shared: keep this text's place.
      const std::string saved = current;
      // The result is not used: an include that fails is reported in debug mode and this text goes
      // on.
      includeLump(name.c_str());
      current = saved;
      continue;
    }
    if (same(word.c_str(), "script")) {
      tok = next();
      if (!TQS_ValidUInt(tok)) {
        debug("TQSD: Invalid script id \"%s\".\n", current.c_str());
        return 0;
      }
      // Keeps the low 16 bits and prints them as four hex digits, so script 300 becomes
      // _SCRIPT_012C.
      CONS_Printf("%%%% LABEL \"_SCRIPT_%04X\"\n", static_cast<unsigned>(std::strtoul(tok, nullptr, 10) & 0xFFFF));
      continue;
    }
    if (same(word.c_str(), "int") || same(word.c_str(), "fixed") || same(word.c_str(), "string") ||
        same(word.c_str(), "mobj") || same(word.c_str(), "const") || same(word.c_str(), "float")) {
      tok = next();
      if (!TQS_ValidIdent(tok)) {
        debug("TQSD: Invalid identifier name \"%s\".\n", current.c_str());
        return 0;
      }
      CONS_Printf("%%%% DECL \"%s\", \"_%s_%s\"\n", word.c_str(), Blocks, tok);
      // The name is read again as the start of a statement: "int x = 5;" prints a declaration of x
      // and then the statement x, =, 5.
      Skip = 1;
      continue;
    }
    if (word == "{" || word == "}") {
      if (TQS_Deepen(word == "{" ? 1 : -1, 0) < 0) {
        debug("TQSD: Blocks nested deeper than %s.\n", "255");
        return 0;
      }
      continue;
    }
    if (same(word.c_str(), "if") || same(word.c_str(), "elseif") || same(word.c_str(), "else")) {
      if (TQS_Deepen(1, 0) < 0) {
        debug("TQSD: Blocks nested deeper than %s.\n", "255");
        return 0;
      }
      CONS_Printf("%%%% LABEL \"_%s_BEGINIF\"\n", Blocks);
      if (same(word.c_str(), "else")) {
        // An else has no condition: what follows is its block.
        tok = next();
        if (!tok) break;
        if (std::strcmp(tok, "(")) {
          // The token read to look for "(" belongs to the else's block, so it is handed back to
          // the main loop.
          Skip = 1;
          continue;
        }
      } else {
        do tok = next();
        while (tok && std::strcmp(tok, "("));
        if (!tok) break;
      }
      size_t used = 0;
      statement[0] = 0;
      // Gathers the condition up to its ")". An inner "(" or a full buffer ends it early, and the
      // token it stopped at is then read again by the main loop.
      while ((tok = next()) && std::strcmp(tok, ")")) {
        if (!addToken(statement, &used, tok)) break;
        if (!std::strcmp(tok, "(")) break;
      }
      TQD_FillStatement(statement);
      CONS_Printf("? %s\n", current.c_str());
      CONS_Printf("%%%% LABEL \"_%s_BEGINIF\"\n", Blocks);
      CONS_Printf("%%%% IF \"_%s\"\n", "");
      if (!tok) break;
      Skip = 1;
      continue;
    }
    if (same(word.c_str(), "for") || same(word.c_str(), "while")) {
      CONS_Printf("%%%% LABEL \"_%s\"\n", Blocks);
      continue;
    }
    // A plain statement up to its ';'; what does not fit the buffer is
    // passed over.
    size_t used = 0;
    statement[0] = 0;
    bool fits = addToken(statement, &used, word.c_str());
    // Goes on reading after the buffer is full so that the next statement starts behind the ";". A
    // lone ";" is a statement by itself and reads no further.
    while (std::strcmp(current.c_str(), ";") && (tok = next()) && std::strcmp(tok, ";"))
      if (fits) fits = addToken(statement, &used, tok);
    TQD_FillStatement(statement);
    if (!tok) break;
  }
  if (l_ScriptDebug) CONS_Printf("\n");
  return 1;
}

}  // namespace

int TQS_IncrementalCompile(int lump) {
  if (l_ScriptDebug) CONS_Printf("TQSD: Incremental compile %i.\n", lump);
  // A negative lump number or an empty lump gives an empty text, which compiles to success.
  const int size = lump >= 0 ? W_LumpLength(lump) : 0;
  std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) W_ReadLump(lump, text.data());
  // Raised around the compile whatever its result, so that includeLump sees the true depth.
  ++includes;
  const int ok = compileText(text.data(), text.size());
  --includes;
  return ok;
}

int TQS_CompileLump(int lump) {
  // Set only for the outermost lump; included ones go through TQS_IncrementalCompile and keep the
  // setting.
  l_ScriptDebug = M_CheckParm("-tqsdebug") ? 1 : 0;
  if (l_ScriptDebug) CONS_Printf("TQS_CompileLump: Debugging %i.\n", lump);
  return TQS_IncrementalCompile(lump);
}
