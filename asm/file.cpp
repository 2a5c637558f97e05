// Source input: the input stack shared by source files and macro expansions, line reading
// with macro argument replacement, position queries and the include search.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <sys/mman.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "run.h"

namespace qorv {

namespace {

constexpr int MaxLineChars = 251;
constexpr char EndOfText = 0x1A;  // Ctrl-Z ends a source file
constexpr char ArgSeparator = 0x1F;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

constexpr bool Stored(unsigned char c) { return c >= 0x20 || c == '\t'; }

// Copies the characters before the first control character other than TAB (a line end,
// carriage return, Ctrl-Z, NUL...) among the first `room` of from; returns how many. Sixteen
// bytes at a time where the host has the vector instructions: most lines are copied without a
// look at each character. A block is stored whole before it is looked at, so `to` must have
// room for `room` characters.
#ifdef __SSE2__
// The control characters other than TAB among 16 bytes, one bit each.
int ControlMask(__m128i bytes) {
    const __m128i tab = _mm_set1_epi8('\t'), highestControl = _mm_set1_epi8(0x1F);
    // A byte up to 0x1F is its own minimum with 0x1F.
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, highestControl), bytes);
    return _mm_movemask_epi8(_mm_andnot_si128(_mm_cmpeq_epi8(bytes, tab), control));
}
#endif

size_t CopyStored(char* to, const char* from, size_t room) {
    size_t done = 0;
#ifdef __SSE2__
    for (; room - done >= 16; done += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + done), bytes);
        if (const int found = ControlMask(bytes)) return done + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(found)));
    }
#endif
    for (; done < room && Stored(static_cast<unsigned char>(from[done])); ++done) to[done] = from[done];
    return done;
}

// Only regular files are sources: a directory, device or pipe counts as not found.
bool IsRegularFile(const std::string& name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(name, ec);
}

using Text = std::shared_ptr<char>;

// Zero bytes after a file's text: lines are looked through sixteen bytes at a time, and the
// last block may reach past the text. A zero is a control character, so it stops the search.
constexpr size_t TextPadding = 16;

// Texts from this size on are mapped with all their pages at once: the read then fills a buffer
// that is already there instead of faulting it in a page at a time.
constexpr size_t MappedText = 128 * 1024;

// Room for size characters and the padding, which Pad writes once the size is known.
Text NewText(size_t size) {
    const size_t bytes = size + TextPadding;
    if (bytes < MappedText) return Text(new char[bytes], std::default_delete<char[]>());
    void* area = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (area == MAP_FAILED) throw std::bad_alloc();
    return Text(static_cast<char*>(area), [bytes](char* text) { ::munmap(text, bytes); });
}

void Pad(const Text& text, size_t size) { std::memset(text.get() + size, 0, TextPadding); }

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A file's whole content in one buffer, read with one read and padded; null when it cannot be
// read.
Text ReadWhole(const std::string& path, size_t& size) {
    std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "rb"));
    if (!file) return nullptr;
    std::setvbuf(file.get(), nullptr, _IONBF, 0);  // straight into the buffer, not through a stream's
    std::error_code ec;
    size_t expected = static_cast<size_t>(std::filesystem::file_size(path, ec));
    if (ec) expected = 0;
    Text text = NewText(expected);
    size = std::fread(text.get(), 1, expected, file.get());
    // A file that grew since, or one whose size the host does not tell (say, under /proc), is
    // read on to its end.
    std::string more;
    if (!std::ferror(file.get())) {
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;) more.append(chunk, n);
    }
    if (std::ferror(file.get())) return nullptr;
    if (!more.empty()) {
        Text whole = NewText(size + more.size());
        std::memcpy(whole.get(), text.get(), size);
        std::memcpy(whole.get() + size, more.data(), more.size());
        size += more.size();
        text = std::move(whole);
    }
    Pad(text, size);
    return text;
}

