// The input stack: line reading from files and macro expansions, line numbers, include search.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "run.h"
#include "scratch.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

// One ReadLine result: its status, the line without its line end, the top frame's line number.
struct Read {
    ReadStatus status;
    std::string text;
    // Set to -1 by Next when no frame is open (FSP below 0), since TopLine is only asked while a
    // frame exists.
    int32_t line;
    // All three fields must match, so a wrong line number alone fails a comparison even when the
    // text is right.
    bool operator==(const Read& o) const { return status == o.status && text == o.text && line == o.line; }
};

// Lets gtest print Read values in failure messages; the text length is printed too, so dropped
// control characters or trailing blanks that look alike on screen still show up.
std::ostream& operator<<(std::ostream& s, const Read& r) {
    return s << "{" << r.status << ", \"" << r.text << "\" (" << r.text.size() << "), " << r.line << "}";
}

// Wraps body text in the shared const string that PushMacro takes; each body line in the tests
// ends with its own line end.
MacroBody Body(const char* text) { return std::make_shared<const std::string>(text); }

// One Run writes to out and err, and one scratch directory holds the test files; dir is a
// reference to scratch.path, so scratch has to be declared before it for the reference to bind to
// a built member.
struct InputTest : ::testing::Test {
    std::ostringstream out, err;
    qorv::Run run{out, err};
    test::Scratch scratch;
    const fs::path& dir = scratch.path;

    // Quiet keeps progress lines off err for every test but ProgressLines, which sets it back to
    // 0.
    InputTest() { run.Opt.Quiet = 1; }

    // Returns the path that scratch.Write gives back, which is what PushFile and the expected
    // names are built from.
    std::string Write(const std::string& name, const std::string& content) { return scratch.Write(name, content); }

    Read Next() {
        ReadStatus status = run.Input.ReadLine();
        std::string text = run.Input.LineBuffer;
        // Even InputEnded leaves a line end in LineBuffer, so its text becomes the empty string
        // the cases expect.
        EXPECT_EQ(text.back(), '\n') << "a line always ends with its line end";
        text.pop_back();
        int32_t line = run.Input.FSP() < 0 ? -1 : run.Input.TopLine();
        return {status, text, line};
    }

    std::vector<Read> ReadAll() {
        std::vector<Read> reads;
        // The 10,000 cap ends the loop if ReadLine keeps returning LineRead; otherwise the last
        // Read kept is the first status other than LineRead.
        for (int i = 0; i < 10000; ++i) {
            reads.push_back(Next());
            if (reads.back().status != LineRead) break;
        }
        return reads;
    }

    std::vector<Read> ReadFile(const std::string& content) {
        // Every call writes main.asm anew; a test may call this again only after the previous file
        // has ended and the stack is back at FSP -1.
        EXPECT_EQ(run.Input.PushFile(Write("main.asm", content)), Pushed);
        return ReadAll();
    }
};

TEST_F(InputTest, LineEndsAndControlCharacters) {
    struct Case {
        const char* what;
        std::string content;
        std::vector<Read> reads;
    };
    // The main file's end gives InputEnded with an empty line; line numbers count from 1.
    const Case cases[] = {
        {"LF", "lda #1\nrts\n", {{LineRead, "lda #1", 1}, {LineRead, "rts", 2}, {InputEnded, "", -1}}},
        {"CR LF", "lda #1\r\nrts\r\n", {{LineRead, "lda #1", 1}, {LineRead, "rts", 2}, {InputEnded, "", -1}}},
        {"tab kept, other control characters dropped", std::string("a\tb\x01\x7f\x80" "c\0d\n", 10),
         {{LineRead, "a\tb\x7f\x80" "cd", 1}, {InputEnded, "", -1}}},
        {"Ctrl-Z ends the file", "one\ntwo\x1Athree\nfour\n", {{LineRead, "one", 1}, {LineRead, "two", 2}, {InputEnded, "", -1}}},
        {"Ctrl-Z at a line start", "one\n\x1Atwo\n", {{LineRead, "one", 1}, {InputEnded, "", -1}}},
        {"last line without line end is read as a line", "nop\nrts", {{LineRead, "nop", 1}, {LineRead, "rts", 2}, {InputEnded, "", -1}}},
        {"empty file", "", {{InputEnded, "", -1}}},
        {"empty lines", "\n\n", {{LineRead, "", 1}, {LineRead, "", 2}, {InputEnded, "", -1}}},
    };
    // The same run serves all cases, so each file is read to its end and the empty stack is
    // checked before the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadFile(c.content), c.reads);
        EXPECT_EQ(run.Input.FSP(), -1);
    }
}

