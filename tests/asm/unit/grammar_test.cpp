// The statement grammar: the generated tables, Parser over real scanner tokens, and the
// keyword table.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "65/cpu65.h"
#include "grammar.h"
#include "run.h"

namespace qorv {
namespace {

struct Parse {
    ParseStatus result = Accepted;
    std::string out;    // what Error printed
    std::string trace;  // shifts, reductions and the rejection
    int marker = 0, size = 0;
    std::vector<StackEntry> values;

    std::string LastTrace() const {
        std::string t = trace.substr(0, trace.size() - 1);
        return t.substr(t.rfind('\n') + 1);
    }
};

// Parses one operand field with the given start token, as the statement loop would: the text
// is the line after the mnemonic. Symbols named in defs are defined first (name, value).
Parse RunParser(int start, const std::string& text, std::vector<std::pair<std::string, int>> defs = {},
                bool traced = true) {
    std::ostringstream out, err, trace;
    qorv::Run run(out, err);
    for (auto& [name, value] : defs) run.SetIdentifier(name, value, SYM_LABEL, 0);
    std::string line = " op " + text + "\n";
    std::strncpy(run.Input.LineBuffer, line.c_str(), sizeof run.Input.LineBuffer - 1);
    run.Scan.ReadFrom(run.Input.LineBuffer + 4);
    run.Grammar.Marker = -1;
    run.LocationCounter = 0x1000;
    run.Scan.Feed(start);
    if (traced) run.Grammar.ParseTrace = &trace;
    Parse p;
    p.result = Parser(run);
    p.out = out.str();
    p.trace = trace.str();
    p.marker = run.Grammar.Marker;
    p.size = run.Grammar.SizeFlag;
    for (int i = 0; i < run.DataStack.Size(); ++i) p.values.push_back(run.DataStack[i]);
    return p;
}

const std::string SyntaxError = "QV65 : Syntax error.\n";
const std::string InvalidFormat = "QV65 : Invalid format.\n";
const std::string StackOverflow = "QV65 : Stack overflow.\n";

TEST(GrammarTables, HaveTheOriginalShape) {
    // The LALR(1) automaton of the 89 rules has 157 states; only the state after a string in a
    // byte list reduces by more than one rule: "," and <newline> keep the string (rule 45),
    // anything else makes it a character constant (rule 86).
    EXPECT_EQ(grammar::StateCount, 157);
    EXPECT_EQ(grammar::RuleCount, 89);
    auto reduces = [](int step) { return step < 0 ? -1 - step : -1; };
    int statesWithTwoRules = 0;
    for (int s = 0; s < grammar::StateCount; ++s) {
        const int16_t* row = grammar::Table + s * grammar::RowSize;
        bool two = false;
        for (int t = 0; t < grammar::StepColumns; ++t)
            for (int u = 0; u < t; ++u)
                two |= reduces(row[t]) >= 0 && reduces(row[u]) >= 0 && reduces(row[t]) != reduces(row[u]);
        if (!two) continue;
        ++statesWithTwoRules;
        for (int t = 0; t < grammar::StepColumns; ++t) {
            if (row[t] > 0) continue;
            EXPECT_EQ(reduces(row[t]), t == T_COMMA || t == T_NEWLINE ? 45 : 86) << "token " << t;
        }
    }
    EXPECT_EQ(statesWithTwoRules, 1);
}

TEST(GrammarTables, ActionsRunInTheDocumentedOrder) {
    const Action expected[] = {&Mark,  &SetSize, &StopStruct, &StartStruct,
                               &AddStruct, &PadStruct, &Unary, &Binary,
                               &MakeNumber, &PushLocation};
    ASSERT_EQ(grammar::ActionCount, 10);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(grammar::Actions[i] == expected[i]) << "action " << i;
}

// Each start token with operands it accepts, and the marker the statement leaves.
struct AcceptCase {
    int start;
    const char* text;
    int marker;  // -1: no Mark on this path
} accepted[] = {
    {T_START_ADDRESS, "a", OperandForm::Accumulator},
    {T_START_ADDRESS, "#1", OperandForm::Immediate},
    {T_START_ADDRESS, "#lo ptr", OperandForm::Immediate},
    {T_START_ADDRESS, "#hi ptr", OperandForm::Immediate},
    {T_START_ADDRESS, "(ptr,x)", OperandForm::IndirectX},
    {T_START_ADDRESS, "ptr", OperandForm::Plain},
    {T_START_ADDRESS, "+(1+2)*2", OperandForm::Plain},
    {T_START_ADDRESS, "0+(ptr)", OperandForm::Plain},
    {T_START_ADDRESS, "(ptr),y", OperandForm::IndirectY},
    {T_START_ADDRESS, "(ptr)", OperandForm::Indirect},
    {T_START_ADDRESS, "ptr,x", OperandForm::IndexedX},
    {T_START_ADDRESS, "ptr,y", OperandForm::IndexedY},
    {T_START_ADDRESS, ">ptr,x", OperandForm::IndexedX},
    {T_START_EXPRESSION, "1", OperandCount::OneOperand},
    {T_START_OPTEXPR, "", OperandCount::NoOperand},
    {T_START_OPTEXPR, "2", OperandCount::OneOperand},
    {T_START_CMAP, "", OperandCount::NoOperand},
    {T_START_CMAP, "0", OperandCount::OneOperand},
    {T_START_CMAP, "65,'abc'", OperandCount::TwoOperands},
    {T_START_RMB, "4", OperandCount::OneOperand},
    {T_START_RMB, "3,ptr", OperandCount::TwoOperands},
    {T_START_SMB, "3,ptr", -1},
    {T_START_BBR, "3,ptr,*", -1},
    {T_START_BLANK, "", -1},
    {T_START_BLANK, "; a comment", -1},
    {T_START_TEXT, "\"file.asm\"", -1},
    {T_START_BYTELIST, "1,'x',\"yz\"", -1},
    {T_START_WORDLIST, "1,2,'AB'", -1},
};

// Rejected statements: "Syntax error" at the token the grammar cannot take, "Invalid format"
// for a token the scanner rejected, wherever it stands.
struct RejectCase {
    int start;
    const char* text;
    const char* message;
    const char* last;  // last trace line
} rejected[] = {
    // A leading "(" is always an indirect form, so these are not groupings.
    {T_START_ADDRESS, "(ptr)+1", "Syntax error", "syntax error at +"},
    {T_START_ADDRESS, "(ptr),x", "Syntax error", "syntax error at x"},
    {T_START_ADDRESS, "#<ptr", "Syntax error", "syntax error at <"},
    {T_START_ADDRESS, "", "Syntax error", "syntax error at <newline>"},
    {T_START_ADDRESS, "ptr,", "Syntax error", "syntax error at <newline>"},
    {T_START_ADDRESS, "(ptr,y)", "Syntax error", "syntax error at y"},
    {T_START_ADDRESS, "ptr ptr", "Syntax error", "syntax error at <number>"},
    {T_START_ADDRESS, "a,x", "Syntax error", "syntax error at ,"},
    {T_START_BLANK, "1", "Syntax error", "syntax error at <number>"},
    {T_START_BLANK, "a", "Syntax error", "syntax error at a"},
    {T_START_EXPRESSION, "1+hi 2", "Syntax error", "syntax error at hi"},
    {T_START_EXPRESSION, "--1", "Syntax error", "syntax error at -"},
    {T_START_EXPRESSION, "-~1", "Syntax error", "syntax error at ~"},
    {T_START_EXPRESSION, "(1", "Syntax error", "syntax error at <newline>"},
    {T_START_EXPRESSION, "1 == 1", "Syntax error", "syntax error at ="},
    {T_START_TEXT, "\"a\",\"b\"", "Syntax error", "syntax error at ,"},
    {T_START_TEXT, "1", "Syntax error", "syntax error at <number>"},
    {T_START_SMB, "1", "Syntax error", "syntax error at <newline>"},
    {T_START_BBR, "1,2", "Syntax error", "syntax error at <newline>"},
    {T_START_ADDRESS, "[1]", "Invalid format", "invalid format"},
    {T_START_ADDRESS, "#1 {", "Invalid format", "invalid format"},
    {T_START_BYTELIST, "1,\"open", "Invalid format", "invalid format"},
    {T_START_EXPRESSION, "12b", "Invalid format", "invalid format"},
};

TEST(Parser, AcceptsEachStatementForm) {
    for (const AcceptCase& c : accepted) {
        Parse p = RunParser(c.start, c.text, {{"ptr", 0x20}});
        EXPECT_EQ(p.result, Accepted) << c.text << "\n" << p.out;
        EXPECT_EQ(p.out, "") << c.text;
        EXPECT_EQ(p.marker, c.marker) << c.text;
    }
}

TEST(Parser, RejectsAtTheRightToken) {
    for (const RejectCase& c : rejected) {
        Parse p = RunParser(c.start, c.text, {{"ptr", 0x20}});
        EXPECT_EQ(p.result, Rejected) << c.text;
        EXPECT_EQ(p.out, std::string("QV65 : ") + c.message + ".\n") << c.text;
        EXPECT_EQ(p.LastTrace(), c.last) << c.text;
    }
}

// Without a trace the parser skips chains of renamings (an expression climbing its precedence
// levels); every statement must still end exactly as the traced parse, which makes each
// reduction, ends: also next to a full state stack, where the first reduction overflows.
TEST(Parser, UntracedParseEndsAsTheTracedOne) {
    std::vector<std::pair<int, std::string>> statements;
    for (const AcceptCase& c : accepted) statements.emplace_back(c.start, c.text);
    for (const RejectCase& c : rejected) statements.emplace_back(c.start, c.text);
    for (int n = 44; n <= 49; ++n) {
        const std::string open(n, '('), close(n, ')');
        for (const std::string& text : {open + "1" + close, open + "1", open + "1+2*3" + close, open + "-1",
                                         open + "'A'" + close, open + "1)" + close})
            statements.emplace_back(T_START_EXPRESSION, text);
        statements.emplace_back(T_START_ADDRESS, "(" + open + "1" + close + "),y");
        statements.emplace_back(T_START_BYTELIST, "1,\"s\"," + open + "2" + close + ",'x'");
    }
    // Each precedence level ending a chain of renamings, before each kind of token.
    for (const char* text : {"1+2<<3|4&&5||6", "1*2+3=4!=5", "ptr|2^3&4<5>=6", "lo ptr*2+1,x", "1||2&&3|4^5&6",
                             "ptr%3-1<=2>>1", "!1*-2/~3", "1 2", "1+2 3", "1+", "ptr,x+1"}) {
        statements.emplace_back(T_START_EXPRESSION, text);
        statements.emplace_back(T_START_ADDRESS, text);
        statements.emplace_back(T_START_BYTELIST, text);
    }
    statements.emplace_back(T_START_BYTELIST, "'A'+1,\"bc\",3");
    statements.emplace_back(T_START_CMAP, "65,'abc',1");
    for (auto& [start, text] : statements) {
        Parse traced = RunParser(start, text, {{"ptr", 0x20}});
        Parse untraced = RunParser(start, text, {{"ptr", 0x20}}, false);
        EXPECT_EQ(untraced.result, traced.result) << text;
        EXPECT_EQ(untraced.out, traced.out) << text;
        EXPECT_EQ(untraced.marker, traced.marker) << text;
        EXPECT_EQ(untraced.size, traced.size) << text;
        ASSERT_EQ(untraced.values.size(), traced.values.size()) << text;
        for (size_t i = 0; i < traced.values.size(); ++i) {
            EXPECT_EQ(untraced.values[i].kind, traced.values[i].kind) << text;
            EXPECT_EQ(untraced.values[i].value, traced.values[i].value) << text;
            EXPECT_EQ(untraced.values[i].text, traced.values[i].text) << text;
        }
    }
}

TEST(Parser, StringInAByteListIsAStringOnlyBeforeCommaOrLineEnd) {
    // db 'AB','C'+1,0: a string item, 'C' + 1 = 67 + 1 = 68, and 0.
    Parse p = RunParser(T_START_BYTELIST, "'AB','C'+1,0");
    ASSERT_EQ(p.result, Accepted) << p.out;
    ASSERT_EQ(p.values.size(), 3u);
    EXPECT_EQ(p.values[0].kind, KIND_STRING);
    EXPECT_EQ(p.values[0].text, "AB");
    EXPECT_EQ(p.values[1].kind, KIND_NUMBER);
    EXPECT_EQ(p.values[1].value, 68);
    EXPECT_EQ(p.values[2].value, 0);

    // 'A'+1 alone is the number 65 + 1 = 66.
    p = RunParser(T_START_BYTELIST, "'A'+1");
    ASSERT_EQ(p.result, Accepted) << p.out;
    ASSERT_EQ(p.values.size(), 1u);
    EXPECT_EQ(p.values[0].kind, KIND_NUMBER);
    EXPECT_EQ(p.values[0].value, 66);
    EXPECT_NE(p.trace.find("reduce 86: primary -> <string>"), std::string::npos);

    // In a word list (fcb) a string is always a character constant.
    p = RunParser(T_START_WORDLIST, "'A'");
    ASSERT_EQ(p.result, Accepted) << p.out;
    ASSERT_EQ(p.values.size(), 1u);
    EXPECT_EQ(p.values[0].kind, KIND_NUMBER);
    EXPECT_EQ(p.values[0].value, 65);
}

TEST(Parser, SizePrefixBelongsToItsStatement) {
    EXPECT_EQ(RunParser(T_START_ADDRESS, "<ptr", {{"ptr", 0x20}}).size, -1);
    EXPECT_EQ(RunParser(T_START_ADDRESS, ">ptr", {{"ptr", 0x20}}).size, 1);
    EXPECT_EQ(RunParser(T_START_ADDRESS, "(<ptr),y", {{"ptr", 0x20}}).size, -1);
    EXPECT_EQ(RunParser(T_START_ADDRESS, "ptr", {{"ptr", 0x20}}).size, 0);
    EXPECT_EQ(RunParser(T_START_ADDRESS, "#1").size, 0);
}

TEST(Parser, ActionsRunInnermostFirstAndLeftToRight) {
    // 2+3*4-1 = 13; the reductions show * before + before -.
    Parse p = RunParser(T_START_EXPRESSION, "2+3*4-1");
    ASSERT_EQ(p.result, Accepted);
    ASSERT_EQ(p.values.size(), 1u);
    EXPECT_EQ(p.values[0].value, 13);
    size_t times = p.trace.find("product -> product * unary"), plus = p.trace.find("sum -> sum + product"),
           minus = p.trace.find("sum -> sum - product");
    ASSERT_NE(minus, std::string::npos);
    EXPECT_LT(times, plus);
    EXPECT_LT(plus, minus);
    // hi applies to the whole expression after it: hi $1234+$100 = hi $1334 = $13.
    p = RunParser(T_START_EXPRESSION, "hi $1234+$100");
    ASSERT_EQ(p.values.size(), 1u);
    EXPECT_EQ(p.values[0].value, 0x13);
}

TEST(Parser, ActionErrorStopsTheStatement) {
    Parse p = RunParser(T_START_EXPRESSION, "1/0");
    EXPECT_EQ(p.result, Rejected);
    EXPECT_EQ(p.out, "QV65 : Division by zero.\n");
    // The reduction of 1/0 is a default reduction, made before the ")" that follows is judged,
    // so the division fault is the one reported.
    p = RunParser(T_START_EXPRESSION, "1/0)");
    EXPECT_EQ(p.out, "QV65 : Division by zero.\n");
}

TEST(Parser, FortySevenParenthesesOverflowTheStateStack) {
    // Each "(" of an expression holds one state; the 50-state stack takes 46 of them.
    auto nested = [](int n) { return std::string(n, '(') + "1" + std::string(n, ')'); };
    Parse ok = RunParser(T_START_EXPRESSION, nested(46));
    EXPECT_EQ(ok.result, Accepted) << ok.out;
    ASSERT_EQ(ok.values.size(), 1u);
    EXPECT_EQ(ok.values[0].value, 1);
    Parse deep = RunParser(T_START_EXPRESSION, nested(47));
    EXPECT_EQ(deep.result, Rejected);
    EXPECT_EQ(deep.out, StackOverflow);
    // Far deeper nesting (more than a line holds) ends the same way, once.
    Parse huge = RunParser(T_START_EXPRESSION, std::string(240, '('));
    EXPECT_EQ(huge.out, StackOverflow);
}

TEST(Parser, ValueStackOverflowAbandonsTheStatement) {
    // 101 values in one statement: the value stack reports the overflow and the parse stops
    // there, without a second report and without reading on into the next line.
    std::string items = "1";
    for (int i = 1; i < 101; ++i) items += ",1";
    Parse p = RunParser(T_START_BYTELIST, items);
    EXPECT_EQ(p.result, Rejected);
    EXPECT_EQ(p.out, StackOverflow);
}

TEST(Parser, StructureDefinitionSpansLines) {
    // A structure is one statement over several lines; with no more input the scanner reports
    // the end, and the open definition is a syntax error.
    Parse p = RunParser(T_START_STRUCT, "point");
    EXPECT_EQ(p.result, Rejected);
    EXPECT_NE(p.trace.find("reduce 29: structhead -> <identifier>"), std::string::npos) << p.trace;
    EXPECT_EQ(p.out.substr(p.out.size() - SyntaxError.size()), SyntaxError);
}

TEST(KeywordTable, FindsEveryKindOfRow) {
    std::ostringstream out, err;
    qorv::Run run(out, err);
    const KeywordEntry* lda = run.FindKeyword("lda");
    ASSERT_NE(lda, nullptr);
    EXPECT_EQ(lda->start, T_START_ADDRESS);
    EXPECT_EQ(lda->cycles, 2);
    EXPECT_EQ(lda->argument, 0xA1);
    EXPECT_TRUE(lda->action == &AddressEight);

    const KeywordEntry* first = run.FindKeyword("adc");
    const KeywordEntry* last = run.FindKeyword("xaa");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last - first, 121);  // 122 named rows

