/*
 * Packs the running game into one block of memory and makes up a file name for it; writing the
 * file is left to the caller. P_SaveGameEx numbers the map objects, writes a fixed header and then
 * calls the P_SAVE_ functions in turn, each of which appends a four-letter tag, a length and a
 * body. They all write at SaveBlock through the put helpers, low byte first. The block may move
 * whenever it grows, so places in it are remembered as offsets and not as pointers.
 */
#include "play/p_saveg.h"

#include <cstring>
#include <ctime>
#include <string>
#include <unordered_map>

#include <glib.h>

#include "core/command.h"
#include "core/console.h"
#include "core/m_misc.h"
#include "core/m_random.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "game/d_clisrv.h"
#include "game/d_main.h"
#include "game/d_player.h"
#include "game/g_game.h"
#include "play/info.h"
#include "play/p_mobj.h"
#include "play/p_setup.h"
#include "play/p_tick.h"
#include "render/r_defs.h"
#include "render/r_things.h"

// The block's start, the place of the next write and the size in bytes. The three change together,
// and a null SaveBlock means that no save is under way.
uint8_t* SaveStart = nullptr;
uint8_t* SaveBlock = nullptr;
uint32_t SaveLimit = 0;

namespace {

// Adds up the writes in P_SAVE_Players: 120 bytes up to the backpack, 453 for the five tables and
// 20 for the view values. The length goes into the file ahead of the records, so a field added
// there must be counted here.
constexpr int PLAYERRECORD = 593;
constexpr int OBJECTRECORD = 300;
constexpr char WEBADDRESS[] = "vantor.invalid";

// Object ids of the file: the 1-based place of each recorded object in the
// ring, 0 for none. A reference to something not recorded (removed, or a
// thing that never thinks) is written as none, so every id in the file
// names a record.
std::unordered_map<const MapObject*, int64_t> objectIds;

// Walks the thinkers in the same order and with the same test as P_SAVE_MapObjects, so id 5 is the
// fifth record written. Change one and the other must follow.
void buildObjectIds() {
  objectIds.clear();
  int64_t next = 1;
  for (Thinker* th = thinkercap.next; th != &thinkercap; th = th->next)
    if (th->function == mobjThinkFunction()) objectIds[reinterpret_cast<MapObject*>(th)] = next++;
}

int64_t idOf(const MapObject* mo) {
  if (!mo) return 0;
  const auto it = objectIds.find(mo);
  return it == objectIds.end() ? 0 : it->second;
}

uint32_t used() { return static_cast<uint32_t>(SaveBlock - SaveStart); }

// Every write stays inside the block: a group that asked for too little
// room grows it here instead of running past its end.
void ensure(size_t n) {
  // Added in 64 bits so that the sum cannot wrap. The call may move the block, so SaveBlock must
  // be read after it.
  if (static_cast<uint64_t>(used()) + n > SaveLimit) P_CheckSizeEx(static_cast<uint32_t>(n));
}
void putByte(uint8_t b) {
  if (!SaveBlock) return;
  ensure(1);
  *SaveBlock++ = b;
}
void putBytes(const void* data, size_t n) {
  if (!SaveBlock || !n) return;
  ensure(n);
  std::memcpy(SaveBlock, data, n);
  SaveBlock += n;
}
void putInt16(int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  putByte(static_cast<uint8_t>(u));
  putByte(static_cast<uint8_t>(u >> 8));
}
void putInt32(int64_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  // 0x12345678 goes out as 78 56 34 12, whatever the byte order of the machine.
  for (int i = 0; i < 4; ++i) putByte(static_cast<uint8_t>(u >> (8 * i)));
}
void putInt64(int64_t v) {
  const uint64_t u = static_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) putByte(static_cast<uint8_t>(u >> (8 * i)));
}
// A fixed-width text: the characters up to the field's end, then zeros; a
// text as long as the field fills it without a terminator.
void putText(const char* text, size_t width) {
  size_t n = text ? std::strlen(text) : 0;
  if (n > width) n = width;
  putBytes(text, n);
  for (size_t i = n; i < width; ++i) putByte(0);
}
// Row 7 becomes "#7" followed by 22 zeros.
void putRow(int32_t row) { putText(va("#%i", row), 24); }
void putTag(const char* tag) { putBytes(tag, 4); }
void putZeros(size_t n) {
  for (size_t i = 0; i < n; ++i) putByte(0);
}
// Fills in a length written as 0 earlier at `offset` from the block start.
void patchLength(uint32_t offset, uint32_t length) {
  for (int i = 0; i < 4; ++i) SaveStart[offset + i] = static_cast<uint8_t>(length >> (8 * i));
}

