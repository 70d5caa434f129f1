// Level set-up from map lumps. Map lumps come from add-on authors, so every
// index, count and offset is checked before it is used. Faults that published
// maps carry and that can be read around are read around, with one
// developer-mode line per map and kind of fault; what cannot be read around
// ends the program with a message naming the map and the fault, never a crash.
#include "play/p_setup.h"

#include <glib.h>

#include <cmath>
#include <cstring>
#include <strings.h>
#include <vector>

#include "core/console.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "game/d_clisrv.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "front/hu_stuff.h"
#include "platform/i_cdmus.h"
#include "platform/i_system.h"
#include "platform/i_video.h"
#include "play/info.h"
#include "core/m_argv.h"
#include "play/p_enemy.h"
#include "play/p_info.h"
#include "play/p_map.h"
#include "play/p_mobj.h"
#include "play/p_specials.h"
#include "play/p_switch.h"
#include "play/p_tick.h"
#include "play/p_user.h"
#include "render/r_colormap.h"
#include "render/r_data.h"
#include "render/r_sky.h"
#include "render/r_splats.h"
#include "render/r_things.h"
#include "core/s_sound.h"
#include "core/sounds.h"
#include "front/st_stuff.h"
#include "script/t_func.h"
#include "script/t_script.h"
#include "script/t_tqs.h"
#include "core/w_wad.h"
#include "core/z_zone.h"

// The level arrays and their counts. The loaders below allocate them with the PU_LEVEL tag, so
// P_SetupLevel releases them together, and pointers into them must not outlive the level.
int numvertexes;
Vertex* vertexes;
int numsegs;
Seg* segs;
int numsectors;
Sector* sectors;
int numsubsectors;
Subsector* subsectors;
int numnodes;
BspNode* nodes;
int numlines;
Line* lines;
int numsides;
Side* sides;
int nummapthings;
MapThing* mapthings;
int numlevelflats;
// Sectors store their flats as indices into this table, so entries may be appended but not
// reordered while a level runs.
LevelFlat* levelflats;
int skyflatnum;

uint8_t* rejectmatrix;
int rejectmatrixsize;

// The BLOCKMAP lump widened to 32 bits. `blockmap` points 4 words into it, at the cell table, but
// the list offsets found in the cells count from `blockmaplump`.
int32_t* blockmaplump;
int32_t* blockmap;
int bmapwidth;
int bmapheight;
Fixed bmaporgx;
Fixed bmaporgy;
MapObject** blocklinks;

// Starts above the 0 that loadLineDefs stores in each line, so a freshly loaded line does not look
// already visited.
int32_t validcount = 1;
int32_t precache = 1;

// Indexed by the ML_ constants. For firstBadMapLump the row is also the lump's distance from the
// marker, so the order must not change.
const char* const levellumps[NUMLEVELLUMPS] = {
    "label", "THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
    "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP", "BEHAVIOR",
};

// Set by P_SetupLevel before a loader runs, because mapError and mapNote use it to find the
// archive they name.
int lastloadedmaplumpnum = -1;
char maplumpname[9];
// Kept under PU_STATIC so that it survives the freeing of level memory; P_SetupLevel frees the old
// copy itself before making a new one.
char* levelmapname;

namespace {

// ---------------------------------------------------------------------------
// Reading map lumps

// The lump number of each map lump of the level being loaded, -1 when the
// map lacks it (only REJECT may be missing).
int maplump[NUMLEVELLUMPS];

// A whole lump read into memory, with little-endian field readers. The
// callers check record counts against the size, so reads stay inside.
struct LumpData {
  std::vector<uint8_t> bytes;

  size_t size() const { return bytes.size(); }
  // The low byte comes first. Bytes FE FF give 0xFFFE, which is -2 here and 65534 through u16, so
  // the choice of reader decides how large numbers in a map are understood.
  int16_t s16(size_t offset) const {
    return static_cast<int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
  }
  uint16_t u16(size_t offset) const { return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8)); }
  // An 8-character name, NUL-terminated into out.
  void name8(size_t offset, char out[9]) const {
    memcpy(out, &bytes[offset], 8);
    out[8] = '\0';
  }
};

// A lump the map lacks comes back empty, the same as one of length 0, so a loader has only the
// size to test. The bytes are freed when the loader's LumpData goes out of scope.
LumpData readMapLump(int k) {
  LumpData d;
  const int lump = maplump[k];
  if (lump < 0) return d;
  const size_t length = W_LumpLength(lump);
  d.bytes.resize(length);
  if (length > 0 && !W_ReadLumpHeader(lump, d.bytes.data(), length))
    I_Error("P_SetupLevel: %s: could not read %s\n", maplumpname, levellumps[k]);
  return d;
}

// Ends the program for a malformed map, naming it.
[[noreturn]] __attribute__((format(printf, 2, 3))) void mapError(const char* loader, const char* format, ...) {
  char text[512];
  va_list ap;
  va_start(ap, format);
  g_vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  const LumpInfo* marker = W_GetEntry(lastloadedmaplumpnum);
  const char* archive = marker && marker->wad ? W_BaseName(marker->wad->path) : "?";
  I_Error("%s: map %s (%s): %s\n", loader, maplumpname, archive, text);
}

// A developer-mode line about a fault read around, naming the map.
__attribute__((format(printf, 2, 3))) void mapNote(const char* loader, const char* format, ...) {
  if (!devparm) return;
  char text[512];
  va_list ap;
  va_start(ap, format);
  g_vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  const LumpInfo* marker = W_GetEntry(lastloadedmaplumpnum);
  const char* archive = marker && marker->wad ? W_BaseName(marker->wad->path) : "?";
  CONS_Printf("%s: map %s (%s): %s\n", loader, maplumpname, archive, text);
}

// The lump k positions after the marker, or -1 when the marker's archive
// ends before it.
int mapLumpNumber(int marker, int k) {
  const LumpInfo* first = W_GetEntry(marker);
  const LumpInfo* entry = W_GetEntry(marker + k);
  if (!first || !entry || entry->wad != first->wad) return -1;
  return marker + k;
}

bool lumpNamed(int lump, const char* name) {
  const LumpInfo* entry = W_GetEntry(lump);
  // Lump names fill up to 8 characters and need no terminator at full length, so the comparison
  // stops at 8.
  return entry && strncasecmp(entry->name, name, 8) == 0;
}

