#include "game/d_vdf.h"

#include <cstring>
#include <string>

#include <glib.h>

#include "core/command.h"
#include "core/console.h"
#include "core/m_argv.h"
#include "core/m_misc.h"
#include "core/z_zone.h"
#include "game/d_main.h"
#include "game/d_player.h"
#include "game/g_game.h"
#include "platform/i_system.h"
#include "platform/i_util.h"
#include "play/info.h"
#include "play/p_mobj.h"
#include "play/p_specials.h"
#include "play/p_tick.h"
#include "render/r_main.h"

int32_t demoplayback = 0;
int32_t singledemo = 0;
int32_t nodrawers = 0;
int32_t timingdemo = 0;
Tic demostarttime = 0;
FILE* DemoFile = nullptr;
uint8_t* demobuffer = nullptr;
bool demorecording = false;

uint8_t demoversion = 200;
int32_t tarvsupport = 1;
int32_t variable_friction = 1;

// ---- The compatibility version ---------------------------------------------------

namespace {

constexpr int BLOODROW = MT_BLOOD;
constexpr int SMOKESTATES[] = {S_ROCKET, S_SKULL_ATK3, S_SKULL_ATK4};

// What the table rows were last set for, so that a call for the version
// already in force writes nothing a patch may have changed. The initial
// blood row is the current engine's; the smoke trails are not installed
// until the first call.
bool bloodIsClassic = false;
int smokeInstalled = -1;  // -1 never set, 0 off, 1 on

}  // namespace

int G_Downgrade(int version) {
  if (version < 109) return 0;

  const bool classicBlood = version <= 129;
  if (classicBlood != bloodIsClassic) {
    MapObjectInfo& blood = mobjinfo[BLOODROW];
    blood.radius = classicBlood ? 20 * FRACUNIT : 3 * FRACUNIT;
    blood.height = classicBlood ? 16 * FRACUNIT : 0;
    blood.flags = classicBlood ? static_cast<int32_t>(MF_NOBLOCKMAP) : 0;
    bloodIsClassic = classicBlood;
  }

  const int smoke = version > 124 ? 1 : 0;
  if (smoke != smokeInstalled) {
    for (const int s : SMOKESTATES) {
      StateAction& action = states[s].action;
      if (smoke) {
        // The first installation leaves a state a patch gave an action alone.
        if (smokeInstalled == 0 || action.empty()) action = StateAction(A_SmokeTrailer);
      } else if (action.acp1 == A_SmokeTrailer) {
        action = StateAction();
      }
    }
    smokeInstalled = smoke;
  }

  if (version != demoversion) {
    if (version == 109) {
      for (int i = 0; i < 4; ++i) {
        players[i].skincolor = i;
        players[i].classicswitch = 1;
      }
    }
    if (version >= 109 && version <= 111)
      for (Player& p : players) p.autoaim = 1;
  }

  tarvsupport = allow_pushers = variable_friction = version > 128 ? 1 : 0;
  demoversion = static_cast<uint8_t>(version);
  return 1;
}

// ---- Demo files ----------------------------------------------------------------------

