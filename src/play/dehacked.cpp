// Patch text comes from add-on authors: every number that indexes a table is
// range-checked, every name is written only within its storage, and a
// refused value leaves the table as it was (with a counted warning).
#include "play/dehacked.h"

#include <glib.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/console.h"
#include "core/sounds.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "game/d_player.h"
#include "game/m_cheat.h"
#include "platform/i_system.h"
#include "play/dstrings.h"
#include "play/info.h"
#include "play/p_inter.h"
#include "play/p_map.h"

// Applies a text patch to the game's tables: things, frames, sounds, names, messages, weapons,
// ammo, cheats and a few global settings. DEH_LoadDehackedFile saves the actions and name pointers
// first, then reads one header line at a time and hands it to HandleLine, which checks the number
// and calls the reader for that section. Every reader pulls its own lines from the same
// DehackedBuffer, so the shared read position decides what the next header line is. Problems go
// through deh_error, which counts them for the summary printed at the end, and reading carries on
// with the next line.
int deh_num_error = 0;
// Becomes 1 at the end of a load, even one that produced warnings; nothing here sets it back to 0.
int deh_loaded = 0;

// The count goes up before the devparm test, so the final summary is right even when the messages
// themselves are not printed. Text beyond 1023 characters is cut by g_vsnprintf.
void deh_error(const char* format, ...) {
  ++deh_num_error;
  if (!devparm) return;
  char line[1024];
  va_list args;
  va_start(args, format);
  g_vsnprintf(line, sizeof line, format, args);
  va_end(args);
  CONS_Printf("%s\n", line);
}

// Parses from just after the first '=', letting atoi skip blanks and stop at the first non-digit:
// "Speed = 12 x" gives 12. A missing '=' is counted and yields 0, as does a value that is not a
// number, so the result alone cannot tell those from a real 0; NumericValue exists for callers
// that must know.
int searchvalue(const char* line) {
  const char* eq = strchr(line, '=');
  if (!eq) {
    deh_error("No value found\n");
    return 0;
  }
  return atoi(eq + 1);
}

// Works like fgets on memory: the newline is kept, the result is always terminated, and nullptr
// means the patch is used up. Carriage returns are dropped, so both line-ending styles read alike.
// A line longer than length - 1 characters is split, and the next call returns the rest as if it
// were a new line.
char* myfgets(char* buffer, size_t length, DehackedBuffer* patch) {
  char* const end = patch->data + patch->size;
  if (length == 0 || patch->position >= end) return nullptr;
  size_t n = 0;
  while (patch->position < end && n + 1 < length) {
    const char c = *patch->position++;
    if (c == '\r') continue;
    buffer[n++] = c;
    if (c == '\n') break;
  }
  buffer[n] = '\0';
  return buffer;
}

// Carriage returns are skipped without being counted, so a length given in a patch must count a
// line end as one character. Only complete items are reported: with size 20, count 1 and 15
// characters left, the result is 0 although the 15 have been consumed.
size_t myfread(char* buffer, size_t size, size_t count, DehackedBuffer* patch) {
  char* const end = patch->data + patch->size;
  const size_t want = size * count;
  size_t n = 0;
  while (n < want && patch->position < end) {
    const char c = *patch->position++;
    if (c == '\r') continue;
    buffer[n++] = c;
  }
  return size ? n / size : 0;
}

// Overwrites the key sequence inside the existing record, translating each character through
// cheat_xlate_table. With 5 keys followed by a parameter block, a new text of 3 keys gives 3 keys,
// CHEAT_PARAMS, two zero bytes and CHEAT_END: 7 bytes where 9 stood, so the record can shrink but
// not grow.
void change_cheat_code(CheatSeq* cheat, const char* newtext) {
  // Measured first, so a sequence too long for the record changes nothing
  // instead of leaving a half-written one.
  size_t room = 0;
  while (cheat->sequence[room] != CHEAT_END && cheat->sequence[room] != CHEAT_PARAMS) ++room;
  if (strlen(newtext) > room) {
    deh_error("Cheat too long\n");
    return;
  }
  uint8_t* p = cheat->sequence;
  for (const auto* t = reinterpret_cast<const uint8_t*>(newtext); *t; ++t, ++p) *p = cheat_xlate_table[*t];
  // Whether the old record had parameters further on.
  bool params = false;
  // This scan has to run before any marker is written at p, since the old marker is looked for in
  // the bytes the new keys left untouched. It can always stop, because the new keys end at or
  // before the first old marker.
  for (uint8_t* q = p; *q != CHEAT_END; ++q) {
    if (*q == CHEAT_PARAMS) {
      params = true;
      break;
    }
  }
  if (params) {
    *p++ = CHEAT_PARAMS;
    *p++ = 0;
    *p++ = 0;
  }
  *p = CHEAT_END;
  // The bytes a stored position could refer to have just been rewritten, so it is dropped with
  // them.
  cheat->position = nullptr;
}

