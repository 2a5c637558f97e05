// Statements pass 2 recalls, and false blocks and settled stretches it passes over: the
// records' walks, their bounds, and long sources assembled both ways.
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

// One entry short of the bound, a line that needs a step entry before its record has no room
// for both: neither is written (the sanitized build would see a record past the end).
TEST(StatementMemo, NoStepWithoutRoomForItsRecord) {
    StatementMemo memo;
    const uint32_t last = StatementMemo::MaxRecords - 1;
    for (uint32_t line = 1; line <= last; ++line) memo.Record(line, Numbered(static_cast<int>(line)));
    memo.Record(last + 300, Numbered(7));
    memo.StartSecondPass();
    EXPECT_EQ(Asked(memo, last), static_cast<int>(last));
    EXPECT_EQ(Asked(memo, last + 300), -1);
}

// One run over source with option, pass 2 passing over lines (and recalling statements) or not:
// what it wrote (binary, messages, listing). `look` is shown the run after it.
template <typename Look>
std::string AssembledWay(const std::string& source, const char* option, bool passOver, Look look) {
    test::Scratch dir;
    std::ostringstream out, err;
    qorv::Run run(out, err);
    run.Memo.Enabled = passOver;
    dir.Write("main.asm", source);
    EXPECT_EQ(dir.Inside([&] { return RunQorv(run, {option, "main.asm"}); }), 0) << out.str();
    look(static_cast<const qorv::Run&>(run));
    return dir.Read("main.bin") + out.str() + err.str() + dir.Read("main.lst");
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

// Blocks kept and not kept: one with a cut line in it, one closed by a line that is not whole,
// one with no line between its ends, one never closed. Pass 2 finds a block only from its first
// line with the text after it where pass 1 had it.
TEST(FalseBlockMemo, KeepsWholeBlocksAndFindsThemInOrder) {
    FalseBlockMemo blocks;
    blocks.Open(2, 20, 0);
    blocks.Close(9, 90, 0);  // kept
    blocks.Open(10, 100, 0);
    blocks.Close(20, 200, 1);  // a cut line between
    blocks.Open(21, 210, 1);
    blocks.Close(-1, 300, 1);  // ended by part of a cut line
    blocks.Open(31, 310, 1);
    blocks.Close(32, 320, 1);  // nothing between
    blocks.Open(40, 400, 1);
    blocks.Close(50, 500, 1);  // kept
    blocks.Open(60, 600, 1);  // never closed
    EXPECT_EQ(blocks.Kept(), 2u);
    blocks.StartSecondPass();
    EXPECT_EQ(blocks.Find(1, 10), nullptr);
    const FalseBlockMemo::Block* first = blocks.Find(2, 20);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->end, 9u);
    EXPECT_EQ(first->endAt, 90u);
    EXPECT_EQ(blocks.Find(2, 20), nullptr);  // taken already
    EXPECT_EQ(blocks.Find(10, 100), nullptr);
    EXPECT_EQ(blocks.Find(40, 401), nullptr);  // the text after it elsewhere
    blocks.StartSecondPass();
    EXPECT_EQ(blocks.Find(40, 400)->end, 50u);  // line 2 not reached
    EXPECT_EQ(blocks.Find(60, 600), nullptr);
}

TEST(FalseBlockMemo, BlocksStopAtTheBound) {
    FalseBlockMemo blocks;
    const uint32_t count = FalseBlockMemo::MaxBlocks + 10;
    for (uint32_t i = 0; i < count; ++i) {
        blocks.Open(3 * i + 1, 30 * i + 10, 0);
        blocks.Close(static_cast<int32_t>(3 * i + 3), 30 * i + 30, 0);
    }
    EXPECT_EQ(blocks.Kept(), FalseBlockMemo::MaxBlocks);
    blocks.StartSecondPass();
    EXPECT_NE(blocks.Find(3 * (FalseBlockMemo::MaxBlocks - 1) + 1, 30 * (FalseBlockMemo::MaxBlocks - 1) + 10), nullptr);
    EXPECT_EQ(blocks.Find(3 * FalseBlockMemo::MaxBlocks + 1, 30 * FalseBlockMemo::MaxBlocks + 10), nullptr);
}

