/*
 * Evaluates the operators of script expressions. The table pairs each operator's text with a
 * handler, and a handler gets the token range start to stop with the operator at index n. It
 * evaluates the tokens on either side through evaluate_expression, left side first, and combines
 * the two results; assignment and the step operators instead look a variable up by its token.
 * Handlers share the token array and the killscript flag, which several test after evaluating
 * their operands. Integer and fixed-point sums are done unsigned so that overflow wraps.
 */
#include "script/t_operator.h"

#include <glib.h>

#include <cstring>

#include "script/t_parse.h"

// The initializers must match num_operators: one too many does not compile, one too few leaves a
// zeroed entry at the end.
const ScriptOperator operators[num_operators] = {
    {"=", OPequals, 1},
    {"||", OPor, 0},
    {"&&", OPand, 0},
    {"|", OPor_bin, 0},
    {"&", OPand_bin, 0},
    {"==", OPcmp, 0},
    {"!=", OPnotcmp, 0},
    {"<", OPlessthan, 0},
    {">", OPgreaterthan, 0},
    {"<=", OPlessthanorequal, 0},
    {">=", OPgreaterthanorequal, 0},
    {"+", OPplus, 0},
    {"-", OPminus, 0},
    {"*", OPmultiply, 0},
    {"/", OPdivide, 0},
    {"%", OPremainder, 0},
    {"!", OPnot, 0},
    {"++", OPincrement, 0},
    {"--", OPdecrement, 0},
    {".", OPstructure, 0},
};

namespace {

// With the operator at start this range is empty, so a handler that allows a prefix form must test
// for that first.
ScriptValue left(int start, int n) { return evaluate_expression(start, n - 1); }
ScriptValue right(int n, int stop) { return evaluate_expression(n + 1, stop); }
ScriptValue boolean(bool b) { return intScriptValue(b ? 1 : 0); }
int32_t wrapInt(uint32_t v) { return static_cast<int32_t>(v); }

}  // namespace

// Works on magnitudes and restores the sign afterwards, so the result truncates toward zero and
// the most negative value is negated without signed overflow. For -1.5 * 0.5, 98304 * 32768 >> 16
// gives 49152, returned as -49152, or -0.75.
Fixed T_FixedProduct(Fixed a, Fixed b) {
  const uint32_t ma = a < 0 ? 0u - static_cast<uint32_t>(a) : static_cast<uint32_t>(a);
  const uint32_t mb = b < 0 ? 0u - static_cast<uint32_t>(b) : static_cast<uint32_t>(b);
  const uint32_t r = static_cast<uint32_t>((static_cast<uint64_t>(ma) * mb) >> 16);
  return wrapInt((a < 0) != (b < 0) ? 0u - r : r);
}

// The target is looked up first, so with an unknown name the right side is never evaluated. The
// result is the right side's value as evaluated, not read back from the variable.
ScriptValue OPequals(int start, int n, int stop) {
  ScriptVariable* var = find_variable(tokens[start]);
  if (!var) {
    script_error("unknown variable '%s'\n", tokens[start]);
    return nullvar;
  }
  const ScriptValue value = right(n, stop);
  setvariablevalue(var, value);
  return value;
}

// Short-circuits: when the left side is true the right side is not evaluated, so its assignments
// and calls do not happen. The result is 1 or 0, not the operand.
ScriptValue OPor(int start, int n, int stop) {
  if (truthvalue(left(start, n))) return intScriptValue(1);
  return boolean(truthvalue(right(n, stop)));
}

ScriptValue OPand(int start, int n, int stop) {
  if (!truthvalue(left(start, n))) return intScriptValue(0);
  return boolean(truthvalue(right(n, stop)));
}

ScriptValue OPor_bin(int start, int n, int stop) {
  // Held in a local to fix the order, since C++ does not say which operand of | is evaluated
  // first.
  const int32_t l = intvalue(left(start, n));
  return intScriptValue(l | intvalue(right(n, stop)));
}

ScriptValue OPand_bin(int start, int n, int stop) {
  const int32_t l = intvalue(left(start, n));
  return intScriptValue(l & intvalue(right(n, stop)));
}

