// Command lines of any words through the start-up's option readers: the
// developer map, the added files, the start map and skill, and the game
// options queued as console lines. Nothing may crash, read out of bounds,
// overrun the start-up file list or stop the program.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <glib.h>

#include "core/command.h"
#include "core/z_zone.h"
#include "core/console.h"
#include "game/d_main.h"
#include "game/g_game.h"
#include "platform/i_system.h"
#include "core/m_argv.h"

namespace {

void Abort(const char* message) {
  std::fprintf(stderr, "fatal error on a command line: %s\n", message);
  std::abort();
}

bool Init() {
  std::freopen("/dev/null", "w", stdout);
  I_SetErrorHook(Abort);
  // Console lines of the command line may create profiles, which live in
  // the zone as they do in the program.
  l_MainZone = ZP_NewZone(16u << 20);
  COM_Init();
  return true;
}

void ClearFiles() {
  for (char*& name : startupwadfiles) {
    g_free(name);
    name = nullptr;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Init();
  (void)ready;
  if (size == 0) return 0;
  // The first byte picks the game mode (numbered maps or episodes), the
  // rest is the command line, one word per line.
  static const int32_t c_Modes[] = {shareware, registered, commercial, retail};
  gamemode = c_Modes[data[0] & 3];
  std::vector<std::string> words = {"prog"};
  std::string word;
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == '\n') {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  words.push_back(word);
  if (words.size() > static_cast<size_t>(MAXARGVS)) return 0;
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  myargc = static_cast<int>(words.size());
  myargv = argv.data();

  D_AddDevMap();
  D_AddStartupFiles();
  D_ReadStartMap();
  D_QueueGameOptions();
  COM_BufExecute();
  COM_TestReset();

  if (gameskill < 0 || gameskill > 4) std::abort();
  if (startupwadfiles[MAX_STARTUP_FILES]) std::abort();
  for (const char* name : startupwadfiles)
    if (name) (void)std::strlen(name);
  ClearFiles();
  myargc = 0;
  myargv = nullptr;
  return 0;
}
