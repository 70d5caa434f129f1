// Seed scores for the music fuzz target: MUS scores of every event type and
// a MIDI file.
#include <fstream>
#include <string>
#include <vector>

#include "muswriter.h"

// Builds two MUS scores and one MIDI file in memory, then writes them as seed0 to seed2 into the
// directory named by the first argument, which must already exist.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  using wadwriter::MusScore;
  std::vector<wadwriter::Bytes> seeds;
  MusScore tune;
  // Channel 15 is the percussion channel of the MUS format.
  tune.instrument(0, 19).play(0, 60, 100, 20).release(0, 60, 4).play(15, 36, 90).play(1, 64, 80, 30).release(15, 36)
      .release(1, 64, 10).end();
  seeds.push_back(tune.bytes({19}));
  MusScore all;
  // In a MUS play event the top bit of the note byte says that a volume byte follows, so 0x80 | 50
  // is note 50 with volume 127. MUS delays are stored in groups of 7 bits: 200 takes two groups,
  // and 16384 is the first value to need three.
  all.event(wadwriter::MUS_PITCH, 2, {0x80}, 1)
      .event(wadwriter::MUS_SYSTEM, 3, {11})
      .event(wadwriter::MUS_CONTROLLER, 4, {3, 100}, 200)
      .event(5, 0, {})
      .event(wadwriter::MUS_PLAY, 9, {0x80 | 50, 127}, 16384)
      .end();
  seeds.push_back(all.bytes());
  seeds.push_back(wadwriter::makeMidi({{0, 96, 0, 60, 100}, {48, 96, 9, 38, 100}}, {{0, 1}}));
  for (size_t i = 0; i < seeds.size(); i++) {
    std::ofstream f(dir + "/seed" + std::to_string(i), std::ios::binary);
    f.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
  }
  return 0;
}
