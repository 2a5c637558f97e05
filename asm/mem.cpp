// The 64 KB image of target memory with one used bit and one changed bit per address, the
// memsize directive and the usage map.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <vector>

#include "directives.h"
#include "run.h"

namespace qorv {

namespace {

constexpr size_t ImageSize = 65536, UsedMapSize = ImageSize / 8, AreaSize = ImageSize + 2 * UsedMapSize;

}  // namespace

MemoryImage::~MemoryImage() {
    if (bytes) ::munmap(bytes, AreaSize);
}

int MemoryImage::Startup(int fill) {
    if (!bytes) {
        void* area = ::mmap(nullptr, AreaSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (area == MAP_FAILED) return NoMemory;
        bytes = static_cast<uint8_t*>(area);
        used = bytes + ImageSize;
        changed = used + UsedMapSize;
    } else {
        std::memset(bytes, 0, AreaSize);
    }
    pattern[0] = static_cast<uint8_t>(fill & 0xFF);
    pattern[1] = static_cast<uint8_t>((fill >> 8) & 0xFF);
    return NoError;
}

std::vector<uint8_t> MemoryImage::Bytes(uint16_t address, size_t count) const {
    std::vector<uint8_t> out(count);
    const uint8_t* from = bytes + address;
    // Eight bytes at a time against the pattern as it lies from the first address on.
    const uint8_t first = pattern[address & 1], second = pattern[~address & 1];
    const uint64_t fill = 0x0001000100010001ull * first | 0x0100010001000100ull * second;
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word;
        std::memcpy(&word, from + i, sizeof word);
        word ^= fill;
        std::memcpy(out.data() + i, &word, sizeof word);
    }
    for (; i < count; ++i) out[i] = from[i] ^ (i % 2 ? second : first);
    return out;
}

// The bits in whole bytes of the map where it can, one at a time at the ends.
bool MemoryImage::AnyChanged(uint16_t first, uint32_t count) const {
    uint32_t a = first;
    const uint32_t end = a + count;  // may lie past 65535: addresses wrap
    auto bit = [this](uint32_t at) { return (changed[(at & 0xFFFF) >> 3] >> (at & 7)) & 1u; };
    for (; a < end && (a & 7) != 0; ++a)
        if (bit(a)) return true;
    for (; a + 8 <= end; a += 8)
        if (changed[(a & 0xFFFF) >> 3] != 0) return true;
    for (; a < end; ++a)
        if (bit(a)) return true;
    return false;
}

bool MemoryImage::AnyUsed(int32_t first, int32_t count) const {
    for (int32_t a = first; a < first + count; ++a)
        if (IsUsed(static_cast<uint16_t>(a))) return true;
    return false;
}

// Eight bytes of the used map at a time, then single bytes: an image is mostly unused.
bool MemoryImage::UsedRange(int32_t end, int32_t& low, int32_t& high) const {
    const auto empty8 = [this](int32_t at) {
        uint64_t word;
        std::memcpy(&word, used + at, sizeof word);
        return word == 0;
    };
    const int32_t mapBytes = (end + 7) / 8;
    int32_t first = 0;
    while (first + 8 <= mapBytes && empty8(first)) first += 8;
    while (first < mapBytes && used[first] == 0) ++first;
    for (low = first * 8; low < end && !IsUsed(static_cast<uint16_t>(low)); ++low) {}
    if (low >= end) return false;
    int32_t last = mapBytes - 1;
    while (last >= 7 && empty8(last - 7)) last -= 8;
    while (used[last] == 0) --last;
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