// The first of rows 1..10 that is missing or misnamed after the marker, or
// 0 when the map has all its lumps.
int firstBadMapLump(int marker) {
  // This test is stricter than findMapLumps: each lump must sit at its fixed distance from the
  // marker, and REJECT is required too. A map with reordered lumps fails here although
  // P_SetupLevel would load it.
  for (int k = ML_THINGS; k <= ML_BLOCKMAP; ++k) {
    const int lump = mapLumpNumber(marker, k);
    if (lump < 0 || !lumpNamed(lump, levellumps[k])) return k;
  }
  return 0;
}

// Finds the map's lumps among the entries that follow the marker in its
// archive: the run of entries named as map lumps, in any order. Returns the
// first required row that is missing, or 0. A missing REJECT is read as an
// empty one.
int findMapLumps(int marker) {
  // Numbers left from the previous map would otherwise count as found lumps.
  for (int& l : maplump) l = -1;
  maplump[0] = marker;
  for (int n = 1; n < NUMLEVELLUMPS; ++n) {
    const int lump = mapLumpNumber(marker, n);
    if (lump < 0) break;
    int row = 0;
    // A row that is already filled no longer matches, so a second THINGS ends the run instead of
    // replacing the first. BEHAVIOR is accepted here, so it does not cut the run short, but the
    // check below does not require it.
    for (int k = ML_THINGS; k < NUMLEVELLUMPS && !row; ++k)
      if (maplump[k] < 0 && lumpNamed(lump, levellumps[k])) row = k;
    if (!row) break;
    maplump[row] = lump;
  }
  for (int k = ML_THINGS; k <= ML_BLOCKMAP; ++k)
    if (maplump[k] < 0 && k != ML_REJECT) return k;
  if (maplump[ML_REJECT] < 0) mapNote("P_SetupLevel", "no REJECT lump; every sector can see every other");
  return 0;
}

// Map lumps number vertices, sides, lines and segs with unsigned 16-bit
// words: maps of more than 32767 of them are published. 0xffff is "none"
// where a side may be missing.
int sideNumber(uint16_t word) { return word == 0xffff ? -1 : word; }

// The shift is done on an unsigned value because left-shifting a negative number is undefined in
// older C++. -64 becomes 0xFFC00000, which is -64 in 16.16 fixed point.
Fixed toFixed(int v) { return static_cast<Fixed>(static_cast<uint32_t>(v) << FRACBITS); }

// ---------------------------------------------------------------------------
// Conversion

void loadVertexes() {
  const LumpData d = readMapLump(ML_VERTEXES);
  // Each record is two 16-bit words. The division drops an incomplete record at the end of the
  // lump, and the other record loaders do the same.
  numvertexes = static_cast<int>(d.size() / 4);
  if (numvertexes == 0) mapError("P_LoadVertexes", "no vertices");
  vertexes = static_cast<Vertex*>(Z_Malloc(numvertexes * sizeof(Vertex), PU_LEVEL, nullptr));
  for (int i = 0; i < numvertexes; ++i) {
    vertexes[i].x = toFixed(d.s16(i * 4));
    vertexes[i].y = toFixed(d.s16(i * 4 + 2));
  }
}

int16_t floorTypeOf(const char* flat) {
  // Only FWATER is matched as a prefix, so FWATER1 and FWATER4 both count as water; the other
  // names must match whole.
  if (strncasecmp(flat, "FWATER", 6) == 0 || strcasecmp(flat, "FLTWAWA1") == 0 || strcasecmp(flat, "FLTFLWW1") == 0)
    return FLOOR_WATER;
  if (strcasecmp(flat, "FLTLAVA1") == 0 || strcasecmp(flat, "FLATHUH1") == 0) return FLOOR_LAVA;
  if (strcasecmp(flat, "FLTSLUD1") == 0) return FLOOR_SLUDGE;
  return FLOOR_SOLID;
}

void loadSectors() {
  const LumpData d = readMapLump(ML_SECTORS);
  numsectors = static_cast<int>(d.size() / 26);
  if (numsectors == 0) mapError("P_LoadSectors", "no sectors");
  sectors = static_cast<Sector*>(Z_Malloc(numsectors * sizeof(Sector), PU_LEVEL, nullptr));
  // The number of distinct flats is unknown until all sectors are read, so names collect in a
  // table of the largest allowed size and are copied to an exact one afterwards. P_AddLevelFlat
  // counts in `numlevelflats`, which must therefore be 0 before the loop.
  auto* table = static_cast<LevelFlat*>(Z_Malloc(MAXLEVELFLATS * sizeof(LevelFlat), PU_LEVEL, nullptr));
  numlevelflats = 0;
  for (int i = 0; i < numsectors; ++i) {
    const size_t o = static_cast<size_t>(i) * 26;
    Sector& s = sectors[i];
    s.floorheight = toFixed(d.s16(o));
    s.ceilingheight = toFixed(d.s16(o + 2));
    char floorpic[9], ceilingpic[9];
    d.name8(o + 4, floorpic);
    d.name8(o + 12, ceilingpic);
    s.floortype = floorTypeOf(floorpic);
    s.floorpic = static_cast<int16_t>(P_AddLevelFlat(floorpic, table));
    s.ceilingpic = static_cast<int16_t>(P_AddLevelFlat(ceilingpic, table));
    s.lightlevel = d.s16(o + 20);
    s.special = d.s16(o + 22);
    s.tag = d.s16(o + 24);
    s.thinglist = nullptr;
    s.stairlock = 0;
    // In these link fields -1 means no sector or no colormap, since 0 is a valid index.
    s.prevsec = -1;
    s.nextsec = -1;
    s.heightsec = -1;
    s.altheightsec = 0;
    s.floorlightsec = -1;
    s.ceilinglightsec = -1;
    s.teamstartsec = 0;
    s.bottommap = s.midmap = s.topmap = -1;
    s.moved = 1;
  }
  // The sky flat is added even when no sector uses it, so `skyflatnum` is a valid index on each
  // map. It must come before the copy, which takes exactly `numlevelflats` entries.
  skyflatnum = P_AddLevelFlat("F_SKY1", table);
  levelflats = static_cast<LevelFlat*>(Z_Malloc(numlevelflats * sizeof(LevelFlat), PU_LEVEL, nullptr));
  memcpy(levelflats, table, numlevelflats * sizeof(LevelFlat));
  Z_Free(table);
  P_SetupLevelFlatAnims();
}

// Sides are allocated apart from loadSideDefs because loadLineDefs needs them in between: it
// checks side numbers against `numsides` and writes line specials into the records. The extra byte
// keeps the request above zero when the lump is empty.
void allocateSides() {
  numsides = static_cast<int>(W_LumpLength(maplump[ML_SIDEDEFS]) / 30);
  sides = static_cast<Side*>(Z_Malloc(numsides * sizeof(Side) + 1, PU_LEVEL, nullptr));
}

