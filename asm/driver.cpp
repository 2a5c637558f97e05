// The command line, the names of the files a run writes, and the two passes.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "65/cpu65.h"
#include "output.h"
#include "run.h"

namespace qorv {
namespace {

// Help lines of the driver's own options, of the CPU options and of the output formats.
constexpr const char* DriverOpts[] = {
    "-D<name> : Define label, if no name given define DEBUG",
    "-I<path> : Specify include file path string",
    "-c       : Show number of cycles per instruction in listing",
    "-g       : Generate source-level debug information",
    "-h<num>  : Specify height of page for listing",
    "-i       : Ignore case in opcodes",
    "-l       : Generate pass 2 listing",
    "-l<name> : Listing file name",
    "-m       : Show macro expansions in listing",
    "-n       : Disable optimizations",
    "-o<name> : Binary/hex output file name",
    "-p       : Generate pass 1 listing",
    "-q       : Quiet mode",
    "-t       : Generate symbol table",
    "-u       : List memory usage map",
    "-v       : Verbose mode",
    "-w<wid>  : Specify listing width, 131 if no number given",
    "-z       : Fill unused memory with zeros",
};
constexpr const char* MoreOpts[] = {
    "-x1      : Use 6502 undefined instructions",
    "-x2 -x   : Use 65SC02 extensions",
};
constexpr const char* BinMoreOpts[] = {
    "-s1 -s   : Write s-records instead of binary file",
    "-s2      : Write intel-hex file instead of binary file",
};
constexpr size_t MaxOptionHelp = 30;

constexpr const char* SourceExts[] = {"a65", "asm", "s"};
constexpr const char* BinExtensions[] = {".bin", ".s19", ".hex"};
constexpr const char DebugHeaderText[] = "This is a Quillmere source-level debug information file";
constexpr int DebugVersion = 60;
constexpr int NeverListing = -12345;  // a level that list directives cannot raise above 0

// Orders help lines by option letter (by code, so capitals first), a "-" line before a "+"
// line of the same letter, then by the whole text.
bool QsortComp(const char* a, const char* b) {
    auto ua = static_cast<unsigned char>(a[1]), ub = static_cast<unsigned char>(b[1]);
    if (ua != ub) return ua < ub;
    if (a[0] != b[0]) return static_cast<unsigned char>(a[0]) > static_cast<unsigned char>(b[0]);
    return std::strcmp(a, b) < 0;
}

// The driver's lines, then the CPU and output-format lines, at most 30, in help order.
std::vector<const char*> OptionHelp() {
    std::vector<const char*> lines(std::begin(DriverOpts), std::end(DriverOpts));
    lines.insert(lines.end(), std::begin(MoreOpts), std::end(MoreOpts));
    lines.insert(lines.end(), std::begin(BinMoreOpts), std::end(BinMoreOpts));
    if (lines.size() > MaxOptionHelp) lines.resize(MaxOptionHelp);
    std::sort(lines.begin(), lines.end(), QsortComp);
    return lines;
}

bool IsSeparator(char c) { return c == '\\' || c == ':' || c == '/'; }

size_t BaseStart(const std::string& path) {
    size_t i = path.size();
    while (i > 0 && !IsSeparator(path[i - 1])) --i;
    return i;
}

// The name without the extension that follows its last separator.
std::string StripExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < BaseStart(path)) return path;
    return path.substr(0, dot);
}

// Accumulates the decimal digits after arg[i] in 16-bit arithmetic; i ends on the last digit.
bool ReadDigits(const std::string& arg, size_t& i, int& value) {
    bool any = false;
    int16_t v = 0;
    while (i + 1 < arg.size() && std::isdigit(static_cast<unsigned char>(arg[i + 1]))) {
        v = static_cast<int16_t>(v * 10 + (arg[i + 1] - '0'));
        ++i;
        any = true;
    }
    if (any) value = v;
    return any;
}

}  // namespace

int Run::CompareFunction(const char* a, const char* b) const {
    if (!Opt.IgnoreCase) return std::strcmp(a, b);
    // Folding to small letters keeps the order of a table sorted by its small-letter names.
    for (;; ++a, ++b) {
        int ca = std::tolower(static_cast<unsigned char>(*a));
        int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb || ca == 0) return ca - cb;
    }
}

std::string Run::OptionSummary() const {
    std::string minus = "-", plus;
    for (const char* line : OptionHelp()) {
        if (line[0] == '-' && minus.back() != line[1]) minus += line[1];
        if (line[0] == '+') plus += line[1];
    }
    return plus.empty() ? minus : minus + " +" + plus;
}

