/*
 * Draws the automap straight into screen buffer 0 and turns key events into zoom, pan, follow and
 * mark changes. AM_Start has to run first: it sizes the map window, picks the player and loads the
 * pictures that AM_Stop later releases. Held keys store rates, which AM_Ticker applies to the
 * window on each call, and AM_Drawer then projects lines, players and things through that window.
 * Map lines stay in 16.16 units until ClipMline turns them into frame pixels. The window origin
 * and size and the pair of scales are the state these steps share.
 */
#include "front/am_map.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/console.h"
#include "core/v_video.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "front/st_stuff.h"
#include "game/d_clisrv.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/d_player.h"
#include "game/d_vdf.h"
#include "game/g_game.h"
#include "game/g_input.h"
#include "platform/i_util.h"
#include "play/dstrings.h"
#include "play/info.h"
#include "play/p_enemy.h"
#include "play/p_info.h"
#include "play/p_mobj.h"
#include "render/r_defs.h"
#include "render/r_draw.h"
#include "render/r_main.h"
#include "core/tables.h"

int automapactive = 0;
int automapoverlay = 0;
// Non-zero makes the next AM_Start run AM_LevelInit even for the same level start; cleared there.
int am_recalc = 0;
// Non-zero shows unseen and hidden lines too; exactly 2 also draws the things.
int am_cheating = 0;

// The window in 16.16 map units: lower left corner, then size.
Fixed m_x = 0, m_y = 0, m_w = 0, m_h = 0;
int f_w = 0, f_h = 0;
// Pixels per map unit and its inverse, both 16.16. Change them through SetScale, or the two stop
// matching.
Fixed scale_mtof = FRACUNIT, scale_ftom = FRACUNIT;
Fixed min_scale_mtof = 0, max_scale_mtof = 0;
// Bounds of the level's vertexes. ChangeWindowLoc holds the window's centre inside them, not its
// edges.
Fixed min_x = 0, max_x = 0, min_y = 0, max_y = 0;
int followplayer = 1;
int grid = 0;
MarkPoint markpoints[AM_NUMMARKPOINTS];
int markpointnum = 0;

