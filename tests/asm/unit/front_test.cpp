// Symbol table, scanner and expression evaluation, driven directly on a run's state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "keyword_index.h"
#include "run.h"
#include "scratch.h"

namespace {

using qorv::KIND_NUMBER;
using qorv::KIND_STRING;
using qorv::KIND_UNDEFINED;

class Front : public ::testing::Test {
protected:
    std::ostringstream out, err;
    qorv::Run run{out, err};
    qorv::test::Scratch dir;

    // Puts one source line (its line end added) where the scanner reads.
    void SetLine(const std::string& text) {
        ASSERT_LT(text.size(), sizeof run.Input.LineBuffer - 1);
        std::snprintf(run.Input.LineBuffer, sizeof run.Input.LineBuffer, "%s\n", text.c_str());
        run.Scan.StopLine();
        run.Scan.ReadFrom(run.Input.LineBuffer);
        run.DataStack.Clear();
    }

    // The tokens of one line up to its first end-of-line report.
    std::vector<int> Tokens(const std::string& text, int mode = 0) {
        SetLine(text);
        std::vector<int> tokens;
        for (int t; (t = run.Scan.Scanner(mode)) != qorv::T_NEWLINE && t != qorv::T_NEWLINE2 && tokens.size() < 50;)
            tokens.push_back(t);
        return tokens;
    }

    // The value stack, bottom first; undefined entries show as "?" and strings in quotes.
    std::vector<std::string> Stack() const {
        std::vector<std::string> entries;
        for (int i = 0; i < run.DataStack.Size(); ++i) {
            const qorv::StackEntry& e = run.DataStack[i];
            entries.push_back(e.kind == KIND_NUMBER ? std::to_string(e.value)
                              : e.kind == KIND_STRING ? "'" + e.text + "'"
                                                      : "?");
        }
        return entries;
    }

    // A main file read up to its line `line`, so that references record that line.
    void InMainFile(int line) { dir.OpenAt(run, "main.asm", line); }

