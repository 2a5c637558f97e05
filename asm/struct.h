// Structure definitions: between "struct name" and "end" each field's name becomes a symbol at
// the next offset, and the structure's name gets the size; nothing is emitted.
#pragma once

#include <cstdint>
#include <string>

namespace qorv {

class Run;

// The grammar calls these while a definition's lines are parsed; EndStruct is the struct
// keyword's action once the whole definition was read. Each returns NoError or an error.
int StartStruct(Run& run, int operands);  // struct name [, start]: OperandCount
int AddStruct(Run& run, int field);       // a named field: FieldKind
int PadStruct(Run& run, int padding);     // an unnamed gap: Padding
int StopStruct(Run& run, int);            // the token end, before the line's end is scanned
int EndStruct(Run& run, int);

class StructureDefinition {
public:
    // While a definition is open the scanner takes field names as strings, and a line's end
    // continues the statement (T_NEWLINE2).
    bool Busy() const { return StructBusy; }
    void SetBusy(bool busy) { StructBusy = busy; }

private:
    friend int StartStruct(Run&, int);
    friend int AddStruct(Run&, int);
    friend int PadStruct(Run&, int);
    friend int EndStruct(Run&, int);

    bool StructBusy = false;
    uint16_t StructOffset = 0;  // the next field's offset
    uint16_t StructValue = 0;   // the offset the listing shows for the line
    std::string StructName;
};

}  // namespace qorv