namespace {

constexpr int MAXLINELEN = 1000;  // header lines: 999 characters
constexpr int MAXBODYLEN = 200;   // body lines: 199 characters
// Upper limit for the old and new text of one Text section taken together.
constexpr int MAXTEXTLEN = 2000;

// Working copies taken when a patch starts: references by number mean the
// values as they stood then.
StateAction savedactions[NUMSTATES];
// These hold pointers, not characters: a name that a Text section overwrites in place also reads
// differently through the saved pointer.
char* savedsprnames[NUMSPRITES];
char* savedsfxnames[NUMSFX];

// The copies this reader allocated for text rows, freed when the row is
// replaced again while it still points at one.
char* ownedtext[NUMTEXT];

// Takes ownership of `copy`, which must come from a GLib allocation because it is later released
// with g_free. Comparing the row with ownedtext keeps g_free away from text this reader did not
// allocate, such as a row's initial string.
void SetTextRow(int i, char* copy) {
  if (ownedtext[i] && text[i] == ownedtext[i]) g_free(ownedtext[i]);
  text[i] = copy;
  ownedtext[i] = copy;
}

// Advances the caller's pointer past the word, so repeated calls walk along the line. The view
// points into that line and lives only as long as its buffer; at the end of the line it is empty.
std::string_view Word(const char*& p) {
  while (*p && isspace(static_cast<unsigned char>(*p))) ++p;
  const char* start = p;
  while (*p && !isspace(static_cast<unsigned char>(*p))) ++p;
  return {start, static_cast<size_t>(p - start)};
}

// The first `n` whitespace-separated words of a line.
struct Words {
  // Words that are missing come out as empty views, so callers can compare any of the four without
  // checking how many there were. "Pointer 12 (Frame 345)" splits into "Pointer", "12", "(Frame"
  // and "345)".
  std::string_view w[4];
  explicit Words(const char* line) {
    for (auto& x : w) x = Word(line);
  }
};

bool IsBlank(const char* line) {
  // An empty string counts as blank too, as does a line holding just its newline.
  for (; *line; ++line) {
    if (!isspace(static_cast<unsigned char>(*line))) return false;
  }
  return true;
}

// The value after "=" when it is a number; false otherwise.
bool NumericValue(const char* line, int& value) {
  const char* eq = strchr(line, '=');
  if (!eq) return false;
  const char* p = eq + 1;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '-' || *p == '+') ++p;
  // Without this test atoi would turn a value written as names into 0, and the caller would store
  // that as a real number. `value` is left untouched when the answer is false.
  if (!isdigit(static_cast<unsigned char>(*p))) return false;
  value = atoi(eq + 1);
  return true;
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// A state, sound or sprite number from a patch; out of range keeps the old.
bool CheckedState(const char* what, int v) {
  if (InRange(v, 0, NUMSTATES - 1)) return true;
  deh_error("%s : frame %d out of range, value kept\n", what, v);
  return false;
}
bool CheckedSound(const char* what, int v) {
  if (InRange(v, 0, NUMSFX - 1)) return true;
  deh_error("%s : sound %d out of range, value kept\n", what, v);
  return false;
}

// Reads the body lines of a section (up to an empty line) into `handle`.
template <typename Handler>
void ReadBody(DehackedBuffer* patch, Handler handle) {
  char line[MAXBODYLEN];
  // The blank line that ends the section is consumed; the end of the patch ends it as well.
  // Returning from `handle` skips just the current line. The buffer is reused for each line, so a
  // handler must not keep views into it.
  while (myfgets(line, sizeof line, patch)) {
    if (IsBlank(line)) return;
    handle(line);
  }
}

// ---- Thing --------------------------------------------------------------

void ReadThing(DehackedBuffer* patch, int num) {
  // `num` is already zero-based and checked by HandleLine. Lines are recognised by their first
  // word, with the second consulted where two fields share it ("Pain chance", "Pain sound"). State
  // and sound numbers pass through the checking lambdas because they index tables; plain
  // quantities such as speed or mass are stored as given.
  MapObjectInfo& info = mobjinfo[num];
  ReadBody(patch, [&](const char* line) {
    const Words k(line);
    const std::string_view w = k.w[0], w2 = k.w[1];
    const int value = searchvalue(line);
    auto state = [&](int32_t& field) {
      if (CheckedState("Thing", value)) field = value;
    };
    auto sound = [&](int32_t& field) {
      if (CheckedSound("Thing", value)) field = value;
    };
    if (w == "ID") info.brakednum = value;
    else if (w == "Initial") state(info.spawnstate);
    else if (w == "Hit") info.spawnhealth = value;
    else if (w == "First") state(info.seestate);
    else if (w == "Alert") sound(info.seesound);
    else if (w == "Reaction") info.reactiontime = value;
    else if (w == "Attack") sound(info.attacksound);
    else if (w == "Injury") state(info.painstate);
    else if (w == "Pain") {
      if (w2 == "chance") info.painchance = value;
      else if (w2 == "sound") sound(info.painsound);
    } else if (w == "Close") state(info.meleestate);
    else if (w == "Far") state(info.missilestate);
    else if (w == "Death") {
      if (w2 == "frame") state(info.deathstate);
      else if (w2 == "sound") sound(info.deathsound);
    } else if (w == "Exploding") state(info.xdeathstate);
    else if (w == "Speed") info.speed = value;
    else if (w == "Width") info.radius = value;
    else if (w == "Height") info.height = value;
    else if (w == "Mass") info.mass = value;
    else if (w == "Missile") info.damage = value;
    else if (w == "Action") sound(info.activesound);
    else if (w == "Bits" || w == "Bits2") {
      int bits;
      // The value from searchvalue is not used for flags: it would be 0 for flags spelled out as
      // names and would wipe the whole set.
      if (!NumericValue(line, bits)) {
        deh_error("Thing %d : flags must be a number, value kept\n", num + 1);
      } else if (w == "Bits") {
        info.flags = bits;
      } else {
        info.flags2 = bits;
      }
    } else if (w == "Respawn") state(info.raisestate);
    else deh_error("Thing %d : unknow word '%.*s'\n", num + 1, static_cast<int>(w.size()), w.data());
  });
}

// ---- Frame, Pointer, Sprite ---------------------------------------------

void ReadFrame(DehackedBuffer* patch, int num) {
  StateDef& st = states[num];
  ReadBody(patch, [&](const char* line) {
    const Words k(line);
    const std::string_view w = k.w[0], w2 = k.w[1];
    const int value = searchvalue(line);
    // Two different lines start with "Sprite", so the second word is compared as well, and a bare
    // "Sprite" ends up as an unknown word.
    if (w == "Sprite" && w2 == "number") {
      if (InRange(value, 0, NUMSPRITES - 1)) st.sprite = value;
      else deh_error("Frame %d : sprite %d out of range, value kept\n", num, value);
    } else if (w == "Sprite" && w2 == "subnumber") {
      st.frame = value;
    } else if (w == "Duration") {
      st.tics = value;
    } else if (w == "Next") {
      if (CheckedState("Frame", value)) st.nextstate = value;
    } else {
      deh_error("Frame %d : unknow word '%.*s'\n", num, static_cast<int>(w.size()), w.data());
    }
  });
}

// Reads exactly one line, which names the frame whose action is to be copied. Taking it from
// savedactions lets a patch swap two actions: frame 10 takes the saved action of 20, then 20 takes
// the saved action of 10. Read from the live table, the second step would only get back what 20
// already had.
void ReadPointer(DehackedBuffer* patch, int frame) {
  char line[MAXBODYLEN];
  if (!myfgets(line, sizeof line, patch)) return;
  const int value = searchvalue(line);
  if (!InRange(value, 0, NUMSTATES - 1)) {
    deh_error("Pointer : frame %d out of range, action kept\n", value);
    return;
  }
  states[frame].action = savedactions[value];
}

void ReadSprite(DehackedBuffer* patch, int num) {
  char line[MAXBODYLEN];
  if (!myfgets(line, sizeof line, patch)) return;
  // Held in 64 bits so that the subtraction below cannot overflow for a hugely negative number.
  const int64_t offset = searchvalue(line);
  // Turns the patch's offset into a row number with 8 bytes per row: 151344 - 151328 is 16, which
  // gives row 2.
  const int64_t from = (offset - 151328) / 8;
  if (from < 0 || from >= NUMSPRITES) {
    deh_error("Sprite %i : offset out of bound\n", static_cast<int>(from));
    return;
  }
  // Only the pointer is copied, so both rows then share one name storage, and a later rename
  // through either row shows in both.
  sprnames[num] = savedsprnames[from];
}

// ---- Sound ----------------------------------------------------------------

int SoundIndexOfOffset(int64_t v) {
  // Rows are 8 bytes apart, but the spacing shrinks to 4 at two places, hence three formulas.
  // Measured from 150360, distance 64 gives row 9 and 68 gives row 10; further on, 260 gives row
  // 34 and 264 gives row 35. Offsets far outside produce numbers outside the table, negative ones
  // included, so the caller has to check the result.
  const int64_t d = v - 150360;
  if (d < 65) return static_cast<int>(d / 8 + 1);
  if (d < 261) return static_cast<int>((v - 150356) / 8 + 1);
  return static_cast<int>((v - 150352) / 8 + 1);
}

void ReadSound(DehackedBuffer* patch, int num) {
  SfxInfo& row = S_sfx[num];
  ReadBody(patch, [&](const char* line) {
    const Words k(line);
    const std::string_view w = k.w[0];
    const int value = searchvalue(line);
    if (w == "Offset") {
      // Run-time rows own their names and free them later: never repoint them.
      if (num >= NUMFIXEDSFX) {
        deh_error("Sound %d : offset refused on a run-time sound\n", num);
        return;
      }
      const int from = SoundIndexOfOffset(value);
      // A fixed row may have no name, and handing out its null pointer would leave the target row
      // nameless, so that is refused along with a bad index.
      if (!InRange(from, 0, NUMFIXEDSFX - 1) || !savedsfxnames[from]) {
        deh_error("Sound %d : offset out of bound\n", num);
        return;
      }
      row.name = savedsfxnames[from];
    } else if (w == "Zero/One") {
      row.exclusive = value;
    } else if (w == "Value") {
      row.priority = value;
    } else {
      deh_error("Sound %d : unknow word '%.*s'\n", num, static_cast<int>(w.size()), w.data());
    }
  });
}

// ---- Text -----------------------------------------------------------------

bool StartsWith(const char* name, std::string_view prefix) {
  // The view need not be terminated, so strncmp is bounded by its length. This is a prefix match:
  // "pist" finds "pistol", and the callers act on the first row that fits. Rows with no name or an
  // empty one never match.
  return name && name[0] && strncmp(name, prefix.data(), prefix.size()) == 0;
}

// Writes a replacement name into the storage a row uses now, refusing one
// longer than the storage.
bool RenameInPlace(char* storage, size_t capacity, std::string_view newtext, const char* what) {
  // The extra 1 is the terminator: a capacity of 9 takes at most 8 characters. The result is true
  // even for a refusal, because it tells ReadText that the row was found; false would make it try
  // the other tables and report the text as unmatched too.
  if (newtext.size() + 1 > capacity) {
    deh_error("Text : new %s name \"%.*s\" is too long\n", what, static_cast<int>(newtext.size()), newtext.data());
    return true;  // matched, refused
  }
  memcpy(storage, newtext.data(), newtext.size());
  storage[newtext.size()] = '\0';
  return true;
}

bool ReplaceSoundName(std::string_view old, std::string_view newtext) {
  for (int i = 1; i < NUMFIXEDSFX; ++i) {
    // The row is found through the saved pointer, but the new name goes into whatever storage the
    // row points at now, which a Sound section may have changed.
    if (StartsWith(savedsfxnames[i], old) && S_sfx[i].name)
      return RenameInPlace(S_sfx[i].name, SFXNAMESIZE, newtext, "sound");
  }
  return false;
}

bool ReplaceSpriteName(std::string_view old, std::string_view newtext) {
  for (int i = 0; i < NUMSPRITES; ++i) {
    if (StartsWith(savedsprnames[i], old)) return RenameInPlace(sprnames[i], SPRNAMESIZE, newtext, "sprite");
  }
  return false;
}

// Unlike sounds and sprites, music is matched against the live names, since no working copy of
// them is taken.
bool ReplaceMusicName(std::string_view old, std::string_view newtext) {
  for (int i = 1; i < NUMMUSIC; ++i) {
    char* name = S_music[i].name;
    if (!StartsWith(name, old)) continue;
    // Run-time rows hold a copy just long enough for their own name.
    const size_t capacity = i < mus_firstfree ? MUSICNAMESIZE : strlen(name) + 1;
    // For a run-time row called "abcdef" the capacity is 7, so six characters fit and seven are
    // refused. A shorter new name also lowers the capacity computed the next time.
    return RenameInPlace(name, capacity, newtext, "music");
  }
  return false;
}

// Messages must match in full, both length and bytes, whereas names match by prefix. The search
// stops before the banner rows, which ReplaceBanner handles.
bool ReplaceTextRow(std::string_view old, std::string_view newtext) {
  for (int i = 0; i < TXT_TITLEBANNER; ++i) {
    if (!text[i] || strlen(text[i]) != old.size() || memcmp(text[i], old.data(), old.size()) != 0) continue;
    // The views point into ReadText's local buffer, so the row needs a copy that outlives the
    // call.
    char* copy = g_strndup(newtext.data(), newtext.size());
    if (!copy) I_Error("ReadText : No More free Mem");
    SetTextRow(i, copy);
    return true;
  }
  return false;
}

// Where a version number starts in a banner text: "v1.9", else "1.9",
// else any number; npos when none.
size_t VersionStart(std::string_view s) {
  // True when digits, a dot and another digit start at `i`, so "1.9" qualifies but "2" or "2."
  // does not.
  auto number_dot_number = [&](size_t i) {
    size_t j = i;
    while (j < s.size() && isdigit(static_cast<unsigned char>(s[j]))) ++j;
    if (j == i || j >= s.size() || s[j] != '.') return false;
    return j + 1 < s.size() && isdigit(static_cast<unsigned char>(s[j + 1]));
  };
  // The passes go from the most specific form to the least. In "Doom 2 v1.9" this one returns 7,
  // the place of the 'v'; taking the first digit straight away would return 5 and cut the title at
  // its "2".
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] == 'v' && number_dot_number(i + 1)) return i;
  }
  for (size_t i = 0; i < s.size(); ++i) {
    if (number_dot_number(i)) return i;
  }
  for (size_t i = 0; i < s.size(); ++i) {
    if (isdigit(static_cast<unsigned char>(s[i]))) return i;
  }
  return std::string_view::npos;
}

