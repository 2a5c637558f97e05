// The 64 KB image of target memory with one used bit per address, the memsize directive
// and the usage map.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "directives.h"
#include "run.h"

namespace qorv {

int MemoryImage::Startup(int fill) {
    try {
        MemoryBytes.assign(65536, 0);
        UsedMap.assign(8192, 0);
    } catch (const std::bad_alloc&) {
        return NoMemory;
    }
    // The fill pattern is a little-endian 16-bit word, copied over the image in doubling blocks.
    uint8_t* const bytes = MemoryBytes.data();
    bytes[0] = static_cast<uint8_t>(fill & 0xFF);
    bytes[1] = static_cast<uint8_t>((fill >> 8) & 0xFF);
    for (size_t done = 2; done < MemoryBytes.size(); done *= 2)
        std::memcpy(bytes + done, bytes, std::min(done, MemoryBytes.size() - done));
    return NoError;
}

bool MemoryImage::AnyUsed(int32_t first, int32_t count) const {
    for (int32_t a = first; a < first + count; ++a)
        if (IsUsed(static_cast<uint16_t>(a))) return true;
    return false;
}

// Whole bytes of the used map at a time: an image is mostly unused.
bool MemoryImage::UsedRange(int32_t end, int32_t& low, int32_t& high) const {
    const int32_t bytes = (end + 7) / 8;
    int32_t first = 0;
    while (first < bytes && UsedMap[first] == 0) ++first;
    for (low = first * 8; low < end && !IsUsed(static_cast<uint16_t>(low)); ++low) {}
    if (low >= end) return false;
    int32_t last = bytes - 1;
    while (UsedMap[last] == 0) --last;
    for (high = std::min(last * 8 + 7, end - 1); !IsUsed(static_cast<uint16_t>(high)); --high) {}
    return true;
}

// memsize expression
int SetMemSize(Run& run, int) {
    if (!run.DataStack.Top()) return SyntaxError;
    const StackEntry entry = run.DataStack.Pop();
    if (entry.kind == KIND_UNDEFINED) return UndefinedLabel;
    if (entry.kind != KIND_NUMBER) return OutOfRange;
    const int32_t v = entry.value;
    if (v >= 1 && v <= 15) run.MemSize = static_cast<uint16_t>(1u << v);
    else if (v == 0 || v == 16 || v == 65536) run.MemSize = 0;
    else if (v >= 256 && v <= 65535) run.MemSize = static_cast<uint16_t>(v);
    else return OutOfRange;
    return NoError;
}

void Run::PrintUsageMap(int32_t size) {
    List.Center("Memory Usage Map ('x'=used, '-'=unused)");
    List.NewLine();
    List.ListLine("");
    const int32_t end = size < 65536 ? size : 65536;
    for (int32_t row = 0; row < end; row += 64) {
        if (!Memory.AnyUsed(row, 64)) continue;
        char head[16];
        std::snprintf(head, sizeof head, "%04x : ", static_cast<unsigned>(row));
        std::string line = head;
        for (int i = 0; i < 64; ++i) {
            line += Memory.IsUsed(static_cast<uint16_t>(row + i)) ? 'x' : '-';
            if (i % 16 == 15) line += ' ';
        }
        List.ListLine(line);
    }
    List.ListLine("");
}

}  // namespace qorv
