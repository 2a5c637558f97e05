// The keyword table: every mnemonic and directive with its grammar start token, label rule,
// conditional flag, base cycle count, action and argument.
#include "cpu65.h"
#include "directives.h"
#include "keyword_index.h"
#include "run.h"

namespace qorv {

namespace {

// Maps each mnemonic and directive name to a KeywordEntry that Row builds, narrowing the start
// token, cycle count and argument into the entry's small fields. Compile-time checks prove that
// the named rows are in strictly ascending order, that they fit a KeywordIndex, and that any
// lookup needs at most two compares. FindKeyword turns a name into a key with NameKey, honouring
// Opt.IgnoreCase, and asks the index for a row; a null name selects the trailing assignment row.
// KeywordRow and KeywordAt convert between an entry and its position, so a recorded statement can
// hold a row number instead of a pointer. ConditionalStarts marks the first letters of the
// conditional keywords in both cases.
constexpr KeywordEntry Row(const char* name, int start, Action action, int argument, int cycles = 0,
                           uint8_t labelRule = LabelAllowed, uint8_t conditional = 0) {
    // The braces fill KeywordEntry in member order, so this order must follow the struct's
    // declaration. Start and cycles are narrowed to a byte and the argument to 16 bits, so every
    // value in the table must stay within those ranges; the opcode arguments, all at most 0xFF,
    // do.
    return {name, static_cast<uint8_t>(start), labelRule, conditional, static_cast<uint8_t>(cycles), action,
            static_cast<int16_t>(argument)};
}

// Short aliases for the grammar start tokens keep the table's columns narrow; they are visible
// only in this file.
constexpr int Address = T_START_ADDRESS, Expression = T_START_EXPRESSION, Blank = T_START_BLANK,
              OptExpr = T_START_OPTEXPR, Text = T_START_TEXT, ByteListStart = T_START_BYTELIST,
              WordListStart = T_START_WORDLIST, Cmap = T_START_CMAP, Struct = T_START_STRUCT,
              Smb = T_START_SMB, Rmb = T_START_RMB, Bbr = T_START_BBR;

// Sorted by name in character-code order (checked below); the row after the last named one is
// the assignment statement, label = expression.
constexpr KeywordEntry LookupTable[] = {
    //  name      start          action                      arg     cycles  label rule  conditional
    Row("adc",    Address,       AddressEight,               0x61,   2),
    Row("align",  OptExpr,       DefSpace,                   0x01,   0, NoLabel),
    Row("alr",    Address,       ImmediateQop,               0x4B,   2),
    Row("and",    Address,       AddressEight,               0x21,   2),
    Row("arr",    Address,       ImmediateQop,               0x6B,   2),
    Row("asl",    Address,       AddressShift,               0x02,   2),
    Row("aso",    Address,       AddressQop8,                0x03,   2),
    Row("axs",    Address,       AddrAxsQop,                 0x83,   2),
    Row("bbr",    Bbr,           BitBranch,                  0x00,   5),
    Row("bbs",    Bbr,           BitBranch,                  0x01,   5),
    Row("bcc",    Expression,    Branch,                     0x90,   3),
    Row("bcs",    Expression,    Branch,                     0xB0,   3),
    Row("beq",    Expression,    Branch,                     0xF0,   3),
    Row("bit",    Address,       AddressBit,                 0x20,   2),
    Row("bmi",    Expression,    Branch,                     0x30,   3),
    Row("bne",    Expression,    Branch,                     0xD0,   3),
    Row("bpl",    Expression,    Branch,                     0x10,   3),
    Row("bra",    Expression,    Jump,                       0x01,   3),
    Row("brk",    Blank,         Method<&Run::Emit>,         0x00,   7),
    Row("bss",    Blank,         Segment,                    BssSegment, 0, NoLabel),
    Row("bvc",    Expression,    Branch,                     0x50,   3),
    Row("bvs",    Expression,    Branch,                     0x70,   3),
    Row("clc",    Blank,         Method<&Run::Emit>,         0x18,   2),
    Row("cld",    Blank,         Method<&Run::Emit>,         0xD8,   2),
    Row("cli",    Blank,         Method<&Run::Emit>,         0x58,   2),
    Row("clr",    Address,       AddressStz,                 0x90,   2),
    Row("clv",    Blank,         Method<&Run::Emit>,         0xB8,   2),
    Row("cmap",   Cmap,          CharMap,                    0x00,   0, NoLabel),
    Row("cmp",    Address,       AddressEight,               0xC1,   2),
    Row("code",   Blank,         Segment,                    CodeSegment, 0, NoLabel),
    Row("cpx",    Address,       AddressThree,               0xE0,   2),
    Row("cpy",    Address,       AddressThree,               0xC0,   2),
    Row("data",   Blank,         Segment,                    DataSegment, 0, NoLabel),
    Row("db",     ByteListStart, ByteList,                   0x00),
    Row("dcm",    Address,       AddressQop7,                0xC3,   2),
    Row("dd",     WordListStart, WordList,                   0x01),
    Row("dec",    Address,       AddressIncdec,              0xC2,   4),
    Row("dex",    Blank,         Method<&Run::Emit>,         0xCA,   2),
    Row("dey",    Blank,         Method<&Run::Emit>,         0x88,   2),
    Row("disable", Blank,         Method<&Run::Emit>,         0x78,   2),
    Row("ds",     Expression,    DefSpace,                   0x00),
    Row("dw",     WordListStart, WordList,                   0x00),
    Row("else",   Blank,         Else,                       0x00,   0, NoLabel, 1),
    Row("enable", Blank,         Method<&Run::Emit>,         0x58,   2),
    Row("end",    OptExpr,       End,                        0x00,   0, NoLabel),
    Row("endif",  Blank,         Endif,                      0x00,   0, NoLabel, 1),
    Row("endm",   Blank,         Return,                     OutsideMacro, 0, NoLabel),
    Row("eor",    Address,       AddressEight,               0x41,   2),
    Row("equ",    Expression,    Equate,                     FixedValue, 0, LabelRequired),
    Row("exitm",  Blank,         PopMacro,                   0x00,   0, NoLabel),
    Row("fcb",    WordListStart, ByteList,                   0x00),
    Row("fcc",    Text,          ByteList,                   0x00),
    Row("fcw",    WordListStart, WordList,                   0x00),
    Row("fdb",    WordListStart, WordList,                   0x00),
    Row("if",     Expression,    PushIf,                     0x00,   0, NoLabel, 1),
    Row("inc",    Address,       AddressIncdec,              0xE2,   4),
    Row("include", Text,          Include,                    0x00,   0, NoLabel),
    Row("ins",    Address,       AddressQop7,                0xE3,   2),
    Row("inx",    Blank,         Method<&Run::Emit>,         0xE8,   2),
    Row("iny",    Blank,         Method<&Run::Emit>,         0xC8,   2),
    Row("jmp",    Address,       Jump,                       0x00,   3),
    Row("jsr",    Expression,    Call,                       0x00,   6),
    Row("lax",    Address,       AddrLaxQop,                 0xA3,   2),
    Row("lda",    Address,       AddressEight,               0xA1,   2),
    Row("ldx",    Address,       AddressLdx,                 0xA2,   2),
    Row("ldy",    Address,       AddressFive,                0xA0,   2),
    Row("list",   Blank,         ListCtl,                    ListOn, 0, NoLabel),
    Row("local",  Blank,         Return,                     OutsideMacro, 0, NoLabel),
    Row("lse",    Address,       AddressQop7,                0x43,   2),
    Row("lsr",    Address,       AddressShift,               0x42,   2),
    Row("macro",  NoGrammarStart, Method<&Run::BuildMacro>,   0x00,   0, LabelRequired),
    Row("memsize", Expression,    SetMemSize,                 0x00,   0, NoLabel),
    Row("nolist", Blank,         ListCtl,                    ListOff, 0, NoLabel),
    Row("noopt",  Blank,         Optimize,                   OptimiseOff, 0, NoLabel),
    Row("nop",    OptExpr,       Nop,                        0xEA,   2),
    Row("oal",    Address,       ImmediateQop,               0xAB,   2),
    Row("opt",    Blank,         Optimize,                   OptimiseOn, 0, NoLabel),
    Row("ora",    Address,       AddressEight,               0x01,   2),
    Row("org",    Expression,    Org,                        0x00),
    Row("page",   OptExpr,       ListCtl,                    PageBreak, 0, NoLabel),
    Row("pha",    Blank,         Method<&Run::Emit>,         0x48,   3),
    Row("php",    Blank,         Method<&Run::Emit>,         0x08,   3),
    Row("phx",    Blank,         EmitSC,                     0xDA,   3),
    Row("phy",    Blank,         EmitSC,                     0x5A,   3),
    Row("pla",    Blank,         Method<&Run::Emit>,         0x68,   4),
    Row("plp",    Blank,         Method<&Run::Emit>,         0x28,   4),
    Row("plx",    Blank,         EmitSC,                     0xFA,   4),
    Row("ply",    Blank,         EmitSC,                     0x7A,   4),
    Row("rla",    Address,       AddressQop8,                0x23,   2),
    Row("rmb",    Rmb,           BitInstr,                   0x00),
    Row("rol",    Address,       AddressShift,               0x22,   2),
    Row("ror",    Address,       AddressShift,               0x62,   2),
    Row("rra",    Address,       AddressQop7,                0x63,   2),
    Row("rti",    Blank,         Method<&Run::Emit>,         0x40,   6),
    Row("rts",    Blank,         Method<&Run::Emit>,         0x60,   6),
    Row("sax",    Address,       ImmediateQop,               0xCB,   2),
    Row("sbc",    Address,       AddressEight,               0xE1,   2),
    Row("sec",    Blank,         Method<&Run::Emit>,         0x38,   2),
    Row("sed",    Blank,         Method<&Run::Emit>,         0xF8,   2),
    Row("sei",    Blank,         Method<&Run::Emit>,         0x78,   2),
    Row("set",    Expression,    Equate,                     SetValue, 0, LabelRequired),
    Row("skb",    Blank,         EmitQop,                    0x04,   2),
    Row("skw",    Blank,         EmitQop,                    0x0C,   3),
    Row("smb",    Smb,           BitInstr,                   0x01,   5),
    Row("sta",    Address,       AddressSeven,               0x81,   2),
    Row("stc",    Blank,         Method<&Run::Emit>,         0x38,   2),
    Row("std",    Blank,         Method<&Run::Emit>,         0xF8,   2),
    Row("sti",    Blank,         Method<&Run::Emit>,         0x78,   2),
    Row("struct", Struct,        EndStruct,                  0x00,   0, NoLabel),
    Row("stx",    Address,       AddressStx,                 0x82,   2),
    Row("sty",    Address,       AddressSty,                 0x80,   2),
    Row("stz",    Address,       AddressStz,                 0x90,   2),
    Row("tax",    Blank,         Method<&Run::Emit>,         0xAA,   2),
    Row("tay",    Blank,         Method<&Run::Emit>,         0xA8,   2),
    Row("title",  Text,          ListCtl,                    ListTitle, 0, NoLabel),
    Row("trb",    Address,       AddressTwo,                 0x10,   4),
    Row("tsb",    Address,       AddressTwo,                 0x00,   4),
    Row("tsx",    Blank,         Method<&Run::Emit>,         0xBA,   2),
    Row("txa",    Blank,         Method<&Run::Emit>,         0x8A,   2),
    Row("txs",    Blank,         Method<&Run::Emit>,         0x9A,   2),
    Row("tya",    Blank,         Method<&Run::Emit>,         0x98,   2),
    Row("xaa",    Address,       ImmediateQop,               0x8B,   2),
    // label = expression
    Row(nullptr,  Expression,    Equate,                     SetValue, 0, LabelRequired),
};

// The final null-named assignment row is left out of the count, so rows 0 to NamedKeywords - 1 are
// named and row NamedKeywords is the assignment statement.
constexpr int NamedKeywords = sizeof LookupTable / sizeof LookupTable[0] - 1;
// Adding or removing a keyword means changing this number: 122 named rows plus the assignment row
// make 123 entries.
static_assert(NamedKeywords == 122, "one row per keyword");

// Walks both names while they agree and stop at the end of a; the first differing bytes decide.
// Comparing them as unsigned char sorts bytes above 127 after ASCII. A prefix sorts first: for
// "end" against "endif", a reaches its terminator while b is at 'i', giving a negative result.
constexpr int CompareNames(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

// Requires each named row to compare strictly greater than the one before it, so a duplicate name,
// which compares equal, fails as surely as a misplaced one.
constexpr bool Sorted() {
    // Starting at 1 and stopping before NamedKeywords compares each adjacent pair of named rows
    // and never touches the null name of the assignment row.
    for (int i = 1; i < NamedKeywords; ++i)
        if (CompareNames(LookupTable[i - 1].name, LookupTable[i].name) >= 0) return false;
    return true;
}
// A keyword inserted out of place stops the build here rather than becoming unreachable at run
// time.
static_assert(Sorted(), "one row per name, in ascending order");

// The index sees the table only through this accessor, which serves both the validity check and
// the construction below.
constexpr auto RowName = [](int row) { return LookupTable[row].name; };
// Checking Valid before constructing Keywords turns a name that does not fit into this readable
// build error.
static_assert(KeywordIndex<9>::Valid(NamedKeywords, RowName), "every keyword fits the index");
// The index is built entirely at compile time from the named rows; the assignment row is not in
// it.
constexpr KeywordIndex<9> Keywords(NamedKeywords, RowName);
// Adding keywords can break this bound even when Valid still holds, and then the build stops here.
static_assert(Keywords.LongestProbe() <= 2, "a keyword costs at most two compares");

// Builds a flag per byte value for the first letter of every conditional keyword: "else", "endif"
// and "if" mark 'e', 'E', 'i' and 'I'.
constexpr ConditionalStartTable MakeConditionalStarts() {
    // Value-initialisation starts every flag at false, so only letters set below are marked.
    ConditionalStartTable table{};
    // Only named rows are visited, so the null name of the assignment row is never read.
    for (int i = 0; i < NamedKeywords; ++i) {
        if (!LookupTable[i].conditional) continue;
        const char c = LookupTable[i].name[0];
        // The cast keeps the index non-negative for a first byte above 127.
        table.flags[static_cast<unsigned char>(c)] = true;
        // The upper-case letter is marked as well, whatever Opt.IgnoreCase says at run time.
        if (c >= 'a' && c <= 'z') table.flags[static_cast<unsigned char>(c - 'a' + 'A')] = true;
    }
    return table;
}

}  // namespace

// Computed once at compile time from the table, so it cannot disagree with the conditional column.
constexpr ConditionalStartTable ConditionalStarts = MakeConditionalStarts();

// Never returns null for a null name; a name that is not a keyword gets null from the key
// overload.
const KeywordEntry* Run::FindKeyword(const char* name) const {
    // A null name means a line with a label but no keyword, which takes the assignment row, label
    // = expression.
    if (name == nullptr) return &LookupTable[NamedKeywords];
    // NameKey folds case only when Opt.IgnoreCase is set, so with it off "LDA" finds nothing.
    return FindKeyword(NameKey(name, Opt.IgnoreCase));
}

// 123 rows must fit, since a recorded statement stores its row as a single byte.
static_assert(NamedKeywords + 1 <= StatementMemo::MaxKeywords, "a recorded statement names its keyword's row in a byte");

// The entry must be an element of LookupTable for this pointer difference to be a row; the
// assignment row gives 122.
int Run::KeywordRow(const KeywordEntry& entry) const { return static_cast<int>(&entry - LookupTable); }

// The row must lie between 0 and NamedKeywords inclusive, as KeywordRow produces.
const KeywordEntry& Run::KeywordAt(int row) const { return LookupTable[row]; }

const KeywordEntry* Run::FindKeyword(uint64_t key) const {
    // Find gives a negative row when the key names no keyword, and that becomes a null result.
    int row = Keywords.Find(key);
    return row >= 0 ? &LookupTable[row] : nullptr;
}

}  // namespace qorv