    void PushNumbers(std::initializer_list<int32_t> values) {
        for (int32_t v : values) ASSERT_EQ(run.DataStack.Push(KIND_NUMBER, v), 0);
    }
};

// ---- Collation ----

TEST(Collation, RanksLettersDigitsAndPunctuation) {
    // Each name collates before the next one.
    const std::vector<std::string> ordered = {
        "",      "\x01",  " ",     "!",     "/",    "A",     "Abc",   "a",    "abc",   "abc\x01",
        "abc ",  "abcA",  "abca",  "abc0",  "abc:", "abc@",  "abc[",  "abc_", "abc`",  "abc{",
        "abc\x7f", "abc\xff", "B",  "b",     "Zeta", "zeta",  "z0",    "0",    "9",     ":",
        "@",     "_start", "`",    "{",     "~",    "\xff",
    };
    for (size_t i = 0; i + 1 < ordered.size(); ++i) {
        EXPECT_LT(qorv::strcmpxyz(ordered[i], ordered[i + 1]), 0) << i;
        EXPECT_GT(qorv::strcmpxyz(ordered[i + 1], ordered[i]), 0) << i;
    }
    EXPECT_EQ(qorv::strcmpxyz("abc", "abc"), 0);
    // All control characters rank alike.
    EXPECT_EQ(qorv::strcmpxyz("a\x01", "a\x1f"), 0);
}

// ---- Symbol table ----

TEST_F(Front, SearchTreeFindsNamesThatCollateEqual) {
    qorv::SymbolNode* node = nullptr;
    EXPECT_EQ(run.Symbols.SearchTree("a", node), qorv::TreeEmpty);
    EXPECT_EQ(node, nullptr);
    ASSERT_EQ(run.SetIdentifier("beta", 2, qorv::SYM_LABEL, 0), 0);
    ASSERT_EQ(run.SetIdentifier("delta", 4, qorv::SYM_LABEL, 0), 0);

    ASSERT_EQ(run.Symbols.SearchTree("beta", node), qorv::Found);
    EXPECT_EQ(node->name(), "beta");
    EXPECT_EQ(node->value, 2);
    EXPECT_EQ(run.Symbols.SearchTree("Beta", node), qorv::NotFound);  // case-sensitive
    EXPECT_EQ(node, nullptr);
    EXPECT_EQ(run.Symbols.SearchTree("bet", node), qorv::NotFound);
    EXPECT_EQ(run.Symbols.SearchTree("", node), qorv::NotFound);

    // Control characters all rank alike, so these two spellings are one name: the first one stays.
    ASSERT_EQ(run.SetIdentifier("c\x01" "d", 1, qorv::SYM_SET, 0x50), 0);
    ASSERT_EQ(run.SetIdentifier("c\x1f" "d", 2, qorv::SYM_SET, 0x50), 0);
    EXPECT_EQ(run.Symbols.size(), 3u);
    ASSERT_EQ(run.Symbols.SearchTree("c\x10" "d", node), qorv::Found);
    EXPECT_EQ(node->name(), "c\x01" "d");
    EXPECT_EQ(node->value, 2);
}

// Names are compared a word at a time from four characters on: a difference anywhere, in the
// last (overlapping) word too, tells names apart, and control characters still collate equal.
TEST_F(Front, SearchTreeComparesLongerNamesWhole) {
    const std::vector<std::string> names = {"abcd", "abce", "abcdefg", "abcdefh", "bbcdefg", "abcdefgh",
                                            "abcdefgi", "abcdefghij", "abcdefghik", "abcdefghjj",
                                            "Abcdefghijklmnopq", "abcdefghijklmnopq", "abcdefghijklmnopQ"};
    for (size_t i = 0; i < names.size(); ++i) ASSERT_EQ(run.SetIdentifier(names[i], static_cast<int32_t>(i), qorv::SYM_LABEL, 0), 0);
    EXPECT_EQ(run.Symbols.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const qorv::SymbolNode* node = run.Symbols.Find(names[i]);
        ASSERT_NE(node, nullptr) << names[i];
        EXPECT_EQ(node->value, static_cast<int32_t>(i)) << names[i];
    }
    ASSERT_EQ(run.SetIdentifier("ab\x01" "cd", 1, qorv::SYM_SET, 0), 0);
    ASSERT_EQ(run.SetIdentifier("abcdef\x02" "hij", 2, qorv::SYM_SET, 0), 0);
    ASSERT_NE(run.Symbols.Find("ab\x1f" "cd"), nullptr);
    EXPECT_EQ(run.Symbols.Find("ab\x1f" "cd")->value, 1);
    ASSERT_NE(run.Symbols.Find("abcdef\x1e" "hij"), nullptr);
    EXPECT_EQ(run.Symbols.Find("abcdef\x1e" "hij")->value, 2);
    EXPECT_EQ(run.Symbols.Find("abcdef\x1e" "hik"), nullptr);
}

TEST_F(Front, SetIdentifierResults) {
    // Pass 1: a fixed label keeps its first value; set values and references are overwritten.
    EXPECT_EQ(run.SetIdentifier("start", 0x1000, qorv::SYM_LABEL, 5), 0);
    EXPECT_EQ(run.SetIdentifier("start", 0x2000, qorv::SYM_LABEL, 5), qorv::LabelRedefined);
    EXPECT_EQ(run.SetIdentifier("start", 0x2000, qorv::SYM_SET, 0x50), qorv::LabelRedefined);
    EXPECT_EQ(run.Symbols.Find("start")->value, 0x1000);
    EXPECT_EQ(run.SetIdentifier("x", 1, qorv::SYM_SET, 0x50), 0);
    EXPECT_EQ(run.SetIdentifier("x", 2, qorv::SYM_SET, 0x50), 0);
    EXPECT_EQ(run.Symbols.Find("x")->value, 2);
    EXPECT_EQ(run.SetIdentifier("x", 3, qorv::SYM_LABEL, 0x05), 0);  // a set value becomes a label
    EXPECT_EQ(run.Symbols.Find("x")->type, qorv::SYM_LABEL);
    EXPECT_EQ(run.Symbols.Find("x")->flags, 0x05);
    EXPECT_EQ(run.SetIdentifier("x", 4, qorv::SYM_SET, 0x50), qorv::LabelRedefined);
    EXPECT_EQ(run.SetIdentifier("m", 0, qorv::SYM_MACRO, 0), 0);
    EXPECT_EQ(run.SetIdentifier("m", 7, qorv::SYM_LABEL, 0), 0);  // a label replaces a macro
    EXPECT_EQ(run.Symbols.Find("m")->type, qorv::SYM_LABEL);

    // Pass 2: the same value is accepted, a different one is a phase error and is not stored.
    run.Pass = 1;
    EXPECT_EQ(run.SetIdentifier("start", 0x1000, qorv::SYM_LABEL, 5), 0);
    EXPECT_EQ(run.SetIdentifier("start", 0x1003, qorv::SYM_LABEL, 5), qorv::PhaseError);
    EXPECT_EQ(run.Symbols.Find("start")->value, 0x1000);
}

TEST_F(Front, GetIdentifierEntersUnknownNamesWithTheMainFileLine) {
    InMainFile(30);
    dir.OpenAt(run, "inc.asm", 4);  // a reference inside an include records the main line

    int32_t value = -1;
    EXPECT_EQ(run.GetIdentifier("later", value), qorv::SYM_UNDEFINED);
    EXPECT_EQ(run.Symbols.Find("later")->type, qorv::SYM_UNDEFINED);
    EXPECT_EQ(run.Symbols.Find("later")->value, 30);
    while (run.Input.CurrentLine() == 30) ASSERT_EQ(run.Input.ReadLine(), qorv::LineRead);
    EXPECT_EQ(run.GetIdentifier("later", value), qorv::SYM_UNDEFINED);
    EXPECT_EQ(run.Symbols.Find("later")->value, 30);  // the first reference counts

    // In a condition an unknown name reads as a defined 0 and is not entered.
    run.Line.specialIfMode = 1;
    EXPECT_EQ(run.GetIdentifier("FLAG", value), qorv::SYM_LABEL);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(run.Symbols.Find("FLAG"), nullptr);

    run.SetIdentifier("known", -5, qorv::SYM_SET, 0x50);
    EXPECT_EQ(run.GetIdentifier("known", value), qorv::SYM_SET);
    EXPECT_EQ(value, -5);
}

TEST_F(Front, SetValueFromAForwardReferenceIsNoKnownZero) {
    int32_t value = -1;
    run.Line.Label = "scr";
    run.DataStack.Push(KIND_UNDEFINED, 0);
    EXPECT_EQ(qorv::Equate(run, 1), 0);
    EXPECT_EQ(run.GetIdentifier("scr", value), qorv::SYM_UNDEFINED);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(run.Symbols.Find("scr")->type, qorv::SYM_SET);  // defined: not an undefined-name error
    // A later definition with a value ends the wait, whether set or a label.
    run.DataStack.Push(KIND_NUMBER, 5);
    EXPECT_EQ(qorv::Equate(run, 1), 0);
    EXPECT_EQ(run.GetIdentifier("scr", value), qorv::SYM_SET);
    EXPECT_EQ(value, 5);
    run.DataStack.Push(KIND_UNDEFINED, 0);
    EXPECT_EQ(qorv::Equate(run, 1), 0);
    EXPECT_EQ(run.SetIdentifier("scr", 0x1000, qorv::SYM_LABEL, 5), 0);
    EXPECT_EQ(run.GetIdentifier("scr", value), qorv::SYM_LABEL);
    EXPECT_EQ(value, 0x1000);
    // equ keeps its placeholder; pass 2 reports the difference as a phase error.
    run.Line.Label = "k";
    run.DataStack.Push(KIND_UNDEFINED, 0);
    EXPECT_EQ(qorv::Equate(run, 0), 0);
    EXPECT_EQ(run.GetIdentifier("k", value), qorv::SYM_LABEL);
}

TEST_F(Front, HundredThousandNamesInCollationOrder) {
    // Entered in a scrambled order, with capitals and underscores that plain byte order would
    // put elsewhere; the nodes entered first must keep their addresses while the table grows.
    char name[16];
    std::vector<int> order(100000);
    for (int i = 0; i < 100000; ++i) order[i] = static_cast<int>((i * 7919L) % 100000);
    const char* prefixes[] = {"L", "l", "_"};
    for (int i : order) {
        std::snprintf(name, sizeof name, "%sbl%06d", prefixes[i % 3], i);
        ASSERT_EQ(run.SetIdentifier(name, i, qorv::SYM_LABEL, 0), 0);
    }
    const qorv::SymbolNode* first = run.Symbols.Find("Lbl000000");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(run.Symbols.size(), 100000u);
    const auto& sorted = run.Symbols.InOrder();
    ASSERT_EQ(sorted.size(), 100000u);
    for (size_t i = 0; i + 1 < sorted.size(); ++i)
        ASSERT_LT(qorv::strcmpxyz(sorted[i]->name(), sorted[i + 1]->name()), 0) << i;
    EXPECT_EQ(sorted.front(), first);
    EXPECT_EQ(sorted.back()->name(), "_bl099998");
    int32_t value = 0;
    EXPECT_EQ(run.GetIdentifier("lbl054322", value), qorv::SYM_LABEL);
    EXPECT_EQ(value, 54322);
    // A name entered after the walk shows up in the next one.
    EXPECT_EQ(run.GetIdentifier("Later", value), qorv::SYM_UNDEFINED);
    EXPECT_EQ(run.Symbols.InOrder().size(), 100001u);
}

TEST_F(Front, CheckLabelsReportsUndefinedNamesAndWritesTheDebugSymbols) {
    run.Opt.mainFileName = "main.asm";
    auto* debug = new std::ostringstream;
    run.DebugFile.Attach(std::unique_ptr<std::ostream>(debug));
    run.SetIdentifier("big", 70000, qorv::SYM_LABEL, 0x50);
    run.SetIdentifier("lbl", 0x1234, qorv::SYM_LABEL, 0x05);
    run.SetIdentifier("m", 0, qorv::SYM_MACRO, 0);
    run.SetIdentifier("neg", -1, qorv::SYM_SET, 0x50);
    run.SetIdentifier("undef", 3, qorv::SYM_UNDEFINED, 0);
    run.SetIdentifier("Undef", 17, qorv::SYM_UNDEFINED, 0);
    run.CheckLabels();
    EXPECT_EQ(out.str(),
              "File main.asm, Line 17 : Undefined label Undef\n"
              "File main.asm, Line 3 : Undefined label undef\n");
    EXPECT_EQ(run.NumErrors, 2u);
    // Zero ending the file names; big with bit 7 and 4 bytes (70000 = $00011170); lbl in 2 bytes;
    // the macro and the undefined names left out; neg (-1) with 4 bytes; zero ending the symbols.
    const std::string expected("\0"
                               "\3big\xd0\x00\x01\x11\x70"
                               "\3lbl\x05\x12\x34"
                               "\3neg\xd0\xff\xff\xff\xff"
                               "\0",
                               27);
    EXPECT_EQ(debug->str(), expected);
    EXPECT_EQ(run.Symbols.Find("lbl")->flags, 0x05);
    EXPECT_EQ(run.Symbols.Find("big")->flags, 0xD0);
}

TEST_F(Front, DebugSymbolNamesAreCutToTheirLengthByte) {
    auto* debug = new std::ostringstream;
    run.DebugFile.Attach(std::unique_ptr<std::ostream>(debug));
    run.SetIdentifier(std::string(300, 'q'), 1, qorv::SYM_LABEL, 0x50);  // only -D makes such names
    run.CheckLabels();
    EXPECT_EQ(debug->str(), std::string(1, '\0') + '\xff' + std::string(255, 'q') + std::string("\x50\x00\x01", 3) + '\0');
}

// ---- Scanner ----

TEST_F(Front, NumberForms) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"0", 0},           {"1234", 1234},       {"$1f", 31},          {"$FFFF", 65535},
        {"%1010", 10},      {"@17", 15},          {"@", 0},             {"0x1F", 31},
        {"0b101", 5},       {"0b11", 3},          {"00x10", 16},        {"0x", 0},
        {"16#FF", 255},     {"2#1011", 11},       {"36#Z", 35},         {"36#z", 35},
        {"8#777", 511},     {"4294967297", 1},    {"$100000001", 1},    {"2147483648", INT32_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tokens(c.text), std::vector<int>{qorv::T_NUMBER}) << c.text;
        EXPECT_EQ(Stack(), std::vector<std::string>{std::to_string(c.value)}) << c.text;
    }
}

