// The scanner: cuts the current line into tokens and pushes the values of numbers, strings and
// symbols on the value stack as it returns their tokens.
#include <ostream>
#include <string_view>

#include "keyword_index.h"
#include "run.h"
#include "scanner.h"

namespace qorv {

namespace {

// Character classes: below zero illegal; ClassOperator + n is row n of kOperators below.
enum : int {
    ClassBlank = 0, ClassDigit = 1, ClassLetter = 2, ClassDollar = 3, ClassQuote = 4, ClassDoubleQuote = 5,
    ClassLineEnd = 6, ClassAt = 7, ClassOperator = 10,
};

}  // namespace

// -1, -2 illegal; 0 blank; 1 digit; 2 starts an identifier; 3 "$"; 4, 5 quotes; 6 line end (the
// line feed, and the terminating zero of a line that lost it); 7 "@"; 10 to 28 one class per
// operator character, in the order of kOperators below.
constexpr int8_t TokenScanner::CharClass[256] = {
     6, -1, -1, -1, -1, -1, -1, -1, -1,  0,  6, -1, -1, -1, -1, -1,  // 0_
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 1_
     0, 10,  5, 11,  3, 12, 13,  4, 14, 15, 16, 17, 18, 19,  2, 20,  // 2_
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1, 21, 22, 23, 24, 25,  2,  // 3_
     7,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  // 4_
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, -2, -2, -2, 26,  2,  // 5_
    -2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  // 6_
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, -2, 27, -2, 28, -2,  // 7_
    -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2,  // 8_
    -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2,  // 9_
    -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2,  // A_
    -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2,  // B_
    -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2,  // C_
    -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2,  // D_
    -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2,  // E_
    -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2,  // F_
};

// The digit value of a character in bases up to 36; -1 for every other character.
constexpr int8_t TokenScanner::AsciiToValue[256] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 0_
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 1_
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 2_
     0,  1,  2,  3,  4,  5,  6,  7,  8,  9, -1, -1, -1, -1, -1, -1,  // 3_
    -1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,  // 4_
    25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, -1, -1, -1, -1, -1,  // 5_
    -1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,  // 6_
    25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, -1, -1, -1, -1, -1,  // 7_
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 8_
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 9_
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // A_
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // B_
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // C_
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // D_
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // E_
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // F_
};

namespace {

// The scanner keywords: the terminals from T_A to T_Y.
constexpr int kFirstKeyword = T_A, kKeywordCount = T_Y - T_A + 1;
constexpr auto KeywordName = [](int i) { return T_symbol[kFirstKeyword + i]; };
static_assert(KeywordIndex<6>::Valid(kKeywordCount, KeywordName), "the scanner keywords fit the index");
constexpr KeywordIndex<6> kKeywords(kKeywordCount, KeywordName);
static_assert(kKeywords.LongestProbe() <= 2, "a keyword costs at most two compares");

// "a", "hi", "lo", "x" and "y" are operand words; the other keywords only matter in structures.
constexpr bool IsOperandWord(int code) {
    return code == T_A || code == T_HI || code == T_LO || code == T_X || code == T_Y;
}

// An operator character: its own token, or a two-character token when the next character is
// `next1` (tried first) or `next2`.
struct OperatorRule {
    char character;
    int8_t single;
    char next1;
    int8_t pair1;
    char next2;
    int8_t pair2;
};
constexpr OperatorRule kOperators[19] = {
    {'!', T_NOT, '=', T_NOT_EQUAL, 0, 0},
    {'#', T_HASH, 0, 0, 0, 0},
    {'%', T_PERCENT, 0, 0, 0, 0},
    {'&', T_AMPERSAND, '&', T_LOGICAL_AND, 0, 0},
    {'(', T_LEFT_PAREN, 0, 0, 0, 0},
    {')', T_RIGHT_PAREN, 0, 0, 0, 0},
    {'*', T_STAR, 0, 0, 0, 0},
    {'+', T_PLUS, 0, 0, 0, 0},
    {',', T_COMMA, 0, 0, 0, 0},
    {'-', T_MINUS, 0, 0, 0, 0},
    {'/', T_SLASH, 0, 0, 0, 0},
    {':', T_COLON, 0, 0, 0, 0},
    {';', T_SEMICOLON, 0, 0, 0, 0},
    {'<', T_LESS, '=', T_LESS_EQUAL, '<', T_SHIFT_LEFT},
    {'=', T_EQUAL, 0, 0, 0, 0},
    {'>', T_GREATER, '>', T_SHIFT_RIGHT, '=', T_GREATER_EQUAL},
    {'^', T_CARET, 0, 0, 0, 0},
    {'|', T_BAR, '|', T_LOGICAL_OR, 0, 0},
    {'~', T_TILDE, 0, 0, 0, 0},
};
constexpr bool OperatorsMatchClasses() {
    for (int i = 0; i < 19; ++i)
        if (TokenScanner::CharClass[static_cast<unsigned char>(kOperators[i].character)] != ClassOperator + i) return false;
    return true;
}
static_assert(OperatorsMatchClasses(), "operator class ClassOperator + n is row n");

// Reads the digits of `base` at p; the value wraps at 32 bits.
uint32_t ReadDigits(const char*& p, uint32_t base) {
    uint32_t value = 0;
    for (int d; (d = TokenScanner::AsciiToValue[static_cast<unsigned char>(*p)]) >= 0 && static_cast<uint32_t>(d) < base; ++p)
        value = value * base + static_cast<uint32_t>(d);
    return value;
}

// The characters that continue a name: letters and digits (class 2 includes "_", "." and "?"),
// as a table of flags so that the name loop tests one byte per character.
struct NameCharacters {
    constexpr NameCharacters() {
        for (int c = 0; c < 256; ++c)
            flags[c] = TokenScanner::CharClass[c] == ClassDigit || TokenScanner::CharClass[c] == ClassLetter;
    }
    bool flags[256] = {};
};
constexpr NameCharacters kNameCharacters;
bool IsNameCharacter(char c) { return kNameCharacters.flags[static_cast<unsigned char>(c)]; }

}  // namespace