TEST_F(InputTest, ControlCharactersAtEachPlaceOfALine) {
    // Lines are searched sixteen bytes at a time: a dropped character and a tab at every place
    // of the first 41, and a Ctrl-Z past the first sixteen.
    const char dropped[] = {'\r', '\0', '\x01', '\x1F'};
    std::string content;
    std::vector<Read> expected;
    // For at 0 the tab replaces the last character 'E' and a carriage return goes before 'a'; for
    // at 40 the tab replaces 'a' and the dropped character goes before it.
    for (int at = 0; at <= 40; ++at) {
        std::string line = "abcdefghijklmnopqrstuvwxyz0123456789ABCDE";
        line[40 - at] = '\t';
        expected.push_back({LineRead, line, at + 1});
        // The expected text is stored before the insert, so it lacks the dropped character, which
        // cycles through CR, NUL, 0x01 and 0x1F.
        content += line.insert(at, 1, dropped[at % 4]) + "\n";
    }
    content += std::string(20, 'z') + "\x1A" + "not read\n";
    expected.push_back({LineRead, std::string(20, 'z'), 42});
    expected.push_back({InputEnded, "", -1});
    EXPECT_EQ(ReadFile(content), expected);
}

TEST_F(InputTest, LongLinesAreCutEvery251CharactersWithOneNumber) {
    const std::string a(251, 'a'), b(49, 'b');
    // 300 characters: 251 + 49, both line 1; the next line is 2.
    EXPECT_EQ(ReadFile(a + b + "\nnext\n"), (std::vector<Read>{{LineRead, a, 1}, {LineRead, b, 1}, {LineRead, "next", 2}, {InputEnded, "", -1}}));
    // Only line ends are counted: the 251-character cut does not add a line, so "a+b" and "next"
    // make 2.
    EXPECT_EQ(run.Input.TotalCount(), 2u);

    // Exactly 251 characters: the line end that follows reads as an empty line of the same number.
    run.Input.StartPass();
    // The cut comes before the line end is seen, so that line end alone reads as an empty line
    // still numbered 1.
    EXPECT_EQ(ReadFile(a + "\nx\n"), (std::vector<Read>{{LineRead, a, 1}, {LineRead, "", 1}, {LineRead, "x", 2}, {InputEnded, "", -1}}));

    // Carriage returns only: one long line, cut every 251 stored characters.
    std::string crOnly;
    // A lone carriage return is dropped rather than taken as a line end, so the 120 pieces join
    // into one 600-character line: 251, 251, then 98.
    for (int i = 0; i < 120; ++i) crOnly += "abcde\r";  // 600 stored characters
    std::string all(600, ' ');
    for (int i = 0; i < 600; ++i) all[i] = "abcde"[i % 5];
    EXPECT_EQ(ReadFile(crOnly), (std::vector<Read>{{LineRead, all.substr(0, 251), 1},
                                                   {LineRead, all.substr(251, 251), 1},
                                                   {LineRead, all.substr(502), 1},
                                                   {InputEnded, "", -1}}));
}

TEST_F(InputTest, LinesOfEveryLengthUpToTheCutWithEitherLineEnd) {
    // Lengths on both sides of each sixteen-byte block and of the cut, ended by LF or CR LF.
    std::string content;
    std::vector<Read> expected;
    int32_t number = 0;
    // Lengths 0 to 260 cross every sixteen-byte boundary and the 251 cut; each length comes twice,
    // once with LF and once with CR LF, so number ends at 522.
    for (int n = 0; n <= 260; ++n) {
        for (const char* end : {"\n", "\r\n"}) {
            std::string line(n, static_cast<char>('a' + n % 26));
            content += line + end;
            ++number;
            expected.push_back({LineRead, line.substr(0, 251), number});
            // Length 251 gives an empty second part with the same number, matching the exact-251
            // case above.
            if (n >= 251) expected.push_back({LineRead, line.substr(251), number});
        }
    }
    expected.push_back({InputEnded, "", -1});
    EXPECT_EQ(ReadFile(content), expected);
    // The 522 source lines are counted, but the second parts of cut lines are not.
    EXPECT_EQ(run.Input.TotalCount(), static_cast<uint32_t>(number));
}

