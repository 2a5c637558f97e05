// Line records of the debug information file: which source line starts at each address.
#include "debuginfo.h"

#include <algorithm>

namespace qorv {

bool DebugInfoFile::Open(const std::string& name, const std::string& text, int version, const std::string& notice) {
    Attach(CreateBinary(name, text, version, 0, notice));
    return IsOpen();
}

// The length is one byte: a longer name cannot be described and is written cut.
void DebugInfoFile::WriteName(const std::string& name) {
    size_t length = std::min<size_t>(name.size(), 255);
    file->put(static_cast<char>(length));
    file->write(name.data(), static_cast<std::streamsize>(length));
}

void DebugInfoFile::AddFileName(const std::string& name) {
    if (file) WriteName(name);
}

void DebugInfoFile::EndSection() {
    if (file) file->put(0);
}

void DebugInfoFile::AddCPU(uint32_t id) {
    if (file) putl(static_cast<int32_t>(id), *file);
}

// A wide value takes four bytes, any other two.
void DebugInfoFile::AddSymbol(const std::string& name, uint8_t flags, int32_t value, bool wide) {
    if (!file) return;
    WriteName(name);
    file->put(static_cast<char>(flags));
    if (wide) putl(value, *file);
    else puti(value & 0xFFFF, *file);
}

bool DebugInfoFile::Close() {
    if (!file) return true;
    file->flush();
    const bool written = static_cast<bool>(*file);
    file.reset();
    return written;
}

void DebugInfoFile::StoreDebugInfo(uint16_t address, int fileIndex, int32_t line) {
    if (LineRecords.empty()) LineRecords.resize(65536);
    LineRecord& record = LineRecords[address];
    if (record.file != -1) return;  // the first line recorded for an address wins
    // A negative index cannot come from a real file; keep "none" distinct from it.
    record.file = fileIndex < 0 ? INT32_MAX : fileIndex;
    record.line = line;
}

// Records in address order: a full record (file | 0x80, line, address) or, when the file is the
// same and line and address have grown by little, a short one (line delta, address delta).
void DebugInfoFile::ListDebugInfo() {
    if (!file) return;
    std::ostream& out = *file;
    int32_t lastFile = -1, lastLine = 0;
    uint32_t lastAddress = 0;
    for (uint32_t address = 0; address < LineRecords.size(); ++address) {
        const LineRecord& record = LineRecords[address];
        if (record.file == -1) continue;
        // A full record holds a file index up to 127 and a 16-bit line number; lines of later
        // files or beyond that line get no record rather than a corrupt one.
        if (record.file > 127 || record.line < 0 || record.line > 0xFFFF) continue;
        if (record.file == lastFile && record.line == lastLine) continue;
        const int32_t lineStep = record.line - lastLine;
        const uint32_t addressStep = address - lastAddress;
        if (record.file == lastFile && lineStep >= 1 && lineStep <= 127 && addressStep <= 255) {
            out.put(static_cast<char>(lineStep));
            out.put(static_cast<char>(addressStep));
        } else {
            out.put(static_cast<char>(record.file | 0x80));
            puti(record.line, out);
            puti(static_cast<int>(address), out);
        }
        lastFile = record.file;
        lastLine = record.line;
        lastAddress = address;
    }
    out.put('\0');
}

}  // namespace qorv
