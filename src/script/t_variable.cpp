/*
 * Keeps script variables in hashed chains, one table per scope, and converts between the kinds of
 * value that scripts compute with. Reads go through getvariablevalue and writes through
 * setvariablevalue, which converts the incoming value to the variable's own kind; an assignment
 * changes the kind only of a svt_const variable. Lookups start at current_script and climb the
 * parent links. init_variables empties the global and hub tables, so it has to run before
 * built-ins are added. Level labels come from shared blocks and cannot be freed singly, which is
 * why clearing a scope stops at labels.
 */
#include "script/t_variable.h"

#include <glib.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "core/z_zone.h"
#include "play/p_mobj.h"
#include "render/r_defs.h"
#include "script/t_parse.h"

Script global_script;
Script hub_script;
Script levelscript;

const ScriptValue nullvar = intScriptValue(0);

int32_t fov = 90;

// ---- Conversions -------------------------------------------------------------

namespace {

// Keeps the low 32 bits by going through unsigned types: INT64_MAX becomes -1 and INT64_MIN
// becomes 0.
int32_t wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// The leading decimal integer of a text; digits beyond 32 bits wrap.
int32_t leadingInt(const char* s) {
  if (!s) return 0;
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
  bool negative = false;
  // The sign is consumed whichever it is, and only one is accepted: "+-5" reads as 0.
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  uint32_t n = 0;
  while (*s >= '0' && *s <= '9') n = n * 10u + static_cast<uint32_t>(*s++ - '0');
  // Unsigned arithmetic makes overflow wrap instead of being undefined: "4294967297" gives 1.
  return static_cast<int32_t>(negative ? 0u - n : n);
}

}  // namespace

// A real number as 16.16, truncated toward zero; out of range values wrap
// from their 64-bit integer part (beyond that they are clamped first).
Fixed T_FixedFromDouble(double d) {
  if (std::isnan(d)) return 0;
  d *= 65536.0;
  // Converting a double beyond the 64-bit range is undefined, so the limits are caught just below
  // 2^63. Huge positive numbers end as -1, huge negative ones as 0.
  if (d >= 9.2e18) return wrap32(INT64_MAX);
  if (d <= -9.2e18) return wrap32(INT64_MIN);
  return wrap32(static_cast<int64_t>(d));
}

int32_t intvalue(ScriptValue v) {
  switch (v.type) {
    case svt_string: return leadingInt(v.value.s);
    case svt_int: return v.value.i;
    // Division truncates toward zero: -1.5, stored as -98304, gives -1, where a right shift would
    // give -2.
    case svt_fixed: return v.value.f / FRACUNIT;
    case svt_mobj: return v.value.mobj ? 1 : 0;
    case svt_const: return 0;
    default: return 0;  // functions and labels: their payload is no number
  }
}

Fixed fixedvalue(ScriptValue v) {
  switch (v.type) {
    case svt_string: return v.value.s ? T_FixedFromDouble(g_ascii_strtod(v.value.s, nullptr)) : 0;
    case svt_fixed: return v.value.f;
    case svt_mobj: return v.value.mobj ? FRACUNIT : 0;
    // Integers outside -32768 to 32767 wrap: 32768 turns into -32768.0.
    case svt_int: return static_cast<Fixed>(static_cast<uint32_t>(v.value.i) << 16);
    default: return 0;
  }
}

bool truthvalue(ScriptValue v) {
  switch (v.type) {
    case svt_string: return intvalue(v) != 0;
    // Only the integer part counts, matching intvalue: 0.5 (32768) is false, -1.0 is true.
    case svt_fixed: return v.value.f >= FRACUNIT || v.value.f <= -FRACUNIT;
    case svt_mobj: return v.value.mobj != nullptr;
    case svt_function: return v.value.handler != nullptr;
    case svt_label: return v.value.label != nullptr;
    default: return v.value.i != 0;
  }
}

// Numbers are written into one static buffer, so the next numeric conversion overwrites the text;
// copy it to keep it. String values return their own pointer instead.
const char* stringvalue(ScriptValue v) {
  static char buffer[256];
  switch (v.type) {
    case svt_string: return v.value.s ? v.value.s : "";
    case svt_fixed: return g_ascii_formatd(buffer, sizeof buffer, "%g", v.value.f / 65536.0);
    case svt_mobj: return "map object";
    case svt_int: g_snprintf(buffer, sizeof buffer, "%i", v.value.i); return buffer;
    default: g_snprintf(buffer, sizeof buffer, "%i", intvalue(v)); return buffer;
  }
}

// An object value whose object was removed gives NULL quietly. Other kinds are read as an index
// into mapthings, and an index without a live object is a script error.
MapObject* MobjForSvalue(ScriptValue v) {
  if (v.type == svt_mobj) return v.value.mobj && !P_MobjRemoved(v.value.mobj) ? v.value.mobj : nullptr;
  const int32_t n = intvalue(v);
  if (n >= 0 && n < nummapthings && mapthings && mapthings[n].mobj && !P_MobjRemoved(mapthings[n].mobj))
    return mapthings[n].mobj;
  script_error("no levelthing %i\n", n);
  return nullptr;
}

