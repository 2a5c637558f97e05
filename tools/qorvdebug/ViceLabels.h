#pragma once
// A monitor command file for the VICE emulators: one "al C:xxxx .name" line per symbol that names
// an address, so the program's labels show in the monitor's disassembly and work in its commands.

#include "DebugFile.h"

#include <string>

namespace qorvdebug {

// Whether the monitor can read name as a label: a letter or underscore, then letters, digits and
// underscores. qorv's names may also hold "." and "?", which end a label there.
bool ViceAcceptsName(const std::string &name);

struct ViceLabels {
    std::string Text; // the command file, LF-ended lines
    int Written = 0;
    int Skipped = 0; // names the monitor cannot read, and values that are no address
};

// Structure fields and sizes are offsets and the CPU's predefined names are flags, not addresses:
// they are left out rather than naming locations of memory.
ViceLabels MakeViceLabels(const DebugInfo &info);

} // namespace qorvdebug
