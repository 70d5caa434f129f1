// The world of a level: the records built from the map lumps and shared by
// the play code and the renderer, and the level globals that hold them.
// Everything here lives with the level tag and is freed by the next set-up.
#pragma once

#include "play/p_mobj.h"
#include "core/vantor.h"

struct ExtraColormap;
struct FakeFloor;
struct Line;
struct Sector;
struct SectorNode;
struct WallSplat;

struct Vertex {
  Fixed x, y;
};

// A point that can serve as a sound origin: a map object's head without
// the rest of the record.
struct MapObjectHead {
  Thinker thinker;
  Fixed x, y, z;
};

// One light band of a sector with 3D floors, rebuilt when the sector's
// `moved` flag is set.
struct LightListEntry {
  Fixed height;                   // top of the band
  int16_t* lightlevel;            // the light level in force below height
  ExtraColormap* extra_colormap;  // or null
  int32_t flags;                  // the casting 3D floor's flags; 0 for entry 0
  FakeFloor* caster;              // null for entry 0
};

// A 3D floor: a control sector's planes standing inside a target sector.
// The heights are the control sector's, so moving it moves the 3D floor.
struct FakeFloor {
  Fixed* topheight;  // the control sector's ceiling
  int16_t* toppic;
  int16_t* toplightlevel;
  Fixed* topxoffs;
  Fixed* topyoffs;
  Fixed* bottomheight;  // the control sector's floor
  int16_t* bottompic;
  Fixed* bottomxoffs;
  Fixed* bottomyoffs;
  int32_t model;  // control sector index
  int32_t flags;  // FF_EXISTS, FF_SOLID...
  Line* master;   // the spawn line
  Sector* target;
  FakeFloor* next;
  FakeFloor* prev;
  int32_t alpha;
};

// Bits of FakeFloor::flags read by the play code.
enum : int32_t { FF_EXISTS = 0x1, FF_SOLID = 0x2 };

// Floor types, set from the floor flat name at load.
enum : int16_t { FLOOR_SOLID = 0, FLOOR_WATER = 1, FLOOR_LAVA = 2, FLOOR_SLUDGE = 3 };

struct Sector {
  // What the view reads of every sector it reaches comes first, so that
  // a view over thousands of sectors loads two cache lines of each, not
  // five: the heights, flats and light, the flat offsets, the transfer
  // and light sectors, the 3D floors and the colormap in force.
  Fixed floorheight;
  Fixed ceilingheight;
  int16_t floorpic;  // level flat indices
  int16_t ceilingpic;
  int16_t lightlevel;
  int16_t special;
  int16_t oldspecial;
  int16_t tag;
  int32_t validcount;

  // Flat scrolling.
  Fixed floor_xoffs, floor_yoffs;
  Fixed ceiling_xoffs, ceiling_yoffs;

  int32_t heightsec;        // height-transfer sector, -1 none
  int32_t altheightsec;     // transfer mode 0, 1 or 2
  int32_t floorlightsec;    // -1 none
  int32_t ceilinglightsec;  // -1 none

  FakeFloor* ffloors;  // 3D floors whose target is this sector
  ExtraColormap* extra_colormap;
  MapObject* thinglist;

  // Extra colormap numbers, -1 none.
  int32_t bottommap, midmap, topmap;

  int32_t numlights;
  LightListEntry* lightlist;
  int32_t moved;  // the light bands must be rebuilt

  int32_t teamstartsec;  // 0 none
  int32_t nexttag, firsttag;  // tag hash chain

  int16_t soundtraversed;  // 0 not yet, 1 or 2 by sound propagation
  int16_t floortype;       // FLOOR_*
  MapObject* soundtarget;

  int32_t blockbox[4];     // blockmap cells, BOXTOP..BOXRIGHT
  MapObjectHead soundorg;  // centre of the bounding box, z = 0

  // The running mover of each slot, null when free.
  void* floordata;
  void* ceilingdata;
  void* lightingdata;

  int32_t stairlock;
  int32_t prevsec;  // -1 none
  int32_t nextsec;  // -1 none

  SectorNode* touching_thinglist;

  int32_t linecount;
  Line** lines;

  int32_t* attached;  // target sectors of the 3D floors this sector controls
  int32_t numattached;
};

struct Side {
  Fixed textureoffset;
  Fixed rowoffset;
  int16_t toptexture;  // texture numbers; 0 none
  int16_t bottomtexture;
  int16_t midtexture;
  Sector* sector;
  // Special of the last line that has this side in front with a non-zero
  // special; selects how the texture names were read.
  int32_t special;
};

