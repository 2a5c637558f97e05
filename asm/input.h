// The input stack: the main source file, the files it includes and the macro expansions started
// in them, read one line at a time into LineBuffer. Files and expansions share one stack of at
// most 20 frames. A file is read whole when it is opened and freed when its frame is removed
// (pass 2 reuses the main file's content from pass 1); an expansion reads the macro's stored text itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "symbols.h"

namespace qorv {

class Run;

// PushFile and PushMacro: whether a frame was opened. On failure the error is already reported.
enum PushStatus : int { Pushed = 0, NotPushed = 1 };

// ReadLine: a line is in LineBuffer (also the empty line left where a file or expansion ended),
// nothing was open to read, or the main file has just ended (an empty line is in LineBuffer).
enum ReadStatus : int { InputEnded = -1, LineRead = 0, NothingOpen = 1 };

class SourceInput {
public:
    // Errors, options, the debug file and the conditional depth are the run's.
    explicit SourceInput(Run& run);

    // The line last read: at most 251 characters, its line end (0x0A) and a zero.
    char LineBuffer[256] = {};

    // Opens a source file on top of the stack. The main file is shown under its lower-case name.
    PushStatus PushFile(const std::string& name);
    // Opens path but shows it as name (the main file: found spelling, lower-case name).
    PushStatus PushFile(const std::string& name, const std::string& path);
    // Starts an expansion of the macro name with its arguments (separated by 0x1F).
    PushStatus PushMacro(std::string_view name, const MacroBody& body, std::string params);
    // exitm; also the end of an expansion. OutsideMacro when the top frame is no expansion.
    int PopMacro(int arg);
    ReadStatus ReadLine();
    // Each pass numbers expansions from 1 and counts its lines from 0.
    void StartPass();

    int FSP() const { return static_cast<int>(FileStack.size()) - 1; }  // top index, -1 when empty
    // The number the next expansion gets (from 1 in each pass): it names the local labels of
    // its macro (\?).
    uint32_t NextExpansion() const { return static_cast<uint32_t>(macroID); }
    void SetNextExpansion(uint32_t next) { macroID = static_cast<int32_t>(next); }
    // LineBuffer holds a whole line, no part of a cut one.
    bool WholeLine() const { return wholeLine; }
    // The top frame is a macro expansion.
    bool InMacro() const { return !FileStack.empty() && FileStack.back().FileIndex == -1; }
    int32_t TopLine() const;       // the number of the line last read from the top frame
    const std::string& TopName() const;  // the top frame's file or macro name
    int32_t CurrentLine() const { return FileStack.empty() ? 0 : FileStack.front().line; }  // the main file's line
    bool InMainFile() const { return FileStack.size() == 1; }  // the main file is the only frame
    int32_t CurrentLine2() const;  // the innermost file's line, under any expansions
    int CurrentFile() const;       // the innermost file's number in order of opening
    const std::string& CurrentFileName() const;  // the innermost file's name
    uint32_t TotalCount() const { return totalCount; }  // line ends read from files this pass
    // The main file's line while it is the only frame and LineBuffer holds the whole line
    // (no part of a cut one); -1 otherwise.
    int32_t WholeMainLine() const { return FileStack.size() == 1 && wholeLine ? FileStack.front().line : -1; }
    // For a whole line of the main file (WholeMainLine): where its text starts, and where the
    // text after it starts.
    size_t LineStart() const { return lineStart; }
    size_t MainResume() const { return FileStack.front().position; }
    uint32_t CutLines() const { return cutLines; }  // lines cut at 251 characters read so far
    // Passes over the next `lines` lines of the main file, whose text ends at `at`, once the
    // current line is done: the next read starts there, counting and showing progress as if
    // each line had been read.
    void PassOver(uint32_t lines, size_t at);
    // The text of the next line of the main file in place, when the main file is the only frame
    // and a whole line is next; null otherwise. PassLine passes over that line as if it had been
    // read, when it is a plain one (under 251 characters, no control character before its line
    // end): false, with nothing done, for any other.
    const char* NextMainText() const {
        const size_t at = NextMainOffset();
        return at == SIZE_MAX ? nullptr : FileStack.front().text.get() + at;
    }
    bool PassLine();
    // Where the text of NextMainText starts in the main file; SIZE_MAX where it gives none.
    size_t NextMainOffset() const {
        // After the first part of a cut line, the text that follows is the rest of that line.
        if (FileStack.size() != 1 || beforeRead || FileStack.front().midLine) return SIZE_MAX;
        return FileStack.front().position;
    }

