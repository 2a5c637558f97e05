// The statement loop over whole runs: what it leaves in the symbol table and the debug file,
// and sources that must end with an error status rather than a crash or a hang.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "run.h"
#include "scratch.h"

namespace qorv {
namespace {

class LoopRun : public ::testing::Test {
protected:
    int Assemble(const std::string& source, std::vector<std::string> options = {}) {
        options.push_back(dir.Write("main.asm", source));
        try {
            return run.Main(options);
        } catch (const RunExit& end) {
            return end.status;
        }
    }

    int Flags(const std::string& name) const {
        const SymbolNode* found = run.Symbols.Find(name);
        return found ? found->flags : -1;
    }

    test::Scratch dir;
    const std::string dirName = dir.path.string();
    std::ostringstream out, err;
    qorv::Run run{out, err};
};

TEST_F(LoopRun, LabelFlagsTellSegmentAndKind) {
    // Flags: segment times 16, plus 5 for an instruction line (0 for a label alone).
    ASSERT_EQ(Assemble("start\n"
                       "go nop\n"
                       "  data\n"
                       "table\n"
                       "  bss\n"
                       "buf: ds 2\n"),
              0)
        << out.str();
    EXPECT_EQ(Flags("start"), 0x00);
    EXPECT_EQ(Flags("go"), 0x05);
    EXPECT_EQ(Flags("table"), 0x10);
    EXPECT_EQ(Flags("buf") & 0xF0, 0x20);
}

TEST_F(LoopRun, MacroCallsExpandOnlyWithoutALabelInFront) {
    ASSERT_EQ(Assemble("m macro\n"
                       "  nop\n"
                       "  endm\n"
                       "  m\n"
                       "  m\n"),
              0)
        << out.str();
    const std::string bytes = dir.Read("main.bin");
    EXPECT_EQ(bytes, "\xEA\xEA");
}

TEST_F(LoopRun, CodeLinesGiveDebugLineRecords) {
    // Lines 2 and 3 emit code at $1000 and $1001; the data line and the lines without bytes give
    // none. Records: full (file 0 | $80, line 2, $1000), short (+1 line, +1 address), end 0.
    ASSERT_EQ(Assemble("  org $1000\n"
                       "  nop\n"
                       "  lda #1\n"
                       "  data\n"
                       "  db 1\n",
                       {"-g"}),
              0)
        << out.str();
    const std::string bytes = dir.Read("main.dbg");
    const std::string tail("\x80\x00\x02\x10\x00\x01\x01\x00", 8);
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

TEST_F(LoopRun, FailedStructureEndsStructureMode) {
    // ds takes a number in a structure; cnt is a name there, so the definition fails at its
    // line. The lines after it are ordinary statements again: db 1 assembles.
    EXPECT_EQ(Assemble("  struct bad\n"
                       "  ds cnt\n"
                       "  db 1\n"),
              3);
    EXPECT_EQ(out.str().find("Expecting label or opcode"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"" + dirName + "/main.asm\",2 : Syntax error.\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("1 error in pass 1."), std::string::npos) << out.str();
}

TEST_F(LoopRun, TenThousandParenthesesEndInStackOverflow) {
    std::string source = "  ds " + std::string(10000, '(') + "1" + std::string(10000, ')') + "\n";
    EXPECT_EQ(Assemble(source), 3);
    // The first part of the line overflows the parser's stack; the rest arrives as further
    // 251-character lines that do not start with a label or mnemonic.
    const std::string first = "\"" + dirName + "/main.asm\",1 : ";
    size_t at = out.str().find(first);
    ASSERT_NE(at, std::string::npos) << out.str().substr(0, 2000);
    EXPECT_EQ(out.str().compare(at + first.size(), 15, "Stack overflow."), 0);
}

TEST_F(LoopRun, APassEndsAtTwoHundredThousandErrors) {
    // Each expansion calls the macro six times, eight levels deep: 335,923 expansions with a bad
    // line each.
    const std::string source =
        "depth set 0\nm macro\ndepth set depth+1\n if depth<9\n bad\n m\n m\n m\n m\n m\n m\n endif\n"
        "depth set depth-1\n endm\n m\n";
    EXPECT_EQ(Assemble(source), 3);
    const std::string text = out.str();
    size_t reports = 0;
    for (size_t at = text.find("Invalid mnemonic."); at != std::string::npos; at = text.find("Invalid mnemonic.", at + 1))
        ++reports;
    EXPECT_EQ(reports, 200000u);
    EXPECT_NE(text.find("15 lines read, 200000 errors in pass 1.\n"), std::string::npos);
}

TEST_F(LoopRun, MegabyteLineEnds) {
    std::string line = "  db ";
    while (line.size() < 1000000) line += "1+";
    EXPECT_EQ(Assemble(line + "1\n"), 3);
    EXPECT_NE(out.str().find("errors in pass 1."), std::string::npos);
}

TEST_F(LoopRun, BinaryGarbageEnds) {
    // Every byte value, in a fixed pseudo-random order, with line ends among them.
    std::string source;
    uint32_t x = 12345;
    for (int i = 0; i < 200000; ++i) {
        x = x * 1103515245u + 12345u;
        source += static_cast<char>(x >> 23);
    }
    int status = Assemble(source);
    EXPECT_EQ(status, 3) << out.str().substr(0, 2000);
}

}  // namespace
}  // namespace qorv
