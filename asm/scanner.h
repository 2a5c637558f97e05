// The scanner: cuts the current source line into tokens for the statement loop and the grammar.
// Besides returning a token's code it does three jobs of the evaluator: it converts numbers,
// copies string literals and, in operands, looks names up in the symbol table; each value is
// pushed on the run's value stack when its token is returned. When the line is used up it reads
// the next one itself, so one statement can span several lines (structure definitions).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "values.h"

namespace qorv {

class Run;

class TokenScanner {
public:
    explicit TokenScanner(Run& run) : run(run) {}
    TokenScanner(const TokenScanner&) = delete;
    TokenScanner& operator=(const TokenScanner&) = delete;

    // The next token. Mode 1 (head mode) reads the label and mnemonic fields: names are not
    // looked up; mode 0 (operand mode) reads the operands.
    int Scanner(int mode);
    // The first token of the next statement, for the statement loop once it has seen the last
    // statement's line end: the second report of that line end is dropped, then as Scanner(1)
    // (with no start token fed). A line read in a false block that the loop would skip whole
    // (any but an if, else or endif outside the label column) reads as an empty line: its line
    // end, without a look at its tokens. In pass 2 a line whose statement pass 1 recorded
    // (memo.h) reads as T_RECALLED, unscanned.
    int FirstToken();

    // The text of the last name or string literal read (names are cut after 31 characters).
    const char* Identifier() const { return identifier; }
    // The same text with its length.
    std::string_view Name() const { return std::string_view(identifier, nameLength); }
    // The keyword key of the last name read (keyword_index.h): 0 when it is too long for a keyword.
    uint64_t KeywordKey() const { return keywordKey; }
    // Whether the last name read began in the first column of the line.
    bool LabelColumn() const { return labelColumn; }
    // Whether FirstToken's token began a line it had just read (and no rest of a line).
    bool FreshLine() const { return freshLine; }
    // The unread rest of the current line.
    const char* Rest() const { return input; }

    // Hands the grammar start token to the next Scanner call; 0 withdraws it.
    void Feed(int start) { feed = start; }
    // The state every pass starts from.
    void StartPass() {
        stateMachine = 0;
        feed = 0;
    }
    // Drops the rest of the line; the next call reads the next line (after an error, or a
    // statement that read lines of its own).
    void StopLine() {
        input = "";
        stateMachine = 0;
    }
    // Leaves the line as a parse of its whole operand field leaves it: used up, its end reported.
    void EndStatement() {
        input = "";
        stateMachine = 0;
        lastToken = EndOfLine();
    }
    // Reads the rest of a line that is not assembled as Scanner(1) calls up to its end would,
    // each followed by clearing the value stack, without looking at its tokens: returns the
    // line end's code, or T_END_OF_INPUT when the input ended first. Identifier(), KeywordKey()
    // and LabelColumn() may still tell of a name before the call.
    int SkipLine();
    // Passes over the lines of the main file that follow whose first token is their end (empty,
    // blank and comment lines), as the statement loop would read them, unlisted, to no effect.
    void PassEmptyLines();
    // Drops the rest of the line, which its statement has taken as it stands (a macro call).
    void SkipRest() { input = ""; }
    // Moves the read position to text, which stays valid while it is scanned.
    void ReadFrom(const char* text) { input = text; }

    static const int8_t CharClass[256];     // character class of each code
    static const int8_t AsciiToValue[256];  // digit value in bases up to 36, -1 for other codes

private:
    int FeedToken();
    // Scanner once the line is used up and its end reported twice: the end of the input, or
    // the first token of the next line.
    int NextLine(int mode);
    int InputEnded();  // NextLine once the input has ended
    // Whether the statement loop skips the line at p (in the line buffer or in place) in a
    // false block, whole.
    bool Skipped(const char* p) const;
    // Passes over the lines after a skipped one that are skipped alike.
    void PassSkippedLines();
    // Whether pass 1 recorded the statement of the line just read (memo.h); passes over the
    // records of lines before it.
    bool Recorded();
    int EndOfLine() const;
    int LineEnd();
    int ScanToken(int mode);  // Scanner once a token is known to be due at input
    int PushToken(int code, EntryKind kind, int32_t value);  // a number or an unknown value
    int PushToken(int code, std::string_view text);          // a string: a literal or a field name
    int Pushed(int code, int error);                         // code, or the push's error reported
    int PushFailed(int error);                               // the push's error reported
    // The scanners of the single tokens; p is where the token begins.
    int ScanNumber(const char* p);
    int ScanString(const char* p);
    int ScanIdentifier(const char* p, int mode);
    int StructureKeyword(int code);  // a scanner keyword inside a structure definition
    int NameValue(size_t length);    // a name in an operand: its value pushed
    int ScanOperator(int cls);
    int SkipTokens();  // SkipLine token by token

    Run& run;
    const char* input = "";  // the read position in the current line
    int lastToken = 0;       // the code Scanner returned last
    // StateMachine: 1 after the first of the two reports of a line end; -1 once the input has
    // ended and its last line end was reported; otherwise 0.
    int stateMachine = 0;
    int feed = 0;            // Feed: the start token the next call returns, or 0
    uint64_t keywordKey = 0;
    bool labelColumn = false;
    bool freshLine = false;  // FreshLine
    char identifier[256] = {};
    size_t nameLength = 0;  // of the text in identifier
};

}  // namespace qorv
