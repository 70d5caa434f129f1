/*
 * Draws the game's sprites in code and returns them as a list of named picture lumps. A picture
 * starts as a see-through Canvas, is built up from boxes, balls and lines in palette colours, then
 * passes through a helper that picks its name and anchor point to emit(), which encodes it and
 * appends it to the list behind the shared pointer out. spriteLumps() aims that pointer at its own
 * list before drawing starts and clears it at the end, so the drawing groups work only inside that
 * call. Scattered details come from a fixed hash, so repeated runs give the same pictures.
 */
#include "sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

#include "art.h"

namespace sample {

namespace {

// Ramps of the sample palette (see wadwriter::makeBasePalette).
enum Ramp { RED = 0, ORANGE, YELLOW, LIME, GREEN, SPRING, CYAN, AZURE, BLUE, VIOLET, MAGENTA, ROSE,
            BROWN, MOSS, PALE };

constexpr uint8_t CLEAR = 255;  // the see-through index of every sprite picture
constexpr double PI = 3.14159265358979323846;

// Higher shades are darker on a ramp, the reverse of G(), where higher is lighter. A lookup that
// lands on 255 is moved to 254, because 255 would come out as a hole. The shade is not clamped
// here, so sums such as bodyshade + 3 reach shadeOf() as they are.
uint8_t C(int ramp, int shade) {
  const uint8_t c = shadeOf(ramp, shade);
  return c == CLEAR ? CLEAR - 1 : c;
}
// Grey: 0 black .. 15 white.
uint8_t G(int level) { return shadeOf(-1, std::clamp(level, 0, 15)); }

// Stands in for a random generator: the same three inputs give the same value, and unsigned
// overflow simply wraps. Callers use x for the item, y for the property wanted and seed to keep
// one effect's pattern apart from another's.
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Reads outside the picture give CLEAR and writes outside it are dropped, so the shapes below may
// hang over an edge without checks of their own.
struct Canvas {
  int w, h;
  std::vector<uint8_t> px;
  Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height, CLEAR) {}
  uint8_t at(int x, int y) const {
    return (x >= 0 && y >= 0 && x < w && y < h) ? px[static_cast<size_t>(y) * w + x] : CLEAR;
  }
  // Painting cannot make a pixel see-through: CLEAR is stored as 254. Code that needs a hole has
  // to write px directly, as vest() does.
  void set(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c == CLEAR ? CLEAR - 1 : c;
  }
  // Both corners belong to the rectangle and may come in either order, so equal corners paint one
  // pixel.
  void rect(int x1, int y1, int x2, int y2, uint8_t c) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); y++)
      for (int x = std::min(x1, x2); x <= std::max(x1, x2); x++) set(x, y, c);
  }
  // A box shaded from light on the left to dark on the right.
  void box(int x1, int y1, int x2, int y2, int ramp, int shade) {
    // The shading below measures from x1, so the left edge must be the smaller one; the rows need
    // only min and max.
    if (x1 > x2) std::swap(x1, x2);
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); y++)
      for (int x = x1; x <= x2; x++) {
        // Both side columns are two steps darker, on top of a left-to-right darkening of 0 to 2. A
        // box five pixels wide adds 2, 0, 1, 1, 4 to the shade. A negative ramp means grey, where
        // the same amounts are subtracted because low levels are dark.
        const int edge = (x == x1 || x == x2) ? 2 : 0;
        const int across = x2 > x1 ? (x - x1) * 3 / (x2 - x1 + 1) : 0;
        set(x, y, ramp < 0 ? G(shade - across - edge) : C(ramp, shade + across + edge));
      }
  }
  void ellipse(double cx, double cy, double rx, double ry, uint8_t c) {
    // Returning here also keeps a zero radius out of the divisions below.
    if (rx <= 0 || ry <= 0) return;
    for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); y++)
      for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); x++) {
        // Pixels are tested at their centres, hence the 0.5, so a shape centred on w / 2.0 comes
        // out symmetric.
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        if (dx * dx + dy * dy <= 1.0) set(x, y, c);
      }
  }
  // A ball lit from the upper left.
  void ball(double cx, double cy, double r, int ramp) {
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); y++)
      for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); x++) {
        const double dx = (x + 0.5 - cx) / r, dy = (y + 0.5 - cy) / r;
        const double d = dx * dx + dy * dy;
        if (d > 1.0) continue;
        // Light falls off along the diagonal and gets a bonus near the middle. At the centre lit
        // is 0.5 + 0.3 = 0.8, giving shade 2; the upper left rim comes near 1 and shade 0, the
        // lower right rim near 0 and shade 9. Greys turn the scale round, so the centre is level
        // 13.
        const double lit = std::clamp(0.5 + 0.5 * (-dx - dy) * 0.7 + 0.3 * (1 - d), 0.0, 1.0);
        const int shade = static_cast<int>(10 - lit * 10);
        set(x, y, ramp < 0 ? G(15 - shade) : C(ramp, shade));
      }
  }
  void line(int x0, int y0, int x1, int y1, uint8_t c, int thick = 1) {
    // Stepping along the longer axis leaves no gaps in the line. The minimum of 1 keeps a line
    // whose ends coincide from dividing by zero; it paints a single dab.
    const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    for (int i = 0; i <= steps; i++) {
      const int x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
      // The brush is a square. Thickness 3 covers -1 to +1 around the point, while thickness 2
      // covers -1 to 0 and so leans up and left.
      rect(x - thick / 2, y - thick / 2, x + (thick - 1) / 2, y + (thick - 1) / 2, c);
    }
  }
  // Transparent pixels of o leave what is already here untouched, so the order of calls decides
  // which layer is in front.
  void over(const Canvas& o, int dx, int dy) {
    for (int y = 0; y < o.h; y++)
      for (int x = 0; x < o.w; x++)
        if (o.at(x, y) != CLEAR) set(x + dx, y + dy, o.at(x, y));
  }
  // Mirrors the picture left to right.
  Canvas mirrored() const {
    Canvas m(w, h);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) m.px[static_cast<size_t>(y) * w + x] = at(w - 1 - x, y);
    return m;
  }
  // Squashes toward the bottom centre: heights by fv, widths by fh.
  Canvas squashed(double fv, double fh) const {
    Canvas s(w, h);
    const double cx = w / 2.0, ground = h;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        // Works backwards: each target pixel looks up its source, so stretching leaves no holes.
        // floor() matters because a cast would round -0.5 to 0 and smear the edge column instead
        // of reading outside. Both factors must be above zero.
        const int sx = static_cast<int>(std::floor(cx + (x + 0.5 - cx) / fh));
        // Distances are measured up from the bottom edge, so the feet stay put. With h = 60 and fv
        // = 0.22, row 47 reads source row 3 and row 46 reads row -2, which is clear, leaving a
        // body 13 rows high.
        const int sy = static_cast<int>(std::floor(ground - (ground - (y + 0.5)) / fv));
        s.px[static_cast<size_t>(y) * w + x] = at(sx, sy);
      }
    return s;
  }
};

