// Binding lines as a configuration file holds them, of any content: every
// key bound must exist, and the lines the writer makes of the result must
// read back to the same bindings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/command.h"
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
  COM_Init();
  G_InitKeys();
  CV_RegisterVar(&cv_controlperkey);
  for (const char* name : {"setcontrol1", "setcontrol2", "setcontrol3", "setcontrol4"})
    COM_AddCommand(name, Command_Setcontrol_f);
  return true;
}

void checkBound() {
  for (auto& player : gamecontrol)
    for (auto& control : player)
      for (int key : control) {
        if (key < 0 || key >= NUMKEYS) std::abort();
        if (G_KeyStringtoNum(G_KeynumToString(key)) != key) std::abort();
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
  // cannot take a key away again.
  int before[MAXLOCALPLAYERS][num_gamecontrols][2];
  std::memcpy(before, gamecontrol, sizeof before);
  const std::string lines = savedLines();
  CV_Set(&cv_controlperkey, "Several");
  std::memset(gamecontrol, 0, sizeof gamecontrol);
  COM_BufAddText(lines.c_str());
  for (int pass = 0; pass < 8; ++pass) COM_BufExecute();
  COM_TestReset();
  for (int p = 0; p < MAXLOCALPLAYERS; p++)
    for (int c = 1; c < num_gamecontrols; c++)
      if (std::memcmp(before[p][c], gamecontrol[p][c], sizeof before[p][c])) std::abort();
  return 0;
}
