// Macro call text, and macro input that is too big or too long for the fixed limits.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "run.h"
#include "scratch.h"

namespace qorv {
namespace {

TEST(MacroCallText, SplitsArgumentsOutsideQuotesAndParentheses) {
    std::ostringstream out, err;
    qorv::Run run(out, err);
    struct Case {
        const char* rest;
        const char* text;  // | stands for the separator 0x1F
    };
    const Case cases[] = {
        {"  a,b\n", "a|b"},
        {"\t(ptr),y\n", "(ptr)|y"},
        {"(ptr,x)\n", "(ptr,x)"},
        {"\"a,b\",c\n", "\"a,b\"|c"},
        {"'a\",b',c\n", "'a\",b'|c"},  // a double quote inside single quotes does not close them
        {"1, 2 ; comment\n", "1| 2 "},   // blanks are kept, a semicolon ends the text
        {"'x;y',z\n", "'x"},            // even inside quotes
        {"a)),b\n", "a))|b"},           // the depth does not go below 0
        {"((a,b),c),d\n", "((a,b),c)|d"},
        {"a\x1F" "b\rc\n", "abc"},      // separators and carriage returns are dropped
        {"\n", ""},
        {"a,\n", "a|"},
        {"tail without line end", "tail without line end"},
    };
    for (const Case& c : cases) {
        std::string expected = c.text;
        for (char& ch : expected)
            if (ch == '|') ch = '\x1F';
        EXPECT_EQ(run.MacroCallText(c.rest), expected) << c.rest;
    }
}

struct MacroLimitTest : ::testing::Test {
    test::Scratch dir;
    std::ostringstream out, err;

