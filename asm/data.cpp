// Data directives: byte, word and long lists, reserved space, alignment, the character map of
// string data, and the contents of binary, S-record and Intel-hex include files.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "directives.h"
#include "run.h"

namespace qorv {

namespace {

constexpr int kIncludeBudget = 16384;  // data bytes taken from one included file
constexpr size_t kRecordPiece = 127;   // longer record lines are read in pieces of this size

// Only the sixteen hex digits count: a letter beyond F in a record line marks a damaged file,
// which is rejected rather than read as a digit value of 16 or more and loaded as wrong bytes.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The byte written as two hex digits at `at`, or -1 when the pair is missing or not hex.
int Pair(const std::string& line, size_t at) {
    if (at + 1 >= line.size()) return -1;
    int high = HexDigit(line[at]), low = HexDigit(line[at + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// One record line as a text-mode read sees it: at most kRecordPiece characters, up to and
// including the line feed; a carriage return before the line feed is dropped.
bool ReadPiece(std::streambuf& in, std::string& piece) {
    piece.clear();
    while (piece.size() < kRecordPiece) {
        int c = in.sbumpc();
        if (c == std::char_traits<char>::eof()) break;
        if (c == '\r' && in.sgetc() == '\n') continue;
        piece += static_cast<char>(c);
        if (c == '\n') break;
    }
    return !piece.empty();
}

bool IsDirectory(const std::string& name) {
    std::error_code ignored;
    return std::filesystem::is_directory(name, ignored);
}

// Stops early once an emission error is pending.
int EmitZeros(Run& run, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (run.EmitB(0) != NoError) break;
    return run.Overwrite;
}

}  // namespace

// db byteitem {, byteitem};  fcb expr {, expr};  fcc string
int ByteList(Run& run, int) {
    run.Line.symType |= ByteData;
    for (int i = 0; i < run.DataStack.Size(); ++i) {
        StackEntry& entry = run.DataStack[i];
        if (entry.kind == KIND_STRING) {
            size_t length = std::min(ConvertString(entry.text), entry.text.size());
            for (size_t k = 0; k < length; ++k) run.EmitB(run.StringCharMap[static_cast<uint8_t>(entry.text[k])]);
        } else if (entry.kind == KIND_UNDEFINED) {
            run.EmitB(0);
        } else {
            if (entry.value < -128 || entry.value > 255) return OutOfRange;
            run.EmitB(entry.value & 0xFF);
        }
    }
    run.DataStack.Clear();
    return run.Overwrite;
}

// dw/fcw/fdb expr {, expr} (argument 0);  dd expr {, expr} (argument 1)
int WordList(Run& run, int isLong) {
    run.Line.symType |= isLong ? LongData : WordData;
    for (int i = 0; i < run.DataStack.Size(); ++i) {
        const StackEntry& entry = run.DataStack[i];
        int32_t value = entry.kind == KIND_UNDEFINED ? 0 : entry.value;
        if (isLong) {
            run.EmitL(value);
            continue;
        }
        if (entry.kind == KIND_NUMBER && (value < -32768 || value > 65535)) return OutOfRange;
        run.EmitW(value & 0xFFFF);
    }
    run.DataStack.Clear();
    return run.Overwrite;
}

// ds expr, rmb expr (argument 0);  align [expr] (argument 1)
int DefSpace(Run& run, int isAlign) {
    if (isAlign) {
        int32_t boundary = 2;
        if (run.Grammar.Marker == OperandCount::OneOperand) {
            Operand op(run.DataStack.Pop());
            if (!op.known) return UndefinedLabel;
            if (op.value < 2 || op.value > 65535) return OutOfRange;
            boundary = op.value;
        }
        return EmitZeros(run, (boundary - run.LocationCounter % boundary) % boundary);
    }
    run.Line.symType |= ByteData;
    Operand op(run.DataStack.Pop());
    if (!op.known) return UndefinedLabel;  // a reserved size must be known in pass 1
    if (op.value < 1 || op.value > 65535) return OutOfRange;
    return EmitZeros(run, op.value);
}

// cmap  |  cmap expr  |  cmap start , byteitem {, byteitem}
int CharMap(Run& run, int) {
    uint8_t* const codes = run.StringCharMap.codes;
    if (run.Grammar.Marker == OperandCount::NoOperand) {
        for (int c = 0; c < 256; ++c) codes[c] = static_cast<uint8_t>(c);
        return NoError;
    }
    if (run.Grammar.Marker == OperandCount::OneOperand) {
        Operand op(run.DataStack.Pop());
        if (!op.known) return UndefinedLabel;
        if (op.value < -128 || op.value > 255) return OutOfRange;
        for (int c = 0; c < 256; ++c) codes[c] = static_cast<uint8_t>(op.value);
        return NoError;
    }
    int entries = run.DataStack.Size();
    run.DataStack.Clear();
    const StackEntry& first = run.DataStack[0];
    int position;
    if (first.kind == KIND_STRING) {
        if (first.text.size() != 1) return OutOfRange;
        position = static_cast<uint8_t>(first.text[0]);
    } else if (first.kind == KIND_UNDEFINED) {
        return UndefinedLabel;
    } else {
        if (first.value < 0 || first.value > 255) return OutOfRange;
        position = first.value;
    }
    for (int i = 1; i < entries; ++i) {
        const StackEntry& entry = run.DataStack[i];
        if (entry.kind == KIND_STRING) {
            // stored as written: no backslash sequences here
            for (char c : entry.text) {
                if (position > 255) return OutOfRange;
                codes[position++] = static_cast<uint8_t>(c);
            }
            continue;
        }
        if (entry.kind == KIND_UNDEFINED) return UndefinedLabel;
        if (entry.value < -128 || entry.value > 255 || position > 255) return OutOfRange;
        codes[position++] = static_cast<uint8_t>(entry.value);
    }
    return NoError;
}

// The bytes of a .bin include, at most kIncludeBudget of them.
int LoadBinary(Run& run, const std::string& name) {
    if (IsDirectory(name)) return FileNotFound;
    std::ifstream in(name, std::ios::binary);
    if (!in) return FileNotFound;
    std::vector<char> data(kIncludeBudget);
    in.read(data.data(), kIncludeBudget);
    if (in.bad()) return FileNotFound;
    for (std::streamsize i = 0; i < in.gcount(); ++i) run.EmitB(static_cast<uint8_t>(data[i]));
    return run.Overwrite;
}

// S1 and Intel-hex data records, recognised line by line. The data keep their relative layout
// and are relocated as a whole to the emission position: the first record goes there, and each
// later one moves by its address distance from the end of the record before it.
int LoadRecords(Run& run, const std::string& name) {
    if (IsDirectory(name)) return FileNotFound;
    std::ifstream in(name, std::ios::binary);
    if (!in) return FileNotFound;
    int budget = kIncludeBudget;
    bool started = false;
    uint16_t following = 0;  // the address after the previous record's data
    uint32_t lineCount = 0;
    std::string line;
    while (ReadPiece(*in.rdbuf(), line)) {
        ++lineCount;
        if (!run.Opt.Quiet && (lineCount % 100 == 0 || (run.Opt.Verbose && lineCount % 25 == 0))) {
            char text[32];
            std::snprintf(text, sizeof text, "Reading line %5u\r", static_cast<unsigned>(lineCount));
            run.Err << text;
        }
        int count, high, low, sum;
        size_t data;
        bool sRecord = line[0] == 'S';
        if (line[0] == '\n' || line[0] == ';') continue;
        if (sRecord) {
            if (line.size() < 2 || line[1] != '1') continue;  // S0, S5, S9: no data
            int length = Pair(line, 2);
            if (length < 0) return InvalidRecord;
            count = length - 3;
            high = Pair(line, 4);
            low = Pair(line, 6);
            data = 8;
            sum = length;
        } else if (line[0] == ':') {
            int type = Pair(line, 7);
            if (type < 0) return InvalidRecord;
            if (type != 0) continue;  // end-of-file and other records
            count = Pair(line, 1);
            high = Pair(line, 3);
            low = Pair(line, 5);
            data = 9;
            sum = count;
        } else {
            return InvalidRecord;
        }
        if (count < 1 || count > 56 || high < 0 || low < 0) return InvalidRecord;
        sum += high + low;
        int address = high << 8 | low;
        // The move is taken modulo the 16-bit address space, the shorter way round.
        if (started) run.ByteCount += static_cast<int16_t>(static_cast<uint16_t>(address - following));
        started = true;
        following = static_cast<uint16_t>(address + count);
        for (int i = 0; i < count; ++i, data += 2) {
            int byte = Pair(line, data);
            if (byte < 0) return InvalidRecord;
            // Past the budget the file cannot be taken whole: reject it rather than drop data.
            if (budget == 0) return InvalidRecord;
            --budget;
            sum += byte;
            run.EmitB(byte);
        }
        int checksum = Pair(line, data);
        if (checksum != (sRecord ? ~sum & 0xFF : -sum & 0xFF)) return InvalidRecord;
    }
    return run.Overwrite;
}

}  // namespace qorv
