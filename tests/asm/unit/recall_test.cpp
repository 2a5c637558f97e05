// Pass 2's recalled operands: the record's walk, its bound, and long sources assembled both ways.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "memo.h"
#include "run.h"
#include "scratch.h"

namespace qorv {
namespace {

struct Found {
    bool hit;
    int marker, size;
    int32_t value;
    bool operator==(const Found& o) const {
        return hit == o.hit && (!hit || (marker == o.marker && size == o.size && value == o.value));
    }
};
std::ostream& operator<<(std::ostream& os, const Found& f) {
    return os << (f.hit ? "hit " : "miss ") << f.marker << "/" << f.size << "/" << f.value;
}

Found Ask(OperandMemo& memo, uint32_t line, uint8_t column) {
    OperandMemo::Recalled r{};
    const bool hit = memo.Find(line, column, r);
    return Found{hit, r.marker, r.size, r.value};
}

// Lines far apart, two fields on one line, places pass 2 skips and places it reaches that pass 1
// did not record.
TEST(OperandMemo, WalkFindsEachRecordOnce) {
    OperandMemo memo;
    memo.Record(3, 5, 1, 0, 100);
    memo.Record(700, 4, 2, -1, 200);  // more lines after the last record than one step holds
    memo.Record(700, 9, 3, 1, 300);
    memo.Record(1000, 5, 4, 0, -5);
    memo.Record(1001, 5, 5, 0, 7);
    memo.StartSecondPass();
    EXPECT_EQ(Ask(memo, 2, 5), (Found{false, 0, 0, 0}));
    EXPECT_EQ(Ask(memo, 3, 5), (Found{true, 1, 0, 100}));
    EXPECT_EQ(Ask(memo, 3, 5), (Found{false, 0, 0, 0}));  // taken already
    EXPECT_EQ(Ask(memo, 445, 4), (Found{false, 0, 0, 0}));
    EXPECT_EQ(Ask(memo, 700, 9), (Found{true, 3, 1, 300}));  // the field at column 4 not reached
    EXPECT_EQ(Ask(memo, 1000, 4), (Found{false, 0, 0, 0}));
    EXPECT_EQ(Ask(memo, 1001, 5), (Found{true, 5, 0, 7}));  // line 1000 not reached
    EXPECT_EQ(Ask(memo, 1002, 5), (Found{false, 0, 0, 0}));
    memo.StartSecondPass();
    EXPECT_EQ(Ask(memo, 700, 4), (Found{true, 2, -1, 200}));
    EXPECT_EQ(Ask(memo, 1000, 5), (Found{true, 4, 0, -5}));
}

TEST(OperandMemo, RecordsStopAtTheBound) {
    OperandMemo memo;
    const uint32_t count = OperandMemo::MaxRecords + 10;
    for (uint32_t line = 1; line <= count; ++line) memo.Record(line, 4, 1, 0, static_cast<int32_t>(line));
    memo.StartSecondPass();
    EXPECT_EQ(Ask(memo, OperandMemo::MaxRecords, 4), (Found{true, 1, 0, static_cast<int32_t>(OperandMemo::MaxRecords)}));
    EXPECT_EQ(Ask(memo, OperandMemo::MaxRecords + 1, 4), (Found{false, 0, 0, 0}));
}

// A source longer than the record holds, with a set value that changes between the passes
// every 1000 lines: the binary is the same with and without recalled operands.
TEST(OperandMemo, LongSourceAssemblesAlikeBothWays) {
    std::string source = " org $1000\n";
    for (uint32_t i = 0; i < OperandMemo::MaxRecords + 2000; ++i) {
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
