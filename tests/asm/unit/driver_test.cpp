// Option reading, the listing's page layout and statement lines, and the diagnostic formats.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "run.h"
#include "scratch.h"

namespace qorv {
namespace {

// Each test gets a fresh Run that writes console text to out and err. Listing tests attach list
// and set the title that the centred header line shows.
struct DriverTest : ::testing::Test {
    std::ostringstream out, err, list;
    qorv::Run run{out, err};

    void OpenListing(const std::string& title = "PROG.ASM") {
        run.List.Attach(list);
        run.Opt.ListTitle = title;
    }
    // The listing's first page header is already written.
    void OpenPage() {
        OpenListing();
        run.List.NewLine();
        Listed();
        list.str("");
    }
    std::string Listed() {
        run.List.Flush();
        return list.str();
    }
    // At most one byte less than the buffer is copied, so the buffer's last byte is never written.
    void SetLine(const char* text) { std::strncpy(run.Input.LineBuffer, text, sizeof run.Input.LineBuffer - 1); }
};

// Splits the text at newlines with no empty entry after a final newline. A form feed stays at the
// start of the line it begins.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// ---- Options ----

TEST_F(DriverTest, OptionValues) {
    struct Case {
        std::vector<std::string> args;
        int width, numLines, srecords, extInstr;
        std::string printed;
    };
    // The defaults are width 79, 65 lines, SRecords 0 and ExtInstr -2. The -w option is held
    // between 60 and 200, and a bare -w gives 131. The -h option raises 1 through 19 to 20 but
    // keeps 0. The -s option takes 0, 1 or 2, where a bare -s means 1 and 7 gives 0. A bare -x
    // gives -1, 1 through 5 stand, and 6 gives 0.
    const Case cases[] = {
        {{"-w10"}, 60, 65, 0, -2, ""},
        {{"-w999"}, 200, 65, 0, -2, ""},
        {{"-w"}, 131, 65, 0, -2, ""},
        {{"-w100"}, 100, 65, 0, -2, ""},
        {{"-w70000"}, 200, 65, 0, -2, ""},  // 70000 wraps to 4464 in 16 bits, then the limit
        {{"-h5"}, 79, 20, 0, -2, ""},
        {{"-h19"}, 79, 20, 0, -2, ""},
        {{"-h0"}, 79, 0, 0, -2, ""},
        {{"-h66"}, 79, 66, 0, -2, ""},
        {{"-hx"}, 79, 65, 0, -1, "Page length missing after -h.\n"},
        {{"-s7"}, 79, 65, 0, -2, ""},
        {{"-s"}, 79, 65, 1, -2, ""},
        {{"-s2"}, 79, 65, 2, -2, ""},
        {{"-s0"}, 79, 65, 0, -2, ""},
        {{"-x"}, 79, 65, 0, -1, ""},
        {{"-x1"}, 79, 65, 0, 1, ""},
        {{"-x5"}, 79, 65, 0, 5, ""},
        {{"-x6"}, 79, 65, 0, 0, ""},
        {{"-s2x2w120h30"}, 120, 30, 2, 2, ""},
    };
    // In -hx the h finds no digits and prints its message, and the x is then read as its own
    // option, which is why ExtInstr is -1. The argument -s2x2w120h30 shows each letter taking the
    // digits that follow it.
    for (const Case& c : cases) {
        std::ostringstream o, e;
        qorv::Run r(o, e);
        r.ReadOptions(c.args);
        SCOPED_TRACE(c.args[0]);
        EXPECT_EQ(r.Opt.Width, c.width);
        EXPECT_EQ(r.Opt.NumLines, c.numLines);
        EXPECT_EQ(r.Opt.SRecords, c.srecords);
        EXPECT_EQ(r.Opt.ExtInstr, c.extInstr);
        EXPECT_EQ(o.str(), c.printed);
    }
}

TEST_F(DriverTest, OptionFlagsAndNames) {
    // One argument can carry many flags, and "-" alone and "+q" are accepted. Listing and
    // Pass2Listing both come out as 2 and Filler as 0. The bare word becomes the main file name,
    // and the bare -l leaves listFileName empty.
    EXPECT_TRUE(run.ReadOptions({"-cgimnpqtuvz", "-", "+q", "-l", "-pl", "prog"}));
    EXPECT_EQ(run.Opt.ShowCycles, 1);
    EXPECT_EQ(run.Opt.LeftOffset, 30);
    EXPECT_EQ(run.Opt.debugInfo, 1);
    EXPECT_TRUE(run.Opt.IgnoreCase);
    EXPECT_EQ(run.Opt.macroExpand, 1);
    EXPECT_EQ(run.Opt.NoOpt, 1);
    EXPECT_EQ(run.Opt.Listing, 2);
    EXPECT_EQ(run.Opt.Quiet, 1);
    EXPECT_EQ(run.Opt.Table, 1);
    EXPECT_EQ(run.Opt.usageMap, 1);
    EXPECT_EQ(run.Opt.Verbose, 1);
    EXPECT_EQ(run.Opt.Filler, 0);
    EXPECT_EQ(run.Opt.Pass2Listing, 2);
    EXPECT_EQ(run.Opt.mainFileName, "prog");
    EXPECT_TRUE(run.Opt.listFileName.empty());
}

TEST_F(DriverTest, NameOptionsTakeTheRestOfTheArgument) {
    // -lt names the listing t: the t is not the symbol table option.
    EXPECT_FALSE(run.ReadOptions({"-lt", "-ocode.prg", "-Iinc", "-Ilib/x"}));
    EXPECT_EQ(run.Opt.listFileName, "t");
    EXPECT_EQ(run.Opt.Table, 0);
    EXPECT_EQ(run.Opt.Pass2Listing, 0);
    EXPECT_EQ(run.Opt.binFileName, "code.prg");
    EXPECT_TRUE(run.Opt.OutputNamed);
    // Each -I adds ";" and then its path, so two of them give ";inc;lib/x".
    EXPECT_EQ(run.Opt.includePath, ";inc;lib/x");
}

TEST_F(DriverTest, EmptyOutputNameCountsAsGiven) {
    // A bare -o marks the output as named and does not take the next argument as the name.
    run.ReadOptions({"-o", "x.asm"});
    EXPECT_TRUE(run.Opt.OutputNamed);
    EXPECT_EQ(run.Opt.binFileName, "");
}

TEST_F(DriverTest, OptionSummaryListsEachLetterOnce) {
    EXPECT_EQ(run.OptionSummary(), "-DIcghilmnopqstuvwxz");
}

TEST_F(DriverTest, SecondSourceEndsTheRun) {
    try {
        // The second source name ends the run at once with status 1, so -w100 is never read and
        // the width stays 79.
        run.ReadOptions({"a.asm", "b.asm", "-w100"});
        FAIL() << "no end";
    } catch (const RunExit& end) {
        EXPECT_EQ(end.status, 1);
    }
    EXPECT_EQ(out.str(), "Only one input file can be specified.\n");
    EXPECT_EQ(run.Opt.Width, 79);
}

TEST_F(DriverTest, CompareFunctionFoldsToSmallLettersUnderIgnoreCase) {
    // Without IgnoreCase the comparison is plain character order, where capitals sort before small
    // letters.
    EXPECT_LT(run.CompareFunction("LDA", "lda"), 0);
    run.Opt.IgnoreCase = true;
    EXPECT_EQ(run.CompareFunction("LDA", "lda"), 0);
    // "_" lies between capitals and small letters: folding to small letters keeps it below them.
    EXPECT_LT(run.CompareFunction("_X", "A"), 0);
    // A name that is a prefix of another sorts first, and after folding "ldx" sorts after "lda".
    EXPECT_LT(run.CompareFunction("LD", "lda"), 0);
    EXPECT_GT(run.CompareFunction("ldx", "LDA"), 0);
}

// ---- Page headers ----

TEST_F(DriverTest, PageHeaderAtDefaultWidth) {
    OpenListing();
    run.List.NewLine();
    // Width 79: the title (32 characters), 79 - 32 - 10 = 37 blanks, "Page    1" (78 in all);
    // the title line has (79 - 8 - 3) / 2 = 34 dashes on each side.
    const std::string dashes(34, '-');
    EXPECT_EQ(Listed(), "QORV Assembler for R6502 [1.40]." + std::string(37, ' ') + "Page    1\n" + dashes +
                              " PROG.ASM " + dashes + "\n\n");
    // The header lines do not count toward LineNumber, and the first header makes the page number
    // 1.
    EXPECT_EQ(run.List.LineNumber(), 0);
    EXPECT_EQ(run.List.PageNum(), 1);
    EXPECT_TRUE(run.List.ListBeenOn());
}

TEST_F(DriverTest, PageHeaderWidths) {
    struct Case {
        int width;
        std::string page;
        std::string center;
    };
    const std::string title = "QORV Assembler for R6502 [1.40].";
    const Case cases[] = {
        // 60: 60 - 32 - 10 = 18 blanks; k = 60 - 5 - 3 = 52, 26 dashes each side.
        {60, title + std::string(18, ' ') + "Page    1", std::string(26, '-') + " TITLE " + std::string(26, '-')},
        // 90: still the narrow form, 48 blanks; k = 82.
        {90, title + std::string(48, ' ') + "Page    1", std::string(41, '-') + " TITLE " + std::string(41, '-')},
        // 91: the notice follows the title; 91 - 32 - 20 - 12 = 27 blanks; k = 83 gives 41 and 42.
        {91, title + "  (c) the qorv project" + std::string(27, ' ') + "Page    1",
         std::string(41, '-') + " TITLE " + std::string(42, '-')},
        // 131: 67 blanks; k = 123 gives 61 and 62.
        {131, title + "  (c) the qorv project" + std::string(67, ' ') + "Page    1",
         std::string(61, '-') + " TITLE " + std::string(62, '-')},
    };
    // Each case uses a new Run, so every header is page 1, and both header lines must be exactly
    // Width - 1 characters long.
    for (const Case& c : cases) {
        std::ostringstream o, e, l;
        qorv::Run r(o, e);
        r.List.Attach(l);
        r.Opt.ListTitle = "TITLE";
        r.Opt.Width = c.width;
        r.List.NewLine();
        r.List.Flush();
        auto lines = Lines(l.str());
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], c.page);
        EXPECT_EQ(lines[0].size(), static_cast<size_t>(c.width - 1));
        EXPECT_EQ(lines[1], c.center);
        EXPECT_EQ(lines[1].size(), static_cast<size_t>(c.width - 1));
        EXPECT_EQ(lines[2], "");
    }
}

