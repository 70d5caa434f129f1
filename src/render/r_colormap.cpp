// Extra colormaps from lumps and from texture names.
#include "render/r_colormap.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "core/console.h"
#include "core/v_video.h"
#include "core/vantor.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "platform/i_system.h"
#include "render/r_data.h"

ExtraColormap extra_colormaps[MAXEXTRACOLORMAPS];
int num_extra_colormaps;
int foundcolormaps[MAXEXTRACOLORMAPS];

namespace {

constexpr size_t kTablesBytes = static_cast<size_t>(EXTRACOLORMAPTABLES) * 256;

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

int hexPair(const char* s, int at) { return hexDigit(s[at]) * 16 + hexDigit(s[at + 1]); }

int decimalDigit(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

uint16_t rgb565(int r, int g, int b) { return static_cast<uint16_t>((r >> 3) * 2048 + (g >> 2) * 32 + (b >> 3)); }

// The colour of palette 0 entry i, through the gamma-corrected copy.
void paletteColour(int i, double& r, double& g, double& b) {
  if (!pLocalPalette) {
    r = g = b = i;
    return;
  }
  const uint8_t* p = pLocalPalette + 4 * i;
  r = p[0];
  g = p[1];
  b = p[2];
}

// A search over palette 0 as it is now. The search and its cell lists are
// kept while palette 0 holds the same colours, however it was loaded.
const PaletteSearch& currentPaletteSearch() {
  static uint8_t kept[256 * 3];
  static std::unique_ptr<PaletteSearch> search;
  uint8_t now[256 * 3];
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c)
      now[3 * i + c] = pLocalPalette ? pLocalPalette[4 * i + c] : static_cast<uint8_t>(i);
  if (!search || std::memcmp(now, kept, sizeof now) != 0) {
    std::memcpy(kept, now, sizeof now);
    search = std::make_unique<PaletteSearch>(now, 3);
  }
  return *search;
}

// A name string of up to eight characters, terminated.
void copyName(char out[9], const char* in) {
  std::memset(out, 0, 9);
  if (in) std::strncpy(out, in, 8);
}

int lumpMap(const char* name, bool fatal) {
  if (num_extra_colormaps >= MAXEXTRACOLORMAPS) {
    if (!fatal) return -1;
    I_Error("R_ColormapNumForName: Too many colormaps!\n");
  }
  int lump = R_CheckNumForNameList(name, colormaplumps, numcolormaplumps);
  if (lump < 0) lump = fatal ? W_GetNumForName(name) : W_CheckNumForName(name);
  if (lump < 0) return -1;
  for (int i = 0; i < num_extra_colormaps; ++i)
    if (foundcolormaps[i] == lump) return i;
  const int length = W_LumpLength(lump);
  // The drawers read every light table of the map.
  if (length < static_cast<int>(kTablesBytes)) {
    CONS_Printf("R_ColormapNumForName: colormap \"%.8s\" holds %d bytes, fewer than the %zu of its light tables; not used\n",
                name, length, kTablesBytes);
    return -1;
  }
  const int n = num_extra_colormaps++;
  foundcolormaps[n] = lump;
  ExtraColormap& map = extra_colormaps[n];
  map = ExtraColormap{};
  map.colormap = static_cast<uint8_t*>(Z_Malloc(static_cast<size_t>(length), PU_LEVEL, nullptr));
  W_ReadLump(lump, map.colormap);
  map.maskcolor = 0xffff;
  map.fadecolor = 0;
  map.maskamt = 0;
  map.fadestart = 0;
  map.fadeend = 33;
  map.fog = 0;
  return n;
}

// A colour component rounded as RoundUp does; kept here so that the loop
// below, which is left without coverage tracing, inlines it.
VANTOR_NO_COVERAGE inline int roundComponent(double number) {
  if (number > 255.0) return 255;
  if (number < 0.0) return 0;
  const int t = static_cast<int>(number);
  // Up when the fraction is a half or more, and always below 1 (where the
  // number less a half truncates to 0 as well). number - 0.5 is exact here.
  // Without a branch: the fraction is as likely one way as the other.
  return t + ((t == 0) | (number - 0.5 >= t));
}

// One level's step of a component towards the fade colour, landing on it.
VANTOR_NO_COVERAGE inline double stepToward(double component, double step, double to) {
  return std::fabs(component - to) > std::fabs(step) ? component - step : to;
}

// The 34 light tables of a built map: each palette 0 colour mixed with the
// tint, held until the fade starts, then stepped towards the fade colour
// once per level until it is reached. One entry at a time, so that its
// colour and its last answer stay in registers: a colour that did not move
// keeps its answer, one that moved is searched from the last answer.
VANTOR_NO_COVERAGE void buildLightTables(uint8_t* tables, double othermask, double tr, double tg, double tb,
                                         int fadestart, int fadedist, int dr, int dg, int db) {
  const PaletteSearch& search = currentPaletteSearch();
  const double fr = dr, fg = dg, fb = db;
  // Levels up to `still` show the start colour; each later level is one
  // step further. An empty fade range does not fade at all.
  const int still = fadedist > 0 ? fadestart : EXTRACOLORMAPTABLES;
  // Entries that start from the same colour (every lit entry when there is
  // no tint, a palette's repeated colours) get the same tables: the first
  // one's are copied. Start colours by a hash of their bits, and each
  // entry's.
  constexpr int kStartBits = 9;
  int16_t firstwith[1 << kStartBits];
  std::fill(std::begin(firstwith), std::end(firstwith), -1);
  uint64_t starts[256][3];
  for (int i = 0; i < 256; ++i) {
    double pr, pg, pb;
    paletteColour(i, pr, pg, pb);
    const double brightness = std::sqrt(pr * pr + pg * pg + pb * pb);
    double r = std::fmin(pr * othermask + tr * brightness, 255.0);
    double g = std::fmin(pg * othermask + tg * brightness, 255.0);
    double b = std::fmin(pb * othermask + tb * brightness, 255.0);
    std::memcpy(&starts[i][0], &r, sizeof r);
    std::memcpy(&starts[i][1], &g, sizeof g);
    std::memcpy(&starts[i][2], &b, sizeof b);
    const uint64_t hash = starts[i][0] * 0x9E3779B97F4A7C15u ^ starts[i][1] * 0xC2B2AE3D27D4EB4Fu ^
                          starts[i][2] * 0x165667B19E3779F9u;
    int16_t& slot = firstwith[hash >> (64 - kStartBits)];
    if (slot >= 0 && std::memcmp(starts[slot], starts[i], sizeof starts[i]) == 0) {
      for (int p = 0; p < EXTRACOLORMAPTABLES; ++p) tables[p * 256 + i] = tables[p * 256 + slot];
      continue;
    }
    if (slot < 0) slot = static_cast<int16_t>(i);
    const double sr = fadedist > 0 ? (r - fr) / fadedist : 0.0;
    const double sg = fadedist > 0 ? (g - fg) / fadedist : 0.0;
    const double sb = fadedist > 0 ? (b - fb) / fadedist : 0.0;
    int answer = -1;
    uint32_t last = UINT32_MAX;
    for (int p = 0; p < EXTRACOLORMAPTABLES; ++p) {
      if (p == 0 || p > still) {
        const int cr = roundComponent(r), cg = roundComponent(g), cb = roundComponent(b);
        const uint32_t packed = static_cast<uint32_t>(cr << 16 | cg << 8 | cb);
        if (packed != last) {
          last = packed;
          answer = search.nearest(static_cast<uint8_t>(cr), static_cast<uint8_t>(cg), static_cast<uint8_t>(cb), answer);
        }
      }
      tables[p * 256 + i] = static_cast<uint8_t>(answer);
      if (p >= still) {
        r = stepToward(r, sr, fr);
        g = stepToward(g, sg, fg);
        b = stepToward(b, sb, fb);
      }
    }
  }
}

}  // namespace

