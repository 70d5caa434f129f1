// Response files of any content, then the "+" words of the command line
// they give. A bad file may be refused with a fatal error; nothing may
// crash, read out of bounds or hang.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/command.h"
#include "core/z_zone.h"
#include "core/console.h"
#include "platform/i_system.h"
#include "core/m_argv.h"
#include "scratch.h"

namespace {

struct Refused {};
void Throw(const char*) { throw Refused{}; }

std::string path;

void Record() {
  for (int i = 0; i < COM_Argc(); ++i) (void)std::strlen(COM_Argv(i));
}

bool Init() {
  std::freopen("/dev/null", "w", stdout);
  I_SetErrorHook(Throw);
  // Console lines may create profiles, which live in the zone as they do
  // in the program.
  if (!l_MainZone) l_MainZone = ZP_NewZone(16u << 20);
  COM_Init();
  COM_AddCommand("map", Record);
  COM_AddCommand("name", Record);
  path = fuzzscratch::file("given.rsp");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Init();
  (void)ready;
  if (!fuzzscratch::write(path, data, size)) std::abort();

  std::string at = "@" + path;
  std::string words[] = {"prog", "-before", at, "+name", "after", "x"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  myargc = static_cast<int>(argv.size()) - 1;
  myargv = argv.data();
  try {
    M_FindResponseFile();
  } catch (const Refused&) {
    myargc = 0;
    myargv = nullptr;
    return 0;
  }
  if (myargc < 1 || myargc > MAXARGVS) std::abort();
  for (int i = 0; i < myargc; ++i) (void)std::strlen(myargv[i]);
  M_PushSpecialParameters();
  COM_BufExecute();
  COM_TestReset();
  myargc = 0;
  myargv = nullptr;
  return 0;
}