// The characters a macro line copies as they stand: stored ones but the backslash, which may
// start a replacement.
struct PlainTable {
    bool plain[256] = {};
    constexpr PlainTable() {
        for (int c = 0; c < 256; ++c) plain[c] = Stored(static_cast<unsigned char>(c)) && c != '\\';
    }
};
constexpr PlainTable Plain;

}  // namespace

SourceInput::SourceInput(Run& owner) : run(owner) {}

int SourceInput::FileExists(const std::string& name) {
    if (!IsRegularFile(name)) return 0;
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (!file) return 0;
    std::fclose(file);
    return 1;
}

// The main file may be opened under its spelling on disk; messages and the debug file show it
// under its lower-case name.
PushStatus SourceInput::PushFile(const std::string& name) {
    return PushFile(FileStack.empty() && !run.Opt.mainFileName.empty() ? run.Opt.mainFileName : name, name);
}

bool SourceInput::StackFull() {
    if (FileStack.size() < MaxFrames) return false;
    run.Error(NestingLimitReached);
    NestingAbandoned = beforeRead = true;
    return true;
}

PushStatus SourceInput::PushFile(const std::string& name, const std::string& path) {
    if (StackFull()) return NotPushed;
    SourceFrame frame;
    // Pass 2 reads the main file as pass 1 read it; a file already open further down
    // (recursive includes) shares its content.
    if (FileStack.empty() && run.Pass == SecondPass && mainText && path == mainPath) {
        frame.text = std::move(mainText);
        frame.size = mainSize;
    }
    for (const SourceFrame& f : FileStack) {
        if (f.FileIndex >= 0 && f.path == path) {
            frame.text = f.text;
            frame.size = f.size;
        }
    }
    if (!frame.text) {
        // Checked before opening: opening a pipe for reading would wait for a writer.
        if (!IsRegularFile(path)) {
            run.Error(FileNotFound);
            return NotPushed;
        }
        try {
            frame.text = ReadWhole(path, frame.size);
        } catch (const std::bad_alloc&) {
            run.Error(NoMemory);  // ends the run
            return NotPushed;
        }
        if (!frame.text) {
            run.Error(FileNotFound);
            return NotPushed;
        }
        if (FileStack.empty() && run.Pass == FirstPass) {
            mainText = frame.text;
            mainSize = frame.size;
            mainPath = path;
        }
    }

    if (run.Opt.Verbose && !run.Opt.Quiet) run.Err << "\rReading from file \"" << name << "\"\n";
    frame.name = name;
    frame.path = path;
    // Editors may begin a UTF-8 file with a byte-order mark; it is no character of line 1.
    if (std::string_view(frame.text.get(), frame.size).substr(0, ByteOrderMark.size()) == ByteOrderMark)
        frame.position = ByteOrderMark.size();
    frame.FileIndex = FileCounter++;
    frame.conditionDepth = run.Conditions.Level();
    FileStack.push_back(std::move(frame));

    if (run.Pass == FirstPass) run.DebugFile.AddFileName(name);
    return Pushed;
}

PushStatus SourceInput::PushMacro(std::string_view name, const MacroBody& body, std::string params) {
    if (StackFull()) return NotPushed;
    SourceFrame& frame = FileStack.push();
    // Calls at one depth are mostly calls of one macro: its name is often there already.
    if (frame.name != name) frame.name.assign(name);
    frame.path.clear();
    if (body) {
        frame.size = body->size();
        frame.text = std::shared_ptr<const char>(body, body->data());
    } else {
        frame.size = 0;
        frame.text.reset();
    }
    frame.position = 0;
    frame.params = std::move(params);
    const std::string& args = frame.params;
    frame.pending.clear();
    frame.pendingAt = 0;
    // Fields are separated by 0x1F; an empty last field does not count. Arguments are short:
    // a plain loop finds the separators sooner than a search call per field.
    int fields = 0;
    if (!args.empty()) {
        size_t begin = 0;
        for (size_t i = 0; i <= args.size(); ++i) {
            if (i < args.size() && args[i] != ArgSeparator) continue;
            if (fields < NamedArguments) {
                frame.argBegin[fields] = static_cast<uint32_t>(begin);
                frame.argEnd[fields] = static_cast<uint32_t>(i);
            }
            ++fields;
            begin = i + 1;
        }
        if (args.back() == ArgSeparator) --fields;
    }
    frame.argCount = fields;
    frame.block = macroID++;
    frame.line = 0;
    frame.FileIndex = -1;
    frame.conditionDepth = run.Conditions.Level();
    frame.midLine = false;
    return Pushed;
}