SlopeType slopeOf(Fixed dx, Fixed dy) {
  // Testing dx first also keeps FixedDiv from dividing by zero. For dx 64 and dy -32 the quotient
  // is -0.5, so the line is ST_NEGATIVE.
  if (dx == 0) return ST_VERTICAL;
  if (dy == 0) return ST_HORIZONTAL;
  return FixedDiv(dy, dx) > 0 ? ST_POSITIVE : ST_NEGATIVE;
}

// Needs the vertices and the allocated sides. After it, each line has a valid front side, a back
// side that is valid or -1, and no two-sided flag without a back side; setLineSectors and loadSegs
// index the sides on the strength of that.
void loadLineDefs() {
  const LumpData d = readMapLump(ML_LINEDEFS);
  int oneSided = 0, firstOneSided = 0;
  numlines = static_cast<int>(d.size() / 14);
  if (numlines == 0) mapError("P_LoadLineDefs", "no lines");
  lines = static_cast<Line*>(Z_Malloc(numlines * sizeof(Line), PU_LEVEL, nullptr));
  for (int i = 0; i < numlines; ++i) {
    const size_t o = static_cast<size_t>(i) * 14;
    Line& l = lines[i];
    // Read unsigned, so vertex 40000 stays 40000 instead of turning negative and slipping past the
    // upper-bound test.
    const int v1 = d.u16(o), v2 = d.u16(o + 2);
    if (v1 >= numvertexes || v2 >= numvertexes)
      mapError("P_LoadLineDefs", "line %d has vertex %d out of range (the map has %d)", i,
               v1 >= numvertexes ? v1 : v2, numvertexes);
    l.v1 = &vertexes[v1];
    l.v2 = &vertexes[v2];
    l.dx = l.v2->x - l.v1->x;
    l.dy = l.v2->y - l.v1->y;
    l.flags = d.s16(o + 4);
    l.special = d.s16(o + 6);
    l.tag = d.s16(o + 8);
    l.sidenum[0] = sideNumber(d.u16(o + 10));
    l.sidenum[1] = sideNumber(d.u16(o + 12));
    // A back side of -1 is allowed and skipped. A front side of -1 enters the block on purpose, to
    // get its own message.
    for (int s = 0; s < 2; ++s)
      if ((l.sidenum[s] != -1 || s == 0) && (l.sidenum[s] < 0 || l.sidenum[s] >= numsides)) {
        if (s == 0 && l.sidenum[0] == -1) mapError("P_LoadLineDefs", "line %d has no front side", i);
        mapError("P_LoadLineDefs", "line %d has side %d out of range (the map has %d)", i, l.sidenum[s], numsides);
      }
    if ((l.flags & ML_TWOSIDED) && l.sidenum[1] == -1) {
      // Editors leave the flag behind when a back side is deleted.
      l.flags = static_cast<int16_t>(l.flags & ~ML_TWOSIDED);
      // Only the first such line is remembered; the rest are just counted for the single note
      // after the loop.
      if (!oneSided++) firstOneSided = i;
    }
    l.bbox[BOXLEFT] = l.v1->x < l.v2->x ? l.v1->x : l.v2->x;
    l.bbox[BOXRIGHT] = l.v1->x < l.v2->x ? l.v2->x : l.v1->x;
    l.bbox[BOXBOTTOM] = l.v1->y < l.v2->y ? l.v1->y : l.v2->y;
    l.bbox[BOXTOP] = l.v1->y < l.v2->y ? l.v2->y : l.v1->y;
    l.slopetype = slopeOf(l.dx, l.dy);
    l.validcount = 0;
    l.firsttag = l.nexttag = -1;
    // Hands the special to the front side, where loadSideDefs uses it to decide what the texture
    // names mean. When several lines share a front side, the last one with a special wins.
    if (l.special != 0) sides[l.sidenum[0]].special = l.special;
  }
  if (oneSided)
    mapNote("P_LoadLineDefs", "%d line%s flagged two-sided without a back side (the first is line %d), played as one-sided",
            oneSided, oneSided == 1 ? "" : "s", firstOneSided);
}

// A texture number, or -1 when the name is no known texture.
int knownTexture(const char* name) { return R_CheckTextureNumForName(name); }

// Names of the plain rule that are no texture: drawn as no texture, counted
// for one line per map.
struct UnknownTextures {
  int count = 0;
  char first[9] = "";
  // Returns 0, the number for no texture, for an unknown name. Each failed lookup counts, so one
  // side with three bad names adds 3, while `first` keeps the earliest name.
  int16_t lookup(const char* name) {
    const int t = knownTexture(name);
    if (t >= 0) return static_cast<int16_t>(t);
    if (!count++) g_snprintf(first, sizeof first, "%s", name);
    return 0;
  }
};