// ---- Lumps -----------------------------------------------------------------

std::vector<SpriteLump>* out = nullptr;

// Needs out to point at a live list, which holds only while spriteLumps() runs. left and top are
// the anchor inside the picture: a larger left moves it left on screen and a larger top moves it
// up.
void emit(const std::string& name, const Canvas& c, int left, int top) {
  out->push_back({name, wadwriter::makePatch(c.w, c.h, c.px, left, top, CLEAR)});
}

// Frames past 25 run on into the characters after Z; frame 28, the last of VILE, becomes ']'.
std::string frameName(const char* sprite, int frame) { return std::string(sprite) + static_cast<char>('A' + frame); }

// One picture for every view, feet on the ground.
void still(const char* sprite, int frame, const Canvas& c, int sink = 2) {
  // The 0 in the name marks a picture used from all directions. sink is how many rows hang below
  // the anchor; a negative one lifts the picture, so -8 makes the orbs hover eight rows above the
  // ground.
  emit(frameName(sprite, frame) + "0", c, c.w / 2, c.h - sink);
}

// A picture centred on the thing's middle (missiles and effects that float).
void floating(const char* sprite, int frame, const Canvas& c) {
  // The extra 8 puts the picture's middle eight rows above the anchor, where still() would stand
  // it on the ground.
  emit(frameName(sprite, frame) + "0", c, c.w / 2, c.h / 2 + 8);
}

// Eight views from five pictures: views 2-4 mirrored give 8-6.
void turning(const char* sprite, int frame, const std::function<Canvas(double)>& draw) {
  const std::string base = frameName(sprite, frame);
  // Angles run from 0, facing the viewer, to 180, seen from behind.
  for (int view = 1; view <= 5; view++) {
    const Canvas c = draw((view - 1) * 45.0);
    std::string name = base + static_cast<char>('0' + view);
    // One lump serves two views by carrying both in its name: PLAYA2A8 is view 2 and, flipped,
    // view 8. substr(4) picks out the frame letter, so sprite names must have exactly four
    // characters.
    if (view >= 2 && view <= 4) name += base.substr(4) + static_cast<char>('0' + 10 - view);
    emit(name, c, c.w / 2, c.h - 2);
  }
}

// ---- Figures: the player and the monsters that walk ------------------------

enum Weapon { W_NONE, W_PISTOL, W_RIFLE, W_CLAWS, W_JAWS };
// P_PAIN is also the starting picture of the death and torn-apart frames.
enum Pose { P_WALK, P_AIM, P_FIRE, P_PAIN };

// The tables below fill this by position, so a new or moved field means changing kMarine, imp and
// demon as well.
struct Look {
  int w, h;
  int body, bodyshade;  // ramp and shade of the torso and arms
  int legs, legshade;
  int skin, skinshade;  // head and hands
  int eyes;             // colour of the eyes or visor
  int torsoW, torsoH, legH, headR;
  Weapon weapon;
  bool visor, horns, spikes;
};

