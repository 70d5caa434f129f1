/*
 * Implements the built-in functions that level scripts call and registers them by name. A handler
 * reads its arguments from t_argv and t_argc and leaves its answer in t_return; one that returns
 * early leaves t_return untouched. Wrong arguments are reported through script_error, while an
 * absent object mostly ends the call quietly or yields 0, with present() turning removed objects
 * into null. The script camera is the state that outlasts a call: the camera handlers share it
 * with T_ClearScriptCamera, for the end of a level, and T_CheckScriptCamera, for an object removed
 * during play.
 */
#include "script/t_func.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/command.h"
#include "core/console.h"
#include "core/m_random.h"
#include "core/s_sound.h"
#include "core/tables.h"
#include "core/w_wad.h"
#include "core/z_zone.h"
#include "front/hu_stuff.h"
#include "game/d_clisrv.h"
#include "game/d_main.h"
#include "game/d_netcmd.h"
#include "game/g_game.h"
#include "game/d_vdf.h"
#include "play/info.h"
#include "play/p_ceilng.h"
#include "play/p_doors.h"
#include "play/p_floor.h"
#include "play/p_inter.h"
#include "play/p_lights.h"
#include "play/p_map.h"
#include "play/p_maputl.h"
#include "play/p_setup.h"
#include "play/p_specials.h"
#include "play/p_telept.h"
#include "play/p_tick.h"
#include "script/t_operator.h"
#include "render/r_colormap.h"
#include "render/r_data.h"
#include "render/r_defs.h"
#include "render/r_main.h"
#include "game/d_player.h"
#include "play/p_mobj.h"
#include "script/t_control.h"
#include "script/t_parse.h"
#include "script/t_preproc.h"
#include "script/t_script.h"

int32_t script_camera_on = 0;

Camera script_camera;

// Writes the pointer plainly instead of using P_SetTarget, which would touch the old object after
// its memory has gone with the level.
void T_ClearScriptCamera() {
  script_camera_on = 0;
  script_camera.mo = nullptr;  // the level that held it is gone
}

// Drops the view once its object has been removed. The object's memory is still held by this
// reference here, so P_SetTarget is the right way to let go of it.
void T_CheckScriptCamera() {
  if (script_camera_on && (!script_camera.mo || P_MobjRemoved(script_camera.mo))) {
    script_camera_on = 0;
    P_SetTarget(&script_camera.mo, nullptr);
  }
}