ScriptValue OPcmp(int start, int n, int stop) {
  const ScriptValue l = left(start, n);
  const ScriptValue r = right(n, stop);
  // An operand may have stopped the script, so its value is not inspected.
  if (killscript) return nullvar;
  // The order of these tests picks the comparison: text only if both are strings, then
  // fixed-point, then object, then integer. An integer 1 against a fixed 1.0 compares 65536 with
  // 65536 and is equal.
  if (l.type == svt_string && r.type == svt_string) return boolean(!std::strcmp(l.value.s, r.value.s));
  if (l.type == svt_fixed) return boolean(l.value.f == fixedvalue(r));
  if (r.type == svt_fixed) return boolean(fixedvalue(l) == r.value.f);
  if (l.type == svt_mobj) {
    if (r.type == svt_mobj) return boolean(l.value.mobj == r.value.mobj);
    return boolean(l.value.mobj == MobjForSvalue(r));
  }
  if (r.type == svt_mobj) return boolean(r.value.mobj == MobjForSvalue(l));
  return boolean(intvalue(l) == intvalue(r));
}

ScriptValue OPnotcmp(int start, int n, int stop) {
  const ScriptValue eq = OPcmp(start, n, stop);
  // Relies on OPcmp giving exactly 0 or 1.
  return intScriptValue(1 - eq.value.i);
}

ScriptValue OPlessthan(int start, int n, int stop) {
  const ScriptValue l = left(start, n), r = right(n, stop);
  if (l.type == svt_fixed || r.type == svt_fixed) return boolean(fixedvalue(l) < fixedvalue(r));
  return boolean(intvalue(l) < intvalue(r));
}

ScriptValue OPgreaterthan(int start, int n, int stop) {
  const ScriptValue l = left(start, n), r = right(n, stop);
  if (l.type == svt_fixed || r.type == svt_fixed) return boolean(fixedvalue(l) > fixedvalue(r));
  return boolean(intvalue(l) > intvalue(r));
}

ScriptValue OPlessthanorequal(int start, int n, int stop) {
  const ScriptValue l = left(start, n), r = right(n, stop);
  return boolean(intvalue(l) <= intvalue(r));
}

ScriptValue OPgreaterthanorequal(int start, int n, int stop) {
  const ScriptValue l = left(start, n), r = right(n, stop);
  return boolean(intvalue(l) >= intvalue(r));
}

// The left operand decides: a string there joins the right side on as text, while a string on the
// right of a number is added numerically.
ScriptValue OPplus(int start, int n, int stop) {
  const ScriptValue l = left(start, n), r = right(n, stop);
  if (killscript) return nullvar;
  if (l.type == svt_string) {
    const char* a = l.value.s ? l.value.s : "";
    char number[64];
    const char* b;
    if (r.type == svt_string) {
      b = r.value.s ? r.value.s : "";
    } else if (r.type == svt_fixed) {
      // Always writes a point as the decimal separator, whatever the locale; 1.5 becomes "1.5000".
      g_ascii_formatd(number, sizeof number, "%.4f", r.value.f / 65536.0);
      b = number;
    } else {
      g_snprintf(number, sizeof number, "%i", r.type == svt_mobj ? (r.value.mobj ? 1 : 0) : intvalue(r));
      b = number;
    }
    const size_t la = std::strlen(a), lb = std::strlen(b);
    // The result needs storage that outlives this call, as number is on the stack.
    char* joined = T_TempString(la + lb + 1);
    std::memcpy(joined, a, la);
    std::memcpy(joined + la, b, lb + 1);
    return stringScriptValue(joined);
  }
  if (l.type == svt_fixed || r.type == svt_fixed)
    return fixedScriptValue(wrapInt(static_cast<uint32_t>(fixedvalue(l)) + static_cast<uint32_t>(fixedvalue(r))));
  return intScriptValue(wrapInt(static_cast<uint32_t>(intvalue(l)) + static_cast<uint32_t>(intvalue(r))));
}