// A source with more false blocks than the bound, whose conditions partly change between the
// passes (a set value counting them, a forward reference), blocks nested in blocks, comment lines
// and progress lines: output, messages and the listing's summary are the same with and without
// passing over lines, and pass 1 kept blocks to pass over.
TEST(FalseBlockMemo, LongSourceAssemblesAlikeBothWays) {
    std::string source = " org $1000\nn set 0\n";
    for (uint32_t i = 0; i < FalseBlockMemo::MaxBlocks + 500; ++i) {
        source += " if " + std::string(i % 5 == 0 ? "fwd" : i % 3 == 0 ? "n&1" : "0") + "\n lda #1\n if 1\n nop\n endif\n";
        source += i % 2 ? " else\n inx\n endif\n" : " endif\n dex\n";
        source += "n set n+1\n; a comment\n\n*\n";
    }
    source += "fwd equ 1\n";
    size_t kept = 0;
    const std::string passed = AssembledWay(source, "-v", true, [&](const qorv::Run& run) { kept = run.FalseBlocks.Kept(); });
    const std::string read = AssembledWay(source, "-v", false, [](const qorv::Run&) {});
    EXPECT_EQ(kept, FalseBlockMemo::MaxBlocks);
    EXPECT_TRUE(passed == read);  // long texts: no dump of them
    EXPECT_NE(passed.find("Reading line 100000"), std::string::npos);
}

StretchMemo::State At(uint16_t location, int level = 0) {
    return StretchMemo::State{location, 0, 0, 0, 0, static_cast<int8_t>(level)};
}

// Line number of lines from `start` to `end`, starting at `from`, leaving the location counter
// at `to` and the level of blocks at `levelAfter`, with the expansions numbered on to
// `nextExpansion`.
void Settle(StretchMemo& stretches, uint32_t number, size_t start, size_t end, StretchMemo::State from, uint16_t to,
            int levelAfter = 0, uint32_t nextExpansion = 1) {
    stretches.Settled(StretchMemo::Line{number, start, end, from, StretchMemo::Expansions{1, 0}}, At(to, levelAfter),
                      nextExpansion);
}

// A stretch pass 2 found, with where its text ends, its lines, the location counter after it and
// the expansions it made.
void ExpectStretch(const StretchMemo::Stretch* stretch, uint32_t end, uint32_t lines, uint16_t after, uint32_t expanded) {
    ASSERT_NE(stretch, nullptr);
    EXPECT_EQ(stretch->end, end);
    EXPECT_EQ(stretch->lines, lines);
    EXPECT_EQ(stretch->locationAfter, after);
    EXPECT_EQ(stretch->expanded, expanded);
}

// Settled lines make a stretch up to the next unsettled one; a stretch of one line is dropped,
// and one whose bytes would reach 65536 ends before the line that would take it there. Pass 2
// finds a stretch only from its start, once, passing by those that start before.
TEST(StretchMemo, KeepsStretchesOfLinesAndFindsThemInOrder) {
    StretchMemo stretches;
    Settle(stretches, 1, 0, 10, At(0x1000), 0x1002);
    Settle(stretches, 2, 10, 20, At(0x1002), 0x1004);
    stretches.Unsettled();
    Settle(stretches, 5, 50, 60, At(0x1004), 0x1006);  // alone
    stretches.Unsettled();
    Settle(stretches, 10, 100, 110, At(0x2000), 0x2000);
    Settle(stretches, 14, 140, 150, At(0x2000), 0xA000);  // lines 11 to 13 between: comments
    Settle(stretches, 15, 150, 160, At(0xA000), 0x2000);  // past 65535 bytes: a new stretch
    Settle(stretches, 16, 160, 170, At(0x2000), 0x2001);
    stretches.StartSecondPass();  // ends the open stretch
    EXPECT_EQ(stretches.Kept(), 3u);

    EXPECT_EQ(stretches.NextStart(), 0u);
    ExpectStretch(stretches.Find(0), 20, 2, 0x1004, 0);
    EXPECT_EQ(stretches.Find(0), nullptr);  // taken already
    EXPECT_EQ(stretches.Find(50), nullptr);
    ExpectStretch(stretches.Find(100), 150, 5, 0xA000, 0);
    stretches.StartSecondPass();
    EXPECT_EQ(stretches.Find(150)->locationAfter, 0x2001);  // the ones before not reached
    EXPECT_EQ(stretches.NextStart(), SIZE_MAX);
}

