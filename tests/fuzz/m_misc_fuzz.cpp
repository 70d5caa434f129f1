// A configuration file of any content as the start-up reads it: its text
// executed through the command buffer as "exec" puts it there, its variable
// settings and key bindings applied, then saved and executed again. Nothing
// may crash, read out of bounds, hang or stop the program. The files
// themselves (choosing the one "-config" names, reading it, saving) are
// gone through once before the first input.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/command.h"
#include "core/console.h"
#include "game/g_input.h"
#include "platform/i_system.h"
#include "core/m_argv.h"
#include "core/m_misc.h"
#include "core/z_zone.h"
#include "scratch.h"

namespace {

void Abort(const char* message) {
  std::fprintf(stderr, "fatal error on a configuration file: %s\n", message);
  std::abort();
}

PossibleValue range[] = {{0, "MIN"}, {100, "MAX"}, {0, nullptr}};
PossibleValue named[] = {{0, "Off"}, {1, "Low"}, {2, "High"}, {0, nullptr}};
ConsoleVariable cv_mf_name = {"mf_name", "player", CV_SAVE, nullptr, nullptr};
ConsoleVariable cv_mf_range = {"mf_range", "50", CV_SAVE, range, nullptr};
ConsoleVariable cv_mf_named = {"mf_named", "Low", CV_SAVE, named, nullptr};
ConsoleVariable cv_mf_float = {"mf_float", "1.5", CV_SAVE | CV_FLOAT, nullptr, nullptr};
ConsoleVariable cv_mf_onoff = {"mf_onoff", "On", CV_SAVE, CV_OnOff, nullptr};
ConsoleVariable cv_mf_yesno = {"mf_yesno", "No", CV_SAVE, CV_YesNo, nullptr};

std::string dir, path, saved;
// The lines of the configuration saved before any input.
std::unordered_set<std::string> baseLines;

std::string ReadAll(const std::string& file) {
  std::string text;
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return text;
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, n);
  std::fclose(f);
  return text;
}

// What M_SaveConfig would write, kept in memory.
std::string Saved() {
  char* bytes = nullptr;
  size_t length = 0;
  FILE* f = open_memstream(&bytes, &length);
  if (!f) std::abort();
  const bool written = M_WriteConfig(f);
  if (std::fclose(f) != 0 || !written) std::abort();
  std::string text(bytes, length);
  std::free(bytes);
  return text;
}

std::vector<char*> argv;

bool Init() {
  std::freopen("/dev/null", "w", stdout);
  I_SetErrorHook(Abort);
  l_MainZone = ZP_NewZone(16u << 20);
  COM_Init();
  // A self-calling alias ends after 256 rounds instead of 4096 (the command
  // tests end one at the game's own limit): the same lines, a sixteenth of
  // the repetition.
  com_maxexpansions = 256;
  for (ConsoleVariable* v : {&cv_mf_name, &cv_mf_range, &cv_mf_named, &cv_mf_float, &cv_mf_onoff, &cv_mf_yesno})
    CV_RegisterVar(v);
  for (const char* name : {"setcontrol1", "setcontrol2", "setcontrol3", "setcontrol4"})
    COM_AddCommand(name, Command_Setcontrol_f);
  path = fuzzscratch::file("given.cfg");
  saved = fuzzscratch::file("saved.cfg");
  dir = fuzzscratch::dir();
  setenv("HOME", dir.c_str(), 1);
  static std::string words[] = {"prog", "-config", path};
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return true;
}

void Run() {
  for (int pass = 0; pass < 8; ++pass) COM_BufExecute();
  COM_TestReset();
}

// Calls `take` with each line of the text, its end of line included.
template <typename Take>
void splitLines(const std::string& text, Take take) {
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    take(text.substr(at, end - at));
    at = end;
  }
}

// Every saved line is a plain setting whose effect depends on its text
// alone, so a line that the configuration saved before any input holds
// too (and that read back to itself then, checked here once) sets what is
// already set: reading back only the other lines is the same check. This
// first round goes through the files, as the program reads and saves them;
// the inputs' rounds read and write the same texts in memory.
void SaveBaseLines() {
  if (!fuzzscratch::write(path, "", 0)) std::abort();
  myargc = static_cast<int>(argv.size()) - 1;
  myargv = argv.data();
  M_FirstLoadConfig();
  Run();
  myargc = 0;
  myargv = nullptr;
  M_SaveConfig(saved.c_str());
  const std::string base = ReadAll(saved);
  if (base != Saved()) {
    std::fprintf(stderr, "the saved configuration file differs from the written text\n");
    std::abort();
  }
  COM_BufAddText(("exec " + saved + "\n").c_str());
  Run();
  if (Saved() != base) {
    std::fprintf(stderr, "the first saved configuration reads back differently\n");
    std::abort();
  }
  splitLines(base, [](const std::string& line) { baseLines.insert(line); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Init();
  (void)ready;
  static const bool based = (SaveBaseLines(), true);
  (void)based;
  // "exec" would read other files of the machine: keep it out of the text.
  std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t at = 0; (at = text.find("exec", at)) != std::string::npos;) text[at] = 'E';
  // As the start-up reads the file "-config" names.
  G_Controldefault();
  COM_ExecText(path.c_str(), text);
  Run();
  // What was read is written back, and reading that gives the same file.
  const std::string written = Saved();
  std::string differing;
  splitLines(written, [&](const std::string& line) {
    if (!baseLines.count(line)) differing += line;
  });
  COM_ExecText(saved.c_str(), differing);
  Run();
  if (written != Saved()) {
    std::fprintf(stderr, "a saved configuration reads back differently\n");
    std::abort();
  }
  return 0;
}
