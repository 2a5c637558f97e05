// The state of one assembly run.
//
// A `Run` is the context of one run of the assembler, the one object tests create: everything
// the run owns lives in it, so several runs in one process never see each other's state. Its
// parts with state of their own are components with small interfaces: the value stack
// (values.h), the memory image (memory.h), the symbol tree (symbols.h) and the debug information
// file (debuginfo.h); the settings of the run are one Options (options.h). The 6502's keyword
// actions are functions of the run (65/cpu65.h), the output writers, the parser and the
// expression actions too (output.h, parser.h, values.h); the generic directives and the
// grammar's structure actions are routines of the run. The rest is grouped below by the
// file that implements it. Members keep the names the routines are documented under.
#pragma once

#include <cstdint>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "debuginfo.h"
#include "errors.h"
#include "grammar_codes.h"
#include "memory.h"
#include "options.h"
#include "parser.h"
#include "symbols.h"
#include "values.h"

namespace qorv {

// The process exit status of a run.
enum ExitStatus : int {
    ExitSuccess = 0,
    ExitUsage = 1,
    ExitFile = 2,
    ExitSourceErrors = 3,
    ExitNoMemory = 4,
    ExitInternal = 127,
};

// PushFile and PushMacro: whether a frame was opened. On failure the error is already reported.
enum PushStatus : int { Pushed = 0, NotPushed = 1 };

// ReadLine: a line is in LineBuffer (also the empty line left where a file or expansion ended),
// nothing was open to read, or the main file has just ended (an empty line is in LineBuffer).
enum ReadStatus : int { InputEnded = -1, LineRead = 0, NothingOpen = 1 };

// A fatal end of the run: the driver returns its status.
struct RunExit {
    int status;
};

// Codes the scanner returns beside the grammar's tokens (grammar_codes.h).
enum : int { T_END_OF_INPUT = 1000, T_BAD_TOKEN = -1, T_BAD_STRING = -2 };

// One entry of the input stack, shared by source files and macro expansions.
struct SourceFrame {
    std::string name;                         // as messages and the debug file show it; macro: its name
    std::string path;                         // where a file was opened (files only)
    std::shared_ptr<const std::string> text;  // whole file content, or the macro body (an own copy,
                                              // so redefining the macro cannot pull it away)
    size_t position = 0;                      // read offset into text
    std::string params;                       // macro arguments separated by 0x1F
    std::string pending;                      // rest of a substitution that did not fit the last line
    size_t pendingAt = 0;                     // read offset into pending
    int32_t block = 0;                        // macro: expansion number
    int32_t line = 0;                         // number of the line last read (from 1)
    int FileIndex = 0;                        // -1 marks a macro expansion
    int conditionDepth = 0;                   // ConditionSP when pushed
    bool midLine = false;                     // the last line was cut at 251 characters
};

struct ConditionFrame {
    int32_t line = 0;
    int active = 1;
};

class Run;
// A keyword's action: takes the run and the keyword's argument, returns NoError or an error.
using Action = int (*)(Run&, int);
// A grammar action or a generic directive: a routine of the run itself.
using RunAction = int (Run::*)(int);
// The Action that calls the run's routine F.
template <RunAction F>
int Method(Run& run, int argument) {
    return (run.*F)(argument);
}

// Whether a keyword's line may or must carry a label.
enum LabelRule : uint8_t { NoLabel, LabelAllowed, LabelRequired };

// The location counters' segments; the value of CurrSegment and the code, data and bss
// directives' argument.
enum : int { CodeSegment = 0, DataSegment = 1, BssSegment = 2 };

struct KeywordEntry {
    const char* name;
    uint8_t start;
    uint8_t labelRule;
    uint8_t conditional;
    uint8_t cycles;
    Action action;
    int16_t argument;
};

class Run {
public:
    Run(std::ostream& out, std::ostream& err);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // The whole command-line program: reads the arguments, runs both passes, writes the
    // output files. Returns the exit status; never calls exit().
    int Main(const std::vector<std::string>& args);