void R_ClearColormaps() {
  num_extra_colormaps = 0;
  for (int& lump : foundcolormaps) lump = -1;
  for (ExtraColormap& map : extra_colormaps) map = ExtraColormap{};
}

int R_ColormapNumForName(const char* name) { return lumpMap(name ? name : "", true); }

int R_CheckColormapNumForName(const char* name) { return name ? lumpMap(name, false) : -1; }

int RoundUp(double number) { return roundComponent(number); }

PaletteSearch::PaletteSearch(const uint8_t* rgb, int stride) {
  std::fill(std::begin(cellstart_), std::end(cellstart_), kUnlisted);
  std::fill(std::begin(cellcount_), std::end(cellcount_), 0);
  std::fill(std::begin(memocolour_), std::end(memocolour_), kNoColour);
  std::fill(std::begin(memoanswer_), std::end(memoanswer_), 0);
  for (int i = 0; i < 256; ++i) {
    const uint8_t* c = rgb + stride * i;
    entries_[i] = Entry{c[0], c[1], c[2], static_cast<uint8_t>(i)};
    apart_[i] = INT32_MAX;
  }
  for (int i = 0; i < 256; ++i) {
    const Entry& e = entries_[i];
    for (int j = 0; j < 256; ++j) {
      const Entry& f = entries_[j];
      const int dr = e.r - f.r, dg = e.g - f.g, db = e.b - f.b;
      const int distance = dr * dr + dg * dg + db * db;
      if (distance == 0) {
        if (j < i) {
          apart_[i] = -1;
          break;
        }
      } else {
        apart_[i] = std::min(apart_[i], distance);
      }
    }
  }
}