// ---- Level memory ------------------------------------------------------------

namespace {

constexpr size_t ARENACHUNK = 65536;
uint8_t* arenanext;
size_t arenaleft;

}  // namespace

void* T_LevelAlloc(size_t size) {
  size = (size + 15) & ~static_cast<size_t>(15);
  // A request above 16384 bytes gets a block of its own, so switching to a new chunk abandons less
  // than 16384 bytes of the old one.
  if (size > ARENACHUNK / 4) return Z_Malloc(size, PU_LEVEL, nullptr);
  if (size > arenaleft) {
    arenanext = static_cast<uint8_t*>(Z_Malloc(ARENACHUNK, PU_LEVEL, nullptr));
    arenaleft = ARENACHUNK;
  }
  void* p = arenanext;
  arenanext += size;
  arenaleft -= size;
  return p;  // zone memory is handed out zeroed
}

// Has to accompany the release of level memory, or the next small T_LevelAlloc would carve from a
// freed block.
void T_ResetLevelAlloc() {
  arenanext = nullptr;
  arenaleft = 0;
}

// ---- Variables ---------------------------------------------------------------

int variable_hash(const char* name) {
  int sum = 0;
  for (int i = 0; i < 4 && name[i]; ++i) sum += static_cast<signed char>(name[i]);
  // The mask needs VARIABLESLOTS to be a power of two. "fov" sums to 331 and lands in slot 11;
  // "door1" and "door2" share a slot because the fifth byte is not read.
  return sum & (VARIABLESLOTS - 1);
}

namespace {

uint32_t tagOf(const Script* script) { return script == &global_script || script == &hub_script ? PU_STATIC : PU_LEVEL; }

char* newStringBuffer(uint32_t tag) { return static_cast<char*>(Z_Malloc(VARSTRINGSIZE, tag, nullptr)); }

void copyText(char* buffer, const char* text) { g_strlcpy(buffer, text ? text : "", VARSTRINGSIZE); }

}  // namespace

// Adds the record at the head of its chain without looking for an equal name, so a newer variable
// hides an older one of the same scope. Fields not set here rely on zeroed zone memory.
ScriptVariable* new_variable(Script* script, const char* name, int32_t type) {
  const uint32_t tag = tagOf(script);
  // Labels are never freed on their own: they live with the level.
  const bool arena = type == svt_label && tag == PU_LEVEL;
  const size_t len = std::strlen(name);
  auto* v = static_cast<ScriptVariable*>(arena ? T_LevelAlloc(sizeof(ScriptVariable)) : Z_Malloc(sizeof(ScriptVariable), tag, nullptr));
  v->name = static_cast<char*>(arena ? T_LevelAlloc(len + 1) : Z_Malloc(len + 1, tag, nullptr));
  std::memcpy(v->name, name, len + 1);
  v->type = type;
  if (type == svt_string) v->value.s = newStringBuffer(tag);
  const int h = variable_hash(name);
  v->next = script->variables[h];
  script->variables[h] = v;
  return v;
}

ScriptVariable* variableforname(Script* script, const char* name) {
  for (ScriptVariable* v = script->variables[variable_hash(name)]; v; v = v->next)
    if (!std::strcmp(v->name, name)) return v;
  return nullptr;
}

ScriptVariable* find_variable(const char* name) {
  for (Script* s = current_script; s; s = s->parent)
    if (ScriptVariable* v = variableforname(s, name)) return v;
  return nullptr;
}

namespace {

MapObject* present(MapObject* mo) { return mo && !P_MobjRemoved(mo) ? mo : nullptr; }

}  // namespace

// A string result points into the variable's own buffer, so a later assignment to the variable
// changes it too. Removed objects read as NULL.
ScriptValue getvariablevalue(const ScriptVariable* v) {
  if (!v) return nullvar;
  ScriptValue r;
  switch (v->type) {
    case svt_string: return stringScriptValue(v->value.s);
    case svt_fixed: return fixedScriptValue(v->value.fixed);
    case svt_mobj: return mobjScriptValue(present(v->value.mobj));
    case svt_pInt: return intScriptValue(*v->value.pI);
    case svt_pFixed: return fixedScriptValue(*v->value.pFixed);
    case svt_pString: return stringScriptValue(*v->value.pS ? *v->value.pS : "");
    case svt_pMobj: return mobjScriptValue(present(*v->value.pMobj));
    case svt_function:
      r.type = svt_function;
      r.value.handler = v->value.handler;
      return r;
    case svt_label:
      r.type = svt_label;
      r.value.label = v->value.label;
      return r;
    case svt_const: return ScriptValue{svt_const, {nullptr}};
    default: return intScriptValue(v->value.i);
  }
}

