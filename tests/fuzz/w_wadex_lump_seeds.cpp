// Seed inputs of the single-lump fuzz target: the first byte picks the file
// name (0 an end-text lump, 1 a patch file, 3 a name without extension).
#include <fstream>
#include <string>

#include "wadwriter.h"

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  auto put = [&](const std::string& name, char pick, const std::string& body) {
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out.put(pick);
    out.write(body.data(), static_cast<std::streamsize>(body.size()));
    return static_cast<bool>(out);
  };
  std::string screen;
  for (int cell = 0; cell < 2000; cell++) screen += {static_cast<char>('A' + cell % 26), '\x1f'};
  wadwriter::Archive archive;
  archive.add("PLAYPAL", wadwriter::Bytes(48, 7)).add("TWICE", "a");
  const wadwriter::Bytes raw = archive.bytes();
  const std::string wadbytes(raw.begin(), raw.end());
  bool ok = put("endtext", 0, screen) && put("patch", 1, "Patch File for DeHackEd v3.0\nThing 1\nHit points = 5\n");
  ok = ok && put("empty", 3, "") && put("archive-as-lump", 0, wadbytes) && put("archive-no-ext", 3, wadbytes);
  return ok ? 0 : 1;
}