VANTOR_NO_COVERAGE void PaletteSearch::listCell(int cell) const {
  const int lo[3] = {(cell / (kCellsPerSide * kCellsPerSide)) << kCellShift,
                     (cell / kCellsPerSide % kCellsPerSide) << kCellShift, (cell % kCellsPerSide) << kCellShift};
  constexpr int side = (1 << kCellShift) - 1;
  int mindistance[256];
  int bound = INT_MAX;
  for (int i = 0; i < 256; ++i) {
    const Entry& e = entries_[i];
    const int v[3] = {e.r, e.g, e.b};
    int least = 0, most = 0;
    for (int c = 0; c < 3; ++c) {
      const int below = lo[c] - v[c], above = v[c] - (lo[c] + side);
      const int near = below > 0 ? below : above > 0 ? above : 0;
      const int far = std::max(v[c] - lo[c], lo[c] + side - v[c]);
      least += near * near;
      most += far * far;
    }
    mindistance[i] = least;
    bound = std::min(bound, most);
  }
  // Every colour of the cell is within `bound` of some entry, so its nearest
  // entries (all of them, when tied) lie at most `bound` from the cell.
  const size_t first = pool_.size();
  for (int i = 0; i < 256; ++i)
    if (mindistance[i] <= bound) pool_.push_back(Candidate{entries_[i], mindistance[i]});
  std::stable_sort(pool_.begin() + static_cast<std::ptrdiff_t>(first), pool_.end(),
                   [](const Candidate& a, const Candidate& b) { return a.mindistance < b.mindistance; });
  cellstart_[cell] = static_cast<uint32_t>(first);
  cellcount_[cell] = static_cast<uint16_t>(pool_.size() - first);
  pooldata_ = pool_.data();
}

VANTOR_NO_COVERAGE int PaletteSearch::nearest(uint8_t r, uint8_t g, uint8_t b, int hint) const {
  const uint32_t colour = static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
  const uint32_t slot = (colour * 2654435761u) >> (32 - kMemoBits);
  if (memocolour_[slot] == colour) return memoanswer_[slot];
  const int answer = search(r, g, b, hint);
  memocolour_[slot] = colour;
  memoanswer_[slot] = static_cast<uint8_t>(answer);
  return answer;
}

VANTOR_NO_COVERAGE int PaletteSearch::search(uint8_t r, uint8_t g, uint8_t b, int hint) const {
  int best = 256, bestdistance = INT_MAX;
  if (hint >= 0 && hint < 256) {
    const Entry& e = entries_[hint];
    const int dr = e.r - r, dg = e.g - g, db = e.b - b;
    best = hint;
    bestdistance = dr * dr + dg * dg + db * db;
    // Nearer than half the distance to any other colour: every other
    // entry is farther (the triangle inequality), and no lower index ties.
    if (4 * bestdistance < apart_[hint]) return hint;
  }
  const int cell = ((r >> kCellShift) * kCellsPerSide + (g >> kCellShift)) * kCellsPerSide + (b >> kCellShift);
  if (cellstart_[cell] == kUnlisted) listCell(cell);
  const Candidate* c = pooldata_ + cellstart_[cell];
  const Candidate* end = c + cellcount_[cell];
  // A candidate whose least distance to the cell exceeds the best found
  // cannot win or tie, nor can any after it.
  for (; c != end && c->mindistance <= bestdistance; ++c) {
    const Entry& e = c->entry;
    const int dr = e.r - r, dg = e.g - g, db = e.b - b;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestdistance || (distance == bestdistance && e.index < best)) {
      bestdistance = distance;
      best = e.index;
    }
  }
  return best;
}