TEST_F(InputTest, FileOfExactly8192BytesReadsCompletely) {
    // 512 lines of 16 bytes.
    std::string content;
    // "lda #", four digits, six blanks and the line end make 16 bytes, and 512 lines make 8192.
    for (int i = 0; i < 512; ++i) content += "lda #" + std::to_string(1000 + i) + "      \n";  // 16 bytes each
    ASSERT_EQ(content.size(), 8192u);
    auto reads = ReadFile(content);
    // 512 lines and the closing InputEnded.
    ASSERT_EQ(reads.size(), 513u);
    EXPECT_EQ(reads[511], (Read{LineRead, "lda #1511      ", 512}));
    EXPECT_EQ(reads[512].status, InputEnded);
    EXPECT_EQ(run.Input.TotalCount(), 512u);
}

TEST_F(InputTest, IncludeEndingWithLineEndGivesOneUncountedEmptyLine) {
    ASSERT_EQ(run.Input.PushFile(Write("main.asm", "one\ntwo\n")), Pushed);
    EXPECT_EQ(Next(), (Read{LineRead, "one", 1}));
    ASSERT_EQ(run.Input.PushFile(Write("inc.asm", "i1\ni2\n")), Pushed);
    // Files are numbered in the order they are opened: main.asm is 0 and the include is 1.
    EXPECT_EQ(run.Input.CurrentFile(), 1);
    EXPECT_EQ(Next(), (Read{LineRead, "i1", 1}));
    EXPECT_EQ(Next(), (Read{LineRead, "i2", 2}));
    // The include's end reads as an empty line carrying the including file's current number; it is
    // not counted, so one, i1, i2 and two give a total of 4.
    EXPECT_EQ(Next(), (Read{LineRead, "", 1}));  // back in main.asm, still at line 1
    EXPECT_EQ(Next(), (Read{LineRead, "two", 2}));
    EXPECT_EQ(Next().status, InputEnded);
    EXPECT_EQ(run.Input.TotalCount(), 4u);
    ASSERT_EQ(run.Input.PushFile(Write("next.asm", "x\n")), Pushed);
    // No StartPass is called here, so the restart follows from the main file having ended.
    EXPECT_EQ(run.Input.CurrentFile(), 0) << "the file counter restarts for the next pass";
}

TEST_F(InputTest, IncludeInsideMacroThenBack) {
    ASSERT_EQ(run.Input.PushFile(Write("main.asm", "first\n call\nafter\n")), Pushed);
    EXPECT_EQ(Next(), (Read{LineRead, "first", 1}));
    EXPECT_EQ(Next(), (Read{LineRead, " call", 2}));
    // Pushed after the call line is read, so the expansion's lines number from 1 while main.asm
    // stays at 2.
    ASSERT_EQ(run.Input.PushMacro("m", Body(" nop\n include\n tail\n"), ""), Pushed);
    EXPECT_EQ(Next(), (Read{LineRead, " nop", 1}));
    // CurrentLine2 skips the macro frame and gives the line of the innermost file frame.
    EXPECT_EQ(run.Input.CurrentLine2(), 2);  // the innermost real file is main.asm at its call line
    EXPECT_EQ(run.Input.CurrentFile(), 0);
    EXPECT_EQ(Next(), (Read{LineRead, " include", 2}));
    ASSERT_EQ(run.Input.PushFile(Write("inc.asm", "incl\n")), Pushed);
    EXPECT_EQ(Next(), (Read{LineRead, "incl", 1}));
    EXPECT_EQ(run.Input.CurrentFile(), 1);
    EXPECT_EQ(run.Input.CurrentLine2(), 1);
    EXPECT_EQ(run.Input.CurrentLine(), 2);
    // PopMacro gives 27 and leaves the stack alone when the top frame is a file, here the include,
    // just as it does with no expansion open at all.
    EXPECT_EQ(run.Input.PopMacro(0), 27) << "exitm while an include of the expansion is read";
    EXPECT_EQ(Next(), (Read{LineRead, "", 2}));  // the include ended: back in the expansion
    EXPECT_EQ(Next(), (Read{LineRead, " tail", 3}));
    EXPECT_EQ(Next(), (Read{LineRead, "", 2}));  // the expansion ended: back in main.asm
    EXPECT_EQ(Next(), (Read{LineRead, "after", 3}));
    // Only file lines count: first, call, after and incl.
    EXPECT_EQ(run.Input.TotalCount(), 4u) << "macro lines are not counted";
}