namespace {

// Colours.
constexpr int BACKGROUND = 0;
constexpr int WALLCOLORS = 176;
constexpr int FDWALLCOLORS = 64;
constexpr int CDWALLCOLORS = 231;
constexpr int TSWALLCOLORS = 96;
constexpr int MAPPOWERUPSHOWNCOLORS = 99;
constexpr int TELECOLORS = 184;
constexpr int GRIDCOLORS = 104;
constexpr int THINGCOLORS = 112;
constexpr int XHAIRCOLORS = 96;
constexpr int YOURCOLORS = 209;
int bluekeycolor = 200, yellowkeycolor = 231, redkeycolor = 176;

constexpr int KEY_TAB = 9;
// Zoom factors per tic in 16.16: 66846 / 65536 is about 1.02, and 64250 / 65536 about 0.98.
constexpr Fixed M_ZOOMIN = 0x1051E;
constexpr Fixed M_ZOOMOUT = 0xFAFA;
constexpr int F_PANINC = 4;
constexpr int MAPBLOCKUNITS = 128;

// Upper right corner, m_x + m_w and m_y + m_h. ClipMline rejects lines against it, so every move
// or resize must refresh it.
Fixed m_x2 = 0, m_y2 = 0;
Fixed max_w = 0, max_h = 0;
Fixed old_m_x, old_m_y, old_m_w, old_m_h;
Fixed m_paninc_x = 0, m_paninc_y = 0;
// FRACUNIT means no zoom. The first factor changes the scale, the second is what AM_Ticker tests,
// so set and reset both together.
Fixed mtof_zoommul = FRACUNIT, ftom_zoommul = FRACUNIT;
// Player position at the last recentring. MAXINT in x stands for none and makes the next
// DoFollowPlayer recentre.
Fixed f_oldloc_x = MAXINT, f_oldloc_y = 0;
int bigstate = 0;
int stopped = 1;
int amclock = 0;
int lightlev = 0;
Player* plr = nullptr;
uint8_t* fb = nullptr;
Patch* marknums[10];
uint8_t* autopage = nullptr;  // 320 x 158 raw picture, or NULL
int page_x = 0, page_y = 0;
Fixed prev_x = 0, prev_y = 0;
// All bits set matches no ordinary start tic, so the first AM_Start sets up the level.
Tic lastlevelstart = ~Tic{0};
int clipproblems = 0;
char markmessage[128];

// A line in 16.16 map units, or in a shape's own units before scaling.
struct MLine {
  Fixed x1, y1, x2, y2;
};
// A line in whole frame pixels, y growing downwards.
struct FLine {
  int x1, y1, x2, y2;
};

// Products and quotients in 64 bits, kept to 32 bits: zooming into a large
// map, or a line far outside the window, overflows the plain forms.
Fixed Clamp32(int64_t v) {
  // The range is symmetric, so a clamped value can be negated without overflow.
  return static_cast<Fixed>(std::clamp<int64_t>(v, -0x7fffffffLL, 0x7fffffffLL));
}
// Map units to whole frame pixels: the 16.16 product, then its whole part.
Fixed MTOF(Fixed v) { return Clamp32((static_cast<int64_t>(v) * scale_mtof) >> (2 * FRACBITS)); }
// The pixel count is a whole number, so the product is already 16.16: 4 pixels at 2 units each is
// 4 * 131072, or 8 units.
Fixed FTOM(int64_t p) { return Clamp32(p * scale_ftom); }
int CXMTOF(Fixed x) { return MTOF(Clamp32(int64_t{x} - m_x)); }
// Map y grows upwards and frame y downwards, so the window's bottom edge lands on f_h, one row
// past the last.
int CYMTOF(Fixed y) { return Clamp32(int64_t{f_h} - MTOF(Clamp32(int64_t{y} - m_y))); }

// 1.0 * 1.0 in 16.16 is 2^32, so a scale of 131072 (2.0) gives 32768 (0.5). A scale of 1 would
// give 2^32 and is clamped.
Fixed Inverse(Fixed s) { return s > 0 ? Clamp32((int64_t{1} << 32) / s) : MAXINT; }

// Both arguments are 16.16, and so is the result: 320 pixels over 6400 units gives 3276, about
// 0.05.
Fixed Quotient(int64_t a, int64_t b) { return b == 0 ? MAXINT : Clamp32((a << 16) / b); }

void SetScale(Fixed s) {
  if (s < 1) s = 1;
  scale_mtof = s;
  scale_ftom = Inverse(s);
}

// Resizes the window about its centre: step to the centre, take the new size, step back by half of
// it. SetScale must have run before. A window from 0 to 640 units that shrinks to 320 wide then
// starts at 160.
void ActivateNewScale() {
  m_x = Clamp32(int64_t{m_x} + m_w / 2);
  m_y = Clamp32(int64_t{m_y} + m_h / 2);
  m_w = FTOM(f_w);
  m_h = FTOM(f_h);
  m_x = Clamp32(int64_t{m_x} - m_w / 2);
  m_y = Clamp32(int64_t{m_y} - m_h / 2);
  m_x2 = Clamp32(int64_t{m_x} + m_w);
  m_y2 = Clamp32(int64_t{m_y} + m_h);
}

void MinOutWindowScale() {
  SetScale(min_scale_mtof);
  ActivateNewScale();
}

void MaxOutWindowScale() {
  SetScale(max_scale_mtof);
  ActivateNewScale();
}

void SaveScaleAndLoc() {
  old_m_x = m_x;
  old_m_y = m_y;
  old_m_w = m_w;
  old_m_h = m_h;
}

// Brings back the saved size, but the saved place only when no player is followed; otherwise the
// window is centred on the player's present position.
void RestoreScaleAndLoc() {
  m_w = old_m_w;
  m_h = old_m_h;
  if (!followplayer || !plr || !plr->mo) {
    m_x = old_m_x;
    m_y = old_m_y;
  } else {
    m_x = Clamp32(int64_t{plr->mo->x} - m_w / 2);
    m_y = Clamp32(int64_t{plr->mo->y} - m_h / 2);
  }
  m_x2 = Clamp32(int64_t{m_x} + m_w);
  m_y2 = Clamp32(int64_t{m_y} + m_h);
  // The scale is not saved; it is worked out again from the frame width and the restored window
  // width.
  SetScale(Quotient(int64_t{f_w} << FRACBITS, m_w));
}

void ChangeWindowLoc() {
  // Panning by hand ends follow mode, else DoFollowPlayer would pull the window back.
  if (m_paninc_x || m_paninc_y) {
    followplayer = 0;
    f_oldloc_x = MAXINT;
  }
  m_x = Clamp32(int64_t{m_x} + m_paninc_x);
  m_y = Clamp32(int64_t{m_y} + m_paninc_y);
  // Tests the centre, so up to half a window may show empty space beyond the map's edge.
  if (int64_t{m_x} + m_w / 2 > max_x) m_x = Clamp32(int64_t{max_x} - m_w / 2);
  else if (int64_t{m_x} + m_w / 2 < min_x) m_x = Clamp32(int64_t{min_x} - m_w / 2);
  if (int64_t{m_y} + m_h / 2 > max_y) m_y = Clamp32(int64_t{max_y} - m_h / 2);
  else if (int64_t{m_y} + m_h / 2 < min_y) m_y = Clamp32(int64_t{min_y} - m_h / 2);
  m_x2 = Clamp32(int64_t{m_x} + m_w);
  m_y2 = Clamp32(int64_t{m_y} + m_h);
}

void ChangeWindowScale() {
  // Past either limit the scale is set to the limit itself, so repeated zooming cannot drift
  // outside the range.
  SetScale(Clamp32((int64_t{scale_mtof} * mtof_zoommul) >> FRACBITS));
  if (scale_mtof < min_scale_mtof)
    MinOutWindowScale();
  else if (scale_mtof > max_scale_mtof)
    MaxOutWindowScale();
  else
    ActivateNewScale();
}

void DoFollowPlayer() {
  if (!plr || !plr->mo) return;
  if (f_oldloc_x == plr->mo->x && f_oldloc_y == plr->mo->y) return;
  // Going to pixels and back drops the part below one pixel, so the window moves in whole pixel
  // steps while following.
  m_x = Clamp32(int64_t{FTOM(MTOF(plr->mo->x))} - m_w / 2);
  m_y = Clamp32(int64_t{FTOM(MTOF(plr->mo->y))} - m_h / 2);
  m_x2 = Clamp32(int64_t{m_x} + m_w);
  m_y2 = Clamp32(int64_t{m_y} + m_h);
  f_oldloc_x = plr->mo->x;
  f_oldloc_y = plr->mo->y;
}

void Message(const char* msg) {
  if (plr) plr->message = msg;
}

// The player the map follows: the console player, else the first in the game.
Player* FollowedPlayer() {
  const int slot = consoleplayer[0];
  if (slot >= 0 && slot < MAXPLAYERS && playeringame[slot]) return &players[slot];
  for (int i = 0; i < MAXPLAYERS; i++)
    if (playeringame[i]) return &players[i];
  // With nobody in the game this still returns a valid slot, but its body may be NULL, so callers
  // test `mo`.
  return &players[0];
}

// ---- Drawing ----------------------------------------------------------------

enum { LEFT = 1, RIGHT = 2, BOTTOM = 4, TOP = 8 };

// Clips a map line to the frame; false means nothing of it is to be drawn. Lines wholly beyond one
// window edge are dropped first, before any scaling, and the rest are cut in pixel coordinates.
bool ClipMline(const MLine& ml, FLine& fl) {
  int outcode1 = 0, outcode2 = 0;
  if (ml.y1 > m_y2) outcode1 = TOP;
  else if (ml.y1 < m_y) outcode1 = BOTTOM;
  if (ml.y2 > m_y2) outcode2 = TOP;
  else if (ml.y2 < m_y) outcode2 = BOTTOM;
  // A shared bit means both ends lie beyond the same edge, so no part can cross the window.
  if (outcode1 & outcode2) return false;
  if (ml.x1 < m_x) outcode1 |= LEFT;
  else if (ml.x1 > m_x2) outcode1 |= RIGHT;
  if (ml.x2 < m_x) outcode2 |= LEFT;
  else if (ml.x2 > m_x2) outcode2 |= RIGHT;
  if (outcode1 & outcode2) return false;

  // Frame coordinates in 64 bits: the crossing products below need them.
  int64_t x1 = CXMTOF(ml.x1), y1 = CYMTOF(ml.y1), x2 = CXMTOF(ml.x2), y2 = CYMTOF(ml.y2);
  auto code = [](int64_t x, int64_t y) {
    int c = 0;
    if (y < 0) c |= TOP;
    else if (y >= f_h) c |= BOTTOM;
    if (x < 0) c |= LEFT;
    else if (x >= f_w) c |= RIGHT;
    return c;
  };
  outcode1 = code(x1, y1);
  outcode2 = code(x2, y2);
  if (outcode1 & outcode2) return false;
  // Each pass moves one outside end onto an edge it lies beyond. The guard bounds the loop, since
  // rounded divisions might leave an end outside; such a line is dropped below.
  for (int guard = 0; (outcode1 | outcode2) && guard < 8; guard++) {
    const int outside = outcode1 ? outcode1 : outcode2;
    const int64_t dx = x2 - x1, dy = y2 - y1;
    int64_t x = 0, y = 0;
    if (outside & TOP) {
      x = x1 + (dy ? (dx * (0 - y1)) / dy : 0);
      y = 0;
    } else if (outside & BOTTOM) {
      // Example with f_h 168: from (0,200) to (100,100), dx is 100 and dy -100, so x = 0 + 100 *
      // 33 / 100 = 33 on row 167.
      x = x1 + (dy ? (dx * (y1 - f_h + 1)) / -dy : 0);
      y = f_h - 1;
    } else if (outside & RIGHT) {
      y = y1 + (dx ? (dy * (f_w - 1 - x1)) / dx : 0);
      x = f_w - 1;
    } else {
      y = y1 + (dx ? (dy * (0 - x1)) / dx : 0);
      x = 0;
    }
    if (outside == outcode1) {
      x1 = x;
      y1 = y;
      outcode1 = code(x1, y1);
    } else {
      x2 = x;
      y2 = y;
      outcode2 = code(x2, y2);
    }
    if (outcode1 & outcode2) return false;
  }
  if (outcode1 | outcode2) return false;
  fl = {static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2)};
  return true;
}