int TokenScanner::Scanner(int mode) {
    lastToken = NextToken(mode);
    return lastToken;
}

int TokenScanner::EndOfLine() const { return run.Structure.Busy() ? T_NEWLINE2 : T_NEWLINE; }

int TokenScanner::PushToken(int code, EntryKind kind, int32_t value) {
    return Pushed(code, run.DataStack.Push(kind, value));
}

int TokenScanner::PushToken(int code, std::string_view text) {
    return Pushed(code, run.DataStack.Push(KIND_STRING, 0, text));
}

int TokenScanner::Pushed(int code, int error) {
    // A value that no longer fits on the stack is reported here; the parser sees the error count
    // grow and abandons the statement.
    if (error == NoError) return code;
    run.Error(error);
    return T_BAD_TOKEN;
}

int TokenScanner::NextToken(int mode) {
    if (feed != 0) {
        int start = feed;
        feed = 0;
        if (start == T_START_STRUCT) run.Structure.SetBusy(true);
        return start;
    }
    if (*input == 0) {
        if (stateMachine == 1) {
            // The second report of a line end; only the call after it reads on.
            stateMachine = 0;
            return EndOfLine();
        }
        if (run.Input.ReadLine() != LineRead) {
            if (stateMachine == -1) return T_END_OF_INPUT;
            stateMachine = -1;
            return EndOfLine();
        }
        input = run.Input.LineBuffer;
    }
    // The loops run on local pointers: a char store or load may alias the members, so a loop on
    // a member would write it back at every character.
    const char* p = input;
    while (CharClass[static_cast<unsigned char>(*p)] == ClassBlank) ++p;
    input = token = p;
    const int cls = CharClass[static_cast<unsigned char>(*p)];
    switch (cls) {
        case ClassLetter:
            return ScanIdentifier(mode);
        case ClassDigit:
            return ScanNumber();
        case ClassLineEnd:
            return LineEnd();
        case ClassDollar: {
            ++input;
            if (AsciiToValue[static_cast<unsigned char>(*input)] < 0 ||
                AsciiToValue[static_cast<unsigned char>(*input)] >= 16)
                return T_DOLLAR;  // the location counter
            uint32_t value = ReadDigits(input, 16);
            return PushToken(T_NUMBER, KIND_NUMBER, static_cast<int32_t>(value));
        }
        case ClassQuote:
        case ClassDoubleQuote:
            return ScanString();
        case ClassAt: {
            ++input;
            uint32_t value = ReadDigits(input, 8);
            return PushToken(T_NUMBER, KIND_NUMBER, static_cast<int32_t>(value));
        }
        default:
            if (cls < 0) {
                while (CharClass[static_cast<unsigned char>(*p)] < 0) ++p;
                input = p;
                return T_BAD_TOKEN;
            }
            return ScanOperator(cls);
    }
}