TEST_F(InputTest, MacroArgumentReplacement) {
    ASSERT_EQ(run.Input.PushFile(Write("main.asm", "x\n")), Pushed);
    struct Case {
        const char* body;
        std::string params;
        const char* expanded;
    };
    // Fields are split by 0x1F; \0 gives their count, ignoring an empty last field but not an
    // empty first one.
    const Case cases[] = {
        {"\\1+\\2,\\3\n", "a\x1F" "b\x1F" "c", "a+b,c"},
        {"[\\5]\n", "a\x1F" "b", "[]"},  // a missing argument gives nothing
        {"\\0\n", "a\x1F" "b\x1F" "c", "3"},
        {"\\0\n", "", "0"},
        {"\\0\n", "a\x1F", "1"},  // an empty last field is not counted
        {"\\0\n", "\x1F" "b", "2"},
        {"\\x\\\\1\n", "arg", "\\x\\arg"},  // other backslashes stay
        {"ab\x01\rc\n", "", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        ASSERT_EQ(run.Input.PushMacro("m", Body(c.body), c.params), Pushed);
        EXPECT_EQ(Next(), (Read{LineRead, c.expanded, 1}));
        // The body's end pops the expansion and gives an empty line numbered 0, because main.asm's
        // own line has not been read yet.
        EXPECT_EQ(Next(), (Read{LineRead, "", 0}));  // the end of the body: an empty line from main.asm
        EXPECT_EQ(run.Input.FSP(), 0);
    }
}

TEST_F(InputTest, ExpansionNumbersRestartEachPass) {
    ASSERT_EQ(run.Input.PushFile(Write("main.asm", "x\n")), Pushed);
    std::vector<std::string> seen;
    for (int pass = 0; pass < 2; ++pass) {
        run.Input.StartPass();
        for (int call = 0; call < 2; ++call) {
            // \? becomes a four-digit call number starting at 0001; StartPass restarts it, so both
            // passes give the same labels.
            ASSERT_EQ(run.Input.PushMacro("m", Body("loop\\? bne loop\\?\n"), ""), Pushed);
            seen.push_back(Next().text);
            // Reads the empty line at the body's end so that the next push starts from main.asm.
            Next();
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"loop0001 bne loop0001", "loop0002 bne loop0002",
                                              "loop0001 bne loop0001", "loop0002 bne loop0002"}));
}

TEST_F(InputTest, SubstitutionBeyond251CharactersContinuesOnTheNextLine) {
    ASSERT_EQ(run.Input.PushFile(Write("main.asm", "x\n")), Pushed);
    // Two copies make 400 characters, past the 251 cut.
    const std::string arg(200, 'q');
    ASSERT_EQ(run.Input.PushMacro("m", Body("\\1\\1\nnext\n"), arg), Pushed);
    // 400 characters: 251, then the remaining 149, both body line 1.
    EXPECT_EQ(Next(), (Read{LineRead, std::string(251, 'q'), 1}));
    EXPECT_EQ(Next(), (Read{LineRead, std::string(149, 'q'), 1}));
    EXPECT_EQ(Next(), (Read{LineRead, "next", 2}));
    EXPECT_EQ(Next(), (Read{LineRead, "", 0}));
}

TEST_F(InputTest, AnExpansionLeftMidLineLeavesNothingToTheNextOne) {
    ASSERT_EQ(run.Input.PushFile(Write("main.asm", "x\n")), Pushed);
    ASSERT_EQ(run.Input.PushMacro("m", Body("\\1\\1\n"), std::string(200, 'q')), Pushed);
    EXPECT_EQ(Next(), (Read{LineRead, std::string(251, 'q'), 1}));
    // PopMacro returns 0 here; the 149 characters still due are dropped with the frame and do not
    // turn up at the start of the next expansion.
    ASSERT_EQ(run.Input.PopMacro(0), 0);  // exitm with 149 characters of the line still to come
    ASSERT_EQ(run.Input.PushMacro("n", Body("\\0\\1\n"), ""), Pushed);
    EXPECT_EQ(Next(), (Read{LineRead, "0", 1}));
    EXPECT_EQ(run.Input.TopName(), "n");
    EXPECT_EQ(Next(), (Read{LineRead, "", 0}));
    EXPECT_EQ(run.Input.FSP(), 0);
}

