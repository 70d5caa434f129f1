// Sprite definitions, skins, vissprites, the masked pass and weapon sprites.
#include "render/r_things.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "front/st_stuff.h"
#include "game/d_player.h"
#include "platform/i_system.h"
#include "platform/i_util.h"
#include "play/info.h"
#include "play/p_mobj.h"
#include "render/r_bsp.h"
#include "render/r_colormap.h"
#include "render/r_data.h"
#include "render/r_draw.h"
#include "render/r_main.h"
#include "render/r_plane.h"
#include "render/r_segs.h"

// Builds sprite frames and skins from the archives, then turns the things of each view into
// vissprites and draws them in order with masked walls and 3D floors. R_InitSprites must run
// first. In a view R_ClearSprites precedes R_AddSprites, and R_DrawMasked comes last: it sorts the
// sprites, threads them into the draw nodes and sends each through R_DrawSprite, which sets the
// clip rows, to R_DrawVisSprite, which draws the columns. Weapon sprites skip the nodes and wall
// clipping but share that last step. vissprite_p, spritelights, colfunc and the clip pointers are
// the shared state between these steps.
SpriteDef* sprites = nullptr;
int numsprites = 0;
Skin skins[MAXSKINS];
int numskins = 0;

VisSprite vissprites[MAXVISSPRITES];
// The next free record; those before it belong to the current view.
VisSprite* vissprite_p = vissprites;
// Head of a circular list in rising scale: next is the farthest sprite, prev the nearest.
VisSprite vsprsortedhead;

namespace {

// ---- Building sprite definitions ---------------------------------------------

SpriteFrame sprtemp[MAXSPRITEFRAMES];
// Highest frame index put into sprtemp so far, -1 for none; it becomes a count once the lumps are
// read.
int maxframe;
const char* spritename = "";

// Light level count of the default skin's sound rows.
constexpr int SKINSOUNDROWS = 114;
// Skins beyond the default.
constexpr int MAXEXTRASKINS = MAXSKINS - 1;

int16_t get16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

// In rotate, -1 means no picture yet, 0 one picture for all views and 1 a picture for each of
// eight views.
void clearFrame(SpriteFrame& f) {
  f.rotate = -1;
  for (int r = 0; r < 8; ++r) {
    f.lumppat[r] = -1;
    f.lumpid[r] = -1;
    f.flip[r] = 0;
  }
}

void freeDef(SpriteDef& def) {
  if (def.spriteframes) Z_Free(def.spriteframes);
  def.spriteframes = nullptr;
  def.numframes = 0;
}

// A copy of `from` in `to`'s own frame array.
void copyDef(SpriteDef& to, const SpriteDef& from) {
  // `to` is emptied before anything is read, so `from` has to be another definition.
  freeDef(to);
  if (from.numframes <= 0 || !from.spriteframes) return;
  to.spriteframes = static_cast<SpriteFrame*>(
      Z_Malloc(sizeof(SpriteFrame) * static_cast<size_t>(from.numframes), PU_STATIC, nullptr));
  std::memcpy(to.spriteframes, from.spriteframes, sizeof(SpriteFrame) * static_cast<size_t>(from.numframes));
  to.numframes = from.numframes;
}

// Lump names fill up to 8 characters and need not end in a NUL, so strlen could run past them.
int lumpNameLength(const char* name) {
  int n = 0;
  while (n < 8 && name[n]) ++n;
  return n;
}

}  // namespace

// Records one picture in sprtemp under its frame and view. A later lump replaces an earlier one
// for the same view; with devparm such clashes are reported, but the result is the same.
void R_InstallSpriteLump(int lump, int slot, int frame, int rotation, int flipped) {
  // A character missing from the lump name arrives here as a negative frame or rotation and is
  // turned away before it can index sprtemp.
  if (frame < 0 || frame >= MAXSPRITEFRAMES || rotation < 0 || rotation > 8) {
    CONS_Printf("R_InstallSpriteLump: Bad frame characters in lump %i\n", slot);
    return;
  }
  if (frame > maxframe) maxframe = frame;
  SpriteFrame& f = sprtemp[frame];
  const char letter = static_cast<char>('A' + frame);
  if (rotation == 0) {
    if (devparm) {
      if (f.rotate == 0) CONS_Printf("R_InitSprites: Sprite %s frame %c has multiple rot=0 lump\n", spritename, letter);
      if (f.rotate == 1)
        CONS_Printf("R_InitSprites: Sprite %s frame %c has rotations and a rot=0 lump\n", spritename, letter);
    }
    f.rotate = 0;
    // One picture serves all eight views, so a lookup by view number finds it whichever it asks
    // for.
    for (int r = 0; r < 8; ++r) {
      f.lumppat[r] = lump;
      f.lumpid[r] = static_cast<int16_t>(slot);
      f.flip[r] = static_cast<uint8_t>(flipped);
    }
    return;
  }
  const int r = rotation - 1;
  if (devparm) {
    if (f.rotate == 0)
      CONS_Printf("R_InitSprites: Sprite %s frame %c has rotations and a rot=0 lump\n", spritename, letter);
    if (f.lumpid[r] != -1)
      CONS_Printf("R_InitSprites: Sprite %s : %c : %c has two lumps mapped to it\n", spritename, letter,
                  static_cast<char>('1' + r));
  }
  // When rotations follow a single picture, each replaces its own view and the rest keep that
  // picture, so the check for missing rotations still passes.
  f.rotate = 1;
  f.lumppat[r] = lump;
  f.lumpid[r] = static_cast<int16_t>(slot);
  f.flip[r] = static_cast<uint8_t>(flipped);
}

// Merges one archive's pictures for a four-letter sprite name into `def`. The work is done in
// sprtemp and copied back at the end, so a set with a missing frame leaves `def` as it was.
int R_AddSingleSpriteDef(const char* name, SpriteDef* def, int wadnum) {
  WadFile* wad = W_GetWadForNum(wadnum);
  if (!wad || !name || !def || !spritewidth) return 0;
  spritename = name;
  for (SpriteFrame& f : sprtemp) clearFrame(f);
  maxframe = -1;
  // Starting from the present frames lets an archive replace a few pictures and keep the others.
  if (def->numframes > 0 && def->spriteframes) {
    const int n = std::min(def->numframes, MAXSPRITEFRAMES);
    std::memcpy(sprtemp, def->spriteframes, sizeof(SpriteFrame) * static_cast<size_t>(n));
    maxframe = n - 1;
  }

  const int base = W_LumpsSoFar(wad);
  for (int l = 0; l < wad->numlumps; ++l) {
    const LumpInfo& info = wad->lumps[l];
    // Four letters name the sprite. A lump of 8 bytes or fewer has no room for more than a picture
    // header.
    if (!info.name || std::strncmp(info.name, name, 4) != 0 || info.size <= 8) continue;
    const int lump = base + l;
    uint8_t header[8];
    if (!W_ReadLumpHeader(lump, header, sizeof header)) continue;
    const int width = get16(header), height = get16(header + 2);
    // The drawers read the column table: a header it does not fit is no picture.
    if (width <= 0 || height <= 0 || 8 + 4 * static_cast<int64_t>(width) > info.size) {
      if (devparm)
        CONS_Printf("R_AddSingleSpriteDef: lump \"%.8s\" is no picture (%dx%d in %d bytes), skipped\n", info.name,
                    width, height, info.size);
      continue;
    }
    // A slot indexes the size and offset arrays, while the lump number finds the pixels. A lump
    // used for two views has one slot.
    const int slot = numspritelumps;
    spritewidth[slot] = width << FRACBITS;
    spriteoffset[slot] = get16(header + 4) << FRACBITS;
    spritetopoffset[slot] = get16(header + 6) << FRACBITS;
    spriteheight[slot] = height << FRACBITS;
    const int len = lumpNameLength(info.name);
    // Reads 0 past the end of a short name. For XXXXA2A8, characters 4 and 5 give frame 0,
    // rotation 2, and characters 6 and 7 give frame 0, rotation 8, the same picture mirrored.
    auto at = [&](int i) { return i < len ? info.name[i] : 0; };
    R_InstallSpriteLump(lump, slot, at(4) - 'A', at(5) - '0', 0);
    if (len > 6) R_InstallSpriteLump(lump, slot, at(6) - 'A', at(7) - '0', 1);
    // Checked after each picture, so the next one finds its slot inside the arrays.
    if (++numspritelumps >= MAXSPRITELUMPS)
      I_Error("R_AddSingleSpriteDef: too much sprite replacements (numspritelumps)\n");
  }

  // Neither the definition nor the archive had a frame.
  if (maxframe == -1) return 0;
  ++maxframe;
  for (int f = 0; f < maxframe; ++f) {
    const char letter = static_cast<char>('A' + f);
    // Frames must run without a gap from A to the highest one found.
    if (sprtemp[f].rotate == -1) {
      CONS_Printf("R_InitSprites: No patches found for %s frame %c\n", name, letter);
      return 0;
    }
    // Rotated frames need all eight views, since projection may ask for any of them.
    if (sprtemp[f].rotate == 1)
      for (int r = 0; r < 8; ++r)
        if (sprtemp[f].lumppat[r] == -1) I_Error("R_InitSprites: Sprite %s frame %c is missing rotations", name, letter);
  }
  // An array with enough room is reused; a longer set gets a new one, and the old frames are
  // already safe in sprtemp.
  if (!def->spriteframes || def->numframes < maxframe) {
    freeDef(*def);
    def->spriteframes =
        static_cast<SpriteFrame*>(Z_Malloc(sizeof(SpriteFrame) * static_cast<size_t>(maxframe), PU_STATIC, nullptr));
  }
  def->numframes = maxframe;
  std::memcpy(def->spriteframes, sprtemp, sizeof(SpriteFrame) * static_cast<size_t>(maxframe));
  return 1;
}