// Must follow loadLineDefs, which stores the specials switched on below, and loadSectors, since
// colormaps found in texture names are written into the side's sector.
void loadSideDefs() {
  const LumpData d = readMapLump(ML_SIDEDEFS);
  UnknownTextures unknown;
  for (int i = 0; i < numsides; ++i) {
    const size_t o = static_cast<size_t>(i) * 30;
    Side& sd = sides[i];
    sd.textureoffset = toFixed(d.s16(o));
    sd.rowoffset = toFixed(d.s16(o + 2));
    char top[9], bottom[9], mid[9];
    d.name8(o + 4, top);
    d.name8(o + 12, bottom);
    d.name8(o + 20, mid);
    const int sector = d.u16(o + 28);
    if (sector < 0 || sector >= numsectors)
      mapError("P_LoadSideDefs", "side %d has sector %d out of range (the map has %d)", i, sector, numsectors);
    sd.sector = &sectors[sector];
    Sector& sec = *sd.sector;
    switch (sd.special) {
      case 242:
      case 280: {
        // Unknown names are colormap names for the controlled sector.
        const char* names[3] = {top, mid, bottom};
        int32_t* maps[3] = {&sec.topmap, &sec.midmap, &sec.bottommap};
        int16_t* textures[3] = {&sd.toptexture, &sd.midtexture, &sd.bottomtexture};
        // The three arrays run in step: top, middle, bottom. If only the top name is unknown, it
        // becomes the sector's `topmap` and the top texture is 0, while the other two names stay
        // ordinary textures. Such names are not counted as unknown.
        for (int k = 0; k < 3; ++k) {
          const int t = knownTexture(names[k]);
          if (t >= 0) {
            *textures[k] = static_cast<int16_t>(t);
          } else {
            *maps[k] = R_ColormapNumForName(names[k]);
            *textures[k] = 0;
          }
        }
        break;
      }
      case 282:
        // A '#' at the start of the top or bottom name turns all three names into the text of one
        // colormap, stored as the sector's `midmap`. Otherwise they are plain textures, and
        // unknown ones silently become 0.
        if (top[0] == '#' || bottom[0] == '#') {
          sec.midmap = R_CreateColormap(top, mid, bottom);
          sd.toptexture = sd.bottomtexture = 0;
        } else {
          const int t = knownTexture(top), m = knownTexture(mid), b = knownTexture(bottom);
          sd.toptexture = static_cast<int16_t>(t < 0 ? 0 : t);
          sd.midtexture = static_cast<int16_t>(m < 0 ? 0 : m);
          sd.bottomtexture = static_cast<int16_t>(b < 0 ? 0 : b);
        }
        break;
      case 260: {
        // Unknown names become texture number 1 here, not 0, and are left out of the
        // developer-mode count.
        const int t = knownTexture(top), m = knownTexture(mid), b = knownTexture(bottom);
        sd.toptexture = static_cast<int16_t>(t < 0 ? 1 : t);
        sd.midtexture = static_cast<int16_t>(m < 0 ? 1 : m);
        sd.bottomtexture = static_cast<int16_t>(b < 0 ? 1 : b);
        break;
      }
      case 300:
      case 301:
        // "#nnn" in the top name is the 3D floor's alpha.
        if (top[0] == '#') {
          // Reads at most three digits and stops at the first other character: "#128" gives 128
          // and is stored as 129. The added 1 keeps an alpha of 0 apart from the 0 stored when no
          // alpha is given. The largest result, 1000, fits the 16-bit field.
          int alpha = 0;
          for (int k = 1; k <= 3 && top[k] >= '0' && top[k] <= '9'; ++k) alpha = alpha * 10 + (top[k] - '0');
          sd.toptexture = sd.bottomtexture = static_cast<int16_t>(alpha + 1);
        } else {
          sd.toptexture = sd.bottomtexture = 0;
        }
        sd.midtexture = unknown.lookup(mid);
        break;
      default:
        sd.toptexture = unknown.lookup(top);
        sd.midtexture = unknown.lookup(mid);
        sd.bottomtexture = unknown.lookup(bottom);
        break;
    }
  }
  if (unknown.count)
    mapNote("P_LoadSideDefs", "%d side texture%s unknown (the first is \"%s\"), drawn as no texture", unknown.count,
            unknown.count == 1 ? " is" : "s are", unknown.first);
}

// Runs after loadSideDefs, which fills in the sectors of the sides. The front side needs no test
// because loadLineDefs ends the program for a line without one.
void setLineSectors() {
  for (int i = 0; i < numlines; ++i) {
    Line& l = lines[i];
    l.frontsector = sides[l.sidenum[0]].sector;
    l.backsector = l.sidenum[1] != -1 ? sides[l.sidenum[1]].sector : nullptr;
  }
}

void loadSubsectors() {
  const LumpData d = readMapLump(ML_SSECTORS);
  numsubsectors = static_cast<int>(d.size() / 4);
  if (numsubsectors == 0) mapError("P_LoadSubsectors", "no subsectors");
  subsectors = static_cast<Subsector*>(Z_Malloc(numsubsectors * sizeof(Subsector), PU_LEVEL, nullptr));
  for (int i = 0; i < numsubsectors; ++i) {
    // The seg range is stored unchecked, because the number of segs is not known yet; loadSegs
    // checks it once it is.
    subsectors[i].numlines = d.u16(i * 4);
    subsectors[i].firstline = d.u16(i * 4 + 2);
  }
}

// Every child must exist and the tree must have no cycle, or walks over it
// would read outside the arrays or never end.
void checkNodeTree() {
  // A map with a single subsector needs no nodes, so an empty tree is accepted.
  if (numnodes == 0) return;
  enum : uint8_t { Unseen, Open, Done };
  std::vector<uint8_t> state(static_cast<size_t>(numnodes), Unseen);
  struct Frame {
    int node;
    int next;  // child to visit next
  };
  // A depth-first walk from the root, which is the last node. The explicit stack lets a very deep
  // tree use heap memory instead of overflowing the call stack.
  std::vector<Frame> stack{{numnodes - 1, 0}};
  state[static_cast<size_t>(numnodes - 1)] = Open;
  while (!stack.empty()) {
    Frame& f = stack.back();
    // Both children have been walked, so the node leaves the current path and becomes Done.
    if (f.next == 2) {
      state[static_cast<size_t>(f.node)] = Done;
      stack.pop_back();
      continue;
    }
    const uint16_t child = nodes[f.node].children[f.next++];
    // The flag bit marks a leaf and the other bits are the subsector number. With a flag of
    // 0x8000, child 0x8005 is subsector 5.
    if (child & NF_SUBSECTOR) {
      if ((child & ~NF_SUBSECTOR) >= numsubsectors)
        mapError("P_LoadNodes", "node %d has subsector %d out of range (the map has %d)", f.node,
                 child & ~NF_SUBSECTOR, numsubsectors);
      continue;
    }
    if (child >= numnodes)
      mapError("P_LoadNodes", "node %d has child node %d out of range (the map has %d)", f.node, child, numnodes);
    // Open nodes are exactly those on the path from the root to here, so meeting one again means a
    // loop. A Done child was reached through another parent; it is accepted and not walked again,
    // which keeps the walk linear.
    if (state[child] == Open) mapError("P_LoadNodes", "node %d leads back to node %d (a cycle)", f.node, child);
    if (state[child] == Unseen) {
      state[child] = Open;
      // Growing the stack may move its frames, so `f` must not be used after this push; the loop
      // takes a new reference each round.
      stack.push_back({child, 0});
    }
  }
}

void loadNodes() {
  const LumpData d = readMapLump(ML_NODES);
  numnodes = static_cast<int>(d.size() / 28);
  // The extra byte keeps the request above zero for a map without nodes.
  nodes = static_cast<BspNode*>(Z_Malloc(numnodes * sizeof(BspNode) + 1, PU_LEVEL, nullptr));
  for (int i = 0; i < numnodes; ++i) {
    const size_t o = static_cast<size_t>(i) * 28;
    BspNode& n = nodes[i];
    n.x = toFixed(d.s16(o));
    n.y = toFixed(d.s16(o + 2));
    n.dx = toFixed(d.s16(o + 4));
    n.dy = toFixed(d.s16(o + 6));
    // Eight words of boxes follow the four words of the partition line. Child 1, edge 2 lies at 8
    // + (4 + 2) * 2 = byte 20.
    for (int c = 0; c < 2; ++c)
      for (int k = 0; k < 4; ++k) n.bbox[c][k] = toFixed(d.s16(o + 8 + (c * 4 + k) * 2));
    n.children[0] = d.u16(o + 24);
    n.children[1] = d.u16(o + 26);
  }
  // The check compares leaves with `numsubsectors`, so loadSubsectors has to run before this
  // loader.
  checkNodeTree();
}