TEST_F(DriverTest, CenterEdgeCases) {
    OpenListing();
    run.Opt.Width = 60;
    // An empty title gives a line of Width dashes with no blanks. A title of Width - 3 characters
    // or more gets one blank on each side and no dashes.
    run.List.Center("");
    run.List.Center(std::string(57, 'a'));  // exactly Width - 3: no dashes, Width - 1 long
    run.List.Center(std::string(70, 'b'));  // longer: no dashes either
    EXPECT_EQ(Listed(), std::string(60, '-') + "\n " + std::string(57, 'a') + " \n " + std::string(70, 'b') + " \n");
}

TEST_F(DriverTest, PageBreaksAfterNumLinesMinusThreeLines) {
    OpenListing("T");
    run.Opt.NumLines = 20;
    run.List.NewLine();
    // A page of 20 lines holds the 3 header lines and 17 more; the 17th line triggers the next header.
    for (int i = 1; i <= 18; ++i) run.List.ListLine("line " + std::to_string(i));
    auto lines = Lines(Listed());
    ASSERT_EQ(lines.size(), 3u + 17u + 3u + 1u);
    EXPECT_EQ(lines[19], "line 17");
    // The form feed that starts the second header shares its line with the header's title text.
    EXPECT_EQ(lines[20].substr(0, 5), "\fQORV");
    EXPECT_EQ(lines[20].substr(lines[20].size() - 9), "Page    2");
    EXPECT_EQ(lines[23], "line 18");
    EXPECT_EQ(run.List.PageNum(), 2);
}

