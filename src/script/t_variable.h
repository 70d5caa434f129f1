// Script values, variables and scopes: the typed values scripts compute
// with, their conversions, the variable records, the chained scopes (built-ins,
// hub, level script, child scripts) and the lookup of a name through them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/vantor.h"

struct MapObject;
struct ScriptSection;

// Value kinds.
enum : int32_t {
  svt_string = 0,
  svt_int = 1,
  svt_fixed = 2,
  svt_mobj = 3,
  svt_function = 4,
  svt_label = 5,
  svt_const = 6,
  // Variable kinds that read and write an engine value through a pointer.
  svt_pInt = 7,
  svt_pFixed = 8,
  svt_pString = 9,
  svt_pMobj = 10,
};

using ScriptHandler = void (*)();

// A value of an expression. String payloads are not owned by the value; an
// object payload is valid for the statement that produced it.
struct ScriptValue {
  int32_t type;
  union {
    const char* s;
    int32_t i;
    Fixed f;
    MapObject* mobj;
    ScriptHandler handler;
    const char* label;
  } value;
};

struct ScriptVariable {
  char* name;
  int32_t type;
  union {
    char* s;  // own buffer of VARSTRINGSIZE bytes
    int32_t i;
    Fixed fixed;
    MapObject* mobj;  // counted (P_SetTarget)
    ScriptHandler handler;
    char* label;
    int32_t* pI;
    Fixed* pFixed;
    char** pS;
    MapObject** pMobj;  // the engine slot is counted too
  } value;
  // Engine ints that take a bounded value (player slots): 0 means unbounded,
  // otherwise assignments must lie in 0 .. limit - 1.
  int32_t limit;
  ScriptVariable* next;
};

constexpr int VARIABLESLOTS = 16;
constexpr int SECTIONSLOTS = 17;
constexpr int MAXSCRIPTS = 256;
constexpr int VARSTRINGSIZE = 256;

// One scope, and for the level script and its children also the code.
struct Script {
  char* data;
  int32_t scriptnum;  // -1 for the level script, 0-255 for a child
  int32_t len;
  // Sections hashed by the offset of their opening brace, and again by that
  // of their closing one; `sectionslots` chains each (sized to the text).
  ScriptSection** sections;
  ScriptSection** sectionends;
  int32_t sectionslots;
  ScriptVariable* variables[VARIABLESLOTS];
  Script* parent;
  Script* children[MAXSCRIPTS];
  MapObject* trigger;  // counted
  int32_t lastiftrue;
  const char* source;  // children: where the declaring text held the body
};

extern Script global_script;
extern Script hub_script;
extern Script levelscript;

extern const ScriptValue nullvar;

// The 256-byte buffer of number-to-text conversions.
const char* stringvalue(ScriptValue v);
int32_t intvalue(ScriptValue v);
Fixed fixedvalue(ScriptValue v);
bool truthvalue(ScriptValue v);
// A real number as 16.16 truncated toward zero, wrapping explicitly.
Fixed T_FixedFromDouble(double d);
MapObject* MobjForSvalue(ScriptValue v);

inline ScriptValue intScriptValue(int32_t i) {
  ScriptValue v;
  v.type = svt_int;
  v.value.i = i;
  return v;
}
inline ScriptValue fixedScriptValue(Fixed f) {
  ScriptValue v;
  v.type = svt_fixed;
  v.value.f = f;
  return v;
}
inline ScriptValue stringScriptValue(const char* s) {
  ScriptValue v;
  v.type = svt_string;
  v.value.s = s;
  return v;
}
inline ScriptValue mobjScriptValue(MapObject* mo) {
  ScriptValue v;
  v.type = svt_mobj;
  v.value.mobj = mo;
  return v;
}

// Hash of a name: its first four bytes summed as signed bytes, the sum & 15
// (never a negative chain).
int variable_hash(const char* name);

ScriptVariable* new_variable(Script* script, const char* name, int32_t type);
ScriptVariable* variableforname(Script* script, const char* name);
ScriptVariable* find_variable(const char* name);
ScriptValue getvariablevalue(const ScriptVariable* variable);
void setvariablevalue(ScriptVariable* variable, ScriptValue value);
// Cuts every chain of the script back to its first label and frees the
// records cut off.
void clear_variables(Script* script);
// Frees a chain of variables from `first` up to (not including) `stop`.
void free_variables(ScriptVariable* first, const ScriptVariable* stop);
// The first label of a chain, or NULL.
ScriptVariable* first_label(ScriptVariable* chain);

ScriptVariable* add_game_int(const char* name, int32_t* pointer);
ScriptVariable* add_game_fixed(const char* name, Fixed* pointer);
ScriptVariable* add_game_string(const char* name, char** pointer);
ScriptVariable* add_game_mobj(const char* name, MapObject** pointer);
ScriptVariable* new_function(const char* name, ScriptHandler handler);

void init_variables();
void T_ClearHubScript();
// Object values of the hub scope let go of their objects without counting:
// the level that held them is gone.
void T_ForgetHubObjects();

// Zeroed level memory for script records that live until the level ends
// (sections, labels, child scripts), carved from large zone blocks so that a
// text with very many of them does not make as many zone blocks.
void* T_LevelAlloc(size_t size);
// Forgets the blocks (the level memory they were in is gone).
void T_ResetLevelAlloc();

// Integer that "fov" and "zoom" stand for.
extern int32_t fov;