// Ties the geometry together: it needs vertices, lines, sides and their sectors, and finally
// proves the seg ranges that loadSubsectors stored.
void loadSegs() {
  const LumpData d = readMapLump(ML_SEGS);
  numsegs = static_cast<int>(d.size() / 12);
  if (numsegs == 0) mapError("P_LoadSegs", "no segs");
  segs = static_cast<Seg*>(Z_Malloc(numsegs * sizeof(Seg), PU_LEVEL, nullptr));
  for (int i = 0; i < numsegs; ++i) {
    const size_t o = static_cast<size_t>(i) * 12;
    Seg& s = segs[i];
    const int v1 = d.u16(o), v2 = d.u16(o + 2);
    if (v1 >= numvertexes || v2 >= numvertexes)
      mapError("P_LoadSegs", "seg %d has vertex %d out of range (the map has %d)", i, v1 >= numvertexes ? v1 : v2,
               numvertexes);
    s.v1 = &vertexes[v1];
    s.v2 = &vertexes[v2];
    // The 16-bit angle becomes the top half of a 32-bit one. Going through uint16_t prevents sign
    // extension: 0xC000 becomes 0xC0000000, which is 270 degrees.
    s.angle = static_cast<Angle>(static_cast<uint16_t>(d.s16(o + 4))) << 16;
    const int line = d.u16(o + 6);
    if (line < 0 || line >= numlines)
      mapError("P_LoadSegs", "seg %d has line %d out of range (the map has %d)", i, line, numlines);
    const int side = d.s16(o + 8);
    if (side != 0 && side != 1) mapError("P_LoadSegs", "seg %d has side %d (must be 0 or 1)", i, side);
    Line& l = lines[line];
    if (l.sidenum[side] == -1) mapError("P_LoadSegs", "seg %d is on side %d of line %d, which has none", i, side, line);
    s.offset = toFixed(d.s16(o + 10));
    s.side = side;
    s.linedef = &l;
    s.sidedef = &sides[l.sidenum[side]];
    s.frontsector = s.sidedef->sector;
    // `side ^ 1` is the opposite side. It cannot be -1 here, because loadLineDefs cleared the flag
    // on lines without a back side. A line with two sides but no flag gets no back sector in its
    // segs, although the line itself has one.
    s.backsector = (l.flags & ML_TWOSIDED) ? sides[l.sidenum[side ^ 1]].sector : nullptr;
  }
  for (int i = 0; i < numsubsectors; ++i) {
    const Subsector& ss = subsectors[i];
    // An empty subsector is refused as well, because P_GroupLines takes the sector from its first
    // seg. With 10 segs, a first seg of 8 and a count of 3 reach 11 and fail.
    if (ss.numlines <= 0 || ss.firstline < 0 || ss.firstline + ss.numlines > numsegs)
      mapError("P_LoadSubsectors", "subsector %d has segs %d..%d out of range (the map has %d)", i, ss.firstline,
               ss.firstline + ss.numlines - 1, numsegs);
  }
}

void loadReject() {
  const LumpData d = readMapLump(ML_REJECT);
  // Always the full matrix: the bits a short lump lacks read as "can see".
  const size_t need = (static_cast<size_t>(numsectors) * numsectors + 7) / 8;
  rejectmatrix = static_cast<uint8_t*>(Z_Malloc(need, PU_LEVEL, nullptr));
  rejectmatrixsize = static_cast<int>(need);
  if (d.size() > 0 && need > 0) memcpy(rejectmatrix, d.bytes.data(), d.size() < need ? d.size() : need);
}

void loadBlockmap() {
  const LumpData d = readMapLump(ML_BLOCKMAP);
  // Only the header and the cell table are checked here. The lists name lines, which are not
  // loaded yet, so checkBlockmapLists follows after loadLineDefs.
  const size_t count = d.size() / 2;
  if (count < 4) mapError("P_LoadBlockMap", "BLOCKMAP is missing or shorter than its header");
  blockmaplump = static_cast<int32_t*>(Z_Malloc(count * sizeof(int32_t), PU_LEVEL, nullptr));
  // The header is four signed words; the lists after it are unsigned,
  // with 0xffff as their end mark.
  for (size_t i = 0; i < 4; ++i) blockmaplump[i] = d.s16(i * 2);
  // Widening keeps offsets and line numbers above 32767 positive, so that -1 can mean only the end
  // of a list.
  for (size_t i = 4; i < count; ++i) {
    const uint16_t w = d.u16(i * 2);
    blockmaplump[i] = w == 0xffff ? -1 : w;
  }
  bmaporgx = toFixed(blockmaplump[0]);
  bmaporgy = toFixed(blockmaplump[1]);
  bmapwidth = blockmaplump[2];
  bmapheight = blockmaplump[3];
  blockmap = blockmaplump + 4;
  if (bmapwidth <= 0 || bmapheight <= 0)
    mapError("P_LoadBlockMap", "BLOCKMAP has no cells (%d x %d)", bmapwidth, bmapheight);
  // Multiplied as size_t, since two 16-bit dimensions of up to 32767 each are compared with a word
  // count of that type.
  const size_t cells = static_cast<size_t>(bmapwidth) * static_cast<size_t>(bmapheight);
  if (4 + cells > count)
    mapError("P_LoadBlockMap", "BLOCKMAP is too short for its %d x %d cells", bmapwidth, bmapheight);
  blocklinks = static_cast<MapObject**>(Z_Malloc(cells * sizeof(MapObject*), PU_LEVEL, nullptr));
}

// Every cell's list must start inside the lump, end with -1 before the
// lump does, and name existing lines. Each word is checked once, however
// many cells share a list.
void checkBlockmapLists(size_t count) {
  const size_t cells = static_cast<size_t>(bmapwidth) * static_cast<size_t>(bmapheight);
  std::vector<bool> checked(count, false);
  for (size_t c = 0; c < cells; ++c) {
    const int32_t start = blockmap[c];
    if (start < 0 || static_cast<size_t>(start) >= count)
      mapError("P_LoadBlockMap", "cell %zu has its list at word %d, outside the lump", c, start);
    for (size_t w = static_cast<size_t>(start);; ++w) {
      if (w >= count) mapError("P_LoadBlockMap", "cell %zu has a list that runs past the end of the lump", c);
      // Stopping here is enough: an earlier walk went on from this word to its end mark, and a
      // fault on the way would have ended the program. Lists that share a tail therefore cost
      // nothing extra.
      if (checked[w]) break;
      checked[w] = true;
      if (blockmaplump[w] == -1) break;
      // This comparison is why the function must wait until loadLineDefs has set `numlines`.
      if (blockmaplump[w] >= numlines)
        mapError("P_LoadBlockMap", "cell %zu lists line %d out of range (the map has %d)", c, blockmaplump[w],
                 numlines);
    }
  }
}

