// The settings of a run: the command line's options and the names of the files the run reads
// and writes. The driver fills them (Run::ReadOptions, Run::FindSource, Run::OpenFiles); a few
// directives change them for the rest of the run (list, page, title, opt).
#pragma once

#include <string>

namespace qorv {

struct Options {
    int Verbose = 0;       // -v: pass lines, files read and written
    int Quiet = 0;         // -q: no banner, no progress lines
    int ShowCycles = 0;    // -c: a cycles column in the listing
    int LeftOffset = 25;   // listing columns before the source text (30 with -c)
    int Listing = 0;       // listing level of the current pass; lines are listed while above 0
    int Pass2Listing = 0;  // -l: the listing level pass 2 starts from (-p sets Listing for pass 1)
    int Table = 0;         // -t: the symbol table in the listing
    int usageMap = 0;      // -u: the memory usage map in the listing
    int macroExpand = 0;   // -m: macro expansions in the listing
    int debugInfo = 0;     // -g: write the debug information file
    int NoOpt = 0;         // -n: 1 for the whole run; else the opt and noopt directives set it
    int Width = 79;        // -w: listing width, 60 to 200
    int NumLines = 65;     // -h and the page directive: page length, 0 for no pages
    int SRecords = 0;      // -s: output format, an OutputFormat (output.h)
    int ExtInstr = -2;     // -x as given; the CPU variant once SetCPU has run (65/cpu65.h)
    int Filler = 0xFFFF;   // the 16-bit pattern unused memory holds; -z: 0
    bool IgnoreCase = false;  // -i: CompareFunction is case-insensitive
    bool OutputNamed = false;  // -o given (possibly with an empty name)
    std::string includePath = ";";  // -I and INCLUDE: folders separated by ';', the first empty
    std::string mainFileName;   // the source as named; once found, its lower-case form
    std::string mainFileFound;  // the main file's spelling on disk
    std::string listFileName;   // -l<name>, else derived from the source name; "-" is stdout
    std::string binFileName;    // -o<name>, else derived from the source name and the format
    std::string debugName;      // derived from the output name
    std::string StartTitle;     // the source name in capitals, the listing's first title
    std::string ListTitle;      // the listing's title; the title directive sets it
};

}  // namespace qorv