    int Assemble(const std::string& source) {
        dir.Write("main.asm", source);
        return dir.Assemble({"main.asm"}, out, err);
    }
    std::string Binary() { return dir.Read("main.bin"); }
};

// Body lines of 50 stored bytes each (49 characters and the line end).
std::string Body(int lines) {
    std::string body;
    for (int i = 0; i < lines; ++i) body += " nop ; " + std::string(42, 'c') + "\n";
    return body;
}

TEST_F(MacroLimitTest, BodyThatFitsTheWorkArea) {
    // 94 lines store 4700 bytes; before the endm line 300 bytes are left, more than a line needs.
    EXPECT_EQ(Assemble("m macro\n" + Body(94) + " endm\n m\n"), 0) << out.str();
    EXPECT_EQ(Binary(), std::string(94, '\xEA'));
}

TEST_F(MacroLimitTest, BodyTooLongForTheWorkArea) {
    // After 95 lines (4750 bytes) fewer than 256 bytes are left when the endm line (97) is read:
    // "No memory" ends the run.
    EXPECT_EQ(Assemble("m macro\n" + Body(95) + " endm\n m\n"), 4);
    EXPECT_EQ(out.str(), "QORV Assembler for R6502 [1.40].  (c) the qorv project\n97: endm\n"
                         "\"main.asm\",97 : No memory.\n");
}

TEST_F(MacroLimitTest, ReplacementsCannotGrowTheTextPastTheWorkArea) {
    // "p,p,...,p" of 249 characters stores 375 bytes (every p becomes \1). After 94 lines of
    // 4700 bytes it passes the check before the line (300 left) but would end at 5075.
    std::string line = "p";
    while (line.size() < 249) line += ",p";
    EXPECT_EQ(Assemble("m macro p\n" + Body(94) + line + "\n endm\n"), 4);
    EXPECT_EQ(out.str(), "QORV Assembler for R6502 [1.40].  (c) the qorv project\n96:" + line +
                             "\n\"main.asm\",96 : No memory.\n");
}

TEST_F(MacroLimitTest, SubstitutionsLongerThanALineAreCutAndContinued) {
    // The argument 1+1+...+1 has 243 characters; " db \1+\1" expands to 491. The first 251
    // characters are " db ", the argument, "+" and "1+1": db 124 ($7c). The rest, "+1+1...",
    // is a line of its own with the same number (body line 1) and is no statement.
    std::string arg = "1";
    for (int i = 0; i < 121; ++i) arg += "+1";
    ASSERT_EQ(arg.size(), 243u);
    EXPECT_EQ(Assemble("m macro\n db \\1+\\1\n endm\n m " + arg + "\n"), 3);
    const std::string rest = arg.substr(3);
    EXPECT_EQ(out.str(), "QORV Assembler for R6502 [1.40].  (c) the qorv project\n1:" + rest +
                             "\n\"main.asm\",4 (m) : Expecting label or opcode.\n4 lines read, 1 error in pass 1.\n");
}

TEST_F(MacroLimitTest, StoredTextOfABodyLine) {
    // Each line is the body of "m macro p,q" after "local l", defined alone; the stored text has
    // \1 and \2 for the parameters and \? after the local name.
    struct Case {
        const char* line;
        const char* stored;
    };
    const Case cases[] = {
        {" lda p,q", " lda \\1,\\2"},
        {" db \"p\",'p',p ; p", " db \"p\",'\\1',\\1 ; \\1"},  // only double quotes protect names
        {"_p .p ?p a_p pq P", "_\\1 .\\1 ?\\1 a_p pq P"},        // names start at a letter, case counts
        {"l     dex", "l\\? dex"},   // four of the five blanks make room for the number
        {"l  rts", "l\\? rts"},      // one blank stays before a word
        {"l    ; c", "l\\?; c"},     // before a comment all four go
        {" bne l", " bne l\\?"},
        {"lab endm", "lab endm"},     // endm after a label is text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        dir.Write("main.asm", std::string("m macro p,q\n local l\n") + c.line + "\n endm\n");
        qorv::Run run(out, err);
        const int status = dir.Inside([&] { return run.Main({"-onul", "main.asm"}); });
        ASSERT_EQ(status, 0) << out.str();
        SymbolNode* node = nullptr;
        ASSERT_EQ(run.Symbols.SearchTree("m", node), qorv::Found);
        ASSERT_TRUE(run.Symbols.Body(*node));
        EXPECT_EQ(*run.Symbols.Body(*node), std::string(c.stored) + "\n");
    }
}

TEST(MacroExpansion, HugeArgumentsAreCutIntoLines) {
    std::ostringstream out, err;
    qorv::Run run(out, err);
    // 10,000 arguments: \0 saturates at one byte, \9 is the ninth argument.
    std::string params;
    for (int i = 0; i < 10000; ++i) params += (i ? "\x1F" : "") + std::string(9, 'a') + static_cast<char>('0' + i % 10);
    ASSERT_EQ(run.Input.PushMacro("m", std::make_shared<const std::string>("\\0 \\9\n"), params), Pushed);
    ASSERT_EQ(run.Input.ReadLine(), LineRead);
    EXPECT_EQ(std::string(run.Input.LineBuffer), "\xFF aaaaaaaaa8\n");

    // One argument of a megabyte: lines of 251 characters and the rest, all body line 1.
    const std::string huge(1 << 20, 'h');
    ASSERT_EQ(run.Input.PushMacro("m", std::make_shared<const std::string>("\\1\nend\n"), huge), Pushed);
    size_t total = 0;
    for (;;) {
        ASSERT_EQ(run.Input.ReadLine(), LineRead);
        const std::string line = run.Input.LineBuffer;
        if (line == "end\n") break;
        ASSERT_EQ(run.Input.TopLine(), 1);
        ASSERT_EQ(line.size() - 1, std::min<size_t>(251, huge.size() - total));
        total += line.size() - 1;
    }
    EXPECT_EQ(total, huge.size());
    EXPECT_EQ(run.Input.TopLine(), 2);
}

}  // namespace
}  // namespace qorv