// Things are spawned as they are read; the lump is kept only while that
// happens.
void loadThings() {
  const LumpData d = readMapLump(ML_THINGS);
  nummapthings = static_cast<int>(d.size() / 10);
  // The array stays at one address for the whole level, because P_SpawnMapThing is handed pointers
  // into it. The extra byte covers a map without things.
  mapthings = static_cast<MapThing*>(Z_Malloc(nummapthings * sizeof(MapThing) + 1, PU_LEVEL, nullptr));
  for (int i = 0; i < nummapthings; ++i) {
    const size_t o = static_cast<size_t>(i) * 10;
    MapThing& t = mapthings[i];
    t.x = d.s16(o);
    t.y = d.s16(o + 2);
    // The lump has no height or object pointer, so both start out empty before the thing is
    // spawned.
    t.z = 0;
    t.angle = d.s16(o + 4);
    t.type = d.s16(o + 6);
    t.options = d.s16(o + 8);
    t.mobj = nullptr;
    P_SpawnMapThing(&t);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Public entry points

int P_AddLevelFlat(const char* name, LevelFlat* table) {
  // The name is upper-cased and padded with zeros to 8 bytes, so one memcmp compares names of
  // every length without regard to case. An existing entry is returned as it is, which gives each
  // flat one index.
  char upper[8] = {};
  for (int i = 0; i < 8 && name[i]; ++i) upper[i] = g_ascii_toupper(name[i]);
  for (int i = 0; i < numlevelflats; ++i)
    if (memcmp(table[i].name, upper, 8) == 0) return i;
  // `table` must have room for one more entry at `numlevelflats`; both callers see to that. The
  // limit below fires when the count reaches MAXLEVELFLATS, so the loader's temporary table is
  // never written past its end.
  LevelFlat& f = table[numlevelflats];
  memcpy(f.name, upper, 8);
  char lookup[9];
  memcpy(lookup, upper, 8);
  lookup[8] = '\0';
  f.lumpnum = R_FlatNumForName(lookup);
  if (++numlevelflats >= MAXLEVELFLATS) I_Error("P_LoadSectors: too many flats in level\n");
  return numlevelflats - 1;
}

// levelflats holds exactly numlevelflats records, so a new name first
// makes room for itself.
int P_FlatNumForName(const char* name) {
  char upper[8] = {};
  for (int i = 0; i < 8 && name[i]; ++i) upper[i] = g_ascii_toupper(name[i]);
  for (int i = 0; i < numlevelflats; ++i)
    if (memcmp(levelflats[i].name, upper, 8) == 0) return i;
  // Resizing may move the block, so pointers into `levelflats` taken earlier become stale, while
  // indices stay good. P_AddLevelFlat then searches again, finds nothing and fills the new last
  // slot.
  Z_ResizeArray(reinterpret_cast<void**>(&levelflats), sizeof(LevelFlat), numlevelflats, numlevelflats + 1);
  return P_AddLevelFlat(name, levelflats);
}

char* P_FlatNameForNum(int index) {
  if (index < 0 || index >= numlevelflats) I_Error("P_FlatNameForNum: Invalid flatnum\n");
  char name[9];
  // A name of 8 characters has no terminator in the table, so the precision limits the read. The
  // caller receives a PU_STATIC copy that does not go away with the level.
  g_snprintf(name, sizeof name, "%.8s", levelflats[index].name);
  return Z_StrDup(name, PU_STATIC, nullptr);
}

int P_PrecacheLevelFlats() {
  int total = 0;
  for (int i = 0; i < numlevelflats; ++i) {
    R_GetFlat(levelflats[i].lumpnum);
    total += static_cast<int>(W_LumpLength(levelflats[i].lumpnum));
  }
  // The byte total is reported only in developer mode; otherwise the result is 0 although the
  // flats were still fetched.
  return devparm ? total : 0;
}

int P_CheckLevel(int lump) {
  if (!W_GetEntry(lump)) return 0;
  return firstBadMapLump(lump) == 0;
}

float P_SegLength(const Seg* seg) {
  // The subtraction is done in double because the difference of two far-apart fixed-point
  // coordinates can overflow 32 bits. The result is scaled back to fixed-point size: 3 by 4 units
  // gives 5 * 65536 = 327680.
  const double dx = (static_cast<double>(seg->v2->x) - seg->v1->x) / 65536.0;
  const double dy = (static_cast<double>(seg->v2->y) - seg->v1->y) / 65536.0;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy) * 65536.0);
}

