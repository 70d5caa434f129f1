// Writes music lumps: MUS scores event by event, and standard MIDI files
// of one track. Shared by tests, the fuzz seeds and the sample game.
#pragma once

#include <cstdint>
#include <vector>

#include "wadwriter.h"

namespace wadwriter {

// MUS event types.
enum MusEventType { MUS_RELEASE = 0, MUS_PLAY = 1, MUS_PITCH = 2, MUS_SYSTEM = 3, MUS_CONTROLLER = 4, MUS_END = 6 };

struct MusScore {
  Bytes events;
  // One event with its data bytes; a delay (in MUS ticks, 140 a second)
  // above 0 sets the event's delay bit and follows it.
  MusScore& event(int type, int channel, std::vector<uint8_t> data, uint32_t delay = 0);
  MusScore& release(int channel, int note, uint32_t delay = 0) { return event(MUS_RELEASE, channel, {uint8_t(note)}, delay); }
  // A note with its volume, or with the channel's last volume when `volume` < 0.
  MusScore& play(int channel, int note, int volume = -1, uint32_t delay = 0);
  MusScore& instrument(int channel, int program) { return event(MUS_CONTROLLER, channel, {0, uint8_t(program)}); }
  MusScore& end() { return event(MUS_END, 0, {}); }
  // The lump: header (magic, score length, score start, channel counts,
  // the instruments listed) and the events.
  Bytes bytes(const std::vector<uint16_t>& instruments = {}) const;
};

// The bytes of a MUS delay: 7-bit groups, most significant first.
Bytes musDelay(uint32_t ticks);

// A note of a MIDI track, in ticks of the file's division.
struct MidiNote {
  uint32_t start, length;
  uint8_t channel, note, velocity;
};

// A format 0 MIDI file with one track: the programs set first (channel,
// program pairs), then the notes, then the end of the track.
Bytes makeMidi(const std::vector<MidiNote>& notes, const std::vector<std::pair<uint8_t, uint8_t>>& programs = {},
               uint16_t division = 96);

}  // namespace wadwriter