TEST_F(DriverTest, NoPagingWithHeightZeroButForcedBreaksStay) {
    OpenListing("T");
    // With NumLines 0, 200 lines stay on page 1 with no form feed. NewPage still makes the next
    // NewLine start page 2 with a form feed.
    run.Opt.NumLines = 0;
    run.List.NewLine();
    for (int i = 0; i < 200; ++i) run.List.ListLine("x");
    EXPECT_EQ(run.List.PageNum(), 1);
    EXPECT_EQ(Listed().find('\f'), std::string::npos);
    run.List.NewPage();
    run.List.NewLine();
    EXPECT_EQ(run.List.PageNum(), 2);
    EXPECT_NE(Listed().find("\fQORV"), std::string::npos);
}

TEST_F(DriverTest, ListingFileIsWrittenInLargePiecesWithoutLosingLines) {
    OpenListing("T");
    run.Opt.NumLines = 0;
    run.List.NewLine();
    char text[16];
    for (int i = 0; i < 20000; ++i) {
        std::snprintf(text, sizeof text, "line %05d", i);
        run.List.ListLine(text);
    }
    // 20000 lines of 11 characters have filled the buffer several times over; the rest waits.
    const size_t written = list.str().size();
    EXPECT_GT(written, 0u);
    auto lines = Lines(Listed());
    EXPECT_GT(list.str().size(), written);
    ASSERT_EQ(lines.size(), 3u + 20000u);
    EXPECT_EQ(lines[3], "line 00000");
    EXPECT_EQ(lines.back(), "line 19999");
    // Close returns true and leaves the listing closed.
    EXPECT_TRUE(run.List.Close());
    EXPECT_FALSE(run.List.IsOpen());
}