void DrawFlineSoft(const FLine& fl, int colour) {
  // Checking the ends is enough: every dot between two points inside the frame is inside too.
  if (fl.x1 < 0 || fl.x1 >= f_w || fl.y1 < 0 || fl.y1 >= f_h || fl.x2 < 0 || fl.x2 >= f_w || fl.y2 < 0 ||
      fl.y2 >= f_h) {
    CONS_Printf("line clipping problem %d \r", clipproblems++);
    return;
  }
  if (!fb) return;
  // Rows are f_w bytes apart, so f_w must equal the width of a screen row.
  auto dot = [&](int x, int y) { fb[static_cast<size_t>(y) * f_w + x] = static_cast<uint8_t>(colour); };
  int dx = fl.x2 - fl.x1, dy = fl.y2 - fl.y1;
  const int ax = 2 * std::abs(dx), ay = 2 * std::abs(dy);
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  int x = fl.x1, y = fl.y1;
  if (ax > ay) {
    // Error term, doubled to stay in whole numbers. From (0,0) to (4,2), ax is 8, ay 4 and d
    // starts at 0, giving dots (0,0), (1,1), (2,1), (3,2), (4,2).
    int d = ay - ax / 2;
    for (;;) {
      dot(x, y);
      if (x == fl.x2) return;
      if (d >= 0) {
        y += sy;
        d -= ax;
      }
      x += sx;
      d += ay;
    }
  } else {
    int d = ax - ay / 2;
    for (;;) {
      dot(x, y);
      if (y == fl.y2) return;
      if (d >= 0) {
        x += sx;
        d -= ay;
      }
      y += sy;
      d += ax;
    }
  }
}