// Removes only space characters; tabs and newlines at the ends stay.
std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Banners are matched loosely: the row must be shorter than the old text and occur somewhere in
// the old and new text joined together. The first such row is rewritten without padding or version
// number.
bool ReplaceBanner(std::string_view old, std::string_view newtext, std::string_view whole) {
  for (int i = TXT_TITLEBANNER; i < NUMTEXT; ++i) {
    const char* row = text[i];
    if (!row || strlen(row) >= old.size()) continue;
    if (whole.find(row) == std::string_view::npos) continue;
    std::string_view banner = TrimSpaces(newtext);
    const size_t cut = VersionStart(banner);
    // "  Mega Doom v1.9  " is first trimmed to "Mega Doom v1.9", then cut at 10, and the second
    // trim removes the space left before the version, giving "Mega Doom". A text with no digits is
    // kept whole.
    if (cut != std::string_view::npos) banner = TrimSpaces(banner.substr(0, cut));
    char* storage = titlebanners[i - TXT_TITLEBANNER];
    // Writing in place needs the row to point still at its fixed array and the text to fit with
    // its terminator. Otherwise the row is moved to an allocated copy, and it stays on allocated
    // copies from then on.
    if (row == storage && banner.size() < TITLEBANNERSIZE) {
      memcpy(storage, banner.data(), banner.size());
      storage[banner.size()] = '\0';
    } else {
      char* copy = g_strndup(banner.data(), banner.size());
      if (!copy) I_Error("ReadText : No More free Mem");
      SetTextRow(i, copy);
    }
    return true;
  }
  return false;
}

