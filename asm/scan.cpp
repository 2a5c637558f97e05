// The scanner: cuts the current line into tokens and pushes the values of numbers, strings and
// symbols on the value stack as it returns their tokens.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The scanner keywords: the terminals from T_A to T_Y, in enough slots that each has its own.
constexpr int kFirstKeyword = T_A, kKeywordCount = T_Y - T_A + 1;
constexpr auto KeywordName = [](int i) { return T_symbol[kFirstKeyword + i]; };
static_assert(KeywordIndex<8>::Valid(kKeywordCount, KeywordName), "the scanner keywords fit the index");
constexpr KeywordIndex<8> kKeywords(kKeywordCount, KeywordName);
static_assert(kKeywords.LongestProbe() == 1, "a name costs one compare");

// "a", "hi", "lo", "x" and "y" are operand words; the other keywords only matter in structures.
constexpr bool IsOperandWord(int code) {
    return code == T_A || code == T_HI || code == T_LO || code == T_X || code == T_Y;
}

// The length of the longest scanner keyword, or of the longest operand word: a longer name is
// none, so it is not looked up.
constexpr size_t LongestKeyword(bool operandWordsOnly) {
    size_t longest = 0;
    for (int i = 0; i < kKeywordCount; ++i) {
        if (operandWordsOnly && !IsOperandWord(kFirstKeyword + i)) continue;
        size_t n = 0;
        while (KeywordName(i)[n] != 0) ++n;
        if (n > longest) longest = n;
    }
    return longest;
}
constexpr size_t kLongestKeyword = LongestKeyword(false);
constexpr size_t kLongestOperandWord = LongestKeyword(true);
static_assert(kLongestKeyword <= MaxKeywordLength, "a scanner keyword has a keyword key");

// An operator character: its own token, or a two-character token when the next character is
// `next1` (tried first) or `next2`. `plain` is the token of a character that neither pairs nor
// has a rule of its own (";", "*" and "%" have), and 0 for the others. Eight bytes a row, so
// that a class finds its row with one scaled index.
struct alignas(8) OperatorRule {
    char character;
    int8_t single;
    char next1;
    int8_t pair1;
    char next2;
    int8_t pair2;
    int8_t plain;
};
constexpr OperatorRule kOperators[19] = {
    {'!', T_NOT, '=', T_NOT_EQUAL, 0, 0, 0},
    {'#', T_HASH, 0, 0, 0, 0, T_HASH},
    {'%', T_PERCENT, 0, 0, 0, 0, 0},
    {'&', T_AMPERSAND, '&', T_LOGICAL_AND, 0, 0, 0},
    {'(', T_LEFT_PAREN, 0, 0, 0, 0, T_LEFT_PAREN},
    {')', T_RIGHT_PAREN, 0, 0, 0, 0, T_RIGHT_PAREN},
    {'*', T_STAR, 0, 0, 0, 0, 0},
    {'+', T_PLUS, 0, 0, 0, 0, T_PLUS},
    {',', T_COMMA, 0, 0, 0, 0, T_COMMA},
    {'-', T_MINUS, 0, 0, 0, 0, T_MINUS},
    {'/', T_SLASH, 0, 0, 0, 0, T_SLASH},
    {':', T_COLON, 0, 0, 0, 0, T_COLON},
    {';', T_SEMICOLON, 0, 0, 0, 0, 0},
    {'<', T_LESS, '=', T_LESS_EQUAL, '<', T_SHIFT_LEFT, 0},
    {'=', T_EQUAL, 0, 0, 0, 0, T_EQUAL},
    {'>', T_GREATER, '>', T_SHIFT_RIGHT, '=', T_GREATER_EQUAL, 0},
    {'^', T_CARET, 0, 0, 0, 0, T_CARET},
    {'|', T_BAR, '|', T_LOGICAL_OR, 0, 0, 0},
    {'~', T_TILDE, 0, 0, 0, 0, T_TILDE},
};
constexpr bool OperatorsMatchClasses() {
    for (const OperatorRule& rule : kOperators) {
        if (TokenScanner::CharClass[static_cast<unsigned char>(rule.character)] != ClassOperator + (&rule - kOperators))
            return false;
        const bool special = rule.character == ';' || rule.character == '*' || rule.character == '%';
        if (rule.plain != (rule.next1 == 0 && !special ? rule.single : 0)) return false;
    }
    return true;
}
static_assert(OperatorsMatchClasses(), "operator class ClassOperator + n is row n; plain rows have no pairs");