namespace {

bool fileExists(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

void putU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

void VDF_DEMO_PrepareRecording(const char* name) {
  if (DemoFile) VDF_DEMO_EndRecording();
  // The path is built whole, never cut, and the counter ends: a long name
  // can neither make every candidate the same nor search for ever.
  std::string path = std::string(name) + ".vdf";
  for (int counter = 0; fileExists(path); ++counter) {
    if (counter > 999) {
      CONS_Printf("G_RecordDemo: no free demo file name for \"%s\"\n", name);
      return;
    }
    path = std::string(name) + va("-%03i.vdf", counter);
  }
  DemoFile = std::fopen(path.c_str(), "wb");
  if (!DemoFile) CONS_Printf("G_RecordDemo: could not open \"%s\" for writing\n", path.c_str());
}

int VDF_DEMO_StartRecording() {
  if (!DemoFile) return 1;
  uint8_t block[208] = {};
  putU32(block, 0xDEADBEEFu);
  // The sizes of the types the header describes, as the format lists them.
  const uint32_t sizes[10] = {2, 4, 4, 4, 4, 8, 2, 4, 8, 16};
  for (int i = 0; i < 10; ++i) putU32(block + 4 + 4 * i, sizes[i]);
  g_snprintf(reinterpret_cast<char*>(block + 44), 32, "GCC %i.%i", __GNUC__, __GNUC_MINOR__);
  block[76] = 200;
  block[77] = 1;
  block[78] = 0;
  block[79] = 'a';
  g_snprintf(reinterpret_cast<char*>(block + 80), 32, "%s", "Roasted Parsnip");
  g_snprintf(reinterpret_cast<char*>(block + 112), 32, "%s", VANTOR_WEBADDRESS);
  g_snprintf(reinterpret_cast<char*>(block + 144), 32, "%s", __DATE__);
  g_snprintf(reinterpret_cast<char*>(block + 176), 32, "%s", __TIME__);

  uint8_t header[12] = {'V', 'D', 'F', '8', 0, 0, 0, 0};
  putU32(header + 8, sizeof block);
  const bool ok = std::fwrite(header, sizeof header, 1, DemoFile) == 1 &&
                  std::fwrite(block, sizeof block, 1, DemoFile) == 1 && std::fflush(DemoFile) == 0;
  if (!ok) CONS_Printf("G_BeginRecording: could not write the demo file\n");
  return 0;
}

int VDF_DEMO_EndRecording() {
  if (!DemoFile) return 1;
  std::fclose(DemoFile);
  DemoFile = nullptr;
  return 0;
}

void G_RecordDemo(const char* name) {
  VDF_DEMO_PrepareRecording(name);
  if (DemoFile) demorecording = true;
}

void G_BeginRecording() { VDF_DEMO_StartRecording(); }

void G_WriteDemoTiccmd() {}

// ---- Playing and timing ----------------------------------------------------------

void G_DeferedPlayDemo(const char* name) {
  COM_BufAddText("playdemo \"");
  COM_BufAddText(name);
  COM_BufAddText("\"\n");
}

// Nothing is played. A pending level exit is left as it is.
void G_DoPlayDemo() {}

void G_TimeDemo(const char* name) {
  if (cv_splitscreen.value)
    for (int i = 0; i < 4; ++i) consoleplayer[i] = displayplayer[i] = i;
  nodrawers = M_CheckParm("-nodraw") ? 1 : 0;
  timingdemo = 1;
  singletics = 1;
  framecount = 0;
  demostarttime = I_GetTime();
  G_DeferedPlayDemo(name);
}

void G_StopDemo() {
  if (demobuffer) {
    Z_Free(demobuffer);
    demobuffer = nullptr;
  }
  demoplayback = timingdemo = singletics = 0;
  G_Downgrade(200);
  wipegamestate = gamestate = GS_NULL;
}

int G_CheckDemoStatus() {
  if (timingdemo) {
    const Tic t = I_GetTime() - demostarttime;
    if (t == 0) return 1;
    G_StopDemo();
    timingdemo = 0;
    const double seconds = static_cast<double>(t) / 35.0;
    const double fps = static_cast<double>(framecount) * 35.0 / static_cast<double>(t);
    CONS_Printf("timed %i gametics in %i realtics\n%f secondes, %f avg fps\n", static_cast<int>(leveltime),
                static_cast<int>(t), seconds, fps);
    D_AdvanceDemo();
    return 1;
  }
  if (demoplayback) {
    if (singledemo) I_Quit();
    G_StopDemo();
    D_AdvanceDemo();
    return 1;
  }
  if (demorecording) VDF_DEMO_EndRecording();
  return 0;
}
