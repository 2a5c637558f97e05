// The memory image, byte emission, memsize, the usage map and the output file writers.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "run.h"
#include "image.h"
#include "output.h"
#include "scratch.h"

namespace qorv {
namespace {

using test::At;
using test::Used;
using test::Unused;

// Each test gets a fresh Run that writes console text to out and err, a listing stream that tests
// attach only when they need it, and a scratch directory for the output files.
struct MemoryTest : ::testing::Test {
    std::ostringstream out, err, list;
    qorv::Run run{out, err};
    test::Scratch dir;

    // Starting up with 0xFFFF makes every unused byte read 0xFF. Tests that need a different fill
    // call Startup again, and that refills the whole image.
    void SetUp() override { ASSERT_EQ(run.Memory.Startup(0xFFFF), NoError); }

    // Emits bytes as one statement at the given address.
    void Statement(uint16_t at, std::vector<int> bytes) {
        // Resetting ByteCount and Overwrite makes each call one statement. ByteCount then counts
        // from this statement's start, and Overwrite holds only the code this statement leaves.
        run.LocationCounter = at;
        run.ByteCount = 0;
        run.Overwrite = 0;
        for (int b : bytes) run.EmitB(b);
    }
    std::string Read(const std::string& name) { return dir.Read(name); }
    std::string Path(const std::string& name) { return dir.File(name); }
    // A listing whose first page header is already written.
    void OpenListing() {
        // Attach followed by NewLine writes the first page header. Flushing and then clearing the
        // stream leaves later Listed calls with only the text the test itself produces.
        run.List.Attach(list);
        run.List.NewLine();
        Listed();
        list.str("");
    }
    std::string Listed() {
        // The listing buffers its text, so it is flushed first; otherwise the stream may still
        // lack the latest lines.
        run.List.Flush();
        return list.str();
    }
};

TEST_F(MemoryTest, FillPatterns) {
    EXPECT_EQ(At(run, 0), Unused(0xFF));
    EXPECT_EQ(At(run, 0xFFFF), Unused(0xFF));
    // Restarting with a fill of 0 replaces the 0xFF fill at every address, not only at addresses
    // written since.
    ASSERT_EQ(run.Memory.Startup(0), NoError);
    EXPECT_EQ(At(run, 0x1234), Unused(0x00));
}

// A pattern of two different bytes lies little-endian from address 0: the writers' copy holds
// it around the bytes written, whichever address the copy starts at and however long it is.
TEST_F(MemoryTest, TwoBytePatternAroundWrittenBytes) {
    // A fill of 0xBBAA puts 0xAA at even addresses and 0xBB at odd ones, so 0x1000 reads 0xAA and
    // 0x1001 reads 0xBB.
    ASSERT_EQ(run.Memory.Startup(0xBBAA), NoError);
    EXPECT_EQ(At(run, 0x1000), Unused(0xAA));
    EXPECT_EQ(At(run, 0x1001), Unused(0xBB));
    Statement(0x1003, {0x01, 0x02});
    EXPECT_EQ(At(run, 0x1003), Used(0x01));
    // Odd and even first addresses, whole blocks of eight and a rest.
    EXPECT_EQ(run.Memory.Bytes(0x1001, 13), (std::vector<uint8_t>{0xBB, 0xAA, 0x01, 0x02, 0xBB, 0xAA, 0xBB, 0xAA, 0xBB,
                                                                  0xAA, 0xBB, 0xAA, 0xBB}));
    EXPECT_EQ(run.Memory.Bytes(0x1002, 12), (std::vector<uint8_t>{0xAA, 0x01, 0x02, 0xBB, 0xAA, 0xBB, 0xAA, 0xBB, 0xAA,
                                                                  0xBB, 0xAA, 0xBB}));
    // The last two addresses keep the same even/odd rule: 0xFFFE is even, so the copy gives AA and
    // then BB.
    EXPECT_EQ(run.Memory.Bytes(0xFFFE, 2), (std::vector<uint8_t>{0xAA, 0xBB}));
}

TEST_F(MemoryTest, EmissionOrderAndWrap) {
    // The three bytes from 0xFFFF wrap to 0x0000 and 0x0001 instead of running past the 16-bit
    // space, and ByteCount still counts all three.
    Statement(0xFFFF, {0xA9, 0x01, 0x02});
    EXPECT_EQ(At(run, 0xFFFF), Used(0xA9));
    EXPECT_EQ(At(run, 0x0000), Used(0x01));
    EXPECT_EQ(At(run, 0x0001), Used(0x02));
    EXPECT_EQ(run.ByteCount, 3);

    run.LocationCounter = 0x1000;
    run.ByteCount = 0;
    // EmitW and EmitL store the low byte first. Emit(0x42) stores one byte, while Emit(0xCB42)
    // stores two with the high byte first (CB then 42), which gives nine bytes in all.
    run.EmitW(0x1234);
    run.EmitL(0x12345678);
    run.Emit(0x42);
    run.Emit(0xCB42);
    const int expected[] = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x42, 0xCB, 0x42};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(At(run, 0x1000 + i), Used(expected[i])) << i;
    EXPECT_EQ(run.ByteCount, 9);
}

// The second statement starts at 0x1002, which the first one already used, so Overwrite becomes
// 24. With run.Pass set to 1, writing over the same addresses again leaves Overwrite at 0.
TEST_F(MemoryTest, OverwriteOnlyInPassOne) {
    Statement(0x1000, {1, 2, 3});
    EXPECT_EQ(run.Overwrite, 0);
    Statement(0x1002, {4, 5});
    EXPECT_EQ(run.Overwrite, 24);
    EXPECT_EQ(At(run, 0x1002), Used(0x04));  // the later byte replaces the earlier one
    run.Pass = 1;
    Statement(0x1000, {1, 2, 3});
    EXPECT_EQ(run.Overwrite, 0);
}

// With MemSize 4096 the limit is address 0x1000. A statement starting at 0x0FFF may run on to
// 0x1001 without error. One starting at 0x1000 sets code 25 but still stores its byte.
TEST_F(MemoryTest, MemorySizeLimitUsesTheStatementStart) {
    run.MemSize = 4096;
    Statement(0x0FFF, {1, 2, 3});
    EXPECT_EQ(run.Overwrite, 0);
    Statement(0x1000, {1});
    EXPECT_EQ(run.Overwrite, 25);
    EXPECT_EQ(At(run, 0x1000), Used(0x01));  // stored all the same
}

// In segment 2, emitting advances ByteCount but leaves every address unused at the fill value.
TEST_F(MemoryTest, BssReservesWithoutWriting) {
    run.CurrSegment = 2;
    Statement(0x0200, std::vector<int>(10, 0));
    EXPECT_EQ(run.ByteCount, 10);
    for (int a = 0x200; a < 0x20A; ++a) EXPECT_EQ(At(run, a), Unused(0xFF));
}

TEST_F(MemoryTest, SetMemSizeValues) {
    struct Case {
        int32_t value;
        int result;
        uint16_t size;
    };
    // The values 1 through 16 act as powers of two: 12 gives 4096, 1 gives 2 and 15 gives 32768,
    // while 16 gives 65536, which the 16-bit field holds as 0. The values 0, 65536 and 256 through
    // 65535 are stored as they stand, the first two as 0. Any other value returns 14 and leaves
    // MemSize unchanged.
    const Case cases[] = {
        {12, 0, 4096},  {1, 0, 2},        {15, 0, 32768},     {16, 0, 0},    {0, 0, 0},
        {65536, 0, 0},  {300, 0, 300},    {256, 0, 256},      {40000, 0, 40000}, {65535, 0, 65535},
        {100, 14, 777}, {255, 14, 777},   {17, 14, 777},      {65537, 14, 777},  {-1, 14, 777},
    };
    // MemSize is reset to 777 before each case, so a field that was left alone shows as 777. Every
    // numeric case must also pop its operand, leaving the stack empty.
    for (const Case& c : cases) {
        run.MemSize = 777;
        run.DataStack.Clear();
        run.DataStack.Push(KIND_NUMBER, c.value);
        EXPECT_EQ(qorv::SetMemSize(run, 0), c.result) << c.value;
        EXPECT_EQ(run.MemSize, c.size) << c.value;
        EXPECT_EQ(run.DataStack.Size(), 0);
    }
    run.MemSize = 777;
    run.DataStack.Clear();
    // An undefined operand returns 15 instead of 14, and MemSize keeps its value.
    run.DataStack.Push(KIND_UNDEFINED, 0);
    EXPECT_EQ(qorv::SetMemSize(run, 0), 15);
    EXPECT_EQ(run.MemSize, 777);
}

// The map prints one row per 64 addresses, and only for rows with a used byte. The 17 used bytes
// at 0xC000 give one row, while the bss block at address 0 gives none.
TEST_F(MemoryTest, UsageMapRows) {
    OpenListing();
    Statement(0xC000, std::vector<int>(17, 0xEA));
    run.CurrSegment = 2;
    Statement(0x0000, std::vector<int>(64, 0));  // bss: unused, so no row
    run.PrintUsageMap(65536);
    // One row: 17 used then 47 unused, a blank after each group of 16.
    const std::string title = "Memory Usage Map ('x'=used, '-'=unused)";  // 39 characters: k = 37
    // The 39-character title is centred with 18 dashes on the left and 19 on the right. The row
    // lists 64 marks, with a blank after each group of 16.
    EXPECT_EQ(Listed(), std::string(18, '-') + " " + title + " " + std::string(19, '-') + "\n\n" + "c000 : " +
                              std::string(16, 'x') + " x" + std::string(15, '-') + " " + std::string(16, '-') + " " +
                              std::string(16, '-') + " \n\n");
    // The header lines are not counted, but the four lines after them are: title, blank, row and
    // blank.
    EXPECT_EQ(run.List.LineNumber(), 4);
}

TEST_F(MemoryTest, UsageMapStopsAtTheSize) {
    OpenListing();
    Statement(0x0100, {1});
    Statement(0x0140, {1});
    run.PrintUsageMap(300);  // rows 0, 64, ... 256 are looked at; 0x140 = 320 is not
    auto text = Listed();
    // Row 0x100 (256) starts below the size 300, so it is printed.
    EXPECT_NE(text.find("0100 : x"), std::string::npos);
    EXPECT_EQ(text.find("0140 :"), std::string::npos);
}

// ---- Record formats ----

TEST_F(MemoryTest, SRecordsOfOneByte) {
    // Format 1 writes S1 data records followed by an S5 record holding the number of data records
    // written.
    Statement(0xC000, {0xEA});
    WriteBinary(run, Path("a.s19"), 1, 65536);
    // 04 + C0 + 00 + EA = 1AE -> ~AE = 51; count record 3 + 0 + 1 = 4 -> FB.
    EXPECT_EQ(Read("a.s19"), "S104C000EA51\nS5030001FB\n");
    // Setting StartAddress adds an S9 record that carries that address.
    run.StartAddress = 0xC000;
    WriteBinary(run, Path("b.s19"), 1, 65536);
    // 3 + C0 + 00 = C3 -> 3C.
    EXPECT_EQ(Read("b.s19"), "S104C000EA51\nS5030001FB\nS903C0003C\n");
}

// Intel hex (format 2) ends with a type-01 record whose address field holds the start address.
// With Verbose on, the file name and the start address are also printed to out.
TEST_F(MemoryTest, IntelHexOfOneByte) {
    Statement(0xC000, {0xEA});
    run.StartAddress = 0xC000;
    run.Opt.Verbose = 1;
    WriteBinary(run, Path("a.hex"), 2, 65536);
    // 01 + C0 + 00 + 00 + EA = 1AB -> 100 - AB = 55; end record C0 + 00 + 01 = C1 -> 3F.
    EXPECT_EQ(Read("a.hex"), ":01C00000EA55\n:00C000013F\n");
    EXPECT_EQ(out.str(), "Writing intel-hex file \"" + Path("a.hex") + "\".\nProgram start address is at $c000 (49152).\n");
}

// With no used bytes, each format writes only its count or end record, with a count and address of
// zero.
TEST_F(MemoryTest, RecordFilesWithoutCode) {
    WriteBinary(run, Path("a.s19"), 1, 65536);
    EXPECT_EQ(Read("a.s19"), "S5030000FC\n");
    WriteBinary(run, Path("a.hex"), 2, 65536);
    EXPECT_EQ(Read("a.hex"), ":00000001FF\n");
}

// With a zero fill and Filler 0, and StartAddress never set, the writers report a start address of
// 0 and the S-record file gains an S9 record for it.
TEST_F(MemoryTest, ZeroFillGivesStartAddressZero) {
    ASSERT_EQ(run.Memory.Startup(0), NoError);
    run.Opt.Filler = 0;
    run.Opt.Verbose = 1;
    WriteBinary(run, Path("a.hex"), 2, 65536);
    EXPECT_EQ(Read("a.hex"), ":00000001FF\n");
    EXPECT_NE(out.str().find("Program start address is at $0000 (0).\n"), std::string::npos);
    WriteBinary(run, Path("a.s19"), 1, 65536);
    EXPECT_EQ(Read("a.s19"), "S5030000FC\nS9030000FC\n");
}

// Each record's bytes after the type sum to FF (S-records) or 00 (Intel hex) with the checksum.
unsigned RecordSum(const std::string& line, size_t from) {
    // Adds each two-digit hex pair from `from` to the end of the line and keeps the low byte. A
    // lone last character is skipped by the i + 1 bound.
    unsigned sum = 0;
    for (size_t i = from; i + 1 < line.size(); i += 2) sum += std::stoul(line.substr(i, 2), nullptr, 16);
    return sum & 0xFF;
}

TEST_F(MemoryTest, RecordsStopAtThirtyTwoByteBoundaries) {
    std::vector<int> bytes;
    for (int i = 0; i < 40; ++i) bytes.push_back(i);
    // The 40 bytes from 0x101E cross two multiples of 32, at 0x1020 and 0x1040, so the data is
    // split into three records.
    Statement(0x101E, bytes);
    WriteBinary(run, Path("a.s19"), 1, 65536);
    WriteBinary(run, Path("a.hex"), 2, 65536);
    std::istringstream s(Read("a.s19")), h(Read("a.hex"));
    std::vector<std::string> srec, hex;
    for (std::string l; std::getline(s, l);) srec.push_back(l);
    for (std::string l; std::getline(h, l);) hex.push_back(l);
    ASSERT_EQ(srec.size(), 4u);
    ASSERT_EQ(hex.size(), 4u);
    // 2 bytes at $101E, 32 at $1020, 6 at $1040; S-record counts add 3.
    EXPECT_EQ(srec[0].substr(0, 8), "S105101E");
    EXPECT_EQ(srec[1].substr(0, 8), "S1231020");
    EXPECT_EQ(srec[2].substr(0, 8), "S1091040");
    EXPECT_EQ(srec[3], "S5030003F9");  // 3 + 0 + 3 = 6 -> F9
    EXPECT_EQ(hex[0].substr(0, 9), ":02101E00");
    EXPECT_EQ(hex[1].substr(0, 9), ":20102000");
    EXPECT_EQ(hex[2].substr(0, 9), ":06104000");
    EXPECT_EQ(hex[3], ":00000001FF");
    EXPECT_EQ(srec[1].substr(8, 4), "0203");  // data continues with byte 2
    // The length is S1, a count of 23, address 1020, 64 hex digits of data and two checksum
    // digits: 74 characters.
    EXPECT_EQ(srec[1].size(), 2 + 2 + 4 + 64 + 2u);
    // Starting at 2 skips "S1" and starting at 1 skips ":", so the sum covers the count, address,
    // data and checksum.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(RecordSum(srec[i], 2), 0xFFu) << srec[i];
        EXPECT_EQ(RecordSum(hex[i], 1), 0x00u) << hex[i];
    }
}

