// Level information and level scripts from a map's marker lump: the input
// is the marker's text. The level is set up, its scripts preprocessed and
// run with a statement budget, children started and waits resumed. A
// malformed text may end in a fatal error, never in a crash or a hang. The
// budget is lowered to 5,000 statements a run: a runaway input ends the
// same way after a fiftieth of the work (the script tests end one at the
// game's own budget).
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/command.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "game/d_main.h"
#include "mapwriter.h"
#include "platform/i_system.h"
#include "play/p_setup.h"
#include "script/t_parse.h"
#include "script/t_script.h"
#include "scratch.h"

namespace {

struct Fatal {};

[[noreturn]] void throwFatal(const char*) { throw Fatal{}; }

std::string archivePath;

wadwriter::Archive resources() {
  wadwriter::Archive a;
  wadwriter::addTextures(a, {"WALL", "SKY1"}, 8, 8);
  a.marker("F_START");
  for (const char* f : {"FLOOR", "CEIL", "F_SKY1"}) a.add(f, wadwriter::makeFlat(4, 8));
  a.marker("F_END");
  a.add("INC", "int inc = 1; wait(1);");
  return a;
}

wadwriter::Map room() {
  wadwriter::Map m;
  const int s = m.addSector({0, 128, "FLOOR", "CEIL", 160, 0, 3});
  m.addRect(s, 0, 0, 256, 256);
  m.addThing(64, 64, 2035);
  m.addThing(192, 192, 2014);
  return m;
}

// The archive, laid out once with the marker's text last among the lumps'
// data: an input only changes the header's directory offset, the text and
// the marker's size in the directory, and is written over the same open
// file in one call.
struct Layout {
  wadwriter::Bytes head;       // header and the data before the text
  wadwriter::Bytes directory;  // the directory after it
  size_t markerEntry = 0;      // offset of the marker's entry in `directory`
};

const Layout& layout() {
  static const Layout made = [] {
    wadwriter::Archive a = resources();
    wadwriter::addMapLumps(a, "MAP01", wadwriter::buildMapLumps(room()));
    Layout l;
    wadwriter::Bytes data;
    std::vector<uint32_t> offsets;
    for (const wadwriter::Lump& lump : a.lumps) {
      offsets.push_back(static_cast<uint32_t>(12 + data.size()));
      if (lump.name != "MAP01") data.insert(data.end(), lump.data.begin(), lump.data.end());
    }
    const uint32_t text = static_cast<uint32_t>(12 + data.size());
    l.head = {'P', 'W', 'A', 'D'};
    wadwriter::put32(l.head, static_cast<int64_t>(a.lumps.size()));
    wadwriter::put32(l.head, 0);  // the directory offset, set per input
    l.head.insert(l.head.end(), data.begin(), data.end());
    for (size_t i = 0; i < a.lumps.size(); i++) {
      const bool marker = a.lumps[i].name == "MAP01";
      if (marker) l.markerEntry = l.directory.size();
      wadwriter::put32(l.directory, marker ? text : offsets[i]);
      wadwriter::put32(l.directory, marker ? 0 : static_cast<int64_t>(a.lumps[i].data.size()));
      wadwriter::putName8(l.directory, a.lumps[i].name);
    }
    return l;
  }();
  return made;
}

void put32At(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Writes the archive with `text` as the marker's lump.
bool writeArchive(const uint8_t* text, size_t size) {
  static fuzzscratch::RewrittenFile file;
  static wadwriter::Bytes head, directory;
  const Layout& l = layout();
  if (head.empty()) {
    head = l.head;
    directory = l.directory;
  }
  put32At(&head[8], static_cast<uint32_t>(head.size() + size));
  put32At(&directory[l.markerEntry + 4], static_cast<uint32_t>(size));
  iovec parts[3] = {{head.data(), head.size()}, {const_cast<uint8_t*>(text), size}, {directory.data(), directory.size()}};
  return file.put(archivePath, parts, 3);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzscratch::discardStandardOutput();
  I_SetErrorHook(throwFatal);
  Z_Init();
  gamemode = 2;
  COM_Init();
  T_Init();
  T_AddCommands();
  statement_budget = 5000;
  archivePath = fuzzscratch::file("level.wad");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!writeArchive(data, size)) return 0;
  W_Shutdown();
  COM_TestReset();
  try {
    if (P_SetupLevel(1, 1, 0, archivePath.c_str())) {
      for (int n = 0; n < 4; n++) T_RunScript(n);
      for (int tic = 0; tic < 40; tic++) T_DelayedScripts();
    }
  } catch (const Fatal&) {
  }
  COM_TestReset();
  return 0;
}