// The archive's base name: after the last slash or backslash, up to the
// ".", upper case, cut to 8 characters (longer names are common today).
void archiveBase(const char* path, char out[8]) {
  std::memset(out, 0, 8);
  if (!path) return;
  const char* base = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  // Stops at the first dot, not the last: "my.map.wad" gives "MY". "longmapname.wad" gives
  // "LONGMAPN", and shorter names keep the zeros set above.
  for (int i = 0; i < 8 && base[i] && base[i] != '.'; ++i) out[i] = g_ascii_toupper(base[i]);
}

const char* methodExtension(int32_t method) {
  switch (method) {
    case 0:
      return ".deh";
    case 1:
    case 2:
      return ".wad";
    case 3:
      return ".pk3";
    case 4:
      return ".7z";
    case 5:
      return ".tar";
    default:
      return ".";
  }
}

// The description as the file name carries it: "-", digits and lower-case
// letters, capitals lowered, everything else dropped; at most 31.
void filterDescription(const char* description, char out[32]) {
  // "E1M1: Base!" becomes "e1m1base". Slashes and dots fall out too, so the text cannot change the
  // folder or the ending of the file name.
  size_t n = 0;
  for (const char* p = description ? description : ""; *p && n < 31; ++p) {
    const char c = *p;
    if (c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))
      out[n++] = c;
    else if (c >= 'A' && c <= 'Z')
      out[n++] = static_cast<char>(c - 'A' + 'a');
  }
  out[n] = '\0';
}

}  // namespace

int P_CheckSizeEx(uint32_t count) {
  const uint32_t have = used();
  if (static_cast<uint64_t>(have) + count <= SaveLimit) return 1;
  // Rounds up to the next multiple of 512 above the sum: 512 and 100 make 1024, and an exact 1024
  // makes 1536. This only reserves room; the write position keeps its distance from the start.
  const uint64_t grown = ((static_cast<uint64_t>(SaveLimit) + count) / 512) * 512 + 512;
  uint8_t* block = static_cast<uint8_t*>(Z_Malloc(grown, PU_STATIC, nullptr));
  std::memcpy(block, SaveStart, have);
  Z_Free(SaveStart);
  SaveStart = block;
  SaveBlock = block + have;
  SaveLimit = static_cast<uint32_t>(grown);
  return 1;
}

void P_SAVE_WadState() {
  int records = 0;
  // Counted first because the length stands before the records. The second loop must skip the same
  // archives. A record is 28 bytes: 8 of name, 4 of extension and 16 of check.
  for (const WadFile* w = WADFiles; w; w = w->next)
    if (!D_IsResourceArchive(w)) ++records;
  P_CheckSizeEx(8 + 28u * static_cast<uint32_t>(records));
  putTag("gWAD");
  putInt32(28 * records);
  for (const WadFile* w = WADFiles; w; w = w->next) {
    if (D_IsResourceArchive(w)) continue;
    char base[8];
    archiveBase(w->path, base);
    putBytes(base, 8);
    putText(methodExtension(w->method), 4);
    // Copies up to the first zero byte and fills the rest with zeros, so a zero at index 5 gives 5
    // bytes and then 11 zeros.
    size_t n = 0;
    while (n < 16 && w->check[n]) ++n;
    putBytes(w->check, n);
    putZeros(16 - n);
  }
}

void P_SAVE_Console() {
  P_CheckSizeEx(8);
  putTag("cVAR");
  // The size of the list is not known yet, so a 0 holds its place and patchLength fills it in at
  // the end, counting from after the length itself.
  const uint32_t lengthAt = used();
  putInt32(0);
  const uint32_t start = used();
  for (ConsoleVariable* cv = CV_Export(); cv; cv = cv->next) {
    if (!(cv->flags & (CV_NETVAR | CV_SAVEGAME))) continue;
    const char* text = cv->string ? cv->string : "";
    const size_t nl = std::strlen(cv->name), tl = std::strlen(text);
    P_CheckSizeEx(static_cast<uint32_t>(nl + tl + 2));
    // Name and value each keep their ending zero, which is what separates them in the file.
    putBytes(cv->name, nl + 1);
    putBytes(text, tl + 1);
  }
  patchLength(lengthAt, used() - start);
}

