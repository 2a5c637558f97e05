// The statement loop: one assembly pass, line by line, with conditional assembly.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qorv {

class Run;

// Reads and assembles lines until the main file ends.
void QuickParser(Run& run);

// The conditional keywords' actions; each returns NoError or an error.
int PushIf(Run& run, int);  // if expression
int Else(Run& run, int);
int Endif(Run& run, int);

// The name in a line's label column, kept in place: labelling a line allocates nothing.
class LabelName {
public:
    bool empty() const { return size == 0; }
    void clear() { size = 0; }
    // A scanned name, never longer than the scanner's name buffer.
    LabelName& operator=(std::string_view name) {
        size = std::min(name.size(), sizeof text);
        std::memcpy(text, name.data(), size);
        return *this;
    }
    operator std::string_view() const { return std::string_view(text, size); }
    operator std::string() const { return std::string(text, size); }

private:
    char text[256];
    size_t size = 0;
};

// The statement being assembled, reset before every line: what its label, keyword and encoder
// leave for the label's definition and the listing.
struct LineState {
    static constexpr int UnshownCycles = 99;  // a count the listing cannot show: "[  ]"

    LabelName Label;           // the name in the label column; empty when none
    int HasLabel = 0;          // the directive set LabelValue itself (org, end, equates): the
                               // loop does not define the label at the location counter
    int32_t LabelValue = 0;    // the value the listing shows beside the label
    int symType = 0;           // the label's flags (symbols.h): segment, instruction, data size
    int Cycles = 0;            // the instruction's cycles for -c; 0 shows none
    int specialIfMode = 0;     // an if, else or endif: an unknown name in it reads as 0
    bool inMacroLine = false;  // the line comes from a macro expansion
    bool settled = false;      // pass 1: the statement's effects are settled so far (StretchMemo)
};

// Conditional assembly: the open if blocks that count, each with the line it began on, and the
// ifs met inside a false block, which are only counted so that their endifs pair up.
class Conditionals {
public:
    static constexpr int MaxDepth = 9;  // open blocks beside the always-active outermost level

    bool Active() const { return ConditionStack[ConditionSP].active != 0; }
    int Level() const { return ConditionSP; }  // open blocks that count
    // The open blocks that count where lines are assembled; -1 inside a false block.
    int ActiveLevel() const { return Active() ? ConditionSP : -1; }
    void Reset() { ConditionSP = NestedIfs = 0; }
    // Closes the blocks a macro expansion left open, back to the level at its call. The call was
    // made in an active block, so no skipped if of the caller can still be counted.
    void CloseTo(int level) {
        if (ConditionSP <= level) return;
        ConditionSP = level;
        NestedIfs = 0;
    }

private:
    friend int PushIf(Run&, int);
    friend int Else(Run&, int);
    friend int Endif(Run&, int);

    struct ConditionFrame {
        int32_t line = 0;
        int active = 1;
    };
    ConditionFrame ConditionStack[MaxDepth + 1];
    int ConditionSP = 0;
    int NestedIfs = 0;
};

}  // namespace qorv