// Draws one figure from back to front, later parts covering earlier ones. phi is the turn away
// from the viewer in degrees and step the walking phase, where 1 means legs together.
Canvas figure(const Look& L, Pose pose, int step, double phi) {
  Canvas c(L.w, L.h);
  const double rad = phi * PI / 180.0;
  // sx is how far the figure faces sideways and cz how far it faces the viewer: (0, 1) from the
  // front, (-1, 0) from the side, (0, -1) from behind. Callers stay within 0 to 180 degrees, so
  // figures turn to the left and the far side is -1.
  const double sx = -std::sin(rad), cz = std::cos(rad);
  const int cx = L.w / 2, ground = L.h - 1;
  // Heights stack up from the ground. For kMarine the ground is row 59, the hip 41, the shoulder
  // 25 and the head's centre 21.
  const int hip = ground - L.legH, shoulder = hip - L.torsoH;
  const int headY = shoulder - L.headR + 1;
  // Half the torso width, narrowing to 60 percent from the side: 8 for kMarine seen from the
  // front, 4.8 in profile.
  const double hw = L.torsoW / 2.0 * (0.6 + 0.4 * std::fabs(cz));
  // Steps 0 and 2 put opposite legs forward and steps 1 and 3 bring them together, which makes the
  // four walking frames a loop.
  const int stride = (step == 0 ? 1 : step == 2 ? -1 : 0);
  const int bodyshade = L.bodyshade - (pose == P_PAIN ? 3 : 0);

  // Legs: the far one first, darker.
  for (int leg = 0; leg < 2; leg++) {
    const int side = leg == 0 ? -1 : 1;
    const int lift = (stride * side > 0) ? 2 : 0;
    // From the front the legs stand apart and the stride shows just as a lifted foot; from the
    // side the spacing vanishes and the stride moves them three pixels fore and aft.
    const double lx = cx + side * hw * 0.45 * std::fabs(cz) + stride * side * 3 * sx;
    const int shade = L.legshade + (side * sx > 0 ? 2 : 0);
    c.box(static_cast<int>(lx - 2), hip, static_cast<int>(lx + 2), ground - lift, L.legs, shade);
    c.rect(static_cast<int>(lx - 2), ground - lift, static_cast<int>(lx + 2 + 2 * sx), ground - lift, G(2));
  }

  const int chest = shoulder + L.torsoH / 3;
  const int gunlen = L.weapon == W_RIFLE ? 14 : 8;
  const int gx0 = cx + static_cast<int>(sx * 2), gx1 = cx + static_cast<int>(sx * gunlen);
  // Paints the weapon for the pistol and rifle and returns at once for the others. Below 0.3
  // sideways, which is the front and back view, the barrel points along the line of sight and
  // shrinks to a small square with a dark muzzle.
  auto drawGun = [&] {
    if (L.weapon != W_PISTOL && L.weapon != W_RIFLE) return;
    const int y = pose == P_WALK ? chest + 3 : chest;
    if (std::fabs(sx) < 0.3) {
      c.box(cx - 2, y - 1, cx + 2, y + 3, -1, 6);
      c.rect(cx - 1, y, cx, y + 1, G(1));
    } else {
      c.line(gx0, y, gx1, y, G(5), L.weapon == W_RIFLE ? 3 : 2);
      c.line(gx0, y + 2, gx0 + static_cast<int>(sx * 3), y + 2, C(BROWN, 8), 2);
    }
    if (pose == P_FIRE) {
      const double fx = std::fabs(sx) < 0.3 ? cx : gx1 + sx * 3;
      c.ellipse(fx, y - (std::fabs(sx) < 0.3 ? 2 : 0), 4, 3, C(YELLOW, 2));
      c.ellipse(fx, y - (std::fabs(sx) < 0.3 ? 2 : 0), 2, 1.5, G(15));
    }
  };
  // Seen from behind, the gun has to go down before the torso so that the body hides it. The
  // matching test after the arms is the exact opposite, so a figure gets one gun.
  if (cz < -0.3) drawGun();

  // Torso and arms.
  c.box(static_cast<int>(cx - hw), shoulder, static_cast<int>(cx + hw), hip, L.body, bodyshade);
  c.rect(static_cast<int>(cx - hw), hip - 1, static_cast<int>(cx + hw), hip, C(L.legs, L.legshade + 3));
  if (L.spikes)
    for (int i = -1; i <= 1; i += 2) {
      const int bx = cx + static_cast<int>(i * hw);
      c.line(bx, shoulder + 1, bx + i * 3, shoulder - 3, C(PALE, 3));
    }
  // While aiming or firing, a clawed figure holds arm +1 overhead, and firing puts a fireball
  // above that hand. The raised arm skips the hand and claw drawing below.
  const bool raised = (L.weapon == W_CLAWS && pose != P_WALK && pose != P_PAIN);
  for (int arm = -1; arm <= 1; arm += 2) {
    const int ax = cx + static_cast<int>(arm * (hw + 1));
    if (raised && arm == 1) {
      c.line(ax, shoulder + 1, ax + 2, shoulder - 8, C(L.body, bodyshade + 1), 3);
      if (pose == P_FIRE) c.ball(ax + 2, shoulder - 11, 4, ORANGE);
      continue;
    }
    // Hands hang just above the hip unless the weapon says otherwise: gun carriers reach for the
    // gun at chest height, and the clawed and biting kinds swing theirs with the stride.
    int handX = ax, handY = hip - 1;
    if (L.weapon == W_PISTOL || L.weapon == W_RIFLE) {
      handX = std::fabs(sx) < 0.3 ? cx + arm * 2 : gx0 + static_cast<int>(sx * (arm > 0 ? 5 : 2));
      handY = pose == P_WALK ? chest + 4 : chest + 1;
    } else if (L.weapon == W_CLAWS || L.weapon == W_JAWS) {
      handY = hip + 2 + (stride * arm > 0 ? -2 : 0);
    }
    c.line(ax, shoulder + 1, handX, handY, C(L.body, bodyshade + (arm * sx > 0 ? 2 : 0)), 3);
    c.rect(handX - 1, handY - 1, handX + 1, handY + 1, C(L.skin, L.skinshade));
    if (L.weapon == W_CLAWS) c.line(handX, handY + 1, handX + arm, handY + 3, C(PALE, 2));
  }
  if (cz >= -0.3) drawGun();

  // Head.
  const double hx = cx + sx * 1.5;
  const double hr = L.headR * (L.weapon == W_JAWS ? 1.3 : 1.0);
  c.ball(hx, headY, hr, L.skin);
  if (L.horns)
    for (int i = -1; i <= 1; i += 2) c.line(static_cast<int>(hx + i * hr * 0.6), static_cast<int>(headY - hr * 0.6),
                                            static_cast<int>(hx + i * (hr + 2)), static_cast<int>(headY - hr - 3),
                                            C(PALE, 4));
  // Faces appear in views 1 to 3; from farther round only the back of the head is seen.
  if (cz > -0.3) {
    const int ey = headY - 1;
    if (L.visor) {
      const int vx = static_cast<int>(hx + sx * hr * 0.5);
      const int half = std::max(1, static_cast<int>(hr * 0.7 * std::fabs(cz) + 1));
      c.rect(vx - half, ey - 1, vx + half, ey + 1, static_cast<uint8_t>(L.eyes));
    } else {
      for (int i = -1; i <= 1; i += 2) {
        // In full profile one eye is dropped, as both would otherwise land on the same column.
        if (std::fabs(sx) > 0.8 && i * sx < 0) continue;
        c.set(static_cast<int>(hx + sx * hr * 0.6 + i * 2 * std::fabs(cz)), ey, static_cast<uint8_t>(L.eyes));
      }
    }
    if (L.weapon == W_JAWS) {
      // The mouth opens 4 rows when aiming, 2 when firing and 1 at other times; walker() orders
      // these poses into a bite.
      const int open = pose == P_AIM || pose == P_FIRE ? (pose == P_FIRE ? 2 : 4) : 1;
      const int mx = static_cast<int>(hx + sx * hr * 0.4);
      c.rect(mx - 4, headY + 2, mx + 4, headY + 2 + open, C(RED, 12));
      for (int t = -4; t <= 4; t += 2) c.set(mx + t, headY + 2, G(15));
    }
  }
  if (pose == P_PAIN) {
    c.ellipse(cx + sx * 2, chest, 3, 2, C(RED, 4));
    c.set(cx + 1, chest - 3, C(RED, 2));
  }
  return c;
}