TEST_F(DriverTest, ListingFileThatCannotBeCreated) {
    // OpenFile returns false when the file cannot be created, and the listing stays closed.
    EXPECT_FALSE(run.List.OpenFile("/nonexistent/dir/a.lst"));
    EXPECT_FALSE(run.List.IsOpen());
    run.List.ListLine("not written anywhere");  // counted, written nowhere
    EXPECT_EQ(run.List.PageNum(), 1);
}

// ---- Statement lines ----

struct PrintLineTest : DriverTest {
    // Memory is filled with 0xFF and the first page header is already written, so Print returns
    // just the one statement line.
    void SetUp() override {
        ASSERT_EQ(run.Memory.Startup(0xFFFF), NoError);
        OpenPage();
    }
    std::string Print(const char* text) {
        list.str("");
        SetLine(text);
        // PrintLine writes nothing unless this flag is set, as NothingWithoutNeedListing shows.
        run.List.SetNeedListing();
        run.PrintLine();
        return Listed();
    }
    // This helper does not reset ByteCount, so tests clear it between statements.
    void Emit(uint16_t at, int count) {
        run.LocationCounter = at;
        for (int i = 0; i < count; ++i) run.EmitB(i + 1);
    }
};

TEST_F(PrintLineTest, AddressAndByteFields) {
    Emit(0x1000, 9);
    // The byte field holds 16 hex digits. With more than 8 bytes it shows the first 7 and then
    // "..".
    EXPECT_EQ(Print(" db 1,2,3,4,5,6,7,8,9\n"), "1000 : 01020304050607..  db 1,2,3,4,5,6,7,8,9\n");
    run.ByteCount = 0;
    Emit(0x2000, 8);
    EXPECT_EQ(Print(" db 1,2,3,4,5,6,7,8\n"), "2000 : 0102030405060708  db 1,2,3,4,5,6,7,8\n");
    run.ByteCount = 0;
    Emit(0xC000, 3);
    // Three bytes fill 6 of the 16 digits, which leaves 10 blanks before the separator blank.
    EXPECT_EQ(Print(" jmp $1234\n"), "c000 : 010203" + std::string(10 + 1, ' ') + " jmp $1234\n");
    run.ByteCount = 0;
    run.Line.Label = "start";
    // A label with no bytes still shows the current address.
    EXPECT_EQ(Print("start\n"), "c000 : " + std::string(16 + 1, ' ') + "start\n");
    run.Line.Label.clear();
    // With no bytes and no label, the address-and-byte area is blank.
    EXPECT_EQ(Print("; comment\n"), std::string(23, ' ') + " ; comment\n");
    EXPECT_EQ(Print("\n"), std::string(24, ' ') + "\n");
}