    std::ostream& Out;  // standard output
    std::ostream& Err;  // standard error (progress lines only)

    // ---- Driver: options and passes (driver.cpp) ----
    Options Opt;
    int Pass = 0;
    uint32_t NumErrors = 0;
    int CompareFunction(const char* a, const char* b) const;  // strcmp, or case-folding with -i
    static constexpr char Name[] = "QORV";
    static constexpr char TitleLine[] = "QORV Assembler for R6502 [1.40].";
    static constexpr char Notice[] = "(c) the qorv project";  // the maker's notice
    // Reads the options and the source name; false when no source file was named.
    bool ReadOptions(const std::vector<std::string>& args);
    [[noreturn]] void Usage(bool withOptions);
    std::string OptionSummary() const;
    [[noreturn]] void CantCreate(const std::string& name);  // "Can't create output file", status 2

    // ---- Diagnostics (errors.cpp) ----
    void Error(int n);

    // ---- Listing (listing.cpp) ----
    std::ostream* ListStream = nullptr;  // null until the listing is open
    bool ListToStdout = false;           // listing file "-"
    std::unique_ptr<std::ostream> ListFile;  // the listing file when it is not standard output
    int NeedListing = 0, ListBeenOn = 0, LineNumber = -1, PageNum = 0;
    void PrintLine();
    void NewLine();
    void Center(const std::string& text);
    // Writes text and a line end to the listing (when one is open) and counts the line (NewLine).
    void ListLine(const std::string& text);

    // ---- Memory image (memory.h, mem.cpp) and byte emission (moreemit.cpp) ----
    MemoryImage Memory;
    uint16_t MemSize = 0;               // 0 means 65536
    uint16_t LocationCounter = 0;
    int ByteCount = 0, Overwrite = 0, CurrSegment = 0;
    int EmitB(int byte);
    int EmitW(int value);
    int EmitL(int32_t value);
    int Emit(int value);
    int SetMemSize(int arg);
    void PrintUsageMap(int32_t size);

    // ---- Source input (file.cpp) ----
    std::vector<SourceFrame> FileStack;  // at most 20 frames
    int FSP() const { return static_cast<int>(FileStack.size()) - 1; }  // top index, -1 when empty
    char LineBuffer[256] = {};
    int FileCounter = 0;
    int32_t macroID = 1;
    uint32_t TotalCount = 0;
    PushStatus PushFile(const std::string& name);
    PushStatus PushMacro(const std::string& name, const char* body, const std::string& params);
    int PopMacro(int arg);
    ReadStatus ReadLine();
    int32_t CurrentLine() const;
    int32_t CurrentLine2() const;
    int CurrentFile() const;
    int FileExists(const std::string& name) const;
    int IncludeSearch(const std::string& name);  // the include directive's file search
    // Opens path but shows it as name (the main file: found spelling, lower-case name).
    PushStatus PushFile(const std::string& name, const std::string& path);
    // Set when the nesting limit was reached: the next read closes everything above the main
    // file, so runaway recursion ends after one report instead of fanning out.
    bool NestingAbandoned = false;
    void DropFrame();

    // ---- Statement loop and conditionals (qparser.cpp) ----
    std::string Label;
    int HasLabel = 0;
    int32_t LabelValue = 0;
    int symType = 0;
    int Cycles = 0;
    int specialIfMode = 0;
    bool inMacroLine = false;
    ConditionFrame ConditionStack[10];
    int ConditionSP = 0, NestedIfs = 0;
    void QuickParser();
    int PushIf(int arg);
    int Else(int arg);
    int Endif(int arg);

    // ---- Symbols (symbols.h, tree.cpp) ----
    SymbolTree Symbols;
    // Symbols.SetIdentifier in the current pass.
    int SetIdentifier(std::string_view name, int32_t value, int type, int flags);
    int GetIdentifier(std::string_view name, int32_t& value);
    void CheckLabels();
    void ListSymbols();  // the -t symbol table in the listing

    // ---- Debug information file (debuginfo.h, stdbin.cpp, debuginfo.cpp) ----
    DebugInfoFile DebugFile;  // open with -g
    uint32_t CPUID = 0;