// exitm; also the end of an expansion.
int SourceInput::PopMacro(int) {
    if (!InMacro()) return OutsideMacro;
    // Conditionals left open inside the expansion close with it.
    run.Conditions.CloseTo(FileStack.back().conditionDepth);
    DropFrame();
    return NoError;
}

int PopMacro(Run& run, int arg) { return run.Input.PopMacro(arg); }

void SourceInput::StartPass() {
    macroID = 1;
    totalCount = 0;
    passLines = 0;
}

void SourceInput::DropFrame() {
    FileStack.pop_back();
}

void SourceInput::ShowProgress() {
    if (run.Opt.Quiet || FileStack.empty()) return;
    // The count is of line ends read: a line whose end is still to come (cut at 251 characters)
    // is not counted yet, although its parts carry its number.
    const SourceFrame& top = FileStack.back();
    ShowProgress(top.line - (top.midLine ? 1 : 0));
}

void SourceInput::ShowProgress(int32_t line) {
    if (line % 100 == 0 || (run.Opt.Verbose && line % 25 == 0)) {
        char text[32];
        std::snprintf(text, sizeof text, "Reading line %5d\r", static_cast<int>(line));
        run.Err << text;
    }
}

// Ends the line of `length` characters in LineBuffer. A physical line is counted once, when
// its first part is delivered, so every part of a cut line carries the same number.
ReadStatus SourceInput::DeliverLine(SourceFrame& frame, int length, bool cut) {
    LineBuffer[length] = '\n';
    LineBuffer[length + 1] = '\0';
    wholeLine = !frame.midLine && !cut;
    if (!frame.midLine) {
        ++frame.line;
        if (frame.FileIndex >= 0) ++totalCount;
    }
    frame.midLine = cut;
    if (cut) ++cutLines;
    if (run.Opt.Listing > 0) run.List.SetNeedListing();
    return LineRead;
}

void SourceInput::EndedLine() {
    LineBuffer[0] = '\n';
    LineBuffer[1] = '\0';
    if (run.Opt.Listing > 0) run.List.SetNeedListing();
}

void SourceInput::AbandonNesting() {
    NestingAbandoned = false;
    while (FileStack.size() > 1)
        if (PopMacro(0) != NoError) DropFrame();
}

void SourceInput::PassOver(uint32_t lines, size_t at) {
    passLines = lines;
    passTo = at;
    beforeRead = true;
}

[[gnu::noinline]] void SourceInput::BeforeRead() {
    beforeRead = false;
    if (NestingAbandoned) AbandonNesting();
    if (passLines == 0 || FileStack.size() != 1) return;
    SourceFrame& frame = FileStack.front();
    frame.position = passTo;
    if (!run.Opt.Quiet)
        for (uint32_t i = 1; i <= passLines; ++i) ShowProgress(frame.line + static_cast<int32_t>(i));
    frame.line += static_cast<int32_t>(passLines);
    totalCount += passLines;
    passLines = 0;
}

#ifdef __SSE2__
// Most lines are short and end in a line feed (or a carriage return and a line feed): found among
// whole blocks of the padded text, they need no further looks. The length of such a plain line
// at `at` (under MaxLineChars characters, no control character before its line end), with the
// length of its line end in `ending`; -1 for any other line. With Store, the blocks looked at
// are stored in `to` as they go.
template <bool Store>
[[gnu::always_inline]] inline int PlainLine(const char* at, char* to, int& ending) {
    for (int done = 0; done < MaxLineChars; done += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + done));
        if (Store) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + done), bytes);
        if (const int found = ControlMask(bytes)) {
            const int length = done + __builtin_ctz(static_cast<unsigned>(found));
            if (length >= MaxLineChars) return -1;
            ending = at[length] == '\n' ? 1 : at[length] == '\r' && at[length + 1] == '\n' ? 2 : 0;
            return ending != 0 ? length : -1;
        }
    }
    return -1;
}
#endif