void DrawMline(const MLine& ml, int colour) {
  FLine fl;
  if (ClipMline(ml, fl)) DrawFlineSoft(fl, colour);
}

void ClearFB(int colour) {
  if (!fb) return;
  if (!autopage) {
    std::memset(fb, colour, static_cast<size_t>(f_w) * f_h);
    return;
  }
  if (followplayer && plr && plr->mo) {
    // The backdrop scrolls by half the pixels the player moved, so it seems to lie further away.
    // The y difference is reversed because frame y grows downwards.
    page_x += (MTOF(plr->mo->x) - MTOF(prev_x)) >> 1;
    page_y += (MTOF(prev_y) - MTOF(plr->mo->y)) >> 1;
    prev_x = plr->mo->x;
    prev_y = plr->mo->y;
    page_x %= 320;
    // The remainder keeps the sign of a negative offset, so -5 has to become 315 before it is used
    // as an index.
    if (page_x < 0) page_x += 320;
    page_y %= 158;
    if (page_y < 0) page_y += 158;
  } else {
    page_x += MTOF(m_paninc_x) >> 1;
    page_y -= MTOF(m_paninc_y) >> 1;
    if (page_x >= 320) page_x -= 320;
    if (page_x < 0) page_x += 320;
    if (page_y >= 158) page_y -= 158;
    if (page_y < 0) page_y += 158;
    // One wrap corrects a step of up to a picture; the clamp catches larger ones, as an offset out
    // of range would read outside the picture.
    page_x = std::clamp(page_x, 0, 319);
    page_y = std::clamp(page_y, 0, 157);
  }
  if (automapoverlay) return;
  constexpr size_t kSize = 320 * 158;
  const size_t rowbytes = std::min<size_t>(static_cast<size_t>(std::max(vid.intscalex, 1)) * 320, f_w);
  for (int r = 0; r < f_h; r++) {
    // Wraps at the picture's end: with page_y 157 and page_x 10, row 0 starts at 50250, and row 1
    // at 50570 % 50560 = 10.
    size_t src = (static_cast<size_t>(page_y + r) * 320 + page_x) % kSize;
    uint8_t* out = fb + static_cast<size_t>(r) * f_w;
    for (size_t i = 0; i < rowbytes; i++) {
      out[i] = autopage[src];
      if (++src == kSize) src = 0;
    }
  }
}

void DrawGrid(int colour) {
  int64_t start = m_x;
  if ((start - bmaporgx) % (MAPBLOCKUNITS << FRACBITS))
    start += (MAPBLOCKUNITS << FRACBITS) - ((start - bmaporgx) % (MAPBLOCKUNITS << FRACBITS));
  // The 64-bit counter can pass the window's edge even near the 32-bit limit, so the loop ends.
  for (int64_t x = start; x < int64_t{m_x} + m_w; x += MAPBLOCKUNITS << FRACBITS)
    DrawMline({Clamp32(x), m_y, Clamp32(x), Clamp32(int64_t{m_y} + m_h)}, colour);
  start = m_y;
  if ((start - bmaporgy) % (MAPBLOCKUNITS << FRACBITS))
    start += (MAPBLOCKUNITS << FRACBITS) - ((start - bmaporgy) % (MAPBLOCKUNITS << FRACBITS));
  for (int64_t y = start; y < int64_t{m_y} + m_h; y += MAPBLOCKUNITS << FRACBITS)
    DrawMline({m_x, Clamp32(y), Clamp32(int64_t{m_x} + m_w), Clamp32(y)}, colour);
}

