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

struct LookAhead {
    int16_t token;
    int16_t rule;
};

extern const int StateCount;
// The symbol on which a state is entered: a terminal code, or a nonterminal negated.
extern const int16_t StateSymbol[];
// Successors on terminals of state s: Shifts[ShiftStart[s] .. ShiftStart[s + 1]), by token code.
extern const uint16_t ShiftStart[];
extern const uint16_t Shifts[];
// Successors on nonterminals, likewise.
extern const uint16_t GotoStart[];
extern const uint16_t Gotos[];
// The rule reduced when no shift applies and the look-ahead list has no entry: 0 accepts, -1 rejects.
extern const int16_t DefaultRule[];
// (token, rule) pairs tried before the default rule: LookAheads[LookStart[s] .. LookStart[s + 1]).
extern const uint16_t LookStart[];
extern const LookAhead LookAheads[];

extern const int RuleCount;
extern const Rule Rules[];
extern const int ActionCount;
extern const RunAction Actions[];

}  // namespace qorv::grammar
