#include "music.h"

#include <algorithm>
#include <string>
#include <vector>

#include "muswriter.h"

namespace sample {

namespace {

// A piece as notes on a beat grid: each voice has an instrument (a program
// number, or percussion) and notes of (beat, length in beats, pitch).
struct Note {
  double beat, length;
  int pitch;
  int volume;
};

struct Voice {
  int channel;  // MUS channel; 15 is percussion
  int program;
  std::vector<Note> notes;
};

struct Piece {
  int ticksPerBeat;  // MUS ticks (140 a second)
  double beats;      // length of one pass
  std::vector<Voice> voices;
};

// A chord progression as roots (semitones over the key), four beats each,
// played as a bass line, an arpeggio, a melody stepping through the scale
// and a drum pattern.
Piece compose(int key, std::vector<int> roots, bool minor, int tempoTicks, int lead, int pad, int seed) {
  Piece p;
  p.ticksPerBeat = tempoTicks;
  p.beats = 4.0 * static_cast<double>(roots.size());
  const int majorScale[7] = {0, 2, 4, 5, 7, 9, 11}, minorScale[7] = {0, 2, 3, 5, 7, 8, 10};
  const int* scale = minor ? minorScale : majorScale;
  Voice bass{1, 33, {}}, arp{2, pad, {}}, melody{0, lead, {}}, drums{15, 0, {}};
  unsigned state = static_cast<unsigned>(seed) * 2654435761u + 1;
  auto next = [&] {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7fff;
  };
  int degree = 0;
  for (size_t bar = 0; bar < roots.size(); ++bar) {
    const double b0 = 4.0 * static_cast<double>(bar);
    const int root = key + roots[bar];
    bass.notes.push_back({b0, 1.5, root - 24, 110});
    bass.notes.push_back({b0 + 2, 1.5, root - 17, 100});
    const int third = minor ? 3 : 4;
    const int chord[4] = {root, root + third, root + 7, root + 12};
    for (int i = 0; i < 8; ++i) arp.notes.push_back({b0 + i * 0.5, 0.45, chord[i % 4] - 12, 70});
    for (int i = 0; i < 4; ++i) {
      if (next() % 5 == 0) continue;  // a rest now and then
      degree += static_cast<int>(next() % 5) - 2;
      if (degree < 0) degree = 1;
      if (degree > 9) degree = 8;
      const int pitch = key + 12 * (degree / 7) + scale[degree % 7];
      melody.notes.push_back({b0 + i, next() % 3 == 0 ? 0.5 : 0.9, pitch, 100});
    }
    for (int i = 0; i < 4; ++i) {
      drums.notes.push_back({b0 + i, 0.25, i % 2 == 0 ? 36 : 38, 100});
      drums.notes.push_back({b0 + i + 0.5, 0.25, 42, 60});
    }
  }
  p.voices = {melody, bass, arp, drums};
  return p;
}

// The piece as a MUS score: programs first, then every note start and end
// in time order, each event carrying the delay to the next.
wadwriter::Bytes toMus(const Piece& p) {
  struct Event {
    long tick;
    int order;  // ends before starts at the same time
    int channel, pitch, volume;
  };
  std::vector<Event> events;
  std::vector<uint16_t> instruments;
  for (const Voice& v : p.voices) {
    for (const Note& n : v.notes) {
      const long start = static_cast<long>(n.beat * p.ticksPerBeat);
      const long end = static_cast<long>((n.beat + n.length) * p.ticksPerBeat);
      events.push_back({start, 1, v.channel, n.pitch, n.volume});
      events.push_back({end, 0, v.channel, n.pitch, -1});
    }
    instruments.push_back(static_cast<uint16_t>(v.channel == 15 ? 135 : v.program));
  }
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  wadwriter::MusScore s;
  for (const Voice& v : p.voices)
    if (v.channel != 15) s.instrument(v.channel, v.program);
  const long passEnd = static_cast<long>(p.beats * p.ticksPerBeat);
  for (size_t i = 0; i < events.size(); ++i) {
    const Event& e = events[i];
    const long next = i + 1 < events.size() ? events[i + 1].tick : passEnd;
    const uint32_t delay = static_cast<uint32_t>(next > e.tick ? next - e.tick : 0);
    if (e.volume < 0) s.release(e.channel, e.pitch, delay);
    else s.play(e.channel, e.pitch, e.volume, delay);
  }
  s.end();
  return s.bytes(instruments);
}

// The same piece as a MIDI file (96 ticks a beat); percussion on channel 9.
wadwriter::Bytes toMidi(const Piece& p) {
  std::vector<wadwriter::MidiNote> notes;
  std::vector<std::pair<uint8_t, uint8_t>> programs;
  for (const Voice& v : p.voices) {
    const uint8_t channel = static_cast<uint8_t>(v.channel == 15 ? 9 : v.channel);
    if (channel != 9) programs.push_back({channel, static_cast<uint8_t>(v.program)});
    for (const Note& n : v.notes)
      notes.push_back({static_cast<uint32_t>(n.beat * 96), static_cast<uint32_t>(n.length * 96), channel,
                       static_cast<uint8_t>(n.pitch), static_cast<uint8_t>(n.volume)});
  }
  return wadwriter::makeMidi(notes, programs, 96);
}

}  // namespace

void addMusic(wadwriter::Archive& archive) {
  // Keys as MIDI note numbers of the melody's tonic; programs of the
  // general instrument set (lead, pad).
  archive.add("D_E1M1", toMus(compose(64, {0, 5, 7, 5, 0, 8, 7, 7}, true, 60, 81, 49, 1)));
  archive.add("D_E1M2", toMidi(compose(62, {0, 3, 5, 7, 0, 3, 10, 7}, true, 56, 30, 89, 2)));
  // The specials wing, the passages, the closing hall and the secret level.
  archive.add("D_E1M3", toMus(compose(59, {0, 5, 3, 7, 0, 10, 8, 7}, true, 52, 29, 50, 8)));
  archive.add("D_E1M4", toMus(compose(62, {0, 7, 5, 7}, false, 58, 80, 88, 9)));
  archive.add("D_E1M5", toMus(compose(57, {0, 8, 3, 10}, true, 48, 62, 51, 10)));
  archive.add("D_E1M6", toMus(compose(64, {0, 9, 5, 7, 0, 4, 5, 7}, false, 62, 25, 92, 11)));
  archive.add("D_E1M7", toMus(compose(55, {0, 1, 0, 7}, true, 44, 84, 95, 12)));
  archive.add("D_E1M8", toMus(compose(60, {0, 3, 5, 3, 0, 8, 7, 7}, true, 70, 57, 48, 13)));
  archive.add("D_E1M9", toMus(compose(66, {0, 5, 9, 2}, false, 54, 13, 99, 14)));
  archive.add("D_TITLE", toMus(compose(60, {0, 7, 9, 5}, false, 80, 48, 52, 3)));
  archive.add("D_INTER", toMus(compose(67, {0, 5, 0, 7}, false, 64, 11, 4, 4)));
  archive.add("D_ENDING", toMus(compose(65, {0, 9, 5, 7, 0, 9, 2, 7}, false, 90, 73, 48, 5)));
  archive.add("D_FINALE", toMus(compose(60, {0, 5, 9, 7}, false, 84, 71, 48, 6)));
  archive.add("D_STORY", toMus(compose(57, {0, 3, 8, 7}, true, 96, 74, 89, 7)));
}

}  // namespace sample