void DrawWalls() {
  for (int i = 0; i < numlines; i++) {
    const Line& l = lines[i];
    if (!l.v1 || !l.v2) continue;
    const MLine ml = {l.v1->x, l.v1->y, l.v2->x, l.v2->y};
    if (am_cheating || (l.flags & ML_MAPPED)) {
      if ((l.flags & ML_DONTDRAW) && !am_cheating) continue;
      if (!l.backsector) {
        DrawMline(ml, WALLCOLORS + lightlev);
        continue;
      }
      // These specials take a fixed colour and skip the height tests, so they show even where both
      // sides are level.
      switch (l.special) {
        case 26: case 32: DrawMline(ml, bluekeycolor); continue;
        case 27: case 34: DrawMline(ml, yellowkeycolor); continue;
        case 28: case 33: DrawMline(ml, redkeycolor); continue;
        case 39: DrawMline(ml, TELECOLORS); continue;
        default: break;
      }
      // Secret lines get the colour of one-sided walls, so the map does not give them away.
      if (l.flags & ML_SECRET)
        DrawMline(ml, WALLCOLORS + lightlev);
      else if (l.backsector->floorheight != l.frontsector->floorheight)
        DrawMline(ml, FDWALLCOLORS + lightlev);
      else if (l.backsector->ceilingheight != l.frontsector->ceilingheight)
        DrawMline(ml, CDWALLCOLORS + lightlev);
      else if (am_cheating)
        DrawMline(ml, TSWALLCOLORS + lightlev);
    } else if (plr && plr->powers[pw_allmap] && !(l.flags & ML_DONTDRAW)) {
      // Lines not yet seen, shown by the map power in one colour whatever their kind.
      DrawMline(ml, MAPPOWERUPSHOWNCOLORS);
    }
  }
}

void Rotate(Fixed& x, Fixed& y, Angle a) {
  const Fixed c = finecosine[a >> ANGLETOFINESHIFT], s = finesine[a >> ANGLETOFINESHIFT];
  // Held in nx because the next line still needs the old x.
  const Fixed nx = FixedMul(x, c) - FixedMul(y, s);
  y = FixedMul(x, s) + FixedMul(y, c);
  x = nx;
}

void DrawLineCharacter(const MLine* shape, int count, Fixed scale, Angle angle, int colour, Fixed x, Fixed y) {
  for (int i = 0; i < count; i++) {
    MLine l = shape[i];
    // A scale of 0 means the shape is already in map units and is drawn at its own size.
    if (scale) {
      l.x1 = FixedMul(scale, l.x1);
      l.y1 = FixedMul(scale, l.y1);
      l.x2 = FixedMul(scale, l.x2);
      l.y2 = FixedMul(scale, l.y2);
    }
    if (angle) {
      Rotate(l.x1, l.y1, angle);
      Rotate(l.x2, l.y2, angle);
    }
    l.x1 = Clamp32(int64_t{l.x1} + x);
    l.y1 = Clamp32(int64_t{l.y1} + y);
    l.x2 = Clamp32(int64_t{l.x2} + x);
    l.y2 = Clamp32(int64_t{l.y2} + y);
    DrawMline(l, colour);
  }
}

// Arrows in map units, pointing along angle 0: 1048576 is 16 units. DrawPlayers passes the line
// counts by hand (7 here, 16 below), so change both together.
const MLine kPlayerArrow[] = {
    {-1048576, 0, 1198372, 0},        {1198372, 0, 599186, 299593},      {1198372, 0, 599186, -299593},
    {-1048576, 0, -1348168, 299593}, {-1048576, 0, -1348168, -299593}, {-748983, 0, -1048576, 299593},
    {-748983, 0, -1048576, -299593},
};
const MLine kCheatArrow[] = {
    {-1048576, 0, 1198372, 0},          {1198372, 0, 599186, 199728},       {1198372, 0, 599186, -199728},
    {-1048576, 0, -1348168, 199728},   {-1048576, 0, -1348168, -199728},  {-748983, 0, -1048576, 199728},
    {-748983, 0, -1048576, -199728},   {-599186, 0, -599186, -199728},    {-599186, -199728, -399458, -199728},
    {-399458, -199728, -399458, 299593}, {-199728, 0, -199728, -199728},  {-199728, -199728, 0, -199728},
    {0, -199728, 0, 299593},           {199728, 299593, 199728, -171196}, {199728, -171196, 237177, -208645},
    {237177, -208645, 319565, -171196},
};
// A shape of unit size, its tip at 1.0, for DrawThings to scale by the thing's radius.
const MLine kTriangle[] = {{-32768, -45875, 65536, 0}, {65536, 0, -32768, 45875}, {-32768, 45875, -32768, -45875}};

