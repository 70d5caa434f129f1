// Patch text of any content applied to the game tables. Nothing may crash,
// read or write out of bounds, hang or stop the program; the numeric tables
// and names are put back after each input so that every input starts from
// the same tables.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/sounds.h"
#include "game/m_cheat.h"
#include "platform/i_system.h"
#include "play/dehacked.h"
#include "play/info.h"

namespace {

void Abort(const char* message) {
  std::fprintf(stderr, "fatal error on a patch: %s\n", message);
  std::abort();
}

struct Snapshot {
  std::vector<MapObjectInfo> things{mobjinfo, mobjinfo + NUMMOBJTYPES};
  std::vector<StateDef> frames{states, states + NUMSTATES};
  std::vector<WeaponInfo> w1{wpnlev1info, wpnlev1info + 9}, w2{wpnlev2info, wpnlev2info + 9};
  std::vector<char*> sprites{sprnames, sprnames + NUMSPRITES};
  std::vector<std::string> spritetexts, soundtexts;
  std::vector<SfxInfo> sounds{S_sfx, S_sfx + NUMSFX};
  Snapshot() {
    for (int i = 0; i < NUMSPRITES; ++i) spritetexts.emplace_back(sprnames[i]);
    for (int i = 0; i < NUMFIXEDSFX; ++i) soundtexts.emplace_back(S_sfx[i].name ? S_sfx[i].name : "");
  }
  void restore() const {
    std::copy(things.begin(), things.end(), mobjinfo);
    std::copy(frames.begin(), frames.end(), states);
    std::copy(w1.begin(), w1.end(), wpnlev1info);
    std::copy(w2.begin(), w2.end(), wpnlev2info);
    std::copy(sprites.begin(), sprites.end(), sprnames);
    for (int i = 0; i < NUMSPRITES; ++i) std::strcpy(sprnames[i], spritetexts[i].c_str());
    std::copy(sounds.begin(), sounds.end(), S_sfx);
    for (int i = 1; i < NUMFIXEDSFX; ++i) std::strcpy(S_sfx[i].name, soundtexts[i].c_str());
  }
};

const Snapshot* Init() {
  std::freopen("/dev/null", "w", stdout);
  I_SetErrorHook(Abort);
  cht_Init();
  return new Snapshot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Snapshot* snapshot = Init();
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  DehackedBuffer buffer{text.data(), text.data(), size};
  DEH_LoadDehackedFile(&buffer);
  snapshot->restore();
  return 0;
}
