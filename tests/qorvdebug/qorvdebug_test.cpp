// The debug-file reader and the VICE label converter, on files the assembler really wrote.
#include "DebugFile.h"
#include "ViceLabels.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class Folder {
public:
    Folder() {
        char pattern[] = "/tmp/qorvdebug-test-XXXXXX";
        // mkdtemp fills in the X's of the local buffer and returns it, so path must copy the name
        // before the buffer goes out of scope.
        path = mkdtemp(pattern);
    }
    ~Folder() {
        // The error_code overload keeps remove_all from throwing inside a destructor, and a failed
        // removal is simply ignored.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string File(const std::string &name) const { return (path / name).string(); }
    void Write(const std::string &name, const std::string &content) const {
        // Binary mode writes content byte for byte, with no newline translation.
        std::ofstream(path / name, std::ios::binary) << content;
    }
    std::string Read(const std::string &name) const {
        std::ifstream in(path / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Runs a command line inside the folder; its output goes to out.txt. Returns the exit status.
    int Run(const std::string &command) const {
        // Only the folder is quoted here, so callers quote the program path themselves, as the
        // tests do with QORV_PROGRAM. Both standard output and standard error land in out.txt.
        const std::string line = "cd '" + path.string() + "' && " + command + " >out.txt 2>&1";
        const int status = std::system(line.c_str());
        // system returns a wait status, and a run ended by a signal maps to -1, so it can never
        // match an expected exit code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::path path;
};

// Labels, equates, a structure, a macro, a name VICE cannot read, values that are no address,
// and an include file.
const char *const Program = "screen = $0c00\n"
                            "border equ $ff19\n"
                            "big = 70000\n"
                            "minus = -1\n"
                            " struct point\n"
                            " db xpos\n"
                            " dw addr\n"
                            " end struct\n"
                            "clear macro\n"
                            " lda #0\n"
                            " endm\n"
                            " org $1001\n"
                            "start\n"
                            " clear\n"
                            " sta border\n"
                            "main.loop jmp main.loop\n"
                            " include \"tail.asm\"\n";
const char *const Tail = "Tail_2 rts\n";

class Assembled : public ::testing::Test {
protected:
    // Each test starts by assembling game.asm with -g, and later reads game.dbg. A failing
    // assembly stops the test and prints the assembler's output.
    void SetUp() override {
        folder.Write("game.asm", Program);
        folder.Write("tail.asm", Tail);
        ASSERT_EQ(folder.Run(std::string("'") + QORV_PROGRAM + "' game.asm -g"), 0) << folder.Read("out.txt");
    }
    Folder folder;
};

TEST_F(Assembled, ReaderDecodesEverySection) {
    qorvdebug::DebugInfo info;
    std::string error;
    ASSERT_TRUE(qorvdebug::ReadDebugFile(folder.File("game.dbg"), info, error)) << error;
    EXPECT_EQ(info.CpuId, 0x52019660u);
    EXPECT_EQ(info.Flags, 1);
    EXPECT_EQ(info.Files, (std::vector<std::string>{"game.asm", "tail.asm"}));
    std::vector<std::string> names;
    for (const qorvdebug::Symbol &symbol : info.Symbols)
        names.push_back(symbol.Name);
    // Collation: letters A a B b ..., then "_"; the macro is not in the file.
    EXPECT_EQ(names, (std::vector<std::string>{"addr", "big", "border", "main.loop", "minus", "point", "screen",
                                               "start", "Tail_2", "xpos", "__6502__"}));
    // A missing name records a failure and yields 0, so the test goes on and reports every
    // mismatch.
    auto value = [&](const std::string &name) {
        for (const qorvdebug::Symbol &symbol : info.Symbols)
            if (symbol.Name == name)
                return symbol.Value;
        ADD_FAILURE() << name;
        return 0;
    };
    EXPECT_EQ(value("big"), 70000);
    EXPECT_EQ(value("minus"), -1);
    // 3 matches the structure's one byte of db plus two of dw.
    EXPECT_EQ(value("point"), 3);
    // start: lda #0 (2 bytes) at $1001, sta border (3) at $1003, jmp at $1006, rts at $1009.
    EXPECT_EQ(value("start"), 0x1001);
    EXPECT_EQ(value("main.loop"), 0x1006);
    EXPECT_EQ(value("Tail_2"), 0x1009);
    // There is one record for each line that puts out bytes: the lda from the macro, sta, jmp and
    // rts.
    ASSERT_EQ(info.Lines.size(), 4u);
    // The macro's line is credited to the calling line 14 of the main file; the include to tail.asm line 1.
    EXPECT_EQ(info.Lines[0].Line, 14);
    EXPECT_EQ(info.Lines[0].Address, 0x1001);
    EXPECT_EQ(info.Lines[2].Line, 16);
    // File is an index into info.Files, so 1 names tail.asm.
    EXPECT_EQ(info.Lines[3].File, 1);
    EXPECT_EQ(info.Lines[3].Line, 1);
    EXPECT_EQ(info.Lines[3].Address, 0x1009);
}

TEST_F(Assembled, ConverterWritesOneLabelPerAddress) {
    ASSERT_EQ(folder.Run(std::string("'") + QORV_VICE_PROGRAM + "' game.dbg game.vs"), 0) << folder.Read("out.txt");
    // Left out: the structure's names (offsets), __6502__ (a flag), big and minus (no 16-bit
    // address) and main.loop (the monitor ends a label at the dot).
    EXPECT_EQ(folder.Read("game.vs"), "al C:ff19 .border\n"
                                      "al C:0c00 .screen\n"
                                      "al C:1001 .start\n"
                                      "al C:1009 .Tail_2\n");
    EXPECT_EQ(folder.Read("out.txt"), "4 labels written to game.vs, 3 skipped.\n");
}

TEST_F(Assembled, DamagedFilesAreRefused) {
    const std::string good = folder.Read("game.dbg");
    struct Case {
        const char *Name;
        std::string Bytes;
        const char *Message;
    };
    std::string flipped = good;
    // Flipping one bit of byte 20 changes the text while leaving the stored checksum as it was.
    flipped[20] ^= 0x01; // inside the header text
    std::string badFlags = good;
    // This flips bit 1 of the byte three past the first 0x1a byte, which the case below calls the
    // flags.
    badFlags[good.find('\x1a') + 3] ^= 0x02;
    // This points one byte before "addr", the first symbol name by collation, so cutting three
    // bytes later stops inside the symbol section.
    const size_t symbols = good.find("addr") - 1;
    const Case cases[] = {
        {"header text", flipped, "header checksum"},
        {"flags", badFlags, "header checksum"},
        {"not a debug file", "INFX" + good.substr(4), "not a qorv debug file"},
        {"empty", "", "not a qorv debug file"},
        {"cut in the symbols", good.substr(0, symbols + 3), "ends inside the symbol section"},
        {"no line records (a failed pass 2)", good.substr(0, good.size() - 7), "ends inside the line record"},
        {"bytes after the end", good + "x", "follow the end"},
    };
    for (const Case &c : cases) {
        qorvdebug::DebugInfo info;
        std::string error;
        // ParseDebugInfo works on the bytes in memory, so the damaged copies never touch the disk.
        // The expected phrase only has to appear somewhere in the error.
        EXPECT_FALSE(qorvdebug::ParseDebugInfo(c.Bytes, info, error)) << c.Name;
        EXPECT_NE(error.find(c.Message), std::string::npos) << c.Name << ": " << error;
    }

    folder.Write("bad.dbg", flipped);
    // The converter answers a damaged file with exit status 2.
    EXPECT_EQ(folder.Run(std::string("'") + QORV_VICE_PROGRAM + "' bad.dbg bad.vs"), 2);
    // rfind from position 0 works as a starts-with test, since the message goes on with checksum
    // values that vary.
    EXPECT_EQ(folder.Read("out.txt").rfind("qorv-vice: bad.dbg: damaged debug file: the header checksum is ", 0), 0u)
        << folder.Read("out.txt");
    // A refused input must leave no partial .vs file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.File("bad.vs")));
    // With the output name left off, the exit status is 1, distinct from the 2 for a damaged file.
    EXPECT_EQ(folder.Run(std::string("'") + QORV_VICE_PROGRAM + "' game.dbg"), 1);
}

TEST(ViceNames, OnlyNamesTheMonitorReadsWhole) {
    // A dot anywhere, a leading digit, other punctuation and the empty name are refused. Letters,
    // digits after the first character and underscores pass.
    const std::pair<const char *, bool> cases[] = {
        {"start", true}, {"_x1", true},     {"Loop_2", true}, {"a.b", false},
        {".x", false},   {"what?", false},  {"1st", false},   {"", false},
    };
    for (const auto &[name, accepted] : cases)
        EXPECT_EQ(qorvdebug::ViceAcceptsName(name), accepted) << name;
}

} // namespace