int R_AddSpriteDefs(char** namelist, int wadnum) {
  if (!namelist || !sprites) return -1;
  // Without a sprite end marker the archive is skipped, which saves a search of its lumps for
  // every name.
  if (W_CheckNumForNamePwad("S_END", wadnum, 0) < 0 && W_CheckNumForNamePwad("SS_END", wadnum, 0) < 0) return -1;
  int added = 0;
  // namelist and sprites share one numbering, so sprite i takes the name at i.
  for (int i = 0; i < numsprites && namelist[i]; ++i)
    if (R_AddSingleSpriteDef(namelist[i], &sprites[i], wadnum)) ++added;
  if (devparm) CONS_Printf("%d sprites added from archive %d\n", added, wadnum);
  return added;
}

// ---- Skins ---------------------------------------------------------------------

namespace {

// Puts the slot into the default state that a skin lump then overrides. The own frames are freed
// first, because clearing the record would lose the pointer to them.
void defaultSkin(Skin& skin) {
  freeDef(skin.ownsprite);
  std::memset(&skin, 0, sizeof skin);
  std::strcpy(skin.name, "marine");
  skin.spritedef = sprites && numsprites > SPR_PLAY ? &sprites[SPR_PLAY] : nullptr;
  std::strcpy(skin.face, "STF");
  for (int i = 0; i < SKINSOUNDROWS && i < NUMSFX; ++i) {
    // Each sound row with a skin slot fills that slot with its own number, so a skin that names no
    // sounds plays the usual ones.
    const int slot = S_sfx[i].skinslot;
    if (slot >= 0 && slot < NUMSKINSOUNDS) skin.soundsid[slot] = static_cast<int16_t>(i);
  }
}

// The skin's frames: the default player's, copied into its own array so
// that merging a sprite set never writes into the shared one.
void startOwnFrames(Skin& skin) {
  if (sprites && numsprites > SPR_PLAY) copyDef(skin.ownsprite, sprites[SPR_PLAY]);
  // This points into the skin itself, so a skin copied elsewhere would still refer to the frames
  // of the first.
  skin.spritedef = &skin.ownsprite;
}

// Splits skin text into tokens at CR, LF, '=' and space.
struct SkinTokens {
  // Held by reference: the text must outlive the tokens and stay unchanged.
  const std::string& text;
  size_t pos = 0;
  bool endedline = false;  // the last token ended at a line break
  static bool delimiter(char c) { return c == '\r' || c == '\n' || c == '=' || c == ' '; }
  bool next(std::string& token) {
    while (pos < text.size() && delimiter(text[pos])) ++pos;
    if (pos >= text.size()) return false;
    const size_t start = pos;
    while (pos < text.size() && !delimiter(text[pos])) ++pos;
    token.assign(text, start, pos - start);
    // Noted before the break is stepped over. In "//" followed at once by a line break, skipLine
    // must then do nothing, or it would swallow the following line as well.
    endedline = pos < text.size() && (text[pos] == '\n' || text[pos] == '\r');
    if (pos < text.size()) ++pos;
    return true;
  }
  void skipLine() {
    if (endedline) return;
    while (pos < text.size() && text[pos] != '\n' && text[pos] != '\r') ++pos;
  }
};

// Compares the first four characters alone, as sprite lumps carry no more of the name.
int spriteNumForName(const char* name) {
  for (int i = 0; i < numsprites && sprnames[i]; ++i)
    if (std::strncmp(sprnames[i], name, 4) == 0) return i;
  return -1;
}

// Gives the skin a name no other added skin has, by a number at its end.
void distinctName(Skin& skin) {
  // The default skin at 0 is not looked at, nor is the skin being named.
  auto taken = [&](const char* name) {
    for (int i = 1; i < numskins; ++i)
      if (&skins[i] != &skin && strcasecmp(skins[i].name, name) == 0) return true;
    return false;
  };
  if (!taken(skin.name)) return;
  const std::string stem(skin.name);
  for (int n = 2;; ++n) {
    const std::string suffix = std::to_string(n);
    // The stem is cut so that stem and number stay within SKINNAMESIZE. A second "robot" becomes
    // "robot2" and a third "robot3".
    const std::string name = stem.substr(0, SKINNAMESIZE - suffix.size()) + suffix;
    if (!taken(name.c_str())) {
      std::snprintf(skin.name, sizeof skin.name, "%s", name.c_str());
      return;
    }
  }
}

}  // namespace