// Gives each sector its list of lines, its sound origin and its range of blockmap cells. Lines are
// counted first, so that a single buffer can be cut into consecutive slices, one per sector. The
// counts are added to `linecount`, which must be 0 on entry.
void P_GroupLines() {
  for (int i = 0; i < numsubsectors; ++i) subsectors[i].sector = segs[subsectors[i].firstline].sidedef->sector;

  size_t total = 0;
  for (int i = 0; i < numlines; ++i) {
    Line& l = lines[i];
    ++l.frontsector->linecount;
    ++total;
    // A line with the same sector on both sides counts once. The collecting loop below also adds
    // it once, so the two passes agree.
    if (l.backsector && l.backsector != l.frontsector) {
      ++l.backsector->linecount;
      ++total;
    }
  }
  Line** linebuffer = static_cast<Line**>(Z_Malloc(total * sizeof(Line*) + 1, PU_LEVEL, nullptr));

  for (int s = 0; s < numsectors; ++s) {
    Sector& sec = sectors[s];
    // Top, bottom, left, right; kept wide so extreme maps cannot overflow.
    int64_t box[4] = {INT64_MIN, INT64_MAX, INT64_MAX, INT64_MIN};
    // The sector's slice starts where the previous one ended; `linebuffer` moves on as lines are
    // added.
    sec.lines = linebuffer;
    for (int i = 0; i < numlines; ++i) {
      Line* l = &lines[i];
      if (l->frontsector != &sec && l->backsector != &sec) continue;
      *linebuffer++ = l;
      for (const Vertex* v : {l->v1, l->v2}) {
        if (v->y > box[BOXTOP]) box[BOXTOP] = v->y;
        if (v->y < box[BOXBOTTOM]) box[BOXBOTTOM] = v->y;
        if (v->x < box[BOXLEFT]) box[BOXLEFT] = v->x;
        if (v->x > box[BOXRIGHT]) box[BOXRIGHT] = v->x;
      }
    }
    // A difference means the two passes disagree, and the slices would no longer match the counts.
    if (linebuffer - sec.lines != sec.linecount) I_Error("P_GroupLines: miscounted");
    if (sec.linecount == 0) {
      // A sector no line bounds: give it an empty box at the origin.
      box[BOXTOP] = box[BOXBOTTOM] = box[BOXLEFT] = box[BOXRIGHT] = 0;
    }
    // The middle of the bounding box, which need not lie inside the sector. The 64-bit sum cannot
    // overflow before it is halved.
    sec.soundorg.x = static_cast<Fixed>((box[BOXLEFT] + box[BOXRIGHT]) / 2);
    sec.soundorg.y = static_cast<Fixed>((box[BOXTOP] + box[BOXBOTTOM]) / 2);
    sec.soundorg.z = 0;

    const int64_t margin = 0x200000;  // 32 units
    // Shifting by 23 removes the 16 fraction bits and divides by the 128-unit cell size. With the
    // origin at 0, a top edge at 256 gives (256 + 32) / 128, so row 2. A left edge at 16 gives 16
    // - 32 = -16, so cell -1, which is raised to 0. High edges are lowered to the last cell.
    int64_t cell = (box[BOXTOP] - bmaporgy + margin) >> 23;
    sec.blockbox[BOXTOP] = static_cast<int32_t>(cell >= bmapheight ? bmapheight - 1 : cell);
    cell = (box[BOXBOTTOM] - bmaporgy - margin) >> 23;
    sec.blockbox[BOXBOTTOM] = static_cast<int32_t>(cell < 0 ? 0 : cell);
    cell = (box[BOXRIGHT] - bmaporgx + margin) >> 23;
    sec.blockbox[BOXRIGHT] = static_cast<int32_t>(cell >= bmapwidth ? bmapwidth - 1 : cell);
    cell = (box[BOXLEFT] - bmaporgx - margin) >> 23;
    sec.blockbox[BOXLEFT] = static_cast<int32_t>(cell < 0 ? 0 : cell);
  }
}

// ---------------------------------------------------------------------------
// The sky, added archives and the set-up itself

const char* P_LevelSkyName() {
  // The result points to a static buffer that the next call overwrites. A sky named by the level
  // info comes before the choice by game mode.
  static char name[9];
  if (info_skyname && info_skyname[0]) {
    g_snprintf(name, sizeof name, "%.8s", info_skyname);
  } else if (gamemode == 1 || gamemode == 3) {
    // This corrects the global itself, not a local copy, so later readers of `gameepisode` see 1
    // too.
    if (gameepisode < 1 || gameepisode > 4) gameepisode = 1;
    g_snprintf(name, sizeof name, "SKY%d", gameepisode);
  } else if (gamemode == 2) {
    // Map 11 still has SKY1, maps 12 to 20 have SKY2, and SKY3 begins at 21.
    g_snprintf(name, sizeof name, "%s", gamemap < 12 ? "SKY1" : gamemap < 21 ? "SKY2" : "SKY3");
  } else {
    g_snprintf(name, sizeof name, "SKY1");
  }
  return name;
}

void P_SetupLevelSky() {
  skytexture = R_TextureNumForName(P_LevelSkyName());
  R_SetupSkyDraw();
}

namespace {

// Rank of a map marker name, or 0 when the name is no map marker of the
// game mode. Names that do not parse are no markers.
int mapRank(const char* name) {
  // Each test stops at the first mismatch, so a short name is not read past its terminator.
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (gamemode == 2) {
    if (strncasecmp(name, "MAP", 3) != 0 || !digit(name[3]) || !digit(name[4])) return 0;
    // MAP07 ranks 7. MAP00 would rank 0 and so counts as no marker.
    return (name[3] - '0') * 10 + (name[4] - '0');
  }
  if (g_ascii_toupper(name[0]) != 'E' || !digit(name[1]) || g_ascii_toupper(name[2]) != 'M' || !digit(name[3]) ||
      name[4] != '\0')
    return 0;
  // The episode goes in the upper 16 bits, so ranks sort by episode first and P_AddWadFile can
  // split them again. E2M3 is 2 * 65536 + 3 = 131075.
  return (name[1] - '0') * 65536 + (name[3] - '0');
}

// Rows of the sound table whose own sound the added lump replaces: their
// cached data goes, so the new sound is read on next use.
int releaseSounds(const char* stem) {
  int replaced = 0;
  for (SfxInfo& sfx : S_sfx) {
    // Rows linked to another sound are passed over. Six characters are what remains of an
    // 8-character lump name after its "DS" prefix, so the comparison stays inside the name.
    if (!sfx.name || !sfx.name[0] || sfx.link || strncasecmp(sfx.name, stem, 6) != 0) continue;
    if (sfx.data) {
      Z_Free(sfx.data);
      sfx.data = nullptr;
    }
    ++replaced;
  }
  return replaced;
}

// The archive of that path, loading it when it is not loaded yet.
WadFile* findOrLoadArchive(const char* name) {
  if (WadFile* wad = W_GetWadForName(name)) return wad;
  char path[256];
  if (!W_FindWad(name, path, sizeof path)) return nullptr;
  // The archive may already be loaded under its full path although the short name did not match;
  // asking again avoids loading it twice.
  if (WadFile* wad = W_GetWadForName(path)) return wad;
  const int index = W_LoadWadFile(path);
  return index < 0 ? nullptr : W_GetWadForNum(index);
}

}  // namespace