TEST_F(Front, MalformedNumbersAndWhatFollowsANumber) {
    for (const char* text : {"12b", "7x", "1b", "1#0", "37#1", "0#1"})
        EXPECT_EQ(Tokens(text).at(0), qorv::T_BAD_TOKEN) << text;
    // A digit outside the base ends the number and starts the next token.
    EXPECT_EQ(Tokens("2#102"), (std::vector<int>{1, 1}));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"2", "2"}));
    EXPECT_EQ(Tokens("$g"), (std::vector<int>{21, 1}));  // location counter, then the name g
    EXPECT_EQ(Stack(), std::vector<std::string>{"?"});
    EXPECT_EQ(Tokens("$"), std::vector<int>{21});
    EXPECT_EQ(Tokens("$ +3"), (std::vector<int>{21, 28, 1}));
}

TEST_F(Front, PercentIsModuloOnlyAfterAnOperand) {
    run.SetIdentifier("val", 17, qorv::SYM_LABEL, 0);
    EXPECT_EQ(Tokens("#%101"), (std::vector<int>{20, 1}));
    EXPECT_EQ(Stack(), std::vector<std::string>{"5"});
    EXPECT_EQ(Tokens("#%"), (std::vector<int>{20, 1}));
    EXPECT_EQ(Stack(), std::vector<std::string>{"0"});
    EXPECT_EQ(Tokens(" val%3"), (std::vector<int>{1, 22, 1}));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"17", "3"}));
    EXPECT_EQ(Tokens("(1)%2"), (std::vector<int>{25, 1, 26, 22, 1}));
    EXPECT_EQ(Tokens("'a'%2"), (std::vector<int>{2, 22, 1}));
    EXPECT_EQ(Tokens("$%2"), (std::vector<int>{21, 22, 1}));
    EXPECT_EQ(Tokens("1+%11"), (std::vector<int>{1, 28, 1}));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"1", "3"}));
}