// Reads each S_SK lump of an archive as key and value pairs and adds one skin for it. The skin is
// filled in at skins[numskins] and becomes visible to lookups when numskins is raised at the end.
void R_AddSkins(int wadnum) {
  WadFile* wad = W_GetWadForNum(wadnum);
  if (!wad) return;
  const int base = W_LumpsSoFar(wad);
  for (int l = 0; l < wad->numlumps; ++l) {
    const LumpInfo& info = wad->lumps[l];
    if (!info.name || std::strncmp(info.name, "S_SK", 4) != 0) continue;
    // numskins includes the default skin, so this holds once the array is full, before
    // skins[numskins] would pass its end.
    if (numskins > MAXEXTRASKINS) {
      CONS_Printf("R_AddSkins: Too many skins! (Max is %i)\n", MAXEXTRASKINS);
      return;
    }
    const int lump = base + l;
    std::string text(static_cast<size_t>(std::max(W_LumpLength(lump), 0)), '\0');
    if (!text.empty() && !W_ReadLump(lump, text.data())) text.clear();
    // Ends the text at its first NUL so that padding is not parsed. A lump that can't be read
    // gives empty text and hence a skin of defaults.
    text.resize(std::strlen(text.c_str()));
    char lumpname[9];
    std::snprintf(lumpname, sizeof lumpname, "%.8s", info.name);

    Skin& skin = skins[numskins];
    defaultSkin(skin);
    char spritekey[5] = {0};
    SkinTokens tokens{text};
    std::string key, value;
    while (tokens.next(key)) {
      if (key.compare(0, 2, "//") == 0) {
        tokens.skipLine();
        continue;
      }
      // A key without a value ends the work on this archive. Skins finished earlier stay; this one
      // is not counted, and its slot is reset by the next skin to use it.
      if (!tokens.next(value)) {
        CONS_Printf("R_AddSkins: Syntax error in %s! Aborting Skin Load for this WAD!\n", lumpname);
        freeDef(skin.ownsprite);
        return;
      }
      if (strcasecmp(key.c_str(), "name") == 0) {
        std::string name = value.substr(0, SKINNAMESIZE);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::snprintf(skin.name, sizeof skin.name, "%s", name.c_str());
      } else if (strcasecmp(key.c_str(), "face") == 0) {
        std::memset(skin.face, 0, sizeof skin.face);
        // Three letters at most, so that the prefix with "ST00" or the like still fits a lump name
        // of 8.
        for (size_t i = 0; i < 3 && i < value.size(); ++i)
          skin.face[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(value[i])));
      } else if (strcasecmp(key.c_str(), "sprite") == 0) {
        std::memset(spritekey, 0, sizeof spritekey);
        for (size_t i = 0; i < 4 && i < value.size(); ++i)
          spritekey[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(value[i])));
      } else if (strncasecmp(key.c_str(), "ds", 2) == 0) {
        // The key without its "ds" is looked up among the sounds that have a skin slot. "dsjump =
        // dsrobjmp" would replace the slot of "jump" with a sound added as "robjmp".
        int row = -1;
        for (int i = 1; i < SKINSOUNDROWS && i < NUMSFX; ++i)
          if (S_sfx[i].skinslot >= 0 && S_sfx[i].skinslot < NUMSKINSOUNDS && S_sfx[i].name &&
              strcasecmp(S_sfx[i].name, key.c_str() + 2) == 0) {
            row = i;
            break;
          }
        if (row < 0) {
          CONS_Printf("R_AddSkins: Unknown sound \"%s\" in (%s), ignored!\n", key.c_str(), lumpname);
        } else if (value.size() < 2) {
          CONS_Printf("R_AddSkins: Sound \"%s\" in (%s) names no sound, ignored!\n", value.c_str(), lumpname);
        } else {
          // The length test above keeps the step over the value's two-letter prefix inside the
          // string.
          skin.soundsid[S_sfx[row].skinslot] =
              static_cast<int16_t>(S_AddSoundFx(value.c_str() + 2, S_sfx[row].exclusive));
        }
      } else {
        CONS_Printf("R_AddSkins: Unknown keyword \"%s\" in (%s)\n", key.c_str(), lumpname);
        tokens.skipLine();
      }
    }

    // A face prefix without its first picture would leave the bar blank.
    char firstface[9];
    std::snprintf(firstface, sizeof firstface, "%sST00", skin.face);
    if (W_CheckNumForName(firstface) < 0) std::strcpy(skin.face, "STF");

    if (spritekey[0]) {
      const int existing = spriteNumForName(spritekey);
      if (existing >= 0) {
        // A known sprite is used as it is, without a copy: its frames were merged from the
        // archives before any skin was read.
        skin.spritedef = &sprites[existing];
      } else {
        startOwnFrames(skin);
        R_AddSingleSpriteDef(spritekey, &skin.ownsprite, wadnum);
      }
    } else if (l + 1 < wad->numlumps && wad->lumps[l + 1].name) {
      // Without a sprite key the lump after the skin names the set by its first four letters. The
      // outer loop then steps past that lump.
      char next[5] = {0};
      std::strncpy(next, wad->lumps[l + 1].name, 4);
      startOwnFrames(skin);
      R_AddSingleSpriteDef(next, &skin.ownsprite, wadnum);
      ++l;
    }
    // A skin lump that ends its archive without a sprite key keeps the
    // default player's frames.

    distinctName(skin);
    CONS_Printf("R_AddSkins: Added skin \"%s\"!\n", skin.name);
    ++numskins;
  }
}

// Returns 0 both for the default skin and for a name that isn't found, so the result is a usable
// index in either case.
int R_SkinAvailable(const char* name) {
  if (!name) return 0;
  for (int i = 0; i < numskins; ++i)
    if (strcasecmp(skins[i].name, name) == 0) return i;
  return 0;
}

void SetPlayerSkin(int playernum, const char* name) {
  if (playernum < 0 || playernum >= MAXPLAYERS || numskins <= 0) return;
  Player& player = players[playernum];
  int found = -1;
  for (int i = 0; name && i < numskins; ++i)
    if (strcasecmp(skins[i].name, name) == 0) {
      found = i;
      break;
    }
  if (found < 0) {
    CONS_Printf("Skin %s not found\n", name ? name : "");
    // An unknown name gives the default skin, so the player is left with a valid index.
    found = 0;
  } else if (playernum == statusbarplayer) {
    // The stored index may be out of range, so it is checked before its face is compared. Faces
    // are reloaded when the two prefixes differ, as skins may share one.
    const int current = player.skin >= 0 && player.skin < numskins ? player.skin : 0;
    if (std::strcmp(skins[current].face, skins[found].face) != 0) {
      ST_unloadFaceGraphics();
      ST_loadFaceGraphics(skins[found].face);
    }
  }
  player.skin = found;
  if (player.mo) player.mo->skin = &skins[found];
}

// Gives the position within the archive, not a global lump number, or -1. To find the next marker,
// call again with the result plus one.
int W_CheckForSkinMarkerInPwad(int wadnum, int start) {
  WadFile* wad = W_GetWadForNum(wadnum);
  if (!wad) return -1;
  for (int l = std::max(start, 0); l < wad->numlumps; ++l)
    if (wad->lumps[l].name && std::strncmp(wad->lumps[l].name, "S_SKIN", 6) == 0) return l;
  return -1;
}

// Rebuilds sprites and skins from nothing and may be called again. Skins point into `sprites`, so
// both are redone together.
void R_InitSprites(char** namelist) {
  // As an upper clip row, -1 leaves row 0 drawable: drawn rows lie strictly below it.
  if (negonearray)
    for (int x = 0; x < vid.width; ++x) negonearray[x] = -1;
  int count = 0;
  while (namelist && namelist[count]) ++count;
  if (count == 0) I_Error("R_AddSpriteDefs: no sprites in namelist\n");

  // The skins' own frames are separate allocations and go before the skins are reset.
  for (Skin& skin : skins) freeDef(skin.ownsprite);
  if (sprites) {
    for (int i = 0; i < numsprites; ++i) freeDef(sprites[i]);
    Z_Free(sprites);
  }
  numsprites = count;
  sprites = static_cast<SpriteDef*>(Z_Malloc(sizeof(SpriteDef) * static_cast<size_t>(count), PU_STATIC, nullptr));
  // Zeroed definitions read as empty, so merging and freeing never meet a stray frame pointer.
  std::memset(sprites, 0, sizeof(SpriteDef) * static_cast<size_t>(count));
  for (int w = 0; w < W_NumWadFiles(); ++w) R_AddSpriteDefs(namelist, w);

  S_InitRuntimeSounds();
  defaultSkin(skins[0]);
  numskins = 1;
  // Skins follow the sprites of all archives, because their own frames start as a copy of the
  // finished player frames.
  for (int w = 0; w < W_NumWadFiles(); ++w) R_AddSkins(w);
}

// ---- Projection ------------------------------------------------------------------