void setvariablevalue(ScriptVariable* v, ScriptValue value) {
  if (killscript || !v) return;
  if (v->type == svt_const) {
    if (value.type == svt_function || value.type == svt_label) {
      script_error("a const cannot take a function or label\n");
      return;
    }
    if (value.type == svt_const) return;
    // The const takes the kind of its first value and then goes through the ordinary assignment
    // below; from then on it converts like any other variable.
    v->type = value.type;
    v->value.i = 0;
    if (v->type == svt_string) {
      // The scope of the variable decides the buffer's life.
      const Script* scope = nullptr;
      // Compares addresses, not names, because several scopes may hold the same name.
      for (Script* s : {&global_script, &hub_script})
        for (ScriptVariable* x = s->variables[variable_hash(v->name)]; x; x = x->next)
          if (x == v) scope = s;
      v->value.s = newStringBuffer(scope ? PU_STATIC : PU_LEVEL);
    }
  }
  switch (v->type) {
    case svt_string: copyText(v->value.s, stringvalue(value)); break;
    case svt_int: v->value.i = intvalue(value); break;
    case svt_fixed: v->value.fixed = fixedvalue(value); break;
    case svt_mobj: {
      MapObject* mo = MobjForSvalue(value);
      // The conversion may have raised a script error; the old target then stays.
      if (!killscript) P_SetTarget(&v->value.mobj, mo);
      break;
    }
    case svt_function: script_error("attempt to set function to a value\n"); break;
    case svt_label: break;
    case svt_pInt: {
      const int32_t n = intvalue(value);
      // With a limit of 4 the values 0 to 3 are accepted; on refusal the engine's integer is
      // unchanged.
      if (v->limit > 0 && (n < 0 || n >= v->limit)) {
        script_error("%s must be 0 to %i\n", v->name, v->limit - 1);
        return;
      }
      *v->value.pI = n;
      break;
    }
    case svt_pFixed: *v->value.pFixed = fixedvalue(value); break;
    case svt_pString: {
      // Copied before the old text is freed, since the value may be that very text, as when a
      // variable is assigned to itself.
      char* copy = g_strdup(stringvalue(value));
      g_free(*v->value.pS);
      *v->value.pS = copy;
      break;
    }
    case svt_pMobj: {
      MapObject* mo = MobjForSvalue(value);
      if (!killscript) P_SetTarget(v->value.pMobj, mo);
      break;
    }
    default: break;
  }
}

ScriptVariable* first_label(ScriptVariable* chain) {
  while (chain && chain->type != svt_label) chain = chain->next;
  return chain;
}

// The successor is read before its record is freed. Object references are dropped through
// P_SetTarget to keep the counts right, while engine storage behind pointer kinds is left alone.
void free_variables(ScriptVariable* first, const ScriptVariable* stop) {
  while (first && first != stop) {
    ScriptVariable* next = first->next;
    if (first->type == svt_string) Z_Free(first->value.s);
    if (first->type == svt_mobj) P_SetTarget(&first->value.mobj, nullptr);
    Z_Free(first->name);
    Z_Free(first);
    first = next;
  }
}

// In a chain x, y, label, z this frees x and y and makes the label the head; z stays behind it.
void clear_variables(Script* script) {
  for (ScriptVariable*& head : script->variables) {
    ScriptVariable* label = first_label(head);
    free_variables(head, label);
    head = label;
  }
}

namespace {

ScriptVariable* engineVariable(const char* name, int32_t type, void* pointer) {
  ScriptVariable* v = new_variable(&global_script, name, type);
  // The union members share their storage, so writing pI also sets pFixed, pS or pMobj.
  v->value.pI = static_cast<int32_t*>(pointer);
  return v;
}

}  // namespace

ScriptVariable* add_game_int(const char* name, int32_t* pointer) { return engineVariable(name, svt_pInt, pointer); }
ScriptVariable* add_game_fixed(const char* name, Fixed* pointer) { return engineVariable(name, svt_pFixed, pointer); }
// The slot must hold NULL or text that g_free can release, because assignments free the old text.
ScriptVariable* add_game_string(const char* name, char** pointer) { return engineVariable(name, svt_pString, pointer); }
ScriptVariable* add_game_mobj(const char* name, MapObject** pointer) { return engineVariable(name, svt_pMobj, pointer); }

ScriptVariable* new_function(const char* name, ScriptHandler handler) {
  ScriptVariable* v = new_variable(&global_script, name, svt_function);
  v->value.handler = handler;
  return v;
}

void init_variables() {
  global_script.parent = nullptr;
  hub_script.parent = &global_script;
  for (ScriptVariable*& head : global_script.variables) head = nullptr;
  for (ScriptVariable*& head : hub_script.variables) head = nullptr;
}

// No stop is given, so labels go too: in this scope they were allocated one by one.
void T_ClearHubScript() {
  for (ScriptVariable*& head : hub_script.variables) {
    free_variables(head, nullptr);
    head = nullptr;
  }
}

void T_ForgetHubObjects() {
  for (ScriptVariable* head : hub_script.variables)
    for (ScriptVariable* v = head; v; v = v->next)
      if (v->type == svt_mobj) v->value.mobj = nullptr;
}