int TokenScanner::LineEnd() {
    input = "";
    stateMachine = 1;
    return EndOfLine();
}

// decimal | 0x hex | 0b binary | base#digits
int TokenScanner::ScanNumber() {
    uint32_t value = ReadDigits(input, 10);
    char next = *input;
    if (next == 'x' || next == 'b') {
        if (value != 0) return T_BAD_TOKEN;
        ++input;
        value = ReadDigits(input, next == 'x' ? 16 : 2);
    } else if (next == '#') {
        ++input;
        if (value < 2 || value > 36) return T_BAD_TOKEN;
        value = ReadDigits(input, value);
    }
    return PushToken(T_NUMBER, KIND_NUMBER, static_cast<int32_t>(value));
}

// 'text' | "text": no escape for the delimiter; the consumers interpret backslashes.
int TokenScanner::ScanString() {
    char delimiter = *input++;
    size_t length = 0;
    while (*input != delimiter && *input != '\n' && *input != 0) {
        if (length == 250) return T_BAD_STRING;
        identifier[length++] = *input++;
    }
    identifier[length] = 0;
    if (*input != delimiter) return T_BAD_STRING;
    ++input;
    return PushToken(T_STRING, std::string_view(identifier, length));
}

int TokenScanner::ScanIdentifier(int mode) {
    const char* p = input;
    size_t length = 0;
    char c = *p;
    do {
        identifier[length++] = c;
        c = *++p;
    } while (length < 31 && IsNameCharacter(c));
    identifier[length] = 0;
    input = p;
    const std::string_view name(identifier, length);
    labelColumn = token == run.Input.LineBuffer;

    keywordKey = length <= MaxKeywordLength ? BufferKey(identifier, length, run.Opt.IgnoreCase) : 0;
    if (keywordKey != 0) {
        int keyword = kKeywords.Find(keywordKey);
        if (keyword >= 0) {
            int code = kFirstKeyword + keyword;
            if (!run.Structure.Busy()) return IsOperandWord(code) ? code : T_IDENTIFIER;
            if (!IsOperandWord(code)) return code;
            // An operand word cannot stand in a structure definition; it ends the definition.
            run.Error(InvalidMnemonic);
            run.Structure.SetBusy(false);
            return T_NEWLINE;
        }
    }

    if (mode == 1 || labelColumn) return T_IDENTIFIER;
    if (run.Structure.Busy()) return PushToken(T_IDENTIFIER, name);
    int32_t value;
    int type = run.GetIdentifier(name, value);
    if (type == SYM_UNDEFINED) {
        if (run.Pass != FirstPass) {
            // A set value from a forward reference used above its definition has no value here
            // in either pass: reported, not read as the placeholder 0.
            if (run.Symbols.Find(name)->type == SYM_SET) {
                run.Error(UndefinedLabel);
                return T_BAD_TOKEN;
            }
            // Every name pass 1 saw is defined by now, or the run stopped after pass 1.
            run.Out << "Internal error: undefined label in 2nd pass\n";
            throw RunExit{ExitInternal};
        }
        return PushToken(T_NUMBER, KIND_UNDEFINED, 0);
    }
    if (type == SYM_MACRO) {
        int code = PushToken(T_NUMBER, KIND_UNDEFINED, 0);
        return run.Pass != FirstPass ? T_BAD_TOKEN : code;  // a macro name is no value in pass 2
    }
    return PushToken(T_NUMBER, KIND_NUMBER, value);
}

int TokenScanner::ScanOperator(int cls) {
    const OperatorRule& rule = kOperators[cls - ClassOperator];
    ++input;
    switch (rule.character) {
        case ';':
            return LineEnd();
        case '*':
            if (token == run.Input.LineBuffer) return LineEnd();  // a comment line
            break;
        case '%':
            if (lastToken == T_NUMBER || lastToken == T_STRING || lastToken == T_IDENTIFIER ||
                lastToken == T_DOLLAR || lastToken == T_RIGHT_PAREN)
                return T_PERCENT;
            return PushToken(T_NUMBER, KIND_NUMBER, static_cast<int32_t>(ReadDigits(input, 2)));
    }
    if (rule.next1 != 0 && *input == rule.next1) {
        ++input;
        return rule.pair1;
    }
    if (rule.next2 != 0 && *input == rule.next2) {
        ++input;
        return rule.pair2;
    }
    return rule.single;
}

}  // namespace qorv