int P_AddWadFile(const char* name, char* firstmap) {
  // Emptied before anything can fail, so the caller can tell an archive without maps, or a failed
  // call, by the first character.
  if (firstmap) firstmap[0] = '\0';
  if (!name) return 0;
  WadFile* wad = findOrLoadArchive(name);
  if (!wad) {
    CONS_Printf("P_AddWadFile: could not find %s\n", name);
    return 0;
  }
  const int first = W_LumpsSoFar(wad);
  const int count = static_cast<int>(wad->numlumps);

  int sounds = 0, songs = 0;
  for (int i = 0; i < count; ++i) {
    const LumpInfo* entry = W_GetEntry(first + i);
    // Replaced sounds must drop their cached data, while songs are only counted for the message.
    if (strncasecmp(entry->name, "DS", 2) == 0) sounds += releaseSounds(entry->name + 2);
    else if (strncasecmp(entry->name, "D_", 2) == 0) ++songs;
  }
  CONS_Printf("P_AddWadFile: %i sounds replaced\n", sounds);
  CONS_Printf("P_AddWadFile: %i songs replaced\n", songs);

  // R_AddSpriteDefs takes the archive's position in the list, not its pointer, so the position is
  // looked up here.
  int wadnum = -1;
  for (int i = 0; i < W_NumWadFiles(); ++i)
    if (W_GetWadForNum(i) == wad) wadnum = i;
  R_AddSpriteDefs(sprnames, wadnum);
  R_LoadTextures();

  int bestRank = 0;
  char best[9] = "";
  for (int i = 0; i < count; ++i) {
    char lumpname[9];
    g_snprintf(lumpname, sizeof lumpname, "%.8s", W_GetEntry(first + i)->name);
    const int rank = mapRank(lumpname);
    if (rank == 0) continue;
    if (gamemode == 2) CONS_Printf("Map %d\n", rank);
    else CONS_Printf("Episode %d map %d\n", rank >> 16, rank & 0xffff);
    // The lowest map wins, not the first in the archive: with MAP03 stored before MAP01,
    // `firstmap` becomes MAP01.
    if (bestRank == 0 || rank < bestRank) {
      bestRank = rank;
      memcpy(best, lumpname, sizeof best);
    }
  }
  if (bestRank == 0) CONS_Printf("no maps added\n");
  else if (firstmap) memcpy(firstmap, best, sizeof best);

  if (gamestate == GS_LEVEL) ST_Start();
  return 1;
}

// Clears everything tied to the old level, finds the new map's lumps, converts them in dependency
// order, then spawns things and players. Returns 1 when the level is ready and 0 when the archive
// cannot be added, has no map, or the map has a BEHAVIOR lump. By then the old level is already
// freed, so a caller cannot go back to it.
int P_SetupLevel(int episode, int map, int /*skill*/, const char* wadname) {
  // So the loading text shows.
  CON_Drawer();
  I_FinishUpdate();
  P_Initsecnode();

  wminfo.partime = 180;
  totalkills = totalitems = totalsecret = 0;
  // The objects of the last level go with its zone blocks: references that
  // outlive a level are dropped without counting, before a new object can
  // take the address of an old one.
  for (Player& p : players) {
    p.killcount = p.secretcount = p.itemcount = 0;
    p.mo = nullptr;
    p.attacker = nullptr;
  }
  for (MapObject*& body : bodyque) body = nullptr;
  players[consoleplayer[0]].viewz = 1;

  // Free the previous level.
  S_StopSounds();
  // Sounds are stopped first because their origins can lie in the memory freed here, such as a
  // sector's `soundorg`. Everything that points into the level is reset right after.
  Z_FreeTags(PU_LEVEL, PU_PURGELEVEL - 1);
  P_ClearLevelInfo();  // nothing may point into the level memory just freed
  R_ClearLevelSplats();
  script_camera_on = 0;
  HU_ClearTips();
  if (camera.chase) camera.mo = nullptr;
  // The old thinkers were level memory too, so their list has to start again empty.
  P_InitThinkers();
  W_Reload();

  if (wadname) {
    char first[9];
    // With an archive given, the map played is its lowest-ranked one, and `episode` and `map` no
    // longer choose the name.
    if (!P_AddWadFile(wadname, first) || !first[0]) return 0;
    memcpy(maplumpname, first, sizeof maplumpname);
  } else {
    g_snprintf(maplumpname, sizeof maplumpname, "%s", G_BuildMapName(episode, map));
  }
  lastloadedmaplumpnum = W_GetNumForName(maplumpname);
  const int marker = lastloadedmaplumpnum;

  Z_Free(levelmapname);
  levelmapname = Z_StrDup(maplumpname, PU_STATIC, nullptr);
  leveltime = 0;
  R_ClearColormaps();

  // BEHAVIOR marks the Hexen map format, whose line and thing records are larger than the 14 and
  // 10 bytes read here. The map is turned down before any loader could misread it.
  const int behavior = mapLumpNumber(marker, ML_BEHAVIOR);
  if (behavior >= 0 && lumpNamed(behavior, levellumps[ML_BEHAVIOR])) {
    CONS_Printf("P_SetupLevel: Ossik maps are NOT supported!\n");
    return 0;
  }
  if (const int k = findMapLumps(marker)) mapError("P_SetupLevel", "the %s lump is missing", levellumps[k]);

  P_LoadLevelInfo(marker);
  S_Start();
  P_InitSwitchList();
  P_InitPicAnims();
  P_SetupLevelSky();

  // The order matters. Lines need vertices and the side count, block lists need lines, side
  // textures need the specials of the lines, nodes need the subsector count, and segs need nearly
  // all of it. P_GroupLines comes last, as it uses segs, line sectors and the blockmap origin.
  loadBlockmap();
  loadVertexes();
  loadSectors();
  allocateSides();
  loadLineDefs();
  checkBlockmapLists(W_LumpLength(maplump[ML_BLOCKMAP]) / 2);
  loadSideDefs();
  setLineSectors();
  loadSubsectors();
  loadNodes();
  loadSegs();
  loadReject();
  P_GroupLines();

  bodyqueslot = 0;
  numdmstarts = 0;
  // These point to map things, so those of the last level must be gone before loadThings spawns
  // the new ones.
  for (MapThing*& start : playerstarts) start = nullptr;
  loadThings();
  P_SpawnSpecials();
  P_InitBrainTarget();

  for (int i = 0; i < MAXPLAYERS; ++i) {
    if (!playeringame[i]) continue;
    // Deathmatch players are placed by G_DoReborn, and network co-op players from version 128 on
    // by G_CoopSpawnPlayer. The object pointer is dropped first in both cases; in other games
    // nothing is spawned here.
    if (cv_deathmatch.value) {
      players[i].mo = nullptr;
      G_DoReborn(i);
    } else if (demoversion >= 128 && !localgame) {
      players[i].mo = nullptr;
      G_CoopSpawnPlayer(i);
    }
  }

  // Equal head and tail mean an empty queue, so no item of the last level waits to respawn in this
  // one.
  iquehead = iquetail = 0;
  // Outside game mode 2, tracks run on through the episodes at nine maps each: episode 2, map 3
  // plays track 9 + 3 = 12.
  I_PlayCD(gamemode == 2 ? map : (episode - 1) * 9 + map, 1);
  if (precache) R_PrecacheLevel();

  // The switch selects the other script compiler, which reads the marker lump itself; the two are
  // not run together for one level.
  if (M_CheckParm("-tqs")) {
    TQS_ClearScripts();
    TQS_CompileLump(marker);
  } else {
    T_PreprocessScripts();
  }
  script_camera_on = 0;
  return 1;
}