// The header gives two lengths, and the old and new text follow back to back with no separator:
// "Text 4 4" followed by "PLAYHERO" replaces "PLAY" with "HERO". If the lengths are refused, the
// text is not skipped, and HandleLine sees it as ordinary lines.
void ReadText(DehackedBuffer* patch, const char* header) {
  const Words k(header);
  if (k.w[2].empty()) {
    deh_error("Text : missing second number\n");
    return;
  }
  const int l1 = atoi(std::string(k.w[1]).c_str());
  const int l2 = atoi(std::string(k.w[2]).c_str());
  // The old text may not be empty, since an empty prefix would match the first named row. An empty
  // new text is allowed. Each length is bounded before the sum is formed, so the addition cannot
  // overflow.
  if (l1 <= 0 || l2 < 0 || l1 > MAXTEXTLEN || l2 > MAXTEXTLEN || l1 + l2 > MAXTEXTLEN) {
    deh_error("Text too big\n");
    return;
  }
  char buffer[MAXTEXTLEN + 1];
  // Asking for one item of the full length makes the result 1 only when every character was there.
  const size_t got = myfread(buffer, static_cast<size_t>(l1 + l2), 1, patch);
  if (got != 1) return;  // the patch ends inside the text
  buffer[l1 + l2] = '\0';
  const std::string_view whole(buffer, static_cast<size_t>(l1 + l2));
  const std::string_view old = whole.substr(0, static_cast<size_t>(l1));
  const std::string_view newtext = whole.substr(static_cast<size_t>(l1));
  // The order matters: the first table that recognises the old text ends the search, including
  // when it recognised the name but refused the new one as too long.
  if (ReplaceSoundName(old, newtext) || ReplaceSpriteName(old, newtext) || ReplaceMusicName(old, newtext) ||
      ReplaceTextRow(old, newtext) || ReplaceBanner(old, newtext, whole))
    return;
  deh_error("Text not changed :%.*s\n", static_cast<int>(old.size()), old.data());
}

