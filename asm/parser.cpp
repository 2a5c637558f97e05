// The statement grammar's interpreter: runs the generated LR tables over the operand field.
#include <ostream>

#include "grammar.h"
#include "run.h"

namespace qorv {

namespace {

constexpr int StateStackSize = 50;

int ShiftTarget(int state, int token) {
    for (int i = grammar::ShiftStart[state]; i < grammar::ShiftStart[state + 1]; ++i)
        if (grammar::StateSymbol[grammar::Shifts[i]] == token) return grammar::Shifts[i];
    return -1;
}

int GotoTarget(int state, int nonterminal) {
    for (int i = grammar::GotoStart[state]; i < grammar::GotoStart[state + 1]; ++i)
        if (grammar::StateSymbol[grammar::Gotos[i]] == -nonterminal) return grammar::Gotos[i];
    return -1;
}

int ReduceRule(int state, int token) {
    for (int i = grammar::LookStart[state]; i < grammar::LookStart[state + 1]; ++i)
        if (grammar::LookAheads[i].token == token) return grammar::LookAheads[i].rule;
    return grammar::DefaultRule[state];
}

const char* TokenName(int token) {
    if (token >= 0 && token < TerminalCount) return T_symbol[token];
    return token == T_END_OF_INPUT ? "<end of input>" : "<rejected>";
}

}  // namespace

// Parses the operand field, starting with the token in Feed. The stack holds every state but
// the current one. Returns Accepted, or Rejected after an error was reported.
ParseStatus Run::Parser() {
    int stack[StateStackSize];
    int depth = 0, state = 0;
    SizeFlag = 0;  // a size prefix belongs to its own statement
    const uint32_t errorsBefore = NumErrors;
    int token = Scan.Scanner(0);
    for (;;) {
        // The scanner reported a fault itself (value stack full, a keyword misused in a
        // structure): the statement is abandoned before anything of the next line is read.
        if (NumErrors != errorsBefore) return Rejected;
        if (token < 1) {
            if (ParseTrace) *ParseTrace << "invalid format\n";
            Error(InvalidFormat);
            return Rejected;
        }
        int target = ShiftTarget(state, token);
        if (target >= 0) {
            if (depth == StateStackSize) {
                Error(StackOverflow);
                return Rejected;
            }
            if (ParseTrace) *ParseTrace << "shift " << TokenName(token) << "\n";
            stack[depth++] = state;
            state = target;
            token = Scan.Scanner(0);
            continue;
        }
        int rule = ReduceRule(state, token);
        if (rule == 0) return Accepted;
        if (rule < 0) {
            if (ParseTrace) *ParseTrace << "syntax error at " << TokenName(token) << "\n";
            Error(SyntaxError);
            return Rejected;
        }
        const grammar::Rule& r = grammar::Rules[rule];
        if (ParseTrace) *ParseTrace << "reduce " << rule << ": " << r.text << "\n";
        if (r.action >= 0) {
            int result = (this->*grammar::Actions[r.action])(r.argument);
            if (result != 0) {
                Error(result);
                return Rejected;
            }
        }
        if (depth == StateStackSize) {
            Error(StackOverflow);
            return Rejected;
        }
        stack[depth++] = state;
        depth -= r.length;
        state = GotoTarget(stack[depth - 1], r.lhs);
    }
}

// The operand form the grammar recognised, for the keyword's action.
int Run::Mark(int arg) {
    Marker = arg;
    return NoError;
}

// The operand's size prefix: -1 "<", 1 ">", 0 none.
int Run::SetSize(int arg) {
    SizeFlag = arg;
    return NoError;
}

}  // namespace qorv