// Reads the digits of `base` at p; the value wraps at 32 bits. The loop runs on a copy of p,
// which may be a member: the compiler would write that back at every digit.
inline uint32_t ReadDigits(const char*& p, uint32_t base) {
    const char* at = p;
    uint32_t value = 0;
    for (int d; (d = TokenScanner::AsciiToValue[static_cast<unsigned char>(*at)]) >= 0 && static_cast<uint32_t>(d) < base; ++at)
        value = value * base + static_cast<uint32_t>(d);
    p = at;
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
inline bool IsNameCharacter(char c) { return kNameCharacters.flags[static_cast<unsigned char>(c)]; }

// A name is cut after this many characters.
constexpr size_t kMaxName = 31;

#if defined(__SSE2__)
// Bit i is set when byte i of the sixteen is a name character: the same set as kNameCharacters,
// tested for all sixteen at once.
inline unsigned NameMask(__m128i bytes) {
    const auto below = [](__m128i v, char first, int count) {  // first <= v < first + count
        const __m128i shifted = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(0x80 - first)));
        return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(0x80 + count)));
    };
    // Setting 0x20 turns capitals into small letters and no other code into one.
    const __m128i letters = below(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'a', 26);
    const __m128i digits = below(bytes, '0', 10);
    const __m128i others = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('_')),
                                        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.')),
                                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8('?'))));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letters, digits), others)));
}
#endif

}  // namespace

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
    if (error == NoError) return lastToken = code;
    return PushFailed(error);
}

// Out of line, as are the other rare ways: the scanners then need no registers saved for them.
[[gnu::noinline]] int TokenScanner::PushFailed(int error) {
    run.Error(error);
    return lastToken = T_BAD_TOKEN;
}

// Every way out of Scanner stores the code it returns in lastToken itself, so that the scanners
// of the single tokens can end it as tail calls.
int TokenScanner::Scanner(int mode) {
    if (feed != 0) return FeedToken();
    if (*input == 0) {
        if (stateMachine != 1) return NextLine(mode);
        // The second report of a line end; only the call after it reads on.
        stateMachine = 0;
        return lastToken = EndOfLine();
    }
    return ScanToken(mode);
}

// The token at input; a zero there ends the line like a line feed. Built into each of its three
// callers: a token then costs no call of its own.
[[gnu::always_inline]] inline int TokenScanner::ScanToken(int mode) {
    const char* p = input;
    int cls;
    while ((cls = CharClass[static_cast<unsigned char>(*p)]) == ClassBlank) ++p;
    if (cls == ClassLetter) return ScanIdentifier(p, mode);
    if (cls >= ClassOperator) {
        const OperatorRule& rule = kOperators[cls - ClassOperator];
        input = p + 1;
        if (rule.plain != 0) return lastToken = rule.plain;
        return ScanOperator(cls);
    }
    switch (cls) {
        case ClassDigit:
            return ScanNumber(p);
        case ClassLineEnd:
            return LineEnd();
        case ClassDollar: {
            ++p;
            const int digit = AsciiToValue[static_cast<unsigned char>(*p)];
            if (digit < 0 || digit >= 16) {
                input = p;
                return lastToken = T_DOLLAR;  // the location counter
            }
            const uint32_t value = ReadDigits(p, 16);
            input = p;
            return PushToken(T_NUMBER, KIND_NUMBER, static_cast<int32_t>(value));
        }
        case ClassQuote:
        case ClassDoubleQuote:
            return ScanString(p);
        case ClassAt: {
            ++p;
            const uint32_t value = ReadDigits(p, 8);
            input = p;
            return PushToken(T_NUMBER, KIND_NUMBER, static_cast<int32_t>(value));
        }
        default:
            while (CharClass[static_cast<unsigned char>(*p)] < 0) ++p;
            input = p;
            return lastToken = T_BAD_TOKEN;
    }
}