TEST_F(Front, OperatorsTakeTheLongestListedPair) {
    EXPECT_EQ(Tokens("! != # & && ( ) + , - / : < << <= = > >= >> ^ | || ~ <> =="),
              (std::vector<int>{18, 19, 20, 23, 24, 25, 26, 28, 29, 30, 31, 32, 34, 35, 36, 37, 38, 39, 40, 41,
                                55, 56, 57, 34, 38, 37, 37}));
    EXPECT_EQ(Tokens("<<="), (std::vector<int>{35, 37}));
    EXPECT_EQ(Tokens(">>="), (std::vector<int>{40, 37}));
}

TEST_F(Front, CommentsAndLineEnds) {
    EXPECT_EQ(Tokens("1 ; 2 3"), std::vector<int>{1});
    EXPECT_EQ(Tokens("* 2 3"), std::vector<int>{});  // an asterisk in column 1 starts a comment
    EXPECT_EQ(Tokens("  *2"), (std::vector<int>{27, 1}));
    EXPECT_EQ(Tokens("\t\t"), std::vector<int>{});

    // The end of a line is reported twice before anything of the next line is read.
    SetLine("1");
    EXPECT_EQ(run.Scan.Scanner(0), 1);
    EXPECT_EQ(run.Scan.Scanner(0), qorv::T_NEWLINE);
    EXPECT_EQ(run.Scan.Scanner(0), qorv::T_NEWLINE);
    // At the end of all input one end of line precedes the end-of-input token, which then repeats.
    EXPECT_EQ(run.Scan.Scanner(0), qorv::T_NEWLINE);
    EXPECT_EQ(run.Scan.Scanner(0), qorv::T_END_OF_INPUT);
    EXPECT_EQ(run.Scan.Scanner(0), qorv::T_END_OF_INPUT);
}

