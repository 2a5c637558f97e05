// The 64 KB image of target memory with one used bit per address. It lives for the whole run:
// what pass 1 stored is there for pass 2 to read back.
#pragma once

#include <cstdint>
#include <vector>

namespace qorv {

class MemoryImage {
public:
    // Allocates the image filled with the little-endian 16-bit pattern fill, nothing used;
    // NoError, or NoMemory.
    int Startup(int fill);
    // Stores the byte and marks the address used. Inline: every emitted byte comes here.
    void PutByte(uint16_t address, uint8_t byte) {
        MemoryBytes[address] = byte;
        UsedMap[address >> 3] |= static_cast<uint8_t>(1u << (address & 7));
    }
    uint8_t GetByte(uint16_t address) const { return MemoryBytes[address]; }
    // Written in this run (either pass).
    bool IsUsed(uint16_t address) const { return (UsedMap[address >> 3] >> (address & 7)) & 1u; }
    bool AnyUsed(int32_t first, int32_t count) const;
    // The lowest and highest used address below end (at most 65536); false when none is.
    bool UsedRange(int32_t end, int32_t& low, int32_t& high) const;
    // The bytes from address on, for the output writers.
    const uint8_t* Bytes(uint16_t address) const { return MemoryBytes.data() + address; }

private:
    std::vector<uint8_t> MemoryBytes;  // 65536 bytes
    std::vector<uint8_t> UsedMap;      // 8192 bytes, one bit per address
};

}  // namespace qorv
