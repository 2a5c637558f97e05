// Byte emission into the memory image and the output file writers (binary, S-records,
// Intel hex).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "run.h"

namespace qorv {
namespace {

constexpr const char* FormatNames[] = {"binary", "s-records", "intel-hex"};
constexpr int RecordBoundary = 32;  // a data record never crosses a multiple of this
constexpr int NoStartAddress = 0xFFFF;

void AppendHex(std::string& out, unsigned value, int digits) {
    char text[12];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    out += text;
}

}  // namespace

int Run::EmitB(int byte) {
    if (CurrSegment == BssSegment) {  // bss reserves space and writes nothing
        ++ByteCount;
        return Overwrite;
    }
    const auto address = static_cast<uint16_t>(LocationCounter + ByteCount);
    // Pass 2 rewrites the same addresses with final values, so only pass 1 can see a clash.
    if (Pass == 0 && Memory.IsUsed(address)) Overwrite = OverwritingMemory;
    Memory.PutByte(address, static_cast<uint8_t>(byte));
    ++ByteCount;
    if (MemSize != 0 && LocationCounter >= MemSize) Overwrite = OutsideMemory;
    return Overwrite;
}

int Run::EmitW(int value) {
    EmitB(value & 0xFF);
    return EmitB((value >> 8) & 0xFF);
}

int Run::EmitL(int32_t value) {
    EmitW(value & 0xFFFF);
    return EmitW(static_cast<int>((static_cast<uint32_t>(value) >> 16) & 0xFFFF));
}

int Run::Emit(int value) {
    if (value > 255) EmitB((value >> 8) & 0xFF);
    return EmitB(value & 0xFF);
}

void Run::WriteBinary(const std::string& name, int format, int32_t end) {
    end = std::clamp<int32_t>(end, 0, 65536);
    auto used = [this](int32_t a) { return Memory.IsUsed(static_cast<uint16_t>(a)); };
    const bool listToFile = ListStream && !ListToStdout;
    char text[128];

    if (format == 0) {
        if (Verbose) {
            Out << "Checking binary file boundaries.\n";
            Out.flush();
        }
        int32_t low = end, high = -1;
        for (int32_t a = 0; a < end; ++a) {
            if (!used(a)) continue;
            if (low == end) low = a;
            high = a;
        }
        std::string report;
        if (high < 0) {
            report = "No code generated.\n";
        } else {
            std::snprintf(text, sizeof text, "Wrote binary from address $%04x through $%04x.\nTotal size %ld bytes.\n",
                          static_cast<unsigned>(low), static_cast<unsigned>(high), static_cast<long>(high - low + 1));
            report = text;
        }
        std::string start;
        if (StartAddress != NoStartAddress) {
            std::snprintf(text, sizeof text, "Program start address is at $%04x (%u).\n", StartAddress, StartAddress);
            start = text;
        }
        if (listToFile) {
            *ListStream << report;
            if (!start.empty()) {
                *ListStream << start;
                NewLine();
            }
            *ListStream << '\f';
        }
        if (high >= 0) {
            std::ofstream file(name, std::ios::out | std::ios::binary | std::ios::trunc);
            if (!file) CantCreate(name);
            if (Verbose) Out << "Writing " << FormatNames[0] << " file \"" << name << "\".\n";
            file.write(reinterpret_cast<const char*>(Memory.Bytes(static_cast<uint16_t>(low))), high - low + 1);
            file.close();
            if (!file) CantCreate(name);
        }
        if (Verbose) Out << report << start;
        return;
    }

    std::ofstream file(name, std::ios::out | std::ios::trunc);
    if (!file) CantCreate(name);
    if (Verbose) Out << "Writing " << FormatNames[format] << " file \"" << name << "\".\n";
    const bool srec = format == 1;
    std::string out;
    unsigned records = 0;
    for (int32_t a = 0; a < end;) {
        if (!used(a)) {
            ++a;
            continue;
        }
        int32_t last = a;
        while (last + 1 < end && (last + 1) % RecordBoundary != 0 && used(last + 1)) ++last;
        const int n = static_cast<int>(last - a + 1);
        unsigned sum = (a >> 8) + (a & 0xFF);
        if (srec) {
            out += "S1";
            AppendHex(out, n + 3, 2);
            sum += n + 3;
        } else {
            out += ':';
            AppendHex(out, n, 2);
            sum += n;
        }
        AppendHex(out, static_cast<unsigned>(a), 4);
        if (!srec) out += "00";
        for (int32_t i = a; i <= last; ++i) {
            const uint8_t byte = Memory.GetByte(static_cast<uint16_t>(i));
            AppendHex(out, byte, 2);
            sum += byte;
        }
        // S-records carry the ones' complement of the sum, Intel hex its two's complement.
        AppendHex(out, srec ? (~sum & 0xFF) : (-sum & 0xFF), 2);
        out += '\n';
        ++records;
        a = last + 1;
    }
    if (srec) {
        const unsigned count = records & 0xFFFF;
        out += "S503";
        AppendHex(out, count, 4);
        AppendHex(out, ~(3 + (count >> 8) + (count & 0xFF)) & 0xFF, 2);
        out += '\n';
    }
    if (StartAddress == NoStartAddress && Filler == 0) StartAddress = 0;
    const bool hasStart = StartAddress != NoStartAddress;
    const unsigned start = hasStart ? StartAddress : 0;
    if (!srec) {
        out += ":00";
        AppendHex(out, start, 4);
        out += "01";
        AppendHex(out, -((start >> 8) + (start & 0xFF) + 1) & 0xFF, 2);
        out += '\n';
    } else if (hasStart) {
        out += "S903";
        AppendHex(out, start, 4);
        AppendHex(out, ~(3 + (start >> 8) + (start & 0xFF)) & 0xFF, 2);
        out += '\n';
    }
    file << out;
    file.close();
    if (!file) CantCreate(name);
    if (Verbose && hasStart) {
        std::snprintf(text, sizeof text, "Program start address is at $%04x (%u).\n", start, start);
        Out << text;
    }
}

}  // namespace qorv
