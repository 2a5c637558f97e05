// The symbol table: collation, lookup and definition, and the end-of-pass-1 walk that reports
// undefined names, writes the debug symbol section and lists the table.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <ostream>
#include <string>

#include "run.h"

namespace qorv {

namespace {

// Collation rank of each character code; lower ranks sort first. The end of a name ranks below
// everything (0), then all control characters alike, blank to slash, the letters with each capital
// just before its small letter, the digits, ":" to "@" and "[" to "`", and "{" upwards.
constexpr std::array<uint8_t, 256> BuildRanks() {
    std::array<uint8_t, 256> rank{};
    int next = 1;
    for (int c = 0x01; c <= 0x1F; ++c) rank[c] = 1;
    ++next;
    for (int c = 0x20; c <= 0x2F; ++c) rank[c] = next++;
    for (int c = 'A'; c <= 'Z'; ++c) {
        rank[c] = next++;
        rank[c + 0x20] = next++;
    }
    for (int c = '0'; c <= '9'; ++c) rank[c] = next++;
    for (int c = 0x3A; c <= 0x40; ++c) rank[c] = next++;
    for (int c = 0x5B; c <= 0x60; ++c) rank[c] = next++;
    for (int c = 0x7B; c <= 0xFF; ++c) rank[c] = next++;
    return rank;
}
constexpr std::array<uint8_t, 256> kRank = BuildRanks();
static_assert(kRank[0xFF] == 225, "every rank fits a byte and none is shared by accident");
static_assert(kRank['A'] + 1 == kRank['a'] && kRank['a'] < kRank['B'] && kRank['z'] < kRank['0'] &&
                  kRank['9'] < kRank['_'] && kRank['/'] < kRank['A'] && kRank[0x1F] < kRank[' '],
              "capitals just before small letters, digits after letters, underscore after digits");

// Appends text right-aligned in a field of width (printf's "%*s").
void RightAlign(std::string& line, std::string_view text, size_t width) {
    if (text.size() < width) line.append(width - text.size(), ' ');
    line.append(text);
}

}  // namespace

int strcmpxyz(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int d = kRank[static_cast<uint8_t>(a[i])] - kRank[static_cast<uint8_t>(b[i])];
        if (d != 0) return d;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

namespace {

// Names that collate equal must hash equal. Only the control characters 0x01 to 0x1F share a
// rank; a word holding one (no name in a source does) has them counted as 0x01.
[[gnu::noinline]] uint64_t ControlsAsOne(uint64_t word) {
    uint64_t same = 0;
    for (int shift = 0; shift < 64; shift += 8) {
        const uint64_t c = word >> shift & 0xFF;
        same |= (c != 0 && c < 0x20 ? 1 : c) << shift;
    }
    return same;
}

uint64_t SameRanks(uint64_t word) {
    constexpr uint64_t Ones = 0x0101010101010101ull, Highs = 0x8080808080808080ull;
    // A byte below 0x20 sets its high bit here.
    return ((word - 0x20 * Ones) & ~word & Highs) == 0 ? word : ControlsAsOne(word);
}

template <typename Word>
uint64_t Load(const char* at) {
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Eight characters at a time (a name of four to eight as two overlapping halves, a shorter one
// by its ranks), mixed by multiplying; the last step brings the high bits, where the last
// characters went, down to the bits the slot is taken from.
inline uint32_t HashName(std::string_view name) {
    constexpr uint64_t Mix = 0x9E3779B97F4A7C15ull;
    const char* p = name.data();
    const size_t size = name.size();
    uint64_t hash = (size + 1) * Mix;
    if (size > 8) {
        for (size_t at = 0; at + 8 < size; at += 8) hash = (hash ^ SameRanks(Load<uint64_t>(p + at))) * Mix;
        hash = (hash ^ SameRanks(Load<uint64_t>(p + size - 8))) * Mix;
    } else if (size >= 4) {
        hash = (hash ^ SameRanks(Load<uint32_t>(p) | Load<uint32_t>(p + size - 4) << 32)) * Mix;
    } else {
        uint64_t ranks = 0;
        for (size_t i = 0; i < size; ++i) ranks |= static_cast<uint64_t>(kRank[static_cast<uint8_t>(p[i])]) << (8 * i);
        hash = (hash ^ ranks) * Mix;
    }
    hash ^= hash >> 32;
    hash *= Mix;
    return static_cast<uint32_t>(hash >> 32);
}

// Eight (or four, or one) characters at a time; the first byte that differs decides, unless both are
// control characters, which share a rank: then the collation compares the names.
template <typename Word>
bool SameWords(const char* a, const char* b, size_t size) {
    auto differs = [a, b](size_t at) {
        Word x, y;
        std::memcpy(&x, a + at, sizeof x);
        std::memcpy(&y, b + at, sizeof y);
        return x ^ y;
    };
    auto decide = [a, b, size](size_t at, Word bits) {
        const size_t i = at + static_cast<size_t>(__builtin_ctzll(bits)) / 8;
        return kRank[static_cast<uint8_t>(a[i])] == kRank[static_cast<uint8_t>(b[i])] &&
               strcmpxyz(std::string_view(a, size), std::string_view(b, size)) == 0;
    };
    size_t at = 0;
    for (; at + sizeof(Word) <= size; at += sizeof(Word))
        if (Word bits = differs(at)) return decide(at, bits);
    // The last word overlaps the one before; the bytes they share are equal.
    if (at < size)
        if (Word bits = differs(size - sizeof(Word))) return decide(size - sizeof(Word), bits);
    return true;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.size() >= 8) return SameWords<uint64_t>(a.data(), b.data(), a.size());
    if (a.size() >= 4) return SameWords<uint32_t>(a.data(), b.data(), a.size());
    return SameWords<uint8_t>(a.data(), b.data(), a.size());
}

}  // namespace

SymbolTree::SymbolTree() : slots(InitialSlots, 0) {}
SymbolTree::~SymbolTree() = default;

void SymbolTree::Clear() {
    if (count == 0) return;  // as new: the run clears the table it has just made
    slots.assign(InitialSlots, 0);
    blocks.clear();
    arena.clear();
    arenaSize = arenaUsed = 0;
    count = 0;
    macroNameReused = false;
    bodies.clear();
    sorted.clear();
}

uint32_t SymbolTree::Probe(std::string_view name) const {
    const uint32_t mask = static_cast<uint32_t>(slots.size()) - 1;
    for (uint32_t slot = HashName(name) & mask;; slot = (slot + 1) & mask) {
        const uint32_t entry = slots[slot];
        if (entry == 0) return slot;
        if (SameName(At(entry - 1).name(), name)) return slot;
    }
}

// The table stays at most half full, so probe chains stay short.
void SymbolTree::Grow() {
    std::vector<uint32_t> old(slots.size() * 2, 0);
    old.swap(slots);
    const uint32_t mask = static_cast<uint32_t>(slots.size()) - 1;
    for (uint32_t entry : old) {
        if (entry == 0) continue;
        uint32_t slot = HashName(At(entry - 1).name()) & mask;
        while (slots[slot] != 0) slot = (slot + 1) & mask;
        slots[slot] = entry;
    }
}

// Names are packed into chunks. A long name (only -D can make one) is stored after its length
// and gets a chunk of its own when it does not fit a chunk.
void SymbolTree::StoreName(SymbolNode& node, std::string_view name) {
    const bool isLong = name.size() >= SymbolNode::LongName;
    const size_t size = name.size() + (isLong ? sizeof(size_t) : 0);
    if (arenaSize - arenaUsed < size) {
        arenaSize = std::max(ArenaChunk, size);
        arena.push_back(std::unique_ptr<char[]>(new char[arenaSize]));  // no need to zero it first
        arenaUsed = 0;
    }
    char* text = arena.back().get() + arenaUsed;
    if (isLong) {
        const size_t length = name.size();
        std::memcpy(text, &length, sizeof length);
        text += sizeof length;
    }
    std::copy(name.begin(), name.end(), text);
    arenaUsed += size;
    node.text = text;
    node.length = isLong ? SymbolNode::LongName : static_cast<uint16_t>(name.size());
}

// A new node. Running out of memory here ends the run ("No memory") like any other allocation.
void SymbolTree::Enter(uint32_t slot, std::string_view name, int32_t value, int type, int flags) {
    if ((count & ((1u << BlockShift) - 1)) == 0) blocks.push_back(std::make_unique<SymbolNode[]>(1u << BlockShift));
    SymbolNode& node = At(count);
    StoreName(node, name);
    node.type = static_cast<uint8_t>(type);
    node.flags = static_cast<uint8_t>(flags);
    node.value = value;
    slots[slot] = ++count;
    if (count * 2 > slots.size()) Grow();
}

int SymbolTree::SearchTree(std::string_view name, SymbolNode*& node) {
    node = Find(name);
    return node ? Found : count == 0 ? TreeEmpty : NotFound;
}

int SymbolTree::SetIdentifier(std::string_view name, int32_t value, int type, int flags, int pass) {
    const uint32_t slot = Probe(name);
    if (slots[slot] == 0) {
        Enter(slot, name, value, type, flags);
        return NoError;
    }
    SymbolNode& node = At(slots[slot] - 1);
    if (node.type == SYM_MACRO && type != SYM_MACRO) macroNameReused = true;
    if (node.type != SYM_LABEL) {
        node.value = value;
        node.type = static_cast<uint8_t>(type);
        node.flags = static_cast<uint8_t>(flags);
        node.pending = false;
        return NoError;
    }
    if (pass == 0) return LabelRedefined;
    return node.value == value ? NoError : PhaseError;  // a fixed label keeps its pass-1 value
}

SymbolNode* SymbolTree::Find(std::string_view name) {
    const uint32_t entry = slots[Probe(name)];
    return entry ? &At(entry - 1) : nullptr;
}

void SymbolTree::AddUndefined(std::string_view name, int32_t line) {
    const uint32_t slot = Probe(name);
    if (slots[slot] == 0) Enter(slot, name, line, SYM_UNDEFINED, 0);
}

const MacroBody& SymbolTree::Body(const SymbolNode& node) const {
    static const MacroBody none;
    const auto found = bodies.find(&node);
    return found != bodies.end() ? found->second : none;
}

void SymbolTree::SetBody(SymbolNode& node, MacroBody body) { bodies[&node] = std::move(body); }

bool SymbolTree::AnyUndefined() {
    for (uint32_t i = 0; i < count; ++i)
        if (At(i).type == SYM_UNDEFINED) return true;
    return false;
}

// The first eight collation ranks of each name, packed so that comparing the numbers compares
// those prefixes (the end of a name ranks 0), decide most comparisons; equal prefixes fall back
// to the whole names.
const std::vector<SymbolNode*>& SymbolTree::InOrder() {
    if (sorted.size() == count) return sorted;
    std::vector<std::pair<uint64_t, SymbolNode*>> keyed;
    keyed.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        SymbolNode& node = At(i);
        uint64_t key = 0;
        const std::string_view name = node.name();
        for (size_t c = 0; c < 8; ++c) key = key << 8 | (c < name.size() ? kRank[static_cast<uint8_t>(name[c])] : 0);
        keyed.emplace_back(key, &node);
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : strcmpxyz(a.second->name(), b.second->name()) < 0;
    });
    sorted.clear();
    sorted.reserve(count);
    for (const auto& entry : keyed) sorted.push_back(entry.second);
    return sorted;
}

int Run::SetIdentifier(std::string_view name, int32_t value, int type, int flags) {
    return Symbols.SetIdentifier(name, value, type, flags, Pass);
}

int Run::GetIdentifier(std::string_view name, int32_t& value) {
    if (SymbolNode* node = Symbols.Find(name)) {
        value = node->value;
        if (node->pending) {
            value = 0;
            return SYM_UNDEFINED;
        }
        return node->type;
    }
    value = 0;
    if (Line.specialIfMode) {
        // An unknown name in a condition reads as 0 and is not entered; a later definition can
        // give it a value in pass 2.
        Grammar.Volatile = true;
        return SYM_LABEL;
    }
    value = Input.CurrentLine();
    Symbols.AddUndefined(name, value);
    return SYM_UNDEFINED;
}

void Run::CheckLabels() {
    DebugFile.EndSection();  // ends the file names
    // The walk in collation order (a sort) shows only when it reports names or writes them.
    if (DebugFile.IsOpen() || Symbols.AnyUndefined()) {
        for (SymbolNode* entry : Symbols.InOrder()) {
            SymbolNode& node = *entry;
            if (node.type == SYM_UNDEFINED) {
                std::string line = "File " + Opt.mainFileName + ", Line " + std::to_string(node.value) +
                                   " : Undefined label " + std::string(node.name());
                Out << line << '\n';
                if (List.ToFile()) List.ListLine(line);
                ++NumErrors;
            } else if (DebugFile.IsOpen() && node.type != SYM_MACRO) {
                bool wide = (static_cast<uint32_t>(node.value) >> 16) != 0;
                if (wide) node.flags |= Wide;
                // A name longer than its length byte can say (possible only through -D) is cut.
                DebugFile.AddSymbol(std::string(node.name()), node.flags, node.value, wide);
            }
        }
    }
    DebugFile.EndSection();  // ends the symbols
    if (Opt.Table) ListSymbols();
}

void Run::ListSymbols() {
    if (List.ListBeenOn()) {
        List.Write("\n");
        List.NewPage();
        List.NewLine();
    }
    List.Center("Symbol Table");
    List.NewLine();
    List.ListLine("");
    List.ListLine("              Symbol   Value        Decimal");
    List.ListLine("");
    int count = 0;
    std::string line;
    char decimal[16];
    for (const SymbolNode* entry : Symbols.InOrder()) {
        const SymbolNode& node = *entry;
        if (node.type == SYM_UNDEFINED) continue;
        line.clear();
        RightAlign(line, node.name(), 20);
        line += " : ";
        if (node.type == SYM_MACRO) {
            line += "<macro>";
            List.ListLine(line);
            continue;
        }
        ++count;
        // Values that fit 16 bits (-1 shows as $ffff) take four digits, others eight.
        line += '$';
        if (node.value >= -32768 && node.value <= 65535) {
            AppendListHex(line, static_cast<uint32_t>(node.value) & 0xFFFF, 4);
            line += "     ";
        } else {
            AppendListHex(line, static_cast<uint32_t>(node.value), 8);
            line += ' ';
        }
        const auto end = std::to_chars(decimal, decimal + sizeof decimal, node.value).ptr;
        RightAlign(line, std::string_view(decimal, static_cast<size_t>(end - decimal)), 10);
        if (node.type == SYM_SET) line += "   *";
        List.ListLine(line);
    }
    List.ListLine("\n" + std::to_string(count) + " labels used\n");
}

}  // namespace qorv
