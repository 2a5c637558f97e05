// The 64 KB image of target memory with one used bit per address. It lives for the whole run:
// what pass 1 stored is there for pass 2 to read back.
#pragma once

#include <cstdint>
#include <vector>

namespace qorv {

class MemoryImage {
public:
    MemoryImage() = default;
    ~MemoryImage();
    MemoryImage(const MemoryImage&) = delete;
    MemoryImage& operator=(const MemoryImage&) = delete;

    // Sets up the image filled with the little-endian 16-bit pattern fill, nothing used;
    // NoError, or NoMemory.
    int Startup(int fill);
    // Stores the byte and marks the address used. Inline: every emitted byte comes here.
    void PutByte(uint16_t address, uint8_t byte) {
        bytes[address] = byte ^ pattern[address & 1];
        used[address >> 3] |= static_cast<uint8_t>(1u << (address & 7));
    }
    uint8_t GetByte(uint16_t address) const { return bytes[address] ^ pattern[address & 1]; }
    // Written in this run (either pass).
    bool IsUsed(uint16_t address) const { return (used[address >> 3] >> (address & 7)) & 1u; }
    // PutByte for pass 2, which also marks the address changed where it stores another byte
    // than pass 1 left there.
    void RewriteByte(uint16_t address, uint8_t byte) {
        if (GetByte(address) != byte) changed[address >> 3] |= static_cast<uint8_t>(1u << (address & 7));
        PutByte(address, byte);
    }
    // Any of the count addresses from first on (wrapping past the last) is marked changed.
    bool AnyChanged(uint16_t first, uint32_t count) const;
    bool AnyUsed(int32_t first, int32_t count) const;
    // The lowest and highest used address below end (at most 65536); false when none is.
    bool UsedRange(int32_t end, int32_t& low, int32_t& high) const;
    // The count bytes from address on (address + count at most 65536), for the output writers.
    std::vector<uint8_t> Bytes(uint16_t address, size_t count) const;

private:
    // Each byte is kept XORed with the fill pattern's byte for its address, so memory the
    // system hands out zeroed already reads as filled: the 80 KB take only the pages a program
    // touches, and starting a run writes none of them.
    uint8_t* bytes = nullptr;    // 65536 bytes, then the used map, then the changed map
    uint8_t* used = nullptr;     // 8192 bytes, one bit per address
    uint8_t* changed = nullptr;  // 8192 bytes, one bit per address
    uint8_t pattern[2] = {};
};

}  // namespace qorv