void P_SAVE_LevelState() {
  const bool named = levelmapname && *levelmapname;
  P_CheckSizeEx(8 + 65);
  putTag("gLVL");
  // Four parts of 12, 12, 16 and 9 bytes make 49, each with its own tag and length. The map name
  // adds 16.
  putInt32(named ? 65 : 49);
  if (named) {
    putTag("mCMP");
    putInt32(8);
    putText(levelmapname, 8);
  }
  putTag("mGTK");
  putInt32(4);
  putInt32(static_cast<int64_t>(gametic));
  putTag("mSKL");
  putInt32(4);
  putInt32(gameskill);
  putTag("mEMP");
  putInt32(8);
  putInt32(gameepisode);
  putInt32(gamemap);
  putTag("mRND");
  putInt32(1);
  putByte(P_GetRandIndex());
}

void P_SAVE_Players() {
  const uint32_t body = 2 + MAXPLAYERS * PLAYERRECORD;
  P_CheckSizeEx(8);
  putTag("pLCL");
  putInt32(body);
  P_CheckSizeEx(body);
  putInt16(MAXPLAYERS);
  // Each slot is written, played or not, so a record's place gives the player number.
  for (const Player& p : players) {
    putInt64(idOf(p.mo));
    putInt64(idOf(p.attacker));
    putInt64(idOf(p.objref1));
    putInt64(idOf(p.objref2));
    putInt32(p.playerstate);
    // These 13 values take one byte each and keep only their low eight bits.
    for (int32_t v : {p.classicswitch, p.autoaim, p.attackdown, p.usedown, p.jumpdown, p.refire, p.damagecount,
                      p.bonuscount, p.extralight, p.fixedcolormap, p.skincolor, p.skin, p.didsecret})
      putByte(static_cast<uint8_t>(v));
    putInt32(p.health);
    putByte(static_cast<uint8_t>(p.armorpoints));
    putInt32(p.armortype);
    putInt32(p.killcount);
    putInt32(p.itemcount);
    putInt32(p.secretcount);
    putRow(p.readyweapon);
    putRow(p.pendingweapon);
    putByte(p.cards);
    putByte(static_cast<uint8_t>(p.backpack));
    // 0x20 is 32, the number of places in the table that follows. Places beyond the game's own
    // count are 0, so the record keeps its size when NUMPOWERS, NUMAMMO or NUMWEAPONS change, up
    // to 32.
    putByte(0x20);
    for (int i = 0; i < 32; ++i) putInt32(i < NUMPOWERS ? p.powers[i] : 0);
    putByte(0x20);
    for (int i = 0; i < 32; ++i) putInt32(i < NUMAMMO ? p.ammo[i] : 0);
    putByte(0x20);
    for (int i = 0; i < 32; ++i) putInt32(i < NUMAMMO ? p.maxammo[i] : 0);
    putByte(0x20);
    for (int i = 0; i < 32; ++i) putByte(i < NUMWEAPONS ? static_cast<uint8_t>(p.weaponowned[i]) : 0);
    putByte(0x20);
    for (int i = 0; i < 32; ++i) putByte(i < NUMWEAPONS ? static_cast<uint8_t>(p.weaponpriority[i]) : 0);
    putInt32(p.viewz);
    putInt32(p.viewheight);
    putInt32(p.deltaviewheight);
    putInt32(p.bob);
    putInt32(p.aiming);
  }
}

