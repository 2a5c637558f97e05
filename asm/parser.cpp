// The statement grammar's interpreter: runs the generated LR tables over the operand field.
#include <cstddef>
#include <ostream>

#include "grammar.h"
#include "run.h"

namespace qorv {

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
    // Word-sized, so that indexing the tables needs no widening.
    ptrdiff_t stack[StateStackSize];
    ptrdiff_t depth = 0, state = 0;
    std::ostream* const trace = run.Grammar.ParseTrace;
    const uint32_t errorsBefore = run.NumErrors;
    for (;;) {
        const int token = run.Scan.Scanner(0);
        // The scanner reported a fault itself (value stack full, a keyword misused in a
        // structure): the statement is abandoned before anything of the next line is read.
        if (run.NumErrors != errorsBefore) return Rejected;
        ptrdiff_t column = token;
        if (static_cast<unsigned>(token - 1) >= static_cast<unsigned>(TerminalCount - 1)) {
            if (token < 1) {
                if (Traced) *trace << "invalid format\n";
                run.Error(InvalidFormat);
                return Rejected;
            }
            column = TerminalCount;
        }
        ptrdiff_t step = grammar::Steps[state][column];
        // The reductions this token completes, innermost first; the token stays the look-ahead.
        while (step < 0) {
            const ptrdiff_t rule = -1 - step;
            if (rule == 0) return Accepted;
            const grammar::Rule& r = grammar::Rules[rule];
            // Renamings (single-symbol rules without an action) change nothing but the state
            // above the one below them: skip to where they end where the tables know it, else
            // take this one alone. A traced parse shows each of them, and on a full stack the
            // first of them reports the overflow.
            if (!Traced && r.length == 1 && r.action < 0 && depth < StateStackSize) {
                const ptrdiff_t below = stack[depth - 1];
                const ptrdiff_t end = grammar::ChainEnds[below][column];
                state = end != 0 ? end : grammar::Gotos[below][r.lhs];
                step = grammar::Steps[state][column];
                continue;
            }
            if (Traced) *trace << "reduce " << rule << ": " << r.text << "\n";
            if (r.action >= 0) {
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
            depth += 1 - r.length;
            state = grammar::Gotos[stack[depth - 1]][r.lhs];
            step = grammar::Steps[state][column];
        }
        if (step == 0) {
            if (Traced) *trace << "syntax error at " << TokenName(token) << "\n";
            run.Error(SyntaxError);
            return Rejected;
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

}  // namespace qorv