namespace {

// A place to write when the array is full, so callers needn't test for failure.
VisSprite overflowsprite;
// Light tables by scale for the sector or weapon being set up; set before projectSprite or
// R_DrawPSprite reads them.
uint8_t** spritelights;

int clampLevel(int n) { return std::clamp(n, 0, LIGHTLEVELS - 1); }
int spriteLightIndex(Fixed xscale) { return std::clamp(xscale >> LIGHTSCALESHIFT, 0, MAXLIGHTSCALE - 1); }

// Extra sprite records beyond the 256 go to the spare one, never drawn.
VisSprite* newVisSprite() {
  if (vissprite_p == vissprites + MAXVISSPRITES) return &overflowsprite;
  return vissprite_p++;
}

Fixed clampFixed64(int64_t v) { return static_cast<Fixed>(std::clamp<int64_t>(v, -0x7fffffffLL, 0x7fffffffLL)); }

// Screen row of a height at a scale, in whole rows.
int rowOf(Fixed height, Fixed scale) {
  // The product needs 64 bits. With the view centre at row 100, a point 32 above the eye at scale
  // 2.0 lands on row 100 - 64 = 36.
  const int64_t r = static_cast<int64_t>(centeryfrac) - ((static_cast<int64_t>(height) * scale) >> FRACBITS);
  return static_cast<int>(std::clamp<int64_t>(r >> FRACBITS, -0x7fffffffLL, 0x7fffffffLL));
}

// The sector that supplies false floor and ceiling heights where the viewer stands, or null if
// there is none.
Sector* viewerTransferSector() {
  MapObject* viewer = R_ViewerMobj();
  if (!viewer || !viewer->subsector || !viewer->subsector->sector) return nullptr;
  const int h = viewer->subsector->sector->heightsec;
  return h >= 0 && h < numsectors ? &sectors[h] : nullptr;
}

// Full-bright, translucent and shadow sprites ignore the sector's light, except in fog, which
// applies to them too.
bool usesSectorLight(uint32_t frame, uint32_t flags, const ExtraColormap* extra) {
  return (!(frame & (FF_FULLBRIGHT | FF_TRANSMASK)) && !(flags & MF_SHADOW)) || (extra && extra->fog);
}

uint8_t* translucencyTable(int level) {
  if (!transtables || level <= 0) return nullptr;
  // Levels 6 and 7 have no table of their own: the last one serves them.
  return transtables + static_cast<size_t>(std::min(level, NUMTRANSTABLES) - 1) * TRANSTABLESIZE;
}

// Turns one thing into a vissprite, or into several where 3D floors cut it. The tests that reject
// it come before a record is taken, so unseen things use none of the limited array.
void projectSprite(MapObject* thing, Sector* sec) {
  const Fixed trx = thing->x - viewx;
  const Fixed try_ = thing->y - viewy;
  // tz is the depth along the view direction and tx the offset to the right. Things nearer than 4
  // units or behind are dropped, which also bounds the scale, and so are things more than four
  // times as far aside as ahead.
  const int64_t tz = static_cast<int64_t>(FixedMul(trx, viewcos)) + FixedMul(try_, viewsin);
  if (tz < 4 * FRACUNIT) return;
  int64_t tx = static_cast<int64_t>(FixedMul(trx, viewsin)) - FixedMul(try_, viewcos);
  if ((tx < 0 ? -tx : tx) > 4 * tz) return;

  const SpriteDef* def = nullptr;
  if (thing->skin && thing->skin->spritedef)
    def = thing->skin->spritedef;
  else if (thing->sprite >= 0 && thing->sprite < numsprites && sprites)
    def = &sprites[thing->sprite];
  const int framenum = thing->frame & FF_FRAMEMASK;
  if (!def || !def->spriteframes || framenum >= def->numframes) return;
  const SpriteFrame& frame = def->spriteframes[framenum];
  int view = 0;
  if (frame.rotate > 0) {
    const Angle ang = R_PointToAngle(thing->x, thing->y);
    // Adding 202.5 degrees centres the eight 45-degree views. A thing facing the viewer differs by
    // 180, giving 22.5 and view 0; one facing away differs by 0, giving 202.5 and view 4, its
    // back.
    view = static_cast<int>((ang - thing->angle + 0x90000000u) >> 29);
  }
  const int slot = frame.lumpid[view];
  if (slot < 0 || slot >= numspritelumps || frame.lumppat[view] < 0) return;
  const bool flip = frame.flip[view] != 0;

  tx -= spriteoffset[slot];
  const Fixed xscale = FixedDiv(projection, static_cast<Fixed>(tz));
  const int64_t x1 = (static_cast<int64_t>(centerxfrac) + ((tx * xscale) >> FRACBITS)) >> FRACBITS;
  if (x1 > viewwidth) return;
  tx += spritewidth[slot];
  // The right edge belongs to the next column, hence the minus one.
  const int64_t x2 = ((static_cast<int64_t>(centerxfrac) + ((tx * xscale) >> FRACBITS)) >> FRACBITS) - 1;
  if (x2 < 0) return;
  const Fixed gzt = thing->z + spritetopoffset[slot];

  uint8_t** lights = spritelights;
  ExtraColormap* extra = sec->extra_colormap;
  if (sec->numlights > 0 && sec->lightlist) {
    // The band of light at the sprite's top lights the whole sprite until the cuts below divide
    // it.
    const int band = std::clamp(R_GetPlaneLight(sec, gzt, 0), 0, sec->numlights - 1);
    const LightListEntry& light = sec->lightlist[band];
    const int level = light.lightlevel ? *light.lightlevel : sec->lightlevel;
    const bool fog = light.caster && (light.caster->flags & FF_FOG);
    // Fog takes no extra light from gun flashes and the like.
    lights = scalelight[clampLevel((level >> LIGHTSEGSHIFT) + (fog ? 0 : extralight))];
    extra = light.extra_colormap;
  }

  if (sec->heightsec >= 0 && sec->heightsec < numsectors) {
    const Sector* h = &sectors[sec->heightsec];
    const Sector* w = viewerTransferSector();
    // Drops things wholly on the other side of the false floor from the viewer: from below it
    // those standing at or above it, otherwise those whose top is under it. The ceiling test after
    // it does the same.
    if (w && viewz < w->floorheight ? thing->z >= h->floorheight : gzt < h->floorheight) return;
    if (w && viewz > w->ceilingheight ? gzt < h->ceilingheight && viewz >= h->ceilingheight
                                      : thing->z >= h->ceilingheight)
      return;
  }

  VisSprite* vis = newVisSprite();
  *vis = VisSprite{};
  vis->heightsec = sec->heightsec;
  vis->mobjflags = thing->flags;
  vis->scale = FixedDiv(projectiony, static_cast<Fixed>(tz));
  vis->xscale = xscale;
  vis->gx = thing->x;
  vis->gy = thing->y;
  vis->gzt = gzt;
  // gz and gzt bound the picture, pz and pzt the thing's body; the two differ when the picture's
  // offset doesn't match the feet. Clipping uses the first pair and sorting against planes the
  // second.
  vis->gz = gzt - spriteheight[slot];
  vis->pz = thing->z;
  vis->pzt = thing->z + thing->height;
  vis->thingheight = thing->height;
  vis->texturemid = gzt - viewz;
  // Sinks the picture by ten units in its drawing position; gz and gzt keep the heights used for
  // clipping.
  if ((thing->flags2 & MF2_FEETCLIPPED) && thing->z <= sec->floorheight) vis->texturemid -= 10 * FRACUNIT;
  vis->x1 = x1 < 0 ? 0 : static_cast<int>(x1);
  vis->x2 = x2 >= viewwidth ? viewwidth - 1 : static_cast<int>(x2);
  vis->sector = sec;
  vis->szt = rowOf(vis->gzt - viewz, vis->scale);
  vis->sz = rowOf(vis->gz - viewz, vis->scale);
  vis->cut = 0;
  vis->extra_colormap = extra;
  const Fixed iscale = FixedDiv(FRACUNIT, xscale);
  if (flip) {
    // A mirrored sprite starts in its last column and steps back. The minus one keeps the start
    // inside it: for a width of 32 the whole part is 31.
    vis->startfrac = spritewidth[slot] - 1;
    vis->xiscale = -iscale;
  } else {
    vis->startfrac = 0;
    vis->xiscale = iscale;
  }
  // Columns cut off at the left edge still count. With x1 at -5 the picture starts five steps in.
  if (vis->x1 > x1) vis->startfrac += static_cast<Fixed>(static_cast<int64_t>(vis->xiscale) * (vis->x1 - x1));
  vis->patch = frame.lumppat[view];

  const uint32_t framebits = static_cast<uint32_t>(thing->frame);
  if (framebits & FF_SMOKESHADE) {
    vis->shade = true;
  } else {
    const int level = static_cast<int>((framebits & FF_TRANSMASK) >> FF_TRANSSHIFT);
    if (level) {
      vis->transmap = translucencyTable(level);
    } else if (thing->flags & MF_SHADOW) {
      if (thing->flags2 & MF2_SHADOWTRANSLUCENT)
        vis->transmap = translucencyTable(tr_transhi + 1);
      else
        vis->oldfuzz = true;
    }
    // A fixed colormap overrides all light. Without it, sprites that ignore the sector's light
    // take the start of colormaps.
    if (fixedcolormap)
      vis->colormap = fixedcolormap;
    else if (usesSectorLight(framebits, thing->flags, extra))
      vis->colormap = lights ? lights[spriteLightIndex(xscale)] : nullptr;
    else
      vis->colormap = colormaps;
  }

  // Bands of 3D floors that cut sprites split this one into pieces, each
  // lit by its own band.
  if (sec->numlights > 1 && sec->lightlist) {
    // Starts at 1, since entry 0 has no band above it to be cut from. The tests rely on heights
    // that fall from entry to entry: one above the sprite is passed over, one at or below its
    // bottom ends the search.
    for (int i = 1; i < sec->numlights; ++i) {
      const LightListEntry& light = sec->lightlist[i];
      if (!light.caster || !(light.caster->flags & 0x100)) continue;
      const Fixed h = light.height;
      if (h >= vis->gzt) continue;
      if (h <= vis->gz) break;
      const int row = rowOf(h - viewz, vis->scale);
      if (row < 0) continue;
      if (row > vid.height) break;
      VisSprite* lower = newVisSprite();
      *lower = *vis;
      // When the cut passes through the body, both pieces get a share of its height. Otherwise the
      // upper piece keeps the body and the lower one's pz becomes its picture's bottom.
      const bool within = h >= vis->pz && h <= vis->pzt;
      vis->sz = row;
      vis->gz = h;
      // In cut, 2 marks a piece whose bottom was cut and 1 one whose top was; R_DrawSprite turns
      // them into clip rows.
      vis->cut |= 2;
      if (within) vis->pz = h;
      lower->gzt = h;
      // Clip rows are exclusive. For a cut at row 80 the upper piece stops at 80 and draws down to
      // 79, while the lower has its top clip at 79 and starts at 80, so no row is missed or drawn
      // twice.
      lower->szt = row - 1;
      lower->pzt = h;
      if (!within) lower->pz = lower->gz;
      lower->cut |= 1;
      // With this flag set, the lower piece keeps the light and colormap of the piece above.
      if (!(light.caster->flags & 0x20)) {
        lower->extra_colormap = light.extra_colormap;
        const int level = light.lightlevel ? *light.lightlevel : sec->lightlevel;
        const bool fog = (light.caster->flags & FF_FOG) != 0;
        uint8_t** bandlights = scalelight[clampLevel((level >> LIGHTSEGSHIFT) + (fog ? 0 : extralight))];
        if (!lower->shade && !fixedcolormap && usesSectorLight(framebits, thing->flags, lower->extra_colormap))
          lower->colormap = bandlights[spriteLightIndex(xscale)];
      }
      // The next band cuts the remaining lower piece.
      vis = lower;
    }
  }
}

}  // namespace