TEST_F(InputTest, PopMacroRestoresConditionDepth) {
    ASSERT_EQ(run.Input.PushFile(Write("main.asm", "x\n")), Pushed);
    EXPECT_EQ(run.Input.PopMacro(0), 27) << "exitm outside an expansion";
    // Pushes the condition value on the data stack, then opens an if block on it.
    const auto If = [&](int value) {
        run.DataStack.Push(qorv::KIND_NUMBER, value);
        return qorv::PushIf(run, 0);
    };
    ASSERT_EQ(If(1), 0);
    ASSERT_EQ(run.Input.PushMacro("m", Body("a\nb\n"), ""), Pushed);
    // Left open inside the expansion: two blocks, and an if skipped inside the false one.
    ASSERT_EQ(If(1), 0);
    ASSERT_EQ(If(0), 0);
    ASSERT_EQ(If(1), 0);
    // Three blocks are counted; the if opened while the false block skips is not among them.
    EXPECT_EQ(run.Conditions.Level(), 3);
    // Popping the expansion brings the condition depth back to the level it had when the expansion
    // was pushed, 1, and the caller's block stays active.
    EXPECT_EQ(run.Input.PopMacro(0), 0);
    EXPECT_EQ(run.Conditions.Level(), 1);
    EXPECT_TRUE(run.Conditions.Active());
    // No skipped if is left counted: the caller's endif closes the caller's block.
    EXPECT_EQ(qorv::Endif(run, 0), 0);
    EXPECT_EQ(run.Conditions.Level(), 0);
    EXPECT_EQ(run.Input.FSP(), 0);
}

TEST_F(InputTest, NestingLimitReportsOnceAndClosesAllButTheMainFile) {
    ASSERT_EQ(run.Input.PushFile(Write("main.asm", " m\nafter\n")), Pushed);
    EXPECT_EQ(Next(), (Read{LineRead, " m", 1}));
    // main.asm and 19 expansions make 20 frames, FSP 19; the next macro push and the include after
    // it are both refused.
    for (int depth = 1; depth < 20; ++depth) ASSERT_EQ(run.Input.PushMacro("m", Body(" m\n"), ""), Pushed);
    EXPECT_EQ(run.Input.PushMacro("m", Body(" m\n"), ""), NotPushed);
    EXPECT_EQ(run.Input.PushFile(Write("inc.asm", "x\n")), NotPushed);
    EXPECT_EQ(run.Input.FSP(), 19);
    EXPECT_EQ(run.NumErrors, 2u);
    EXPECT_NE(out.str().find("Include file nesting limit reached."), std::string::npos) << out.str();
    // Reading on skips the unread " m" lines of every expansion and returns to main.asm, whose own
    // frame is kept.
    EXPECT_EQ(Next(), (Read{LineRead, "after", 2}));
    EXPECT_EQ(run.Input.FSP(), 0);
}

TEST_F(InputTest, FilesThatCannotBeOpened) {
    fs::create_directories(dir / "folder");
    // A directory counts as not found, just as a missing file does.
    EXPECT_EQ(run.Input.FileExists((dir / "folder").string()), 0);
    EXPECT_EQ(run.Input.FileExists((dir / "missing.asm").string()), 0);
    EXPECT_EQ(run.Input.FileExists(Write("there.asm", "")), 1);
    EXPECT_EQ(run.Input.PushFile((dir / "folder").string()), NotPushed);
    // The failed push writes the error with the assembler's prefix and opens no frame.
    EXPECT_EQ(out.str(), "QV65 : File not found.\n");
    EXPECT_EQ(run.Input.FSP(), -1);
}

