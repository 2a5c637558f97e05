// Statements pass 2 recalls: the record's walk, its bound, and a long source assembled both ways.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "memo.h"
#include "run.h"
#include "scratch.h"

namespace qorv {
namespace {

StatementMemo::Statement Numbered(int n) { return StatementMemo::Statement{n % 100, n % 7, n % 9, n % 3 - 1, n * 1000}; }

// The statement recorded for line, as pass 2 finds it; -1 when there is none.
int Asked(StatementMemo& memo, uint32_t line) {
    if (!memo.At(line)) return -1;
    const StatementMemo::Statement s = memo.Take();
    const int n = s.value / 1000;
    const StatementMemo::Statement expected = Numbered(n);
    EXPECT_TRUE(s.keyword == expected.keyword && s.labelLength == expected.labelLength && s.marker == expected.marker &&
                s.size == expected.size)
        << "line " << line;
    return n;
}

// Lines far apart (gaps of more than one step, and of exactly two), lines pass 2 does not
// reach, and lines it reaches that pass 1 did not record.
TEST(StatementMemo, WalkFindsEachRecordOnce) {
    StatementMemo memo;
    for (int line : {3, 700, 1000, 1001, 1511}) memo.Record(static_cast<uint32_t>(line), Numbered(line));
    memo.StartSecondPass();
    EXPECT_EQ(Asked(memo, 2), -1);
    EXPECT_EQ(Asked(memo, 3), 3);
    EXPECT_EQ(Asked(memo, 3), -1);  // taken already
    EXPECT_EQ(Asked(memo, 513), -1);  // where a step lands
    EXPECT_EQ(Asked(memo, 700), 700);
    EXPECT_EQ(Asked(memo, 1001), 1001);  // line 1000 not reached
    EXPECT_EQ(Asked(memo, 1256), -1);
    EXPECT_EQ(Asked(memo, 1511), 1511);
    EXPECT_EQ(Asked(memo, 1512), -1);
    memo.StartSecondPass();
    EXPECT_EQ(Asked(memo, 1000), 1000);
}

TEST(StatementMemo, RecordsStopAtTheBound) {
    StatementMemo memo;
    const uint32_t count = StatementMemo::MaxRecords + 10;
    for (uint32_t line = 1; line <= count; ++line) memo.Record(line, Numbered(static_cast<int>(line)));
    memo.StartSecondPass();
    EXPECT_EQ(Asked(memo, StatementMemo::MaxRecords), static_cast<int>(StatementMemo::MaxRecords));
    EXPECT_EQ(Asked(memo, StatementMemo::MaxRecords + 1), -1);
}

// A source longer than the record holds, with a set value that changes between the passes
// every 1000 lines: the binary is the same with and without recalled operands.
TEST(StatementMemo, LongSourceAssemblesAlikeBothWays) {
    std::string source = " org $1000\n";
    for (uint32_t i = 0; i < StatementMemo::MaxRecords + 2000; ++i) {
        const std::string k = "k" + std::to_string(i);
        source += k + " equ " + std::to_string(i) + "\n";
        if (i % 1000 == 0) source += "v set fwd+" + std::to_string(i % 7) + "\n lda #v&255\n lda #" + k + "&255\n";
    }
    source += "fwd equ 3\n";
    std::string binaries[2];
    for (bool recall : {true, false}) {
        test::Scratch dir;
        std::ostringstream out, err;
        qorv::Run run(out, err);
        run.Memo.Enabled = recall;
        ASSERT_EQ(RunQorv(run, {"-q", dir.Write("main.asm", source)}), 0) << out.str();
        binaries[recall] = dir.Read("main.bin");
    }
    ASSERT_FALSE(binaries[0].empty());
    EXPECT_EQ(binaries[0], binaries[1]);
    EXPECT_EQ(binaries[1].size(), 4u * 35);
    // v = fwd + 0 at line 0 and fwd + 1 at line 34000 in pass 2, and k34000 & 255 = $D0.
    EXPECT_EQ(binaries[1].substr(0, 4), std::string("\xA9\x03\xA9\x00", 4));
    EXPECT_EQ(binaries[1].substr(4 * 34, 4), std::string("\xA9\x04\xA9\xD0", 4));
}

}  // namespace
}  // namespace qorv
