// The debug information file's writer: its self-describing header and big-endian numbers.
#include <cstdio>
#include <fstream>
#include <memory>

#include "debuginfo.h"

namespace qorv {

// Header: "INFO", the length as two characters, six backspaces (a console listing of the file
// overwrites the start), the text and version, the notice, Ctrl-Z and a zero, then the flags
// and a rotate-and-add checksum over everything before it.
std::unique_ptr<std::ostream> DebugInfoFile::CreateBinary(const std::string& name, const std::string& text,
                                                          int version, int flags, const std::string& notice) {
    if (version < 0 || version > 999) return nullptr;
    char number[16];
    std::snprintf(number, sizeof number, "[%u.%02u]", static_cast<unsigned>(version / 100),
                  static_cast<unsigned>(version % 100));
    std::string body = text + " " + number + "\r\n" + notice + "\r\n" + '\x1A' + '\0';
    const size_t length = 4 + 2 + 6 + body.size() + 2 + 2;
    if (length / 64 > 0xFF - 0x30) return nullptr;  // the length characters cannot say it

    std::string header = "INFO";
    header += static_cast<char>(0x30 + length / 64);
    header += static_cast<char>(0x30 + length % 64);
    header.append(6, '\b');
    header += body;
    const unsigned flagWord = static_cast<unsigned>(flags | 1) & 0xFFFF;
    header += static_cast<char>(flagWord >> 8);
    header += static_cast<char>(flagWord & 0xFF);
    unsigned sum = 0;
    for (unsigned char c : header) sum = (((sum << 1) | (sum >> 15)) + c) & 0xFFFF;
    header += static_cast<char>(sum >> 8);
    header += static_cast<char>(sum & 0xFF);

    auto file = std::make_unique<std::ofstream>(name, std::ios::binary | std::ios::trunc);
    if (!*file) return nullptr;
    file->write(header.data(), static_cast<std::streamsize>(header.size()));
    if (!*file) return nullptr;
    return file;
}

void DebugInfoFile::puti(int value, std::ostream& out) {
    out.put(static_cast<char>((value >> 8) & 0xFF));
    out.put(static_cast<char>(value & 0xFF));
}

void DebugInfoFile::putl(int32_t value, std::ostream& out) {
    puti(static_cast<int>((static_cast<uint32_t>(value) >> 16) & 0xFFFF), out);
    puti(static_cast<int>(value & 0xFFFF), out);
}

}  // namespace qorv