// Blood pool and drops, spread by t (0..1).
void bloodPool(Canvas& c, double t, uint32_t seed) {
  // At t = 0 the pool is 4 wide and 1.5 high in radius with 4 drops; at t = 1 it is 16 by 3 with
  // 14 drops. The hash does not depend on t, so existing drops keep their column and colour from
  // frame to frame.
  const int ground = c.h - 1;
  c.ellipse(c.w / 2.0, ground - 1, 4 + 12 * t, 1.5 + 1.5 * t, C(RED, 9));
  const int drops = static_cast<int>(4 + 10 * t);
  for (int i = 0; i < drops; i++) {
    const int x = c.w / 2 + static_cast<int>(hash(i, 1, seed) % 25) - 12;
    // The range of heights shrinks from 14 rows to 4 as t grows, so the drops settle. t must not
    // exceed 1, or the divisor could reach zero.
    const int y = ground - static_cast<int>(hash(i, 2, seed) % static_cast<uint32_t>(4 + 10 * (1 - t)));
    c.set(x, y, C(RED, 3 + static_cast<int>(hash(i, 3, seed) % 6)));
  }
}

// A falling body: frames 0..n-1, the last one lying still.
Canvas death(const Look& L, int k, int n) {
  // A run of a single frame goes straight to the final state, which also avoids dividing by zero.
  const double t = n > 1 ? static_cast<double>(k) / (n - 1) : 1.0;
  Canvas stand = figure(L, P_PAIN, 1, 0);
  // The figure starts at full size and ends at 22 percent height and 170 percent width, so it
  // seems to sink into a heap.
  Canvas c = stand.squashed(1.0 - 0.78 * t, 1.0 + 0.7 * t);
  // The pool has a canvas of its own so that it is not squashed with the body and can be laid
  // underneath it.
  Canvas pool(L.w, L.h);
  bloodPool(pool, t, 7);
  Canvas all(L.w, L.h);
  all.over(pool, 0, 0);
  all.over(c, 0, 0);
  return all;
}

// A body torn apart: a burst of pieces that settles into a heap.
Canvas gibs(const Look& L, int k, int n) {
  const double t = n > 1 ? static_cast<double>(k) / (n - 1) : 1.0;
  Canvas c(L.w, L.h);
  // The body shows in the first half only. With nine frames that is k = 0 to 3, the last at 0.475
  // of its height; the factor would reach zero near t = 0.71, so the limit also protects
  // squashed().
  if (t < 0.5) c.over(figure(L, P_PAIN, 1, 0).squashed(1.0 - 1.4 * t, 1.0 + t), 0, 0);
  bloodPool(c, t, 11);
  const int ground = L.h - 1;
  const double lift = (1.0 - t) * (L.h * 0.6);
  for (int i = 0; i < 18; i++) {
    // Angle, reach and size depend on the piece and not on the frame, so each piece follows a
    // steady path: outward as t grows, and down as lift falls to 0.
    const double ang = (hash(i, 4, 3) % 360) * PI / 180.0;
    const double r = (4 + hash(i, 5, 3) % 10) * (0.5 + t);
    const double x = L.w / 2.0 + std::cos(ang) * r;
    const double y = ground - 2 - lift * (0.5 + 0.5 * std::sin(ang)) * (i % 2 ? 1.0 : 0.6);
    const int size = 1 + static_cast<int>(hash(i, 6, 3) % 2);
    // Keeps pieces from dropping below the ground. Each third piece takes the body's colour, the
    // rest are shades of red.
    c.ellipse(x, std::min<double>(y, ground - 1), size + 0.5, size, i % 3 ? C(RED, 5 + i % 5) : C(L.body, L.bodyshade));
  }
  return c;
}

// Frames of a walking kind: walk A-D, then the attack, pain, death and
// torn-apart runs given by their first frame letters and counts.
struct Kind {
  // Must be four characters, as turning() cuts the frame letter out at position 4.
  const char* sprite;
  Look look;
  int attackFrames;  // after A-D
  bool painAfterAttack;
  int deathFrames, gibFrames;
};

// f runs on through all the loops, so their order and counts decide the frame letters. PLAY uses 4
// + 2 + 1 + 7 + 9 = 23 frames, A to W.
void walker(const Kind& k) {
  int f = 0;
  // The lambda holds f by reference, which works because turning() calls it before f moves on.
  for (; f < 4; f++) turning(k.sprite, f, [&](double phi) { return figure(k.look, P_WALK, f, phi); });
  for (int a = 0; a < k.attackFrames; a++, f++) {
    // The last attack frame fires (the bright one); earlier ones aim.
    const Pose pose = (a == k.attackFrames - 1 || (k.attackFrames == 3 && a == 1)) ? P_FIRE : P_AIM;
    // With three attack frames the second and third both fire, so TROO shows its fireball in F and
    // G. Jaws go back to P_AIM at the end, which opens the mouth 4, 2 and then 4 rows: a snap and
    // a reopening.
    const Pose use = (k.look.weapon == W_JAWS && a == k.attackFrames - 1) ? P_AIM : pose;
    turning(k.sprite, f, [&](double phi) { return figure(k.look, use, 1, phi); });
  }
  if (k.painAfterAttack) {
    turning(k.sprite, f, [&](double phi) { return figure(k.look, P_PAIN, 1, phi); });
    f++;
  }
  for (int d = 0; d < k.deathFrames; d++, f++) still(k.sprite, f, death(k.look, d, k.deathFrames));
  for (int g = 0; g < k.gibFrames; g++, f++) still(k.sprite, f, gibs(k.look, g, k.gibFrames));
}

// Also the template for POSS and SPOS, which copy it and change some fields, so an edit to its
// build or size carries over to them. Its eye colour may be looked up before main() starts, so
// shadeOf() must work that early.
const Look kMarine{48, 60, GREEN, 6, GREEN, 9, BROWN, 1, static_cast<int>(C(YELLOW, 2)), 16, 16, 18, 5,
                   W_RIFLE, true, false, false};