void Run::Usage(bool withOptions) {
    Out << TitleLine << "  " << Notice << "\n\n";
    Out << "Usage: " << Name << " [" << OptionSummary() << "] file\n";
    if (withOptions) {
        Out << "\nOptions:\n";
        for (const char* line : OptionHelp()) Out << '\t' << line << ".\n";
    }
    throw RunExit{ExitUsage};
}

void Run::CantCreate(const std::string& name) {
    Out << "Can't create output file " << name << ".\n";
    throw RunExit{ExitFile};
}

bool Run::ReadOptions(const std::vector<std::string>& args) {
    Opt.listFileName.clear();
    Opt.binFileName.clear();
    Symbols.Clear();
    bool haveSource = false;
    auto appendPath = [this](std::string_view entry) {
        if (Opt.includePath.size() > 1) Opt.includePath += ';';
        Opt.includePath += entry;
    };
    auto unknown = [this](char sign, char letter) {
        Out << TitleLine << "  " << Notice << "\n\n";
        Out << "Unknown option " << sign << letter << ".\n";
        Usage(false);
    };
    for (const std::string& arg : args) {
        if (arg.empty() || (arg[0] != '-' && arg[0] != '+')) {
            if (haveSource) {
                Out << "Only one input file can be specified.\n";
                throw RunExit{ExitUsage};
            }
            Opt.mainFileName = arg;
            haveSource = true;
            continue;
        }
        if (arg[0] == '+') {
            for (size_t i = 1; i < arg.size(); ++i) {
                if (arg[i] == '?') Usage(true);
                if (arg[i] != 'q') unknown('+', arg[i]);
            }
            continue;
        }
        for (size_t i = 1; i < arg.size(); ++i) {
            // A view, not a copy: a cluster of letters is read in one pass however long it is.
            const std::string_view rest = std::string_view(arg).substr(i + 1);
            switch (arg[i]) {
                case 'D':
                case 'd': {
                    i = arg.size();
                    if (rest.empty()) {
                        SetIdentifier("DEBUG", 1, SYM_LABEL, Constant);
                        break;
                    }
                    size_t eq = rest.find('=');
                    std::string name(rest.substr(0, eq));
                    long value = 1;
                    if (eq != std::string::npos) {
                        const char* text = rest.data() + eq + 1;  // rest ends where arg does
                        char* end = nullptr;
                        value = std::strtol(text, &end, 0);
                        if (end == text) break;  // no number: nothing defined
                    }
                    // An empty name would end the debug file's symbol section early.
                    if (!name.empty()) SetIdentifier(name, static_cast<int32_t>(value), SYM_LABEL, Constant);
                    break;
                }
                case 'I':
                    appendPath(rest);
                    i = arg.size();
                    break;
                case 'c':
                    Opt.ShowCycles = 1;
                    Opt.LeftOffset += 5;
                    break;
                case 'g': Opt.debugInfo = 1; break;
                case 'h':
                    if (!ReadDigits(arg, i, Opt.NumLines)) Out << "Page length missing after -h.\n";
                    else if (Opt.NumLines >= 1 && Opt.NumLines <= 19) Opt.NumLines = 20;
                    break;
                case 'i': Opt.IgnoreCase = true; break;
                case 'l':
                    if (rest.empty()) {
                        ++Opt.Pass2Listing;
                    } else {
                        Opt.listFileName = rest;
                        i = arg.size();
                    }
                    break;
                case 'm': Opt.macroExpand = 1; break;
                case 'n': Opt.NoOpt = 1; break;
                case 'o':
                    Opt.binFileName = rest;
                    Opt.OutputNamed = true;
                    i = arg.size();
                    break;
                case 'p': ++Opt.Listing; break;
                case 'q': Opt.Quiet = 1; break;
                case 's':
                    Opt.SRecords = 1;
                    if (i + 1 < arg.size() && std::isdigit(static_cast<unsigned char>(arg[i + 1]))) {
                        Opt.SRecords = arg[++i] - '0';
                        if (Opt.SRecords >= 3) Opt.SRecords = 0;
                    }
                    break;
                case 't': Opt.Table = 1; break;
                case 'u': Opt.usageMap = 1; break;
                case 'v': Opt.Verbose = 1; break;
                case 'w':
                    if (!ReadDigits(arg, i, Opt.Width)) Opt.Width = 131;
                    Opt.Width = std::clamp(Opt.Width, 60, 200);
                    break;
                case 'x':
                    Opt.ExtInstr = -1;
                    if (i + 1 < arg.size() && std::isdigit(static_cast<unsigned char>(arg[i + 1]))) {
                        Opt.ExtInstr = arg[++i] - '0';
                        if (Opt.ExtInstr > 5) Opt.ExtInstr = 0;
                    }
                    break;
                case 'z': Opt.Filler = 0; break;
                case '?': Usage(true);
                default: unknown('-', arg[i]);
            }
        }
    }
    if (const char* include = std::getenv("INCLUDE")) appendPath(include);
    return haveSource;
}

