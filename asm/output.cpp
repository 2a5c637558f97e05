// The output file writers: the used part of the memory image as a plain binary, as S-records or
// as Intel hex.
#include "output.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "outfile.h"
#include "run.h"

namespace qorv {
namespace {

// Indexed by OutputFormat: BinaryFormat 0, SRecordFormat 1, IntelHexFormat 2.
constexpr const char* FormatNames[] = {"binary", "s-records", "intel-hex"};
constexpr int RecordBoundary = 32;  // a data record never crosses a multiple of this

void AppendHex(std::string& out, unsigned value, int digits) {
    char text[12];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    out += text;
}

}  // namespace

void WriteBinary(Run& run, const std::string& name, int format, int32_t end) {
    // Keeps every address the loops below and UsedRange look at inside the 65536-byte image.
    end = std::clamp<int32_t>(end, 0, 65536);
    auto used = [&run](int32_t a) { return run.Memory.IsUsed(static_cast<uint16_t>(a)); };
    const bool listToFile = run.List.ToFile();
    char text[128];

    if (format == BinaryFormat) {
        if (run.Opt.Verbose) {
            run.Out << "Checking binary file boundaries.\n";
            run.Out.flush();
        }
        int32_t low = end, high = -1;
        // With nothing used, high stays -1: the report reads "No code generated.", no binary file
        // is opened, and the report still goes to the listing and under -v.
        if (!run.Memory.UsedRange(end, low, high)) high = -1;
        std::string report;
        if (high < 0) {
            report = "No code generated.\n";
        } else {
            std::snprintf(text, sizeof text, "Wrote binary from address $%04x through $%04x.\nTotal size %ld bytes.\n",
                          static_cast<unsigned>(low), static_cast<unsigned>(high), static_cast<long>(high - low + 1));
            report = text;
        }
        std::string start;
        if (run.StartAddress != NoStartAddress) {
            std::snprintf(text, sizeof text, "Program start address is at $%04x (%u).\n", run.StartAddress,
                          run.StartAddress);
            start = text;
        }
        if (listToFile) {
            run.List.Write(report);
            if (!start.empty()) {
                run.List.Write(start);
                run.List.NewLine();
            }
            // The form feed ends the listing's page after the report.
            run.List.Write("\f");
        }
        if (high >= 0) {
            OutputFile file;
            if (!file.Open(name)) run.CantCreate(name);
            if (run.Opt.Verbose) run.Out << "Writing " << FormatNames[BinaryFormat] << " file \"" << name << "\".\n";
            // Every byte from low through high, so unused gaps inside the range are written too,
            // reading as the fill pattern.
            const std::vector<uint8_t> bytes = run.Memory.Bytes(static_cast<uint16_t>(low), static_cast<size_t>(high - low + 1));
            file.Write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            if (!file.Close()) run.CantCreate(name);
        }
        if (run.Opt.Verbose) run.Out << report << start;
        return;
    }

    OutputFile file;
    if (!file.Open(name)) run.CantCreate(name);
    if (run.Opt.Verbose) run.Out << "Writing " << FormatNames[format] << " file \"" << name << "\".\n";
    const bool srec = format == SRecordFormat;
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
        // The sum starts with both address bytes. S1's count adds 3 for the two address bytes and
        // the checksum; Intel hex counts data bytes only.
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
        // Intel hex record type 00, data; being zero, it adds nothing to the sum.
        if (!srec) out += "00";
        for (int32_t i = a; i <= last; ++i) {
            const uint8_t byte = run.Memory.GetByte(static_cast<uint16_t>(i));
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
        // The S5 record counts the data records, kept to 16 bits; its checksum covers the byte
        // count 3 and both count bytes.
        const unsigned count = records & 0xFFFF;
        out += "S503";
        AppendHex(out, count, 4);
        AppendHex(out, ~(3 + (count >> 8) + (count & 0xFF)) & 0xFF, 2);
        out += '\n';
    }
    // With the fill pattern 0 (-z) and no start address given, the start defaults to 0, so an
    // S-record file then also gets its S9 record.
    if (run.StartAddress == NoStartAddress && run.Opt.Filler == 0) run.StartAddress = 0;
    const bool hasStart = run.StartAddress != NoStartAddress;
    const unsigned start = hasStart ? run.StartAddress : 0;
    // Intel hex always ends with a type 01 record carrying the start address, or 0 without one.
    // S-records end with S9 only when a start address is known.
    if (!srec) {
        out += ":00";
        AppendHex(out, start, 4);
        out += "01";
        // The 1 in the sum is the record type 01.
        AppendHex(out, -((start >> 8) + (start & 0xFF) + 1) & 0xFF, 2);
        out += '\n';
    } else if (hasStart) {
        out += "S903";
        AppendHex(out, start, 4);
        AppendHex(out, ~(3 + (start >> 8) + (start & 0xFF)) & 0xFF, 2);
        out += '\n';
    }
    file.Write(out.data(), out.size());
    if (!file.Close()) run.CantCreate(name);
    if (run.Opt.Verbose && hasStart) {
        std::snprintf(text, sizeof text, "Program start address is at $%04x (%u).\n", start, start);
        run.Out << text;
    }
}

}  // namespace qorv