// ---- Weapon, Ammo, Misc ---------------------------------------------------

void ReadWeapon(DehackedBuffer* patch, int num) {
  // A patch has one set of values per weapon, so each change is written to the tables of both
  // weapon levels.
  WeaponInfo* both[2] = {&wpnlev1info[num], &wpnlev2info[num]};
  ReadBody(patch, [&](const char* line) {
    // The Words object is gone after this statement, but the view stays valid because it points
    // into `line`.
    const std::string_view w = Words(line).w[0];
    const int value = searchvalue(line);
    auto set = [&](int32_t WeaponInfo::*field) {
      for (WeaponInfo* wi : both) wi->*field = value;
    };
    if (w == "Ammo") {
      // 5 passes by a test of its own, so a stored ammo type is not necessarily an index below
      // NUMAMMO.
      if (InRange(value, 0, NUMAMMO - 1) || value == 5) set(&WeaponInfo::ammo);
      else deh_error("Weapon %d : ammo type %d refused\n", num, value);
    } else if (w == "Deselect") {
      if (CheckedState("Weapon", value)) set(&WeaponInfo::upstate);
    } else if (w == "Select") {
      if (CheckedState("Weapon", value)) set(&WeaponInfo::downstate);
    } else if (w == "Bobbing") {
      if (CheckedState("Weapon", value)) set(&WeaponInfo::readystate);
    } else if (w == "Shooting") {
      // One patch value drives both the first shot and the repeated one.
      if (CheckedState("Weapon", value)) {
        set(&WeaponInfo::atkstate);
        set(&WeaponInfo::holdatkstate);
      }
    } else if (w == "Firing") {
      if (CheckedState("Weapon", value)) set(&WeaponInfo::flashstate);
    } else {
      deh_error("Weapon %d : unknow word '%.*s'\n", num, static_cast<int>(w.size()), w.data());
    }
  });
}