void walkers() {
  // The player: walk A-D, fire E-F, pain G, death H-N, torn apart O-W.
  walker({"PLAY", kMarine, 2, true, 7, 9});
  // The pistol soldier and the shotgun soldier: walk A-D, aim E, fire F,
  // pain G, death H-L, torn apart M-U.
  Look pistol = kMarine;
  // The skin colour and the body's measurements stay those of kMarine.
  pistol.body = BROWN, pistol.bodyshade = 5, pistol.legs = BROWN, pistol.legshade = 8, pistol.weapon = W_PISTOL,
  pistol.visor = false, pistol.eyes = C(RED, 2);
  walker({"POSS", pistol, 2, true, 5, 9});
  Look shotgun = kMarine;
  shotgun.body = MOSS, shotgun.bodyshade = 6, shotgun.legs = BROWN, shotgun.legshade = 11,
  shotgun.visor = false, shotgun.eyes = C(RED, 2), shotgun.skin = PALE, shotgun.skinshade = 5;
  walker({"SPOS", shotgun, 2, true, 5, 9});
  // The fireball thrower: walk A-D, throw E-G, pain H, death I-M, torn
  // apart N-U.
  const Look imp{48, 60, BROWN, 6, BROWN, 8, BROWN, 4, static_cast<int>(C(ORANGE, 0)), 16, 17, 17, 5,
                 W_CLAWS, false, false, true};
  walker({"TROO", imp, 3, true, 5, 8});
  // The biting demon: walk A-D, bite E-G, pain H, death I-N.
  const Look demon{56, 56, ROSE, 5, ROSE, 7, ROSE, 3, static_cast<int>(C(YELLOW, 0)), 26, 14, 12, 8,
                   W_JAWS, false, true, false};
  // With no torn-apart frames, gibs() is not called for this kind.
  walker({"SARG", demon, 3, true, 6, 0});
}

// ---- Items and decorations -------------------------------------------------

Canvas cross(int ramp, int size, bool box) {
  Canvas c(size + 4, size + 2);
  const int m = c.w / 2;
  if (box) c.box(1, 1, c.w - 2, c.h - 1, -1, 14);
  // Half the width of a bar: size 10 gives 3 and a bar of 6 pixels, size 16 gives 4 and a bar of
  // 8.
  const int arm = size / 5 + 1;
  c.rect(m - arm, 3, m + arm - 1, c.h - 3, C(ramp, 3));
  c.rect(3, c.h / 2 - arm, c.w - 4, c.h / 2 + arm - 1, C(ramp, 3));
  return c;
}

Canvas vest(int ramp) {
  Canvas c(28, 20);
  c.box(3, 2, 24, 18, ramp, 4);
  c.rect(11, 0, 16, 6, CLEAR);
  // Cuts the neck opening by writing px directly, since set() would store an opaque 254.
  for (int y = 0; y <= 6; y++)
    for (int x = 11; x <= 16; x++) c.px[static_cast<size_t>(y) * c.w + x] = CLEAR;
  c.rect(5, 10, 22, 11, C(ramp, 9));
  return c;
}

Canvas keycard(int ramp, bool lit) {
  Canvas c(10, 14);
  c.box(1, 1, 8, 13, ramp, lit ? 1 : 4);
  c.rect(3, 3, 6, 5, G(lit ? 15 : 11));
  return c;
}

Canvas skullKey(int ramp, bool lit) {
  Canvas c(14, 16);
  c.ball(7, 6, 5.5, -1);
  c.rect(4, 6, 5, 7, G(1));
  c.rect(8, 6, 9, 7, G(1));
  c.rect(5, 13, 8, 15, C(ramp, lit ? 1 : 5));
  c.rect(4, 11, 9, 12, C(ramp, lit ? 1 : 5));
  return c;
}

Canvas orb(int ramp, int frame, int r) {
  // Leaves room for the odd frames, where the ball grows by one pixel to make the orb pulse:
  // radius 7 gets a canvas of 20 for a ball 16 across.
  Canvas c(2 * r + 6, 2 * r + 6);
  c.ball(c.w / 2.0, c.h / 2.0, r + (frame % 2), ramp);
  c.ellipse(c.w / 2.0 - r / 3.0, c.h / 2.0 - r / 3.0, 1.5, 1.5, G(15));
  return c;
}

Canvas clip(int n, int ramp) {
  // Each round takes four columns, three drawn and one gap, so two rounds make a picture 12 wide.
  Canvas c(4 + 4 * n, 12);
  for (int i = 0; i < n; i++) {
    c.box(2 + 4 * i, 3, 4 + 4 * i, 11, ramp, 3);
    c.rect(2 + 4 * i, 1, 4 + 4 * i, 3, C(YELLOW, 3));
  }
  return c;
}

Canvas crate(int ramp, int w, int h) {
  Canvas c(w, h);
  c.box(0, 0, w - 1, h - 1, ramp, 5);
  c.rect(0, h / 2, w - 1, h / 2, C(ramp, 12));
  c.rect(w / 2 - 1, 1, w / 2, 3, C(YELLOW, 2));
  return c;
}

Canvas gunPickup(int length, int thick, int ramp) {
  Canvas c(length + 4, thick + 8);
  c.box(2, 2, length + 1, 2 + thick, -1, 8);
  c.box(4, 2 + thick, 10, c.h - 1, ramp, 6);
  return c;
}

Canvas barrel(int frame) {
  Canvas c(24, 32);
  c.box(2, 2, 21, 31, GREEN, 6);
  c.rect(2, 8, 21, 9, G(4));
  c.rect(2, 24, 21, 25, G(4));
  c.ellipse(12, 3, 9, 2, C(LIME, frame % 2 ? 1 : 3));
  return c;
}

Canvas blast(int ramp, int k, int n, int maxr) {
  // A single frame counts as the start of the burst here, not as its end as in death().
  const double t = n > 1 ? static_cast<double>(k) / (n - 1) : 0.0;
  // Sized for the largest radius plus the ring of sparks one pixel outside it, so that all frames
  // share one canvas and the centre does not jump.
  Canvas c(2 * maxr + 4, 2 * maxr + 4);
  const double r = maxr * (0.4 + 0.6 * t);
  const double cx = c.w / 2.0, cy = c.h / 2.0;
  c.ellipse(cx, cy, r, r, C(ramp, static_cast<int>(3 + 8 * t)));
  c.ellipse(cx, cy, r * 0.65, r * 0.65, C(ramp == RED ? ORANGE : YELLOW, static_cast<int>(1 + 6 * t)));
  if (t < 0.6) c.ellipse(cx, cy, r * 0.3, r * 0.3, G(15));
  for (int i = 0; i < 10; i++) {
    // Ten sparks 36 degrees apart; adding k turns the ring by one radian a frame so that it
    // flickers.
    const double a = i * 2 * PI / 10 + k;
    c.set(static_cast<int>(cx + std::cos(a) * (r + 1)), static_cast<int>(cy + std::sin(a) * (r + 1)), C(YELLOW, 4));
  }
  return c;
}