void R_ClearSprites() { vissprite_p = vissprites; }

// Projects the things of one sector. The validcount mark stops a sector met through several
// subsectors from adding its things twice, so validcount must change between views.
void R_AddSprites(Sector* sec, int lightlevel) {
  if (!sec || sec->validcount == validcount) return;
  sec->validcount = validcount;
  // A sector with false heights is lit by the level passed in, others by their own.
  const int level = sec->heightsec == -1 ? sec->lightlevel : lightlevel;
  spritelights = scalelight[clampLevel((level >> LIGHTSEGSHIFT) + extralight)];
  for (MapObject* thing = sec->thinglist; thing; thing = thing->snext)
    if (!(thing->flags2 & MF2_NOTDRAWN)) projectSprite(thing, sec);
}

void R_SortVisSprites() {
  // An empty list is the head linked to itself, which ends the walk in R_DrawMasked at once.
  vsprsortedhead.next = vsprsortedhead.prev = &vsprsortedhead;
  const ptrdiff_t count = vissprite_p - vissprites;
  if (count <= 0) return;
  // Smallest scale first, the first of equal scales first: what picking the
  // smallest of the rest again and again gives, without walking the list
  // once per sprite.
  static std::vector<VisSprite*> order;
  // Static, so its storage is reused from view to view.
  order.clear();
  for (VisSprite* ds = vissprites; ds < vissprite_p; ++ds) order.push_back(ds);
  std::stable_sort(order.begin(), order.end(), [](const VisSprite* a, const VisSprite* b) { return a->scale < b->scale; });
  VisSprite* prev = &vsprsortedhead;
  for (VisSprite* ds : order) {
    ds->prev = prev;
    prev->next = ds;
    prev = ds;
  }
  prev->next = &vsprsortedhead;
  vsprsortedhead.prev = prev;
}

// ---- Draw nodes ---------------------------------------------------------------------

namespace {

// Circular list of unused nodes, recycled between views.
DrawNode nodebankhead;
// Circular list of the things to draw, in drawing order from next.
DrawNode nodehead;

void unlinkNode(DrawNode* node) {
  node->prev->next = node->next;
  node->next->prev = node->prev;
}

void returnNode(DrawNode* node) {
  unlinkNode(node);
  node->next = nodebankhead.next;
  node->prev = &nodebankhead;
  nodebankhead.next->prev = node;
  nodebankhead.next = node;
}

void ensureNodeLists() {
  // A null link means the heads have not been set up yet; the lists can't be walked before that.
  if (!nodebankhead.next) nodebankhead.next = nodebankhead.prev = &nodebankhead;
  if (!nodehead.next) nodehead.next = nodehead.prev = &nodehead;
}

void insertBefore(DrawNode* at, VisSprite* sprite) { R_CreateDrawNode(at)->sprite = sprite; }

}  // namespace

void R_InitDrawNodes() {
  nodebankhead.next = nodebankhead.prev = &nodebankhead;
  nodehead.next = nodehead.prev = &nodehead;
}

// Takes a node from the bank, or makes one, and links it ahead of `before`. Passing the list head
// adds at the end, since the list is circular. With null the node is linked to itself alone.
DrawNode* R_CreateDrawNode(DrawNode* before) {
  ensureNodeLists();
  DrawNode* node = nodebankhead.next;
  if (node == &nodebankhead) {
    node = new DrawNode;  // kept in the bank for the rest of the run
  } else {
    unlinkNode(node);
  }
  *node = DrawNode{};
  if (before) {
    node->next = before;
    node->prev = before->prev;
    before->prev->next = node;
    before->prev = node;
  } else {
    node->next = node->prev = node;
  }
  return node;
}

