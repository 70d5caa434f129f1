// Extra colormaps: light tables that replace the base ones in sectors that
// ask for them, read from colormap lumps or built from side texture names.
#pragma once

#include <cstdint>
#include <vector>

constexpr int MAXEXTRACOLORMAPS = 30;
// Light tables a map holds: the 32 levels, the inverse map and one more.
constexpr int EXTRACOLORMAPTABLES = 34;

struct ExtraColormap {
  uint16_t maskcolor;  // RGB565 tint; 0xFFFF none
  uint16_t fadecolor;  // RGB565 colour the light levels fade to
  double maskamt;
  uint16_t fadestart;
  uint16_t fadeend;
  int fog;  // a fog map: no extra light, no full bright
  // Light table n is at colormap + 256 * n, as in the base light tables.
  uint8_t* colormap;
};

extern ExtraColormap extra_colormaps[MAXEXTRACOLORMAPS];
extern int num_extra_colormaps;
// The lump of each map read from a lump, -1 for a map built from names.
extern int foundcolormaps[MAXEXTRACOLORMAPS];

// Count 0, every record cleared.
void R_ClearColormaps();

// Map number of a colormap lump; a missing lump or a 31st map is fatal. A
// lump too short for the light tables gives -1 with a console line.
int R_ColormapNumForName(const char* name);
// The same for scripts: -1 instead of a fatal error.
int R_CheckColormapNumForName(const char* name);
// Map number of a map built from three texture-name strings (tint, fog and
// fade range, fade colour), shared by every line giving the same values.
int R_CreateColormap(const char* tint, const char* fog, const char* fade);
// "NONE" for -1 and unused numbers, "INLEVEL" for a built map, else the
// lump's name.
const char* R_ColormapNameForNum(int num);

// Palette index nearest to the colour in palette 0 (first of equals).
int NearestColor(uint8_t r, uint8_t g, uint8_t b);

// Nearest-colour search over one palette of 256 colours: the entry with the
// least squared RGB distance, the lowest index among equals. The colour cube
// is split into cells of 16 values a side; a cell keeps the entries that can
// be nearest to some colour in it (an entry whose least distance to the cell
// is at most the least, over all entries, of the greatest distance to it),
// listed the first time a query falls in the cell. Equal distances keep
// every tied entry in the list, so the answer is the one a scan would give.
// Recent answers are kept by colour: light tables ask for the same colours
// again and again (every entry fading to one colour, maps alike).
class PaletteSearch {
 public:
  // 256 entries `stride` bytes apart, each red, green, blue first.
  PaletteSearch(const uint8_t* rgb, int stride);
  // It points into its own candidate pool.
  PaletteSearch(const PaletteSearch&) = delete;
  PaletteSearch& operator=(const PaletteSearch&) = delete;
  // Lists a cell on its first query; not for use from two threads at once.
  // `hint`, when 0..255, is an entry likely to be near (the answer for a
  // nearby colour): a colour closer to it than half the way to any other
  // colour of the palette is answered at once, and otherwise its distance
  // bounds the search from the start. The answer is the same with any hint
  // or none.
  int nearest(uint8_t r, uint8_t g, uint8_t b, int hint = -1) const;

 private:
  static constexpr int kCellShift = 4;
  static constexpr int kCellsPerSide = 256 >> kCellShift;
  static constexpr int kCells = kCellsPerSide * kCellsPerSide * kCellsPerSide;
  static constexpr uint32_t kUnlisted = UINT32_MAX;
  struct Entry {
    uint8_t r, g, b, index;
  };
  // A cell's candidate with its least distance to the cell; a cell's list
  // is in increasing least distance, equal ones in index order.
  struct Candidate {
    Entry entry;
    int32_t mindistance;
  };
  static constexpr int kMemoBits = 12;
  static constexpr uint32_t kNoColour = UINT32_MAX;
  void listCell(int cell) const;
  int search(uint8_t r, uint8_t g, uint8_t b, int hint) const;

  Entry entries_[256];
  // Per entry: the squared distance to the nearest entry of another colour
  // (INT32_MAX when there is none), or -1 when an entry of a lower index has
  // the same colour (it is never the answer).
  int32_t apart_[256];
  // Per cell: first candidate in pool_ and their count; kUnlisted before
  // the cell's first query. Plain arrays: the search runs in loops left
  // without coverage tracing, which do not inline traced helpers.
  mutable uint32_t cellstart_[kCells];
  mutable uint16_t cellcount_[kCells];
  mutable std::vector<Candidate> pool_;
  mutable const Candidate* pooldata_ = nullptr;
  // Answers by colour, one slot per hash of it: the colour as 0xRRGGBB
  // (kNoColour for none yet) and its answer.
  mutable uint32_t memocolour_[1 << kMemoBits];
  mutable uint8_t memoanswer_[1 << kMemoBits];
};
// A colour component rounded into 0..255 (fractions up to a half go up).
int RoundUp(double number);
