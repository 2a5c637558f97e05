/*
 * Decodes a qorv debug image held in memory into DebugInfo, or reads one from disk first.
 * ParseDebugInfo checks the "INFO" header: a two-character length counted up from '0' in base 64,
 * then a rotating checksum over every header byte but its last two. It takes the flags and title
 * from the header, then walks the body with a Cursor: a 32-bit CPU id, the file names and the
 * symbols (each list ends with a zero length byte), and line records that end with a zero byte,
 * which must be the file's last byte. ReadDebugFile loads the whole file and puts the path in
 * front of any error.
 */
#include "DebugFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace qorvdebug {

namespace {

// "INFO", two length characters, six backspaces, at least a line end, Ctrl-Z and zero, flags, checksum.
constexpr size_t SmallestHeader = 4 + 2 + 6 + 2 + 2 + 2 + 2;

// Gives four lowercase hex digits of the low 16 bits, so 0x1a2b gives "1a2b"; used only in
// checksum messages.
std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value & 0xFFFF);
    return text;
}

// Walks the sections after the header; every read checks that the bytes are there.
class Cursor {
public:
    Cursor(std::string_view bytes, size_t at) : m_bytes(bytes), m_at(at) {}
    bool Byte(unsigned &value) {
        if (m_at >= m_bytes.size())
            return false;
        value = static_cast<unsigned char>(m_bytes[m_at++]);
        return true;
    }
    // Big-endian: the bytes 0x12 then 0x34 give 0x1234.
    bool Word(unsigned &value) {
        unsigned high = 0, low = 0;
        if (!Byte(high) || !Byte(low))
            return false;
        value = high << 8 | low;
        return true;
    }
    bool Text(size_t length, std::string &text) {
        // Compares the space left rather than computing m_at + length, so a large length cannot
        // overflow the sum.
        if (m_bytes.size() - m_at < length)
            return false;
        text.assign(m_bytes.substr(m_at, length));
        m_at += length;
        return true;
    }
    bool AtEnd() const { return m_at == m_bytes.size(); }
    size_t Offset() const { return m_at; }

private:
    std::string_view m_bytes;
    size_t m_at;
};

std::string EndsEarly(const char *section) {
    return std::string("damaged debug file: it ends inside the ") + section + " section";
}

} // namespace

// Each step rotates the 16-bit sum left one bit and adds the byte modulo 65536: from 0x8001, the
// byte 0x02 gives the rotation 0x0003 and then 0x0005.
uint16_t HeaderChecksum(std::string_view bytes) {
    unsigned sum = 0;
    for (unsigned char c : bytes)
        sum = (((sum << 1) | (sum >> 15)) + c) & 0xFFFF;
    return static_cast<uint16_t>(sum);
}