TEST_F(PrintLineTest, ValueForm) {
    run.Line.HasLabel = 1;
    // With HasLabel set, the value replaces the address and "=" replaces ":". Values from -32768
    // to 65535 show as four hex digits of their low 16 bits, so -2 gives fffe. Any other value
    // shows as eight digits, with four fewer blanks after it.
    const std::pair<int32_t, std::string> cases[] = {
        {-2, "fffe =" + std::string(17, ' ')},
        {-32768, "8000 =" + std::string(17, ' ')},
        {65535, "ffff =" + std::string(17, ' ')},
        {70000, "00011170 =" + std::string(13, ' ')},
        {-32769, "ffff7fff =" + std::string(13, ' ')},
    };
    for (auto& [value, head] : cases) {
        run.Line.LabelValue = value;
        EXPECT_EQ(Print("x equ 1\n"), head + " x equ 1\n") << value;
    }
}

TEST_F(PrintLineTest, BssShowsAddressWithoutBytes) {
    run.CurrSegment = 2;
    run.LocationCounter = 0x0300;
    for (int i = 0; i < 4; ++i) run.EmitB(0);
    // In segment 2 the address is shown with "=" and no bytes, even though four bytes were
    // reserved.
    EXPECT_EQ(Print(" ds 4\n"), "0300 = " + std::string(16, ' ') + "  ds 4\n");
}

TEST_F(PrintLineTest, CycleField) {
    run.Opt.ShowCycles = 1;
    run.Opt.LeftOffset = 30;
    Emit(0x1000, 2);
    run.Line.Cycles = 2;
    // With ShowCycles on, a 5-character field follows the bytes: 2 cycles gives "[ 2]", 99 gives
    // an empty bracket, and 0 or a value line gives blanks.
    EXPECT_EQ(Print(" lda #1\n"), "1000 : 0102" + std::string(12, ' ') + " [ 2]" + "  lda #1\n");
    run.Line.Cycles = 99;
    EXPECT_EQ(Print(" nop 60\n"), "1000 : 0102" + std::string(12, ' ') + " [  ]" + "  nop 60\n");
    run.Line.Cycles = 0;
    EXPECT_EQ(Print(" db 1,2\n"), "1000 : 0102" + std::string(12 + 5, ' ') + "  db 1,2\n");
    run.Line.HasLabel = 1;
    run.Line.LabelValue = 5;
    EXPECT_EQ(Print("x = 5\n"), "0005 =" + std::string(17 + 5, ' ') + " x = 5\n");
}

TEST_F(PrintLineTest, MacroLinesOnlyWithExpansion) {
    run.Line.inMacroLine = true;
    // A macro line is dropped, and its need-listing flag cleared, unless macroExpand is on. With
    // it on, a ">" takes the last place before the text.
    EXPECT_EQ(Print(" nop\n"), "");
    EXPECT_FALSE(run.List.NeedsListing());
    run.Opt.macroExpand = 1;
    EXPECT_EQ(Print(" nop\n"), std::string(23, ' ') + ">" + " nop\n");
}

TEST_F(PrintLineTest, NothingWithoutNeedListing) {
    SetLine(" nop\n");
    run.PrintLine();
    EXPECT_EQ(Listed(), "");
}

TEST_F(PrintLineTest, LongTextIsCutToTheWidth) {
    run.Opt.Width = 60;
    // 60 - 25 = 35 characters of text fit: the line is 59 characters long.
    std::string text = std::string(50, 'a') + "\n";
    std::string line = Print(text.c_str());
    EXPECT_EQ(line, std::string(24, ' ') + std::string(35, 'a') + "\n");
    std::string exact = std::string(35, 'b') + "\n";
    // Text of exactly 35 characters fits whole.
    EXPECT_EQ(Print(exact.c_str()), std::string(24, ' ') + std::string(35, 'b') + "\n");
}

// ---- Diagnostics ----

struct ErrorTest : DriverTest {
    test::Scratch dir;
    // An expansion of the macro name, read up to its body line `line`.
    void InMacro(const std::string& name, int line) {
        // The body has line + 1 newlines, so after `line` reads the expansion still has a line
        // left and stays open.
        ASSERT_EQ(run.Input.PushMacro(name, std::make_shared<const std::string>(line + 1, '\n'), ""), Pushed);
        for (int i = 0; i < line; ++i) ASSERT_EQ(run.Input.ReadLine(), LineRead);
    }
};

TEST_F(ErrorTest, BareFormWithoutInput) {
    // With no input open, the message has only the QV65 prefix and no source line, and NumErrors
    // still counts it.
    run.Error(23);
    EXPECT_EQ(out.str(), "QV65 : If without endif.\n");
    EXPECT_EQ(run.NumErrors, 1u);
}