ScriptValue OPminus(int start, int n, int stop) {
  // Nothing stands to the left, so this is negation.
  if (start == n) {
    const ScriptValue r = right(n, stop);
    if (r.type == svt_fixed) return fixedScriptValue(wrapInt(0u - static_cast<uint32_t>(r.value.f)));
    return intScriptValue(wrapInt(0u - static_cast<uint32_t>(intvalue(r))));
  }
  const ScriptValue l = left(start, n), r = right(n, stop);
  if (l.type == svt_fixed || r.type == svt_fixed)
    return fixedScriptValue(wrapInt(static_cast<uint32_t>(fixedvalue(l)) - static_cast<uint32_t>(fixedvalue(r))));
  return intScriptValue(wrapInt(static_cast<uint32_t>(intvalue(l)) - static_cast<uint32_t>(intvalue(r))));
}

ScriptValue OPmultiply(int start, int n, int stop) {
  const ScriptValue l = left(start, n), r = right(n, stop);
  if (l.type == svt_fixed || r.type == svt_fixed) return fixedScriptValue(T_FixedProduct(fixedvalue(l), fixedvalue(r)));
  return intScriptValue(wrapInt(static_cast<uint32_t>(intvalue(l)) * static_cast<uint32_t>(intvalue(r))));
}

// The result is fixed-point even for two integers: 7 / 2 gives 458752 * 65536 / 131072 = 229376,
// or 3.5.
ScriptValue OPdivide(int start, int n, int stop) {
  const ScriptValue l = left(start, n), r = right(n, stop);
  if (killscript) return nullvar;
  const Fixed d = fixedvalue(r);
  if (d == 0) {
    script_error("divide by zero\n");
    return fixedScriptValue(0);
  }
  // Scaling before dividing keeps the fraction and needs 64 bits. A quotient too large for 32 bits
  // keeps its low half: 32767 / 0.5 comes out as -2.0.
  const int64_t q = static_cast<int64_t>(fixedvalue(l)) * 65536 / d;
  return fixedScriptValue(wrapInt(static_cast<uint32_t>(static_cast<uint64_t>(q))));
}

ScriptValue OPremainder(int start, int n, int stop) {
  const ScriptValue l = left(start, n), r = right(n, stop);
  if (killscript) return nullvar;
  const int32_t a = intvalue(l), b = intvalue(r);
  if (b == 0) {
    script_error("divide by zero\n");
    return intScriptValue(0);
  }
  // The most negative integer % -1 overflows in C++ and can trap; the remainder is 0 for any
  // dividend.
  if (b == -1) return intScriptValue(0);
  // Takes the sign of the dividend: -7 % 3 is -1.
  return intScriptValue(a % b);
}

ScriptValue OPnot(int, int n, int stop) { return boolean(!truthvalue(right(n, stop))); }

namespace {

// Shared by ++ and --, with the operator's position choosing the form. At start it is a prefix and
// yields the new value; at stop it is a postfix and yields the old one. With x at 5, ++x gives 6
// and x++ gives 5, and both leave 6.
ScriptValue step(int start, int n, int stop, int32_t delta) {
  int named;
  if (n == start && stop > start) named = stop;
  else if (n == stop && stop > start) named = start;
  else {
    script_error("incorrect arguments to ++ operator\n");
    return nullvar;
  }
  ScriptVariable* var = find_variable(tokens[named]);
  if (!var) {
    script_error("unknown variable '%s'\n", tokens[named]);
    return nullvar;
  }
  ScriptValue old = getvariablevalue(var);
  // A string's old text is its buffer, which the assignment rewrites.
  if (old.type == svt_string && n != start) {
    const size_t len = std::strlen(old.value.s);
    char* copy = T_TempString(len + 1);
    std::memcpy(copy, old.value.s, len + 1);
    old.value.s = copy;
  }
  const int32_t value = wrapInt(static_cast<uint32_t>(intvalue(old)) + static_cast<uint32_t>(delta));
  // Must follow the copy above, or a postfix result would show the new text.
  setvariablevalue(var, intScriptValue(value));
  if (n == start) return intScriptValue(value);
  return old;
}

}  // namespace

ScriptValue OPincrement(int start, int n, int stop) { return step(start, n, stop, 1); }
ScriptValue OPdecrement(int start, int n, int stop) { return step(start, n, stop, -1); }