// Once per statement or line: kept out of Scanner, whose frame then stays small.
[[gnu::noinline]] int TokenScanner::FeedToken() {
    const int start = feed;
    feed = 0;
    if (start == T_START_STRUCT) run.Structure.SetBusy(true);
    return lastToken = start;
}

[[gnu::noinline]] int TokenScanner::NextLine(int mode) {
    if (run.Input.ReadLine() != LineRead) return InputEnded();
    input = run.Input.LineBuffer;
    // No start token was fed on the way here; even a zero right at the start is read as a
    // token (a line end), not as a used-up line.
    return ScanToken(mode);
}

[[gnu::noinline]] int TokenScanner::InputEnded() {
    if (stateMachine == -1) return lastToken = T_END_OF_INPUT;
    stateMachine = -1;
    return lastToken = EndOfLine();
}

inline bool TokenScanner::Recorded() {
    if (!run.Memo.Enabled || run.Structure.Busy()) return false;
    const int32_t line = run.Input.WholeMainLine();
    return line >= 0 && run.Memo.At(static_cast<uint32_t>(line));
}

int TokenScanner::FirstToken() {
    if (stateMachine == 1) stateMachine = 0;
    if (*input != 0) {  // the rest of a line a statement left unread
        freshLine = false;
        return ScanToken(1);
    }
    if (run.Pass != FirstPass && run.Stretches.NextStart() != SIZE_MAX) {
        const size_t at = run.Input.NextMainOffset();
        if (at != SIZE_MAX && run.Stretches.NextStart() <= at) run.PassOverStretch(at);
    }
    if (run.Input.ReadLine() != LineRead) return InputEnded();
    input = run.Input.LineBuffer;
    freshLine = true;
    if (!run.Conditions.Active()) {
        // The loop would scan the first token, skip the line through SkipLine (or see a line
        // end or comment) and drop the line end's second report: the state LineEnd leaves here.
        // The value stack is empty at a statement's start, so the one value a first token
        // could push would not have overflowed it.
        if (!run.Structure.Busy() && Skipped(input)) {
            if (run.PassesOverLines()) PassSkippedLines();
            return LineEnd();
        }
    } else if (run.Pass != FirstPass && Recorded()) {
        return lastToken = T_RECALLED;
    }
    return ScanToken(1);
}

// The lines after a skipped one that are skipped alike, unlisted: passed over in the main file's
// text without being read one by one. The first line that needs more (an if, else or endif in
// its column, a line of another kind) is read as usual.
[[gnu::noinline]] void TokenScanner::PassSkippedLines() {
    // Skipped reads no further than the line buffer would hold, which the padded text has.
    for (const char* text; (text = run.Input.NextMainText()) != nullptr && Skipped(text) && run.Input.PassLine();) {
    }
}

// Lines whose first token is their end: empty, blank, a comment, or a "*" in the first column.
// The usual ones, empty lines and comments from the first column, are told by their first
// character: after a line that starts otherwise nothing is passed over, and it is read as usual.
void TokenScanner::PassEmptyLines() {
    const char* p = run.Input.NextMainText();
    if (p == nullptr || (*p != ';' && *p != '\n' && *p != '\r' && *p != '*')) return;
    do {
        if (*p != '*') {
            while (CharClass[static_cast<unsigned char>(*p)] == ClassBlank) ++p;
            // A control character after the blanks is the line end of a plain line; PassLine
            // passes over no other.
            if (*p != ';' && static_cast<unsigned char>(*p) >= 0x20) return;
        }
    } while (run.Input.PassLine() && (p = run.Input.NextMainText()) != nullptr);
}