bool ParseDebugInfo(std::string_view bytes, DebugInfo &info, std::string &error) {
    // Reset first so nothing from an earlier parse survives, even when parsing fails.
    info = DebugInfo{};
    if (bytes.size() < 6 || bytes.substr(0, 4) != "INFO") {
        error = "not a qorv debug file (it does not start with INFO)";
        return false;
    }
    const unsigned high = static_cast<unsigned char>(bytes[4]);
    const unsigned low = static_cast<unsigned char>(bytes[5]);
    // Each character is a digit counted from '0'; the low one must stay below '0'+64 to be a
    // single base-64 digit, while the high one has no upper bound.
    if (high < 0x30 || low < 0x30 || low >= 0x30 + 64) {
        error = "damaged debug file: the header length is unreadable";
        return false;
    }
    // For example "1" then "2" give 1*64+2 = 66 header bytes, counted from the file's start and
    // including the checksum.
    const size_t length = (high - 0x30) * 64 + (low - 0x30);
    // SmallestHeader keeps the title slice and the flag and checksum offsets used below inside the
    // header.
    if (length < SmallestHeader || length > bytes.size()) {
        error = "damaged debug file: the header length " + std::to_string(length) + " does not fit the file";
        return false;
    }
    // The checksum covers every header byte before its own two, which hold it big-endian.
    const uint16_t computed = HeaderChecksum(bytes.substr(0, length - 2));
    const uint16_t stored = static_cast<uint16_t>(static_cast<unsigned char>(bytes[length - 2]) << 8 |
                                                  static_cast<unsigned char>(bytes[length - 1]));
    if (computed != stored) {
        error = "damaged debug file: the header checksum is " + Hex4(stored) + " but the header adds up to " +
                Hex4(computed);
        return false;
    }
    // The flags are the two big-endian bytes just before the checksum.
    info.Flags = static_cast<uint16_t>(static_cast<unsigned char>(bytes[length - 4]) << 8 |
                                       static_cast<unsigned char>(bytes[length - 3]));
    // The text starts at offset 12, after "INFO", the length pair and six more bytes, and stops
    // before flags and checksum; the title is its part up to the first CR LF, or all of it when
    // there is none.
    const std::string_view text = bytes.substr(12, length - 12 - 4);
    info.Title = std::string(text.substr(0, text.find("\r\n")));

    // The body starts straight after the header.
    Cursor in(bytes, length);
    unsigned cpuHigh = 0, cpuLow = 0;
    if (!in.Word(cpuHigh) || !in.Word(cpuLow)) {
        error = EndsEarly("CPU");
        return false;
    }
    // Two words, high word first: 0x0001 and 0x0002 give CpuId 0x00010002.
    info.CpuId = static_cast<uint32_t>(cpuHigh) << 16 | cpuLow;

    for (;;) {
        unsigned size = 0;
        std::string name;
        // Each name is a length byte and that many bytes, so names run from 1 to 255 bytes; line
        // records index Files in the order read here.
        if (!in.Byte(size) || (size != 0 && !in.Text(size, name))) {
            error = EndsEarly("file name");
            return false;
        }
        if (size == 0)
            break;
        info.Files.push_back(std::move(name));
    }

    for (;;) {
        unsigned size = 0, flags = 0;
        Symbol symbol;
        // A symbol is a length, the name, a flag byte, then one word or, with flag bit 7, two
        // words; a zero length ends the list.
        if (!in.Byte(size) || (size != 0 && (!in.Text(size, symbol.Name) || !in.Byte(flags)))) {
            error = EndsEarly("symbol");
            return false;
        }
        if (size == 0)
            break;
        symbol.Flags = static_cast<uint8_t>(flags);
        unsigned first = 0, second = 0;
        if (!in.Word(first) || ((flags & 0x80) && !in.Word(second))) {
            error = EndsEarly("symbol");
            return false;
        }
        // With bit 7 the two words form 32 bits read as signed, so 0xFFFF and 0xFFFE give -2;
        // without it the single word stays unsigned, so 0xFFFE gives 65534.
        const uint32_t value = (flags & 0x80) ? (first << 16 | second) : first;
        symbol.Value = static_cast<int32_t>(value);
        info.Symbols.push_back(std::move(symbol));
    }

    // File -1 marks that no full record has been read yet.
    LineRecord last{-1, 0, 0};
    for (;;) {
        unsigned lead = 0;
        if (!in.Byte(lead)) {
            error = EndsEarly("line record");
            return false;
        }
        if (lead == 0)
            break;
        LineRecord record;
        // Bit 7 marks a full record, with the file index in the low seven bits: lead 0x83 names
        // file 3, followed by line and address words.
        if (lead & 0x80) {
            unsigned line = 0, address = 0;
            if (!in.Word(line) || !in.Word(address)) {
                error = EndsEarly("line record");
                return false;
            }
            record = {static_cast<int>(lead & 0x7F), static_cast<int>(line), static_cast<uint16_t>(address)};
        } else {
            unsigned step = 0;
            if (last.File < 0 || !in.Byte(step)) {
                error = last.File < 0 ? "damaged debug file: a short line record has no full record before it"
                                      : EndsEarly("line record");
                return false;
            }
            record = {last.File, last.Line + static_cast<int>(lead), static_cast<uint16_t>(last.Address + step)};
        }
        // Checked after either kind is built; a full record may name up to file 127, which must be
        // below the number of names read.
        if (record.File >= static_cast<int>(info.Files.size())) {
            error = "damaged debug file: a line record names file " + std::to_string(record.File) + " of " +
                    std::to_string(info.Files.size());
            return false;
        }
        info.Lines.push_back(record);
        last = record;
    }
    // Bytes left after the ending zero are rejected, and the message gives their count.
    if (!in.AtEnd()) {
        error = "damaged debug file: " + std::to_string(bytes.size() - in.Offset()) +
                " bytes follow the end of the line records";
        return false;
    }
    return true;
}

bool ReadDebugFile(const std::string &path, DebugInfo &info, std::string &error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be opened";
        return false;
    }
    // The whole file is read into memory before parsing.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    if (!ParseDebugInfo(bytes, info, error)) {
        // For example "x.dbg: damaged debug file: ...".
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace qorvdebug