TEST_F(ErrorTest, TheScannerGoesOnWithTheNextLine) {
    // After the first report of a line end an error drops the second: with no input left, the
    // next calls give the one line end before the end of input, then the end of input.
    SetLine(" 1\n");
    run.Scan.ReadFrom(run.Input.LineBuffer);
    EXPECT_EQ(run.Scan.Scanner(0), qorv::T_NUMBER);
    EXPECT_EQ(run.Scan.Scanner(0), qorv::T_NEWLINE);
    run.Error(14);
    EXPECT_EQ(run.Scan.Scanner(0), qorv::T_NEWLINE);
    EXPECT_EQ(run.Scan.Scanner(0), qorv::T_END_OF_INPUT);
}

TEST_F(ErrorTest, SourceLineAndPosition) {
    dir.OpenAt(run, "main.asm", 12);
    SetLine(" lda #300\n");
    run.Scan.ReadFrom("rest of line");
    run.Error(14);
    // The report gives the line number and the raw line, then the file name, the line number and
    // the message.
    EXPECT_EQ(out.str(), "12: lda #300\n\"main.asm\",12 : Value not within allowed range.\n");
    // The error also discards the rest of the line the scanner was reading.
    EXPECT_STREQ(run.Scan.Rest(), "");
}

TEST_F(ErrorTest, MacroFormNamesTheFileBelowTheExpansions) {
    dir.OpenAt(run, "main.asm", 40);
    dir.OpenAt(run, "inc/defs.asm", 7);
    InMacro("outer", 1);
    InMacro("inner", 3);
    SetLine(" lda (1),x\n");
    run.Error(29);
    run.Error(7);
    EXPECT_EQ(out.str(),
              "3: lda (1),x\n\"inc/defs.asm\",7 (inner) : Invalid addressing mode for instruction.\n"
              "3: lda (1),x\n\"inc/defs.asm\",7 (inner) : Invalid mnemonic.\n");
    EXPECT_EQ(run.NumErrors, 2u);
}

TEST_F(ErrorTest, ListingGetsTheSameLinesCounted) {
    OpenPage();
    dir.OpenAt(run, "main.asm", 2);
    SetLine("x\n");
    run.Error(3);
    // The same two lines reach the listing, both count toward LineNumber, and the source line
    // follows "2:" directly.
    EXPECT_EQ(Listed(), "2:x\n\"main.asm\",2 : Expecting label or opcode.\n");
    EXPECT_EQ(run.List.LineNumber(), 2);
}

TEST_F(ErrorTest, ListingOnStandardOutputGetsEachLineOnce) {
    run.List.OpenStdout(out);
    run.Error(23);
    // When the listing is standard output, each report line is written once.
    EXPECT_EQ(out.str(), "QV65 : If without endif.\n");
}

TEST_F(ErrorTest, NoMemoryEndsTheRun) {
    try {
        // Error 10 prints its message and then ends the run with status 4.
        run.Error(10);
        FAIL() << "no end";
    } catch (const RunExit& end) {
        EXPECT_EQ(end.status, 4);
    }
    EXPECT_EQ(out.str(), "QV65 : No memory.\n");
}

TEST_F(ErrorTest, CountIsNotSixteenBits) {
    for (int i = 0; i < 65536; ++i) run.Error(1);
    // NumErrors holds 65536, where a 16-bit counter would have wrapped to 0.
    EXPECT_EQ(run.NumErrors, 65536u);
}

// A count that wrapped at 65536 would report no errors and let the run succeed.
TEST(RunTest, SixtyFiveThousandErrorsStopTheRun) {
    test::Scratch dir;
    std::string source;
    for (int i = 0; i < 65536; ++i) source += " bogus\n";
    dir.Write("many.asm", source);
    std::ostringstream out, err;
    // The errors in pass 1 give status 3 and stop the run before any binary file is written.
    EXPECT_EQ(RunQorv({"-q", dir.File("many.asm")}, out, err), 3);
    const std::string text = out.str();
    EXPECT_EQ(text.substr(text.size() - 42), "65536 lines read, 65536 errors in pass 1.\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("many.bin")));
}

}  // namespace
}  // namespace qorv
