// Directives that steer the location counter, the segments, symbol values, the input and the
// listing. Their operands lie on the value stack when the statement loop calls them.
#include <algorithm>
#include <string>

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
int Run::Org(int) {
    const StackEntry operand = DataStack.Pop();
    if (operand.kind != KIND_NUMBER) return UndefinedLabel;  // an origin must be known in pass 1
    const int32_t value = operand.value;
    if (value < -32768 || value > 65535) return OutOfRange;
    uint16_t origin = static_cast<uint16_t>(value);
    if (Pass == 0 && Memory.IsUsed(origin)) return InvalidOrigin;
    HasLabel = 1;
    LocationCounter = origin;
    LabelValue = static_cast<int16_t>(origin);
    if (MemSize != 0 && origin >= MemSize && CurrSegment != BssSegment) return OutsideMemory;
    return NoError;
}

// code | data | bss
int Run::Segment(int arg) {
    uint16_t* saved[3] = {&CodeLocation, &DataLocation, &BSSLocation};
    *saved[CurrSegment] = LocationCounter;
    CurrSegment = arg;
    LocationCounter = *saved[arg];
    if (MemSize != 0 && LocationCounter >= MemSize && arg != BssSegment) return OutsideMemory;
    return NoError;
}

// end [expression]
int Run::End(int) {
    if (Grammar.Marker == OperandCount::NoOperand) return NoError;
    const StackEntry operand = DataStack.Pop();
    const int32_t value = operand.value;
    if (operand.kind == KIND_NUMBER) {
        if (MemSize != 0 && (value < 0 || value >= MemSize)) return OutOfRange;
        if (value < -32767 || value > 65535) return OutOfRange;
    }
    StartAddress = static_cast<uint16_t>(value);
    HasLabel = 1;
    LabelValue = StartAddress;
    return NoError;
}

// label equ expression | label set expression | label = expression
int Run::Equate(int arg) {
    const StackEntry operand = DataStack.Pop();
    const int32_t value = operand.value;                  // a value not known in this pass counts as 0
    const bool known = operand.kind == KIND_NUMBER;
    HasLabel = 1;
    LabelValue = value;
    int result = SetIdentifier(Label, value, arg == 0 ? SYM_LABEL : SYM_SET, Constant);
    // A set value from a forward reference is no known 0: code sized on it in pass 1 would be cut
    // to zero page, and pass 2 would repeat that size with the final address.
    if (result == NoError && arg != 0 && !known) Symbols.Find(Label)->pending = true;
    // A phase error too: a constant whose pass-2 value differs would otherwise keep its pass-1
    // value silently.
    return result;
}

// include "file"
int Run::Include(int) {
    std::string name;
    if (!PopString(DataStack, name)) return SyntaxError;
    return IncludeSearch(name);
}

// list | nolist | page [expression] | title "text"
int Run::ListCtl(int arg) {
    switch (arg) {
        case 0:
            --Opt.Listing;
            return NoError;
        case 1:
            ++Opt.Listing;
            return NoError;
        case 2: {
            int32_t need = 99;
            if (Grammar.Marker == OperandCount::OneOperand) {
                const StackEntry operand = DataStack.Pop();
                need = operand.value;
                if (operand.kind == KIND_NUMBER && (need < 1 || need > 99)) return OutOfRange;
            }
            if (ListBeenOn && Opt.Listing > 0 && Opt.NumLines != 0 && LineNumber + need > Opt.NumLines) LineNumber = -1;
            return NoError;
        }
        default: {
            std::string title;
            if (!PopString(DataStack, title)) return SyntaxError;
            Opt.ListTitle = title;
            return NoError;
        }
    }
}

// opt | noopt
int Run::Optimize(int arg) {
    if (Opt.NoOpt != 1) Opt.NoOpt = arg;  // -n keeps optimisation off for the whole run
    return NoError;
}

// nop [count]
int Run::Nop(int arg) {
    int32_t count = 1;
    if (Grammar.Marker == OperandCount::OneOperand) {
        const StackEntry operand = DataStack.Pop();
        if (operand.kind != KIND_NUMBER) return UndefinedLabel;
        count = operand.value;
        if (count < -32768 || count > 65535 || static_cast<int16_t>(count) <= 0) return OutOfRange;
    }
    Cycles = count > 99 ? 99 : std::min(count * Cycles, 99);
    for (int32_t i = 0; i < count && EmitB(arg) == 0; ++i) {
    }
    return Overwrite;
}

// endm | local outside a macro definition: the argument is the error to report
int Run::Return(int arg) { return arg; }

}  // namespace qorv
