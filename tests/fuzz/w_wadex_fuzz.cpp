// Damaged archives through the extended layer: the input is the whole file.
// Loading must refuse it or give entries that can all be found by name and
// cached within their size; nothing may be left in the zone afterwards.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/i_system.h"
#include "core/w_wadex.h"
#include "core/z_zone.h"
#include "scratch.h"

namespace {

void Trap(const char* message) {
  fprintf(stderr, "unexpected fatal error: %s\n", message);
  abort();
}


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzzscratch::file("given.wad");
  if (!l_MainZone) {
    l_MainZone = ZP_NewZone(64u << 20);
    WX_Init();
  }
  I_SetErrorHook(Trap);
  if (!fuzzscratch::write(path, data, size)) return 0;

  if (WXWad* wad = WX_LoadWAD(path.c_str())) {
    WX_VirtualPushPop(wad, 0, 1);
    WXEntry* end = WX_GetNumEntry(wad, -2);
    for (WXEntry* e = WX_GetNumEntry(wad, 0); e && e != end; e = WX_RoveEntry(e, 1)) {
      if (e->offset + static_cast<uint64_t>(e->size) > wad->size && e->size) abort();
      WXEntry* found = WX_EntryForName(nullptr, e->name, 0);
      if (!found || found->hash != e->hash) abort();
      const auto* bytes = static_cast<const uint8_t*>(WX_CacheEntry(e));
      if (!bytes) abort();
      volatile uint8_t sink = e->size ? bytes[e->size - 1] : 0;
      (void)sink;
      WX_UseEntry(e, 0);
    }
    WX_ClearUnused();
    WX_UnLoadWAD(wad);
  }
  if (l_FirstWAD || l_FirstVWAD) abort();
  if (l_MainZone->freeunits != l_MainZone->totalunits) abort();  // something leaked
  return 0;
}
