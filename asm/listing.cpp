// The paged listing: statement lines, page headers and the line count behind the paging.
#include "listing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "memory.h"
#include "run.h"

namespace qorv {

// Appends the low `digits` hex digits of value in small letters, most significant first; higher
// digits are dropped, so value 0x1A2B with 2 digits gives "2b".
void AppendListHex(std::string& line, uint32_t value, int digits) {
    static const char hex[] = "0123456789abcdef";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) line += hex[(value >> shift) & 0xF];
}

// No output is attached yet: Write does nothing until OpenFile, OpenStdout or Attach sets a
// stream.
Listing::Listing(const Options& options, const char* titleLine, const char* notice)
    : Opt(options), TitleLine(titleLine), Notice(notice) {}

// Buffered text not yet written would otherwise be lost.
Listing::~Listing() { Flush(); }

bool Listing::OpenFile(const std::string& name) {
    auto created = std::make_unique<OutputFile>();
    // The file is opened before anything is replaced, so a failed open leaves the listing as it
    // was.
    if (!created->Open(name)) return false;
    file = std::move(created);
    fileStream = std::make_unique<std::ostream>(file.get());
    Attach(*fileStream);
    return true;
}

// Output to stdout is written straight through, bypassing the buffer.
void Listing::OpenStdout(std::ostream& out) {
    stream = &out;
    toStdout = true;
}

void Listing::Attach(std::ostream& to) {
    stream = &to;
    toStdout = false;
    buffer.reserve(BufferSize);
}

// Flushes first, so a failure while writing the buffered text is counted. Returns false if the
// stream failed or the file did not close. With stdout it only detaches.
bool Listing::Close() {
    Flush();
    bool written = true;
    if (file) {
        written = !fileStream->fail();
        if (!file->Close()) written = false;
        fileStream.reset();
        file.reset();
    }
    stream = nullptr;
    return written;
}

void Listing::Flush() {
    if (stream && !buffer.empty()) stream->write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    buffer.clear();
}

void Listing::Write(std::string_view text) {
    if (!stream) return;
    if (toStdout) {
        stream->write(text.data(), static_cast<std::streamsize>(text.size()));
        return;
    }
    buffer.append(text);
    // The buffer is flushed only once it reaches BufferSize, so it may briefly grow past that
    // size.
    if (buffer.size() >= BufferSize) Flush();
}

void Listing::ListLine(std::string_view text) {
    Write(text);
    Write("\n");
    NewLine();
}

// Line -1 skips the count and begins a page at once. NumLines 0 turns paging off. With NumLines
// 60, the 57th line counted after a header starts the next page; the three header lines make up
// the rest of the 60.
void Listing::NewLine() {
    BeenOn = 1;
    if (Line != -1) {
        if (Opt.NumLines == 0) return;
        if (Line++ < Opt.NumLines - 4) return;
    }
    // The line just counted was the last one of its page: begin the next.
    Line = 0;
    ++Page;
    if (!stream) return;
    // A form feed goes before every page but the first.
    if (Page > 1) Write("\f");
    const int titleLength = static_cast<int>(std::strlen(TitleLine));
    char page[16];
    std::snprintf(page, sizeof page, "Page %4d\n", Page);
    Write(TitleLine);
    // The page number field takes 10 columns. Lines wider than 90 also carry the notice, whose
    // width and two spaces come out of the blanks.
    int blanks = Opt.Width - titleLength - 10;
    if (Opt.Width > 90) {
        Write("  ");
        Write(Notice);
        blanks -= static_cast<int>(std::strlen(Notice)) + 2;
    }
    Write(std::string(std::max(0, blanks), ' '));
    Write(page);
    Center(Opt.ListTitle);
    Write("\n");
}

// An empty text gives a full-width rule. Otherwise the dashes split k/2 before and (k+1)/2 after:
// Width 80 and a 10-character text give 33 and 34.
void Listing::Center(std::string_view text) {
    if (!stream) return;
    if (text.empty()) {
        Write(std::string(Opt.Width, '-'));
        Write("\n");
        return;
    }
    // A text wider than the line gets no dashes at all.
    const int k = std::max(0, Opt.Width - static_cast<int>(text.size()) - 3);
    std::string line(k / 2, '-');
    line += ' ';
    line.append(text);
    line += ' ';
    line.append((k + 1) / 2, '-');
    line += '\n';
    Write(line);
}