namespace {

// The masked middles, 3D-floor sides and 3D-floor planes of every drawseg,
// farthest drawseg first.
void createDrawSegNodes() {
  const DrawSegBrief* briefs = R_DrawSegBriefs();
  for (DrawSeg* ds = ds_p - 1; ds >= drawsegs; --ds) {
    if (!briefs[ds - drawsegs].nodes) continue;
    for (int i = 0; i < ds->numthicksides; ++i) {
      if (!ds->thicksides[i]) continue;
      DrawNode* node = R_CreateDrawNode(&nodehead);
      node->thickseg = ds;
      node->ffloor = ds->thicksides[i];
    }
    if (ds->maskedtexturecol != DS_NONE) R_CreateDrawNode(&nodehead)->seg = ds;
    if (ds->numffloorplanes <= 0) continue;
    for (int i = 0; i < ds->numffloorplanes; ++i) {
      Visplane* plane = ds->ffloorplanes[i];
      if (!plane) continue;
      // Brings low and high up to date; the test below and nodeCovers both read them.
      R_PlaneBounds(plane);
      // Planes off the screen or with no rows are dropped. An empty plane has its high row beneath
      // its low one.
      if (plane->low < con_clipviewtop || plane->high > vid.height || plane->high > plane->low)
        ds->ffloorplanes[i] = nullptr;
    }
    // Takes the plane farthest from eye height each time. With the eye at 41 and planes at 0, 64
    // and 128, the distances 41, 23 and 87 give the order 128, 0, 64. A plane exactly at eye
    // height is seen edge-on and is never chosen.
    for (;;) {
      int best = -1;
      int64_t delta = 0;
      for (int i = 0; i < ds->numffloorplanes; ++i) {
        const Visplane* plane = ds->ffloorplanes[i];
        if (!plane) continue;
        int64_t d = static_cast<int64_t>(plane->height) - viewz;
        if (d < 0) d = -d;
        if (d > delta) {
          delta = d;
          best = i;
        }
      }
      if (best < 0) break;
      DrawNode* node = R_CreateDrawNode(&nodehead);
      node->plane = ds->ffloorplanes[best];
      // Lets nodeCovers compare the wall's scale column by column. A plane node therefore has both
      // plane and seg set.
      node->seg = ds;
      // Marks the plane as taken; the drawseg's list is used up by this loop.
      ds->ffloorplanes[best] = nullptr;
    }
  }
}

Fixed scaleAt(const DrawSeg* ds, int x) {
  return clampFixed64(static_cast<int64_t>(ds->scale1) + static_cast<int64_t>(ds->scalestep) * (x - ds->x1));
}

// The side or middle texture of `ds` is nearer than the sprite.
bool wallCovers(const DrawSeg* ds, const VisSprite* spr) {
  if (spr->x1 > ds->x2 || spr->x2 < ds->x1) return false;
  if (std::max(ds->scale1, ds->scale2) <= spr->scale) return false;
  // A slanting wall may be nearer at one end and farther at the other, so it is judged at the
  // sprite's middle column. The test before it settles walls that are nowhere nearer.
  return scaleAt(ds, (spr->x1 + spr->x2) / 2) > spr->scale;
}

// Whether the node must be drawn after the sprite. R_DrawMasked puts the sprite ahead of the first
// node for which this holds.
bool nodeCovers(const DrawNode* node, const VisSprite* spr) {
  if (node->plane) {
    const Visplane* plane = node->plane;
    if (plane->minx > spr->x2 || plane->maxx < spr->x1) return false;
    // Rows grow downwards: the sprite starts beneath the plane's lowest row or ends above its
    // highest.
    if (spr->szt > plane->low || spr->sz < plane->high) return false;
    // A plane can hide a sprite that reaches past it from the eye: feet under a plane seen from
    // above, or a head over one seen from beneath.
    const bool below = plane->height < viewz && spr->pz < plane->height;
    const bool above = plane->height > viewz && spr->pzt > plane->height;
    if (!below && !above) return false;
    const int from = std::max(spr->x1, plane->minx), to = std::min(spr->x2, plane->maxx);
    // One column where the wall in front of the plane is nearer than the sprite is enough.
    for (int x = from; x <= to; ++x)
      if (node->seg && node->seg->frontscale && node->seg->frontscale[x] > spr->scale) return true;
    return false;
  }
  if (node->thickseg) {
    if (!wallCovers(node->thickseg, spr) || !node->ffloor) return false;
    const Fixed top = *node->ffloor->topheight, bottom = *node->ffloor->bottomheight;
    // The side covers the sprite when the eye is level with it, when seen from above with the
    // sprite's top under its upper edge, or when seen from beneath with the sprite's bottom over
    // its lower edge.
    return (top > viewz && bottom < viewz) || (top < viewz && spr->gzt < top) || (bottom > viewz && spr->gz > bottom);
  }
  if (node->seg) return wallCovers(node->seg, spr);
  if (node->sprite) {
    const VisSprite* other = node->sprite;
    if (other->x1 > spr->x2 || other->x2 < spr->x1) return false;
    if (other->szt > spr->sz || other->sz < spr->szt) return false;
    // Nearer sprites are already in the list, so a farther one that overlaps goes ahead of them.
    // Equal scales don't cover each other.
    return other->scale > spr->scale;
  }
  return false;
}

}  // namespace

namespace {

// Clip rows of the sprite being drawn, one per screen column; -2 means not set yet.
std::vector<int16_t> clipbot, cliptop;

// The drawsegs that can clip a sprite, sorted into bins of screen columns:
// each bin lists, newest first, those that cross its columns. A sprite
// looks only at the bins of its own columns, and a column takes its clip
// rows from the first listed drawseg that clips there, as it would from
// the whole array walked from the newest.
struct ClipEntry {
  int x1, x2;
  Fixed lowscale, scale;
  int32_t index;     // into drawsegs
  bool silhouetted;  // else it clips by its masked middle while that lasts
};
constexpr int CLIPBINS = 256;
std::vector<ClipEntry> clipbins[CLIPBINS];
int clipbinwidth;
// The drawseg array the bins were made from; anything else rebuilds them.
const DrawSeg* clipbinsfrom;
// The end of the drawsegs at that time; a view that has gained drawsegs no longer matches.
const DrawSeg* clipbinsto;

void buildClipBins() {
  const int width = std::max(viewwidth, 1);
  // Rounded up so that the bins span the view: 640 columns give 895 / 256 = 3 columns a bin, which
  // uses 214 bins.
  clipbinwidth = std::max(2, (width + CLIPBINS - 1) / CLIPBINS);
  for (auto& bin : clipbins) bin.clear();
  const DrawSegBrief* briefs = R_DrawSegBriefs();
  // Walking back from the newest puts each bin in the order R_DrawSprite depends on.
  for (int32_t i = static_cast<int32_t>(ds_p - drawsegs) - 1; i >= 0; --i) {
    const DrawSegBrief& b = briefs[i];
    // Masked columns are only ever taken away while the masked pass runs.
    if (!b.clips || b.x2 < 0 || b.x1 > b.x2) continue;
    const ClipEntry e{b.x1, b.x2, b.lowscale, b.scale, i, b.silhouetted};
    const int first = std::max(b.x1, 0) / clipbinwidth;
    // Columns past the end go to the last bin, and R_DrawSprite widens that bin in the same way.
    const int last = std::min(b.x2 / clipbinwidth, CLIPBINS - 1);
    for (int b = first; b <= last; ++b) clipbins[b].push_back(e);
  }
  clipbinsfrom = drawsegs;
  clipbinsto = ds_p;
}

}  // namespace

// Draws what needs back-to-front order: node list first, sprites threaded in, then the list
// emptied from its front. It must follow the walls, whose drawsegs it reads and partly uses up.
void R_DrawMasked() {
  clipbinsfrom = nullptr;  // drawn from this view's drawsegs
  ensureNodeLists();
  createDrawSegNodes();
  if (vissprite_p > vissprites) {
    R_SortVisSprites();
    // Nearest sprite first. Each finds its place among walls, planes and the nearer sprites
    // already put in.
    for (VisSprite* spr = vsprsortedhead.prev; spr != &vsprsortedhead; spr = spr->prev) {
      if (spr->szt > vid.height || spr->sz < 0) continue;
      DrawNode* at = nodehead.next;
      while (at != &nodehead && !nodeCovers(at, spr)) at = at->next;
      insertBefore(at, spr);
    }
  }
  // The front node is read afresh each round because returnNode takes it out of the list.
  for (DrawNode* node = nodehead.next; node != &nodehead; node = nodehead.next) {
    // Tested first, since a plane node has a seg as well and would otherwise be drawn as a masked
    // wall.
    if (node->plane) {
      R_DrawSinglePlane(node->plane, 1);
    } else if (node->thickseg) {
      R_RenderThickSideRange(node->thickseg, node->thickseg->x1, node->thickseg->x2, node->ffloor);
    } else if (node->seg) {
      R_RenderMaskedSegRange(node->seg, node->seg->x1, node->seg->x2);
      // Once drawn, the middle texture no longer clips. Sprites still to come lie in front of it,
      // and R_DrawSprite checks this field for walls without a silhouette.
      node->seg->maskedtexturecol = DS_NONE;
    } else if (node->sprite) {
      R_DrawSprite(node->sprite);
    }
    returnNode(node);
  }
  // The drawsegs may be reused after this, so the bins must not be taken as current.
  clipbinsfrom = nullptr;
}