bool TokenScanner::Skipped(const char* p) const {
    const char* const line = p;
    while (CharClass[static_cast<unsigned char>(*p)] == ClassBlank) ++p;
    // A name in the label column is never looked at here, nor is any other first token.
    if (p == line || CharClass[static_cast<unsigned char>(*p)] != ClassLetter) return true;
    // The name is measured up to one character past the longest keyword, and eight bytes are
    // read for its key: near the line's end, where that would pass the buffer, the token loop
    // decides.
    if (static_cast<size_t>(p - line) > sizeof run.Input.LineBuffer - 16) return false;
    if (!ConditionalStarts.flags[static_cast<unsigned char>(*p)]) return true;
    size_t length = 1;
    while (length <= MaxKeywordLength && IsNameCharacter(p[length])) ++length;
    if (length > MaxKeywordLength) return true;  // too long for a keyword
    const KeywordEntry* entry = run.FindKeyword(BufferKey(p, length, run.Opt.IgnoreCase));
    return entry == nullptr || !entry->conditional;
}

int TokenScanner::LineEnd() {
    input = "";
    stateMachine = 1;
    return lastToken = EndOfLine();
}

// decimal | 0x hex | 0b binary | base#digits
int TokenScanner::ScanNumber(const char* p) {
    uint32_t value = ReadDigits(p, 10);
    const char next = *p;
    if (next == 'x' || next == 'b') {
        input = p;
        if (value != 0) return lastToken = T_BAD_TOKEN;
        ++p;
        value = ReadDigits(p, next == 'x' ? 16 : 2);
    } else if (next == '#') {
        input = ++p;
        if (value < 2 || value > 36) return lastToken = T_BAD_TOKEN;
        value = ReadDigits(p, value);
    }
    input = p;
    return PushToken(T_NUMBER, KIND_NUMBER, static_cast<int32_t>(value));
}

// 'text' | "text": no escape for the delimiter; the consumers interpret backslashes.
int TokenScanner::ScanString(const char* p) {
    const char delimiter = *p++;
    size_t length = 0;
    while (*p != delimiter && *p != '\n' && *p != 0) {
        if (length == 250) {
            input = p;
            return lastToken = T_BAD_STRING;
        }
        identifier[length++] = *p++;
    }
    identifier[length] = 0;
    nameLength = length;
    if (*p != delimiter) {
        input = p;
        return lastToken = T_BAD_STRING;
    }
    input = p + 1;
    return PushToken(T_STRING, std::string_view(identifier, length));
}

inline int TokenScanner::ScanIdentifier(const char* p, int mode) {
    // The name is copied into identifier and measured sixteen characters at a time where the line
    // buffer holds the 32 bytes a name of the longest length needs; one character at a time
    // near its end (and where p lies elsewhere).
    const char* const line = run.Input.LineBuffer;
    const uintptr_t column = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(line);
    size_t length;
#if defined(__SSE2__)
    if (column <= sizeof run.Input.LineBuffer - 32) {
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(identifier), head);
        // The lowest bit clear in a mask marks the first character that continues no name; the
        // bits above the sixteen are clear.
        const unsigned mask = NameMask(head);
        if (mask != 0xFFFF) {
            length = static_cast<unsigned>(__builtin_ctz(~mask));
        } else {
            const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(identifier + 16), tail);
            length = std::min<size_t>(16 + static_cast<unsigned>(__builtin_ctz(~NameMask(tail))), kMaxName);
        }
    } else
#endif
    {
        length = 0;
        char c = *p;
        do {
            identifier[length++] = c;
            c = p[length];
        } while (length < kMaxName && IsNameCharacter(c));
    }
    identifier[length] = 0;
    nameLength = length;
    input = p + length;
    labelColumn = column == 0;

    keywordKey = length <= MaxKeywordLength ? BufferKey(identifier, length, run.Opt.IgnoreCase) : 0;
    // In head mode outside structures a keyword other than an operand word reads as a name:
    // a longer name needs no look-up.
    if (mode == 1 && length > kLongestOperandWord && !run.Structure.Busy()) return lastToken = T_IDENTIFIER;
    if (length <= kLongestKeyword) {
        const int keyword = kKeywords.Find(keywordKey);
        if (keyword >= 0) {
            const int code = kFirstKeyword + keyword;
            if (!run.Structure.Busy()) return lastToken = IsOperandWord(code) ? code : T_IDENTIFIER;
            return StructureKeyword(code);
        }
    }
    if (mode == 1 || labelColumn) return lastToken = T_IDENTIFIER;
    return NameValue(length);
}

