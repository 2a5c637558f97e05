// The statement grammar's interpreter (parser.cpp): runs the parse tables of grammar.h over a
// statement's operand field and leaves what it recognised for the keyword's action.
#pragma once

#include <iosfwd>

namespace qorv {

class Run;

// Parser: the operand field was accepted, or an error was reported.
enum ParseStatus : int { Accepted = 0, Rejected = 1 };

// What the last parse recognised, and where its trace goes.
struct GrammarState {
    int Marker = 0;    // the operand form or alternative (OperandForm, OperandCount); kept
                       // until the next Mark
    int SizeFlag = 0;  // the operand's size prefix (SizePrefix), cleared by every parse
    // The operand read something pass 2 may see otherwise: a name that is no fixed label, or
    // the location counter.
    bool Volatile = false;
    bool Recalled = false;  // the operand came from pass 1's record (memo.h), not from a parse
    std::ostream* ParseTrace = nullptr;  // when set, Parser writes each shift and reduction here
};

// Parses the operand field, starting with the start token the statement loop left in Feed.
ParseStatus Parser(Run& run);

// The grammar's own actions: they record the operand form and the size prefix.
int Mark(Run& run, int arg);
int SetSize(Run& run, int arg);

}  // namespace qorv
