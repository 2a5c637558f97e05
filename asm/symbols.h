// Symbol table types.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace qorv {

enum SymbolType : uint8_t {
    SYM_UNDEFINED = 10,  // referenced, not defined; value = main-file line of first reference
    SYM_LABEL = 11,      // label or constant, fixed once defined
    SYM_SET = 12,        // set or = value, may be redefined
    SYM_MACRO = 13,      // macro; body holds its text
};

struct SymbolNode {
    std::string name;
    std::string body;     // macro text
    uint8_t type = SYM_UNDEFINED;
    uint8_t flags = 0;    // SymbolFlags
    int32_t value = 0;
};

// Name collation: ranks characters so that capitals sort just before their small letters,
// digits after letters, and so on.
int strcmpxyz(const std::string& a, const std::string& b);

struct Collate {
    bool operator()(const std::string& a, const std::string& b) const { return strcmpxyz(a, b) < 0; }
};

// Balanced, so names defined in sorted order never degrade it; walks come out in collation order.
using SymbolTable = std::map<std::string, SymbolNode, Collate>;

}  // namespace qorv
