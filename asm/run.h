// The state of one assembly run.
//
// A `Run` is the context of one run of the assembler, the one object tests create: everything
// the run owns lives in it, so several runs in one process never see each other's state. Its
// parts with state of their own are components with small interfaces: the input stack
// (input.h), the scanner (scanner.h), the listing (listing.h), the value stack (values.h), the
// memory image (memory.h), the symbol tree (symbols.h), the debug information file
// (debuginfo.h), the open if blocks (Conditionals, qparser.h) and the structure being defined
// (struct.h). The settings of the run are one Options (options.h), the statement being
// assembled one LineState (qparser.h). Keyword actions are free functions of the run: the
// 6502's (65/cpu65.h), the generic directives (directives.h), the conditionals (qparser.h) and
// the structure's (struct.h); so are the statement loop, the parser and the expression actions
// the grammar calls (parser.h, values.h) and the output writers (output.h). The rest is grouped
// below by the file that implements it. Members keep the names the routines are documented under.
#pragma once

#include <cstdint>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "debuginfo.h"
#include "directives.h"
#include "errors.h"
#include "grammar_codes.h"
#include "input.h"
#include "listing.h"
#include "memo.h"
#include "memory.h"
#include "options.h"
#include "qparser.h"
#include "parser.h"
#include "scanner.h"
#include "struct.h"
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


// The value of Pass: pass 1 defines the symbols and sizes the code, pass 2 emits it.
enum : int { FirstPass = 0, SecondPass = 1 };

// StartAddress until an end directive names one.
constexpr uint16_t NoStartAddress = 0xFFFF;

// A fatal end of the run: the driver returns its status.
struct RunExit {
    int status;
};

// Codes the scanner returns beside the grammar's tokens (grammar_codes.h).
// T_RECALLED: a line of pass 2 whose statement pass 1 recorded (memo.h); it is not scanned.
enum : int { T_END_OF_INPUT = 1000, T_RECALLED = 1001, T_BAD_TOKEN = -1, T_BAD_STRING = -2 };

class Run;
// A keyword's action: takes the run and the keyword's argument, returns NoError or an error.
using Action = int (*)(Run&, int);
// A keyword action that is a routine of the run itself (Emit, BuildMacro).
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

// The start of a keyword whose operand field the grammar does not parse: its action reads the
// rest of the line itself (macro).
constexpr uint8_t NoGrammarStart = 0;

struct KeywordEntry {
    const char* name;
    uint8_t start;  // the token the grammar starts from, or NoGrammarStart
    uint8_t labelRule;
    uint8_t conditional;
    uint8_t cycles;
    Action action;
    int16_t argument;
};

