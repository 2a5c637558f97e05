// One cell of the memory image as tests compare it: whether it was written, and its byte.
#pragma once

#include <cstdint>
#include <ostream>

#include "run.h"

namespace qorv::test {

struct Cell {
    bool used;
    int byte;
    bool operator==(const Cell& o) const { return used == o.used && byte == o.byte; }
};
inline std::ostream& operator<<(std::ostream& out, const Cell& c) {
    return out << (c.used ? "used " : "unused ") << c.byte;
}
inline Cell At(const Run& run, int address) {
    auto a = static_cast<uint16_t>(address);
    return {run.Memory.IsUsed(a), run.Memory.GetByte(a)};
}
inline Cell Used(int byte) { return {true, byte}; }
inline Cell Unused(int byte) { return {false, byte}; }

}  // namespace qorv::test
