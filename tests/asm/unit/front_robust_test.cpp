// Hostile sources end with the assembler's own status and messages, never a crash or a hang.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "run.h"
#include "scratch.h"

namespace {

struct Result {
    int status;
    std::string out;
};

// Assembles `source` as main.asm in a fresh folder.
Result Assemble(const std::string& source) {
    qorv::test::Scratch dir;
    dir.Write("main.asm", source);
    std::ostringstream out, err;
    int status = dir.Assemble({"main.asm"}, out, err);
    return {status, out.str()};
}

TEST(Robust, DeepParenthesesOverflowTheParserNotTheProcess) {
    // 10,000 parentheses arrive as lines of 251 characters; the first reaches the state stack's
    // limit, the others start with "(" where a label or opcode belongs.
    Result r = Assemble(" lda " + std::string(10000, '(') + "1\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.out.find("\"main.asm\",1 : Stack overflow."), std::string::npos);
    EXPECT_NE(r.out.find("\"main.asm\",1 : Expecting label or opcode."), std::string::npos);
}

TEST(Robust, HugeLinesAndOpenStrings) {
    Result r = Assemble(" db \"" + std::string(3000000, 'q') + "\n db 'open\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.out.find("\"main.asm\",2 : Invalid format."), std::string::npos);
}

TEST(Robust, AHundredThousandErrorsAreCounted) {
    std::string source;
    for (int i = 0; i < 100000; ++i) source += " lda #1/0\n";
    Result r = Assemble(source);
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.out.find("100000 lines read, 100000 errors in pass 1.\n"), std::string::npos);
}

TEST(Robust, RandomBytes) {
    std::mt19937 random(20261215);
    const std::string pieces[] = {" lda ", " db ", "'", "\"", "(", ")", "$", "%", "#", "0x", "36#", "\\",
                                  ",x", "hi ", "*", "\n", "lbl", " if ", " endif", " struct ", " end "};
    for (int round = 0; round < 50; ++round) {
        std::string source;
        for (int i = 0; i < 2000; ++i) {
            if (random() % 4 == 0) source += static_cast<char>(random() % 256);
            else source += pieces[random() % std::size(pieces)];
        }
        Result r = Assemble(source);
        EXPECT_TRUE(r.status == 0 || r.status == 3) << "round " << round << " status " << r.status;
    }
}

}  // namespace