    const KeywordEntry* noopt = run.FindKeyword("noopt");
    ASSERT_NE(noopt, nullptr);
    EXPECT_EQ(static_cast<uint16_t>(noopt->argument), 0xFFFF);

    const KeywordEntry* ifRow = run.FindKeyword("if");
    ASSERT_NE(ifRow, nullptr);
    EXPECT_EQ(ifRow->conditional, 1);
    EXPECT_EQ(ifRow->labelRule, 0);

    const KeywordEntry* macro = run.FindKeyword("macro");
    ASSERT_NE(macro, nullptr);
    EXPECT_EQ(macro->start, 0);
    EXPECT_EQ(macro->labelRule, 2);

    const KeywordEntry* assign = run.FindKeyword(nullptr);
    ASSERT_NE(assign, nullptr);
    EXPECT_EQ(assign, last + 1);
    EXPECT_EQ(assign->name, nullptr);
    EXPECT_EQ(assign->start, T_START_EXPRESSION);
    EXPECT_EQ(assign->labelRule, 2);
    EXPECT_EQ(assign->argument, 1);
    EXPECT_TRUE(assign->action == &Equate);

    // Only whole names match: no prefix, no extension, nothing past the longest keyword's length.
    for (const char* missing : {"", "a", "ld", "ldaa", "zzz", "LDA", "Lda", "lda ", "disable1", "includes",
                                "memsizes", "disablexx", "l\xE4" "da"})
        EXPECT_EQ(run.FindKeyword(missing), nullptr) << missing;
}

TEST(KeywordTable, IgnoresCaseOnlyWhenAsked) {
    std::ostringstream out, err;
    qorv::Run run(out, err);
    run.Opt.IgnoreCase = true;
    EXPECT_EQ(run.FindKeyword("LDA"), run.FindKeyword("lda"));
    EXPECT_NE(run.FindKeyword("Disable"), nullptr);
    EXPECT_NE(run.FindKeyword("XAA"), nullptr);
    EXPECT_NE(run.FindKeyword("ADC"), nullptr);
    EXPECT_EQ(run.FindKeyword("MemSize"), run.FindKeyword("memsize"));
    for (const char* missing : {"LDAA", "INCLUDES", "L"}) EXPECT_EQ(run.FindKeyword(missing), nullptr) << missing;
}

}  // namespace
}  // namespace qorv