void DrawPlayers() {
  if (!multiplayer) {
    if (!plr || !plr->mo) return;
    if (am_cheating)
      DrawLineCharacter(kCheatArrow, 16, 0, plr->mo->angle, YOURCOLORS, plr->mo->x, plr->mo->y);
    else
      DrawLineCharacter(kPlayerArrow, 7, 0, plr->mo->angle, YOURCOLORS, plr->mo->x, plr->mo->y);
    return;
  }
  for (int i = 0; i < MAXPLAYERS; i++) {
    Player& p = players[i];
    if (!playeringame[i] || !p.mo) continue;  // no body yet: nothing to draw
    // In deathmatch the other players stay hidden, except in a single demo.
    if (cv_deathmatch.value && !singledemo && &p != plr) continue;
    // Each skin colour above 0 has a 256-byte table, the first for colour 1: colour 3 reads entry
    // 2 * 256 + 120 = 632. The range test before it keeps colour 0 from reading ahead of the
    // tables.
    int colour;
    if (p.powers[pw_invisibility])
      colour = 246;
    else if (p.skincolor <= 0 || p.skincolor >= MAXSKINCOLORS || !translationtables)
      colour = THINGCOLORS;
    else
      colour = translationtables[(p.skincolor - 1) * 256 + 120];
    DrawLineCharacter(kPlayerArrow, 7, 0, p.mo->angle, colour, p.mo->x, p.mo->y);
  }
}

void DrawThings(int colour) {
  for (int i = 0; i < numsectors; i++) {
    for (MapObject* t = sectors[i].thinglist; t; t = t->snext) {
      Angle angle = t->angle;
      // Adds an eighth of a turn per tic, so fog markers spin once in 8 tics.
      if (t->type == MT_TFOG || t->type == MT_IFOG) angle += static_cast<Angle>(gametic << 29);
      // The kind of thing is judged by its type's flags, as the live ones can change during play;
      // the corpse test below needs the live flags.
      const uint32_t flags = t->info ? static_cast<uint32_t>(t->info->flags) : t->flags;
      int c;
      if ((flags & MF_COUNTKILL) || t->type == MT_SKULL) {
        if (t->health <= 0 || (t->flags & MF_CORPSE))
          c = 104;
        else if (t->target && !(t->state && t->state->action.acp1 == A_Look))
          c = 0xB0 + static_cast<int>(gametic & 15);
        else
          c = 0xB0 + static_cast<int>((gametic >> 1) & 15);
      } else if (flags & MF_ITEM) {
        // Relies on the order of the type numbers from MT_MISC12 to MT_MEGA. Those items step
        // through 8 colours, two tics each.
        c = (t->type >= MT_MISC12 && t->type <= MT_MEGA) ? 0xE0 + static_cast<int>((gametic >> 1) & 7) : 231;
      } else {
        c = colour + lightlev;
      }
      // Whole units only: a radius of 20 puts the triangle's tip 20 units out. No type record, or
      // a radius below 1, counts as 2.
      const int radius = t->info ? t->info->radius >> FRACBITS : 0;
      const Fixed scale = (radius > 0 ? radius : 2) << FRACBITS;
      DrawLineCharacter(kTriangle, 3, scale, angle, c, t->x, t->y);
    }
  }
}

void DrawMarks() {
  for (int i = 0; i < AM_NUMMARKPOINTS; i++) {
    if (markpoints[i].x == -1 || !marknums[i]) continue;
    const int x = CXMTOF(markpoints[i].x);
    const int y = CYMTOF(markpoints[i].y);
    // Real pixel positions: the frame is in pixels.
    if (x >= 0 && x <= f_w - 5 && y >= 0 && y <= f_h - 6)
      V_DrawScaledPatch(x, y, V_NOSCALESTART | V_NOSCALEPATCH, marknums[i]);
  }
}

void DrawCrosshair(int colour) {
  if (!fb || f_w <= 0 || f_h <= 0) return;
  // The middle of the frame: 320 x 168 gives 27040, which is row 84, column 160. With a single row
  // the result is f_w, one past the end, hence the test.
  const size_t at = (static_cast<size_t>(f_w) * (f_h + 1)) / 2;
  if (at < static_cast<size_t>(f_w) * f_h) fb[at] = static_cast<uint8_t>(colour);
}

}  // namespace