TEST_F(Front, IllegalCharactersAreOneRejectedToken) {
    EXPECT_EQ(Tokens("[\\]`{}\x7f\x80\xff\x01 1"), (std::vector<int>{-1, 1}));
    EXPECT_EQ(Tokens("1\x02\x03"), (std::vector<int>{1, -1}));
}

TEST_F(Front, StringLiterals) {
    EXPECT_EQ(Tokens("'it\"s' \"it's\" '' \"\""), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"'it\"s'", "'it's'", "''", "''"}));
    // No escape for the delimiter: 'a\' is a whole literal, then b, then an open literal.
    EXPECT_EQ(Tokens("'a\\'b'"), (std::vector<int>{2, 1, -2}));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"'a\\'", "?"}));
    EXPECT_EQ(Tokens("'open").at(0), qorv::T_BAD_STRING);
    EXPECT_EQ(Tokens("'" + std::string(250, 'a') + "'"), std::vector<int>{2});
    EXPECT_EQ(run.DataStack[0].text.size(), 250u);
    EXPECT_EQ(Tokens("'" + std::string(251, 'a') + "'").at(0), qorv::T_BAD_STRING);
}

TEST_F(Front, IdentifiersAreCutAfter31Characters) {
    std::string name = "abcdefghijklmnopqrstuvwxyz01234";  // 31 characters
    EXPECT_EQ(Tokens(" " + name + "wxyz", 1), (std::vector<int>{5, 5}));
    EXPECT_STREQ(run.Scan.Identifier(), "wxyz");
    SetLine(" " + name + "wxyz");
    run.Scan.Scanner(1);
    EXPECT_EQ(run.Scan.Identifier(), name);
    EXPECT_FALSE(run.Scan.LabelColumn());
    SetLine("start lda");
    run.Scan.Scanner(1);
    EXPECT_TRUE(run.Scan.LabelColumn());
    EXPECT_EQ(run.Scan.Scanner(1), 5);
    EXPECT_FALSE(run.Scan.LabelColumn());
    EXPECT_EQ(run.DataStack.Size(), 0);  // head mode pushes nothing for names
}

// A name runs on over letters, digits, "_", "." and "?" and ends at any other character, at every
// length and wherever it lies in the line, also where fewer than 32 bytes of the buffer follow it.
TEST_F(Front, NamesEndAtTheFirstOtherCharacter) {
    auto continues = [](int c) { return std::isalnum(c) || c == '_' || c == '.' || c == '?'; };
    for (size_t column : {1u, 190u, 200u, 215u, 220u, 230u}) {
        for (size_t length : {1u, 8u, 15u, 16u, 17u, 30u, 31u, 32u}) {
            for (int c = 1; c < 256; ++c) {
                std::string line = std::string(column, ' ') + std::string(length, 'n') + static_cast<char>(c) + "z\n";
                if (line.size() >= sizeof run.Input.LineBuffer) continue;
                std::memset(run.Input.LineBuffer, 'x', sizeof run.Input.LineBuffer);  // what lies beyond the line
                std::memcpy(run.Input.LineBuffer, line.c_str(), line.size() + 1);
                run.Scan.StopLine();
                run.Scan.ReadFrom(run.Input.LineBuffer);
                ASSERT_EQ(run.Scan.Scanner(1), qorv::T_IDENTIFIER);
                std::string name = line.substr(column, length + (continues(c) ? 2 : 0));
                if (name.size() > 31) name.resize(31);
                ASSERT_EQ(run.Scan.Identifier(), name) << "character " << c << " after " << length << " at " << column;
                ASSERT_STREQ(run.Scan.Rest(), line.c_str() + column + name.size()) << "character " << c;
            }
        }
    }
}

// The scanner's one-load key of a name in its buffer equals the key of the name alone, for
// every character at every position, with and without folding, whatever follows the name.
TEST(KeywordKey, BufferKeyEqualsNameKey) {
    for (bool fold : {false, true}) {
        for (int c = 1; c < 256; ++c) {
            for (size_t length = 1; length <= qorv::MaxKeywordLength; ++length) {
                for (size_t at = 0; at < length; ++at) {
                    char buffer[16];
                    std::memset(buffer, c == 0xFF ? 'Z' : 0xFF, sizeof buffer);  // what follows
                    std::memset(buffer, 'M', length);
                    buffer[at] = static_cast<char>(c);
                    ASSERT_EQ(qorv::BufferKey(buffer, length, fold), qorv::NameKey(buffer, length, fold))
                        << "character " << c << " at " << at << " of " << length << (fold ? " folded" : "");
                }
            }
        }
    }
    EXPECT_EQ(qorv::NameKey("LdA", true), qorv::NameKey("lda", false));
    EXPECT_NE(qorv::NameKey("@[`{", true), qorv::NameKey("`{`{", false));  // only capitals fold
    EXPECT_EQ(qorv::NameKey("memsizexx", false), 0u);  // longer than MaxKeywordLength
}

