/*
 * Turns lump names into playable songs and routes them to drivers. I_InitMusic registers the MIDI
 * driver before the MUS player, because the latter looks up a MIDI driver to send its messages to.
 * I_RegisterSong detects the format, picks a driver and keeps either the cached lump or a
 * temporary file; I_PlaySong hands that to the driver. MIDI files then play inside the library,
 * while MUS scores advance only through I_UpdateMusic, which reads the events that have fallen
 * due. The song and driver arrays are shared by all of this, and an exit hook releases what is
 * left.
 */
#include "platform/i_music.h"

#include <fcntl.h>
#include <unistd.h>

#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/console.h"
#include "core/w_wadex.h"
#include "core/z_zone.h"
#include "game/d_clisrv.h"
#include "platform/i_system.h"
#include "platform/i_util.h"

#include <allegro.h>

// The name of the library's sound settings file beside the program.
constexpr const char* SOUND_CONFIG = "vantor-sound.cfg";

MusicDriver** l_MusicDrivers = nullptr;
int l_NumMusicDrivers = 0;
LocalSong* l_LocalSongs = nullptr;
int l_NumLocalSongs = 0;

namespace {

// Handles only count upwards, so a forgotten song's handle does not come to mean a newer song in
// the same slot. 0 is kept for "no song".
int32_t nextSongHandle = 2;
// Keeps the exit hook single when music is shut down and started again.
bool exitHookAdded = false;

// Data for a driver that reads files go to a file of their own in the
// temporary directory, removed when the song is forgotten or at exit.
char* writeTemporary(const void* data, size_t size) {
  // TMPDIR is read each time: the library's own reading is fixed at first use.
  const char* tmp = std::getenv("TMPDIR");
  // mkstemp replaces the six X characters in place, so after the call this string holds the real
  // file name.
  std::string path = std::string(tmp && tmp[0] ? tmp : g_get_tmp_dir()) + "/vnXXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) return nullptr;
  const auto* p = static_cast<const uint8_t*>(data);
  // write may take fewer bytes than asked, so the loop goes on from where it stopped. An error or
  // a write of nothing removes the partial file.
  for (size_t left = size; left > 0;) {
    const ssize_t n = write(fd, p, left);
    if (n <= 0) {
      close(fd);
      unlink(path.c_str());
      return nullptr;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // Some write errors are reported only at close, so a failure here also discards the file.
  if (close(fd) != 0) {
    unlink(path.c_str());
    return nullptr;
  }
  // The caller owns the copied path; it ends up in LocalSong::path, and I_UnRegisterSong deletes
  // the file and frees the string.
  return Z_StrDup(path.c_str(), PU_STATIC, nullptr);
}

// Free slots have handle 0, so without the first test a lookup of 0 would return an empty slot
// whose driver is null.
LocalSong* findSong(int handle) {
  if (handle == 0) return nullptr;
  for (int i = 0; i < l_NumLocalSongs; ++i)
    if (l_LocalSongs[i].handle == handle) return &l_LocalSongs[i];
  return nullptr;
}

// Unregistering clears a slot but does not move or shrink the array, so the loop may go on by
// index.
void forgetAllSongs() {
  for (int i = 0; i < l_NumLocalSongs; ++i)
    if (l_LocalSongs[i].handle) I_UnRegisterSong(l_LocalSongs[i].handle);
}

// Declared early because the exit hook needs it, while its body needs the MIDI driver's types
// further down.
void releaseLibraryMusic();

// At exit: the temporary files go, and the library's objects are freed
// before it shuts down.
void musicAtExit() {
  // Songs go first, since unregistering calls their drivers' Stop, which must happen while the
  // library's sound is still installed.
  forgetAllSongs();
  releaseLibraryMusic();
}

}  // namespace

// ---------------------------------------------------------------------------
// The registry

int I_AddMusicDriver(MusicDriver* driver) {
  if (!driver) return 0;
  // Init runs before the list is touched, so a refusing driver leaves no trace in it. Success runs
  // after the driver has its slot.
  if (driver->Init && !driver->Init(driver)) return 0;
  int slot = -1;
  // Picks the lowest empty slot; the array grows by one only when there is none.
  for (int i = 0; i < l_NumMusicDrivers; ++i)
    if (!l_MusicDrivers[i]) slot = slot < 0 ? i : slot;
  if (slot < 0) {
    Z_ResizeArray(reinterpret_cast<void**>(&l_MusicDrivers), sizeof(MusicDriver*), l_NumMusicDrivers,
                  l_NumMusicDrivers + 1);
    slot = l_NumMusicDrivers++;
  }
  l_MusicDrivers[slot] = driver;
  if (driver->Success) driver->Success(driver);
  return 1;
}

int I_RemoveMusicDriver(MusicDriver*) { return 0; }

MusicDriver* I_FindMusicDriver(int type) {
  // The type is used as a shift count on a 32-bit value, where anything outside 0 to 31 would be
  // undefined.
  if (type < 0 || type > 31) return nullptr;
  MusicDriver* best = nullptr;
  for (int i = 0; i < l_NumMusicDrivers; ++i) {
    MusicDriver* d = l_MusicDrivers[i];
    if (!d || !(d->types & (1u << type))) continue;
    // The strict comparison keeps the earlier driver on a tie. Only the low byte counts: a
    // priority of 0x101 compares as 1 and loses to 50.
    if (!best || (d->priority & 0xff) > (best->priority & 0xff)) best = d;
  }
  return best;
}

int I_InitMusic() {
  if (!exitHookAdded) {
    exitHookAdded = true;
    I_AddExitFunc(musicAtExit);
  }
  // Must come before the MUS player is added: I_MUS2MID_Init refuses when no MIDI driver is in the
  // list yet.
  if (!I_MusicDriverInit()) CONS_Printf("I_InitMusic: Failed to add interface specific drivers.\n");
  if (!I_AddMusicDriver(&l_MUS2MIDDriver))
    CONS_Printf("I_InitMusic: Failed to add the MUS2MID driver, you will not hear MUS music.\n");
  for (int i = 0; i < l_NumMusicDrivers; ++i)
    if (l_MusicDrivers[i]) return 1;
  return 0;
}

void I_ShutdownMusic() {
  // Songs hold pointers to their drivers and call them when unregistered, so they go before the
  // driver list. The sound library itself stays installed until exit, and a later I_InitMusic
  // reuses it.
  forgetAllSongs();
  Z_Free(l_LocalSongs);
  l_LocalSongs = nullptr;
  l_NumLocalSongs = 0;
  for (int i = 0; i < l_NumMusicDrivers; ++i)
    if (!l_MusicDrivers[i]) CONS_Printf("I_ShutdownMusic: Failed to remove driver.\n");
  Z_Free(l_MusicDrivers);
  l_MusicDrivers = nullptr;
  l_NumMusicDrivers = 0;
}

void I_UpdateMusic() {
  for (int i = 0; i < l_NumMusicDrivers; ++i) {
    MusicDriver* d = l_MusicDrivers[i];
    if (d && d->Update) d->Update(d, g_ProgramTic);
  }
}

void I_SetMusicVolume(int) {}

// Judges by the first four bytes only; nothing past them is checked here. Null data and data of
// three bytes or fewer are unknown.
int I_DetectMusicType(const void* data, size_t size) {
  const auto* b = static_cast<const uint8_t*>(data);
  if (!b || size <= 3) return MUSTYPE_UNKNOWN;
  if (devparm && size >= 4)
    CONS_Printf("I_DetectMusicType: Magic \"%c%c%c%c\".\n", g_ascii_isprint(b[0]) ? b[0] : '?',
                g_ascii_isprint(b[1]) ? b[1] : '?', g_ascii_isprint(b[2]) ? b[2] : '?',
                g_ascii_isprint(b[3]) ? b[3] : '?');
  if (size >= 4 && std::memcmp(b, "MUS\x1a", 4) == 0) return MUSTYPE_MUS;
  if (size >= 4 && std::memcmp(b, "MThd", 4) == 0) return MUSTYPE_MIDI;
  return MUSTYPE_UNKNOWN;
}

namespace {

// Bounds-checked reading of a MIDI file's chunks and track events.
struct MidiReader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  // Compares against what is left instead of adding to the position, so a huge n cannot wrap
  // around and pass.
  bool has(size_t n) const { return at <= size && size - at >= n; }
  // Reads a big-endian number without a check of its own; the caller must have made sure of four
  // bytes, as with has().
  uint32_t be32() {
    const uint32_t v = uint32_t{data[at]} << 24 | uint32_t{data[at + 1]} << 16 | uint32_t{data[at + 2]} << 8 | data[at + 3];
    at += 4;
    return v;
  }
  // A variable-length number; false when it runs past `end` or is too long.
  bool varlen(size_t end, uint32_t& out) {
    out = 0;
    // Seven bits come from each byte, and a set high bit means more follow. The bytes 0x81 0x48
    // give 1 * 128 + 72 = 200. Four bytes is the longest a MIDI file allows, so the value fits 28
    // bits.
    for (int i = 0; i < 4; ++i) {
      if (at >= end) return false;
      const uint8_t b = data[at++];
      out = out << 7 | (b & 0x7f);
      if (!(b & 0x80)) return true;
    }
    return false;
  }
};

// Walks one track event by event without keeping anything, and returns null only when the end
// event finishes exactly at the chunk's end. The caller guarantees that end lies inside the data,
// so every check here is against end alone.
const char* checkTrack(MidiReader& r, size_t end) {
  uint8_t running = 0;
  while (r.at < end) {
    uint32_t delta;
    if (!r.varlen(end, delta)) return "a track event runs past its track";
    if (r.at >= end) return "a track event runs past its track";
    uint8_t status = r.data[r.at];
    // A byte without the high bit is already the first data byte of an event that reuses the last
    // channel status. It is therefore not consumed here, and counts among the data bytes below.
    if (status & 0x80) {
      ++r.at;
    } else if (running) {
      status = running;
    } else {
      return "a track has data without a status";
    }
    if (status == 0xff) {
      if (r.at >= end) return "a track event runs past its track";
      const uint8_t type = r.data[r.at++];
      uint32_t length;
      // r.at never exceeds end here, so the subtraction cannot wrap; adding the length to the
      // position first could.
      if (!r.varlen(end, length) || length > end - r.at) return "a track event runs past its track";
      r.at += length;
      // 0x2f is the end-of-track event. It must be empty and be the last thing in the chunk.
      if (type == 0x2f) return r.at == end && length == 0 ? nullptr : "a track goes on after its end event";
      // Meta and system exclusive events cancel running status, so the next event must carry its
      // own status byte.
      running = 0;
    } else if (status == 0xf0 || status == 0xf7) {
      uint32_t length;
      if (!r.varlen(end, length) || length > end - r.at) return "a track event runs past its track";
      r.at += length;
      running = 0;
    } else if (status >= 0xf0) {
      return "a track holds a system message a file cannot hold";
    } else {
      // Program change (0xc0) and channel pressure (0xd0) carry one data byte, the other channel
      // messages two.
      const size_t n = (status & 0xf0) == 0xc0 || (status & 0xf0) == 0xd0 ? 1 : 2;
      if (end - r.at < n) return "a track event runs past its track";
      r.at += n;
      running = status;
    }
  }
  return "a track does not end with its end event";
}

}  // namespace

const char* I_CheckMidiData(const uint8_t* data, size_t size) {
  MidiReader r{data, size};
  // 14 bytes are the 8-byte chunk head plus the 6-byte smallest header, which also makes the reads
  // of bytes 10 and 11 valid.
  if (!r.has(14) || std::memcmp(data, "MThd", 4) != 0) return "the header is missing or short";
  r.at = 4;
  const uint32_t headerLength = r.be32();
  // size is at least 14 here, so size - 8 cannot wrap.
  if (headerLength < 6 || headerLength > size - 8) return "the header is missing or short";
  const int tracks = data[10] << 8 | data[11];
  // The stated header length is honoured, so a longer header is skipped whole; the usual length of
  // 6 puts the first chunk at 14.
  r.at = 8 + headerLength;
  int found = 0;
  while (found < tracks) {
    if (!r.has(8)) return "it holds fewer tracks than its header says";
    const bool track = std::memcmp(data + r.at, "MTrk", 4) == 0;
    r.at += 4;
    const uint32_t length = r.be32();
    if (length > size - r.at) return "a chunk runs past the end of the data";
    const size_t end = r.at + length;
    // Chunks of other kinds are stepped over and not counted as tracks. Whatever follows the last
    // announced track is not looked at.
    if (track) {
      if (const char* why = checkTrack(r, end)) return why;
      ++found;
    }
    r.at = end;
  }
  return nullptr;
}

int I_RegisterSong(const char* lumpname) {
  if (!lumpname) return 0;
  WXEntry* entry = WX_EntryForName(nullptr, lumpname, 0);
  if (!entry) return 0;
  // Songs are matched by entry, not by name, so two lookups that reach the same entry share one
  // slot and one handle.
  for (int i = 0; i < l_NumLocalSongs; ++i)
    if (l_LocalSongs[i].handle && l_LocalSongs[i].entry == entry) return l_LocalSongs[i].handle;

  const int32_t handle = nextSongHandle++;
  const size_t size = WX_GetEntrySize(entry);
  // From here on each failure path has to give the cached entry back with WX_UseEntry.
  void* data = WX_CacheEntry(entry);
  if (!data) {
    // Nothing was cached, so there is no reference to give back.
    CONS_Printf("I_RegisterSong: %s could not be read\n", lumpname);
    return 0;
  }
  const int type = I_DetectMusicType(data, size);
  MusicDriver* driver = I_FindMusicDriver(type);
  if (!driver) {
    CONS_Printf("I_RegisterSong: Song format is not supported (Type = %i)!\n", type);
    WX_UseEntry(entry, 0);
    return 0;
  }
  // Checked before the data reaches a driver, so a malformed file is refused here and not left to
  // the library's loader.
  if (type == MUSTYPE_MIDI) {
    if (const char* why = I_CheckMidiData(static_cast<const uint8_t*>(data), size)) {
      CONS_Printf("I_RegisterSong: %s is refused: %s\n", lumpname, why);
      WX_UseEntry(entry, 0);
      return 0;
    }
  }
  char* path = nullptr;
  if (driver->external) {
    if (devparm) CONS_Printf("I_RegisterSong: Driver \"%s\" requires external files.\n", driver->name);
    // The driver will read the file, so the cached entry is given back at once, whether or not the
    // writing worked. From then on data is null and path identifies the song.
    path = writeTemporary(data, size);
    WX_UseEntry(entry, 0);
    data = nullptr;
    if (!path) {
      CONS_Printf("I_RegisterSong: Failed to file to disk!\n");
      return 0;
    }
  }
  int slot = -1;
  for (int i = 0; i < l_NumLocalSongs && slot < 0; ++i)
    if (!l_LocalSongs[i].handle) slot = i;
  if (slot < 0) {
    Z_ResizeArray(reinterpret_cast<void**>(&l_LocalSongs), sizeof(LocalSong), l_NumLocalSongs, l_NumLocalSongs + 1);
    slot = l_NumLocalSongs++;
  }
  // Taken only after a possible resize, which may move the array and would leave an earlier
  // reference dangling.
  LocalSong& s = l_LocalSongs[slot];
  s = LocalSong{};
  s.type = type;
  s.handle = handle;
  s.driver = driver;
  s.entry = entry;
  s.size = size;
  s.data = data;
  s.path = path;
  return handle;
}

void I_PlaySong(int handle, int looping) {
  LocalSong* s = findSong(handle);
  // A song already playing is left alone and does not start over.
  if (!s || s->playing) return;
  // Only one song sounds at a time; the others are stopped through their own drivers before this
  // one starts.
  for (int i = 0; i < l_NumLocalSongs; ++i)
    if (l_LocalSongs[i].handle && l_LocalSongs[i].playing) I_StopSong(l_LocalSongs[i].handle);
  if (!s->driver->Play) return;
  // External drivers get the temporary file's path, the others the cached lump, which must stay
  // cached while it plays.
  const void* what = s->driver->external ? static_cast<const void*>(s->path) : s->data;
  s->driverhandle = s->driver->Play(s->driver, what, s->size, looping);
  // Only a song the driver took counts as playing.
  s->playing = s->driverhandle != 0;
}

void I_PauseSong(int handle) {
  LocalSong* s = findSong(handle);
  if (s && s->playing && s->driver->Pause) s->driver->Pause(s->driver, s->driverhandle);
}

void I_ResumeSong(int handle) {
  LocalSong* s = findSong(handle);
  if (s && s->playing && s->driver->Resume) s->driver->Resume(s->driver, s->driverhandle);
}

void I_StopSong(int handle) {
  LocalSong* s = findSong(handle);
  if (!s || !s->playing) return;
  // A driver without Stop still has its song marked as not playing.
  if (s->driver->Stop) s->driver->Stop(s->driver, s->driverhandle);
  s->playing = 0;
}

void I_UnRegisterSong(int handle) {
  LocalSong* s = findSong(handle);
  if (!s) return;
  // Stop comes before the release: the MUS player reads straight from the cached lump, and a file
  // should not vanish under its player.
  if (s->driver->Stop) s->driver->Stop(s->driver, s->driverhandle);
  if (!s->driver->external && s->data) WX_UseEntry(s->entry, 0);
  if (s->path) {
    unlink(s->path);
    Z_Free(s->path);
  }
  *s = LocalSong{};
}

// ---------------------------------------------------------------------------
// The MUS player

MusicDriver l_MUS2MIDDriver = {
    "Vantor MUS2MID", "mustomid", 1u << MUSTYPE_MUS, 0, 50,
    I_MUS2MID_Init, I_MUS2MID_Destroy, I_MUS2MID_Success, I_MUS2MID_Pause, I_MUS2MID_Resume, I_MUS2MID_Stop,
    I_MUS2MID_Length, I_MUS2MID_Seek, I_MUS2MID_Play, I_MUS2MID_Volume, nullptr, I_MUS2MID_Update,
    nullptr, 0,
};

namespace {

// A MUS tick is 7 milliseconds; longer delays than this many ticks (about
// three weeks) are cut to it.
constexpr uint64_t MAXMUSDELAY = uint64_t{1} << 28;
// Updates further apart than this many program tics (a wipe, a level
// load) re-base the clock instead of playing what fell due meanwhile.
constexpr uint64_t MAXUPDATEGAP = 4;
// No score sends more messages than this in one 35-millisecond step.
constexpr int MAXMESSAGESPERUPDATE = 256;

// Null when there is no driver or its Init has not made a state record; the operations below then
// do nothing.
MusPlayer* playerOf(MusicDriver* driver) { return driver ? static_cast<MusPlayer*>(driver->data) : nullptr; }

// Sends each controller with value 0 to all 16 channels. The status sits in the low byte and the
// controller in the next: controller 123 on channel 2 is 0x7bb2. The target must have RawMIDI, so
// callers check hasraw first.
void controllerOnAllChannels(MusPlayer* p, std::initializer_list<uint8_t> controllers) {
  for (uint8_t c : controllers)
    for (uint32_t channel = 0; channel < 16; ++channel)
      p->target->RawMIDI(p->target, (0xb0 | channel) | uint32_t{c} << 8, 3);
}

// MUS puts percussion on channel 15, MIDI on 9 counted from 0. The two are swapped, so a melodic
// MUS channel 9 does not land on the drums.
uint32_t midiChannel(uint32_t mus) { return mus == 15 ? 9 : mus == 9 ? 15 : mus; }

}  // namespace

int I_MUS2MID_Init(MusicDriver* driver) {
  MusicDriver* target = I_FindMusicDriver(MUSTYPE_MIDI);
  if (!driver || !target) return 0;
  // A second registration replaces the old state record instead of leaking it.
  if (driver->data) Z_Free(driver->data);
  auto* p = static_cast<MusPlayer*>(Z_Malloc(sizeof(MusPlayer), PU_STATIC, nullptr));
  *p = MusPlayer{};
  p->target = target;
  driver->data = p;
  driver->size = sizeof(MusPlayer);
  // A target without RawMIDI is still accepted; the player then keeps its clock but reads and
  // sends nothing.
  if (target->RawMIDI) {
    p->hasraw = 1;
    CONS_Printf("I_MUS2MID_Init: Feeding messages into %s.\n", target->name);
  }
  return 1;
}

int I_MUS2MID_Destroy(MusicDriver* driver) {
  if (!driver || !driver->data) return 0;
  Z_Free(driver->data);
  driver->data = nullptr;
  driver->size = 0;
  return 1;
}

void I_MUS2MID_Success(MusicDriver*) {}
int32_t I_MUS2MID_Length(MusicDriver*, int32_t) { return 0; }
void I_MUS2MID_Seek(MusicDriver*, int32_t, int32_t) {}
void I_MUS2MID_Volume(MusicDriver*, int32_t, int) {}

int32_t I_MUS2MID_Play(MusicDriver* driver, const void* data, size_t size, int) {
  MusPlayer* p = playerOf(driver);
  if (!p) return 0;
  const auto* b = static_cast<const uint8_t*>(data);
  // A score needs its header, and its first event inside the data.
  if (!b || size < 8 || size > UINT32_MAX || static_cast<size_t>(b[6] | b[7] << 8) >= size) {
    CONS_Printf("I_MUS2MID_Play: the MUS data is too short or starts past its end\n");
    return 0;
  }
  if (devparm) CONS_Printf("I_MUS2MID_Play: Converting MUS to MIDI.\n");
  // The data is not copied; it has to stay in place until the song is stopped.
  p->data = b;
  p->size = size;
  p->position = 0;
  p->timebase = 0;
  p->nextevent = 0;
  p->lasttic = 0;
  p->paused = 0;
  // Notes that carry no volume use their channel's last one, so each channel needs a value before
  // its first note.
  for (uint8_t& v : p->velocity) v = 127;
  // Clears what an earlier song left behind: 123 silences notes, 64 lifts the sustain pedal, 121
  // resets the controllers.
  if (p->hasraw) controllerOnAllChannels(p, {123, 64, 121});
  p->playing = 1;
  // A new handle for each start makes Pause, Resume and Stop ignore handles from earlier ones.
  return ++p->handle;
}

void I_MUS2MID_Pause(MusicDriver* driver, int32_t handle) {
  MusPlayer* p = playerOf(driver);
  if (!p || handle != p->handle || !p->hasraw) return;
  // Clearing the clock makes the first update after resuming set it anew, so the time spent paused
  // is not caught up on. The position in the score stays.
  p->timebase = 0;
  p->paused = 1;
  // Held notes would otherwise sound on through the pause, since their release events are not read
  // meanwhile.
  controllerOnAllChannels(p, {123});
}

void I_MUS2MID_Resume(MusicDriver* driver, int32_t handle) {
  MusPlayer* p = playerOf(driver);
  if (!p || handle != p->handle || !p->playing || !p->hasraw) return;
  p->timebase = 0;
  p->paused = 0;
}

void I_MUS2MID_Stop(MusicDriver* driver, int32_t handle) {
  MusPlayer* p = playerOf(driver);
  if (!p || handle != p->handle) return;
  if (p->hasraw) {
    p->timebase = 0;
    controllerOnAllChannels(p, {123, 64, 121});
  }
  p->playing = 0;
}

// Decodes one MUS event at the current position and moves past it and its delay. An event byte
// holds the channel in bits 0-3, the type in bits 4-6 and a "delay follows" flag in bit 7: 0x90 is
// a note on channel 0 with a delay after it.
void I_MUS2MID_MUSReadNextMessage(MusPlayer* p, uint32_t* message, int* length, uint64_t* delay) {
  *message = 0;
  *length = 0;
  *delay = 0;
  if (!p->data || p->size < 8) {
    *delay = 1;
    return;
  }
  // The header is read on the first call only, which is why I_MUS2MID_Play sets the position to 0.
  if (p->position == 0) {
    p->scorelength = p->data[4] | p->data[5] << 8;
    p->scorestart = p->data[6] | p->data[7] << 8;
    p->position = p->scorestart;
  }
  // The end of the data, or an event cut short by it, ends the score.
  auto restart = [&] {
    // The 1 millisecond delay moves the clock on even when the score keeps ending right away.
    p->position = p->scorestart;
    *message = 0;
    *length = 0;
    *delay = 1;
  };
  if (p->position >= p->size) return restart();
  const uint8_t event = p->data[p->position++];
  const uint32_t channel = midiChannel(event & 15);
  const int type = (event >> 4) & 7;
  auto byte = [&](uint8_t& out) {
    if (p->position >= p->size) return false;
    out = p->data[p->position++];
    return true;
  };
  uint8_t n = 0, v = 0;
  switch (type) {
    case 0:
      if (!byte(n)) return restart();
      *message = (0x80 | channel) | uint32_t{n & 127u} << 8 | 127u << 16;
      *length = 3;
      break;
    case 1:
      if (!byte(n)) return restart();
      // The high bit of the note byte says a volume byte follows. It is remembered per channel for
      // later notes without one.
      if (n & 0x80) {
        if (!byte(v)) return restart();
        p->velocity[channel] = v & 127;
      }
      *message = (0x90 | channel) | uint32_t{n & 127u} << 8 | uint32_t{p->velocity[channel]} << 16;
      *length = 3;
      break;
    case 2:
      // MUS bends with 8 bits, MIDI with 14 split over two 7-bit bytes. The centre 128 gives 0 and
      // 64, which is MIDI's centre; 129 gives 64 and 64.
      if (!byte(n)) return restart();
      *message = (0xe0 | channel) | uint32_t{(n & 1u) * 64} << 8 | uint32_t{n / 2u} << 16;
      *length = 3;
      break;
    case 3: {
      if (!byte(n)) return restart();
      static const uint8_t c_System[] = {120, 123, 126, 127, 121};
      // Numbers 10 to 14 map to MIDI channel mode controllers, so 11 becomes 123, all notes off.
      // Others fall back to controller 0.
      const int k = n & 127;
      *message = (0xb0 | channel) | uint32_t{k >= 10 && k <= 14 ? c_System[k - 10] : 0u} << 8;
      *length = 3;
      break;
    }
    case 4: {
      if (!byte(n) || !byte(v)) return restart();
      const int k = n & 127;
      // Controller 0 selects the instrument, which in MIDI is a program change of two bytes, not a
      // controller.
      if (k == 0) {
        *message = (0xc0 | channel) | uint32_t{v & 127u} << 8;
        *length = 2;
      } else {
        // Indexed by the MUS number less one: 3 gives 7, the channel volume. Numbers above 9
        // become controller 0.
        static const uint8_t c_Controllers[] = {0, 1, 7, 10, 11, 91, 93, 64, 67};
        *message = (0xb0 | channel) | uint32_t{k <= 9 ? c_Controllers[k - 1] : 0u} << 8 | uint32_t{v & 127u} << 16;
        *length = 3;
      }
      break;
    }
    case 6:
      // The score's end event goes back to the first event after one MUS tick of 7 milliseconds,
      // so the music repeats.
      p->position = p->scorestart;
      *delay = 7;
      return;
    default:
      if (devparm) CONS_Printf("I_MUS2MID_MUSReadNextMessage: Unknown %i\n", type);
      break;
  }
  if (event & 0x80) {
    uint64_t ticks = 0;
    for (;;) {
      uint8_t b;
      if (!byte(b)) return restart();
      ticks = ticks << 7 | (b & 0x7f);
      // Capping inside the loop keeps the next shift far from overflowing, however many bytes the
      // delay runs to.
      if (ticks > MAXMUSDELAY) ticks = MAXMUSDELAY;
      if (!(b & 0x80)) break;
    }
    *delay = ticks * 7;
  }
}

void I_MUS2MID_Update(MusicDriver* driver, uint64_t programtic) {
  MusPlayer* p = playerOf(driver);
  if (!p || !p->playing || p->paused) return;
  // Time is kept in milliseconds, 35 to a program tic, so one tic covers five MUS ticks.
  const uint64_t now = programtic * 35;
  if (p->timebase == 0) {
    // 0 means the clock is not set, so a first update at tic 0 stores 1 instead.
    p->timebase = programtic ? programtic : 1;
    p->nextevent = now;
  } else if (programtic > p->lasttic + MAXUPDATEGAP) {
    // A stall: go on from where the score was instead of playing every
    // note that fell due at once.
    p->nextevent += (programtic - p->lasttic - 1) * 35;
  }
  p->lasttic = programtic;
  if (!p->hasraw) return;
  // Plays everything due by now. Events without a delay leave nextevent unchanged, so a chord goes
  // out in a single update.
  for (int read = 0; p->nextevent <= now; ++read) {
    if (read == MAXMESSAGESPERUPDATE) {
      // A score of (nearly) no delays would be read round and round; what
      // is left of this step is dropped.
      p->nextevent = now + 1;
      break;
    }
    uint32_t message;
    int length;
    uint64_t delay;
    I_MUS2MID_MUSReadNextMessage(p, &message, &length, &delay);
    // Length 0 is an event with nothing to send; its delay still counts.
    if (length > 0) p->target->RawMIDI(p->target, message, length);
    p->nextevent += delay;
  }
}

// ---------------------------------------------------------------------------
// The platform library's MIDI driver

namespace {

// The driver's private record. midi is the loaded song and may outlive its playing; playing is the
// handle now sounding, or 0.
struct AllegroMidi {
  int32_t counter;
  MIDI* midi;
  int32_t playing;
};

bool soundInstalled = false;

// The library's sound settings (the MIDI driver and where its instrument
// patches are) come from the file the build writes beside the program,
// never from the user's own library configuration.
std::string soundConfigPath() {
  char exe[4096];
  // readlink adds no terminating zero, so one byte is held back for it.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  // Without the program's path the bare name is used, relative to the working directory.
  if (n <= 0) return SOUND_CONFIG;
  exe[n] = '\0';
  char* dir = g_path_get_dirname(exe);
  std::string path = std::string(dir) + "/" + SOUND_CONFIG;
  g_free(dir);
  return path;
}

int allegroInit(MusicDriver* driver) {
  if (!driver) return 0;
  if (soundInstalled) return 1;  // the library refuses a second installation
  if (!I_PlatformInstalled()) return 0;
  const std::string config = soundConfigPath();
  // Has to come before install_sound, which reads its driver settings from the current
  // configuration.
  set_config_file(config.c_str());
  if (install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) != 0) {
    if (devparm) CONS_Printf("I_AllegroMD_Init: no sound device (%s); music is silent\n", allegro_error);
    return 0;
  }
  // The installation can succeed with digital sound alone. That is no use here, so it is undone
  // and the driver refuses.
  if (!midi_driver || midi_driver->id == MIDI_NONE) {
    if (devparm) CONS_Printf("I_AllegroMD_Init: no MIDI device; music is silent\n");
    remove_sound();
    return 0;
  }
  soundInstalled = true;
  // Missing patches are only reported; the driver is still accepted.
  if (load_midi_patches() != 0 && devparm) CONS_Printf("I_AllegroMD_Init: the instrument patches did not load\n");
  CONS_Printf("I_AllegroMD_Init: Success!\n");
  return 1;
}

AllegroMidi* allegroState(MusicDriver* driver) {
  return driver ? static_cast<AllegroMidi*>(driver->data) : nullptr;
}

void allegroSuccess(MusicDriver* driver) {
  if (driver->data) return;  // one record, however often it is registered
  auto* a = static_cast<AllegroMidi*>(Z_Malloc(sizeof(AllegroMidi), PU_STATIC, nullptr));
  *a = AllegroMidi{};
  driver->data = a;
  driver->size = sizeof(AllegroMidi);
}

void allegroStop(MusicDriver* driver, int32_t handle) {
  AllegroMidi* a = allegroState(driver);
  // A handle from an earlier song must not stop the current one. The loaded song stays in memory
  // until the next Play or exit.
  if (!a || handle == 0 || handle != a->playing) return;
  stop_midi();
  a->playing = 0;
}

void allegroPause(MusicDriver* driver, int32_t handle) {
  AllegroMidi* a = allegroState(driver);
  if (a && handle && handle == a->playing) midi_pause();
}

void allegroResume(MusicDriver* driver, int32_t handle) {
  AllegroMidi* a = allegroState(driver);
  if (a && handle && handle == a->playing) midi_resume();
}

int32_t allegroPlay(MusicDriver* driver, const void* path, size_t, int looping) {
  AllegroMidi* a = allegroState(driver);
  if (!a || !path) return 0;
  // The previous song is stopped before it is destroyed, because the library may still be reading
  // it.
  if (a->midi) {
    stop_midi();
    destroy_midi(a->midi);
    a->midi = nullptr;
  }
  a->midi = load_midi(static_cast<const char*>(path));
  if (!a->midi) {
    CONS_Printf("I_AllegroMD_Play: Failed to load MIDI.\n");
    return 0;
  }
  a->playing = ++a->counter;
  play_midi(a->midi, looping ? 1 : 0);
  return a->playing;
}

void allegroRawMIDI(MusicDriver*, uint32_t message, int length) {
  if (length <= 0 || !soundInstalled) return;
  // Unpacks from the low byte up, the order MIDI sends: 0x7f3c90 becomes 0x90, 0x3c, 0x7f.
  unsigned char bytes[4] = {static_cast<unsigned char>(message), static_cast<unsigned char>(message >> 8),
                            static_cast<unsigned char>(message >> 16), static_cast<unsigned char>(message >> 24)};
  midi_out(bytes, length < 4 ? length : 4);
}

}  // namespace

namespace {

// Destroys the song before removing the sound system. Clearing the pointer and the flag makes a
// second call harmless.
void releaseLibraryMusic() {
  AllegroMidi* a = allegroState(&l_AllegroDriver);
  if (a && a->midi) {
    stop_midi();
    destroy_midi(a->midi);
    a->midi = nullptr;
    a->playing = 0;
  }
  if (soundInstalled) {
    remove_sound();
    soundInstalled = false;
  }
}

}  // namespace

MusicDriver l_AllegroDriver = {
    "Allegro MIDI Driver", "allegromidi", 1u << MUSTYPE_MIDI, 1, 100,
    allegroInit, nullptr, allegroSuccess, allegroPause, allegroResume, allegroStop,
    nullptr, nullptr, allegroPlay, nullptr, allegroRawMIDI, nullptr,
    nullptr, 0,
};

// A driver that refuses is not a failure here. With no sound device the MUS player then finds no
// MIDI driver and refuses too, so I_InitMusic returns 0 and the game runs without music.
int I_MusicDriverInit() {
  if (!I_AddMusicDriver(&l_AllegroDriver) && I_PlatformInstalled() && soundInstalled)
    CONS_Printf("I_MusicDriverInit: Failed to add Allegro Driver\n");
  return 1;
}