    // ---- Scanner (scan.cpp) ----
    const char* input = "";
    const char* token = "";
    int lastToken = 0;
    int StateMachine = 0;
    int Feed = 0;
    int LabelColumn = 0;
    char Identifier[256] = {};
    static const int8_t CharClass[256];     // character class of each code
    static const int8_t AsciiToValue[256];  // digit value in bases up to 36, -1 for other codes
    int Scanner(int mode);

    // ---- Statement grammar (parser.h, parser.cpp; the keyword table: 65/table65.cpp) ----
    GrammarState Grammar;
    // Binary search of LookupTable with CompareFunction; the assignment entry for name == nullptr.
    const KeywordEntry* FindKeyword(const char* name) const;

    // ---- Expressions and the value stack (values.h, expr.cpp) ----
    ValueStack DataStack;

    // ---- Data directives (data.cpp) ----
    uint8_t StringCharMap[256] = {};
    int ByteList(int arg);
    int WordList(int arg);
    int DefSpace(int arg);
    int CharMap(int arg);
    // Included data files (the include directive's .bin, .s19 and .hex files).
    int LoadBinary(const std::string& name);
    int LoadRecords(const std::string& name);  // S-records and Intel hex: one reader for both

    // ---- Location, segment and listing-control directives (directives.cpp) ----
    uint16_t CodeLocation = 0, DataLocation = 0, BSSLocation = 0;
    uint16_t StartAddress = 0xFFFF;
    int Org(int arg);
    int Segment(int arg);
    int End(int arg);
    int Equate(int arg);
    int Include(int arg);
    int ListCtl(int arg);
    int Optimize(int arg);
    int Nop(int arg);
    int Return(int arg);

    // ---- Macros (macro.cpp) ----
    int BuildMacro(int arg);
    // The argument text of a macro call: the arguments separated by 0x1F, from the rest of the line.
    std::string MacroCallText(const char* rest);

    // ---- Structures (struct.cpp) ----
    int StructBusy = 0;
    uint16_t StructOffset = 0, StructValue = 0;
    std::string StructName;
    int StartStruct(int arg);
    int AddStruct(int arg);
    int PadStruct(int arg);
    int StopStruct(int arg);
    int EndStruct(int arg);

private:
    // The sections' own helpers.

    // Driver
    void FindSource();   // the source search; sets the lower-case name and the titles
    void OpenFiles();    // derives the output names, creates the debug file and the listing
    bool IsMainSource(const std::string& name) const;
    void OpenMainFile();
    void PassOne();
    void PassTwo(bool listedInPassOne);
    void RunPass();  // the state every pass starts from, then the statement loop
    void ToListFile(const std::string& text);  // summary text, only into a listing file

    // Source input
    // The innermost file frame: the top one, or the first below the macro frames on top.
    const SourceFrame& InnermostFile() const;
    ReadStatus ReadFileLine(SourceFrame& frame);
    ReadStatus ReadMacroLine(SourceFrame& frame);
    ReadStatus DeliverLine(SourceFrame& frame, int length, bool cut);
    void ShowProgress();

    // Scanner
    int NextToken(int mode);
    int EndOfLine() const;
    int LineEnd();
    int PushToken(int code, EntryKind kind, int32_t value, std::string text = std::string());
    int ScanNumber();
    int ScanString();
    int ScanIdentifier(int mode);
    int ScanOperator(int cls);

    // Data directives
    int EmitZeros(int32_t count);              // stops early once an emission error is pending

    // Macros
    // Reads names separated by commas to the end of the line (a trailing comma is accepted).
    int ReadNames(std::vector<std::string>& names, size_t limit);
    // Adds one body line to the stored text; sets ended at endm.
    int AddBodyLine(std::string& text, const std::vector<std::string>& params,
                    std::vector<std::string>& locals, bool& ended);

    // Structures
    void ListStruct(bool withValue);
};

// Runs the command-line program in-process with the given arguments (without the program
// name) and returns its exit status.
int RunQorv(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qorv