TEST_F(Front, ScannerKeywords) {
    // Operand words have codes of their own; the structure words are plain names outside structures.
    EXPECT_EQ(Tokens(" a x y hi lo"), (std::vector<int>{42, 53, 54, 49, 51}));
    EXPECT_EQ(Tokens(" align db dd ds dw end label struct", 1), (std::vector<int>{5, 5, 5, 5, 5, 5, 5, 5}));
    EXPECT_EQ(run.DataStack.Size(), 0);
    // Case matters without -i: X is a symbol.
    EXPECT_EQ(Tokens(" $10,X"), (std::vector<int>{1, 29, 1}));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"16", "?"}));
    run.Opt.IgnoreCase = true;
    EXPECT_EQ(Tokens(" $10,X"), (std::vector<int>{1, 29, 53}));
    EXPECT_EQ(Tokens(" HI Lo ALIGN", 1), (std::vector<int>{49, 51, 5}));
    // Only whole words: a keyword with a prefix or more characters is a name.
    EXPECT_EQ(Tokens(" ax xa hix _a x1 alignment", 1), (std::vector<int>{5, 5, 5, 5, 5, 5}));
}

// Skipping a line that is not assembled leaves the scanner where the token loop leaves it: the
// same line end, the same errors, and the same tokens after it.
TEST_F(Front, SkipLineEndsWhereTheTokenLoopEnds) {
    using namespace std::string_literals;
    const std::string longText(250, 'q');  // the longest literal; one more character is too many
    const std::vector<std::string> lines = {
        " lda #$10,x ; ';' \"",
        "foo bar baz\n",
        " db 'a;b', \"c'd\", 5",
        " db 'open ; text",
        " db \"open\0"s,
        "x'" + longText + "'",
        "x'" + longText + "q'",
        "* comment ; 'x",
        "  * 2 ; ",
        " x%101 %11 $ff @7 ",
        " [\\]` ;",
        " " + std::string(40, 'n') + "7 'a",
        " abc\0"s,
        " abc   \0"s,
        "",
    };
    struct Outcome {
        int code, next;
        std::string rest;
        int stack;
        uint32_t errors;
        bool busy;
        bool operator==(const Outcome& o) const {
            return code == o.code && next == o.next && rest == o.rest && stack == o.stack && errors == o.errors &&
                   busy == o.busy;
        }
    };
    // In a structure definition keywords have effects; a full value stack overflows at the first value.
    enum Setting { Plain, InStructure, FullStack };
    auto run_ = [&](const std::string& line, Setting setting, bool fast) {
        // The line end is added unless the text ends in one, or in a zero (a line that lost it).
        EXPECT_LE(line.size() + 2, sizeof run.Input.LineBuffer);
        std::memset(run.Input.LineBuffer, 0, sizeof run.Input.LineBuffer);
        std::memcpy(run.Input.LineBuffer, line.data(), line.size());
        if (line.empty() || (line.back() != '\n' && line.back() != '\0')) run.Input.LineBuffer[line.size()] = '\n';
        run.Scan.StopLine();
        run.Scan.ReadFrom(run.Input.LineBuffer);
        run.DataStack.Clear();
        run.NumErrors = 0;
        run.Structure.SetBusy(setting == InStructure);
        run.Scan.Scanner(1);  // the statement loop has read the first token
        while (setting == FullStack && run.DataStack.Size() < qorv::ValueStack::Capacity)
            run.DataStack.Push(KIND_NUMBER, 0);
        Outcome o{};
        if (fast) {
            o.code = run.Scan.SkipLine();
        } else {
            do {
                o.code = run.Scan.Scanner(1);
                run.DataStack.Clear();
            } while (o.code != qorv::T_NEWLINE && o.code != qorv::T_NEWLINE2 && o.code != qorv::T_END_OF_INPUT);
        }
        o.rest = run.Scan.Rest();
        o.stack = run.DataStack.Size();
        o.errors = run.NumErrors;
        o.busy = run.Structure.Busy();
        o.next = run.Scan.Scanner(1);
        return o;
    };
    for (Setting setting : {Plain, InStructure, FullStack}) {
        for (const std::string& line : lines) {
            const Outcome slow = run_(line, setting, false), fast = run_(line, setting, true);
            EXPECT_TRUE(fast == slow) << "line \"" << line << "\" setting " << setting << ": code "
                                      << fast.code << " vs " << slow.code << ", rest \"" << fast.rest << "\" vs \""
                                      << slow.rest << "\", next " << fast.next << " vs " << slow.next;
        }
    }
    // A structure definition ends at an operand word also in a skipped line.
    EXPECT_EQ(run_(" db hi", InStructure, true).errors, 1u);
    EXPECT_EQ(run_(" db 1", FullStack, true).errors, 1u);
}

