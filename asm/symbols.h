// The symbol table: its nodes, their flags and the collation of their names.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace qorv {

enum SymbolType : uint8_t {
    SYM_UNDEFINED = 10,  // referenced, not defined; value = main-file line of first reference
    SYM_LABEL = 11,      // label or constant, fixed once defined
    SYM_SET = 12,        // set or = value, may be redefined
    SYM_MACRO = 13,      // macro; body holds its text
};

// The flags of a symbol, stored with it in the debug file:
//   bits 0-3  the kind of the defining line: 0 a label alone, ByteData, WordData, LongData or
//             InstructionLine; in a structure, the FieldKind of the field
//   bits 4-6  where it was defined: its segment (CodeSegment, DataSegment, BssSegment) shifted
//             by SegmentShift, InStructure, or Constant (equ, set, =, -D and the CPU's labels)
//   bit 7     Wide: the value needs more than 16 bits (set when the debug file is written)
enum SymbolFlag : int {
    ByteData = 0x01,
    WordData = 0x02,
    LongData = 0x04,
    InstructionLine = 0x05,
    SegmentShift = 4,
    InStructure = 0x40,
    Constant = 0x50,
    Wide = 0x80,
};

// What SearchTree found for a name.
enum SearchResult : int {
    TreeEmpty = 1,     // no symbols yet
    InsertBefore = 2,  // not found; the name belongs before the node returned
    InsertAfter = 3,   // not found; the name belongs after the node returned
    Found = 4,
};

struct SymbolNode {
    std::string name;
    std::shared_ptr<const std::string> body;  // macro text, shared with its running expansions
    uint8_t type = SYM_UNDEFINED;
    uint8_t flags = 0;    // SymbolFlag bits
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

// The symbol tree of a run: every name the source defines or refers to, in collation order.
// It carries over from pass 1 to pass 2. Nodes never move, so a SymbolNode* (and a macro body's
// text) stays valid for the whole run.
class SymbolTree {
    // Balanced, so names defined in sorted order never degrade it.
    using Nodes = std::map<std::string, SymbolNode, Collate>;

public:
    // Found, with node the name's node; otherwise where the name would go (SearchResult).
    int SearchTree(std::string_view name, SymbolNode*& node);
    // Enters or redefines name. A fixed label (SYM_LABEL) keeps its value: defining it again is
    // LabelRedefined in pass 0, and PhaseError in pass 1 when the value differs.
    int SetIdentifier(std::string_view name, int32_t value, int type, int flags, int pass);
    SymbolNode* Find(std::string_view name);
    const SymbolNode* Find(std::string_view name) const { return const_cast<SymbolTree*>(this)->Find(name); }
    // Enters a name used before its definition, with the line of its first use.
    void AddUndefined(std::string_view name, int32_t line);
    void Clear() { nodes.clear(); }
    size_t size() const { return nodes.size(); }

    // Walks in collation order.
    Nodes::iterator begin() { return nodes.begin(); }
    Nodes::iterator end() { return nodes.end(); }
    Nodes::const_iterator begin() const { return nodes.begin(); }
    Nodes::const_iterator end() const { return nodes.end(); }

private:
    void Enter(Nodes::iterator hint, std::string_view name, int32_t value, int type, int flags);

    Nodes nodes;
};

}  // namespace qorv
