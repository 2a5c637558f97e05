// Every opcode of every CPU variant in every operand form, with boundary operands, assembled by
// qorv and checked against the opcode grid below; the forms that 64tass spells the same way are
// also assembled by 64tass, which must produce the same bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run.h"
#include "scratch.h"

namespace fs = std::filesystem;

namespace {

// Operand forms, in the column order of the grid.
enum Column { kImpliedOrA, kImm, kZp, kZpX, kZpY, kAbs, kAbsX, kAbsY, kIndX, kIndY, kInd, kColumns };

// A cell is the opcode in hex, followed by where it is accepted: no mark = every variant,
// c = 65SC02 only, e = either extension set, u = the undocumented set only, n = as u but
// 64tass gives the opcode another name, and a = every variant although only the 65SC02 has it
// in hardware (so 64tass knows it only there).
struct GridRow {
    const char* name;
    const char* peer;  // the 64tass mnemonic; nullptr where the dialects differ
    bool accumulator;  // the first column is the "a" form, not implied
    // Indexed by Column; rows of kImplied and kBranches give only cells[0], so their other cells
    // are null pointers, which the rejection test checks for before reading them.
    const char* cells[kColumns];
};

// clang-format off
constexpr GridRow kGrid[] = {
    // name   peer   a?     impl/a #      zp     zp,x   zp,y   abs    abs,x  abs,y  (zp,x) (zp),y (zp)
    {"adc", "adc", false, {"",    "69",  "65",  "75",  "",    "6D",  "7D",  "79",  "61",  "71",  "72c"}},
    {"and", "and", false, {"",    "29",  "25",  "35",  "",    "2D",  "3D",  "39",  "21",  "31",  "32c"}},
    {"cmp", "cmp", false, {"",    "C9",  "C5",  "D5",  "",    "CD",  "DD",  "D9",  "C1",  "D1",  "D2c"}},
    {"eor", "eor", false, {"",    "49",  "45",  "55",  "",    "4D",  "5D",  "59",  "41",  "51",  "52c"}},
    {"lda", "lda", false, {"",    "A9",  "A5",  "B5",  "",    "AD",  "BD",  "B9",  "A1",  "B1",  "B2c"}},
    {"ora", "ora", false, {"",    "09",  "05",  "15",  "",    "0D",  "1D",  "19",  "01",  "11",  "12c"}},
    {"sbc", "sbc", false, {"",    "E9",  "E5",  "F5",  "",    "ED",  "FD",  "F9",  "E1",  "F1",  "F2c"}},
    {"sta", "sta", false, {"",    "",    "85",  "95",  "",    "8D",  "9D",  "99",  "81",  "91",  "92c"}},
    {"asl", "asl", true,  {"0A",  "",    "06",  "16",  "",    "0E",  "1E",  "",    "",    "",    ""}},
    {"lsr", "lsr", true,  {"4A",  "",    "46",  "56",  "",    "4E",  "5E",  "",    "",    "",    ""}},
    {"rol", "rol", true,  {"2A",  "",    "26",  "36",  "",    "2E",  "3E",  "",    "",    "",    ""}},
    {"ror", "ror", true,  {"6A",  "",    "66",  "76",  "",    "6E",  "7E",  "",    "",    "",    ""}},
    {"dec", "dec", true,  {"3Ae", "",    "C6",  "D6",  "",    "CE",  "DE",  "",    "",    "",    ""}},
    {"inc", "inc", true,  {"1Ae", "",    "E6",  "F6",  "",    "EE",  "FE",  "",    "",    "",    ""}},
    {"ldx", "ldx", false, {"",    "A2",  "A6",  "",    "B6",  "AE",  "",    "BE",  "",    "",    ""}},
    {"ldy", "ldy", false, {"",    "A0",  "A4",  "B4",  "",    "AC",  "BC",  "",    "",    "",    ""}},
    {"stx", "stx", false, {"",    "",    "86",  "",    "96",  "8E",  "",    "",    "",    "",    ""}},
    {"sty", "sty", false, {"",    "",    "84",  "94",  "",    "8C",  "",    "",    "",    "",    ""}},
    {"cpx", "cpx", false, {"",    "E0",  "E4",  "",    "",    "EC",  "",    "",    "",    "",    ""}},
    {"cpy", "cpy", false, {"",    "C0",  "C4",  "",    "",    "CC",  "",    "",    "",    "",    ""}},
    {"bit", "bit", false, {"",    "89a", "24",  "34e", "",    "2C",  "3Ce", "",    "",    "",    ""}},
    {"stz", "stz", false, {"",    "",    "64c", "74c", "",    "9Cc", "9Ec", "",    "",    "",    ""}},
    {"clr", nullptr, false, {"",  "",    "64c", "74c", "",    "9Cc", "9Ec", "",    "",    "",    ""}},
    {"trb", "trb", false, {"",    "",    "14c", "",    "",    "1Cc", "",    "",    "",    "",    ""}},
    {"tsb", "tsb", false, {"",    "",    "04c", "",    "",    "0Cc", "",    "",    "",    "",    ""}},
    {"jmp", "jmp", false, {"",    "",    "",    "",    "",    "4C",  "",    "",    "",    "",    ""}},
    {"jsr", "jsr", false, {"",    "",    "",    "",    "",    "20",  "",    "",    "",    "",    ""}},
    {"aso", "slo", false, {"",    "0Bn", "07u", "17u", "",    "0Fu", "1Fu", "1Bu", "03u", "13u", ""}},
    {"rla", "rla", false, {"",    "2Bn", "27u", "37u", "",    "2Fu", "3Fu", "3Bu", "23u", "33u", ""}},
    {"dcm", "dcp", false, {"",    "",    "C7u", "D7u", "",    "CFu", "DFu", "DBu", "C3u", "D3u", ""}},
    {"ins", "isb", false, {"",    "",    "E7u", "F7u", "",    "EFu", "FFu", "FBu", "E3u", "F3u", ""}},
    {"lse", "sre", false, {"",    "",    "47u", "57u", "",    "4Fu", "5Fu", "5Bu", "43u", "53u", ""}},
    {"rra", "rra", false, {"",    "",    "67u", "77u", "",    "6Fu", "7Fu", "7Bu", "63u", "73u", ""}},
    {"axs", "sax", false, {"",    "",    "87u", "",    "97u", "8Fu", "",    "",    "83u", "",    ""}},
    {"lax", "lax", false, {"",    "",    "A7u", "",    "",    "AFu", "",    "BFu", "A3u", "B3u", ""}},
    {"alr", "asr", false, {"",    "4Bu", "",    "",    "",    "",    "",    "",    "",    "",    ""}},
    {"arr", "arr", false, {"",    "6Bu", "",    "",    "",    "",    "",    "",    "",    "",    ""}},
    {"oal", "lxa", false, {"",    "ABu", "",    "",    "",    "",    "",    "",    "",    "",    ""}},
    {"sax", "sbx", false, {"",    "CBu", "",    "",    "",    "",    "",    "",    "",    "",    ""}},
    {"xaa", "ane", false, {"",    "8Bu", "",    "",    "",    "",    "",    "",    "",    "",    ""}},
};

// Implied instructions and their aliases.
constexpr GridRow kImplied[] = {
    {"brk", "brk", false, {"00"}}, {"clc", "clc", false, {"18"}}, {"cld", "cld", false, {"D8"}},
    {"cli", "cli", false, {"58"}}, {"clv", "clv", false, {"B8"}}, {"dex", "dex", false, {"CA"}},
    {"dey", "dey", false, {"88"}}, {"inx", "inx", false, {"E8"}}, {"iny", "iny", false, {"C8"}},
    {"nop", "nop", false, {"EA"}}, {"pha", "pha", false, {"48"}}, {"php", "php", false, {"08"}},
    {"pla", "pla", false, {"68"}}, {"plp", "plp", false, {"28"}}, {"rti", "rti", false, {"40"}},
    {"rts", "rts", false, {"60"}}, {"sec", "sec", false, {"38"}}, {"sed", "sed", false, {"F8"}},
    {"sei", "sei", false, {"78"}}, {"tax", "tax", false, {"AA"}}, {"tay", "tay", false, {"A8"}},
    {"tsx", "tsx", false, {"BA"}}, {"txa", "txa", false, {"8A"}}, {"txs", "txs", false, {"9A"}},
    {"tya", "tya", false, {"98"}},
    {"stc", nullptr, false, {"38"}}, {"std", nullptr, false, {"F8"}}, {"sti", nullptr, false, {"78"}},
    {"disable", nullptr, false, {"78"}}, {"enable", nullptr, false, {"58"}},
    {"phx", "phx", false, {"DAc"}}, {"phy", "phy", false, {"5Ac"}}, {"plx", "plx", false, {"FAc"}},
    {"ply", "ply", false, {"7Ac"}},
    {"skb", nullptr, false, {"04u"}}, {"skw", nullptr, false, {"0Cu"}},
};

// Relative branches: bra only on the 65SC02 (elsewhere it is assembled as jmp).
constexpr GridRow kBranches[] = {
    {"bcc", "bcc", false, {"90"}}, {"bcs", "bcs", false, {"B0"}}, {"beq", "beq", false, {"F0"}},
    {"bmi", "bmi", false, {"30"}}, {"bne", "bne", false, {"D0"}}, {"bpl", "bpl", false, {"10"}},
    {"bvc", "bvc", false, {"50"}}, {"bvs", "bvs", false, {"70"}}, {"bra", "bra", false, {"80c"}},
};
// clang-format on

struct Item {
    std::string line;      // qorv's statement
    std::string peerLine;  // 64tass's, empty when only the grid decides
    // The bytes expected at this statement's place in the output: the opcode, then the operand
    // with its low byte first.
    std::vector<uint8_t> bytes;
};

// opcode stays -1 for an empty cell; accepted says whether the variant assembles the form, and
// peer whether 64tass is also given it.
struct Cell {
    int opcode = -1;
    bool accepted = false;
    bool peer = false;
};

// Variant 1 takes the u and n cells and variant 2 the c cells; all variants take unmarked and a
// cells, and e cells go to variants 1 and 2. For example, "72c" yields opcode $72, accepted and
// peer on variant 2 and rejected on variants 0 and 1.
Cell Decode(const char* text, int variant) {
    Cell cell;
    if (!*text) return cell;
    cell.opcode = static_cast<int>(std::strtol(std::string(text, 2).c_str(), nullptr, 16));
    // In a two-character cell this reads the terminating null, which falls to the default case:
    // accepted by every variant and passed to 64tass.
    char mark = text[2];
    switch (mark) {
        case 'c': cell.accepted = cell.peer = variant == 2; break;
        case 'e': cell.accepted = variant != 0; cell.peer = variant == 2; break;
        case 'u': cell.accepted = cell.peer = variant == 1; break;
        // An n form is never passed to 64tass, because there the opcode goes by another name.
        case 'n': cell.accepted = variant == 1; break;
        case 'a': cell.accepted = true; cell.peer = variant == 2; break;
        default: cell.accepted = cell.peer = true; break;
    }
    return cell;
}

std::string Hex(int32_t value) {
    // Negative values stay decimal with their sign, so -1 gives the operand "#-1", while 255 gives
    // "$FF".
    if (value < 0) return std::to_string(value);
    char text[16];
    std::snprintf(text, sizeof text, "$%X", value);
    return text;
}

// Adds "name operand" for each boundary value; peer values are those 64tass accepts too.
void AddForm(std::vector<Item>& items, const GridRow& row, const Cell& cell, int column) {
    struct Operand {
        int32_t value;
        bool peer;
    };
    // peerLine is set only when the operand value, the cell and the row all allow 64tass;
    // otherwise the statement is checked against the grid alone.
    auto add = [&](const std::string& operand, std::vector<uint8_t> tail, bool peer) {
        Item item;
        item.line = std::string(row.name) + (operand.empty() ? "" : " " + operand);
        if (peer && cell.peer && row.peer) item.peerLine = std::string(row.peer) + (operand.empty() ? "" : " " + operand);
        item.bytes.push_back(static_cast<uint8_t>(cell.opcode));
        item.bytes.insert(item.bytes.end(), tail.begin(), tail.end());
        items.push_back(item);
    };
    auto zeroPage = [&](const char* pattern) {
        // Both ends of the one-byte range, each giving a single operand byte.
        for (int32_t v : {0x00, 0xFF}) {
            char text[32];
            std::snprintf(text, sizeof text, pattern, Hex(v).c_str());
            add(text, {static_cast<uint8_t>(v)}, true);
        }
    };
    auto absolute = [&](const char* pattern, std::vector<Operand> values) {
        for (const Operand& v : values) {
            char text[32];
            std::snprintf(text, sizeof text, pattern, Hex(v.value).c_str());
            // Low byte first: $100 yields 00 01, and -32767, which is $8001 in 16 bits, yields 01
            // 80.
            add(text, {static_cast<uint8_t>(v.value), static_cast<uint8_t>(v.value >> 8)}, v.peer);
        }
    };
    switch (column) {
        case kImpliedOrA: add(row.accumulator ? "a" : "", {}, true); break;
        case kImm:
            // Negative immediates keep only their low byte, so -1 expects $FF and -128 expects
            // $80; neither is passed to 64tass.
            for (Operand v : {Operand{0, true}, Operand{0xFF, true}, Operand{-1, false}, Operand{-128, false}})
                add("#" + Hex(v.value), {static_cast<uint8_t>(v.value)}, v.peer);
            break;
        case kZp: zeroPage("%s"); break;
        case kZpX: zeroPage("%s,x"); break;
        case kZpY: zeroPage("%s,y"); break;
        case kIndX: zeroPage("(%s,x)"); break;
        case kIndY: zeroPage("(%s),y"); break;
        case kInd: zeroPage("(%s)"); break;
        // $100 is the smallest value that needs two bytes; negative addresses wrap to 16 bits
        // (-32768 becomes 00 80) and reach qorv only.
        case kAbs: absolute("%s", {{0x100, true}, {0xFFFF, true}, {-1, false}, {-32767, false}}); break;
        case kAbsX: absolute("%s,x", {{0x100, true}, {0xFFFF, true}, {-32768, false}}); break;
        case kAbsY:
            absolute("%s,y", {{0x100, true}, {0xFFFF, true}, {-32768, false}});
            // Without a zero-page,y form a small address still takes two bytes. 64tass gives
            // lax the zero-page,y opcode $B7 here; the grid keeps lax on $BF.
            if (!*row.cells[kZpY]) {
                bool peer = std::string(row.name) != "lax";
                // Even $FF,y must come out as three bytes here: the opcode, FF, 00.
                absolute("%s,y", {{0x00, peer}, {0xFF, peer}});
            }
            break;
        default: break;
    }
}

// Items come in the order the program emits them, and Compare walks them in that order to find
// each statement's offset.
std::vector<Item> Program(int variant) {
    std::vector<Item> items;
    for (const GridRow& row : kGrid)
        for (int column = 0; column < kColumns; ++column) {
            Cell cell = Decode(row.cells[column], variant);
            // Cells that a variant rejects are exercised by FormsOfOtherVariantsAreRejected
            // instead.
            if (!cell.accepted) continue;
            // jmp and jsr targets lie far from the program, so no jmp becomes a bra
            AddForm(items, row, cell, column);
        }
    for (const GridRow& row : kImplied) {
        Cell cell = Decode(row.cells[0], variant);
        if (cell.accepted) AddForm(items, row, cell, kImpliedOrA);
    }
    // branch offsets -128 and +127: target - (address + 2)
    for (const GridRow& row : kBranches) {
        Cell cell = Decode(row.cells[0], variant);
        if (!cell.accepted) continue;
        // For "*+129" the offset is 129 - 2 = 127 ($7F); for "*-126" it is -126 - 2 = -128 ($80).
        for (auto [operand, offset] : {std::pair<const char*, uint8_t>{"*+129", 0x7F}, {"*-126", 0x80}})
            items.push_back({std::string(row.name) + " " + operand, std::string(row.peer) + " " + operand,
                             {static_cast<uint8_t>(cell.opcode), offset}});
    }
    // jmp (abs) and (abs,x)
    for (int32_t v : {0x0000, 0x1234, 0xFFFF})
        items.push_back({"jmp (" + Hex(v) + ")", "jmp (" + Hex(v) + ")",
                         {0x6C, static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}});
    // Both extension sets accept jmp ($1234,x), as opcode $7C followed by 34 12, but only the
    // 65SC02 run passes it to 64tass.
    if (variant != 0)
        items.push_back({"jmp ($1234,x)", variant == 2 ? "jmp ($1234,x)" : "", {0x7C, 0x34, 0x12}});
    // 65SC02 bit instructions: bit·$10 + $07 / $0F, plus $80 for smb and bbs; 64tass spells them
    // differently, so only the grid decides.
    if (variant == 2)
        for (int bit = 0; bit < 8; ++bit)
            for (int set = 0; set < 2; ++set) {
                std::string b = std::to_string(bit);
                // For example, bit 3 with set = 1 gives base $B0, so smb 3 is $B7 and bbs 3 is
                // $BF; bit 0 with set = 0 gives rmb 0 as $07 and bbr 0 as $0F.
                uint8_t base = static_cast<uint8_t>(set * 0x80 + bit * 0x10);
                const char* rmb = set ? "smb " : "rmb ";
                const char* bbr = set ? "bbs " : "bbr ";
                items.push_back({rmb + b + ",$00", "", {static_cast<uint8_t>(base + 7), 0x00}});
                items.push_back({rmb + b + ",$FF", "", {static_cast<uint8_t>(base + 7), 0xFF}});
                // offset = target - (address + 3)
                items.push_back({bbr + b + ",$FF,*+130", "", {static_cast<uint8_t>(base + 0x0F), 0xFF, 0x7F}});
                // *+130 gives 130 - 3 = 127 ($7F), and *-125 gives -125 - 3 = -128 ($80).
                items.push_back({bbr + b + ",$00,*-125", "", {static_cast<uint8_t>(base + 0x0F), 0x00, 0x80}});
            }
    // lax address,x: the zero-page,y opcode with one byte (as the keyword is documented)
    if (variant == 1) items.push_back({"lax $FF,x", "", {0xB7, 0xFF}});
    return items;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector, which Compare then reports at the first
    // statement.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Reports the first statement whose bytes differ.
void Compare(const std::vector<Item>& items, bool peerOnly, const std::vector<uint8_t>& actual, const char* who) {
    // at is the running byte offset of the current statement within actual.
    size_t at = 0;
    for (const Item& item : items) {
        // The peer source holds only statements with a peerLine, so the others take no bytes in
        // the 64tass output.
        if (peerOnly && item.peerLine.empty()) continue;
        std::vector<uint8_t> got;
        // Copying stops at the end of actual, so a short output shows up as a short byte list at
        // the failing statement instead of a read out of range.
        for (size_t i = 0; i < item.bytes.size() && at + i < actual.size(); ++i) got.push_back(actual[at + i]);
        if (got != item.bytes) {
            std::ostringstream text;
            for (uint8_t b : got) text << std::hex << int(b) << ' ';
            ADD_FAILURE() << who << ": \"" << (peerOnly ? item.peerLine : item.line) << "\" gives " << text.str()
                          << "at offset " << at;
            // Only the first mismatch is reported, and the length check below is then skipped.
            return;
        }
        at += item.bytes.size();
    }
    // Once every statement has matched, extra trailing bytes still fail here.
    EXPECT_EQ(actual.size(), at) << who << ": length of the whole program";
}

// Runs through the shell; any nonzero status, including a command that is not found, counts as no
// 64tass.
bool HavePeer() { return std::system("64tass --version > /dev/null 2>&1") == 0; }

// Both tables are indexed by variant: qorv's option and the matching 64tass CPU option; variant 0
// passes no qorv option.
const char* const kVariantOption[] = {"", "-x1", "-x2"};
const char* const kPeerOption[] = {"", "--m6502", "--m65c02"};

// A grid cell that a variant does not accept is rejected with the error of the variant checks:
// a mnemonic whose every form belongs to another set is a syntax error as a whole; a form that
// only an extension set adds to a common mnemonic is an invalid addressing mode.
TEST(CodegenDifferential, FormsOfOtherVariantsAreRejected) {
    // One sample operand per Column, used to spell each rejected form.
    const char* const operand[kColumns] = {"",         "#$10",    "$10",     "$10,x",   "$10,y", "$1234",
                                           "$1234,x",  "$1234,y", "($10,x)", "($10),y", "($10)"};
    qorv::test::Scratch folder;
    fs::path main = folder.path / "main.asm";
    std::vector<const GridRow*> rows;
    for (const GridRow& row : kGrid) rows.push_back(&row);
    for (const GridRow& row : kImplied) rows.push_back(&row);
    int rejected = 0;
    for (int variant = 0; variant < 3; ++variant) {
        for (const GridRow* row : rows) {
            // wholeMnemonic stays true only when every filled cell is marked c, u or n; an
            // unmarked, e or a cell means some form of the mnemonic is accepted on more than one
            // variant, so its rejected forms expect the addressing-mode error instead.
            bool wholeMnemonic = true;
            for (const char* cell : row->cells)
                if (cell && *cell && (std::strlen(cell) < 3 || cell[2] == 'e' || cell[2] == 'a')) wholeMnemonic = false;
            for (int column = 0; column < kColumns; ++column) {
                const char* text = row->cells[column];
                // The null check is needed for kImplied rows, whose cells after the first are
                // null.
                if (!text || !*text || Decode(text, variant).accepted) continue;
                std::string form = column == kImpliedOrA ? (row->accumulator ? "a" : "") : operand[column];
                std::string line = std::string(row->name) + (form.empty() ? "" : " " + form);
                SCOPED_TRACE(line + " " + kVariantOption[variant]);
                Write(main, " org $2000\n " + line + "\n");
                std::vector<std::string> args{"-q", "-o" + (folder.path / "main.bin").string()};
                if (*kVariantOption[variant]) args.push_back(kVariantOption[variant]);
                args.push_back(main.string());
                std::ostringstream out, err;
                EXPECT_EQ(qorv::RunQorv(args, out, err), 3);
                const char* message = wholeMnemonic ? "Syntax error" : "Invalid addressing mode for instruction";
                // The message is searched for on qorv's stdout, just after the quoted file name
                // and line number 2.
                EXPECT_NE(out.str().find("\",2 : " + std::string(message) + ".\n"), std::string::npos) << out.str();
                ++rejected;
            }
        }
    }
    // Guards against a grid in which no cell is rejected, which would let the loops pass without
    // checking anything.
    EXPECT_GT(rejected, 0);
}

TEST(CodegenDifferential, EveryOpcodeOfEveryVariant) {
    qorv::test::Scratch folder;
    bool peer = HavePeer();
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        std::vector<Item> items = Program(variant);
        // qorv's source sets the origin with org and 64tass's with "* ="; the peer source receives
        // only items that have a peerLine.
        std::string source = " org $2000\n", peerSource = "* = $2000\n";
        for (const Item& item : items) {
            source += " " + item.line + "\n";
            if (!item.peerLine.empty()) peerSource += " " + item.peerLine + "\n";
        }
        fs::path main = folder.path / "main.asm", bin = folder.path / "qorv.bin";
        Write(main, source);
        std::vector<std::string> args{"-q", "-o" + bin.string(), "-l" + (folder.path / "main.lst").string()};
        if (*kVariantOption[variant]) args.push_back(kVariantOption[variant]);
        args.push_back(main.string());
        std::ostringstream out, err;
        // If qorv rejects the program, the assertion ends the test, skipping the remaining
        // variants, and shows qorv's output.
        ASSERT_EQ(qorv::RunQorv(args, out, err), 0) << out.str();
        Compare(items, false, ReadBytes(bin), "qorv");

        // Without 64tass, each variant is still checked against the grid.
        if (!peer) continue;
        fs::path peerMain = folder.path / "peer.asm", peerBin = folder.path / "peer.bin";
        Write(peerMain, peerSource);
        // The 64tass output is compared from offset 0 like qorv's, so it must hold only the
        // assembled bytes; its messages go to peer.log.
        std::string command = "64tass --nostart --quiet " + std::string(kPeerOption[variant]) + " -o " +
                              peerBin.string() + " " + peerMain.string() + " > " +
                              (folder.path / "peer.log").string() + " 2>&1";
        std::string log;
        int status = std::system(command.c_str());
        // The log is read only on failure, so it can be shown with the assertion.
        if (status != 0) {
            std::ifstream in(folder.path / "peer.log");
            log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        ASSERT_EQ(status, 0) << "64tass failed:\n" << log;
        Compare(items, true, ReadBytes(peerBin), "64tass");
    }
    // The skip comes after every variant has been checked against the grid, so the test is
    // reported as skipped even though those checks ran.
    if (!peer) GTEST_SKIP() << "64tass is not installed: checked against the opcode grid only";
}

}  // namespace