TEST_F(Front, StructureMode) {
    run.Scan.Feed(qorv::T_START_STRUCT);
    EXPECT_EQ(run.Scan.Scanner(0), qorv::T_START_STRUCT);
    EXPECT_TRUE(run.Structure.Busy());
    EXPECT_EQ(Tokens(" db count"), (std::vector<int>{44, 5}));
    EXPECT_EQ(Stack(), std::vector<std::string>{"'count'"});  // a name, not a value
    EXPECT_EQ(run.Symbols.Find("count"), nullptr);
    EXPECT_EQ(Tokens(" align ds dd dw label end struct"), (std::vector<int>{43, 46, 45, 47, 50, 48, 52}));
    SetLine(" db 1");
    run.Scan.Scanner(0);
    run.Scan.Scanner(0);
    EXPECT_EQ(run.Scan.Scanner(0), qorv::T_NEWLINE2);

    // An operand word ends the definition with "Invalid mnemonic".
    SetLine(" db hi");
    EXPECT_EQ(run.Scan.Scanner(0), 44);
    EXPECT_EQ(run.Scan.Scanner(0), qorv::T_NEWLINE);
    EXPECT_FALSE(run.Structure.Busy());
    EXPECT_EQ(run.NumErrors, 1u);
    EXPECT_EQ(out.str(), "QV65 : Invalid mnemonic.\n");
}

TEST_F(Front, SymbolsInOperands) {
    run.SetIdentifier("five", 5, qorv::SYM_LABEL, 0);
    run.SetIdentifier("mac", 0, qorv::SYM_MACRO, 0);
    InMainFile(7);
    EXPECT_EQ(Tokens(" five+later+mac"), (std::vector<int>{1, 28, 1, 28, 1}));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"5", "?", "?"}));
    EXPECT_EQ(run.Symbols.Find("later")->value, 7);
    // A name in the label column is never a value.
    EXPECT_EQ(Tokens("five"), std::vector<int>{5});
    EXPECT_EQ(run.DataStack.Size(), 0);

    run.Pass = 1;
    EXPECT_EQ(Tokens(" mac"), std::vector<int>{-1});  // a macro name is no value in pass 2
    EXPECT_EQ(Tokens(" five"), std::vector<int>{1});
}

TEST_F(Front, UnknownNameInPassTwoIsAnInternalError) {
    run.Pass = 1;
    SetLine(" never");
    try {
        run.Scan.Scanner(0);
        FAIL() << "no exit";
    } catch (const qorv::RunExit& e) {
        EXPECT_EQ(e.status, 127);
    }
    EXPECT_EQ(out.str(), "Internal error: undefined label in 2nd pass\n");
}

TEST_F(Front, FullValueStackRejectsTheTokenAndReportsOnce) {
    for (int i = 0; i < 99; ++i) ASSERT_EQ(run.DataStack.Push(KIND_NUMBER, i), 0);
    run.Scan.ReadFrom(run.Input.LineBuffer);
    std::snprintf(run.Input.LineBuffer, sizeof run.Input.LineBuffer, "1,2\n");
    EXPECT_EQ(run.Scan.Scanner(0), 1);  // the 100th value fits
    EXPECT_EQ(run.Scan.Scanner(0), 29);
    EXPECT_EQ(run.Scan.Scanner(0), qorv::T_BAD_TOKEN);
    EXPECT_EQ(run.DataStack.Size(), 100);
    EXPECT_EQ(run.NumErrors, 1u);
    EXPECT_EQ(out.str(), "QV65 : Stack overflow.\n");
    EXPECT_STREQ(run.Scan.Rest(), "");  // nothing more of the line is scanned
}

// ---- Expressions ----

TEST_F(Front, BinaryOperators) {
    struct Case {
        int op;
        int32_t left, right, result;
    } cases[] = {
        {0, 0x0F, 0xF0, 0xFF},   {1, 0xFF, 0x0F, 0xF0},  {2, 0xFF, 0x0F, 0x0F},   {3, 5, 5, 1},
        {3, 5, 6, 0},            {4, 5, 6, 1},           {5, 3, 5, 1},            {5, -1, 0, 1},
        {6, -1, 0, 0},           {7, 5, 5, 1},           {8, 4, 5, 0},            {9, 1, 4, 16},
        {9, 1, 31, INT32_MIN},   {9, 1, 32, 0},          {9, 1, -1, 0},           {9, 5, 65536, 5},
        {10, -8, 1, -4},         {10, -1, 40, -1},       {10, 64, 40, 0},         {10, INT32_MIN, 31, -1},
        {11, INT32_MAX, 1, INT32_MIN}, {12, INT32_MIN, 1, INT32_MAX}, {13, 0x10000, 0x10000, 0},
        {13, -3, 7, -21},        {14, 7, -2, -3},        {14, -7, 2, -3},         {14, INT32_MIN, -1, INT32_MIN},
        {15, 7, -2, 1},          {15, -7, 2, -1},        {15, INT32_MIN, -1, 0},  {16, 0, 7, 1},
        {16, 0, 0, 0},           {17, 2, 0, 0},          {17, 2, -1, 1},
    };
    for (const Case& c : cases) {
        run.DataStack.Clear();
        PushNumbers({99, c.left, c.right});
        EXPECT_EQ(qorv::Binary(run, c.op), 0) << c.op << " " << c.left << " " << c.right;
        EXPECT_EQ(Stack(), (std::vector<std::string>{"99", std::to_string(c.result)}))
            << c.op << " " << c.left << " " << c.right;
    }
}