void ReadAmmo(DehackedBuffer* patch, int num) {
  ReadBody(patch, [&](const char* line) {
    const std::string_view w = Words(line).w[0];
    const int value = searchvalue(line);
    auto perweapon = [&] {
      for (int i = 0; i < NUMWEAPONS; ++i) {
        // "Per" with 10 sets clipammo to 10 and GetWeaponAmmo to 20 for each weapon using this
        // ammo. The weapon's ammo type is read at this moment, so a Weapon section that changes it
        // takes effect here only if it comes earlier in the patch.
        if (wpnlev1info[i].ammo == num) GetWeaponAmmo[i] = 2 * value;
      }
    };
    if (w == "Max") {
      maxammo[num] = value;
    } else if (w == "Per") {
      clipammo[num] = value;
      perweapon();
    } else if (w == "Perweapon") {
      perweapon();
    } else {
      deh_error("Ammo %d : unknow word '%.*s'\n", num, static_cast<int>(w.size()), w.data());
    }
  });
}

// Lines are told apart by as few words as needed. For the MXFA and MXKFA entries the third word
// decides: "MXFA Armor = 200" has "=" there and "MXFA Armor Class = 2" has "Class", so the spaces
// around the equals sign are significant.
void ReadMisc(DehackedBuffer* patch) {
  ReadBody(patch, [&](const char* line) {
    const Words k(line);
    const std::string_view w = k.w[0], w2 = k.w[1], w3 = k.w[2];
    const int value = searchvalue(line);
    if (w == "Initial" && w2 == "Health") initial_health = value;
    else if (w == "Initial" && w2 == "Bullets") initial_bullets = value;
    else if (w == "Max" && w2 == "Health") MAXHEALTH = value;
    else if (w == "Max" && w2 == "Armor") max_armor = value;
    else if (w == "Max" && w2 == "Soulsphere") maxsoul = value;
    else if (w == "Green") green_armor_class = value;
    else if (w == "Blue") blue_armor_class = value;
    else if (w == "Soulsphere") soul_health = value;
    else if (w == "Megasphere") mega_health = value;
    else if (w == "God") god_health = value;
    else if (w == "MXFA" && w3 == "=") mxfa_armor = value;
    else if (w == "MXFA" && w3 == "Class") mxfa_armor_class = value;
    else if (w == "MXKFA" && w3 == "=") mxkfa_armor = value;
    else if (w == "MXKFA" && w3 == "Class") mxkfa_armor_class = value;
    else if (w == "BFG") wpnlev1info[6].ammopershot = wpnlev2info[6].ammopershot = value;
    else if (w == "Monsters") infight = 1;
    else deh_error("Misc : unknow word '%.*s'\n", static_cast<int>(w.size()), w.data());
  });
}

