// The debug information file: a reader that checks the header and decodes the sections back.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "run.h"
#include "scratch.h"

namespace qorv {
namespace {

struct Symbol {
    int flags;
    int32_t value;
    int size;  // bytes of the value
    bool operator==(const Symbol& o) const { return flags == o.flags && value == o.value && size == o.size; }
};

struct LineRecord {
    int file;
    int line;
    int address;
    bool operator==(const LineRecord& o) const { return file == o.file && line == o.line && address == o.address; }
};

std::ostream& operator<<(std::ostream& s, const LineRecord& r) {
    return s << "{file " << r.file << ", line " << r.line << ", $" << std::hex << r.address << std::dec << "}";
}

// Reads the file as a debugger would.
struct DebugReader {
    std::string data;
    size_t at = 0;
    std::string failure;  // the first problem met
    void Fail(const char* what) {
        if (failure.empty()) failure = what;
    }

    int Byte() {
        if (at >= data.size()) {
            Fail("file ends early");
            return 0;
        }
        return static_cast<unsigned char>(data[at++]);
    }
    int Word() {
        int high = Byte();
        return high << 8 | Byte();
    }

    std::string headerText;
    int flags = 0;
    uint32_t cpu = 0;
    std::vector<std::string> files;
    std::map<std::string, Symbol> symbols;
    std::vector<LineRecord> lines;
    std::vector<std::string> recordKinds;  // "full" or "short", in order

    void Decode() {
        if (data.compare(0, 4, "INFO") != 0) Fail("no INFO");
        at = 4;
        const size_t length = (Byte() - 0x30) * 64 + (Byte() - 0x30);
        if (data.compare(6, 6, std::string(6, '\b')) != 0) Fail("no backspaces");
        if (length < 16 || length > data.size()) {
            Fail("bad header length");
            return;
        }
        // Rotate left by one bit, add the byte: over every header byte before the checksum.
        unsigned sum = 0;
        for (size_t i = 0; i < length - 2; ++i)
            sum = (((sum << 1) | (sum >> 15)) + static_cast<unsigned char>(data[i])) & 0xFFFF;
        at = length - 4;
        flags = Word();
        if (static_cast<unsigned>(Word()) != sum) Fail("checksum");
        headerText = data.substr(12, length - 12 - 4);
        cpu = static_cast<uint32_t>(Word()) << 16;
        cpu |= static_cast<uint32_t>(Word());
        for (int n; (n = Byte()) != 0;) {
            files.push_back(data.substr(at, n));
            at += n;
        }
        for (int n; (n = Byte()) != 0;) {
            std::string name = data.substr(at, n);
            at += n;
            int symbolFlags = Byte();
            int32_t value = (symbolFlags & 0x80) ? static_cast<int32_t>(static_cast<uint32_t>(Word()) << 16 | Word())
                                                 : Word();
            symbols[name] = {symbolFlags, value, (symbolFlags & 0x80) ? 4 : 2};
        }
        LineRecord last{-1, 0, 0};
        for (int b; (b = Byte()) != 0;) {
            if (b & 0x80) {
                last.file = b & 0x7F;
                last.line = Word();
                last.address = Word();
                recordKinds.push_back("full");
            } else {
                last.line += b;
                last.address += Byte();
                recordKinds.push_back("short");
            }
            lines.push_back(last);
        }
        if (at != data.size()) Fail("bytes after the line records");
    }
};

struct DebugFileTest : ::testing::Test {
    test::Scratch dir;
    std::ostringstream out, err;

