// Keyword lookup without string compares: a name of up to eight characters is packed into one
// 64-bit key, and a keyword table's names are entered into an open-addressing hash index when
// the program is compiled. A lookup costs one multiplication and, for most names, one compare.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qorv {

// No keyword is longer; a longer name is never one.
constexpr size_t MaxKeywordLength = 8;

// The -i folding: capitals become small letters, every other character stays. Keywords are
// written in small letters, so without -i a name with a capital matches none.
constexpr char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The key of the first n characters of name (n <= MaxKeywordLength, no NUL among them), folded
// when fold is set. Equal keys mean equal names: a NUL never occurs inside a name, so the length
// is part of the key. 0 is the key of no name.
constexpr uint64_t NameKey(const char* name, size_t n, bool fold) {
    uint64_t key = 0;
    for (size_t i = 0; i < n; ++i)
        key |= static_cast<uint64_t>(static_cast<unsigned char>(fold ? FoldCase(name[i]) : name[i])) << (8 * i);
    return key;
}

// The key of a NUL-terminated name; 0 when it is longer than any keyword.
constexpr uint64_t NameKey(const char* name, bool fold) {
    uint64_t key = 0;
    for (size_t i = 0; name[i] != 0; ++i) {
        if (i == MaxKeywordLength) return 0;
        key |= static_cast<uint64_t>(static_cast<unsigned char>(fold ? FoldCase(name[i]) : name[i])) << (8 * i);
    }
    return key;
}

// NameKey(name, n, fold) for a name at the start of a buffer with at least MaxKeywordLength
// readable bytes: one load instead of a loop, the scanner's way for every name it reads.
inline uint64_t BufferKey(const char* buffer, size_t n, bool fold) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    static_assert(MaxKeywordLength == sizeof(uint64_t), "one load holds the longest keyword");
    constexpr uint64_t Ones = 0x0101010101010101ull, HighBits = 0x8080808080808080ull;
    // The first n bytes of each key: a table instead of a shift, which would need n < 8.
    static constexpr uint64_t LowBytes[MaxKeywordLength + 1] = {
        0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF, 0xFFFFFFFFFF, 0xFFFFFFFFFFFF, 0xFFFFFFFFFFFFFF, ~uint64_t{0},
    };
    uint64_t key;
    std::memcpy(&key, buffer, sizeof key);
    key &= LowBytes[n];
    if (fold) {
        // The high bit of each byte that holds a capital, found for all eight bytes at once;
        // moved down two places it is the 0x20 that makes the small letter.
        const uint64_t low = key & ~HighBits;
        const uint64_t capitals = (low + (0x80 - 'A') * Ones) & ~(low + (0x80 - 'Z' - 1) * Ones) & ~key & HighBits;
        key |= capitals >> 2;
    }
    return key;
#else
    return NameKey(buffer, n, fold);
#endif
}

// The rows of a keyword table by the keys of their names, in 2^Bits slots.
template <int Bits>
class KeywordIndex {
public:
    static constexpr unsigned Size = 1u << Bits;

    // Enters rows 0 to count - 1 of a table whose row i is named name(i), in small letters.
    template <typename NameOf>
    constexpr KeywordIndex(int count, NameOf name) {
        for (unsigned slot = 0; slot < Size; ++slot) rows[slot] = -1;
        for (int row = 0; row < count; ++row) {
            uint64_t key = NameKey(name(row), false);
            unsigned slot = Slot(key);
            while (keys[slot] != 0) slot = (slot + 1) % Size;
            keys[slot] = key;
            rows[slot] = static_cast<int16_t>(row);
        }
        for (unsigned slot = 0; slot < Size; ++slot) {
            if (keys[slot] == 0) continue;
            unsigned visits = 1 + (slot - Slot(keys[slot])) % Size;
            if (visits > longest) longest = visits;
        }
    }

    // The row whose name has this key, or -1. No keyword lies further than LongestProbe() slots
    // from its home slot, so no lookup looks further; the key 0 finds an empty slot's -1 at most.
    constexpr int Find(uint64_t key) const {
        unsigned slot = Slot(key);
        for (unsigned visit = 0; visit < longest; ++visit, slot = (slot + 1) % Size)
            if (keys[slot] == key) return rows[slot];
        return -1;
    }

    // The most slots a lookup visits.
    constexpr unsigned LongestProbe() const { return longest; }

    // Whether every row's name is found at its own row: the names are distinct, not empty, in
    // small letters and no longer than MaxKeywordLength, and fewer than the slots.
    template <typename NameOf>
    static constexpr bool Valid(int count, NameOf name) {
        if (count >= static_cast<int>(Size)) return false;
        const KeywordIndex index(count, name);
        for (int row = 0; row < count; ++row) {
            const char* text = name(row);
            for (const char* c = text; *c != 0; ++c)
                if (FoldCase(*c) != *c) return false;
            uint64_t key = NameKey(text, false);
            if (key == 0 || index.Find(key) != row) return false;
        }
        return true;
    }

private:
    // Fibonacci hashing: the top bits of the key times 2^64 / golden ratio.
    static constexpr unsigned Slot(uint64_t key) {
        return static_cast<unsigned>((key * 0x9E3779B97F4A7C15ull) >> (64 - Bits));
    }

    uint64_t keys[Size] = {};  // 0: an empty slot
    int16_t rows[Size] = {};   // -1 in an empty slot
    unsigned longest = 0;      // LongestProbe()
};

}  // namespace qorv