TEST_F(Front, DivisionByZeroRemovesBothOperands) {
    for (int op : {14, 15}) {
        run.DataStack.Clear();
        PushNumbers({99, 5, 0});
        EXPECT_EQ(qorv::Binary(run, op), 12);
        EXPECT_EQ(Stack(), std::vector<std::string>{"99"});
    }
}

TEST_F(Front, UndefinedValuesPropagate) {
    for (int op : {3, 5, 11, 14, 15, 16}) {
        run.DataStack.Clear();
        PushNumbers({1});
        run.DataStack.Push(KIND_UNDEFINED, 0);
        EXPECT_EQ(qorv::Binary(run, op), 0);
        EXPECT_EQ(Stack(), std::vector<std::string>{"?"}) << op;
        run.DataStack.Push(KIND_NUMBER, 0);  // undefined / 0 is not a division by zero either
        EXPECT_EQ(qorv::Binary(run, op), 0);
        EXPECT_EQ(Stack(), std::vector<std::string>{"?"}) << op;
    }
    for (int op : {0, 1, 2, 3, 4}) {
        EXPECT_EQ(qorv::Unary(run, op), 0);
        EXPECT_EQ(Stack(), std::vector<std::string>{"?"}) << op;
    }
}

TEST_F(Front, UnaryOperators) {
    struct Case {
        int op;
        int32_t value, result;
    } cases[] = {
        {0, 5, -5}, {0, INT32_MIN, INT32_MIN}, {1, 0, 1}, {1, -1, 0}, {2, 0, -1}, {2, 0x0F, -16},
        {3, 0x1234, 0x12}, {3, -1, 255}, {3, 0x123456, 0x34}, {4, 0x1234, 0x34}, {4, -1, 255},
    };
    for (const Case& c : cases) {
        run.DataStack.Clear();
        PushNumbers({c.value});
        EXPECT_EQ(qorv::Unary(run, c.op), 0);
        EXPECT_EQ(Stack(), std::vector<std::string>{std::to_string(c.result)}) << c.op << " " << c.value;
    }
}

TEST_F(Front, CharacterConstants) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"", 0},          {"A", 65},          {"AB", 0x4142},     {"ABCD", 0x41424344},
        {"\\xFF", 255},   {"\\n", 10},        {"\\x", 0},         {"\\xff\\xff", -1},
        {"\\x80\\x00", -32768}, {"\\377", 121}, {"\\\\", '\\'},   {"\\\"", '"'},
    };
    for (const Case& c : cases) {
        run.DataStack.Clear();
        run.DataStack.Push(KIND_STRING, 0, c.text);
        EXPECT_EQ(qorv::MakeNumber(run, 0), 0) << c.text;
        EXPECT_EQ(Stack(), std::vector<std::string>{std::to_string(c.value)}) << c.text;
    }
    for (const char* text : {"ABC", "ABCDE", "\\1\\2\\3"}) {
        run.DataStack.Clear();
        run.DataStack.Push(KIND_STRING, 0, text);
        EXPECT_EQ(qorv::MakeNumber(run, 0), 14) << text;
        EXPECT_EQ(run.DataStack.Size(), 0) << text;
    }
    // A value where the string should be (a malformed statement) is left alone.
    run.DataStack.Clear();
    PushNumbers({3});
    EXPECT_EQ(qorv::MakeNumber(run, 0), 0);
    EXPECT_EQ(Stack(), std::vector<std::string>{"3"});
}

TEST_F(Front, StringEscapes) {
    struct Case {
        const char* text;
        std::string result;
    } cases[] = {
        {"\\a\\b\\e\\f\\n\\r\\t\\v", "\x07\x08\x1b\x0c\x0a\x0d\x09\x0b"},
        {"\\65\\66", "AB"},
        {"\\300", std::string(1, 44)},   // low 8 bits of 300
        {"\\1234", "{4"},                // three digits at most: 123, then '4'
        {"\\0", std::string(1, '\0')},
        {"\\x41\\x4g", "A\x04g"},
        {"\\x414", "A4"},
        {"\\q\\\\\\\"", "q\\\""},
        {"end\\", "end"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(qorv::ConvertString(text), c.result.size()) << c.text;
        EXPECT_EQ(text, c.result) << c.text;
    }
}

TEST_F(Front, ValueStackHoldsAHundredEntries) {
    for (int i = 0; i < 100; ++i) ASSERT_EQ(run.DataStack.Push(KIND_NUMBER, i), 0);
    EXPECT_EQ(run.DataStack.Push(KIND_NUMBER, 100), qorv::StackOverflow);
    EXPECT_EQ(qorv::PushLocation(run, 0), 5);
    EXPECT_EQ(run.DataStack.Size(), 100);
    EXPECT_EQ(run.DataStack[99].value, 99);
    run.DataStack.Clear();
    run.LocationCounter = 0xC000;
    EXPECT_EQ(qorv::PushLocation(run, 0), 0);
    EXPECT_EQ(Stack(), std::vector<std::string>{"49152"});
}

}  // namespace