namespace {

void SF_Include() {
  if (t_argc < 1) {
    script_error("incorrect arguments to include()");
    return;
  }
  // Room for the eight characters of a lump name and the terminator; g_strlcpy cuts anything
  // longer.
  char name[9];
  g_strlcpy(name, stringvalue(t_argv[0]), sizeof name);
  parse_include(name);
}

void SF_Print() {
  for (int i = 0; i < t_argc; i++) CONS_Printf("%s", stringvalue(t_argv[i]));
}

// ---- Argument helpers ------------------------------------------------------

constexpr uint32_t DEGREE = 11930464;  // Angle units per whole degree

void result(ScriptValue v) { t_return = v; }
void resultInt(int32_t i) { t_return = intScriptValue(i); }
void resultFixed(Fixed f) { t_return = fixedScriptValue(f); }
void resultObject(MapObject* mo) { t_return = mobjScriptValue(mo); }

// Drops the fraction of the argument and shifts it unsigned, so negative and large values wrap
// instead of overflowing: 3 becomes 196608, and 32768 becomes -32768.0.
Fixed wholeUnits(ScriptValue v) { return static_cast<Fixed>(static_cast<uint32_t>(intvalue(v)) << FRACBITS); }
// DEGREE is 2^32 / 360 without its fraction, so results fall slightly short: 90 gives 1073741760,
// which is 64 units under a true right angle. Negative degrees wrap round to the matching positive
// angle. realDegrees is the exact conversion that also keeps fractions.
Angle wholeDegrees(ScriptValue v) { return static_cast<Angle>(static_cast<uint32_t>(intvalue(v)) * DEGREE); }

// Degrees of an angle as a fixed number from 0 up to 360.
Fixed degreesOf(Angle a) { return static_cast<Fixed>(static_cast<int64_t>(a / 11930464.711111112 * 65536.0)); }

// Keeps the fraction of fixed values and of numbers written in strings, which intvalue would not
// give. g_ascii_strtod reads a decimal point whatever the locale. An object counts as 1 when there
// is one and 0 when null.
double realNumber(ScriptValue v) {
  switch (v.type) {
    case svt_fixed: return v.value.f / 65536.0;
    case svt_string: return v.value.s ? g_ascii_strtod(v.value.s, nullptr) : 0.0;
    case svt_mobj: return v.value.mobj ? 1.0 : 0.0;
    default: return intvalue(v);
  }
}

// Real degrees as an Angle: times 2^29/45, the low 32 bits of the 64-bit
// integer part; values beyond that range are reduced first.
Angle realDegrees(ScriptValue v) {
  // The divisor is a multiple of 360, so the reduction does not change the direction, and it keeps
  // the product well inside 64 bits. The cast goes through a signed integer so that negatives
  // wrap: 90 gives 0x40000000 and -90 gives 0xC0000000. An infinite or undefined input ends as 0.
  double d = std::fmod(realNumber(v), 360.0 * 65536.0);
  if (!std::isfinite(d)) d = 0;
  return static_cast<Angle>(static_cast<uint64_t>(static_cast<int64_t>(d * (536870912.0 / 45.0))));
}

// A real result as 16.16, rounding toward minus infinity; the integer part
// keeps its low 16 bits; not a finite number gives 0x80000000.
Fixed mathResult(double x) {
  // For -1.25 the floor is -2 and the remaining fraction 0.75, so the halves are 0xFFFE and
  // 0xC000, together 0xFFFEC000. Taking the floor first keeps the fraction positive, which lets
  // the two halves simply be joined. The fmod brings huge values into range before the integer
  // conversion.
  if (!std::isfinite(x)) return MININT;
  const double whole = std::floor(x);
  const double reduced = std::fmod(whole, 65536.0);
  const int64_t part = static_cast<int64_t>(reduced);
  const uint32_t high = static_cast<uint32_t>(static_cast<uint64_t>(part)) << 16;
  const uint32_t low = static_cast<uint32_t>((x - whole) * 65536.0) & 0xFFFF;
  return static_cast<Fixed>(high | low);
}

// The filter for objects coming from script values or the trigger: a pointer can outlive the
// removal of its object, so a handler must test the result for null before using it.
MapObject* present(MapObject* mo) { return mo && !P_MobjRemoved(mo) ? mo : nullptr; }

MapObject* triggerObject() { return current_script ? present(current_script->trigger) : nullptr; }

// Argument i as an object; without it the trigger. NULL for none or removed.
MapObject* objectArg(int i) {
  // An argument that names no object gives null; it does not fall back to the trigger. The trigger
  // stands in only when the argument is left out.
  if (t_argc > i) return present(MobjForSvalue(t_argv[i]));
  return triggerObject();
}

bool validSlot(int slot) { return slot >= 0 && slot < MAXPLAYERS; }

// A player argument: an object's player slot, else the number. -1 on error.
int playerArg(int i) {
  // The caller must know that argument i exists. A plain number comes back unchecked, so it has to
  // pass inGame or validSlot before it indexes players.
  const ScriptValue v = t_argv[i];
  if (v.type == svt_mobj) {
    if (!v.value.mobj || !v.value.mobj->player) {
      script_error("mobj not a player!\n");
      return -1;
    }
    return static_cast<int>(v.value.mobj->player - players);
  }
  return intvalue(v);
}

// Tests the range before reading playeringame, and reports the failure itself, so callers just
// return.
bool inGame(int slot) {
  if (validSlot(slot) && playeringame[slot]) return true;
  script_error("player %i not in game\n", slot);
  return false;
}

// Returns -1 without a report when there is no trigger or it is not a player.
int triggerPlayerSlot() {
  MapObject* mo = triggerObject();
  return mo && mo->player ? static_cast<int>(mo->player - players) : -1;
}

// Texts of arguments first.. joined, at most 4096 bytes.
std::string joinedTexts(int first) {
  std::string out;
  // The loop stops adding once the limit is reached, but the last text can overshoot it, hence the
  // cut afterwards. No separator is put between the texts.
  for (int i = first; i < t_argc && out.size() < 4096; i++) out += stringvalue(t_argv[i]);
  if (out.size() > 4096) out.resize(4096);
  return out;
}

const char* insufficient = "insufficient arguments to function\n";

bool validType(int32_t type) { return type >= 0 && type < NUMMOBJTYPES; }

// ---- Game and console ----------------------------------------------------

void SF_Rnd() { resultInt(static_cast<int32_t>(g_random_int() % 256)); }
void SF_Prnd() { resultInt(P_Random()); }
void SF_Input() { CONS_Printf("input() function not available in brak\a\n"); }
void SF_Beep() { CONS_Printf("%s", "\x03"); }
// The game runs 35 tics a second and scripts count in hundredths of a second: 70 tics read as 200.
void SF_Clock() { resultInt(static_cast<int32_t>(static_cast<uint32_t>(gametic * 100 / 35))); }

void SF_Startskill() {
  if (t_argc < 1) {
    script_error("need skill level to start on\n");
    return;
  }
  // Scripts number the skills from 1 to 5 and the game from 0 to 4. Values outside are clamped, so
  // 9 starts the highest skill. SF_Gameskill adds the 1 back.
  int skill = intvalue(t_argv[0]) - 1;
  if (skill < 0) skill = 0;
  if (skill > 4) skill = 4;
  G_DeferedInitNew(skill, G_BuildMapName(1, 1), 0);
}

void SF_Exitlevel() { G_ExitLevel(); }
void SF_Gameskill() { resultInt(gameskill + 1); }
// Deathmatch is tested first, so a network deathmatch gives 2; 1 is any other multiplayer game and
// 0 a single-player one.
void SF_Gamemode() { resultInt(cv_deathmatch.value ? 2 : (netgame || multiplayer) ? 1 : 0); }
void SF_Changehublevel() {}

void SF_Playdemo() {
  if (t_argc != 1) {
    script_error("playdemo: invalid number of arguments\n");
    return;
  }
  if (t_argv[0].type != svt_string) {
    script_error("playdemo: not a lump name");
    return;
  }
  G_DoPlayDemo();
}

void SF_Runcommand() {
  // With commands switched off the call does nothing and reports nothing, so the script carries
  // on.
  if (!cv_scr_allowcommandexec.value) return;
  T_QueueLevelCommands(joinedTexts(0).c_str(), "runcommand", nullptr);
}

void SF_Checkcvar() {
  if (t_argc != 1) {
    script_error("invalid number of arguments\n");
    return;
  }
  ConsoleVariable* cv = CV_FindVar(stringvalue(t_argv[0]));
  // An unknown variable reads as an empty text, not as an error. The value is copied with its
  // terminator into a temporary string, so the script's result does not depend on the variable's
  // own buffer, which may change later.
  const char* text = cv && cv->string ? cv->string : "";
  const size_t len = std::strlen(text);
  char* copy = T_TempString(len + 1);
  std::memcpy(copy, text, len + 1);
  result(stringScriptValue(copy));
}

void SF_Mapthings() { resultInt(nummapthings); }

void SF_Mapthingnumexist() {
  if (t_argc != 1) {
    script_error("invalid number of arguments");
    return;
  }
  const int32_t n = intvalue(t_argv[0]);
  // The range test comes first because it protects the array read. A thing whose object was never
  // made or has been removed counts as not existing.
  resultInt(n >= 0 && n < nummapthings && present(mapthings[n].mobj) ? 1 : 0);
}

// ---- Players ---------------------------------------------------------------

void SF_Playeringame() {
  if (t_argc < 1) {
    script_error("player not specified\n");
    return;
  }
  const int slot = intvalue(t_argv[0]);
  // A slot out of range answers 0 here instead of raising an error, so scripts can probe any
  // number.
  resultInt(validSlot(slot) ? playeringame[slot] : 0);
}

// The slot of argument 0, or the trigger's player. -1 after a report.
int slotOrTrigger() {
  // An explicit slot needs only to be in range; whether a player occupies it is not checked. The
  // report for a missing trigger player is made here as well, so callers just test for a negative
  // slot.
  if (t_argc > 0) {
    const int slot = intvalue(t_argv[0]);
    if (!validSlot(slot)) {
      script_error("player %i not in game\n", slot);
      return -1;
    }
    return slot;
  }
  const int slot = triggerPlayerSlot();
  if (slot < 0) script_error("script not started by player\n");
  return slot;
}

void SF_Playername() {
  const int slot = slotOrTrigger();
  if (slot >= 0) result(stringScriptValue(player_names[slot]));
}

void SF_Playeraddfrag() {
  if (t_argc < 1) {
    script_error("not enough arguements");
    return;
  }
  const int slot = intvalue(t_argv[0]);
  if (!validSlot(slot)) {
    script_error("player %i not in game\n", slot);
    return;
  }
  Player& p = players[slot];
  // With one argument the extra frag total of the player goes up; with two, the count kept against
  // that particular victim does. Either way the new count is the result.
  if (t_argc == 1) {
    p.addfrags++;
    resultInt(p.addfrags);
    return;
  }
  const int victim = intvalue(t_argv[1]);
  if (!validSlot(victim)) {
    script_error("player %i not in game\n", victim);
    return;
  }
  p.frags[victim]++;
  resultInt(p.frags[victim]);
}

void SF_Playerobj() {
  const int slot = slotOrTrigger();
  if (slot >= 0) resultObject(present(players[slot].mo));
}

void SF_Isobjplayer() {
  MapObject* mo = objectArg(0);
  resultInt(mo && mo->player ? 1 : 0);
}

void SF_Skincolor() {
  if (t_argc < 1) {
    script_error("too few parameters for skincolor\n");
    return;
  }
  const int slot = playerArg(0);
  // A negative slot alone does not show an error, since a script may pass -1 as a number. That
  // case goes on to inGame, which reports it.
  if (slot < 0 && killscript) return;
  if (!inGame(slot)) return;
  if (t_argc == 1) resultInt(players[slot].skincolor);
}

// The shared shape of playerkeys, playerammo, maxplayerammo, playerweapon:
// P and an index, then an optional value. Returns false after a report.
bool playerAndIndex(const char* missing, int* slot, int* index) {
  if (t_argc < 2) {
    script_error("%s", missing);
    return false;
  }
  *slot = playerArg(0);
  // playerArg may already have reported an error, so killscript is tested first and inGame does
  // not report a second one. The index is handed back unchecked; each caller has its own range for
  // it.
  if (killscript || !inGame(*slot)) return false;
  *index = intvalue(t_argv[1]);
  return true;
}

void SF_Playerkeys() {
  int slot, key;
  if (!playerAndIndex("missing parameters for playerkeys\n", &slot, &key)) return;
  const int limit = t_argc == 2 ? 5 : 6;
  if (key < 0 || key > limit) {
    script_error("keynum out of range! %s\n", std::to_string(key).c_str());
    return;
  }
  Player& p = players[slot];
  // Each key is one bit of cards. With cards at 5, key 2 reads as 1; clearing key 0 leaves 4. The
  // form that writes returns 0, not the new state of the key.
  if (t_argc == 2) {
    resultInt((p.cards >> key) & 1);
    return;
  }
  if (intvalue(t_argv[2])) p.cards = static_cast<uint8_t>(p.cards | (1 << key));
  else p.cards = static_cast<uint8_t>(p.cards & ~(1 << key));
  resultInt(0);
}

void SF_Playerammo() {
  int slot, kind;
  if (!playerAndIndex("missing parameters for playerammo\n", &slot, &kind)) return;
  if (kind < 0 || kind >= NUMAMMO) {
    script_error("ammonum out of range! %s\n", std::to_string(kind).c_str());
    return;
  }
  Player& p = players[slot];
  if (t_argc >= 3) {
    int32_t amount = intvalue(t_argv[2]);
    // An amount above the player's capacity is cut to it, and the result is what was stored: with
    // a capacity of 200, asking for 500 gives 200.
    if (amount > p.maxammo[kind]) amount = p.maxammo[kind];
    p.ammo[kind] = amount;
  }
  resultInt(p.ammo[kind]);
}

void SF_Maxplayerammo() {
  int slot, kind;
  if (!playerAndIndex("missing parameters for maxplayerammo\n", &slot, &kind)) return;
  if (kind < 0 || kind >= NUMAMMO) {
    if (t_argc == 2) script_error("maxammonum out of range! %i\n", kind);
    else script_error("ammonum out of range! %s\n", std::to_string(kind).c_str());
    return;
  }
  Player& p = players[slot];
  // Changes the capacity alone; ammunition already carried is not adjusted to it.
  if (t_argc >= 3) p.maxammo[kind] = intvalue(t_argv[2]);
  resultInt(p.maxammo[kind]);
}

void SF_Playerweapon() {
  int slot, weapon;
  if (!playerAndIndex("missing parameters for playerweapon\n", &slot, &weapon)) return;
  if (weapon < 0 || weapon >= NUMWEAPONS) {
    script_error("weaponnum out of range! %s\n", std::to_string(weapon).c_str());
    return;
  }
  Player& p = players[slot];
  // Any non-zero value is stored as 1, so the result is 0 or 1.
  if (t_argc >= 3) p.weaponowned[weapon] = intvalue(t_argv[2]) ? 1 : 0;
  resultInt(p.weaponowned[weapon]);
}

void SF_Playerselwep() {
  if (t_argc < 1) {
    script_error("no enough arguments for playerselwep\n");
    return;
  }
  const int slot = playerArg(0);
  if (killscript) return;
  // Only the two-argument form asks for a change, and it needs a player in the game; otherwise a
  // slot in range is enough. The request goes into pendingweapon while the result is readyweapon,
  // so a script still sees the old weapon straight after asking.
  if (t_argc == 2) {
    if (!inGame(slot)) return;
    const int weapon = intvalue(t_argv[1]);
    if (weapon < 0 || weapon > 8) {
      script_error("weapon not available: %s\n", std::to_string(weapon).c_str());
      return;
    }
    players[slot].pendingweapon = weapon;
  } else if (!validSlot(slot)) {
    script_error("player %i not in game\n", slot);
    return;
  }
  resultInt(players[slot].readyweapon);
}

void SF_Player() {
  MapObject* mo = objectArg(0);
  // No player is -1 because 0 is the first player's slot.
  resultInt(mo && mo->player ? static_cast<int32_t>(mo->player - players) : -1);
}

// ---- Map objects -------------------------------------------------------------

void SF_Spawn() {
  if (t_argc < 3) {
    script_error("%s", insufficient);
    return;
  }
  const int32_t type = intvalue(t_argv[0]);
  if (!validType(type)) {
    script_error("unknown object type: %i\n", type);
    return;
  }
  const Fixed x = wholeUnits(t_argv[1]), y = wholeUnits(t_argv[2]);
  const Angle angle = t_argc > 3 ? wholeDegrees(t_argv[3]) : 0;
  // Without a height the object stands on the floor of the sector at that point. Coordinates here
  // are whole units, whereas SF_Spawnexplosion keeps their fractions.
  const Fixed z = t_argc > 4 ? wholeUnits(t_argv[4]) : R_PointInSubsector(x, y)->sector->floorheight;
  MapObject* mo = P_SpawnMobj(x, y, z, type);
  mo->angle = angle;
  // Gives the object a map thing of its own, as objects placed in the level have, so that code
  // reading spawnpoint finds a position and type. It is allocated with PU_LEVEL and goes away with
  // the level.
  auto* spot = static_cast<MapThing*>(Z_Malloc(sizeof(MapThing), PU_LEVEL, nullptr));
  spot->x = static_cast<int16_t>(x >> FRACBITS);
  spot->y = static_cast<int16_t>(y >> FRACBITS);
  spot->z = static_cast<int16_t>(z >> FRACBITS);
  spot->angle = static_cast<int16_t>(angle >> 16);
  spot->type = static_cast<int16_t>(mobjinfo[type].brakednum);
  spot->options = 0x1000;
  spot->mobj = mo;
  mo->spawnpoint = spot;
  resultObject(present(mo));
}

void SF_Spawnexplosion() {
  if (t_argc < 3) {
    script_error("SpawnExplosion: Missing arguments\n");
    return;
  }
  const int32_t type = intvalue(t_argv[0]);
  if (!validType(type)) {
    script_error("SpawnExplosion: Invalud type number\n");
    return;
  }
  const Fixed x = fixedvalue(t_argv[1]), y = fixedvalue(t_argv[2]);
  const Fixed z = t_argc > 3 ? fixedvalue(t_argv[3]) : R_PointInSubsector(x, y)->sector->floorheight;
  MapObject* mo = P_SpawnMobj(x, y, z, type);
  // The sound starts before the state change, because setting a state can remove the object. The
  // result is 0 when P_SetMobjState reports that.
  if (mobjinfo[type].deathsound) S_StartSound(mo, mobjinfo[type].deathsound);
  resultInt(P_SetMobjState(mo, mobjinfo[type].deathstate) ? 1 : 0);
}

void SF_Radiusattack() {
  if (t_argc != 3) {
    script_error("%s", insufficient);
    return;
  }
  MapObject* spot = present(MobjForSvalue(t_argv[0]));
  MapObject* source = present(MobjForSvalue(t_argv[1]));
  if (spot && source) P_RadiusAttack(spot, source, intvalue(t_argv[2]));
}

void SF_Kill() {
  MapObject* mo = objectArg(0);
  // The health test keeps a corpse from being killed a second time. The trigger is passed as the
  // one responsible for the death.
  if (mo && mo->health > 0) P_KillMobj(mo, nullptr, triggerObject());
}

void SF_Removeobj() {
  if (t_argc < 1) {
    script_error("%s", insufficient);
    return;
  }
  MapObject* mo = present(MobjForSvalue(t_argv[0]));
  if (!mo) return;
  // The player structure keeps a pointer to its body, so removing the body would leave that player
  // without a usable object.
  if (mo->player) {
    script_error("cannot remove a player's body\n");
    return;
  }
  P_RemoveMobj(mo);
}

void SF_Objx() {
  MapObject* mo = objectArg(0);
  // A missing object reads as 0, which a script cannot tell from a real coordinate of 0; the other
  // two axes behave alike.
  resultFixed(mo ? mo->x : 0);
}
void SF_Objy() {
  MapObject* mo = objectArg(0);
  resultFixed(mo ? mo->y : 0);
}
void SF_Objz() {
  MapObject* mo = objectArg(0);
  resultFixed(mo ? mo->z : 0);
}

void SF_Testlocation() {
  MapObject* mo = objectArg(0);
  resultInt(mo && P_TestMobjLocation(mo) ? 1 : 0);
}

// Object and tag of teleport and damageobj: [obj,] value.
bool objectAndValue(MapObject** mo, ScriptValue* value) {
  if (t_argc < 1) {
    script_error("%s", insufficient);
    return false;
  }
  // A single argument is the value and the trigger is the object; with two, the object comes
  // first. A missing object returns false without a report, so teleporting or damaging nothing is
  // no script error.
  if (t_argc == 1) {
    *mo = triggerObject();
    *value = t_argv[0];
  } else {
    *mo = present(MobjForSvalue(t_argv[0]));
    *value = t_argv[1];
  }
  return !killscript && *mo;
}

void teleportBy(int (*teleport)(Line*, int, MapObject*)) {
  MapObject* mo;
  ScriptValue tag;
  if (!objectAndValue(&mo, &tag)) return;
  // The teleport functions expect a line, so a temporary one carries the tag. Its side numbers
  // must be -1, as the zeros from initialisation would name side 0. It lives only until this
  // function returns.
  Line line{};
  line.tag = static_cast<int16_t>(intvalue(tag));
  line.sidenum[0] = line.sidenum[1] = -1;
  teleport(&line, 0, mo);
}

void SF_Teleport() { teleportBy(EV_Teleport); }
void SF_Silentteleport() { teleportBy(EV_SilentTeleport); }

void SF_Damageobj() {
  MapObject* mo;
  ScriptValue damage;
  if (!objectAndValue(&mo, &damage)) return;
  P_DamageMobj(mo, nullptr, triggerObject(), intvalue(damage));
}

void SF_Healobj() {
  if (t_argc >= 3) {
    script_error("invalid number of arguments for objheal");
    return;
  }
  MapObject* mo = objectArg(0);
  if (!mo) return;
  // Without an amount the object gets its full spawn health. With one, the amount is added and not
  // capped at spawn health: 90 plus 50 gives 140. A player's health is stored in both the object
  // and the player structure, so both are changed together.
  if (t_argc < 2) {
    mo->health = mo->info->spawnhealth;
    if (mo->player) mo->player->health = mo->info->spawnhealth;
  } else {
    const int32_t amount = intvalue(t_argv[1]);
    mo->health += amount;
    if (mo->player) mo->player->health += amount;
  }
}

void SF_Objsector() {
  MapObject* mo = objectArg(0);
  resultInt(mo && mo->subsector && mo->subsector->sector ? mo->subsector->sector->tag : 0);
}

// Relinks an object around a change of its sector or blockmap bits.
void setFlags(MapObject* mo, int32_t flags) {
  // Unlinking looks at the flags to decide which lists the object is in, so it must run with the
  // old flags and linking with the new ones. Changing a link flag without this would leave the
  // object in a list it no longer claims, or unlink it from one it never joined.
  const int32_t links = MF_NOSECTOR | MF_NOBLOCKMAP;
  if ((flags & links) == (mo->flags & links)) {
    mo->flags = flags;
    return;
  }
  P_UnsetThingPosition(mo);
  mo->flags = flags;
  P_SetThingPosition(mo);
}

void SF_Objflag() {
  if (t_argc < 1) {
    script_error("no arguments for function\n");
    return;
  }
  // Three forms share this code: flag alone for the trigger, object and flag to read, and object,
  // flag and value to write.
  MapObject* mo = t_argc == 1 ? triggerObject() : present(MobjForSvalue(t_argv[0]));
  if (killscript) return;
  // Keeping the low five bits holds the shift below within 32 bits; flag 33 therefore means flag
  // 1.
  const int32_t flag = intvalue(t_argv[t_argc == 1 ? 0 : 1]) & 31;
  if (!mo) {
    resultInt(0);
    return;
  }
  const int32_t mask = static_cast<int32_t>(1u << flag);
  if (t_argc >= 3) {
    int32_t flags = mo->flags & ~mask;
    // Goes through setFlags, not a plain assignment, because the chosen bit may be one that
    // decides how the object is linked.
    if (truthvalue(t_argv[2])) flags |= mask;
    setFlags(mo, flags);
  }
  resultInt((mo->flags & mask) ? 1 : 0);
}

void SF_Pushobj() {
  if (t_argc < 3) {
    script_error("insufficient arguments for function\n");
    return;
  }
  MapObject* mo = present(MobjForSvalue(t_argv[0]));
  if (!mo) return;
  const Angle angle = realDegrees(t_argv[1]);
  const Fixed force = fixedvalue(t_argv[2]);
  // Splits the force along the angle and adds it to the momentum the object already has. At 90
  // degrees it all goes into momy.
  mo->momx += T_FixedProduct(force, finecosine[angle >> ANGLETOFINESHIFT]);
  mo->momy += T_FixedProduct(force, finesine[angle >> ANGLETOFINESHIFT]);
}

void SF_Objangle() {
  MapObject* mo = objectArg(0);
  if (!mo) {
    resultFixed(0);
    return;
  }
  // A new angle is set first, so the result describes the object after the change. Because
  // wholeDegrees rounds down, setting 90 reads back as 5898239, one fixed-point step below 90.0.
  if (t_argc > 1) mo->angle = wholeDegrees(t_argv[1]);
  resultFixed(degreesOf(mo->angle));
}

void SF_Objhealth() {
  MapObject* mo = objectArg(0);
  resultInt(mo ? mo->health : 0);
}

void SF_Objdead() {
  MapObject* mo = objectArg(0);
  // A missing object answers 0, so it does not count as dead.
  resultInt(mo && (mo->health <= 0 || (mo->flags & MF_CORPSE)) ? 1 : 0);
}

void SF_Objreactiontime() {
  if (t_argc < 1) {
    script_error("no arguments for function\n");
    return;
  }
  MapObject* mo = present(MobjForSvalue(t_argv[0]));
  if (!mo) return;
  if (t_argc > 1) {
    // Hundredths of a second become tics: 200 gives 70. The product is taken in 64 bits because
    // multiplying a large argument by 35 would not fit in 32. The result, unlike the argument, is
    // in tics.
    const int64_t hundredths = t_argv[1].type == svt_mobj ? 0 : intvalue(t_argv[1]);
    mo->reactiontime = static_cast<int32_t>(hundredths * 35 / 100);
  }
  resultInt(mo->reactiontime);
}

void SF_Objtarget() {
  if (t_argc < 1) {
    script_error("Missing parameters!\n");
    return;
  }
  MapObject* mo = present(MobjForSvalue(t_argv[0]));
  if (!mo) return;
  if (t_argc > 1) {
    // The number -1 clears the target and sends the object back to its spawn state; anything else
    // names a target and puts it in its see state. The type is tested first so that an object is
    // never compared with -1.
    if (t_argv[1].type != svt_mobj && intvalue(t_argv[1]) == -1) {
      P_SetTarget(&mo->target, nullptr);
      P_SetMobjState(mo, mo->info->spawnstate);
    } else {
      MapObject* target = present(MobjForSvalue(t_argv[1]));
      if (killscript) return;
      P_SetTarget(&mo->target, target);
      P_SetMobjState(mo, mo->info->seestate);
    }
    // Either state change may have removed the object, and its target must not be read after that.
    if (P_MobjRemoved(mo)) return;
  }
  resultObject(present(mo->target));
}

// The pointer to member selects the axis, so one body serves all three momentum functions. A
// missing object reads as 0, and nothing is stored.
void momentum(Fixed MapObject::*field) {
  if (t_argc < 1) {
    script_error("missing parameters\n");
    return;
  }
  MapObject* mo = present(MobjForSvalue(t_argv[0]));
  if (!mo) {
    resultFixed(0);
    return;
  }
  if (t_argc > 1) mo->*field = fixedvalue(t_argv[1]);
  resultFixed(mo->*field);
}

void SF_Objmomx() { momentum(&MapObject::momx); }
void SF_Objmomy() { momentum(&MapObject::momy); }
void SF_Objmomz() { momentum(&MapObject::momz); }

void SF_Spawnmissile() {
  if (t_argc != 3) {
    script_error("invalid number of arguments");
    return;
  }
  MapObject* source = present(MobjForSvalue(t_argv[0]));
  MapObject* target = present(MobjForSvalue(t_argv[1]));
  const int32_t type = intvalue(t_argv[2]);
  // Converting the arguments can itself end the script; stopping here avoids a second report about
  // the type.
  if (killscript) return;
  if (!validType(type)) {
    script_error("unknown object type: %i\n", type);
    return;
  }
  if (!source || !target) return;
  resultObject(present(P_SpawnMissile(source, target, type)));
}

void SF_Objtype() {
  MapObject* mo = objectArg(0);
  resultInt(mo ? mo->type : 0);
}

void SF_Objstate() {
  if (t_argc > 2 || t_argc < 1) {
    script_error("objstate: invalid number of arguments\n");
    return;
  }
  MapObject* mo = t_argc == 1 ? triggerObject() : present(MobjForSvalue(t_argv[0]));
  if (killscript) return;
  const MapObjectInfo* info = mo ? mo->info : nullptr;
  int32_t state;
  // The last argument is the state number in both forms, so objstate(3) puts the trigger in its
  // missile state. Without an object the state falls to 0, but the number is still checked, and a
  // wrong one is reported before the quiet return below.
  switch (intvalue(t_argv[t_argc - 1])) {
    case 1: state = info ? info->spawnstate : 0; break;
    case 2: state = info ? info->seestate : 0; break;
    case 3: state = info ? info->missilestate : 0; break;
    case 4: state = info ? info->meleestate : 0; break;
    case 5: state = info ? info->painstate : 0; break;
    case 6: state = info ? info->deathstate : 0; break;
    case 7: state = info ? info->raisestate : 0; break;
    case 8: state = info ? info->xdeathstate : 0; break;
    case 9: state = info ? info->crashstate : 0; break;
    default: script_error("objstate: invalid state"); return;
  }
  if (!mo) return;
  resultInt(P_SetMobjState(mo, state) ? 1 : 0);
}

void SF_Resurrect() {
  if (t_argc != 1) {
    script_error("invalid number of arguments for resurrect\n");
    return;
  }
  MapObject* mo = present(MobjForSvalue(t_argv[0]));
  // An object type with no raise state cannot be resurrected, and the call then does nothing.
  if (!mo || !mo->info->raisestate) return;
  const MapObjectInfo* info = mo->info;
  P_SetMobjState(mo, info->raisestate);
  if (P_MobjRemoved(mo)) return;
  // Death cuts an object's height to a quarter. Newer versions restore height and radius from the
  // type's data, while older demos need the plain multiplication by four to play back the same: 14
  // becomes 56 again.
  if (demoversion > 128) {
    mo->height = info->height;
    mo->radius = info->radius;
  } else {
    mo->height <<= 2;
  }
  mo->flags = info->flags;
  mo->health = info->spawnhealth;
  P_SetTarget(&mo->target, nullptr);
}

void SF_Lineattack() {
  if (t_argc < 3) {
    script_error("%s", insufficient);
    return;
  }
  MapObject* mo = present(MobjForSvalue(t_argv[0]));
  if (!mo) return;
  const Angle angle = wholeDegrees(t_argv[1]);
  const Fixed range = 2048 * FRACUNIT;
  // Aims first, so that the shot is fired at the slope of whatever target lies within 2048 units
  // in that direction.
  const Fixed slope = P_AimLineAttack(mo, angle, range);
  P_LineAttack(mo, angle, range, slope, intvalue(t_argv[2]));
}

void SF_Setobjposition() {
  if (t_argc < 2) {
    script_error("%s", insufficient);
    return;
  }
  MapObject* mo = present(MobjForSvalue(t_argv[0]));
  if (!mo) return;
  // The sector and blockmap links depend on the position, so the object is unlinked before its
  // coordinates change and linked again after. Axes that are not given keep their value. There is
  // no collision test, unlike the P_TryMove in SF_Movecamera.
  P_UnsetThingPosition(mo);
  mo->x = wholeUnits(t_argv[1]);
  if (t_argc > 2) mo->y = wholeUnits(t_argv[2]);
  if (t_argc > 3) mo->z = wholeUnits(t_argv[3]);
  P_SetThingPosition(mo);
}

// ---- Sectors -------------------------------------------------------------------

// The sectors of the tag in argument 0; reports and returns empty when none.
std::vector<Sector*> taggedSectors() {
  std::vector<Sector*> out;
  const int tag = intvalue(t_argv[0]);
  // The search resumes after the index it is given, so -1 starts it and each hit feeds the next
  // call. Callers must have checked that argument 0 exists.
  for (int i = P_FindSectorFromTag(tag, -1); i >= 0; i = P_FindSectorFromTag(tag, i)) out.push_back(&sectors[i]);
  if (out.empty()) script_error("sector not found with tagnum %i\n", tag);
  return out;
}

// which is 0 for the floor and 1 for the ceiling, and goes to T_MovePlane unchanged, so the two
// numberings have to stay the same.
void planeHeight(int which) {
  if (t_argc < 1) {
    script_error("%s", insufficient);
    return;
  }
  const std::vector<Sector*> tagged = taggedSectors();
  if (tagged.empty()) return;
  // Reading answers for the first tagged sector alone, in whole units: a floor at 40.5 gives 40.
  if (t_argc == 1) {
    resultInt((which == 0 ? tagged[0]->floorheight : tagged[0]->ceilingheight) >> FRACBITS);
    return;
  }
  const Fixed dest = fixedvalue(t_argv[1]);
  const int crush = t_argc == 3 ? intvalue(t_argv[2]) : 0;
  int ok = 1;
  for (Sector* s : tagged) {
    const Fixed now = which == 0 ? s->floorheight : s->ceilingheight;
    // The speed is the whole distance, so the plane arrives in this one call: from 0 to 64 the
    // speed is 64.0 and the direction 1. Two fixed-point heights can lie further apart than 32
    // bits hold, hence the 64-bit difference and the clamp to MAXINT.
    const int64_t distance = static_cast<int64_t>(dest) - now;
    const Fixed speed = static_cast<Fixed>(distance < 0 ? (-distance > MAXINT ? MAXINT : -distance) : (distance > MAXINT ? MAXINT : distance));
    // One sector that answers 1 turns the result into 0, but the remaining sectors are still
    // moved.
    if (T_MovePlane(s, speed, dest, crush, which, dest > now ? 1 : -1) == 1) ok = 0;
  }
  resultInt(ok);
}

void SF_Floorheight() { planeHeight(0); }
void SF_Ceilheight() { planeHeight(1); }

// The name of level flat `index` as statement text.
const char* flatName(int index) {
  char* name = T_TempString(9);
  // A flat name of eight characters may have no terminator, so the precision limits how far it is
  // read.
  if (index >= 0 && index < numlevelflats) g_snprintf(name, 9, "%.8s", levelflats[index].name);
  return name;
}

void planeTexture(bool floor) {
  if (t_argc < 1) {
    script_error("%s", insufficient);
    return;
  }
  const std::vector<Sector*> tagged = taggedSectors();
  if (tagged.empty()) return;
  if (t_argc > 1) {
    char name[9];
    g_strlcpy(name, stringvalue(t_argv[1]), sizeof name);
    // The name is checked before any sector changes, so a wrong one leaves them all as they were.
    if (W_CheckNumForName(name) < 0) {
      script_error("flat %s not found\n", name);
      return;
    }
    const int flat = P_FlatNumForName(name);
    for (Sector* s : tagged) (floor ? s->floorpic : s->ceilingpic) = static_cast<int16_t>(flat);
  }
  // Read after any change, so a script that sets a flat gets the new name back, taken from the
  // first tagged sector.
  result(stringScriptValue(flatName(floor ? tagged[0]->floorpic : tagged[0]->ceilingpic)));
}

void SF_Floortext() { planeTexture(true); }
void SF_Ceiltext() { planeTexture(false); }

void SF_Movefloor() {
  if (t_argc < 2) {
    script_error("%s", insufficient);
    return;
  }
  const std::vector<Sector*> tagged = taggedSectors();
  const Fixed dest = wholeUnits(t_argv[1]);
  const Fixed speed = t_argc > 2 ? wholeUnits(t_argv[2]) : FRACUNIT;
  for (Sector* s : tagged) {
    // A floor already in motion is left to its current mover, since floordata has room for one.
    // The call is then skipped for that sector without a report.
    if (P_SectorActive(0, s)) continue;
    // Builds the mover by hand and returns at once; the floor moves later, each time its thinker
    // runs. Setting floordata ties the sector to the mover. The memory has the PU_LEVSPEC tag and
    // is released with the level's specials.
    auto* mover = static_cast<FloorMover*>(Z_Malloc(sizeof(FloorMover), PU_LEVSPEC, nullptr));
    mover->thinker.function = floorThinkFunction();
    P_AddThinker(&mover->thinker);
    s->floordata = mover;
    mover->kind = -1;
    mover->crush = 0;
    mover->sector = s;
    mover->destheight = dest;
    mover->speed = speed;
    mover->direction = dest >= s->floorheight ? 1 : -1;
    mover->texture = s->floorpic;
  }
}

void SF_Moveceil() {
  if (t_argc < 2) {
    script_error("%s", insufficient);
    return;
  }
  const std::vector<Sector*> tagged = taggedSectors();
  const Fixed dest = wholeUnits(t_argv[1]);
  const Fixed speed = t_argc > 2 ? wholeUnits(t_argv[2]) : FRACUNIT;
  for (Sector* s : tagged) {
    if (P_SectorActive(1, s)) continue;
    auto* mover = static_cast<CeilingMover*>(Z_Malloc(sizeof(CeilingMover), PU_LEVSPEC, nullptr));
    mover->thinker.function = ceilingThinkFunction();
    P_AddThinker(&mover->thinker);
    s->ceilingdata = mover;
    mover->kind = 9;
    mover->crush = 0;
    mover->sector = s;
    // Both limits are the destination, so the ceiling stops there whichever way it travels.
    mover->bottomheight = mover->topheight = dest;
    mover->speed = speed;
    mover->direction = dest < s->ceilingheight ? -1 : 1;
    mover->tag = s->tag;
    // Besides running as a thinker, a ceiling mover is entered in the list of active ceilings,
    // which SF_Movefloor has no counterpart for.
    P_AddActiveCeiling(mover);
  }
}

void SF_Lightlevel() {
  if (t_argc < 1) {
    script_error("%s", insufficient);
    return;
  }
  const std::vector<Sector*> tagged = taggedSectors();
  if (tagged.empty()) return;
  if (t_argc > 1)
    for (Sector* s : tagged) s->lightlevel = static_cast<int16_t>(intvalue(t_argv[1]));
  resultInt(tagged[0]->lightlevel);
}

void SF_Fadelight() {
  if (t_argc < 2) {
    script_error("%s", insufficient);
    return;
  }
  P_FadeLight(intvalue(t_argv[0]), intvalue(t_argv[1]), t_argc > 2 ? intvalue(t_argv[2]) : 1);
}

void SF_Colormap() {
  if (t_argc < 1) {
    script_error("%s", insufficient);
    return;
  }
  const std::vector<Sector*> tagged = taggedSectors();
  if (tagged.empty()) return;
  if (t_argc > 1) {
    // A negative number from the lookup clears both fields instead of raising an error, so a
    // script can use such a name to remove a colormap.
    const int n = R_CheckColormapNumForName(stringvalue(t_argv[1]));
    // The height-transfer sector is left alone: a colormap is no transfer.
    for (Sector* s : tagged) {
      s->midmap = n < 0 ? 0 : n;
      s->altheightsec = n < 0 ? 0 : 2;
    }
  }
  const int midmap = tagged[0]->midmap;
  result(stringScriptValue(midmap >= -1 && midmap < MAXEXTRACOLORMAPS ? R_ColormapNameForNum(midmap) : "NONE"));
}

void SF_Opendoor() {
  if (t_argc < 1) {
    script_error("need sector tag for door to open\n");
    return;
  }
  // The wait is in hundredths of a second and becomes tics: 300 gives 105. An object in that place
  // counts as no wait.
  const int64_t wait = t_argc > 1 && t_argv[1].type != svt_mobj ? intvalue(t_argv[1]) : 0;
  const int speed = t_argc > 2 ? intvalue(t_argv[2]) : 1;
  EV_OpenDoor(intvalue(t_argv[0]), speed, static_cast<int>(wait * 35 / 100));
}

void SF_Closedoor() {
  if (t_argc < 1) {
    script_error("need sector tag for door to open\n");
    return;
  }
  EV_CloseDoor(intvalue(t_argv[0]), t_argc > 1 ? intvalue(t_argv[1]) : 1);
}

// ---- Lines -----------------------------------------------------------------------

void SF_Setlinetexture() {
  if (t_argc != 4) {
    script_error("%s", insufficient);
    return;
  }
  const int tag = intvalue(t_argv[0]);
  char name[9];
  g_strlcpy(name, stringvalue(t_argv[1]), sizeof name);
  const int side = intvalue(t_argv[2]);
  const int parts = intvalue(t_argv[3]);
  int found = 0;
  for (int i = P_FindLineFromTag(tag, -1); i >= 0; i = P_FindLineFromTag(tag, i)) {
    if (!found) {
      // The texture name is checked once, at the first matching line. With a wrong tag the report
      // is therefore about the line, even if the texture is wrong too.
      if (R_CheckTextureNumForName(name) < 0) {
        script_error("texture %s not found\n", name);
        return;
      }
    }
    found = 1;
    if (side != 0 && side != 1) continue;
    // A one-sided line has -1 for its back side and is passed over. It still counts as found, so
    // asking for a side that does not exist raises no error.
    const int sidenum = lines[i].sidenum[side];
    if (sidenum < 0 || sidenum >= numsides) continue;
    const int texture = R_TextureNumForName(name);
    Side& sd = sides[sidenum];
    // parts is a sum: 1 for the top, 2 for the middle and 4 for the bottom, so 5 changes top and
    // bottom and leaves the middle alone.
    if (parts & 1) sd.toptexture = static_cast<int16_t>(texture);
    if (parts & 2) sd.midtexture = static_cast<int16_t>(texture);
    if (parts & 4) sd.bottomtexture = static_cast<int16_t>(texture);
  }
  if (!found) script_error("line not found with tagnum %i\n", tag);
}

// A line with no sides or sectors that specials are offered by linetrigger.
Line triggerline;

void SF_Linetrigger() {
  if (t_argc < 1) {
    script_error("need line trigger type\n");
    return;
  }
  // The current trigger comes first and the script's own trigger is the fallback; with neither
  // there is nobody to activate the special.
  MapObject* activator = present(t_trigger);
  if (!activator) activator = triggerObject();
  if (!activator) return;
  // Each call starts from an empty line so nothing remains of the previous special. The line is
  // static, so its address stays good if a special keeps it, but the next call overwrites the
  // contents.
  triggerline = Line{};
  triggerline.special = static_cast<int16_t>(intvalue(t_argv[0]));
  triggerline.tag = static_cast<int16_t>(t_argc > 1 ? intvalue(t_argv[1]) : 0);
  triggerline.sidenum[0] = triggerline.sidenum[1] = -1;
  // The special is offered first as a used line and then as a crossed one, so a script need not
  // know which kind it is. The first may remove the activator, hence the test in between.
  P_UseSpecialLine(activator, &triggerline, 0);
  if (!P_MobjRemoved(activator)) P_ActivateCrossedLine(&triggerline, 0, activator);
}

void SF_Lineflag() {
  if (t_argc < 2) {
    script_error("LineFlag: missing parameters\n");
    return;
  }
  const int n = intvalue(t_argv[0]);
  if (n < 0 || n >= numlines) {
    script_error("LineFlag: Invalid line number.\n");
    return;
  }
  const int flag = intvalue(t_argv[1]);
  if (flag < 0 || flag > 32) {
    script_error("LineFlag: Invalid flag number.\n");
    return;
  }
  Line& line = lines[n];
  const uint32_t mask = 1u << (flag & 31);
  if (t_argc > 2) {
    const bool on = truthvalue(t_argv[2]);
    // Code that sees the two-sided flag goes on to read the back side, so the flag is refused on a
    // line whose second side number is negative.
    if (on && (mask & ML_TWOSIDED) && line.sidenum[1] < 0) {
      script_error("LineFlag: line %i has no back side\n", n);
      return;
    }
    // The 16-bit flags are widened without their sign, so a set top bit does not spread into the
    // upper half.
    uint32_t flags = static_cast<uint16_t>(line.flags) & ~mask;
    if (on) flags |= mask;
    line.flags = static_cast<int16_t>(flags & 0xFFFF);
  }
  // The result is the masked bit, not 1: flag 2, when set, gives 4.
  resultInt(static_cast<int32_t>(static_cast<int16_t>(line.flags)) & static_cast<int32_t>(mask));
}

// ---- Camera ----------------------------------------------------------------------

Angle camera_savedangle;

void SF_Setcamera() {
  if (t_argc < 1) {
    script_error("%s", insufficient);
    return;
  }
  MapObject* mo = present(MobjForSvalue(t_argv[0]));
  if (!mo) return;
  // Moving the view to another object gives the old one its own angle back and saves that of the
  // new one. Calling again for the same object skips this; otherwise the angle the camera had set
  // would be saved as the original.
  if (mo != script_camera.mo) {
    if (present(script_camera.mo)) script_camera.mo->angle = camera_savedangle;
    camera_savedangle = mo->angle;
  }
  P_SetTarget(&script_camera.mo, mo);
  if (t_argc > 1) mo->angle = realDegrees(t_argv[1]);
  mo->z = t_argc > 2 ? fixedvalue(t_argv[2]) : mo->subsector->sector->floorheight + 41 * FRACUNIT;
  // 182 is about 65536 / 360, so fixed-point degrees become angle units: 1.0 gives 11927552, close
  // to DEGREE. The multiplication is unsigned so that it can wrap. The pitch is then clipped, and
  // the clipped value is both used and returned.
  int32_t pitch = t_argc > 3 ? static_cast<int32_t>(static_cast<uint32_t>(fixedvalue(t_argv[3])) * 182u) : 0;
  G_ClipAimingPitch(&pitch);
  script_camera.aiming = static_cast<Angle>(pitch);
  script_camera_on = 1;
  resultFixed(static_cast<Fixed>(pitch));
}

void SF_Clearcamera() {
  // The view is switched off before the check, so even a call that ends in an error leaves the
  // camera off.
  script_camera_on = 0;
  if (!script_camera.mo) {
    script_error("Clearcamera: called without setcamera.\n");
    return;
  }
  if (present(script_camera.mo)) script_camera.mo->angle = camera_savedangle;
  P_SetTarget(&script_camera.mo, nullptr);
}

void SF_Movecamera() {
  if (t_argc < 6) {
    script_error("movecamera: insufficient arguments to function\n");
    return;
  }
  MapObject* cam = present(MobjForSvalue(t_argv[0]));
  MapObject* target = present(MobjForSvalue(t_argv[1]));
  if (killscript || !cam || !target) return;
  const Fixed height = fixedvalue(t_argv[2]);
  const Fixed speed = fixedvalue(t_argv[3]);
  const Angle goal = realDegrees(t_argv[4]);
  Angle turn = realDegrees(t_argv[5]);
  const Angle a = cam->angle;
  // The top two bits of an angle are its quadrant, from 0 to 3. They decide which way round is
  // shorter, as d is a plain difference that ignores the wrap at zero.
  const uint32_t qa = a >> 30, qg = goal >> 30;
  const Angle d = a > goal ? a - goal : goal - a;
  int dir;
  const auto byOrder = [&] { return a < goal ? 1 : -1; };
  // Equal or neighbouring quadrants turn by plain order. Between the last and first the turn
  // passes through zero: from 350 to 10 degrees it goes up. For opposite quadrants d decides: from
  // 10 to 200 it is 190, more than half a circle, so the turn goes down.
  if (qa == qg || qa + 1 == qg || qg + 1 == qa) dir = byOrder();
  else if (qg == 0 && qa == 3) dir = 1;
  else if (qg == 3 && qa == 0) dir = -1;
  else if (d > 0x80000000u) dir = a < goal ? -1 : 1;
  else dir = byOrder();

  Fixed x = cam->x, y = cam->y, z = cam->z;
  int moved = 0;
  if (speed == 0) {
    turn = 0;
  } else {
    const Angle g = R_PointToAngle2(cam->x, cam->y, target->x, target->y);
    const Fixed dist = R_PointToDist2(cam->x, cam->y, target->x, target->y);
    const Fixed mx = T_FixedProduct(finecosine[g >> ANGLETOFINESHIFT], speed);
    const Fixed my = T_FixedProduct(finesine[g >> ANGLETOFINESHIFT], speed);
    const int64_t dz = static_cast<int64_t>(height) - cam->z;
    int64_t mz;
    if (dist != 0) {
      // Real arithmetic: the number of moves left may be below one.
      const double moves = static_cast<double>(dist) / speed;
      mz = moves > 0 ? static_cast<int64_t>(dz / std::max(moves, 1.0)) : dz;
      // A turn of 0 asks for one spread over the trip: 90 degrees with ten moves left is 9 per
      // call. For a negative speed the huge value makes the comparison with d fail, so the angle
      // jumps to its goal.
      if (turn == 0) {
        turn = moves <= 0 ? static_cast<Angle>(-256) : static_cast<Angle>(static_cast<uint64_t>(static_cast<int64_t>(d / std::max(moves, 1.0))));
      }
    } else {
      // Already above or below the target, so there is no distance to share the climb over and the
      // height changes by speed alone.
      mz = dz > 0 ? speed : -static_cast<int64_t>(speed);
    }
    const int64_t tx = static_cast<int64_t>(target->x) - cam->x, ty = static_cast<int64_t>(target->y) - cam->y;
    // Each axis takes its step only while that stays short of the target, and otherwise lands on
    // it exactly. With 8 units left a step of 10 is replaced by the target coordinate, so the
    // camera neither overshoots nor swings back and forth.
    if (std::llabs(mx) < std::llabs(tx) - 1) {
      x = cam->x + mx;
      moved = 1;
    } else {
      x = target->x;
    }
    if (std::llabs(my) < std::llabs(ty) - 1) {
      y = cam->y + my;
      moved = 1;
    } else {
      y = target->y;
    }
    if (std::llabs(mz) < std::llabs(dz) - 1) {
      z = static_cast<Fixed>(cam->z + mz);
      moved = 1;
    } else {
      z = height;
    }
  }
  if (d > turn) {
    cam->angle = dir > 0 ? cam->angle + turn : cam->angle - turn;
    moved = 1;
  } else {
    cam->angle = goal;
  }
  // P_TryMove relinks the object and can refuse the step. The angle has been changed by then, but
  // the height has not, so a refused move keeps the old z.
  if ((x != cam->x || y != cam->y) && !P_TryMove(cam, x, y, true)) {
    script_error("Illegal camera move\n");
    return;
  }
  // Moving across lines can set off specials, which may have removed the camera object.
  if (P_MobjRemoved(cam)) return;
  cam->z = z;
  // 1 while some step was still under way and 0 once everything has arrived, which lets a script
  // repeat the call until it gives 0.
  resultInt(moved);
}

void SF_Pointtoangle() {
  if (t_argc < 4) {
    script_error("%s", insufficient);
    return;
  }
  resultFixed(degreesOf(R_PointToAngle2(wholeUnits(t_argv[0]), wholeUnits(t_argv[1]), wholeUnits(t_argv[2]), wholeUnits(t_argv[3]))));
}

void SF_Pointtodist() {
  if (t_argc < 4) {
    script_error("%s", insufficient);
    return;
  }
  resultFixed(R_PointToDist2(wholeUnits(t_argv[0]), wholeUnits(t_argv[1]), wholeUnits(t_argv[2]), wholeUnits(t_argv[3])));
}

// ---- Heads-up display ----------------------------------------------------------

bool triggerIsDisplayed() {
  MapObject* mo = triggerObject();
  // Shows texts only where the trigger's player is on display; elsewhere the handlers using this
  // stay silent. That differs between machines in a network game, so nothing that affects play may
  // depend on it.
  return mo && mo->player && mo->player == &players[displayplayer[0]];
}

void SF_Tip() {
  // The second argument counts tics, as in SF_Timedtip: 53 is about a second and a half.
  if (triggerIsDisplayed()) HU_SetTip(joinedTexts(0).c_str(), 53);
}

void SF_Timedtip() {
  if (t_argc < 2) {
    script_error("Missing parameters.\n");
    return;
  }
  const int64_t hundredths = t_argv[0].type == svt_mobj ? 0 : intvalue(t_argv[0]);
  // 250 hundredths give 87 tics, the half being dropped. Negative times become 0.
  int64_t tics = hundredths * 35 / 100;
  if (tics > INT32_MAX) tics = INT32_MAX;
  if (tics < 0) tics = 0;
  if (triggerIsDisplayed()) HU_SetTip(joinedTexts(1).c_str(), static_cast<int>(tics));
}

void SF_Message() {
  if (triggerIsDisplayed()) CONS_Printf("%s\n", joinedTexts(0).c_str());
}

void SF_Playermsg() {
  if (t_argc < 1) {
    script_error("player not specified\n");
    return;
  }
  // Compares with the player being displayed, while SF_Playertip compares with the console's own
  // player; the two differ while someone else's view is shown.
  if (intvalue(t_argv[0]) == displayplayer[0]) CONS_Printf("%s\n", joinedTexts(1).c_str());
}

void SF_Playertip() {
  if (t_argc < 1) {
    script_error("player not specified\n");
    return;
  }
  if (intvalue(t_argv[0]) == consoleplayer[0]) HU_SetTip(joinedTexts(1).c_str(), 53);
}

// The lump of a picture argument; a script error when there is none.
int pictureLump(ScriptValue v) {
  char name[9];
  g_strlcpy(name, stringvalue(v), sizeof name);
  const int lump = W_CheckNumForName(name);
  // The negative lump number is returned after the report, so callers must stop on it before
  // passing it on.
  if (lump < 0) script_error("picture %s not found\n", name);
  return lump;
}

void SF_Newhupic() {
  if (t_argc != 3) {
    script_error("newhupic: invalid number of arguments\n");
    return;
  }
  const int lump = pictureLump(t_argv[0]);
  if (lump < 0) return;
  // The result is the handle that scripts give to the functions that delete, modify and show the
  // picture.
  resultInt(HU_GetQXPic(lump, intvalue(t_argv[1]), intvalue(t_argv[2])));
}

void SF_Deletehupic() {
  if (t_argc != 1) {
    script_error("deletehupic: Invalid number if arguments\n");
    return;
  }
  const int handle = intvalue(t_argv[0]);
  if (HU_DeleteQXPic(handle) == -1) script_error("deletehupic: Invalid sfpic handle: %i\n", handle);
}

void SF_Modifyhupic() {
  if (t_argc != 4) {
    script_error("modifyhupic: invalid number of arguments\n");
    return;
  }
  const int handle = intvalue(t_argv[0]);
  const int lump = pictureLump(t_argv[1]);
  if (lump < 0) return;
  if (HU_ModifyQXPic(handle, lump, intvalue(t_argv[2]), intvalue(t_argv[3])) == -1)
    script_error("modifyhypic: invalid sfpic handle %i\n", handle);
}

void SF_Sethupicdisplay() {
  if (t_argc != 2) {
    script_error("sethupicdisplay: invalud number of arguments\n");
    return;
  }
  const ScriptValue v = t_argv[1];
  bool shown;
  // Fixed numbers count as shown from 1.0 upward, so 0.5 hides the picture. For other numbers only
  // positive values show it, so -1 hides it.
  switch (v.type) {
    case svt_fixed: shown = v.value.f >= FRACUNIT; break;
    case svt_mobj: shown = v.value.mobj != nullptr; break;
    default: shown = intvalue(v) > 0; break;
  }
  const int handle = intvalue(t_argv[0]);
  if (HU_QXDisplay(handle, shown ? 1 : 0) == -1) script_error("sethupicdisplay: invalid pic handle %i\n", handle);
}

// ---- Sound and music -----------------------------------------------------------

bool soundName(int i) {
  // The sound handlers read value.s directly, which is valid only for a string, so they call this
  // first.
  if (t_argv[i].type == svt_string) return true;
  script_error("sound lump argument not a string!\n");
  return false;
}

void SF_Startsound() {
  if (t_argc < 2) {
    script_error("%s", insufficient);
    return;
  }
  if (!soundName(1)) return;
  MapObject* mo = present(MobjForSvalue(t_argv[0]));
  // A missing object must not reach the sound call, because a null origin is how
  // SF_Startambiantsound plays a sound that comes from nowhere in particular.
  if (mo) S_StartSoundName(mo, t_argv[1].value.s);
}

void SF_Startsectorsound() {
  if (t_argc < 2) {
    script_error("%s", insufficient);
    return;
  }
  if (!soundName(1)) return;
  // When no sector has the tag, taggedSectors has made the report and the loop has nothing to do.
  for (Sector* s : taggedSectors()) S_StartSoundName(&s->soundorg, t_argv[1].value.s);
}

void SF_Startambiantsound() {
  if (t_argc != 1) {
    script_error("%s", insufficient);
    return;
  }
  if (soundName(0)) S_StartSoundName(nullptr, t_argv[0].value.s);
}

void SF_Changemusic() {
  if (t_argc < 1) {
    script_error("need new music name\n");
    return;
  }
  if (t_argv[0].type != svt_string) {
    script_error("incorrect argument to function\n");
    return;
  }
  char lump[16];
  // Music lumps carry the prefix D_, which is added only for this check; the music call receives
  // the bare name. Two characters of prefix, eight of name and the terminator fit the buffer.
  g_snprintf(lump, sizeof lump, "D_%.8s", t_argv[0].value.s);
  if (W_CheckNumForName(lump) < 0) {
    script_error("music %s not found\n", lump);
    return;
  }
  S_ChangeMusicName(t_argv[0].value.s, 1);
}

// ---- Mathematics -------------------------------------------------------------

bool mathArguments(int n) {
  if (t_argc == n) return true;
  script_error("invalid number of arguments\n");
  return false;
}

double realArg(int i) { return fixedvalue(t_argv[i]) / 65536.0; }

void SF_Max() {
  if (mathArguments(2)) resultFixed(std::max(fixedvalue(t_argv[0]), fixedvalue(t_argv[1])));
}
void SF_Min() {
  if (mathArguments(2)) resultFixed(std::min(fixedvalue(t_argv[0]), fixedvalue(t_argv[1])));
}
void SF_Abs() {
  if (!mathArguments(1)) return;
  const Fixed f = fixedvalue(t_argv[0]);
  // The magnitude of -32768.0 does not fit: it stays 0x80000000.
  resultFixed(f < 0 && f != MININT ? -f : f);
}

// Angles are in radians, as the library functions take them. A result outside the domain, such as
// the square root of -1, becomes 0x80000000 in mathResult. One too large for 16 bits wraps:
// exp(11) is about 59874.14 and comes out near -5661.86.
void unary(double (*fn)(double)) {
  if (mathArguments(1)) resultFixed(mathResult(fn(realArg(0))));
}

void SF_Sin() { unary(std::sin); }
void SF_Cos() { unary(std::cos); }
void SF_Tan() { unary(std::tan); }
void SF_Asin() { unary(std::asin); }
void SF_Acos() { unary(std::acos); }
void SF_Atan() { unary(std::atan); }
void SF_Exp() { unary(std::exp); }
void SF_Log() { unary(std::log); }
void SF_Sqrt() { unary(std::sqrt); }
void SF_Floor() {
  // Clearing the fraction bits of a two's complement number rounds toward minus infinity: -1.25 is
  // 0xFFFEC000 and becomes 0xFFFE0000, which is -2.0.
  if (mathArguments(1)) resultFixed(static_cast<Fixed>(static_cast<uint32_t>(fixedvalue(t_argv[0])) & 0xFFFF0000u));
}
void SF_Pow() {
  if (mathArguments(2)) resultFixed(mathResult(std::pow(realArg(0), realArg(1))));
}

struct Builtin {
  const char* name;
  ScriptHandler handler;
};

// Maps the names used in scripts to handlers; a new function needs a row here to be callable.
// Several handlers appear under two names, such as pushobj and pushthing, so a change to one of
// them affects both. The wait and script-starting handlers are defined outside this table's file.
const Builtin builtins[] = {
    {"break", SF_Break},
    {"continue", SF_Continue},
    {"return", SF_Return},
    {"goto", SF_Goto},
    {"include", SF_Include},
    {"print", SF_Print},
    {"rnd", SF_Rnd},
    {"prnd", SF_Prnd},
    {"input", SF_Input},
    {"beep", SF_Beep},
    {"clock", SF_Clock},
    {"wait", SF_Wait},
    {"tagwait", SF_TagWait},
    {"scriptwait", SF_ScriptWait},
    {"startscript", SF_StartScript},
    {"scriptrunning", SF_ScriptRunning},
    {"startskill", SF_Startskill},
    {"exitlevel", SF_Exitlevel},
    {"tip", SF_Tip},
    {"timedtip", SF_Timedtip},
    {"message", SF_Message},
    {"gameskill", SF_Gameskill},
    {"gamemode", SF_Gamemode},
    {"playermsg", SF_Playermsg},
    {"playertip", SF_Playertip},
    {"playeringame", SF_Playeringame},
    {"playername", SF_Playername},
    {"playeraddfrag", SF_Playeraddfrag},
    {"playerobj", SF_Playerobj},
    {"isobjplayer", SF_Isobjplayer},
    {"isplayerobj", SF_Isobjplayer},
    {"skincolor", SF_Skincolor},
    {"playerkeys", SF_Playerkeys},
    {"playerammo", SF_Playerammo},
    {"maxplayerammo", SF_Maxplayerammo},
    {"playerweapon", SF_Playerweapon},
    {"playerselwep", SF_Playerselwep},
    {"spawn", SF_Spawn},
    {"spawnexplosion", SF_Spawnexplosion},
    {"radiusattack", SF_Radiusattack},
    {"kill", SF_Kill},
    {"removeobj", SF_Removeobj},
    {"objx", SF_Objx},
    {"objy", SF_Objy},
    {"objz", SF_Objz},
    {"testlocation", SF_Testlocation},
    {"teleport", SF_Teleport},
    {"silentteleport", SF_Silentteleport},
    {"damageobj", SF_Damageobj},
    {"healobj", SF_Healobj},
    {"player", SF_Player},
    {"objsector", SF_Objsector},
    {"objflag", SF_Objflag},
    {"pushobj", SF_Pushobj},
    {"pushthing", SF_Pushobj},
    {"objangle", SF_Objangle},
    {"objhealth", SF_Objhealth},
    {"objdead", SF_Objdead},
    {"objreactiontime", SF_Objreactiontime},
    {"reactiontime", SF_Objreactiontime},
    {"objtarget", SF_Objtarget},
    {"objmomx", SF_Objmomx},
    {"objmomy", SF_Objmomy},
    {"objmomz", SF_Objmomz},
    {"spawnmissile", SF_Spawnmissile},
    {"mapthings", SF_Mapthings},
    {"objtype", SF_Objtype},
    {"mapthingnumexist", SF_Mapthingnumexist},
    {"objstate", SF_Objstate},
    {"resurrect", SF_Resurrect},
    {"lineattack", SF_Lineattack},
    {"setobjposition", SF_Setobjposition},
    {"floorheight", SF_Floorheight},
    {"floortext", SF_Floortext},
    {"floortexture", SF_Floortext},
    {"movefloor", SF_Movefloor},
    {"ceilheight", SF_Ceilheight},
    {"ceilingheight", SF_Ceilheight},
    {"moveceil", SF_Moveceil},
    {"moveceiling", SF_Moveceil},
    {"ceiltext", SF_Ceiltext},
    {"ceilingtexture", SF_Ceiltext},
    {"lightlevel", SF_Lightlevel},
    {"fadelight", SF_Fadelight},
    {"colormap", SF_Colormap},
    {"opendoor", SF_Opendoor},
    {"closedoor", SF_Closedoor},
    {"setcamera", SF_Setcamera},
    {"clearcamera", SF_Clearcamera},
    {"movecamera", SF_Movecamera},
    {"startsound", SF_Startsound},
    {"startsectorsound", SF_Startsectorsound},
    {"startambiantsound", SF_Startambiantsound},
    {"ambientsound", SF_Startambiantsound},
    {"changemusic", SF_Changemusic},
    {"changehublevel", SF_Changehublevel},
    {"playdemo", SF_Playdemo},
    {"runcommand", SF_Runcommand},
    {"checkcvar", SF_Checkcvar},
    {"setlinetexture", SF_Setlinetexture},
    {"linetrigger", SF_Linetrigger},
    {"lineflag", SF_Lineflag},
    {"pointtoangle", SF_Pointtoangle},
    {"pointtodist", SF_Pointtodist},
    {"max", SF_Max},
    {"min", SF_Min},
    {"abs", SF_Abs},
    {"sin", SF_Sin},
    {"cos", SF_Cos},
    {"tan", SF_Tan},
    {"asin", SF_Asin},
    {"acos", SF_Acos},
    {"atan", SF_Atan},
    {"exp", SF_Exp},
    {"log", SF_Log},
    {"sqrt", SF_Sqrt},
    {"floor", SF_Floor},
    {"pow", SF_Pow},
    {"newhupic", SF_Newhupic},
    {"createpic", SF_Newhupic},
    {"deletehupic", SF_Deletehupic},
    {"modifyhupic", SF_Modifyhupic},
    {"modifypic", SF_Modifyhupic},
    {"sethupicdisplay", SF_Sethupicdisplay},
    {"setpicvisible", SF_Sethupicdisplay},
};

}  // namespace

// Binds the variables to the game's own integers by address, so scripts see current values. The
// two player numbers get a limit of MAXPLAYERS because they serve as slots in the player array.
// fov and zoom are two names for one value.
void init_functions() {
  ScriptVariable* v = add_game_int("consoleplayer", &consoleplayer[0]);
  v->limit = MAXPLAYERS;
  v = add_game_int("displayplayer", &displayplayer[0]);
  v->limit = MAXPLAYERS;
  add_game_int("fov", &fov);
  add_game_int("zoom", &fov);
  add_game_mobj("trigger", &trigger_obj);
  for (const Builtin& b : builtins) new_function(b.name, b.handler);
}
