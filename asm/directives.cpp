// Directives that steer the location counter, the segments, symbol values, the input and the
// listing. Their operands lie on the value stack when the statement loop calls them.
#include <algorithm>
#include <string>

#include "directives.h"
#include "run.h"

namespace qorv {

namespace {

// Takes a string operand off the value stack; false (and nothing taken) when the top is none.
bool PopString(ValueStack& stack, std::string& text) {
    if (!stack.Top() || stack.Top()->kind != KIND_STRING) return false;
    text = stack.Pop().text;
    return true;
}

}  // namespace

// org expression
int Org(Run& run, int) {
    const StackEntry& operand = run.DataStack.Pop();  // used before anything is pushed
    if (operand.kind != KIND_NUMBER) return UndefinedLabel;  // an origin must be known in pass 1
    const int32_t value = operand.value;
    if (value < -32768 || value > 65535) return OutOfRange;
    uint16_t origin = static_cast<uint16_t>(value);
    if (run.Pass == FirstPass && run.Memory.IsUsed(origin)) return InvalidOrigin;
    run.Line.HasLabel = 1;
    run.LocationCounter = origin;
    run.Line.LabelValue = static_cast<int16_t>(origin);
    if (run.MemSize != 0 && origin >= run.MemSize && run.CurrSegment != BssSegment) return OutsideMemory;
    return NoError;
}

// code | data | bss
int Segment(Run& run, int arg) {
    uint16_t* saved[] = {&run.CodeLocation, &run.DataLocation, &run.BSSLocation};
    *saved[run.CurrSegment] = run.LocationCounter;
    run.CurrSegment = arg;
    run.LocationCounter = *saved[arg];
    if (run.MemSize != 0 && run.LocationCounter >= run.MemSize && arg != BssSegment) return OutsideMemory;
    return NoError;
}

// end [expression]
int End(Run& run, int) {
    if (run.Grammar.Marker == OperandCount::NoOperand) return NoError;
    const StackEntry& operand = run.DataStack.Pop();  // used before anything is pushed
    const int32_t value = operand.value;
    if (operand.kind == KIND_NUMBER) {
        if (run.MemSize != 0 && (value < 0 || value >= run.MemSize)) return OutOfRange;
        if (value < -32767 || value > 65535) return OutOfRange;
    }
    run.StartAddress = static_cast<uint16_t>(value);
    run.Line.HasLabel = 1;
    run.Line.LabelValue = run.StartAddress;
    return NoError;
}

// label equ expression | label set expression | label = expression
int Equate(Run& run, int kind) {
    const StackEntry& operand = run.DataStack.Pop();  // used before anything is pushed
    const int32_t value = operand.value;                  // a value not known in this pass counts as 0
    const bool known = operand.kind == KIND_NUMBER;
    run.Line.HasLabel = 1;
    run.Line.LabelValue = value;
    // A constant recalled from pass 1 was defined there with this value from this line, and a
    // fixed label never changes once defined: its pass-2 check cannot fail.
    if (kind == FixedValue && run.Grammar.Recalled) return NoError;
    int result = run.SetIdentifier(run.Line.Label, value, kind == FixedValue ? SYM_LABEL : SYM_SET, Constant);
    // A set value from a forward reference is no known 0: code sized on it in pass 1 would be cut
    // to zero page, and pass 2 would repeat that size with the final address.
    if (result == NoError && kind == SetValue && !known) run.Symbols.Find(run.Line.Label)->pending = true;
    // A phase error too: a constant whose pass-2 value differs would otherwise keep its pass-1
    // value silently.
    return result;
}

// include "file"
int Include(Run& run, int) {
    std::string name;
    if (!PopString(run.DataStack, name)) return SyntaxError;
    return run.Input.IncludeSearch(name);
}

// list | nolist | page [expression] | title "text"
int ListCtl(Run& run, int control) {
    switch (control) {
        case ListOff:
            --run.Opt.Listing;
            return NoError;
        case ListOn:
            ++run.Opt.Listing;
            return NoError;
        case PageBreak: {
            int32_t need = 99;
            if (run.Grammar.Marker == OperandCount::OneOperand) {
                const StackEntry& operand = run.DataStack.Pop();  // used before anything is pushed
                need = operand.value;
                if (operand.kind == KIND_NUMBER && (need < 1 || need > 99)) return OutOfRange;
            }
            if (run.List.ListBeenOn() && run.Opt.Listing > 0 && run.Opt.NumLines != 0 && run.List.LineNumber() + need > run.Opt.NumLines) run.List.NewPage();
            return NoError;
        }
        case ListTitle:
        default: {
            std::string title;
            if (!PopString(run.DataStack, title)) return SyntaxError;
            run.Opt.ListTitle = title;
            return NoError;
        }
    }
}

// opt | noopt
int Optimize(Run& run, int setting) {
    if (run.Opt.NoOpt != OptimiseNever) run.Opt.NoOpt = setting;
    return NoError;
}

// nop [count]
int Nop(Run& run, int arg) {
    int32_t count = 1;
    if (run.Grammar.Marker == OperandCount::OneOperand) {
        const StackEntry& operand = run.DataStack.Pop();  // used before anything is pushed
        if (operand.kind != KIND_NUMBER) return UndefinedLabel;
        count = operand.value;
        if (count < -32768 || count > 65535 || static_cast<int16_t>(count) <= 0) return OutOfRange;
    }
    constexpr int unshown = LineState::UnshownCycles;
    run.Line.Cycles = count > unshown ? unshown : std::min(count * run.Line.Cycles, unshown);
    for (int32_t i = 0; i < count && run.EmitB(arg) == NoError; ++i) {
    }
    return run.Overwrite;
}

// endm | local outside a macro definition: the argument is the error to report
int Return(Run&, int error) { return error; }

}  // namespace qorv
