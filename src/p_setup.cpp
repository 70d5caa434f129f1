// Level set-up from map lumps.
#include "p_setup.h"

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
LevelFlat* levelflats;
int skyflatnum;

uint8_t* rejectmatrix;
int rejectmatrixsize;

int32_t* blockmaplump;
int32_t* blockmap;
int bmapwidth;
int bmapheight;
Fixed bmaporgx;
Fixed bmaporgy;
MapObject** blocklinks;

int32_t validcount = 1;

// Indexed by a lump's distance from its level label: THINGS is 1, BEHAVIOR is 11. The order must
// stay, and NUMLEVELLUMPS must match the twelve names.
const char* const levellumps[NUMLEVELLUMPS] = {
    "label", "THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
    "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP", "BEHAVIOR",
};

// -1 cannot be a lump index, so it stands for no level loaded.
int lastloadedmaplumpnum = -1;
char maplumpname[9];
char* levelmapname;
