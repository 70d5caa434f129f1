// Console text of any kind through the command buffer: line cutting,
// tokenizing, aliases, waits and variable setting. Nothing may crash, read
// out of bounds, hang or stop the program.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/command.h"
#include "core/z_zone.h"
#include "core/console.h"
#include "platform/i_system.h"

namespace {

void Abort(const char* message) {
  std::fprintf(stderr, "fatal error on console input: %s\n", message);
  std::abort();
}

void Check() {
  // Every argument can be read, and out-of-range ones are empty.
  for (int i = -1; i <= COM_Argc(); ++i) (void)std::string(COM_Argv(i));
  if (COM_Argc() > MAX_ARGS) std::abort();
}

PossibleValue range[] = {{-5, "MIN"}, {5, "MAX"}, {0, nullptr}};
PossibleValue named[] = {{0, "Zero"}, {3, "Three"}, {-7, "Minus"}, {0, nullptr}};
ConsoleVariable cv_f_plain = {"f_plain", "0", CV_SAVE, nullptr, nullptr};
ConsoleVariable cv_f_range = {"f_range", "0", CV_SAVE, range, nullptr};
ConsoleVariable cv_f_named = {"f_named", "Zero", CV_SAVE, named, nullptr};
ConsoleVariable cv_f_float = {"f_float", "0.5", CV_FLOAT, nullptr, nullptr};
ConsoleVariable cv_f_onoff = {"f_onoff", "On", CV_SHOWMODIF, CV_OnOff, nullptr};
ConsoleVariable cv_f_old = {"f_old", "0", CV_ALIAS | CV_DEPRECATED, nullptr, nullptr, "f_range"};

bool Init() {
  std::freopen("/dev/null", "w", stdout);
  I_SetErrorHook(Abort);
  // Console lines may create profiles, which live in the zone as they do
  // in the program.
  if (!l_MainZone) l_MainZone = ZP_NewZone(16u << 20);
  COM_Init();
  COM_AddCommand("check", Check);
  for (ConsoleVariable* v : {&cv_f_plain, &cv_f_range, &cv_f_named, &cv_f_float, &cv_f_onoff, &cv_f_old})
    CV_RegisterVar(v);
  con_destlines = 1;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Init();
  (void)ready;
  // The first byte picks how the text is queued; "exec" is not reachable
  // from here (it would read files of the machine).
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  for (size_t at = 0; (at = text.find("exec", at)) != std::string::npos;) text[at] = 'E';
  if (data[0] & 1)
    COM_BufInsertText(text.c_str());
  else
    COM_BufAddText(text.c_str());
  COM_BufAddText("check\n");
  for (int pass = 0; pass < 8; ++pass) COM_BufExecute();
  COM_TestReset();
  return 0;
}
