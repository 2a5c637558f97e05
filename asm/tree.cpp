// The symbol table: collation, lookup and definition, and the end-of-pass-1 walk that reports
// undefined names, writes the debug symbol section and lists the table.
#include <algorithm>
#include <array>
#include <cstdio>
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

std::string RightAligned(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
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

// A new node. Running out of memory here ends the run ("No memory") like any other allocation.
void SymbolTree::Enter(Nodes::iterator hint, std::string_view name, int32_t value, int type, int flags) {
    SymbolNode node{std::string(name), std::string(), static_cast<uint8_t>(type), static_cast<uint8_t>(flags), value};
    nodes.emplace_hint(hint, std::string(name), std::move(node));
}

// Found: node is the name's node. Otherwise node is its neighbour in collation order, the name
// belonging before it (InsertBefore) or after it (InsertAfter), or null in an empty table.
int SymbolTree::SearchTree(std::string_view name, SymbolNode*& node) {
    node = nullptr;
    if (nodes.empty()) return TreeEmpty;
    auto it = nodes.lower_bound(name);
    if (it == nodes.end()) {
        node = &std::prev(it)->second;
        return InsertAfter;
    }
    node = &it->second;
    return strcmpxyz(it->first, name) == 0 ? Found : InsertBefore;
}

int SymbolTree::SetIdentifier(std::string_view name, int32_t value, int type, int flags, int pass) {
    auto it = nodes.lower_bound(name);
    if (it == nodes.end() || strcmpxyz(it->first, name) != 0) {
        Enter(it, name, value, type, flags);
        return NoError;
    }
    SymbolNode& node = it->second;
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
    auto it = nodes.lower_bound(name);
    return it != nodes.end() && strcmpxyz(it->first, name) == 0 ? &it->second : nullptr;
}

void SymbolTree::AddUndefined(std::string_view name, int32_t line) {
    Enter(nodes.lower_bound(name), name, line, SYM_UNDEFINED, 0);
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
    if (Line.specialIfMode) return SYM_LABEL;  // an unknown name in a condition reads as 0
    value = CurrentLine();
    Symbols.AddUndefined(name, value);
    return SYM_UNDEFINED;
}

void Run::CheckLabels() {
    DebugFile.EndSection();  // ends the file names
    for (auto& entry : Symbols) {
        SymbolNode& node = entry.second;
        if (node.type == SYM_UNDEFINED) {
            std::string line = "File " + Opt.mainFileName + ", Line " + std::to_string(node.value) +
                               " : Undefined label " + node.name;
            Out << line << '\n';
            if (ListStream && !ListToStdout) ListLine(line);
            ++NumErrors;
        } else if (DebugFile.IsOpen() && node.type != SYM_MACRO) {
            bool wide = (static_cast<uint32_t>(node.value) >> 16) != 0;
            if (wide) node.flags |= Wide;
            // A name longer than its length byte can say (possible only through -D) is cut.
            DebugFile.AddSymbol(node.name, node.flags, node.value, wide);
        }
    }
    DebugFile.EndSection();  // ends the symbols
    if (Opt.Table) ListSymbols();
}

void Run::ListSymbols() {
    if (ListBeenOn) {
        if (ListStream) *ListStream << '\n';
        LineNumber = -1;
        NewLine();
    }
    Center("Symbol Table");
    NewLine();
    ListLine("");
    ListLine("              Symbol   Value        Decimal");
    ListLine("");
    int count = 0;
    char text[48];
    for (const auto& entry : Symbols) {
        const SymbolNode& node = entry.second;
        if (node.type == SYM_UNDEFINED) continue;
        std::string line = RightAligned(node.name, 20) + " : ";
        if (node.type == SYM_MACRO) {
            ListLine(line + "<macro>");
            continue;
        }
        ++count;
        const char* marker = node.type == SYM_SET ? "   *" : "";
        long value = node.value;
        if (value >= -32768 && value <= 65535)
            std::snprintf(text, sizeof text, "$%04lx     %10ld%s", value & 0xFFFFL, value, marker);
        else
            std::snprintf(text, sizeof text, "$%08lx %10ld%s", static_cast<unsigned long>(static_cast<uint32_t>(node.value)), value,
                          marker);
        ListLine(line + text);
    }
    ListLine("\n" + std::to_string(count) + " labels used\n");
}

}  // namespace qorv