// ---- Cheat ----------------------------------------------------------------

CheatSeq* CheatNamed(std::string_view w, std::string_view w2, std::string_view w3) {
  if (w == "Change") return &cheat_mus;
  if (w == "Chainsaw") return &cheat_choppers;
  if (w == "God") return &cheat_god;
  // "Ammo & Keys" has "&" as its second word; any other line starting with "Ammo" selects the
  // variant without keys. The "No" entries are separated in the same way by a third word of "1".
  if (w == "Ammo") return w2 == "&" ? &cheat_ammo : &cheat_ammonokey;
  if (w == "No") return w3 == "1" ? &cheat_noclip : &cheat_commercial_noclip;
  if (w == "Invincibility") return &cheat_powerup[0];
  if (w == "Berserk") return &cheat_powerup[1];
  if (w == "Invisibility") return &cheat_powerup[2];
  if (w == "Radiation") return &cheat_powerup[3];
  if (w == "Auto-map") return &cheat_powerup[4];
  if (w == "Lite-Amp") return &cheat_powerup[5];
  if (w == "BEHOLD") return &cheat_powerup[6];
  if (w == "Level") return &cheat_clev;
  if (w == "Player") return &cheat_mypos;
  if (w == "Map") return &cheat_amap;
  return nullptr;
}

// The value is text, so the '=' is located here instead of through searchvalue. Every check comes
// before change_cheat_code is called, which leaves a refused cheat's record untouched.
void ReadCheat(DehackedBuffer* patch) {
  ReadBody(patch, [&](const char* line) {
    const char* eq = strchr(line, '=');
    const Words k(line);
    if (!eq) {
      deh_error("No value found\n");
      return;
    }
    const char* rest = eq + 1;
    // Only the first word after '=' is taken, so a sequence cannot contain spaces. The string
    // gives change_cheat_code the terminator that the view lacks.
    const std::string newseq(Word(rest));
    CheatSeq* cheat = CheatNamed(k.w[0], k.w[1], k.w[2]);
    if (!cheat) {
      deh_error("Cheat : unknow word '%.*s'\n", static_cast<int>(k.w[0].size()), k.w[0].data());
      return;
    }
    if (newseq.empty()) {
      deh_error("Cheat : empty sequence refused\n");
      return;
    }
    // Keys that scramble into a marker byte would end or split the record.
    for (unsigned char c : newseq) {
      const uint8_t s = cheat_xlate_table[c];
      if (s == CHEAT_PARAMS || s == CHEAT_END || s == CHEAT_SLOT) {
        deh_error("Cheat : key %d refused\n", c);
        return;
      }
    }
    change_cheat_code(cheat, newseq.c_str());
  });
}

// ---- Patch ----------------------------------------------------------------

void SaveWorkingCopies() {
  // Runs once per patch, so a second patch refers to the tables as the first one left them.
  // Run-time sounds are saved as null because their names can be freed, and ReadSound refuses a
  // null entry.
  for (int i = 0; i < NUMSTATES; ++i) savedactions[i] = states[i].action;
  for (int i = 0; i < NUMSPRITES; ++i) savedsprnames[i] = sprnames[i];
  for (int i = 0; i < NUMSFX; ++i) savedsfxnames[i] = i < NUMFIXEDSFX ? S_sfx[i].name : nullptr;
}