// The characters a conditional keyword (if, else, endif) starts with, in either case, from the
// keyword table (65/table65.cpp): a word that starts with any other is none, with -i or without.
struct ConditionalStartTable {
    bool flags[256];
};
extern const ConditionalStartTable ConditionalStarts;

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
    int Pass = FirstPass;
    uint32_t NumErrors = 0;
    // A pass ends once it has counted this many errors.
    static constexpr uint32_t MaxErrorsPerPass = 200000;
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

    // ---- Listing (listing.h, listing.cpp) ----
    Listing List{Opt, TitleLine, Notice};
    void PrintLine();  // lists the current statement (List.PrintLine)

    // ---- Memory image (memory.h, mem.cpp) and byte emission (moreemit.cpp) ----
    MemoryImage Memory;
    uint16_t MemSize = 0;               // 0 means 65536
    uint16_t LocationCounter = 0;
    int ByteCount = 0, Overwrite = 0, CurrSegment = 0;
    // Inline: every byte of code and data comes through here.
    int EmitB(int byte) {
        if (CurrSegment == BssSegment) {  // bss reserves space and writes nothing
            ++ByteCount;
            return Overwrite;
        }
        const auto address = static_cast<uint16_t>(LocationCounter + ByteCount);
        // Pass 2 rewrites the same addresses with final values, so only pass 1 can see a clash;
        // where it settles a byte otherwise, no stretch of pass 1 there may be passed over.
        if (Pass == FirstPass) {
            if (Memory.IsUsed(address)) Overwrite = OverwritingMemory;
            Memory.PutByte(address, static_cast<uint8_t>(byte));
        } else {
            Memory.RewriteByte(address, static_cast<uint8_t>(byte));
        }
        ++ByteCount;
        if (MemSize != 0 && LocationCounter >= MemSize) Overwrite = OutsideMemory;
        return Overwrite;
    }
    int EmitW(int value) {
        EmitB(value & 0xFF);
        return EmitB((value >> 8) & 0xFF);
    }
    int EmitL(int32_t value);
    int Emit(int value) {  // one byte, or two (high byte first) for a value above 255
        if (value > 255) EmitB((value >> 8) & 0xFF);
        return EmitB(value & 0xFF);
    }
    void PrintUsageMap(int32_t size);
    // The location counters of the segments not in use, and the end directive's start address.
    uint16_t CodeLocation = 0, DataLocation = 0, BSSLocation = 0;
    uint16_t StartAddress = NoStartAddress;

    // ---- Source input (input.h, file.cpp) ----
    SourceInput Input{*this};

    // ---- Statement loop and conditionals (qparser.h, qparser.cpp) ----
    LineState Line;           // the statement being assembled
    Conditionals Conditions;  // the open if blocks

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

    // ---- Scanner (scanner.h, scan.cpp) ----
    TokenScanner Scan{*this};

    // ---- Statement grammar (parser.h, parser.cpp; the keyword table: 65/table65.cpp) ----
    GrammarState Grammar;
    StatementMemo Memo;  // statements pass 2 takes from pass 1
    FalseBlockMemo FalseBlocks;  // false blocks of the main file pass 2 passes over
    StretchMemo Stretches;       // settled stretches of the main file pass 2 passes over
    StretchMemo::State SettledState() const {
        return StretchMemo::State{LocationCounter, MemSize, static_cast<int8_t>(CurrSegment), static_cast<int8_t>(Opt.NoOpt),
                                  static_cast<int8_t>(Opt.ExtInstr), static_cast<int8_t>(Conditions.ActiveLevel())};
    }
    // Pass 2, before reading the main file's line whose text starts at `at`: passes over the
    // stretch pass 1 found settled from there, when the run is in the state it began in.
    void PassOverStretch(size_t at);
    // Lines that would do nothing may be passed over unread: none is listed, and the tests'
    // other way (Memo.Enabled off) is not being run.
    bool PassesOverLines() const { return Opt.Listing <= 0 && Memo.Enabled; }
    // The row of LookupTable named name, compared as CompareFunction does (case-insensitively
    // with -i); the assignment row for name == nullptr; null for any other name.
    const KeywordEntry* FindKeyword(const char* name) const;
    // The same for a name whose key (keyword_index.h) is known: the scanner's KeywordKey().
    const KeywordEntry* FindKeyword(uint64_t key) const;
    // A keyword's row in the table, and the row's keyword.
    int KeywordRow(const KeywordEntry& entry) const;
    const KeywordEntry& KeywordAt(int row) const;

    // ---- Expressions and the value stack (values.h, expr.cpp) ----
    ValueStack DataStack;

    // ---- Data directives (directives.h, data.cpp) ----
    CharacterMap StringCharMap;

    // ---- Macros (macro.cpp) ----
    int BuildMacro(int arg);
    // The argument text of a macro call: the arguments separated by 0x1F, from the rest of the line.
    std::string MacroCallText(const char* rest);

    // ---- Structures (struct.h, struct.cpp) ----
    StructureDefinition Structure;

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

    // Macros
    // Reads names separated by commas to the end of the line (a trailing comma is accepted).
    int ReadNames(std::vector<std::string>& names, size_t limit);
    // Adds one body line to the stored text; sets ended at endm.
    int AddBodyLine(std::string& text, const std::vector<std::string>& params,
                    std::vector<std::string>& locals, bool& ended);
};

// Runs the command-line program in-process with the given arguments (without the program
// name) and returns its exit status.
int RunQorv(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The same on a run the caller made (and may have set up).
int RunQorv(Run& run, const std::vector<std::string>& args);

}  // namespace qorv
