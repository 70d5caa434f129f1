// Music: the registry of music drivers and of the songs registered by lump
// name (which driver plays which data), the MUS score player that feeds
// short MIDI messages into a MIDI-playing driver, and the platform library's
// MIDI driver. Owns the driver list, the song list and their temporary files.
#pragma once

#include <cstddef>
#include <cstdint>

struct WXEntry;

// Kinds of music data.
enum MusicType : int32_t { MUSTYPE_MUS = 0, MUSTYPE_MIDI = 1, MUSTYPE_UNKNOWN = 3 };

// A registered music player. Each operation may be absent.
struct MusicDriver {
  char name[32];
  char shortname[32];
  uint32_t types;     // bit 1 << type for every type it plays
  int32_t external;   // non-zero: Play takes the path of a file holding the data
  uint32_t priority;  // only the low byte counts, compared unsigned; the highest wins
  int (*Init)(MusicDriver* driver);  // non-zero to accept the registration
  int (*Destroy)(MusicDriver* driver);
  void (*Success)(MusicDriver* driver);
  void (*Pause)(MusicDriver* driver, int32_t handle);
  void (*Resume)(MusicDriver* driver, int32_t handle);
  void (*Stop)(MusicDriver* driver, int32_t handle);
  int32_t (*Length)(MusicDriver* driver, int32_t handle);
  void (*Seek)(MusicDriver* driver, int32_t handle, int32_t position);
  // The driver's own handle for the song, 0 when it cannot play it. `data`
  // is the path (a C string) for an external driver.
  int32_t (*Play)(MusicDriver* driver, const void* data, size_t size, int looping);
  void (*Volume)(MusicDriver* driver, int32_t handle, int volume);
  // One short message: status in bits 0-7, data bytes in 8-15 and 16-23.
  void (*RawMIDI)(MusicDriver* driver, uint32_t message, int length);
  // Advances playback; the program tic counts 35-millisecond steps.
  void (*Update)(MusicDriver* driver, uint64_t programtic);
  void* data;  // private, owned by the driver
  size_t size;
};

// A song registered by lump name; a slot whose handle is 0 is free.
struct LocalSong {
  int32_t type;
  int32_t handle;
  MusicDriver* driver;
  int32_t driverhandle;  // what Play returned
  int32_t reserved;
  WXEntry* entry;
  size_t size;
  void* data;    // the cached entry (drivers that take data)
  char* path;    // temporary file (external drivers), or null
  int32_t playing;
};

extern MusicDriver** l_MusicDrivers;
extern int l_NumMusicDrivers;
extern LocalSong* l_LocalSongs;
extern int l_NumLocalSongs;

// ---- The registry

// 1 when registered; 0 for null or a driver whose Init refuses.
int I_AddMusicDriver(MusicDriver* driver);
// Does nothing.
int I_RemoveMusicDriver(MusicDriver* driver);
// The registered driver of that type with the highest priority (the first
// registered among equals), or null.
MusicDriver* I_FindMusicDriver(int type);
// Registers the platform's drivers, then the MUS player. 1 when at least
// one driver is registered.
int I_InitMusic();
// Frees the driver list.
void I_ShutdownMusic();
// Lets every driver advance its song.
void I_UpdateMusic();
void I_SetMusicVolume(int volume);
int I_DetectMusicType(const void* data, size_t size);

// A handle for the song of that lump (the same handle for a lump already
// registered), or 0 when it is missing or cannot be played.
int I_RegisterSong(const char* lumpname);
// Plays a song, stopping every other; nothing for unknown handles or a song
// already playing.
void I_PlaySong(int handle, int looping);
void I_PauseSong(int handle);
void I_ResumeSong(int handle);
void I_StopSong(int handle);
// Stops the song and frees its slot, its data and its temporary file.
void I_UnRegisterSong(int handle);

// Why MIDI data cannot be handed to a MIDI file reader (a track that runs
// past its chunk or does not end with its end event), or null when it can.
const char* I_CheckMidiData(const uint8_t* data, size_t size);

// ---- The MUS player

extern MusicDriver l_MUS2MIDDriver;

int I_MUS2MID_Init(MusicDriver* driver);
int I_MUS2MID_Destroy(MusicDriver* driver);
void I_MUS2MID_Success(MusicDriver* driver);
void I_MUS2MID_Pause(MusicDriver* driver, int32_t handle);
void I_MUS2MID_Resume(MusicDriver* driver, int32_t handle);
void I_MUS2MID_Stop(MusicDriver* driver, int32_t handle);
int32_t I_MUS2MID_Length(MusicDriver* driver, int32_t handle);
void I_MUS2MID_Seek(MusicDriver* driver, int32_t handle, int32_t position);
int32_t I_MUS2MID_Play(MusicDriver* driver, const void* data, size_t size, int looping);
void I_MUS2MID_Volume(MusicDriver* driver, int32_t handle, int volume);
void I_MUS2MID_Update(MusicDriver* driver, uint64_t programtic);

// The state the MUS player reads a score with (exposed for tests).
struct MusPlayer {
  MusicDriver* target;
  int32_t handle;
  int32_t hasraw;
  const uint8_t* data;
  size_t size;
  size_t position;  // 0: not started
  uint32_t scorestart;
  uint32_t scorelength;
  int32_t playing;
  int32_t paused;
  uint64_t timebase;   // program tic, 0 = not set
  uint64_t nextevent;  // milliseconds
  uint64_t lasttic;    // program tic of the last update
  uint8_t velocity[16];
};

// Reads the next message of the score: message packed as for RawMIDI, its
// length (0: nothing to send) and the delay in milliseconds after it.
void I_MUS2MID_MUSReadNextMessage(MusPlayer* state, uint32_t* message, int* length, uint64_t* delay);

// ---- The platform library's MIDI driver

extern MusicDriver l_AllegroDriver;

// Registers the platform's music drivers with the registry. 1.
int I_MusicDriverInit();