// Files under /proc report a size of 0 but have content: it is read all the same.
TEST_F(InputTest, FileThatReportsNoSizeIsReadToItsEnd) {
    if (!fs::exists("/proc/self/status")) GTEST_SKIP() << "no /proc";
    ASSERT_EQ(run.Input.PushFile("/proc/self/status"), Pushed);
    const std::vector<Read> reads = ReadAll();
    ASSERT_GT(reads.size(), 2u);
    // The first line of the process status file is still read in full, even though the file
    // reports no size.
    EXPECT_EQ(reads[0].text.substr(0, 6), "Name:\t");
    EXPECT_EQ(reads.back().status, InputEnded);
}

TEST_F(InputTest, IncludeSearchOverThePath) {
    const std::string root = dir.string();
    Write("inc/file.asm", "nop\n");
    Write("c:file.asm", "nop\n");
    ASSERT_EQ(run.Input.PushFile(Write("main.asm", "x\n")), Pushed);
    struct Case {
        std::string path;
        std::string opened;
    };
    // The include path is split at semicolons, beginning here with an empty entry; a trailing
    // slash changes nothing, a missing directory is passed over, and an entry ending in a colon is
    // joined to the name without a slash.
    const Case cases[] = {
        {";" + root + "/inc", root + "/inc/file.asm"},
        {";" + root + "/inc/", root + "/inc/file.asm"},
        {";" + root + "/nothing;" + root + "/inc", root + "/inc/file.asm"},
        {";" + root + "/c:", root + "/c:file.asm"},  // a drive-like entry gets no slash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        run.Opt.includePath = c.path;
        ASSERT_EQ(run.Input.IncludeSearch("file.asm"), 0);
        EXPECT_EQ(run.Input.TopName(), c.opened);
        EXPECT_EQ(Next(), (Read{LineRead, "nop", 1}));
        EXPECT_EQ(Next(), (Read{LineRead, "", 0}));  // back in main.asm
    }
    run.Opt.includePath = ";" + root + "/nothing";
    // 11 is returned when no entry holds the file, and no frame is pushed.
    EXPECT_EQ(run.Input.IncludeSearch("file.asm"), 11);
    EXPECT_EQ(run.Input.FSP(), 0);
}

TEST_F(InputTest, OnlyLowerCaseDataExtensionsAreDataIncludes) {
    // Memory is started because a data include stores its bytes, counted in ByteCount.
    ASSERT_EQ(run.Memory.Startup(0xFFFF), NoError);
    run.Opt.includePath = ";" + dir.string();
    Write("data.bin", "\x01\x02\x03");
    Write("code.BIN", "nop\n");
    ASSERT_EQ(run.Input.PushFile(Write("main.asm", "x\n")), Pushed);

    EXPECT_EQ(run.Input.IncludeSearch("data.bin"), 0);
    EXPECT_EQ(run.Input.FSP(), 0) << "a data include opens no source";
    EXPECT_EQ(run.ByteCount, 3);

    // The upper-case .BIN extension is opened as source and pushes a frame.
    EXPECT_EQ(run.Input.IncludeSearch("code.BIN"), 0);
    ASSERT_EQ(run.Input.FSP(), 1);
    EXPECT_EQ(Next(), (Read{LineRead, "nop", 1}));
}

TEST_F(InputTest, ProgressLines) {
    run.Opt.Quiet = 0;
    std::string content;
    for (int i = 0; i < 200; ++i) content += "nop\n";
    ReadFile(content);
    // Without Quiet, each hundredth line end writes a progress count to err, ended by a carriage
    // return.
    EXPECT_EQ(err.str(), "Reading line   100\rReading line   200\r");

    err.str("");
    run.Opt.Verbose = 1;
    ReadFile(content.substr(0, 4 * 50));
    const std::string name = (dir / "main.asm").string();
    // Verbose adds the file name line and shows the count every 25 line ends.
    EXPECT_EQ(err.str(), "\rReading from file \"" + name + "\"\nReading line    25\rReading line    50\r");

    // The count is of line ends read. Line 1 of 300 characters: its first part comes when no
    // line end has been read (0, a multiple of 100), its second after one. Line 100 likewise:
    // 99 after its first part, 100 after its second, so 100 shows once.
    err.str("");
    run.Opt.Verbose = 0;
    const std::string cut(300, 'c');
    content = cut + "\n";
    for (int i = 2; i < 100; ++i) content += "nop\n";
    ReadFile(content + cut + "\n");
    EXPECT_EQ(err.str(), "Reading line     0\rReading line   100\r");
}

}  // namespace
}  // namespace qorv
