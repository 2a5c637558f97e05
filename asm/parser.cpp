// The statement grammar's interpreter: runs the generated LR tables over the operand field.
#include <cstddef>
#include <ostream>

#include "grammar.h"
#include "run.h"

namespace qorv {

// The operand form the grammar recognised, for the keyword's action.
int Mark(Run& run, int arg) {
    run.Grammar.Marker = arg;
    return NoError;
}

// The operand's size prefix: -1 "<", 1 ">", 0 none.
int SetSize(Run& run, int arg) {
    run.Grammar.SizeFlag = arg;
    return NoError;
}

namespace {

constexpr int StateStackSize = 50;

const char* TokenName(int token) {
    if (token >= 0 && token < TerminalCount) return T_symbol[token];
    return token == T_END_OF_INPUT ? "<end of input>" : "<rejected>";
}

// The stack holds every state but the current one. Returns Accepted, or Rejected after an error
// was reported. Traced: each shift and reduction is written to the parse trace; the untraced
// form, the one every assembly runs, has no trace checks in its loop.
template <bool Traced>
ParseStatus Parse(Run& run) {
    // Row offsets, word-sized so that indexing the table needs no widening.
    ptrdiff_t stack[StateStackSize];
    ptrdiff_t depth = 0, state = 0;
    const int16_t* const table = grammar::Table;
    std::ostream* const trace = run.Grammar.ParseTrace;
    const uint32_t errorsBefore = run.NumErrors;
    for (;;) {
        const int token = run.Scan.Scanner(0);
        // The scanner reported a fault itself (value stack full, a keyword misused in a
        // structure): the statement is abandoned before anything of the next line is read.
        if (run.NumErrors != errorsBefore) return Rejected;
        ptrdiff_t column = token;
        if (__builtin_expect(static_cast<unsigned>(token - 1) >= static_cast<unsigned>(TerminalCount - 1), 0)) {
            if (token < 1) {
                if (Traced) *trace << "invalid format\n";
                run.Error(InvalidFormat);
                return Rejected;
            }
            column = TerminalCount;
        }
        // Past the goal's last symbol every token accepts: the table need not be asked.
        if (state == grammar::AcceptingState) return Accepted;
        // The reductions this token completes, innermost first; the token stays the look-ahead.
        ptrdiff_t step;
        while (__builtin_expect((step = table[state + column]) <= 0, 0)) {
            const ptrdiff_t index = -step;  // Rules[0] the rejection, Rules[r + 1] rule r
            const grammar::Rule& r = grammar::Rules[index];
            // Renamings change nothing but the state above the one below them: skip to where
            // they end where the table knows it, else take this one alone. A traced parse shows
            // each of them, and on a full stack the first of them reports the overflow.
            if (!Traced && r.renames && depth < StateStackSize) {
                const int16_t* const below = table + stack[depth - 1];
                const ptrdiff_t end = below[grammar::ChainColumn + column];
                state = end != 0 ? end : below[grammar::GotoColumn + r.lhs];
                continue;
            }
            if (index <= 1) {
                if (index == 1) return Accepted;  // rule 0
                if (Traced) *trace << "syntax error at " << TokenName(token) << "\n";
                run.Error(SyntaxError);
                return Rejected;
            }
            const ptrdiff_t rule = index - 1;
            if (Traced) *trace << "reduce " << rule << ": " << grammar::RuleTexts[rule] << "\n";
            switch (r.action) {
                case -1:
                    break;
                // The grammar's own actions only record what was recognised: they cannot fail.
                case GrammarAction::Mark:
                    Mark(run, r.argument);
                    break;
                case GrammarAction::SetSize:
                    SetSize(run, r.argument);
                    break;
                default:
                    if (int result = grammar::Actions[r.action](run, r.argument)) {
                        run.Error(result);
                        return Rejected;
                    }
                    if (run.NumErrors != errorsBefore) return Rejected;
            }
            if (depth == StateStackSize) {
                run.Error(StackOverflow);
                return Rejected;
            }
            stack[depth] = state;
            depth += r.growth;
            state = table[stack[depth - 1] + grammar::GotoColumn + r.lhs];
        }
        if (depth == StateStackSize) {
            run.Error(StackOverflow);
            return Rejected;
        }
        if (Traced) *trace << "shift " << TokenName(token) << "\n";
        stack[depth++] = state;
        state = step;
    }
}

}  // namespace

ParseStatus Parser(Run& run) {
    run.Grammar.SizeFlag = 0;  // a size prefix belongs to its own statement
    return run.Grammar.ParseTrace ? Parse<true>(run) : Parse<false>(run);
}

}  // namespace qorv