void AM_findMinMaxBoundaries() {
  if (numvertexes > 0 && vertexes) {
    min_x = max_x = vertexes[0].x;
    min_y = max_y = vertexes[0].y;
    for (int i = 1; i < numvertexes; i++) {
      min_x = std::min(min_x, vertexes[i].x);
      max_x = std::max(max_x, vertexes[i].x);
      min_y = std::min(min_y, vertexes[i].y);
      max_y = std::max(max_y, vertexes[i].y);
    }
  } else {
    // No vertexes: a tiny non-empty area keeps the sizes below above zero.
    min_x = min_y = 0;
    max_x = max_y = 2;
  }
  max_w = Clamp32(int64_t{max_x} - min_x);
  max_h = Clamp32(int64_t{max_y} - min_y);
  if (max_w <= 0) max_w = 2;
  if (max_h <= 0) max_h = 2;
  const Fixed a = Quotient(int64_t{f_w} << FRACBITS, max_w);
  const Fixed b = Quotient(int64_t{f_h} << FRACBITS, max_h);
  // The smaller ratio lets the whole map fit both ways: 320 pixels over 6400 units (3276) wins
  // against 168 over 1680 (6553).
  min_scale_mtof = std::max<Fixed>(std::min(a, b), 1);
  // f_h / 32 in 16.16, so at the closest zoom the frame is 32 units high: 168 * 2048 is 5.25
  // pixels per unit.
  max_scale_mtof = Clamp32(int64_t{f_h} * 2048);
  if (max_scale_mtof < min_scale_mtof) max_scale_mtof = min_scale_mtof;
}

void AM_clearMarks() {
  for (MarkPoint& m : markpoints) m.x = -1;
  markpointnum = 0;
}

void AM_addMark() {
  markpoints[markpointnum] = {Clamp32(int64_t{m_x} + m_w / 2), Clamp32(int64_t{m_y} + m_h / 2)};
  // The slots form a ring: once all are taken, a new mark replaces the oldest.
  markpointnum = (markpointnum + 1) % AM_NUMMARKPOINTS;
}

void AM_LevelInit() {
  f_w = vid.width;
  // The size must be set before AM_findMinMaxBoundaries, which derives the scale limits from it.
  f_h = vid.height - stbarheight;
  if (f_h < 1) f_h = 1;
  AM_clearMarks();
  AM_findMinMaxBoundaries();
  // 0xB333 is about 0.7, so the map opens closer than the full view: a minimum of 3276 gives 4680.
  SetScale(Quotient(min_scale_mtof, 0xB333));
  if (scale_mtof > max_scale_mtof) SetScale(min_scale_mtof);
}

void AM_Stop() {
  for (Patch*& p : marknums) {
    // Purgeable from here on, so the pointer is cleared too: the zone may free the block at any
    // shortage.
    if (p) Z_ChangeTag(p, PU_CACHE);
    p = nullptr;
  }
  if (autopage) Z_ChangeTag(autopage, PU_CACHE);
  autopage = nullptr;
  automapactive = automapoverlay = 0;
  stopped = 1;
}

void AM_Start() {
  if (!stopped) AM_Stop();
  stopped = 0;
  // Every level load counts, not only a change of numbers: every external
  // map file has the same numbers.
  if (levelstarttic != lastlevelstart || am_recalc) {
    am_recalc = 0;
    AM_LevelInit();
    lastlevelstart = levelstarttic;
  }
  fb = screens[0];
  automapactive = 1;
  automapoverlay = 0;
  f_oldloc_x = MAXINT;
  amclock = 0;
  lightlev = 0;
  // Must come before ChangeWindowLoc below, where a leftover pan would switch follow mode off.
  m_paninc_x = m_paninc_y = 0;
  mtof_zoommul = ftom_zoommul = FRACUNIT;
  m_w = FTOM(f_w);
  m_h = FTOM(f_h);
  plr = FollowedPlayer();
  if (plr->mo) {
    m_x = Clamp32(int64_t{plr->mo->x} - m_w / 2);
    m_y = Clamp32(int64_t{plr->mo->y} - m_h / 2);
    prev_x = plr->mo->x;
    prev_y = plr->mo->y;
  }
  // Called with no pan, to keep the centre in bounds and set the upper right corner.
  ChangeWindowLoc();
  // Gives RestoreScaleAndLoc a valid window from the start.
  SaveScaleAndLoc();
  bluekeycolor = 200;
  yellowkeycolor = 231;
  redkeycolor = 176;
  InputEvent opened{ev_keyup, static_cast<int32_t>(0x616D6500u), 0, 0, 0};
  ST_Responder(&opened);
  char name[16];
  for (int i = 0; i < 10; i++) {
    std::snprintf(name, sizeof name, "AMMNUM%d", i);
    const int lump = W_CheckNumForName(name);
    // Static while the map is open, so the shortage purge leaves them alone. A missing picture
    // stays NULL and its mark is not drawn.
    marknums[i] = lump >= 0 ? static_cast<Patch*>(W_CachePatchNum(lump, PU_STATIC)) : nullptr;
  }
  // The background is used only when it holds the whole 320 x 158 picture.
  const int page = W_CheckNumForName("AUTOPAGE");
  autopage = page >= 0 && W_LumpLength(page) >= 320 * 158 ? static_cast<uint8_t*>(W_CacheLumpNum(page, PU_STATIC))
                                                          : nullptr;
}