ReadStatus SourceInput::ReadLine() {
    if (beforeRead) BeforeRead();
    if (FileStack.empty()) return NothingOpen;
    SourceFrame& frame = FileStack.back();
    if (frame.FileIndex < 0) return ReadMacroLine(frame);
    lineStart = frame.position;
#ifdef __SSE2__
    int ending;
    const int length = PlainLine<true>(frame.text.get() + frame.position, LineBuffer, ending);
    if (length >= 0) {
        frame.position += static_cast<size_t>(length + ending);
        DeliverLine(frame, length, false);
        if (!run.Opt.Quiet) ShowProgress();  // no call on a quiet run's plain lines
        return LineRead;
    }
#endif
    return ReadFileLine(frame);
}

bool SourceInput::PassLine() {
#ifdef __SSE2__
    SourceFrame& frame = FileStack.front();
    int ending;
    const int length = PlainLine<false>(frame.text.get() + frame.position, nullptr, ending);
    if (length < 0) return false;
    frame.position += static_cast<size_t>(length + ending);
    ++frame.line;
    ++totalCount;
    if (!run.Opt.Quiet) ShowProgress(frame.line);
    return true;
#else
    return false;
#endif
}

// Any line of a file: cut, with control characters to drop, or the file's last. Like
// AbandonNesting it stays out of ReadLine, whose plain path then saves no registers.
[[gnu::noinline]] ReadStatus SourceInput::ReadFileLine(SourceFrame& frame) {
    const char* const end = frame.text.get() + frame.size;
    const char* at = frame.text.get() + frame.position;
    int length = 0;
    bool cut = false;
    for (;;) {
        // The characters up to the next control character are stored as they stand.
        const size_t stored = CopyStored(LineBuffer + length, at, std::min<size_t>(end - at, MaxLineChars - length));
        length += static_cast<int>(stored);
        at += stored;
        if (length == MaxLineChars) {
            cut = true;  // the rest of the physical line is the next line, with the same number
            break;
        }
        if (at == end || *at == EndOfText) {
            at = end;
            if (length > 0) break;  // a last line without line end reads as if it had one
            // End of file: the caller gets an empty line (not counted) from the file below.
            DropFrame();
            EndedLine();
            if (FileStack.empty()) {
                FileCounter = 0;
                return InputEnded;
            }
            ShowProgress();
            return LineRead;
        }
        if (*at++ == '\n') break;
        // Any other control character is dropped: carriage returns, NUL...
    }
    frame.position = at - frame.text.get();
    DeliverLine(frame, length, cut);
    ShowProgress();
    return LineRead;
}

