// The symbol table: its nodes, their flags and the collation of their names.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    TreeEmpty = 1,  // no symbols yet
    NotFound = 2,
    Found = 4,
};

// A macro's text, shared by its definition and its running expansions: redefining the macro
// while it expands cannot pull the text away from under them.
using MacroBody = std::shared_ptr<const std::string>;

// Sixteen bytes, as the table can hold a hundred thousand of them. A macro's body is kept by the
// table beside the nodes, so that the many nodes without one stay small.
struct SymbolNode {
    static constexpr uint16_t LongName = 0xFFFF;  // length of a name of this many characters or more

    const char* text = nullptr;  // the name, in the table's name arena
    int32_t value = 0;
    uint16_t length = 0;         // of text; LongName: the length is stored in the arena before text
    uint8_t type : 7;            // SymbolType
    // A set or = value whose operand was a forward reference: until a later definition gives it
    // a value, uses of the name read as a forward reference instead of the placeholder 0.
    uint8_t pending : 1;
    uint8_t flags = 0;           // SymbolFlag bits

    SymbolNode() : type(SYM_UNDEFINED), pending(0) {}
    std::string_view name() const {
        if (length != LongName) return std::string_view(text, length);
        size_t size;
        std::memcpy(&size, text - sizeof size, sizeof size);
        return std::string_view(text, size);
    }
};
static_assert(sizeof(SymbolNode) == 16, "a node stays sixteen bytes");

// Name collation: ranks characters so that capitals sort just before their small letters,
// digits after letters, and so on. Case-sensitive; <0, 0 or >0 like strcmp.
int strcmpxyz(std::string_view a, std::string_view b);

// The symbol table of a run: every name the source defines or refers to. It carries over from
// pass 1 to pass 2. Names are found through a hash table; the collation order is needed only at
// the end of pass 1 and is sorted then. Two names are the same name when they collate equal.
// Nodes never move, so a SymbolNode* (and a macro body's text) stays valid for the whole run.
class SymbolTree {
public:
    SymbolTree();
    ~SymbolTree();
    SymbolTree(const SymbolTree&) = delete;
    SymbolTree& operator=(const SymbolTree&) = delete;

    // Found, with node the name's node; otherwise node is null (TreeEmpty or NotFound).
    int SearchTree(std::string_view name, SymbolNode*& node);
    // Enters or redefines name. A fixed label (SYM_LABEL) keeps its value: defining it again is
    // LabelRedefined in pass 0, and PhaseError in pass 1 when the value differs.
    int SetIdentifier(std::string_view name, int32_t value, int type, int flags, int pass);
    SymbolNode* Find(std::string_view name);
    const SymbolNode* Find(std::string_view name) const { return const_cast<SymbolTree*>(this)->Find(name); }
    // A macro's name was given another meaning since the table was made.
    bool MacroNameReused() const { return macroNameReused; }
    // Enters a name used before its definition, with the line of its first use.
    void AddUndefined(std::string_view name, int32_t line);
    void Clear();
    size_t size() const { return count; }

    bool AnyUndefined();
    // A macro's body; none for a node that never had one.
    const MacroBody& Body(const SymbolNode& node) const;
    void SetBody(SymbolNode& node, MacroBody body);
    // Every node in collation order; sorted when names were entered since the last call.
    const std::vector<SymbolNode*>& InOrder();

private:
    static constexpr uint32_t BlockShift = 10;  // nodes come in blocks of 1024
    // Slots of a new table: room for 4096 names before it first grows (32 KB).
    static constexpr size_t InitialSlots = 8192;
    static constexpr size_t ArenaChunk = 64 * 1024;

    SymbolNode& At(uint32_t index) const { return blocks[index >> BlockShift][index & ((1u << BlockShift) - 1)]; }
    // The slot holding name, or the empty slot where it belongs.
    uint32_t Probe(std::string_view name) const;
    // A new node in the empty slot.
    void Enter(uint32_t slot, std::string_view name, int32_t value, int type, int flags);
    void StoreName(SymbolNode& node, std::string_view name);
    void Grow();

    std::vector<uint32_t> slots;  // node index + 1, 0 for an empty slot; a power of two long
    std::vector<std::unique_ptr<SymbolNode[]>> blocks;
    std::vector<std::unique_ptr<char[]>> arena;  // name text, chunk after chunk
    size_t arenaSize = 0, arenaUsed = 0;         // of the last chunk
    uint32_t count = 0;
    bool macroNameReused = false;
    std::unordered_map<const SymbolNode*, MacroBody> bodies;
    std::vector<SymbolNode*> sorted;             // InOrder's result, valid while its size is count
};

}  // namespace qorv