int AM_Responder(InputEvent* ev) {
  if (!ev) return 0;
  if (!automapactive) {
    if (ev->type == ev_keydown && ev->code == KEY_TAB && !gamekeydown[KEY_ALT]) {
      bigstate = 0;
      AM_Start();
      return 1;
    }
    return 0;
  }
  if (ev->type == ev_keyup) {
    switch (ev->code) {
      case '-': case '=': mtof_zoommul = ftom_zoommul = FRACUNIT; break;
      case KEY_UPARROW: case KEY_DOWNARROW: if (!followplayer) m_paninc_y = 0; break;
      case KEY_LEFTARROW: case KEY_RIGHTARROW: if (!followplayer) m_paninc_x = 0; break;
      default: break;
    }
    // Releases are passed on even when used here, so later responders see the key go up as well.
    return 0;
  }
  if (ev->type != ev_keydown) return 0;
  switch (ev->code) {
    case KEY_TAB:
      // Tab goes round: closed, full map, overlay, closed.
      if (automapoverlay)
        AM_Stop();
      else
        automapoverlay = 1;
      return 1;
    case '-':
      mtof_zoommul = M_ZOOMOUT;
      ftom_zoommul = M_ZOOMIN;
      return 1;
    case '=':
      mtof_zoommul = M_ZOOMIN;
      ftom_zoommul = M_ZOOMOUT;
      return 1;
    case '0':
      bigstate = !bigstate;
      if (bigstate) {
        // The save must come first, as MinOutWindowScale overwrites the window.
        SaveScaleAndLoc();
        MinOutWindowScale();
      } else {
        RestoreScaleAndLoc();
      }
      return 1;
    case 'c':
      AM_clearMarks();
      Message(text[225]);
      return 1;
    case 'f':
      followplayer = !followplayer;
      f_oldloc_x = MAXINT;
      Message(text[followplayer ? 220 : 221]);
      return 1;
    case 'g':
      grid = !grid;
      Message(text[grid ? 222 : 223]);
      return 1;
    case 'm':
      // Formatted before AM_addMark moves the number on. The buffer has file scope, so the text
      // outlives this call.
      std::snprintf(markmessage, sizeof markmessage, "%s %d", text[224] ? text[224] : "", markpointnum);
      Message(markmessage);
      AM_addMark();
      return 1;
    case KEY_UPARROW:
    case KEY_DOWNARROW:
    case KEY_LEFTARROW:
    case KEY_RIGHTARROW: {
      // Not taken while following, so the arrow keys stay free for other responders.
      if (followplayer) return 0;
      // 4 pixels per tic at the present scale, so panning looks equally fast at each zoom.
      const Fixed step = FTOM(F_PANINC);
      if (ev->code == KEY_UPARROW) m_paninc_y = step;
      if (ev->code == KEY_DOWNARROW) m_paninc_y = -step;
      if (ev->code == KEY_RIGHTARROW) m_paninc_x = step;
      if (ev->code == KEY_LEFTARROW) m_paninc_x = -step;
      return 1;
    }
    default: return 0;
  }
}

void AM_Ticker() {
  if (dedicated || !automapactive) return;
  amclock++;
  if (followplayer) DoFollowPlayer();
  if (ftom_zoommul != FRACUNIT) ChangeWindowScale();
  if (m_paninc_x || m_paninc_y) ChangeWindowLoc();
}

void AM_Drawer() {
  if (!automapactive) return;
  // Fetched again for each frame, and the size cut to the present mode, so a smaller screen is not
  // overrun.
  fb = screens[0];
  if (!fb) return;
  if (f_w > vid.width) f_w = vid.width;
  if (f_h > vid.height) f_h = vid.height;
  // The overlay leaves the picture already in the frame as its background. What follows is painted
  // in order, later parts over earlier ones.
  if (!automapoverlay) ClearFB(BACKGROUND);
  if (grid) DrawGrid(GRIDCOLORS);
  DrawWalls();
  DrawPlayers();
  if (am_cheating == 2) DrawThings(THINGCOLORS);
  DrawCrosshair(XHAIRCOLORS);
  DrawMarks();
  const char* name = P_LevelName();
  // Subtracting the text height makes a taller name start higher and end at the same row.
  if (name) V_DrawStringA(0, 0, name, 20, 167 - V_StringHeightA(0, 0, name));
  V_MarkRect(0, 0, f_w, f_h);
}
