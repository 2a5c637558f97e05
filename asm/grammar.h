// The parse tables of the statement grammar. tools/lrgen writes their definitions at build
// time from grammar.rules; Parser runs them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "run.h"

namespace qorv::grammar {

// Eight bytes, so that a rule is found by a scaled index.
struct alignas(8) Rule {
    uint8_t lhs;      // left-hand nonterminal
    int8_t action;    // index into Actions, -1 for none
    int8_t argument;  // passed to the action
    int8_t growth;    // 1 - the symbols on the right side: what the reduction adds to the stack
    bool renames;     // one symbol and no action: the reduction only renames the top symbol
};

extern const int StateCount;

// One row per state; a state is named by the offset of its row in Table (state 0 at 0), so
// that its entries are found by adding a column. A row holds:
//  - the state's step on each look-ahead token, by token code; codes outside the grammar's
//    terminals (the end of input) share the last step column. A step above 0 shifts into the
//    state it names (the start state is never entered again), 0 rejects the token, and -1 - r
//    reduces rule r, where rule 0 accepts;
//  - from GotoColumn on, by nonterminal: the state a reduction enters when this state lies
//    under the rule's right side;
//  - from ChainColumn on, by token code as the steps: where the renamings made on that token
//    end when this state lies under them, which they leave in place; 0 where that depends on
//    the state they start from.
constexpr int StepColumns = TerminalCount + 1;
constexpr int GotoColumn = StepColumns;
constexpr int ChainColumn = GotoColumn + NonterminalCount;
constexpr int RowSize = ChainColumn + StepColumns;
extern const int16_t Table[];
// Where the goal's rule is complete: every token the scanner does not reject accepts there.
extern const ptrdiff_t AcceptingState;

extern const int RuleCount;
// By minus the step: rule r is Rules[r + 1]; Rules[0], where the rejecting step 0 leads, is no
// rule. The parser so reads a step's rule before it judges the step.
extern const Rule Rules[];
extern const char* const RuleTexts[];  // the rules as written, for traces
extern const int ActionCount;
extern const Action Actions[];

}  // namespace qorv::grammar
