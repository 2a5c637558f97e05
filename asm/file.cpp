// Source input: the input stack shared by source files and macro expansions, line reading
// with macro argument replacement, position queries and the include search.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string_view>

#include "run.h"

namespace qorv {

namespace {

constexpr size_t MaxFrames = 20;
constexpr int MaxLineChars = 251;
constexpr char EndOfText = 0x1A;  // Ctrl-Z ends a source file
constexpr char ArgSeparator = 0x1F;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool Stored(unsigned char c) { return c >= 0x20 || c == '\t'; }

// Only regular files are sources: a directory, device or pipe counts as not found.
bool IsRegularFile(const std::string& name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(name, ec);
}

// Argument n (from 1) of a macro call; a missing one is empty.
std::string_view Argument(const std::string& params, int n) {
    size_t start = 0;
    for (int i = 1; i < n; ++i) {
        start = params.find(ArgSeparator, start);
        if (start == std::string::npos) return {};
        ++start;
    }
    size_t end = params.find(ArgSeparator, start);
    return std::string_view(params).substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The number of arguments: an empty last field does not count.
int ArgumentCount(const std::string& params) {
    if (params.empty()) return 0;
    int fields = 1;
    for (char c : params)
        if (c == ArgSeparator) ++fields;
    return params.back() == ArgSeparator ? fields - 1 : fields;
}

}  // namespace

int Run::FileExists(const std::string& name) const {
    if (!IsRegularFile(name)) return 0;
    std::ifstream in(name, std::ios::binary);
    return in ? 1 : 0;
}

// The main file may be opened under its spelling on disk; messages and the debug file show it
// under its lower-case name.
PushStatus Run::PushFile(const std::string& name) {
    return PushFile(FileStack.empty() && !Opt.mainFileName.empty() ? Opt.mainFileName : name, name);
}

PushStatus Run::PushFile(const std::string& name, const std::string& path) {
    if (FileStack.size() >= MaxFrames) {
        Error(NestingLimitReached);
        NestingAbandoned = true;
        return NotPushed;
    }
    // A file already open further down (recursive includes) shares its content.
    std::shared_ptr<const std::string> content;
    for (const SourceFrame& f : FileStack)
        if (f.FileIndex >= 0 && f.path == path) content = f.text;
    if (!content) {
        // Checked before opening: opening a pipe for reading would wait for a writer.
        if (!IsRegularFile(path)) {
            Error(FileNotFound);
            return NotPushed;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            Error(FileNotFound);
            return NotPushed;
        }
        try {
            content = std::make_shared<const std::string>(std::istreambuf_iterator<char>(in),
                                                          std::istreambuf_iterator<char>());
        } catch (const std::bad_alloc&) {
            Error(NoMemory);  // ends the run
            return NotPushed;
        }
        if (in.bad()) {
            Error(FileNotFound);
            return NotPushed;
        }
    }

    if (Opt.Verbose && !Opt.Quiet) Err << "\rReading from file \"" << name << "\"\n";
    SourceFrame frame;
    frame.name = name;
    frame.path = path;
    frame.text = std::move(content);
    // Editors may begin a UTF-8 file with a byte-order mark; it is no character of line 1.
    if (std::string_view(*frame.text).substr(0, ByteOrderMark.size()) == ByteOrderMark)
        frame.position = ByteOrderMark.size();
    frame.FileIndex = FileCounter++;
    frame.conditionDepth = Conditions.Level();
    FileStack.push_back(std::move(frame));

    if (Pass == 0) DebugFile.AddFileName(name);
    return Pushed;
}

PushStatus Run::PushMacro(const std::string& name, const char* body, const std::string& params) {
    if (FileStack.size() >= MaxFrames) {
        Error(NestingLimitReached);
        NestingAbandoned = true;
        return NotPushed;
    }
    SourceFrame frame;
    frame.name = name;
    frame.text = std::make_shared<const std::string>(body ? body : "");
    frame.params = params;
    frame.block = macroID++;
    frame.FileIndex = -1;
    frame.conditionDepth = Conditions.Level();
    FileStack.push_back(std::move(frame));
    return Pushed;
}

// exitm; also the end of an expansion.
int Run::PopMacro(int) {
    if (FileStack.empty() || FileStack.back().FileIndex != -1) return OutsideMacro;
    // Conditionals left open inside the expansion close with it.
    Conditions.CloseTo(FileStack.back().conditionDepth);
    DropFrame();
    return NoError;
}

void Run::DropFrame() {
    FileStack.pop_back();
}

void Run::ShowProgress() {
    if (Opt.Quiet || FileStack.empty()) return;
    // The count is of line ends read: a line whose end is still to come (cut at 251 characters)
    // is not counted yet, although its parts carry its number.
    const SourceFrame& top = FileStack.back();
    const int32_t line = top.line - (top.midLine ? 1 : 0);
    if (line % 100 == 0 || (Opt.Verbose && line % 25 == 0)) {
        char text[32];
        std::snprintf(text, sizeof text, "Reading line %5d\r", static_cast<int>(line));
        Err << text;
    }
}

// Ends the line of `length` characters in LineBuffer. A physical line is counted once, when
// its first part is delivered, so every part of a cut line carries the same number.
ReadStatus Run::DeliverLine(SourceFrame& frame, int length, bool cut) {
    LineBuffer[length] = '\n';
    LineBuffer[length + 1] = '\0';
    if (!frame.midLine) {
        ++frame.line;
        if (frame.FileIndex >= 0) ++TotalCount;
    }
    frame.midLine = cut;
    if (Opt.Listing > 0) NeedListing = 1;
    return LineRead;
}

ReadStatus Run::ReadLine() {
    if (NestingAbandoned) {
        NestingAbandoned = false;
        while (FileStack.size() > 1)
            if (PopMacro(0) != NoError) DropFrame();
    }
    if (FileStack.empty()) return NothingOpen;
    SourceFrame& frame = FileStack.back();
    return frame.FileIndex >= 0 ? ReadFileLine(frame) : ReadMacroLine(frame);
}

ReadStatus Run::ReadFileLine(SourceFrame& frame) {
    const std::string& data = *frame.text;
    size_t at = frame.position;
    int length = 0;
    bool cut = false;
    for (;;) {
        if (at >= data.size() || data[at] == EndOfText) {
            at = data.size();
            if (length > 0) break;  // a last line without line end reads as if it had one
            // End of file: the caller gets an empty line (not counted) from the file below.
            LineBuffer[0] = '\n';
            LineBuffer[1] = '\0';
            DropFrame();
            if (Opt.Listing > 0) NeedListing = 1;
            if (FileStack.empty()) {
                FileCounter = 0;
                return InputEnded;
            }
            ShowProgress();
            return LineRead;
        }
        unsigned char c = static_cast<unsigned char>(data[at++]);
        if (c == '\n') break;
        if (!Stored(c)) continue;
        LineBuffer[length++] = static_cast<char>(c);
        if (length == MaxLineChars) {
            cut = true;  // the rest of the physical line is the next line, with the same number
            break;
        }
    }
    frame.position = at;
    DeliverLine(frame, length, cut);
    ShowProgress();
    return LineRead;
}

ReadStatus Run::ReadMacroLine(SourceFrame& frame) {
    const std::string& body = *frame.text;
    int length = 0;
    // Stores text; what does not fit the line waits for the next one.
    auto put = [&](std::string_view text) {
        for (size_t i = 0; i < text.size(); ++i) {
            if (length == MaxLineChars) {
                frame.pending.assign(text.substr(i));
                frame.pendingAt = 0;
                return;
            }
            if (Stored(static_cast<unsigned char>(text[i]))) LineBuffer[length++] = text[i];
        }
    };
    while (frame.pendingAt < frame.pending.size() && length < MaxLineChars) {
        const char c = frame.pending[frame.pendingAt++];
        if (Stored(static_cast<unsigned char>(c))) LineBuffer[length++] = c;
    }
    if (frame.pendingAt == frame.pending.size()) {
        frame.pending.clear();
        frame.pendingAt = 0;
    }
    size_t& at = frame.position;
    while (length < MaxLineChars) {
        if (at >= body.size() || body[at] == '\0') {
            at = body.size();
            if (length > 0) return DeliverLine(frame, length, false);
            // The end of the expansion yields one empty line, read from the frame below.
            LineBuffer[0] = '\n';
            LineBuffer[1] = '\0';
            PopMacro(0);
            if (Opt.Listing > 0) NeedListing = 1;
            ShowProgress();
            return LineRead;
        }
        char c = body[at];
        if (c == '\\' && at + 1 < body.size()) {
            char next = body[at + 1];
            if (next >= '1' && next <= '9') {
                put(Argument(frame.params, next - '0'));
                at += 2;
                continue;
            }
            if (next == '0') {
                // Counts beyond 207 would need more than one byte; the code saturates.
                int code = std::min(0x30 + ArgumentCount(frame.params), 0xFF);
                char digit = static_cast<char>(code);
                put(std::string_view(&digit, 1));
                at += 2;
                continue;
            }
            if (next == '?') {
                char number[16];
                std::snprintf(number, sizeof number, "%04u", static_cast<unsigned>(frame.block));
                put(number);
                at += 2;
                continue;
            }
        }
        ++at;
        if (c == '\n') return DeliverLine(frame, length, false);
        put(std::string_view(&c, 1));
    }
    return DeliverLine(frame, length, true);
}

int32_t Run::CurrentLine() const { return FileStack.empty() ? 0 : FileStack.front().line; }

const SourceFrame& Run::InnermostFile() const {
    size_t i = FileStack.size() - 1;
    while (i > 0 && FileStack[i].FileIndex < 0) --i;
    return FileStack[i];
}

int32_t Run::CurrentLine2() const { return FileStack.empty() ? 0 : InnermostFile().line; }

int Run::CurrentFile() const { return FileStack.empty() ? 0 : InnermostFile().FileIndex; }

// include "name": tries each entry of includePath (";"-separated; the empty entry is the name
// as written); data files go to their loaders, anything else is read as source.
int Run::IncludeSearch(const std::string& name) {
    size_t start = 0;
    for (;;) {
        size_t end = Opt.includePath.find(';', start);
        std::string candidate = Opt.includePath.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!candidate.empty() && candidate.back() != '\\' && candidate.back() != ':' && candidate.back() != '/')
            candidate += '/';
        // The candidate is used whole: cut to a fixed length it could name another file.
        candidate += name;
        if (FileExists(candidate)) {
            size_t dot = candidate.rfind('.');
            std::string extension = dot == std::string::npos ? std::string() : candidate.substr(dot);
            if (extension == ".bin" || extension == ".s19" || extension == ".hex") {
                if (Opt.Verbose && !Opt.Quiet) Err << "\rReading from file \"" << candidate << "\"\n";
                return extension == ".bin" ? LoadBinary(*this, candidate) : LoadRecords(*this, candidate);
            }
            // A file that cannot be opened was reported; the statement fails as well.
            return PushFile(candidate) == Pushed ? NoError : SyntaxError;
        }
        if (end == std::string::npos) return FileNotFound;
        start = end + 1;
    }
}

}  // namespace qorv
