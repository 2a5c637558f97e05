// The paged listing: statement lines, page headers and the line count behind the paging. Every
// part that writes into the listing writes its line and then counts it (NewLine), so pass 1,
// pass 2, the symbol table and the usage map share one page count.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "options.h"
#include "outfile.h"

namespace qorv {

class MemoryImage;

// Appends value as digits lower-case hexadecimal digits (printf's "%0*x", without its cost on
// every listed line).
void AppendListHex(std::string& line, uint32_t value, int digits);

// What PrintLine shows of one statement.
struct StatementLine {
    std::string_view text;       // the line as read, possibly ending with its line end
    bool fromMacro = false;      // read from a macro expansion
    bool valueForm = false;      // HasLabel: show value instead of address and bytes
    int32_t value = 0;           // LabelValue
    bool showAddress = false;    // the line emitted bytes or has a label
    uint16_t address = 0;        // LocationCounter before the line's bytes
    int byteCount = 0;           // may be negative after a record include stepped back
    bool bss = false;            // in the bss segment: no bytes shown, "=" after the address
    int cycles = 0;              // 99: unknown
    const MemoryImage* memory = nullptr;  // where the line's bytes are read back from
};

class Listing {
public:
    // The layout comes from the run's options (Width, NumLines, LeftOffset, ShowCycles,
    // macroExpand, ListTitle), read when each line is written; titleLine and notice head each page.
    Listing(const Options& options, const char* titleLine, const char* notice);
    ~Listing();  // writes out what is still buffered
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

    // Creates the listing file; false when it cannot be created.
    bool OpenFile(const std::string& name);
    // The listing shares standard output (-l-): each write goes straight to out, in order with
    // the messages written there.
    void OpenStdout(std::ostream& out);
    // Lists into stream as into a file (for tests); Flush makes the text appear there.
    void Attach(std::ostream& stream);
    // Writes out the rest and closes the listing file; false when the file could not be written
    // completely.
    bool Close();
    bool IsOpen() const { return stream != nullptr; }
    bool ToStdout() const { return toStdout; }
    bool ToFile() const { return stream != nullptr && !toStdout; }  // open and not standard output
    void Flush();

    // Writes text into the listing (when open) without counting a line.
    void Write(std::string_view text);
    // Writes text and a line end to the listing (when open) and counts the line (NewLine).
    void ListLine(std::string_view text);
    // Counts one written line; begins a new page (header lines, not counted) when the page is full
    // or a break was asked for.
    void NewLine();
    // Writes text centred between dashes as one line, without counting it.
    void Center(std::string_view text);
    // Lists a statement that was read while listing was on (SetNeedListing), at most once.
    void PrintLine(const StatementLine& line);

    void SetNeedListing() { NeedListing = 1; }
    bool NeedsListing() const { return NeedListing != 0; }
    // Whether anything was counted since the pass began (ClearListBeenOn).
    bool ListBeenOn() const { return BeenOn != 0; }
    void ClearListBeenOn() { BeenOn = 0; }
    // Lines written on the current page since its header; -1 when a new page is due.
    int LineNumber() const { return Line; }
    int PageNum() const { return Page; }
    // The next NewLine begins a new page.
    void NewPage() { Line = -1; }

private:
    static constexpr size_t BufferSize = 64 * 1024;

    const Options& Opt;
    const char* TitleLine;
    const char* Notice;
    std::ostream* stream = nullptr;       // null until the listing is open
    std::unique_ptr<OutputFile> file;     // the listing file when it is not standard output
    std::unique_ptr<std::ostream> fileStream;  // writes to file
    bool toStdout = false;
    std::string buffer;                   // text not yet written to stream (not with toStdout)
    std::string lineText;                 // PrintLine's line, kept to reuse its room
    int NeedListing = 0, BeenOn = 0, Line = -1, Page = 0;
};

}  // namespace qorv