Canvas sparkle(int ramp, int k, int n) {
  Canvas c(28, 48);
  const double t = n > 1 ? static_cast<double>(k) / (n - 1) : 0.0;
  // The spread opens from 0.31 at t = 0 to its full width at t = 1/3 and is back to about zero
  // from t = 0.75. In a ten-frame run the last three frames are therefore a narrow column of
  // radius 3.
  const double env = std::sin(PI * std::min(1.0, t * 1.2 + 0.1));
  for (int i = 0; i < 24; i++) {
    // Sparks wind upward in a spiral that turns 0.7 radians a frame, with five different reaches
    // chosen by i % 5.
    const double a = i * 0.9 + k * 0.7;
    const double r = 3 + (i % 5) * 2.0 * env;
    const double y = 44 - i * 1.7;
    c.ellipse(14 + std::cos(a) * r, y, 1.2, 1.2, i % 3 ? C(ramp, static_cast<int>(2 + 8 * t)) : G(15));
  }
  return c;
}

void items() {
  still("STIM", 0, cross(RED, 10, true));
  still("MEDI", 0, cross(RED, 16, true));
  for (int f = 0; f < 4; f++) {
    Canvas bottle(10, 14);
    bottle.box(2, 4, 7, 13, AZURE, 2 + f);
    bottle.rect(4, 1, 5, 4, G(12));
    still("BON1", f, bottle);
    Canvas helm(14, 12);
    helm.ellipse(7, 7, 6, 5, C(GREEN, 3 + f));
    helm.rect(3, 7, 10, 8, C(LIME, 1));
    still("BON2", f, helm);
  }
  // Two-frame blinkers: f doubles as the lit flag of the keys, so frame B is the bright one.
  for (int f = 0; f < 2; f++) {
    Canvas g = vest(GREEN), b = vest(BLUE);
    if (f) g.rect(12, 12, 15, 14, G(15)), b.rect(12, 12, 15, 14, G(15));
    still("ARM1", f, g);
    still("ARM2", f, b);
    still("BKEY", f, keycard(BLUE, f));
    still("RKEY", f, keycard(RED, f));
    still("YKEY", f, keycard(YELLOW, f));
    still("BSKU", f, skullKey(BLUE, f));
    still("RSKU", f, skullKey(RED, f));
    still("YSKU", f, skullKey(YELLOW, f));
    still("PVIS", f, orb(GREEN, f, 5), -8);
  }
  for (int f = 0; f < 4; f++) {
    still("SOUL", f, orb(AZURE, f, 7), -8);
    still("MEGA", f, orb(YELLOW, f, 7), -8);
    still("PINV", f, orb(LIME, f, 7), -8);
    still("PINS", f, orb(VIOLET, f, 7), -8);
    Canvas map(20, 16);
    map.box(0, 0, 19, 15, PALE, 2 + f % 2);
    for (int i = 0; i < 4; i++) map.line(3, 3 + 3 * i, 16, 3 + 3 * i + (i % 2), C(BLUE, 4));
    still("PMAP", f, map);
  }
  Canvas berserk(16, 14);
  berserk.box(0, 0, 15, 13, -1, 3);
  berserk.rect(6, 2, 9, 11, C(RED, 2));
  berserk.rect(3, 5, 12, 8, C(RED, 2));
  still("PSTR", 0, berserk);
  Canvas suit(16, 40);
  suit.box(3, 8, 12, 38, GREEN, 3);
  suit.ball(8, 5, 4.5, LIME);
  still("SUIT", 0, suit);
  still("CLIP", 0, clip(2, BROWN));
  still("AMMO", 0, crate(BROWN, 28, 14));
  Canvas rocket(8, 22);
  rocket.box(2, 4, 5, 21, -1, 9);
  rocket.rect(2, 0, 5, 4, C(RED, 3));
  still("ROCK", 0, rocket);
  still("BROK", 0, crate(MOSS, 30, 16));
  still("CELL", 0, crate(LIME, 14, 10));
  still("CELP", 0, crate(LIME, 20, 18));
  still("SHEL", 0, clip(4, RED));
  still("SBOX", 0, crate(RED, 28, 12));
  Canvas pack(20, 22);
  pack.box(1, 4, 18, 21, BROWN, 5);
  pack.rect(5, 0, 14, 4, C(BROWN, 9));
  still("BPAK", 0, pack);
  still("SHOT", 0, gunPickup(40, 3, BROWN));
  still("SGN2", 0, gunPickup(36, 5, BROWN));
  still("MGUN", 0, gunPickup(44, 6, MOSS));
  still("LAUN", 0, gunPickup(48, 8, MOSS));
  still("PLAS", 0, gunPickup(44, 7, AZURE));
  still("BFUG", 0, gunPickup(52, 10, LIME));
  Canvas saw(36, 14);
  saw.box(0, 4, 14, 13, ORANGE, 4);
  saw.box(14, 6, 35, 9, -1, 11);
  // Upper and lower teeth are one column apart, repeating each three columns.
  for (int x = 15; x < 36; x += 3) saw.set(x, 5, G(14)), saw.set(x + 1, 10, G(14));
  still("CSAW", 0, saw);
  for (int f = 0; f < 2; f++) still("BAR1", f, barrel(f));
  for (int f = 0; f < 5; f++) floating("BEXP", f, blast(ORANGE, f, 5, 20));
}

// ---- Effects and missiles --------------------------------------------------