// ---- Drawing one sprite -----------------------------------------------------------


void R_DrawSprite(VisSprite* spr) {
  // Works out the rows open to the sprite in each of its columns from walls, false floors and
  // 3D-floor cuts, in that order, then draws it. The limits may only tighten after the walls have
  // set them.
  if (!spr || spr->x1 > spr->x2) return;
  const size_t width = static_cast<size_t>(std::max(vid.width, 1));
  if (clipbot.size() != width) {
    clipbot.assign(width, -2);
    cliptop.assign(width, -2);
  }
  const int x1 = std::max(spr->x1, 0), x2 = std::min(spr->x2, static_cast<int>(width) - 1);
  // Just the sprite's own columns are reset; the rest may hold rows of earlier sprites and aren't
  // read.
  for (int x = x1; x <= x2; ++x) clipbot[static_cast<size_t>(x)] = cliptop[static_cast<size_t>(x)] = -2;

  if (clipbinsfrom != drawsegs || clipbinsto != ds_p) buildClipBins();
  for (int b = x1 / clipbinwidth; b <= std::min(x2 / clipbinwidth, CLIPBINS - 1); ++b) {
    // The bin's share of the sprite. Keeping to it means a wall listed in several bins is applied
    // once per column.
    const int bx1 = std::max(x1, b * clipbinwidth);
    const int bx2 = b == CLIPBINS - 1 ? x2 : std::min(x2, (b + 1) * clipbinwidth - 1);
    for (const ClipEntry& e : clipbins[b]) {
      // scale is the wall's larger one: if even that is below the sprite's, the wall is behind it
      // throughout.
      if (e.x1 > bx2 || e.x2 < bx1 || e.scale < spr->scale) continue;
      const DrawSeg* ds = drawsegs + e.index;
      if (!e.silhouetted && ds->maskedtexturecol == DS_NONE) continue;
      // The wall is nearer at one end and farther at the other, so scale can't decide. The side of
      // the seg on which the sprite stands does.
      if (e.lowscale < spr->scale && !R_PointOnSegSide(spr->gx, spr->gy, ds->curline)) continue;
      const int r1 = std::max(e.x1, bx1), r2 = std::min(e.x2, bx2);
      int silhouette = ds->silhouette;
      // A sprite whose bottom is at or above the silhouette's height can't be hidden by the wall's
      // lower part; the top works the same way.
      if (spr->gz >= ds->bsilheight) silhouette &= ~SIL_BOTTOM;
      if (spr->gzt <= ds->tsilheight) silhouette &= ~SIL_TOP;
      const int16_t* bottom = (silhouette & SIL_BOTTOM) ? R_DrawSegColumns(ds, ds->sprbottomclip) : nullptr;
      const int16_t* top = (silhouette & SIL_TOP) ? R_DrawSegColumns(ds, ds->sprtopclip) : nullptr;
      for (int r = r1; r <= r2; ++r) {
        // The first wall to clip a column sets its row and later ones leave it, which is why the
        // order within a bin matters.
        if (bottom && clipbot[static_cast<size_t>(r)] == -2) clipbot[static_cast<size_t>(r)] = bottom[r - ds->x1];
        if (top && cliptop[static_cast<size_t>(r)] == -2) cliptop[static_cast<size_t>(r)] = top[r - ds->x1];
      }
    }
  }

  // Moves the lower limit up, never down; clipTopAt does the reverse for the upper limit.
  auto clipBottomAt = [&](int h) {
    for (int x = x1; x <= x2; ++x) {
      int16_t& c = clipbot[static_cast<size_t>(x)];
      if (c == -2 || h < c) c = static_cast<int16_t>(h);
    }
  };
  auto clipTopAt = [&](int h) {
    for (int x = x1; x <= x2; ++x) {
      int16_t& c = cliptop[static_cast<size_t>(x)];
      if (c == -2 || h > c) c = static_cast<int16_t>(h);
    }
  };

  if (spr->heightsec >= 0 && spr->heightsec < numsectors) {
    const Sector* h = &sectors[spr->heightsec];
    const Sector* w = viewerTransferSector();
    const Fixed floor = h->floorheight, ceiling = h->ceilingheight;
    // The false floor passes through the sprite. Seen from above, the part under it is cut off;
    // seen from beneath, the part over it is. The ceiling is handled likewise.
    if (floor > spr->gz) {
      const int64_t row = static_cast<int64_t>(centeryfrac) - ((static_cast<int64_t>(floor - viewz) * spr->scale) >> FRACBITS);
      // A row outside the view would cut nothing visible or lie out of range.
      if (row >= 0 && (row >> FRACBITS) < viewheight) {
        if (floor <= viewz || (w && viewz > w->floorheight))
          clipBottomAt(static_cast<int>(row >> FRACBITS));
        else
          clipTopAt(static_cast<int>(row >> FRACBITS));
      }
    }
    if (ceiling < spr->gzt) {
      const int64_t row =
          static_cast<int64_t>(centeryfrac) - ((static_cast<int64_t>(ceiling - viewz) * spr->scale) >> FRACBITS);
      if (row >= 0 && (row >> FRACBITS) < viewheight) {
        if (w && viewz >= w->ceilingheight)
          clipBottomAt(static_cast<int>(row >> FRACBITS));
        else
          clipTopAt(static_cast<int>(row >> FRACBITS));
      }
    }
  }
  if (spr->cut & 1) clipTopAt(spr->szt);
  if (spr->cut & 2) clipBottomAt(spr->sz);

  for (int x = x1; x <= x2; ++x) {
    // Columns no wall has clipped get the bounds of the view, which are exclusive like the other
    // clip rows.
    if (clipbot[static_cast<size_t>(x)] == -2) clipbot[static_cast<size_t>(x)] = static_cast<int16_t>(viewheight);
    if (cliptop[static_cast<size_t>(x)] == -2) cliptop[static_cast<size_t>(x)] = static_cast<int16_t>(con_clipviewtop);
  }
  mfloorclip = clipbot.data();
  mceilingclip = cliptop.data();
  R_DrawVisSprite(spr);
}