// Line flag bits.
enum : int16_t {
  ML_BLOCKING = 0x1,
  ML_BLOCKMONSTERS = 0x2,
  ML_TWOSIDED = 0x4,
  ML_DONTPEGTOP = 0x8,
  ML_DONTPEGBOTTOM = 0x10,
  ML_SECRET = 0x20,  // shown as one-sided on the map
  ML_SOUNDBLOCK = 0x40,
  ML_DONTDRAW = 0x80,
  ML_MAPPED = 0x100,
  ML_PASSUSE = 0x200,
  ML_ALLTRIGGER = 0x400,
};

enum SlopeType : int32_t { ST_HORIZONTAL = 0, ST_VERTICAL = 1, ST_POSITIVE = 2, ST_NEGATIVE = 3 };

struct Line {
  Vertex* v1;  // start
  Vertex* v2;  // end
  Fixed dx, dy;  // v2 - v1
  int16_t flags;
  int16_t special;
  int16_t tag;
  WallSplat* splats;  // beside the flags: a wall drawn reads both
  int32_t sidenum[2];  // -1 none (large maps number sides past 32767)
  Fixed bbox[4];
  int32_t slopetype;  // SlopeType
  Sector* frontsector;
  Sector* backsector;  // null for one-sided lines
  int32_t validcount;
  int32_t firsttag, nexttag;  // tag hash chain
};

struct Seg {
  Vertex* v1;
  Vertex* v2;
  int32_t side;  // 0 or 1
  Fixed offset;
  Angle angle;
  Side* sidedef;
  Line* linedef;
  Sector* frontsector;
  Sector* backsector;  // only when the line is two-sided
};

struct Subsector {
  Sector* sector;
  int32_t numlines;
  int32_t firstline;  // large maps number segs past 32767
};

// Set in a node child: the child is a subsector number.
constexpr uint16_t NF_SUBSECTOR = 0x8000;

struct BspNode {
  Fixed x, y, dx, dy;  // partition line
  Fixed bbox[2][4];    // right child's box first
  uint16_t children[2];
};

// Options bits of a map thing.
enum : int16_t {
  MTF_EASY = 0x1,
  MTF_NORMAL = 0x2,
  MTF_HARD = 0x4,
  MTF_AMBUSH = 0x8,
  MTF_NOTSINGLE = 0x10,
  MTF_NOTDM = 0x20,
  MTF_NOTCOOP = 0x40,
  MTF_ZGIVEN = 0x1000,  // respawned things carry their height
};

struct MapThing {
  int16_t x, y, z;
  int16_t angle;  // degrees
  int16_t type;   // editor number
  int16_t options;
  MapObject* mobj;  // the spawned object
};

// A flat used by the level, with its animation.
struct LevelFlat {
  char name[8];  // upper case, NUL-padded, compared as eight bytes
  int32_t lumpnum;
  // Animation: first flat lump, this flat's step in it, count, tics per step.
  int32_t base;
  int32_t phase;
  int32_t numpics;
  int32_t speed;
};

// The level world (defined with the level loader).
extern int numvertexes;
extern Vertex* vertexes;
extern int numsegs;
extern Seg* segs;
extern int numsectors;
extern Sector* sectors;
extern int numsubsectors;
extern Subsector* subsectors;
extern int numnodes;
extern BspNode* nodes;
extern int numlines;
extern Line* lines;
extern int numsides;
extern Side* sides;
extern int nummapthings;
extern MapThing* mapthings;
extern int numlevelflats;
extern LevelFlat* levelflats;
extern int skyflatnum;  // level flat index of the sky

// REJECT: bit s1 * numsectors + s2 set means s2 cannot be seen from s1.
// Always holds all numsectors * numsectors bits; those a short lump lacks
// are clear ("can see").
extern uint8_t* rejectmatrix;
extern int rejectmatrixsize;  // bytes in rejectmatrix

// BLOCKMAP, widened to 32-bit words; 0xFFFF list ends became -1.
extern int32_t* blockmaplump;
extern int32_t* blockmap;  // blockmaplump + 4: the cell offset table
extern int bmapwidth;
extern int bmapheight;
extern Fixed bmaporgx;
extern Fixed bmaporgy;
extern MapObject** blocklinks;  // bmapwidth * bmapheight object-list heads

// Search stamp raised before each search over the map; shared by the play
// code and the renderer.
extern int32_t validcount;
