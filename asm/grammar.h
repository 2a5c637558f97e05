// The parse tables of the statement grammar. tools/lrgen writes their definitions at build
// time from grammar.rules; Parser runs them.
#pragma once

#include <cstdint>

#include "run.h"

namespace qorv::grammar {

struct Rule {
    uint8_t length;    // symbols on the right side
    uint8_t lhs;       // left-hand nonterminal
    int8_t action;     // index into Actions, -1 for none
    int8_t argument;   // passed to the action
    const char* text;  // the rule as written, for traces
};

extern const int StateCount;

// The step of a state on a look-ahead token, by token code; codes outside the grammar's
// terminals (the end of input) share the last column. A step above 0 shifts into that state
// (the start state is never entered again), 0 rejects the token, and -1 - r reduces rule r,
// where rule 0 accepts.
constexpr int StepColumns = TerminalCount + 1;
extern const int16_t Steps[][StepColumns];
// Where the renamings (single-symbol reductions without an action, as an expression climbs its
// precedence levels) made on a token end, by the state below them, which they leave in place;
// 0 where that depends on the state they start from.
extern const uint16_t ChainEnds[][StepColumns];
// The state a reduction enters: by the state under the rule's right side and the rule's
// left-hand nonterminal.
extern const uint16_t Gotos[][NonterminalCount];

extern const int RuleCount;
extern const Rule Rules[];
extern const int ActionCount;
extern const Action Actions[];

}  // namespace qorv::grammar
