// The generic directives: the keyword table names them as actions. Each takes the run and the
// keyword's argument, finds its operands on the value stack (the grammar has left the operand
// count in Marker) and returns NoError or an error.
#pragma once

#include <cstdint>
#include <string>

namespace qorv {

class Run;

// The list directives' argument.
enum ListControl : int { ListOff = 0, ListOn = 1, PageBreak = 2, ListTitle = 3 };
// Values of Options::NoOpt: the opt and noopt directives set the first two (their argument);
// -n sets the third, which they leave alone.
enum Optimisation : int { OptimiseOn = 0, OptimiseOff = -1, OptimiseNever = 1 };
// The equates' argument.
enum EquateKind : int { FixedValue = 0, SetValue = 1 };

// Location, segment and listing control (directives.cpp)
int Org(Run& run, int arg);
int Segment(Run& run, int segment);   // CodeSegment, DataSegment or BssSegment
int End(Run& run, int arg);
int Equate(Run& run, int kind);       // EquateKind
int Include(Run& run, int arg);
int ListCtl(Run& run, int control);   // ListControl
int Optimize(Run& run, int setting);  // Optimisation
int Nop(Run& run, int opcode);
int Return(Run& run, int error);      // endm or local outside a macro definition

// Memory size (mem.cpp)
int SetMemSize(Run& run, int arg);

// Data (data.cpp)
int ByteList(Run& run, int arg);
int WordList(Run& run, int isLong);
int DefSpace(Run& run, int isAlign);
int CharMap(Run& run, int arg);  // also resets the map to identity at the start of each pass
// The character map of string data: the byte that db and fcc emit for each source character.
// The cmap directive sets it (and resets it to identity at the start of each pass).
class CharacterMap {
public:
    uint8_t operator[](uint8_t c) const { return codes[c]; }

private:
    friend int CharMap(Run&, int);
    uint8_t codes[256] = {};
};

// Included data files (the include directive's .bin, .s19 and .hex files).
int LoadBinary(Run& run, const std::string& name);
int LoadRecords(Run& run, const std::string& name);  // S-records and Intel hex: one reader for both

}  // namespace qorv