ReadStatus SourceInput::ReadMacroLine(SourceFrame& frame) {
    int length = 0;
    // Stores text; what does not fit the line waits for the next one.
    auto put = [&](const char* text, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            if (length == MaxLineChars) {
                frame.pending.assign(text + i, size - i);
                frame.pendingAt = 0;
                return;
            }
            if (Stored(static_cast<unsigned char>(text[i]))) LineBuffer[length++] = text[i];
        }
    };
    if (!frame.pending.empty()) {
        while (frame.pendingAt < frame.pending.size() && length < MaxLineChars) {
            const char c = frame.pending[frame.pendingAt++];
            if (Stored(static_cast<unsigned char>(c))) LineBuffer[length++] = c;
        }
        if (frame.pendingAt == frame.pending.size()) {
            frame.pending.clear();
            frame.pendingAt = 0;
        }
    }
    const char* const body = frame.text.get();
    const size_t size = frame.size;
    size_t at = frame.position;
    while (length < MaxLineChars) {
        // The characters up to the next backslash or control character are copied as they stand.
        const size_t room = std::min(size - at, static_cast<size_t>(MaxLineChars - length));
        size_t n = 0;
        while (n < room && Plain.plain[static_cast<unsigned char>(body[at + n])]) {
            LineBuffer[length + n] = body[at + n];
            ++n;
        }
        at += n;
        length += static_cast<int>(n);
        if (length == MaxLineChars) break;
        if (at >= size || body[at] == '\0') {
            frame.position = size;
            if (length > 0) return DeliverLine(frame, length, false);
            // The end of the expansion yields one empty line, read from the frame below.
            PopMacro(0);
            EndedLine();
            ShowProgress();
            return LineRead;
        }
        const char c = body[at];
        if (c == '\\' && at + 1 < size) {
            const char next = body[at + 1];
            if (next >= '1' && next <= '9') {
                // A missing argument is empty.
                const int arg = next - '1';
                if (arg < frame.argCount) put(frame.params.data() + frame.argBegin[arg], frame.argEnd[arg] - frame.argBegin[arg]);
                at += 2;
                continue;
            }
            if (next == '0') {
                // Counts beyond 207 would need more than one byte; the code saturates.
                const char digit = static_cast<char>(std::min(0x30 + frame.argCount, 0xFF));
                put(&digit, 1);
                at += 2;
                continue;
            }
            if (next == '?') {
                char number[16];
                const int digits = std::snprintf(number, sizeof number, "%04u", static_cast<unsigned>(frame.block));
                put(number, static_cast<size_t>(digits));
                at += 2;
                continue;
            }
        }
        ++at;
        if (c == '\n') {
            frame.position = at;
            return DeliverLine(frame, length, false);
        }
        if (Stored(static_cast<unsigned char>(c))) LineBuffer[length++] = c;
    }
    frame.position = at;
    return DeliverLine(frame, length, true);
}

int32_t SourceInput::TopLine() const { return FileStack.empty() ? 0 : FileStack.back().line; }

const std::string& SourceInput::TopName() const {
    static const std::string none;
    return FileStack.empty() ? none : FileStack.back().name;
}

const SourceInput::SourceFrame& SourceInput::InnermostFile() const {
    size_t i = FileStack.size() - 1;
    while (i > 0 && FileStack[i].FileIndex < 0) --i;
    return FileStack[i];
}

int32_t SourceInput::CurrentLine2() const { return FileStack.empty() ? 0 : InnermostFile().line; }

int SourceInput::CurrentFile() const { return FileStack.empty() ? 0 : InnermostFile().FileIndex; }

const std::string& SourceInput::CurrentFileName() const {
    static const std::string none;
    return FileStack.empty() ? none : InnermostFile().name;
}

// include "name": tries each entry of includePath (";"-separated; the empty entry is the name
// as written); data files go to their loaders, anything else is read as source.
int SourceInput::IncludeSearch(const std::string& name) {
    const std::string& includePath = run.Opt.includePath;
    size_t start = 0;
    for (;;) {
        size_t end = includePath.find(';', start);
        std::string candidate = includePath.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!candidate.empty() && candidate.back() != '\\' && candidate.back() != ':' && candidate.back() != '/')
            candidate += '/';
        // The candidate is used whole: cut to a fixed length it could name another file.
        candidate += name;
        if (FileExists(candidate)) {
            size_t dot = candidate.rfind('.');
            std::string extension = dot == std::string::npos ? std::string() : candidate.substr(dot);
            if (extension == ".bin" || extension == ".s19" || extension == ".hex") {
                if (run.Opt.Verbose && !run.Opt.Quiet) run.Err << "\rReading from file \"" << candidate << "\"\n";
                return extension == ".bin" ? LoadBinary(run, candidate) : LoadRecords(run, candidate);
            }
            // A file that cannot be opened was reported; the statement fails as well.
            return PushFile(candidate) == Pushed ? NoError : SyntaxError;
        }
        if (end == std::string::npos) return FileNotFound;
        start = end + 1;
    }
}

}  // namespace qorv
