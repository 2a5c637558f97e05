// Structure definitions: consecutive offsets for named fields, defined as symbols; nothing is
// emitted. The grammar calls these actions while the definition's lines are parsed.
#include <cstdio>

#include "run.h"
#include "struct.h"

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

// The definition's line in the listing, with the field's offset or without.
void ListStruct(Run& run, bool withValue, uint16_t value) {
    if (run.Opt.Listing <= 0) return;
    // Lines of a macro expansion are listed only with -m, these as well.
    if (!run.Opt.macroExpand && run.Input.InMacro()) return;
    std::string line(run.Input.LineBuffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    const int room = run.Opt.Width - run.Opt.LeftOffset;
    if (static_cast<int>(line.size()) > room) line.resize(room > 0 ? room : 0);
    const char* filler = run.Opt.ShowCycles ? "     " : "";
    char head[32];
    if (withValue)
        std::snprintf(head, sizeof head, "%04x =                  ", static_cast<unsigned>(value));
    else
        std::snprintf(head, sizeof head, "%24s", "");
    run.List.ListLine(std::string(head) + filler + line);
}

}  // namespace

// struct name [, start]
int StartStruct(Run& run, int arg) {
    StructureDefinition& def = run.Structure;
    int32_t start = 0;
    if (arg == OperandCount::OneOperand)
        if (int r = PopNumber(run, start)) return r;
    if (int r = PopName(run, def.StructName)) return r;
    def.StructOffset = static_cast<uint16_t>(start);
    def.StructValue = def.StructOffset;
    ListStruct(run, true, def.StructValue);
    return NoError;
}

// db name | dw name | dd name | ds name, n | label name
int AddStruct(Run& run, int arg) {
    StructureDefinition& def = run.Structure;
    int32_t size = arg;
    if (arg == FieldKind::SpaceField) {
        int32_t count = 0;
        if (int r = PopNumber(run, count)) return r;
        size = static_cast<int16_t>(count);
        if (size < 1) return OutOfRange;
    }
    std::string name;
    if (int r = PopName(run, name)) return r;
    def.StructValue = def.StructOffset;
    if (run.SetIdentifier(name, SignExtended(def.StructOffset), SYM_LABEL, InStructure | arg) == LabelRedefined)
        return LabelRedefined;
    def.StructOffset = static_cast<uint16_t>(def.StructOffset + size);
    ListStruct(run, true, def.StructValue);
    return NoError;
}

// align | align n | ds n
int PadStruct(Run& run, int arg) {
    StructureDefinition& def = run.Structure;
    if (arg == Padding::AlignEven) {
        if (def.StructOffset & 1) ++def.StructOffset;
    } else {
        int32_t n = 0;
        if (int r = PopNumber(run, n)) return r;
        if (arg == Padding::AlignTo) {
            const int32_t boundary = static_cast<int16_t>(n);
            if (boundary < 2) return OutOfRange;
            const int32_t rest = def.StructOffset % boundary;
            if (rest != 0) def.StructOffset = static_cast<uint16_t>(def.StructOffset + boundary - rest);
        } else {
            if (n < 1) return OutOfRange;
            def.StructOffset = static_cast<uint16_t>(def.StructOffset + n);
        }
    }
    ListStruct(run, false, def.StructValue);
    return NoError;
}

// end struct: the token end closes structure mode before the line's end is scanned.
int StopStruct(Run& run, int) {
    run.Structure.SetBusy(false);
    return NoError;
}

// The struct keyword's action, after the whole definition was parsed: the name gets the size.
int EndStruct(Run& run, int) {
    StructureDefinition& def = run.Structure;
    const int r = run.SetIdentifier(def.StructName, SignExtended(def.StructOffset), SYM_LABEL, InStructure);
    def.StructName.clear();
    def.StructBusy = false;
    return r == LabelRedefined ? LabelRedefined : NoError;  // a moved size is no phase error
}

}  // namespace qorv
