// Symbol table types.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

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
    // A set or = value whose operand was a forward reference: until a later definition gives it
    // a value, uses of the name read as a forward reference instead of the placeholder 0.
    bool pending = false;
};

// Name collation: ranks characters so that capitals sort just before their small letters,
// digits after letters, and so on. Case-sensitive; <0, 0 or >0 like strcmp.
int strcmpxyz(std::string_view a, std::string_view b);

struct Collate {
    using is_transparent = void;  // lets lookups take a string_view without building a string
    bool operator()(std::string_view a, std::string_view b) const { return strcmpxyz(a, b) < 0; }
};

// Balanced, so names defined in sorted order never degrade it; walks come out in collation order.
// Nodes never move, so a SymbolNode* (and a macro body's text) stays valid for the whole run.
using SymbolTable = std::map<std::string, SymbolNode, Collate>;

}  // namespace qorv