    void Write(const std::string& name, const std::string& content) { dir.Write(name, content); }
    int Assemble(const std::vector<std::string>& args) { return dir.Assemble(args, out, err); }
    DebugReader Read(const std::string& name) {
        DebugReader reader;
        reader.data = dir.Read(name);
        reader.Decode();
        return reader;
    }
};

TEST_F(DebugFileTest, SectionsDecodeBackToTheSource) {
    Write("main.asm",
          " org $1000\n"              // 1
          "big equ 70000\n"           // 2
          "neg equ -1\n"              // 3
          "m macro\n"                 // 4
          " inx\n"                    // 5
          " iny\n"                    // 6
          " endm\n"                   // 7
          "start lda #1\n"            // 8   $1000 a9 01
          " lda $1234\n"              // 9   $1002 ad 34 12
          "\n"                        // 10
          " nop\n"                    // 11  $1005 ea
          " include \"inc.asm\"\n"    // 12  inc.asm line 1: $1006 60
          " m\n"                      // 13  $1007 e8, $1008 c8: both main.asm line 13
          " org $0ff0\n"              // 14
          " nop\n"                    // 15  $0ff0 ea
          " data\n"                   // 16
          " db 1\n");                 // 17  data segment: no record
    Write("inc.asm", " rts\n");
    ASSERT_EQ(Assemble({"-g", "main.asm"}), 0) << out.str();
    DebugReader r = Read("main.dbg");
    ASSERT_EQ(r.failure, "");

    EXPECT_EQ(r.headerText.substr(0, 62), "This is a Quillmere source-level debug information file [0.60]");
    EXPECT_EQ(r.headerText.substr(62, 2), "\r\n");
    EXPECT_EQ(r.headerText.substr(r.headerText.size() - 4), std::string("\r\n\x1A\0", 4));
    EXPECT_EQ(r.flags, 1);
    EXPECT_EQ(r.cpu, 0x52019660u);
    EXPECT_EQ(r.files, (std::vector<std::string>{"main.asm", "inc.asm"}));

    // 70000 and -1 need 32 bits (bit 7 of the flags); equ gives flags $50, an instruction line
    // in the code segment $05; the macro is not written.
    EXPECT_EQ(r.symbols.at("big"), (Symbol{0xD0, 70000, 4}));
    EXPECT_EQ(r.symbols.at("neg"), (Symbol{0xD0, -1, 4}));
    EXPECT_EQ(r.symbols.at("start"), (Symbol{0x05, 0x1000, 2}));
    EXPECT_EQ(r.symbols.count("m"), 0u);

    EXPECT_EQ(r.lines, (std::vector<LineRecord>{{0, 15, 0x0ff0},
                                                {0, 8, 0x1000},  // line 15 before it: full record
                                                {0, 9, 0x1002},
                                                {0, 11, 0x1005},
                                                {1, 1, 0x1006},
                                                {0, 13, 0x1007}}));  // $1008: same line, no record
    EXPECT_EQ(r.recordKinds, (std::vector<std::string>{"full", "full", "short", "short", "full", "full"}));
}

TEST_F(DebugFileTest, HeaderLengthAndChecksumFollowTheTexts) {
    for (const std::string notice : {"N", "a longer notice of the maker"}) {
        SCOPED_TRACE(notice);
        const std::string name = dir.File("h.dbg");
        auto stream = qorv::DebugInfoFile::CreateBinary(name, "T", 60, 0, notice);
        ASSERT_TRUE(stream);
        stream.reset();
        DebugReader r = Read("h.dbg");
        // "INFO", 2 length characters, 6 backspaces, "T [0.60]\r\n", the notice and "\r\n",
        // Ctrl-Z and zero, 2 flag bytes, 2 checksum bytes.
        const size_t length = 4 + 2 + 6 + 10 + notice.size() + 2 + 2 + 2 + 2;
        EXPECT_EQ(static_cast<size_t>(r.data[4] - 0x30), length / 64);
        EXPECT_EQ(static_cast<size_t>(r.data[5] - 0x30), length % 64);
        EXPECT_EQ(r.data.size(), length);
        EXPECT_EQ(r.failure, "file ends early") << "only the sections are missing, the checksum is right";
        EXPECT_EQ(r.headerText, "T [0.60]\r\n" + notice + "\r\n\x1A" + std::string(1, '\0'));
        EXPECT_EQ(r.flags, 1);
    }
    EXPECT_FALSE(qorv::DebugInfoFile::CreateBinary(dir.File("v.dbg"), "T", 1000, 0, "N")) << "a version above 999";
    EXPECT_TRUE(qorv::DebugInfoFile::CreateBinary(dir.File("v.dbg"), "T", 999, 2, "N"));
    EXPECT_EQ(Read("v.dbg").flags, 3);
    EXPECT_FALSE(qorv::DebugInfoFile::CreateBinary(dir.File("no/such/dir.dbg"), "T", 60, 0, "N"));
}

TEST_F(DebugFileTest, LineRecordsThatCannotBeHeldAreLeftOut) {
    qorv::Run run(out, err);
    auto stream = std::make_unique<std::ostringstream>();
    std::ostringstream* records = stream.get();
    run.DebugFile.Attach(std::move(stream));
    run.DebugFile.StoreDebugInfo(0x1000, 0, 5);
    run.DebugFile.StoreDebugInfo(0x1000, 0, 99);   // the first line stored for an address wins
    run.DebugFile.StoreDebugInfo(0x1002, 0, 6);    // short: (1, 2)
    run.DebugFile.StoreDebugInfo(0x1003, 128, 7);  // file index 128 does not fit a full record
    run.DebugFile.StoreDebugInfo(0x1004, 1, 70000);  // nor does a line above 65535
    run.DebugFile.StoreDebugInfo(0x1005, 0, 8);    // short from the last written record: (2, 3)
    run.DebugFile.StoreDebugInfo(0x1200, 0, 9);    // 507 bytes further: full
    run.DebugFile.StoreDebugInfo(0x1201, 0, 200);  // 191 lines further: full
    run.DebugFile.StoreDebugInfo(0x1202, 0, 201);  // short: (1, 1)
    run.DebugFile.ListDebugInfo();
    EXPECT_EQ(records->str(), std::string("\x80\x00\x05\x10\x00"
                                          "\x01\x02"
                                          "\x02\x03"
                                          "\x80\x00\x09\x12\x00"
                                          "\x80\x00\xC8\x12\x01"
                                          "\x01\x01"
                                          "\x00",
                                          22));
}

TEST_F(DebugFileTest, ShortRecordsReachExactly127LinesAnd255Bytes) {
    qorv::Run run(out, err);
    auto stream = std::make_unique<std::ostringstream>();
    std::ostringstream* records = stream.get();
    run.DebugFile.Attach(std::move(stream));
    run.DebugFile.StoreDebugInfo(0x2000, 0, 1);
    run.DebugFile.StoreDebugInfo(0x20FF, 0, 128);  // 127 lines and 255 bytes on: short (7f, ff)
    run.DebugFile.StoreDebugInfo(0x21FF, 0, 129);  // 256 bytes on: full (line $81)
    run.DebugFile.StoreDebugInfo(0x2200, 0, 257);  // 128 lines on: full (line $101)
    run.DebugFile.ListDebugInfo();
    EXPECT_EQ(records->str(), std::string("\x80\x00\x01\x20\x00"
                                          "\x7F\xFF"
                                          "\x80\x00\x81\x21\xFF"
                                          "\x80\x01\x01\x22\x00"
                                          "\x00",
                                          18));
}

TEST_F(DebugFileTest, ManySourceFiles) {
    // 130 include files: the file-name section holds them all; lines of the last three get
    // no records (indexes 128 to 130), so every record decodes to a real file and line.
    std::string main;
    for (int i = 0; i < 130; ++i) {
        Write("f" + std::to_string(i) + ".asm", " nop\n");
        main += " include \"f" + std::to_string(i) + ".asm\"\n";
    }
    Write("main.asm", main);
    ASSERT_EQ(Assemble({"-g", "main.asm"}), 0) << out.str();
    DebugReader r = Read("main.dbg");
    ASSERT_EQ(r.failure, "");
    ASSERT_EQ(r.files.size(), 131u);
    EXPECT_EQ(r.files[128], "f127.asm");
    ASSERT_EQ(r.lines.size(), 127u);  // files 1 to 127; file i holds the nop at address i - 1
    for (size_t i = 0; i < r.lines.size(); ++i) {
        EXPECT_EQ(r.lines[i], (LineRecord{static_cast<int>(i + 1), 1, static_cast<int>(i)}));
    }
}

}  // namespace
}  // namespace qorv