void Run::FindSource() {
    // The name as given, else with each of the source extensions after a dot.
    std::string found = Opt.mainFileName;
    if (!Input.FileExists(found)) {
        std::string stem = Opt.mainFileName;
        if (stem.empty() || stem.back() != '.') stem += '.';
        for (const char* ext : SourceExts) {
            found = stem + ext;
            if (Input.FileExists(found)) break;
        }
        if (!Input.FileExists(found)) {
            Out << "Can't open source file " << found << ".\n";
            throw RunExit{ExitFile};
        }
    }
    // The file is opened under the spelling found; everything shown or derived uses the
    // lower-case file name (the folder part keeps its spelling, or derived files could not
    // be created on hosts whose names are case-sensitive).
    Opt.mainFileFound = found;
    Opt.mainFileName = found;
    for (size_t i = BaseStart(found); i < Opt.mainFileName.size(); ++i)
        Opt.mainFileName[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(Opt.mainFileName[i])));

    Opt.StartTitle = Opt.mainFileName.substr(BaseStart(Opt.mainFileName));
    for (char& c : Opt.StartTitle) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (Opt.StartTitle.size() > static_cast<size_t>(Opt.Width - 6)) Opt.StartTitle.resize(Opt.Width - 6);
    Opt.ListTitle = Opt.StartTitle;
}

// True when name is the main source file itself (say prog.lst assembled as the source, or -o naming
// it): writing there would destroy the source before it is read.
bool Run::IsMainSource(const std::string& name) const {
    std::error_code ec;
    return std::filesystem::equivalent(name, Opt.mainFileFound, ec);
}

void Run::OpenFiles() {
    if (!Opt.OutputNamed) Opt.binFileName = StripExtension(Opt.mainFileName) + BinExtensions[Opt.SRecords];
    if (IsMainSource(Opt.binFileName)) CantCreate(Opt.binFileName);
    if (Opt.debugInfo) {
        Opt.debugName = StripExtension(Opt.binFileName) + ".dbg";
        if (IsMainSource(Opt.debugName)) CantCreate(Opt.debugName);
        if (!DebugFile.Open(Opt.debugName, DebugHeaderText, DebugVersion, Notice)) CantCreate(Opt.debugName);
    }
    // The listing file is written on every run, if only with its first header and the summaries.
    if (Opt.listFileName.empty()) Opt.listFileName = StripExtension(Opt.mainFileName) + ".lst";
    if (IsMainSource(Opt.listFileName)) CantCreate(Opt.listFileName);
    if (Opt.listFileName == "-") List.OpenStdout(Out);
    else if (!List.OpenFile(Opt.listFileName)) CantCreate(Opt.listFileName);
}

void Run::ToListFile(const std::string& text) {
    if (List.ToFile()) List.Write(text);
}

void Run::OpenMainFile() {
    if (Input.PushFile(Opt.mainFileName, Opt.mainFileFound) != Pushed) {
        if (Pass == SecondPass) ToListFile("Error starting pass 2.\n\f");
        throw RunExit{ExitFile};
    }
}

// Pass 1 defines every symbol and writes provisional bytes; errors end the run after it.
void Run::PassOne() {
    if (Opt.Verbose) Out << "Pass 1.\n";
    OpenMainFile();
    List.NewLine();
    Pass = FirstPass;
    RunPass();
    CheckLabels();

    const std::string linesRead = std::to_string(Input.TotalCount()) + " lines read, ";
    ToListFile(linesRead);
    if (NumErrors != 0) {
        const std::string summary =
            std::to_string(NumErrors) + " error" + (NumErrors == 1 ? "" : "s") + " in pass 1.\n";
        Out << linesRead << summary;
        ToListFile(summary + "\f");
        throw RunExit{ExitSourceErrors};
    }
    if (Opt.Verbose) Out << linesRead << "no errors in pass 1.\n";
    ToListFile("no errors in pass 1.\n");
}