void P_SAVE_MapObjects() {
  P_CheckSizeEx(8);
  putTag("mOBJ");
  const uint32_t lengthAt = used();
  putInt32(0);
  const uint32_t start = used();
  for (Thinker* th = thinkercap.next; th != &thinkercap; th = th->next) {
    if (th->function != mobjThinkFunction()) continue;
    MapObject* mo = reinterpret_cast<MapObject*>(th);
    // Guards the two name tables: a type outside them is written with empty names.
    const bool known = mo->type >= 0 && mo->type < NUMMOBJTYPES;

    // An object's record is 300 bytes, reserved in three groups of 104, 48 and 148.
    P_CheckSizeEx(104);
    putInt64(idOf(mo));
    putText(known ? MT2VantorClass[mo->type] : "", 24);
    putText(known ? MT2MTString[mo->type] : "", 24);
    putText(mo->skin ? mo->skin->name : nullptr, 24);
    putInt32(mo->health);
    putInt32(mo->special1);
    putInt32(mo->special2);
    putZeros(8);
    // A player's body gives its slot; anything else -1.
    putInt32(mo->player ? static_cast<int32_t>(mo->player - players) : -1);

    P_CheckSizeEx(48);
    // Pointers into tables are saved as row numbers, since addresses mean nothing in another run.
    // No state is written as row 0.
    putRow(mo->state ? static_cast<int32_t>(mo->state - states) : 0);
    char sprite[4] = {};
    if (mo->sprite >= 0 && mo->sprite < NUMSPRITES && sprnames[mo->sprite])
      std::strncpy(sprite, sprnames[mo->sprite], 4);
    putBytes(sprite, 4);
    putInt32(mo->frame);
    putInt32(mo->tics);
    putInt32(mo->flags);
    putInt32(mo->flags2);
    putInt32(mo->eflags);

    P_CheckSizeEx(148);
    // The xflags are read only between this call and its reverse below. flags, flags2 and eflags
    // have already gone out by then.
    P_MobjFlagsNaturalToExtended(mo);
    putInt32(mo->xflags1);
    putInt32(mo->xflags2);
    putInt32(mo->xflags3);
    putInt32(mo->xflags4);
    putInt32(0);
    P_MobjFlagsExtendedToNatural(mo);
    for (Fixed v : {mo->x, mo->y, mo->z}) putInt32(v);
    putInt32(mo->angle);
    putInt32(mo->floorz);
    putInt32(mo->ceilingz);
    putInt32(mo->subsector ? static_cast<int32_t>(mo->subsector - subsectors) : -1);
    for (Fixed v : {mo->momx, mo->momy, mo->momz, mo->friction, static_cast<Fixed>(mo->movefactor)}) putInt32(v);
    putInt32(mo->radius);
    putInt32(mo->height);
    putInt64(idOf(mo->tracer));
    putInt64(idOf(mo->target));
    for (int32_t v : {mo->lastlook, mo->threshold, mo->reactiontime, mo->movedir, mo->movecount}) putInt32(v);
    const MapThing* sp = mo->spawnpoint;
    // Only a spawn point inside the mapthings array has an index to save. Otherwise -1 and 12
    // zeros take the room of the index and six short values, so the record size holds.
    if (sp && mapthings && sp >= mapthings && sp < mapthings + nummapthings) {
      putInt32(static_cast<int32_t>(sp - mapthings));
      for (int16_t v : {sp->x, sp->y, sp->z, sp->angle, sp->type, sp->options}) putInt16(v);
    } else {
      putInt32(-1);
      putZeros(12);
    }
    putZeros(20);
  }
  patchLength(lengthAt, used() - start);
}

int P_SaveGameEx(const char* description, char* name, size_t namesize, size_t* length, uint8_t** buffer) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char filtered[32];
  filterDescription(description, filtered);
  const int wanted = g_snprintf(name, namesize, "%s/%04d%02d%02d%02d%02d_%s_%i%i%c.vsv", SaveGameLocation,
                                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                local.tm_min, filtered, 1, 0, 'a');
  // g_snprintf returns the length the whole name needs, so a value of namesize or more means it
  // was cut. The save gives up before the block is allocated, with buffer and length untouched.
  if (wanted < 0 || static_cast<size_t>(wanted) >= namesize) {
    CONS_Printf("P_SaveGameEx: the save folder's path is too long: %s\n", SaveGameLocation);
    if (namesize) name[0] = '\0';
    return 0;
  }

  // Must come before the writers: player records name objects by id and stand ahead of the object
  // records in the file.
  buildObjectIds();
  SaveStart = static_cast<uint8_t*>(Z_Malloc(512, PU_STATIC, nullptr));
  SaveBlock = SaveStart;
  SaveLimit = 512;

  putText(va("Vantor %i.%i%c Save Game", 1, 0, 'a'), 24);
  putText(va("version %i", 200), 16);
  P_CheckSizeEx(68);
  putText(va("Vantor %i.%i%c \"%s\" (%s)", 1, 0, 'a', "Roasted Parsnip", WEBADDRESS), 64);
  putByte(1);
  putByte(0);
  putByte('a');
  putByte(200);
  P_CheckSizeEx(32);
  // The description goes in as typed, cut at 32 bytes and without an ending zero when it fills
  // them; the filtered form serves only the file name.
  putText(description, 32);

  P_SAVE_WadState();
  P_SAVE_Console();
  P_SAVE_LevelState();
  P_SAVE_Players();
  P_SAVE_MapObjects();

  *buffer = SaveStart;
  *length = used();
  // The block now belongs to the caller. With SaveBlock null a stray put call writes nothing, and
  // the ids go because their object pointers may not outlive this tic.
  SaveBlock = nullptr;
  SaveStart = nullptr;
  SaveLimit = 0;
  objectIds.clear();
  return 1;
}

void P_SaveGame() {}
int P_LoadGame() { return 0; }
int P_LoadGameEx() { return 0; }