void effects() {
  // Bullet puff: a spark, then smoke that grows and fades.
  for (int f = 0; f < 4; f++) {
    Canvas c(12, 12);
    if (f == 0) {
      c.ellipse(6, 6, 3, 3, C(YELLOW, 1));
      c.ellipse(6, 6, 1.5, 1.5, G(15));
    } else {
      // Over frames 1 to 3 the radius grows 3, 4, 5 while the grey drops 10, 8, 6, so the smoke
      // spreads as it dims.
      c.ellipse(6, 6, 2 + f, 2 + f, G(12 - 2 * f));
      c.ellipse(5, 5, f, f, G(14 - 2 * f));
    }
    floating("PUFF", f, c);
  }
  // Blood: a spray that thins out.
  for (int f = 0; f < 3; f++) {
    Canvas c(10, 12);
    // Frames hold 8, 6 and 4 drops, each frame darker, thinner and one row lower than the one
    // before.
    for (int i = 0; i < 8 - 2 * f; i++)
      c.ellipse(5 + static_cast<int>(hash(i, f, 9) % 5) - 2, 4 + i + f, 1.5 - f * 0.3, 1.5, C(RED, 3 + 2 * f));
    floating("BLUD", f, c);
  }
  // Fireball and its burst.
  for (int f = 0; f < 2; f++) {
    Canvas c(16, 16);
    c.ball(8, 8, 6, ORANGE);
    c.ellipse(8 + (f ? 1 : -1), 8, 3, 3, C(YELLOW, 0));
    floating("BAL1", f, c);
  }
  // Continues the letters after the two flight frames, so the burst is C to E.
  for (int f = 0; f < 3; f++) floating("BAL1", 2 + f, blast(RED, f, 3, 14));
  // Rocket, then its explosion.
  Canvas rocket(20, 10);
  rocket.box(3, 3, 16, 6, -1, 10);
  rocket.rect(16, 3, 19, 6, C(RED, 3));
  rocket.ellipse(2, 5, 2, 2, C(YELLOW, 1));
  floating("MISL", 0, rocket);
  for (int f = 0; f < 3; f++) floating("MISL", 1 + f, blast(ORANGE, f, 3, 22));
  // Teleport fog and item fog: rising sparks.
  for (int f = 0; f < 10; f++) still("TFOG", f, sparkle(SPRING, f, 10));
  for (int f = 0; f < 5; f++) still("IFOG", f, sparkle(AZURE, f, 5));
}

// ---- Weapons in hand -------------------------------------------------------

// A first-person picture. `visible` rows show above the status bar at
// rest; the picture reaches further down so a full-screen view shows no
// gap under it. `centre` is the screen column of its middle.
void inHand(const char* sprite, int frame, const Canvas& c, int visible, int centre = 168) {
  // Both offsets are negative, pushing the picture right and down from the screen's corner. PISG
  // is 46 wide with 48 rows visible, giving 22 + 2 - 168 = -144 and -104. One more visible row
  // lifts the picture by one.
  emit(frameName(sprite, frame) + "0", c, c.w / 2 + 1 - centre, visible - 152);
}

// A flash drawn over the muzzle at the top of the weapon picture of that
// width and visible height.
void flashOver(const char* sprite, int frame, const Canvas& flash, int visible, int centre = 168) {
  // Places the flash so that its last three rows overlap the top of the weapon at rest. visible
  // and centre must match those given to inHand().
  emit(frameName(sprite, frame) + "0", flash, flash.w / 2 + 1 - centre, visible - 152 + flash.h - 3);
}

Canvas hand(int w, int h, int x, int y) {
  Canvas c(w, h);
  c.ellipse(x, y, 13, 9, C(BROWN, 2));
  c.rect(x - 12, y, x + 12, h - 1, C(BROWN, 3));
  // Drawn over the lower part of the arm and down to the last row, so the picture has no gap
  // beneath the hand.
  c.rect(x - 13, y + 12, x + 13, h - 1, C(GREEN, 8));  // sleeve
  return c;
}

struct Gun {
  int barrelW, barrelH, bodyW, bodyH;
  int ramp, barrels;
};

// The gun, `shift` rows down from its rest place, recoiling when `kick`.
Canvas gunPicture(const Gun& g, int shift, int kick, int highlight) {
  // The 56 extra rows hold the arm, 40 of them below the visible part at rest. The width is at
  // least 40 so that the hand and sleeve, 27 across, fit under narrow guns.
  const int w = std::max(g.bodyW + 24, 40), h = g.barrelH + g.bodyH + 56;
  Canvas c(w, h);
  const int m = w / 2;
  // Lowering moves the drawing inside a canvas of fixed size, so the offsets from inHand() suit
  // all frames.
  const int top = shift + (kick ? 3 : 0);
  for (int b = 0; b < g.barrels; b++) {
    const int bx = m - (g.barrels * g.barrelW) / 2 + b * g.barrelW;
    // The barrels reach four rows past their length and the body is painted over them, which
    // leaves no seam. The highlighted barrel is lighter.
    c.box(bx, top, bx + g.barrelW - 1, top + g.barrelH + 4, -1, b == highlight ? 12 : 9);
    c.rect(bx + g.barrelW / 2 - 1, top, bx + g.barrelW / 2, top + 1, G(1));
  }
  c.box(m - g.bodyW / 2, top + g.barrelH, m + g.bodyW / 2, top + g.barrelH + g.bodyH, g.ramp, 5);
  c.over(hand(w, h, m, top + g.barrelH + g.bodyH - 2), 0, 0);
  return c;
}

Canvas muzzleFlash(int r, int ramp) {
  Canvas c(2 * r + 4, 2 * r + 2);
  c.ellipse(c.w / 2.0, c.h / 2.0, r, r * 0.8, C(ramp, 2));
  c.ellipse(c.w / 2.0, c.h / 2.0, r * 0.5, r * 0.4, G(15));
  // Eight rays, 45 degrees apart, drawn last so that they cross the white core.
  for (int i = 0; i < 8; i++) {
    const double a = i * PI / 4;
    c.line(c.w / 2, c.h / 2, c.w / 2 + static_cast<int>(std::cos(a) * (r + 1)),
           c.h / 2 + static_cast<int>(std::sin(a) * r), C(YELLOW, 1));
  }
  return c;
}

// ramp colours the flash; the gun's own colour is g.ramp. A null flash means the weapon has no
// flash lumps.
void weapon(const char* sprite, int frames, const Gun& g, const char* flash, int flashes, int flashR, int ramp) {
  const int visible = g.barrelH + g.bodyH + 16;
  // Shift and kick together give drops of 0, 6, 6, 0, 3, 6 rows for frames 0 to 5, and the pattern
  // goes on from there. With three barrels the highlight moves from one to the next, so CHGG seems
  // to spin.
  for (int f = 0; f < frames; f++) {
    // Frame A rests; the others recoil and come back.
    const int shift = f == 0 ? 0 : (f % 3) * 3;
    inHand(sprite, f, gunPicture(g, shift, f == 1, f % std::max(g.barrels, 1)), visible);
  }
  for (int f = 0; flash && f < flashes; f++) flashOver(flash, f, muzzleFlash(flashR + 2 * f, ramp), visible);
}