// One header line: dispatches its section. When a section number is
// refused, its body lines are then read as ordinary lines.
void HandleLine(DehackedBuffer* patch, const char* line) {
  // The section readers index their tables without checking again, so each number has to be
  // validated here before the call. Things are numbered from 1 in a patch and shifted down by one;
  // the other tables are numbered from 0.
  const Words k(line);
  const std::string_view w = k.w[0];
  if (w.empty()) {
    deh_error("No word in this line:\n%s\n", line);
    return;
  }
  if (k.w[1].empty()) {
    deh_error("missing argument for '%.*s'\n", static_cast<int>(w.size()), w.data());
    return;
  }
  const int n = atoi(std::string(k.w[1]).c_str());
  if (w == "Thing") {
    if (InRange(n, 1, NUMMOBJTYPES)) ReadThing(patch, n - 1);
    else deh_error("Thing %d don't exist\n", n - 1);
  } else if (w == "Frame") {
    if (InRange(n, 0, NUMSTATES - 1)) ReadFrame(patch, n);
    else deh_error("Frame %d don't exist\n", n);
  } else if (w == "Pointer") {
    if (!strchr(line, ')')) {
      deh_error("pointer (Frame %d) : missing ')'\n", n);
      return;
    }
    // The frame to change is the fourth word, as in "Pointer 12 (Frame 345)", where atoi stops at
    // the parenthesis and gives 345. The second word is used only in the message above.
    const int m = atoi(std::string(k.w[3]).c_str());
    if (InRange(m, 0, NUMSTATES - 1)) ReadPointer(patch, m);
    else deh_error("Pointer : Frame %d don't exist\n", m);
  } else if (w == "Sound") {
    if (InRange(n, 0, NUMSFX - 1)) ReadSound(patch, n);
    else deh_error("Sound %d don't exist\n", n);
  } else if (w == "Sprite") {
    if (InRange(n, 0, NUMSPRITES - 1)) ReadSprite(patch, n);
    else deh_error("Sprite %d don't exist\n", n);
  } else if (w == "Text") {
    ReadText(patch, line);
  } else if (w == "Weapon") {
    if (InRange(n, 0, NUMWEAPONS - 1)) ReadWeapon(patch, n);
    else deh_error("Weapon %d don't exist\n", n);
  } else if (w == "Ammo") {
    if (InRange(n, 0, NUMAMMO - 1)) ReadAmmo(patch, n);
    else deh_error("Ammo %d don't exist\n", n);
  } else if (w == "Misc") {
    ReadMisc(patch);
  } else if (w == "Cheat") {
    ReadCheat(patch);
  } else if (w == "Brak") {
    // A different version is only reported; the rest of the patch is still applied.
    const int v = searchvalue(line);
    if (v != 19) {
      deh_error("Warning : patch from a different brak version (%d), only verion 1.9 is supported\n", v);
    }
  } else if (w == "Patch") {
    // The word is tested first, so other lines starting with "Patch" are passed over without
    // searchvalue counting a missing '='.
    if (k.w[1] == "format" && searchvalue(line) != 6) deh_error("Warning : Patch format not supported");
  } else {
    deh_error("Unknow word : %.*s\n", static_cast<int>(w.size()), w.data());
  }
}

}  // namespace

// Reading starts at patch->position, which the caller must have set to the start of the data. The
// warning count restarts for each patch, and the working copies must be taken before the first
// line can alter a table.
void DEH_LoadDehackedFile(DehackedBuffer* patch) {
  if (!patch || !patch->data) return;
  deh_num_error = 0;
  SaveWorkingCopies();
  char line[MAXLINELEN];
  while (myfgets(line, sizeof line, patch)) {
    // Comment lines are skipped only between sections; inside a section body a '#' line reaches
    // that section's handler like any other.
    if (line[0] == '#' || IsBlank(line)) continue;
    HandleLine(patch, line);
  }
  if (deh_num_error > 0) CONS_Printf("%d warning(s) in the dehacked file\n", deh_num_error);
  // No key wait in developer mode: there is no keyboard during start-up.
  deh_loaded = 1;
}

void DEH_LoadDehackedLump(int lump) {
  const int size = W_LumpLength(lump);
  if (size < 0) return;
  // One byte more than the lump leaves room for the terminator, and an empty lump still gets a
  // valid buffer.
  auto* data = static_cast<char*>(Z_Malloc(static_cast<size_t>(size) + 1, PU_STATIC, nullptr));
  W_ReadLump(lump, data);
  data[size] = '\0';
  // Both pointers begin at the start of the data, and the size leaves out the added terminator so
  // that it is not read as patch text.
  DehackedBuffer buffer{data, data, static_cast<size_t>(size)};
  DEH_LoadDehackedFile(&buffer);
  // The buffer can go at once because the readers copy any text they keep.
  Z_Free(data);
}