int NearestColor(uint8_t r, uint8_t g, uint8_t b) { return currentPaletteSearch().nearest(r, g, b); }

int R_CreateColormap(const char* tintname, const char* fogname, const char* fadename) {
  char tint[9], fogs[9], fade[9];
  copyName(tint, tintname);
  copyName(fogs, fogname);
  copyName(fade, fadename);

  uint16_t maskcolor = 0xffff;
  double maskamt = 0, othermask = 0;
  double tr = 255, tg = 255, tb = 255;
  if (tint[0] == '#') {
    const int r = hexPair(tint, 1), g = hexPair(tint, 3), b = hexPair(tint, 5);
    maskcolor = rgb565(r, g, b);
    const char a = tint[7];
    if ((a >= 'a' && a <= 'z') || (a >= 'A' && a <= 'Z')) {
      const double amount = ((a >= 'a' ? a - 'a' : a - 'A')) / 24.0;
      maskamt = amount / 255.0;
      othermask = 1.0 - amount;
    } else {
      maskamt = 1.0 / 255.0;
      othermask = 0;
    }
    tr = r * maskamt;
    tg = g * maskamt;
    tb = b * maskamt;
  }

  int fog = 0, fadestart = 0, fadeend = 33;
  if (fogs[0] == '#') {
    fog = fogs[1] >= '1' && fogs[1] <= '9' ? 1 : 0;
    fadestart = decimalDigit(fogs[2]) * 10 + decimalDigit(fogs[3]);
    if (fadestart >= 33) fadestart = 0;
    fadeend = decimalDigit(fogs[4]) * 10 + decimalDigit(fogs[5]);
    if (fadeend == 0 || fadeend > 33) fadeend = 33;
  }
  const int fadedist = fadeend - fadestart;

  int dr = 0, dg = 0, db = 0;
  uint16_t fadecolor = 0;
  if (fade[0] == '#') {
    dr = hexPair(fade, 1);
    dg = hexPair(fade, 3);
    db = hexPair(fade, 5);
    fadecolor = rgb565(dr, dg, db);
  }

  for (int i = 0; i < num_extra_colormaps; ++i) {
    const ExtraColormap& m = extra_colormaps[i];
    if (foundcolormaps[i] == -1 && m.maskcolor == maskcolor && m.fadecolor == fadecolor && m.maskamt == maskamt &&
        m.fadestart == fadestart && m.fadeend == fadeend && m.fog == fog)
      return i;
  }
  if (num_extra_colormaps >= MAXEXTRACOLORMAPS) I_Error("R_CreateColormap: Too many colormaps!\n");

  const int n = num_extra_colormaps++;
  foundcolormaps[n] = -1;
  ExtraColormap& map = extra_colormaps[n];
  map = ExtraColormap{};
  map.maskcolor = maskcolor;
  map.fadecolor = fadecolor;
  map.maskamt = maskamt;
  map.fadestart = static_cast<uint16_t>(fadestart);
  map.fadeend = static_cast<uint16_t>(fadeend);
  map.fog = fog;
  map.colormap = static_cast<uint8_t*>(Z_Malloc(kTablesBytes + 10, PU_LEVEL, nullptr));

  buildLightTables(map.colormap, othermask, tr, tg, tb, fadestart, fadedist, dr, dg, db);
  return n;
}

const char* R_ColormapNameForNum(int num) {
  if (num == -1) return "NONE";
  if (num < 0 || num >= MAXEXTRACOLORMAPS) I_Error("R_ColormapNameForNum: num is invalid!\n");
  if (num >= num_extra_colormaps) return "NONE";
  if (foundcolormaps[num] == -1) return "INLEVEL";
  static char name[9];
  const LumpInfo* info = W_GetEntry(foundcolormaps[num]);
  std::snprintf(name, sizeof name, "%.8s", info && info->name ? info->name : "");
  return name;
}
