#include "muswriter.h"

#include <algorithm>
#include <utility>

namespace wadwriter {

Bytes musDelay(uint32_t ticks) {
  Bytes groups;
  do {
    groups.push_back(static_cast<uint8_t>(ticks & 0x7f));
    ticks >>= 7;
  } while (ticks);
  std::reverse(groups.begin(), groups.end());
  for (size_t i = 0; i + 1 < groups.size(); ++i) groups[i] |= 0x80;
  return groups;
}

MusScore& MusScore::event(int type, int channel, std::vector<uint8_t> data, uint32_t delay) {
  events.push_back(static_cast<uint8_t>((delay ? 0x80 : 0) | (type & 7) << 4 | (channel & 15)));
  events.insert(events.end(), data.begin(), data.end());
  if (delay) {
    const Bytes d = musDelay(delay);
    events.insert(events.end(), d.begin(), d.end());
  }
  return *this;
}

MusScore& MusScore::play(int channel, int note, int volume, uint32_t delay) {
  if (volume < 0) return event(MUS_PLAY, channel, {uint8_t(note & 127)}, delay);
  return event(MUS_PLAY, channel, {uint8_t(0x80 | (note & 127)), uint8_t(volume & 127)}, delay);
}

Bytes MusScore::bytes(const std::vector<uint16_t>& instruments) const {
  Bytes out = {'M', 'U', 'S', 0x1a};
  put16(out, static_cast<int>(events.size()));
  put16(out, static_cast<int>(16 + 2 * instruments.size()));
  put16(out, 16);  // primary channels
  put16(out, 0);   // secondary channels
  put16(out, static_cast<int>(instruments.size()));
  put16(out, 0);
  for (uint16_t i : instruments) put16(out, i);
  out.insert(out.end(), events.begin(), events.end());
  return out;
}

namespace {

void putBE(Bytes& b, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void putVarlen(Bytes& b, uint32_t v) {
  const Bytes d = musDelay(v);  // the same 7-bit groups
  b.insert(b.end(), d.begin(), d.end());
}

}  // namespace

Bytes makeMidi(const std::vector<MidiNote>& notes, const std::vector<std::pair<uint8_t, uint8_t>>& programs,
               uint16_t division) {
  struct Event {
    uint32_t time;
    int order;  // releases before starts at the same time
    Bytes bytes;
  };
  std::vector<Event> events;
  for (const auto& [channel, program] : programs)
    events.push_back({0, 0, {uint8_t(0xc0 | (channel & 15)), uint8_t(program & 127)}});
  for (const MidiNote& n : notes) {
    events.push_back({n.start, 2, {uint8_t(0x90 | (n.channel & 15)), uint8_t(n.note & 127), uint8_t(n.velocity & 127)}});
    events.push_back({n.start + n.length, 1, {uint8_t(0x80 | (n.channel & 15)), uint8_t(n.note & 127), 64}});
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.time != b.time ? a.time < b.time : a.order < b.order; });
  Bytes track;
  uint32_t now = 0;
  for (const Event& e : events) {
    putVarlen(track, e.time - now);
    now = e.time;
    track.insert(track.end(), e.bytes.begin(), e.bytes.end());
  }
  track.insert(track.end(), {0x00, 0xff, 0x2f, 0x00});
  Bytes out = {'M', 'T', 'h', 'd'};
  putBE(out, 6, 4);
  putBE(out, 0, 2);  // format 0
  putBE(out, 1, 2);  // one track
  putBE(out, division, 2);
  out.insert(out.end(), {'M', 'T', 'r', 'k'});
  putBE(out, static_cast<uint32_t>(track.size()), 4);
  out.insert(out.end(), track.begin(), track.end());
  return out;
}

}  // namespace wadwriter
