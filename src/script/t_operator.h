// The operators of the level scripts: the table whose order is the
// precedence (loosest first) and the search direction the evaluator splits
// an expression by, and the handlers that combine the two sides.
#pragma once

#include "script/t_variable.h"

struct ScriptOperator {
  const char* text;
  ScriptValue (*handler)(int start, int position, int stop);
  int32_t direction;  // 1 leftmost occurrence, 0 rightmost
};

constexpr int num_operators = 20;
extern const ScriptOperator operators[num_operators];

ScriptValue OPequals(int start, int n, int stop);
ScriptValue OPor(int start, int n, int stop);
ScriptValue OPand(int start, int n, int stop);
ScriptValue OPor_bin(int start, int n, int stop);
ScriptValue OPand_bin(int start, int n, int stop);
ScriptValue OPcmp(int start, int n, int stop);
ScriptValue OPnotcmp(int start, int n, int stop);
ScriptValue OPlessthan(int start, int n, int stop);
ScriptValue OPgreaterthan(int start, int n, int stop);
ScriptValue OPlessthanorequal(int start, int n, int stop);
ScriptValue OPgreaterthanorequal(int start, int n, int stop);
ScriptValue OPplus(int start, int n, int stop);
ScriptValue OPminus(int start, int n, int stop);
ScriptValue OPmultiply(int start, int n, int stop);
ScriptValue OPdivide(int start, int n, int stop);
ScriptValue OPremainder(int start, int n, int stop);
ScriptValue OPnot(int start, int n, int stop);
ScriptValue OPincrement(int start, int n, int stop);
ScriptValue OPdecrement(int start, int n, int stop);

// The 16.16 product of the "*" operator: magnitudes multiplied and shifted,
// the sign applied after, wrapping to 32 bits.
Fixed T_FixedProduct(Fixed a, Fixed b);