// Pass 2 repeats the choices of pass 1 with final values; the symbols and the memory image
// carry over unchanged.
void Run::PassTwo(bool listedInPassOne) {
    Pass = SecondPass;
    if (Opt.Verbose) Out << "Pass 2.\n";
    OpenMainFile();
    if (listedInPassOne && Opt.Pass2Listing > 0) {
        List.NewPage();
        List.NewLine();
    }
    Opt.Listing = Opt.Pass2Listing;
    CurrSegment = CodeSegment;
    CodeLocation = DataLocation = BSSLocation = 0;
    Conditions.Reset();
    NumErrors = 0;
    if (Opt.NoOpt == -1) Opt.NoOpt = 0;
    Memo.StartSecondPass();
    FalseBlocks.StartSecondPass();
    Stretches.StartSecondPass();
    RunPass();
}

void Run::RunPass() {
    LocationCounter = 0;
    Input.StartPass();
    List.ClearListBeenOn();
    Grammar.Marker = 0;
    CharMap(*this, 0);  // the identity character map
    QuickParser(*this);
}

int Run::Main(const std::vector<std::string>& args) {
    if (args.empty()) Usage(false);
    if (args[0] == "?" || args[0] == "--help") Usage(true);
    if (!ReadOptions(args)) {
        Out << "Usage: " << Name << " [" << OptionSummary() << "] file\n";
        throw RunExit{ExitUsage};
    }
    // A named listing file asks for a pass 2 listing unless some listing was asked for.
    if (!Opt.listFileName.empty() && Opt.Listing == 0 && Opt.Pass2Listing == 0 && !Opt.Table) Opt.Pass2Listing = 1;
    if (Opt.Listing == 0) Opt.Listing = NeverListing;
    if (Opt.Pass2Listing == 0) Opt.Pass2Listing = NeverListing;

    if (Memory.Startup(Opt.Filler) != NoError) Error(NoMemory);
    FindSource();
    OpenFiles();

    if (!Opt.Quiet && !List.ToStdout()) Out << TitleLine << "  " << Notice << "\n" << (Opt.Verbose ? "\n" : "");
    // Like the pass lines, the optimisation state is shown under -v also without the banner.
    if (Opt.Verbose) Out << "Optimization " << (Opt.NoOpt ? "dis" : "en") << "abled.\n";
    const char* cpuName = SetCPU(*this);
    DebugFile.AddCPU(CPUID);
    if (Opt.Verbose && cpuName) Out << cpuName << " extensions enabled.\n";

    PassOne();
    const bool listedInPassOne = List.ListBeenOn();  // before the summary line sets it
    List.NewLine();
    PassTwo(listedInPassOne);

    if (Opt.debugInfo) DebugFile.ListDebugInfo();
    const int32_t memoryEnd = MemSize == 0 ? 65536 : MemSize;
    if (Opt.usageMap) PrintUsageMap(memoryEnd);
    if (NumErrors != 0) {
        const std::string summary = std::to_string(NumErrors) + " error" + (NumErrors == 1 ? "" : "s") + " in pass 2.\n";
        Out << summary;
        ToListFile(summary + "\f");
        throw RunExit{ExitSourceErrors};
    }
    if (Opt.Verbose) Out << "No errors in pass 2.\n";
    ToListFile("No errors in pass 2.\n");
    List.NewLine();

    std::string lowerBin = Opt.binFileName;
    for (char& c : lowerBin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lowerBin != "nul") WriteBinary(*this, Opt.binFileName, Opt.SRecords, memoryEnd);
    else List.Write("\f");

    // A file that could not be written completely is no success.
    if (!DebugFile.Close()) CantCreate(Opt.debugName);
    if (List.ToFile() && !List.Close()) CantCreate(Opt.listFileName);
    return ExitSuccess;
}

int RunQorv(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Run run(out, err);
    return RunQorv(run, args);
}

int RunQorv(Run& run, const std::vector<std::string>& args) {
    try {
        return run.Main(args);
    } catch (const RunExit& end) {
        return end.status;
    } catch (const std::bad_alloc&) {
        try {
            run.Error(NoMemory);
        } catch (const RunExit& end) {
            return end.status;
        } catch (...) {
        }
        return ExitNoMemory;
    }
}

}  // namespace qorv