void Listing::PrintLine(const StatementLine& statement) {
    // Macro lines that are not expanded are dropped, but still clear NeedListing so a later line
    // is not misprinted.
    if (statement.fromMacro && !Opt.macroExpand) {
        NeedListing = 0;
        return;
    }
    // NeedListing lets each statement be listed at most once.
    if (!NeedListing) return;
    NeedListing = 0;

    std::string_view text = statement.text;
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    // The source text is cut to the columns left after LeftOffset.
    const size_t room = static_cast<size_t>(std::max(0, Opt.Width - Opt.LeftOffset));
    if (text.size() > room) text = text.substr(0, room);
    const char* cycleFiller = Opt.ShowCycles ? "     " : "";
    const char mark = statement.fromMacro ? '>' : ' ';

    std::string& line = lineText;
    line.clear();
    if (statement.valueForm) {
        // Values that fit 16 bits (-1 shows as ffff) take four digits, others eight.
        const int32_t shown = statement.value;
        // -1 lies in the 16-bit range and shows as ffff. 70000 lies above it and shows as
        // 00011170. The padding differs by four, so the text starts in the same column either way.
        const uint32_t value = shown >= -32768 && shown <= 65535 ? static_cast<uint32_t>(shown) & 0xFFFF
                                                                 : static_cast<uint32_t>(shown);
        if (value >> 16) {
            AppendListHex(line, value, 8);
            line += " =             ";
        } else {
            AppendListHex(line, value, 4);
            line += " =                 ";
        }
        line += cycleFiller;
        line += mark;
        line.append(text);
        ListLine(line);
        return;
    }

    if (statement.showAddress) {
        AppendListHex(line, statement.address, 4);
        line += statement.bss ? " = " : " : ";
    } else {
        // Seven blanks stand in for the four digits and the three-character separator.
        line.append(7, ' ');
    }
    const int count = statement.byteCount;
    if (statement.bss) {
        line.append(16, ' ');
    } else {
        // A record include that steps back below its start leaves a negative count: no bytes.
        const int shown = count > 8 ? 7 : std::max(count, 0);
        // At most 8 bytes are shown. More than 8 show 7 and "..", so the field is always 16
        // columns wide. The address wraps at 16 bits.
        for (int i = 0; i < shown; ++i)
            AppendListHex(line, statement.memory->GetByte(static_cast<uint16_t>(statement.address + i)), 2);
        if (count > 8) line += "..";
        else line.append(2 * (8 - shown), ' ');
    }
    if (Opt.ShowCycles) {
        if (statement.cycles == 0) {
            line += "     ";
        } else if (statement.cycles == LineState::UnshownCycles) {
            line += " [  ]";
        } else {
            char field[16];
            std::snprintf(field, sizeof field, " [%2d]", statement.cycles);
            line += field;
        }
    }
    line += mark;
    line.append(text);
    ListLine(line);
}

void Run::PrintLine() {
    if (!List.NeedsListing()) return;  // List.PrintLine would do nothing: build no statement for it
    StatementLine line;
    // strnlen keeps the length within LineBuffer even if it has no terminating zero.
    line.text = std::string_view(Input.LineBuffer, strnlen(Input.LineBuffer, sizeof Input.LineBuffer));
    line.fromMacro = Line.inMacroLine;
    line.valueForm = Line.HasLabel != 0;
    line.value = Line.LabelValue;
    // The address is shown when the line emitted bytes or carries a label.
    line.showAddress = ByteCount > 0 || !Line.Label.empty();
    line.address = LocationCounter;
    line.byteCount = ByteCount;
    line.bss = CurrSegment == BssSegment;
    line.cycles = Line.Cycles;
    line.memory = &Memory;
    List.PrintLine(line);
}

}  // namespace qorv