    static int FileExists(const std::string& name);
    int IncludeSearch(const std::string& name);  // the include directive's file search

    static constexpr size_t MaxFrames = 20;

private:
    // The arguments an expansion can name (\1..\9).
    static constexpr int NamedArguments = 9;

    // One entry of the stack, a source file or a macro expansion.
    struct SourceFrame {
        std::string name;               // as messages and the debug file show it; macro: its name
        std::string path;               // where a file was opened (files only)
        std::shared_ptr<const char> text;  // the file's whole content, or the macro's body
        size_t size = 0;                // of text
        size_t position = 0;            // read offset into text
        std::string params;             // macro arguments separated by 0x1F
        // Where argument n + 1 lies in params, for n below argCount, the number of arguments.
        uint32_t argBegin[NamedArguments] = {}, argEnd[NamedArguments] = {};
        int argCount = 0;
        std::string pending;            // rest of a substitution that did not fit the last line
        size_t pendingAt = 0;           // read offset into pending
        int32_t block = 0;              // macro: expansion number
        int32_t line = 0;               // number of the line last read (from 1)
        int FileIndex = 0;              // -1 marks a macro expansion
        int conditionDepth = 0;         // Conditions.Level() when pushed
        bool midLine = false;           // the last line was cut at 251 characters
    };

    // The frames in use are the first size() of a fixed set: a frame popped keeps its strings'
    // storage for the next expansion, so most pushes allocate nothing.
    class FrameStack {
    public:
        FrameStack() = default;
        FrameStack(const FrameStack&) = delete;
        FrameStack& operator=(const FrameStack&) = delete;
        bool empty() const { return top == frames.data(); }
        size_t size() const { return static_cast<size_t>(top - frames.data()); }
        SourceFrame& front() { return frames[0]; }
        const SourceFrame& front() const { return frames[0]; }
        SourceFrame& back() { return top[-1]; }
        const SourceFrame& back() const { return top[-1]; }
        SourceFrame& operator[](size_t i) { return frames[i]; }
        const SourceFrame& operator[](size_t i) const { return frames[i]; }
        const SourceFrame* begin() const { return frames.data(); }
        const SourceFrame* end() const { return top; }
        // The next frame, as the last one there left it: the caller sets every field.
        SourceFrame& push() { return *top++; }
        void push_back(SourceFrame&& frame) { *top++ = std::move(frame); }
        // Lets go of the frame's text at once: a file's content is freed with its frame.
        void pop_back() { (--top)->text.reset(); }

    private:
        std::array<SourceFrame, MaxFrames> frames;
        SourceFrame* top = frames.data();  // past the last frame in use
    };

    // The innermost file frame: the top one, or the first below the macro frames on top.
    const SourceFrame& InnermostFile() const;
    // Reports a full stack; the next read then abandons the nesting.
    bool StackFull();
    void DropFrame();
    ReadStatus ReadFileLine(SourceFrame& frame);
    ReadStatus ReadMacroLine(SourceFrame& frame);
    ReadStatus DeliverLine(SourceFrame& frame, int length, bool cut);
    // The empty line left where a file or expansion ended.
    void EndedLine();
    void ShowProgress();
    void ShowProgress(int32_t line);
    // What the next read has to do first: abandon the nesting, pass over lines.
    void BeforeRead();
    // Closes everything above the main file once the nesting limit was reached.
    void AbandonNesting();

    Run& run;
    FrameStack FileStack;
    int FileCounter = 0;                 // the FileIndex of the next file opened
    int32_t macroID = 1;                 // the number of the next expansion
    uint32_t totalCount = 0;             // TotalCount
    bool wholeLine = false;              // LineBuffer holds a whole line, not a part of a cut one
    // The main file's content as pass 1 read it, kept for pass 2.
    std::shared_ptr<const char> mainText;
    size_t mainSize = 0;
    std::string mainPath;
    // Set when the nesting limit was reached: the next read closes everything above the main
    // file, so runaway recursion ends after one report instead of fanning out.
    bool NestingAbandoned = false;
    // Lines PassOver left for the next read to pass over, and where the text after them starts.
    uint32_t passLines = 0;
    size_t passTo = 0;
    // Either of the two above: the one look each read makes for them.
    bool beforeRead = false;
    size_t lineStart = 0;   // LineStart
    uint32_t cutLines = 0;  // CutLines
};

// The exitm directive's action.
int PopMacro(Run& run, int arg);

}  // namespace qorv
