/*
 * Builds the text of a VICE monitor label file from parsed symbols. MakeViceLabels goes through
 * Symbols in order. It leaves out structure-origin symbols and the assembler's CPU names without
 * counting them. It counts as skipped those whose value is outside 0 to 0xFFFF or whose name
 * ViceAcceptsName rejects, and writes one "al C:" line for each of the rest.
 */
#include "ViceLabels.h"

#include <cstdio>

namespace qorvdebug {

namespace {

// Defined by the assembler for the selected CPU, with the value 1.
const char *const CpuNames[] = {"__6502__", "__6502X__", "__65SC02__"};

bool IsCpuName(const std::string &name) {
    for (const char *cpu : CpuNames)
        if (name == cpu)
            return true;
    return false;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

} // namespace

// "_loop2" passes; "2loop", "a.b" and the empty name do not.
bool ViceAcceptsName(const std::string &name) {
    if (name.empty() || !IsLetter(name[0]))
        return false;
    for (char c : name)
        if (!IsLetter(c) && !(c >= '0' && c <= '9'))
            return false;
    return true;
}

ViceLabels MakeViceLabels(const DebugInfo &info) {
    ViceLabels labels;
    for (const Symbol &symbol : info.Symbols) {
        if (Origin(symbol) == OriginStructure || IsCpuName(symbol.Name))
            continue;
        // An address must fit in four hex digits, so -1 or 0x10000 is counted as skipped.
        if (symbol.Value < 0 || symbol.Value > 0xFFFF || !ViceAcceptsName(symbol.Name)) {
            ++labels.Skipped;
            continue;
        }
        char address[8];
        // A symbol start with the value 0x0801 gives the line "al C:0801 .start".
        std::snprintf(address, sizeof address, "%04x", static_cast<unsigned>(symbol.Value));
        labels.Text += std::string("al C:") + address + " ." + symbol.Name + "\n";
        ++labels.Written;
    }
    return labels;
}

} // namespace qorvdebug
