#pragma once
// Reader of qorv's debug information file (-g): the checked header, the CPU identifier, the source
// file names, the symbols and the line records. Plain C++ so that both the command-line converter
// and the editor use it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qorvdebug {

struct Symbol {
    std::string Name;
    uint8_t Flags = 0;
    int32_t Value = 0;
};

// Bits 4 to 6 of a symbol's flags: where the name was defined.
enum SymbolOrigin : int {
    OriginCode = 0,
    OriginData = 1,
    OriginBss = 2,
    OriginStructure = 4,
    OriginAbsolute = 5,
};

inline int Origin(const Symbol &symbol) { return (symbol.Flags >> 4) & 7; }

struct LineRecord {
    int File = 0; // index into DebugInfo::Files
    int Line = 0; // one-based
    uint16_t Address = 0;
};

struct DebugInfo {
    std::string Title; // the header's first text line
    uint16_t Flags = 0;
    uint32_t CpuId = 0;
    std::vector<std::string> Files;
    std::vector<Symbol> Symbols; // in the assembler's collation order
    std::vector<LineRecord> Lines;
};

// Checks the header's checksum and the shape of every section. On failure info is unspecified and
// error says what is wrong in words a user can act on.
bool ParseDebugInfo(std::string_view bytes, DebugInfo &info, std::string &error);
// The same for a file; the error then starts with the path.
bool ReadDebugFile(const std::string &path, DebugInfo &info, std::string &error);

// The header checksum: rotate the 16-bit sum left by one bit and add the next byte.
uint16_t HeaderChecksum(std::string_view bytes);

} // namespace qorvdebug