void weapons() {
  // Fist: at rest low on the right, the punch rises toward the middle.
  for (int f = 0; f < 4; f++) {
    Canvas c(56, 90);
    // The fist's centre moves left through 34, 29, 24, 19 while its top goes 30, 16, 16, 24: up
    // for the punch, then partly down again.
    const int x = 34 - f * 5, y = 30 - (f == 0 ? 0 : (f == 3 ? 6 : 14));
    c.ellipse(x, y + 8, 13, 11, C(BROWN, 2));
    for (int k = 0; k < 4; k++) c.rect(x - 11 + 6 * k, y, x - 7 + 6 * k, y + 3, C(BROWN, 3));
    c.rect(x - 12, y + 16, x + 12, 89, C(GREEN, 8));
    inHand("PUNG", f, c, 72, 190);
  }
  weapon("PISG", 3, {10, 20, 22, 12, -1, 1}, "PISF", 1, 7, YELLOW);
  weapon("SHTG", 5, {6, 34, 14, 14, BROWN, 1}, "SHTF", 2, 8, YELLOW);
  weapon("SHT2", 10, {6, 30, 16, 14, BROWN, 2}, nullptr, 0, 0, YELLOW);
  weapon("CHGG", 2, {5, 30, 22, 16, -1, 3}, "CHGF", 2, 7, YELLOW);
  weapon("MISG", 2, {14, 34, 22, 16, MOSS, 1}, "MISF", 4, 9, ORANGE);
  weapon("PLSG", 2, {12, 30, 24, 16, AZURE, 1}, "PLSF", 2, 8, AZURE);
  weapon("BFGG", 2, {18, 30, 34, 18, LIME, 1}, "BFGF", 2, 12, LIME);
  // The saw: its blade forward, shaking between frames.
  for (int f = 0; f < 4; f++) {
    Canvas c(64, 110);
    // Odd frames shift the blade and its teeth one pixel right and down; the housing's lower edge
    // and the hand stay still.
    const int j = f % 2;
    c.box(22, 30 + j, 41, 60, ORANGE, 5);
    c.box(28 + j, j, 35 + j, 32, -1, 11);
    for (int y = 1; y < 32; y += 3) c.set(27 + j, y, G(14)), c.set(36 + j, y + 1, G(14));
    c.over(hand(64, 110, 32, 62), 0, 0);
    inHand("SAWG", f, c, 86);
  }
}

// ---- Everything else the object table names --------------------------------

// The remaining kinds (other monsters, decorations, their missiles) get a
// plain marked shape so that nothing a level places is invisible.
void generic(const char* sprite, int frames) {
  // Packs the four letters into two numbers, so a name must have at least four characters. The
  // colour is stable for a name, but two names can share one.
  const uint32_t h = hash(sprite[0] | sprite[1] << 8, sprite[2] | sprite[3] << 8, 5);
  // 15 is the number of entries in Ramp; adding one there means changing this too.
  const int ramp = static_cast<int>(h % 15);
  for (int f = 0; f < frames; f++) {
    Canvas c(24, 40);
    // The shade repeats after 3 frames and the plate's grey after 4, so neighbouring frames differ
    // and the pair repeats after 12.
    c.box(5, 10, 18, 39, ramp, 4 + f % 3);
    c.ball(12, 9, 7, ramp);
    c.rect(9, 20, 14, 22, G(15 - f % 4));
    still(sprite, f, c);
  }
}

// Frame counts of the sprite names the object table uses.
const std::map<std::string, int>& frameCounts() {
  // Names drawn by walkers(), effects(), items() or weapons() must stay out of this table, or the
  // list would hold two lumps of the same name.
  static const std::map<std::string, int> counts = {
      {"VILE", 29}, {"FIRE", 8}, {"FATB", 2}, {"FBXP", 3}, {"SKEL", 17}, {"MANF", 2}, {"FATT", 20},
      {"CPOS", 20}, {"HEAD", 12}, {"BAL7", 5}, {"BOSS", 15}, {"BOS2", 15}, {"SKUL", 11}, {"SPID", 19},
      {"BSPI", 16}, {"APLS", 2}, {"APBX", 5}, {"CYBR", 16}, {"PAIN", 13}, {"SSZV", 22}, {"MIRK", 13},
      {"BBRN", 2}, {"BOSF", 4}, {"BAL2", 5}, {"PLSS", 2}, {"PLSE", 5}, {"BFS1", 2}, {"BFE1", 6},
      {"BFE2", 4}, {"FCAN", 3}, {"COLU", 1}, {"SMT2", 1}, {"GOR1", 3}, {"POL2", 1}, {"POL5", 1},
      {"POL4", 1}, {"POL3", 2}, {"POL1", 1}, {"POL6", 2}, {"GOR2", 1}, {"GOR3", 1}, {"GOR4", 1},
      {"GOR5", 1}, {"SMIT", 1}, {"COL1", 1}, {"COL2", 1}, {"COL3", 1}, {"COL4", 1}, {"CAND", 1},
      {"CBRA", 1}, {"COL6", 1}, {"TRE1", 1}, {"TRE2", 1}, {"ELEC", 1}, {"CEYE", 3}, {"FSKU", 3},
      {"COL5", 2}, {"TBLU", 4}, {"TGRN", 4}, {"TRED", 4}, {"SMBT", 4}, {"SMGT", 4}, {"SMRT", 4},
      {"HDB1", 1}, {"HDB2", 1}, {"HDB3", 1}, {"HDB4", 1}, {"HDB5", 1}, {"HDB6", 1}, {"POB1", 1},
      {"POB2", 1}, {"BRS1", 1}, {"TLMP", 4}, {"TLP2", 4}, {"SMOK", 5}, {"SPLA", 3}, {"KPX1", 1},
      {"FLAG", 8},
  };
  return counts;
}

}  // namespace

std::vector<SpriteLump> spriteLumps() {
  std::vector<SpriteLump> lumps;
  // Has to come before the first drawing call, as emit() writes through it. The pointer is shared,
  // so two calls must not overlap.
  out = &lumps;
  walkers();
  effects();
  items();
  weapons();
  // The map is sorted, so these lumps follow the hand-drawn ones in alphabetical order.
  for (const auto& [name, frames] : frameCounts()) generic(name.c_str(), frames);
  out = nullptr;
  return lumps;
}

}  // namespace sample