// A stretch starts only where lines are assembled, and ends after its last line that leaves the
// level of blocks it started at: an if whose endif comes after an unsettled line is not in it.
TEST(StretchMemo, StretchesEndAtTheLevelTheyStartAt) {
    StretchMemo stretches;
    Settle(stretches, 1, 0, 10, At(0x1000, -1), 0x1000);      // an endif closing a false block
    Settle(stretches, 2, 10, 20, At(0x1000), 0x1002);
    Settle(stretches, 3, 20, 30, At(0x1002), 0x1002, 1);      // if: one level in
    Settle(stretches, 4, 30, 40, At(0x1002, 1), 0x1004, -1);  // else: a false block
    Settle(stretches, 6, 60, 70, At(0x1004, -1), 0x1004);     // endif
    Settle(stretches, 7, 70, 80, At(0x1004), 0x1006, 0, 3);   // a call: two expansions
    Settle(stretches, 8, 80, 90, At(0x1006), 0x1006, 1, 3);   // if
    stretches.Unsettled();
    stretches.StartSecondPass();
    ExpectStretch(stretches.Find(10), 80, 6, 0x1006, 2);
    EXPECT_EQ(stretches.Kept(), 1u);
}

TEST(StretchMemo, StretchesStopAtTheBound) {
    StretchMemo stretches;
    const uint32_t count = StretchMemo::MaxStretches + 10;
    for (uint32_t i = 0; i < count; ++i) {
        Settle(stretches, 3 * i + 1, 30 * i, 30 * i + 10, At(0), 1);
        Settle(stretches, 3 * i + 2, 30 * i + 10, 30 * i + 20, At(1), 2);
        stretches.Unsettled();
    }
    EXPECT_EQ(stretches.Kept(), StretchMemo::MaxStretches);
    stretches.StartSecondPass();
    EXPECT_NE(stretches.Find(30 * (StretchMemo::MaxStretches - 1)), nullptr);
    EXPECT_EQ(stretches.Find(30 * StretchMemo::MaxStretches), nullptr);
}

// A source with more settled stretches than the bound, between lines that are not settled (a
// reference ahead, a set value and a condition on it), with macro calls in them: output,
// messages (with progress lines, and quiet, where expansions are passed over too) and the
// listing's summary are the same with and without passing over lines, and pass 1 kept
// stretches to pass over.
TEST(StretchMemo, LongSourceAssemblesAlikeBothWays) {
    std::string source = " org $1000\nm macro\n inx\n endm\nn set 0\n";
    for (uint32_t i = 0; i < StretchMemo::MaxStretches + 500; ++i) {
        source += "l" + std::to_string(i) + " lda #n&$ff\nk" + std::to_string(i) + " equ $20\n sta k" + std::to_string(i);
        source += "\n; a comment\n\n asl a\n rts\n";
        source += i % 5 == 0 ? " m\n" : i % 3 == 0 ? " jmp l" + std::to_string(i + 1) + "\n" : i % 2 ? " if n&1\n nop\n endif\n" : "n set n+1\n";
    }
    source += "l" + std::to_string(StretchMemo::MaxStretches + 500) + " nop\n";
    for (const char* option : {"-v", "-q"}) {
        size_t kept = 0;
        const std::string passed = AssembledWay(source, option, true, [&](const qorv::Run& run) { kept = run.Stretches.Kept(); });
        const std::string read = AssembledWay(source, option, false, [](const qorv::Run&) {});
        EXPECT_EQ(kept, StretchMemo::MaxStretches) << option;
        EXPECT_TRUE(passed == read) << option;  // long texts: no dump of them
        if (option[1] == 'v') {
            EXPECT_NE(passed.find("Reading line 50000"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace qorv
