// Binding lines as a configuration file holds them, of any content: every
// key bound must exist, and the lines the writer makes of the result must
// read back to the same bindings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

#include "core/command.h"
#include "core/z_zone.h"
#include "game/d_netcmd.h"
#include "game/g_input.h"
#include "platform/i_system.h"

namespace {

void Abort(const char* message) {
  std::fprintf(stderr, "fatal error on binding lines: %s\n", message);
  std::abort();
}

bool Init() {
  std::freopen("/dev/null", "w", stdout);
  I_SetErrorHook(Abort);
  // Console lines may create profiles, which live in the zone as they do
  // in the program.
  if (!l_MainZone) l_MainZone = ZP_NewZone(16u << 20);
  COM_Init();
  G_InitKeys();
  CV_RegisterVar(&cv_controlperkey);
  for (const char* name : {"setcontrol1", "setcontrol2", "setcontrol3", "setcontrol4"})
    COM_AddCommand(name, Command_Setcontrol_f);
  return true;
}

void checkBound() {
  // A key's name reads back to it or not whatever the input: each key
  // number is checked once per run.
  static bool named[NUMKEYS];
  for (auto& player : gamecontrol)
    for (auto& control : player)
      for (int key : control) {
        if (key < 0 || key >= NUMKEYS) std::abort();
        if (named[key]) continue;
        if (G_KeyStringtoNum(G_KeynumToString(key)) != key) std::abort();
        named[key] = true;
      }
}

std::string savedLines() {
  char* text = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&text, &size);
  G_SaveKeySetting(f);
  std::fclose(f);
  std::string lines(text, size);
  std::free(text);
  return lines;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Init();
  (void)ready;
  if (size == 0) return 0;
  // The first byte chooses one or several controls per key.
  CV_Set(&cv_controlperkey, (data[0] & 1) ? "Several" : "One");
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  for (size_t at = 0; (at = text.find("exec", at)) != std::string::npos;) text[at] = 'E';
  (void)G_KeyStringtoNum(text.c_str());

  G_Controldefault();
  COM_BufAddText(text.c_str());
  COM_BufAddText("\n");
  for (int pass = 0; pass < 8; ++pass) COM_BufExecute();
  COM_TestReset();
  checkBound();

  // Read back with several controls per key, so the order of the lines
  // cannot take a key away again. Each line sets one control whole, and the
  // lines of the default bindings read back to them (checked on the first
  // input), so only the lines that differ from those are read back, over
  // the defaults.
  int before[MAXLOCALPLAYERS][num_gamecontrols][2];
  std::memcpy(before, gamecontrol, sizeof before);
  const std::string lines = savedLines();
  static const std::string defaults = [] {
    G_Controldefault();
    return savedLines();
  }();
  static const std::unordered_set<std::string> defaultLines = [] {
    std::unordered_set<std::string> set;
    splitLines(defaults, [&](const std::string& line) { set.insert(line); });
    return set;
  }();
  std::string changed;
  splitLines(lines, [&](const std::string& line) {
    if (!defaultLines.count(line)) changed += line;
  });
  static bool defaultsChecked = false;
  CV_Set(&cv_controlperkey, "Several");
  if (!defaultsChecked) {
    // The defaults' own lines, read over no bindings, give the defaults.
    std::memset(gamecontrol, 0, sizeof gamecontrol);
    COM_BufAddText(defaults.c_str());
    for (int pass = 0; pass < 8; ++pass) COM_BufExecute();
    COM_TestReset();
    int read[MAXLOCALPLAYERS][num_gamecontrols][2];
    std::memcpy(read, gamecontrol, sizeof read);
    G_Controldefault();
    if (std::memcmp(read, gamecontrol, sizeof read)) std::abort();
    defaultsChecked = true;
  }
  G_Controldefault();
  COM_BufAddText(changed.c_str());
  for (int pass = 0; pass < 8; ++pass) COM_BufExecute();
  COM_TestReset();
  for (int p = 0; p < MAXLOCALPLAYERS; p++)
    for (int c = 1; c < num_gamecontrols; c++)
      if (std::memcmp(before[p][c], gamecontrol[p][c], sizeof before[p][c])) std::abort();
  return 0;
}