TEST_F(MemoryTest, RecordCountAndEndCount) {
    // The one-byte statements at even addresses leave gaps between them, so each becomes its own
    // record. That makes 253 records, 0xFD in the S5 count field.
    for (int i = 0; i < 253; ++i) Statement(static_cast<uint16_t>(i * 2), {0});
    Statement(0x8000, {1});  // beyond the end count: not written
    // An end count of 0x8000 leaves out address 0x8000 itself.
    WriteBinary(run, Path("a.s19"), 1, 0x8000);
    const std::string text = Read("a.s19");
    // 3 + 00 + FD = 100 -> low byte 00 -> FF.
    EXPECT_EQ(text.substr(text.size() - 11), "S50300FDFF\n");
    EXPECT_EQ(text.find("S1048000"), std::string::npos);
}

// ---- Binary format ----

TEST_F(MemoryTest, BinaryHoldsTheUsedRange) {
    // Format 0 writes every byte from the lowest used address to the highest, with unused bytes
    // given the fill value. From 0x1000 through 0x2000 that is 4097 bytes.
    run.List.Attach(list);
    Statement(0x1000, {1, 2, 3});
    Statement(0x2000, {4});
    WriteBinary(run, Path("a.bin"), 0, 65536);
    const std::string bytes = Read("a.bin");
    ASSERT_EQ(bytes.size(), 4097u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x01\x02\x03\xFF", 4));
    EXPECT_EQ(bytes.find_first_not_of('\xFF', 3), 4096u);
    EXPECT_EQ(bytes[4096], '\x04');
    // Without Verbose, the report goes only to the listing and ends with a form feed, and out
    // stays empty.
    EXPECT_EQ(Listed(), "Wrote binary from address $1000 through $2000.\nTotal size 4097 bytes.\n\f");
    EXPECT_EQ(out.str(), "");
}

TEST_F(MemoryTest, BinaryReportUnderVerboseWithStart) {
    // With Verbose on, out gets the checking and writing lines plus the same report the listing
    // gets, while the listing copy alone ends with a form feed.
    OpenListing();
    run.Opt.Verbose = 1;
    run.StartAddress = 0xC000;
    Statement(0xC000, {0xEA});
    WriteBinary(run, Path("a.bin"), 0, 65536);
    const std::string report =
        "Wrote binary from address $c000 through $c000.\nTotal size 1 bytes.\n"
        "Program start address is at $c000 (49152).\n";
    EXPECT_EQ(Listed(), report + "\f");
    EXPECT_EQ(out.str(), "Checking binary file boundaries.\nWriting binary file \"" + Path("a.bin") + "\".\n" + report);
    EXPECT_EQ(Read("a.bin"), "\xEA");
}

// When nothing is used, format 0 leaves an existing file untouched and only lists "No code
// generated.".
TEST_F(MemoryTest, BinaryWithoutCodeWritesNoFile) {
    run.List.Attach(list);
    dir.Write("old.bin", "old");
    WriteBinary(run, Path("old.bin"), 0, 65536);
    EXPECT_EQ(Read("old.bin"), "old");
    EXPECT_EQ(Listed(), "No code generated.\n\f");
}

TEST_F(MemoryTest, BinaryReportIsNotWrittenIntoAListingOnStandardOutput) {
    // When the listing is standard output itself, no binary report reaches out.
    run.List.OpenStdout(out);
    Statement(0x1000, {1});
    WriteBinary(run, Path("a.bin"), 0, 65536);
    EXPECT_EQ(out.str(), "");
}

TEST_F(MemoryTest, UnwritableOutput) {
    Statement(0x1000, {1});
    for (int format = 0; format < 3; ++format) {
        // A missing directory and /dev/full both fail for each of the three formats. The same
        // message is printed to out, and the run ends with RunExit status 2.
        for (const std::string& name : {Path("no/such/dir/a.out"), std::string("/dev/full")}) {
            out.str("");
            try {
                WriteBinary(run, name, format, 65536);
                ADD_FAILURE() << "no end for " << name << " format " << format;
            } catch (const RunExit& end) {
                EXPECT_EQ(end.status, 2);
            }
            EXPECT_EQ(out.str(), "Can't create output file " + name + ".\n");
        }
    }
}

}  // namespace
}  // namespace qorv