int TokenScanner::StructureKeyword(int code) {
    if (!IsOperandWord(code)) return lastToken = code;
    // An operand word cannot stand in a structure definition; it ends the definition.
    run.Error(InvalidMnemonic);
    run.Structure.SetBusy(false);
    return lastToken = T_NEWLINE;
}

int TokenScanner::NameValue(size_t length) {
    const std::string_view name(identifier, length);
    if (run.Structure.Busy()) return PushToken(T_IDENTIFIER, name);
    int32_t value;
    const int type = run.GetIdentifier(name, value);
    if (type != SYM_LABEL) run.Grammar.Volatile = true;
    if (type == SYM_UNDEFINED) {
        if (run.Pass != FirstPass) {
            // A set value from a forward reference used above its definition has no value here
            // in either pass: reported, not read as the placeholder 0.
            if (run.Symbols.Find(name)->type == SYM_SET) {
                run.Error(UndefinedLabel);
                return lastToken = T_BAD_TOKEN;
            }
            // Every name pass 1 saw is defined by now, or the run stopped after pass 1.
            run.Out << "Internal error: undefined label in 2nd pass\n";
            throw RunExit{ExitInternal};
        }
        return PushToken(T_NUMBER, KIND_UNDEFINED, 0);
    }
    if (type == SYM_MACRO) {
        const int code = PushToken(T_NUMBER, KIND_UNDEFINED, 0);
        return lastToken = run.Pass != FirstPass ? T_BAD_TOKEN : code;  // a macro name is no value in pass 2
    }
    return PushToken(T_NUMBER, KIND_NUMBER, value);
}

int TokenScanner::SkipLine() {
    // The token loop ends such a line at a ";" outside a string literal, at a "*" in the first
    // column or at the line end, and each of them leaves the same state. No token holds a line
    // end or a zero, so with a line end before the zero it ends the line here as well. The loop
    // is left to the rest: a structure definition, whose keywords have effects; a full value
    // stack, which the first value overflows; a fed start token; a line that lost its line end
    // or is used up, where the input is read on.
    if (feed == 0 && !run.Structure.Busy() && run.DataStack.Size() < ValueStack::Capacity &&
        std::strchr(input, '\n') != nullptr) {
        run.DataStack.Clear();
        return LineEnd();
    }
    return SkipTokens();
}

// Kept out of SkipLine, whose usual way then needs no frame.
[[gnu::noinline]] int TokenScanner::SkipTokens() {
    for (;;) {
        const int code = Scanner(1);
        run.DataStack.Clear();
        if (code == T_NEWLINE || code == T_NEWLINE2 || code == T_END_OF_INPUT) return code;
    }
}

// The operators that pair with the next character or have a rule of their own; input is past
// the operator character.
int TokenScanner::ScanOperator(int cls) {
    const OperatorRule& rule = kOperators[cls - ClassOperator];
    switch (rule.character) {
        case ';':
            return LineEnd();
        case '*':
            if (input - 1 == run.Input.LineBuffer) return LineEnd();  // a comment line
            break;
        case '%':
            if (lastToken == T_NUMBER || lastToken == T_STRING || lastToken == T_IDENTIFIER ||
                lastToken == T_DOLLAR || lastToken == T_RIGHT_PAREN)
                return lastToken = T_PERCENT;
            return PushToken(T_NUMBER, KIND_NUMBER, static_cast<int32_t>(ReadDigits(input, 2)));
    }
    if (rule.next1 != 0 && *input == rule.next1) {
        ++input;
        return lastToken = rule.pair1;
    }
    if (rule.next2 != 0 && *input == rule.next2) {
        ++input;
        return lastToken = rule.pair2;
    }
    return lastToken = rule.single;
}

}  // namespace qorv
