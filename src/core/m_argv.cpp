#include "core/m_argv.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <glib.h>

#include "core/command.h"
#include "core/console.h"
#include "platform/i_system.h"
#include "core/m_misc.h"

int myargc = 0;
char** myargv = nullptr;

// Index of the word last matched or handed out; 0 after a failed search.
static int found = 0;

int M_CheckParm(const char* check) {
  found = 0;
  if (!check || myargc <= 1 || !myargv) return 0;
  for (int i = 1; i < myargc; ++i) {
    if (myargv[i] && g_ascii_strcasecmp(check, myargv[i]) == 0) {
      found = i;
      return i;
    }
  }
  return 0;
}

static bool IsOptionWord(const char* word) { return word[0] == '-' || word[0] == '+'; }

bool M_IsNextParm() {
  return found >= 1 && found + 1 < myargc && myargv[found + 1] && !IsOptionWord(myargv[found + 1]);
}

const char* M_GetNextParm() {
  if (!M_IsNextParm()) return nullptr;
  return myargv[++found];
}

// ---- Response files -------------------------------------------------------

// Splits the file text into words in place: a word runs to the next byte of
// code 32 or less, or, when it starts with a double quote, to the next
// double quote (or the end). `text` ends with an extra NUL.
static void SplitWords(char* text, size_t size, const char* filename, std::vector<char*>& words) {
  size_t i = 0;
  auto blank = [&](size_t k) { return static_cast<unsigned char>(text[k]) <= ' '; };
  while (i < size && blank(i)) ++i;
  while (i < size) {
    char* start;
    if (text[i] == '"') {
      start = text + ++i;
      while (i < size && text[i] != '"') ++i;
    } else {
      start = text + i;
      while (i < size && !blank(i)) ++i;
    }
    text[i] = '\0';  // the closing quote, the separator or the extra byte
    if (words.size() >= static_cast<size_t>(MAXARGVS))
      I_Error("Response file %s holds more than %d words", filename, MAXARGVS);
    words.push_back(start);
    ++i;
    while (i < size && blank(i)) ++i;
  }
}

void M_FindResponseFile() {
  if (myargc <= 1 || !myargv) return;
  int at = 1;
  while (at < myargc && (!myargv[at] || myargv[at][0] != '@')) ++at;
  if (at >= myargc) return;

  const char* filename = myargv[at] + 1;
  FILE* file = FIL_OpenRegular(filename);
  if (!file && errno == EINVAL) I_Error("Response file %s is not a regular file", filename);
  if (!file) I_Error("\nResponse file %s not found !", filename);
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    I_Error("Response file %s cannot be read", filename);
  }
  if (size > MAXRESPONSEBYTES) {
    std::fclose(file);
    I_Error("Response file %s is larger than %ld bytes", filename, MAXRESPONSEBYTES);
  }
  CONS_Printf("Found response file %s!\n", filename);
  // One byte more than the file, so a last word that ends the file ends in
  // a NUL.
  std::vector<char> text(static_cast<size_t>(size) + 1, '\0');
  const size_t got = std::fread(text.data(), 1, static_cast<size_t>(size), file);
  std::fclose(file);
  if (got != static_cast<size_t>(size)) I_Error("Response file %s cannot be read", filename);

  std::vector<char*> found_words;
  SplitWords(text.data(), got, filename, found_words);
  std::vector<std::string> words;
  words.emplace_back(myargv[0] ? myargv[0] : "");
  for (char* w : found_words) words.emplace_back(w);
  for (int i = at + 1; i < myargc; ++i) {
    if (words.size() >= static_cast<size_t>(MAXARGVS))
      I_Error("Response file %s and the command line hold more than %d words", filename, MAXARGVS);
    words.emplace_back(myargv[i] ? myargv[i] : "");
  }

  // The new command line lives for the whole run.
  static std::vector<std::string> storage;
  static std::vector<char*> argv;
  storage = std::move(words);
  argv.clear();
  for (std::string& w : storage) argv.push_back(w.data());
  argv.push_back(nullptr);
  myargv = argv.data();
  myargc = static_cast<int>(storage.size());

  CONS_Printf("%d command-line args:\n", myargc);
  for (int i = 1; i < myargc; ++i) CONS_Printf("%s\n", myargv[i]);
}

// ---- "+" words --------------------------------------------------------------

void M_PushSpecialParameters() {
  if (!myargv) return;
  int i = 1;
  while (i < myargc) {
    const char* word = myargv[i];
    if (!word || word[0] != '+') {
      ++i;
      continue;
    }
    std::string line = word + 1;
    ++i;
    if (i < myargc && myargv[i] && !IsOptionWord(myargv[i])) {
      std::string words;
      for (; i < myargc && myargv[i] && !IsOptionWord(myargv[i]); ++i) {
        if (!words.empty()) words += ' ';
        words += myargv[i];
      }
      std::string quoted(2 * words.size() + 3, '\0');
      if (!COM_QuoteText(words.c_str(), quoted.data(), quoted.size())) {
        CONS_Printf("The command line words of %s cannot be queued\n", word);
        continue;
      }
      line += ' ';
      line += quoted.c_str();
    }
    if (line.size() > static_cast<size_t>(COM_MAXLINE)) {
      CONS_Printf("The command line words of %s are too long, ignored\n", word);
      continue;
    }
    line += '\n';
    COM_BufAddText(line.c_str());
  }
}