// Draws the columns of a sprite whose clip rows the caller has put in mfloorclip and mceilingclip.
// Plain sprites don't set colfunc and depend on it being basecolfunc on entry, so it is restored
// at the end.
void R_DrawVisSprite(VisSprite* vis) {
  if (!vis || vis->patch < 0) return;
  const auto* patch = static_cast<const uint8_t*>(W_CachePatchNum(vis->patch, PU_CACHE));
  if (!patch) return;
  const int patchwidth = get16(patch);

  dc_colormap = vis->colormap;
  const int translation = static_cast<int>((vis->mobjflags & MF_TRANSLATION) >> MF_TRANSSHIFT);
  // Translation 0 means none, so translation 1 uses the first table of 256 bytes.
  uint8_t* table = translation > 0 && translationtables && translation < MAXSKINCOLORS
                       ? translationtables + static_cast<size_t>(translation - 1) * 256
                       : nullptr;
  // Shade comes before fuzz, fuzz before translucency. Translucency and translation together need
  // a drawer of their own.
  if (vis->shade) {
    colfunc = shadecolfunc;
  } else if (vis->oldfuzz) {
    colfunc = oldfuzzcolfunc;
  } else if (vis->transmap && table) {
    colfunc = transtransfunc;
    dc_transmap = vis->transmap;
    dc_translation = table;
  } else if (vis->transmap) {
    colfunc = fuzzcolfunc;
    dc_transmap = vis->transmap;
  } else if (table) {
    colfunc = transcolfunc;
    dc_translation = table;
  }
  // Moves a light table within colormaps to the same offset in the sector's colormap: level 5,
  // 1280 bytes in, becomes byte 1280 there. Tables from elsewhere, such as translucent ones, are
  // left alone.
  if (vis->extra_colormap && vis->extra_colormap->colormap && !fixedcolormap) {
    if (!dc_colormap)
      dc_colormap = vis->extra_colormap->colormap;
    else if (colormaps && dc_colormap >= colormaps && dc_colormap < colormaps + 256 * numcolormaptables)
      dc_colormap = vis->extra_colormap->colormap + (dc_colormap - colormaps);
  }
  if (!dc_colormap) dc_colormap = colormaps;

  dc_iscale = FixedDiv(FRACUNIT, vis->scale);
  dc_texturemid = vis->texturemid;
  dc_texheight = 0;
  spryscale = vis->scale;
  sprtopscreen =
      clampFixed64(static_cast<int64_t>(centeryfrac) - ((static_cast<int64_t>(dc_texturemid) * spryscale) >> FRACBITS));
  // No vertical window: the clip rows alone limit a sprite.
  windowtop = windowbottom = sprbotscreen = MASKED_UNSET;

  int64_t frac = vis->startfrac;
  for (dc_x = vis->x1; dc_x <= vis->x2; ++dc_x, frac += vis->xiscale) {
    const int64_t texturecolumn = frac >> FRACBITS;
    // The rounded step can carry the last column just past the picture's edge, where the column
    // table has no entry.
    if (texturecolumn < 0 || texturecolumn >= patchwidth) continue;
    // The column table follows the 8-byte header with 4 bytes a column, so column 10 is at byte
    // 48. Read bytewise, as it may be unaligned.
    const uint8_t* entry = patch + 8 + 4 * texturecolumn;
    const uint32_t offset = static_cast<uint32_t>(entry[0]) | (static_cast<uint32_t>(entry[1]) << 8) |
                            (static_cast<uint32_t>(entry[2]) << 16) | (static_cast<uint32_t>(entry[3]) << 24);
    R_DrawMaskedColumn(patch + offset);
  }
  colfunc = basecolfunc;
}

// ---- Weapon sprites ----------------------------------------------------------------

void R_DrawPSprite(WeaponSprite* psp) {
  if (!psp || !psp->state || !viewplayer || !viewplayer->mo) return;
  const StateDef* state = psp->state;
  // A state a patch pointed anywhere draws nothing rather than stopping the game.
  if (state->sprite < 0 || state->sprite >= numsprites || !sprites) return;
  const SpriteDef* def = &sprites[state->sprite];
  const int framenum = state->frame & FF_FRAMEMASK;
  if (!def->spriteframes || framenum >= def->numframes) return;
  const SpriteFrame& frame = def->spriteframes[framenum];
  // Weapons have no rotations to choose from: view 0 is used.
  const int slot = frame.lumpid[0];
  if (slot < 0 || slot >= numspritelumps || frame.lumppat[0] < 0) return;
  const bool flip = frame.flip[0] != 0;

  // sx is in units of a screen 320 wide; subtracting 160 measures it from the middle, where
  // centerxfrac lies.
  int64_t tx = static_cast<int64_t>(psp->sx) - spriteoffset[slot] - 160 * FRACUNIT;
  const int64_t x1 = (static_cast<int64_t>(centerxfrac) + ((tx * pspritescale) >> FRACBITS)) >> FRACBITS;
  if (x1 > viewwidth) return;
  tx += spritewidth[slot];
  const int64_t x2 = ((static_cast<int64_t>(centerxfrac) + ((tx * pspritescale) >> FRACBITS)) >> FRACBITS) - 1;
  if (x2 < 0) return;

  VisSprite vis{};
  vis.heightsec = -1;
  vis.texturemid = spritetopoffset[slot] - psp->sy + (cv_splitscreen.value == 1 ? 120 : 100) * FRACUNIT + FRACUNIT / 2;
  vis.x1 = x1 < 0 ? 0 : static_cast<int>(x1);
  vis.x2 = x2 >= viewwidth ? viewwidth - 1 : static_cast<int>(x2);
  vis.scale = pspriteyscale;
  if (flip) {
    vis.xiscale = -pspriteiscale;
    vis.startfrac = spritewidth[slot] - 1;
  } else {
    vis.xiscale = pspriteiscale;
    vis.startfrac = 0;
  }
  // As for things, columns lost at the left edge move the start of the picture on.
  if (vis.x1 > x1) vis.startfrac += static_cast<Fixed>(static_cast<int64_t>(vis.xiscale) * (vis.x1 - x1));
  vis.patch = frame.lumppat[0];

  MapObject* mo = viewplayer->mo;
  Sector* sec = mo->subsector ? mo->subsector->sector : nullptr;
  vis.extra_colormap = sec ? sec->extra_colormap : nullptr;
  bool plain = false;
  if (mo->flags & MF_SHADOW) {
    const int invisibility = viewplayer->powers[pw_invisibility];
    // As the power runs low, bit 3 of the counter switches the fuzz on and off every 8 counts, a
    // blinking warning. Above 140 it stays on.
    vis.oldfuzz = invisibility > 140 || (invisibility & 8);
  } else if (fixedcolormap) {
    vis.colormap = fixedcolormap;
  } else if (state->frame & FF_FULLBRIGHT) {
    vis.colormap = colormaps;
  } else {
    // The weapon is as near as can be, so it takes the last entry of the scale tables.
    vis.colormap = spritelights ? spritelights[MAXLIGHTSCALE - 1] : nullptr;
    plain = true;
  }
  if (sec && sec->numlights > 0 && sec->lightlist) {
    // The band is chosen at 41 units above the feet rather than at the floor.
    const int band = std::clamp(R_GetPlaneLight(sec, mo->z + 41 * FRACUNIT, 0), 0, sec->numlights - 1);
    const LightListEntry& light = sec->lightlist[band];
    vis.extra_colormap = light.extra_colormap;
    // The band's light replaces sector light alone. Fuzz, a fixed colormap and full-bright frames
    // keep what was chosen above.
    if (plain) {
      const int level = light.lightlevel ? *light.lightlevel : sec->lightlevel;
      vis.colormap = scalelight[clampLevel((level >> LIGHTSEGSHIFT) + extralight)][MAXLIGHTSCALE - 1];
    }
  }
  R_DrawVisSprite(&vis);
}

void R_DrawPlayerSprites() {
  if (!viewplayer || !viewplayer->mo || !viewplayer->mo->subsector) return;
  const Sector* sec = viewplayer->mo->subsector->sector;
  spritelights = scalelight[clampLevel((sec->lightlevel >> LIGHTSEGSHIFT) + extralight)];
  // These arrays leave the whole height open, so walls don't clip the weapon.
  mfloorclip = screenheightarray;
  mceilingclip = negonearray;
  // R_DrawVisSprite takes its middle row from centeryfrac, so the weapon's own centre is put there
  // for the loop. Without the restore, later drawing would use the weapon's centre.
  const int savedcentery = centery;
  const Fixed savedcenteryfrac = centeryfrac;
  centery = centerypsp;
  centeryfrac = centery << FRACBITS;
  for (int i = 0; i < NUMPSPRITES; ++i)
    if (viewplayer->psprites[i].state) R_DrawPSprite(&viewplayer->psprites[i]);
  centery = savedcentery;
  centeryfrac = savedcenteryfrac;
}
