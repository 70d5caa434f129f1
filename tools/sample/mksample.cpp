// Writes the sample base archive: palettes and light tables, wall patches
// and textures, flats, the sky and the sample levels, all generated here.
// Usage: mksample <output file>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "art.h"
#include "art_specials.h"
#include "fonts.h"
#include "menus.h"
#include "colormaps.h"
#include "levelinfo.h"
#include "maps.h"
#include "middles.h"
#include "music.h"
#include "screens.h"
#include "sprites.h"
#include "mapwriter.h"
#include "wadwriter.h"

namespace {

using wadwriter::Bytes;

struct TextureEntry {
  std::string name;
  int width, height;
  int patch;  // index into PNAMES
};

// The order written here gives every patch its number, so texture1 and middleTextures must work
// from the same list.
Bytes pnames(const std::vector<sample::Picture>& patches) {
  Bytes b;
  wadwriter::put32(b, static_cast<int64_t>(patches.size()));
  for (const auto& p : patches) wadwriter::putName8(b, p.name);
  return b;
}

Bytes texture1(const std::vector<TextureEntry>& textures) {
  Bytes head, body;
  wadwriter::put32(head, static_cast<int64_t>(textures.size()));
  // Records go into body while their offsets go into head, and the two are joined at the end. A
  // record with one patch takes 32 bytes, so three textures give offsets 16, 48 and 80.
  const size_t base = 4 + 4 * textures.size();
  for (const TextureEntry& t : textures) {
    wadwriter::put32(head, static_cast<int64_t>(base + body.size()));
    wadwriter::putName8(body, t.name);
    wadwriter::put32(body, 0);  // not masked
    wadwriter::put16(body, t.width);
    wadwriter::put16(body, t.height);
    wadwriter::put32(body, 0);  // column directory, unused
    wadwriter::put16(body, 1);  // one patch
    wadwriter::put16(body, 0);  // origin x
    wadwriter::put16(body, 0);  // origin y
    wadwriter::put16(body, t.patch);
    wadwriter::put16(body, 1);  // step direction, unused
    wadwriter::put16(body, 0);  // colormap, unused
  }
  head.insert(head.end(), body.begin(), body.end());
  return head;
}

}  // namespace

int main(int argc, char** argv) {
  // Wrong usage returns 2; a failure caught while building or writing returns 1.
  if (argc != 2) {
    std::cerr << "usage: mksample <output file>\n";
    return 2;
  }
  wadwriter::Archive wad;
  wad.magic = "IWAD";
  // The play palettes, the light tables and the red tint are all derived from this one palette,
  // which keeps their colour indices in agreement.
  const Bytes palette = wadwriter::makeBasePalette();
  wad.add("PLAYPAL", wadwriter::makePlaypal(palette, 14));
  wad.add("COLORMAP", wadwriter::makeColormap(palette, 34));

  // A patch's position in this list is its number in PNAMES, TEXTURE1 and TEXTURE2. The list must
  // be complete before any of those lumps is made, and must not be reordered between them.
  std::vector<sample::Picture> patches = sample::wallPatches();
  for (const auto& p : sample::middlePatches()) patches.push_back(p);
  for (auto& p : sample::specialWallPatches()) patches.push_back(p);
  patches.push_back(sample::sky());
  std::vector<TextureEntry> textures;
  // Texture 0 means "no texture" to the renderer, so it is a dummy.
  textures.push_back({"AADUMMY", 64, 128, 0});
  // Each patch becomes a texture of its own size. The dummy shifts texture numbers by one, so
  // patch i is texture i + 1, but the stored patch number remains i.
  for (size_t i = 0; i < patches.size(); i++) {
    // Only the texture is renamed; PNAMES and the patch lump keep PSKY1, so the lookup by patch
    // name still works.
    const std::string name = patches[i].name == "PSKY1" ? "SKY1" : patches[i].name;
    textures.push_back({name, patches[i].width, patches[i].height, static_cast<int>(i)});
  }
  wad.add("PNAMES", pnames(patches));
  wad.add("TEXTURE1", texture1(textures));
  // Takes the full list because it looks its patches up by name and throws when one is absent.
  wad.add("TEXTURE2", sample::middleTextures(patches));
  // The marker pairs enclose the lumps of one kind, so a new patch, flat or sprite has to be added
  // between its own pair.
  wad.marker("P_START");
  for (const auto& p : patches) wad.add(p.name, wadwriter::makePatch(p.width, p.height, p.pixels, 0, 0, p.transparent));
  wad.marker("P_END");
  // These are patches in format but are added after P_END, since no wall texture is built from
  // them.
  for (const auto& p : sample::borderPieces()) wad.add(p.name, wadwriter::makePatch(p.width, p.height, p.pixels, 0, 0, p.transparent));
  wad.marker("F_START");
  for (const auto& f : sample::flats()) wad.add(f.name, f.pixels);
  for (const sample::Lump& l : sample::screenFlats()) wad.add(l.name, l.data);
  for (const auto& f : sample::specialFlats()) wad.add(f.name, f.pixels);
  wad.marker("F_END");
  wad.marker("C_START");
  wad.add("TINTRED", sample::redTintColormap(palette));
  wad.marker("C_END");
  wad.add("ANIMATED", sample::animatedLump());
  wad.add("SWITCHES", sample::switchesLump());
  wad.marker("S_START");
  for (const auto& s : sample::spriteLumps()) wad.add(s.name, s.patch);
  wad.marker("S_END");

  // addPages throws when the font cannot be read; this turns the exception into a message and an
  // exit code.
  try {
    sample::addFonts(wad);
    sample::addPages(wad);
  } catch (const std::exception& e) {
    std::cerr << "mksample: " << e.what() << "\n";
    return 1;
  }
  for (const sample::Lump& l : sample::statusBarLumps()) wad.add(l.name, l.data);
  for (const sample::Lump& l : sample::intermissionLumps()) wad.add(l.name, l.data);
  sample::addMusic(wad);

  const std::vector<sample::LevelGeometry> levels = sample::sampleLevels();
  // The try block sits inside the loop so that the message can name the level that failed.
  for (const sample::LevelGeometry& level : levels) {
    try {
      // E1M8's exit ends the episode: its level carries the closing text.
      wadwriter::addMap(wad, level.name, level.map, sample::levelInfo(level.name, level.name == "E1M8"));
    } catch (const std::exception& e) {
      std::cerr << "mksample: cannot build level " << level.name << ": " << e.what() << "\n";
      return 1;
    }
  }
  // The output path is first used here, after everything is built, so an earlier failure leaves an
  // existing file alone. write reports failure by its result.
  if (!wad.write(argv[1])) {
    std::cerr << "mksample: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
