// Structure definitions: consecutive offsets for named fields, defined as symbols; nothing is
// emitted. The grammar calls these actions while the definition's lines are parsed.
#include <cstdio>

#include "run.h"

namespace qorv {

namespace {

// An operand off the value stack: an undefined one is an error here, as is a missing number.
int PopNumber(Run& run, int32_t& value) {
    const StackEntry* top = run.DataStack.Top();
    if (!top || top->kind == KIND_STRING) return SyntaxError;
    if (top->kind == KIND_UNDEFINED) return UndefinedLabel;
    value = run.DataStack.Pop().value;
    return NoError;
}

int PopName(Run& run, std::string& name) {
    const StackEntry* top = run.DataStack.Top();
    if (!top || top->kind != KIND_STRING) return SyntaxError;
    name = run.DataStack.Pop().text;
    return NoError;
}

int32_t SignExtended(uint16_t offset) { return static_cast<int16_t>(offset); }

}  // namespace

// struct name [, start]
int Run::StartStruct(int arg) {
    int32_t start = 0;
    if (arg == OperandCount::OneOperand)
        if (int r = PopNumber(*this, start)) return r;
    if (int r = PopName(*this, StructName)) return r;
    StructOffset = static_cast<uint16_t>(start);
    StructValue = StructOffset;
    ListStruct(true);
    return NoError;
}

// db name | dw name | dd name | ds name, n | label name
int Run::AddStruct(int arg) {
    int32_t size = arg;
    if (arg == FieldKind::SpaceField) {
        int32_t count = 0;
        if (int r = PopNumber(*this, count)) return r;
        size = static_cast<int16_t>(count);
        if (size < 1) return OutOfRange;
    }
    std::string name;
    if (int r = PopName(*this, name)) return r;
    StructValue = StructOffset;
    if (SetIdentifier(name, SignExtended(StructOffset), SYM_LABEL, InStructure | arg) == LabelRedefined)
        return LabelRedefined;
    StructOffset = static_cast<uint16_t>(StructOffset + size);
    ListStruct(true);
    return NoError;
}

// align | align n | ds n
int Run::PadStruct(int arg) {
    if (arg == Padding::AlignEven) {
        if (StructOffset & 1) ++StructOffset;
    } else {
        int32_t n = 0;
        if (int r = PopNumber(*this, n)) return r;
        if (arg == Padding::AlignTo) {
            const int32_t boundary = static_cast<int16_t>(n);
            if (boundary < 2) return OutOfRange;
            const int32_t rest = StructOffset % boundary;
            if (rest != 0) StructOffset = static_cast<uint16_t>(StructOffset + boundary - rest);
        } else {
            if (n < 1) return OutOfRange;
            StructOffset = static_cast<uint16_t>(StructOffset + n);
        }
    }
    ListStruct(false);
    return NoError;
}

// end struct: the token end closes structure mode before the line's end is scanned.
int Run::StopStruct(int) {
    StructBusy = 0;
    return NoError;
}

// The struct keyword's action, after the whole definition was parsed: the name gets the size.
int Run::EndStruct(int) {
    const int r = SetIdentifier(StructName, SignExtended(StructOffset), SYM_LABEL, InStructure);
    StructName.clear();
    StructBusy = 0;
    return r == LabelRedefined ? LabelRedefined : NoError;  // a moved size is no phase error
}

void Run::ListStruct(bool withValue) {
    if (Opt.Listing <= 0) return;
    // Lines of a macro expansion are listed only with -m, these as well.
    if (!Opt.macroExpand && Input.InMacro()) return;
    std::string line(Input.LineBuffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    const int room = Opt.Width - Opt.LeftOffset;
    if (static_cast<int>(line.size()) > room) line.resize(room > 0 ? room : 0);
    const char* filler = Opt.ShowCycles ? "     " : "";
    char head[32];
    if (withValue)
        std::snprintf(head, sizeof head, "%04x =                  ", static_cast<unsigned>(StructValue));
    else
        std::snprintf(head, sizeof head, "%24s", "");
    List.ListLine(std::string(head) + filler + line);
}

}  // namespace qorv
