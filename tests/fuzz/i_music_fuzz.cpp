// MUS scores of any content through the MUS player, fed into a MIDI driver
// that checks every message: a status byte, data bytes of 7 bits, lengths
// of 0 to 3. Also MIDI files of any content through the check that guards
// the library's reader. Nothing may crash, read out of bounds or hang.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/z_zone.h"
#include "platform/i_music.h"
#include "platform/i_system.h"

namespace {

void Abort(const char* message) {
  std::fprintf(stderr, "fatal error on music data: %s\n", message);
  std::abort();
}

int messages = 0;

void checkMessage(MusicDriver*, uint32_t message, int length) {
  if (length < 1 || length > 3) std::abort();
  if (!(message & 0x80)) std::abort();
  if (length >= 2 && (message >> 8 & 0x80)) std::abort();
  if (length == 3 && (message >> 16 & 0x80)) std::abort();
  if (length < 3 && (message >> 16 & 0xff)) std::abort();
  ++messages;
}

MusicDriver checker = {"Checking MIDI", "checkmidi", 1u << MUSTYPE_MIDI, 1, 100,
                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, checkMessage, nullptr, nullptr, 0};

bool Init() {
  std::freopen("/dev/null", "w", stdout);
  I_SetErrorHook(Abort);
  l_MainZone = ZP_NewZone(4u << 20);
  if (I_AddMusicDriver(&checker) != 1 || I_MUS2MID_Init(&l_MUS2MIDDriver) != 1) std::abort();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Init();
  (void)ready;
  (void)I_CheckMidiData(data, size);
  (void)I_DetectMusicType(data, size);
  const int32_t handle = I_MUS2MID_Play(&l_MUS2MIDDriver, data, size, 1);
  if (handle == 0) return 0;
  // Four seconds of program time in steps of one to three tics, with a
  // pause and a stall on the way.
  const uint64_t start = 1000 + (size & 0xff);
  uint64_t tic = start;
  for (int step = 0; step < 48; ++step) {
    if (step == 16) I_MUS2MID_Pause(&l_MUS2MIDDriver, handle);
    if (step == 20) I_MUS2MID_Resume(&l_MUS2MIDDriver, handle);
    tic += step == 32 ? 200 : 1 + (step % 3);
    I_MUS2MID_Update(&l_MUS2MIDDriver, tic);
  }
  I_MUS2MID_Stop(&l_MUS2MIDDriver, handle);
  return 0;
}
