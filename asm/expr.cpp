// The value stack and the operator actions the grammar calls while it reduces an expression.
// Arithmetic is 32-bit two's complement and wraps; it is done on unsigned values so that no
// overflow is undefined.
#include <cstdint>
#include <string>
#include <string_view>

#include "run.h"

namespace qorv {

// The shared "value not known" entry, with value 0 and no text.
const StackEntry ValueStack::Undefined{KIND_UNDEFINED, 0, std::string()};

// The check stops at Capacity - 1, so ++dsp never indexes past the last slot. The slot above the
// top is reused in place, and its string keeps its storage. Only a number keeps its value: a
// string or undefined entry stores 0.
int ValueStack::Push(EntryKind kind, int32_t value, std::string_view text) {
    if (dsp == Capacity - 1) return StackOverflow;
    StackEntry& entry = entries[++dsp];
    entry.kind = kind;
    entry.value = kind == KIND_NUMBER ? value : 0;
    entry.text.assign(text);
    return NoError;
}

// primary -> * | $
int PushLocation(Run& run, int) {
    run.Grammar.Volatile = true;
    return run.DataStack.Push(KIND_NUMBER, run.LocationCounter);
}

// primary -> <string>: a character constant of 0, 1, 2 or 4 characters
int MakeNumber(Run& run, int) {
    ValueStack& values = run.DataStack;
    // Only a malformed statement has a value instead of the string here; it fails as a syntax error.
    if (!values.Top() || values.Top()->kind != KIND_STRING) return NoError;
    // ConvertString resolves escapes in place, so length counts characters after escapes: "\n" is
    // one character and takes case 1.
    std::string text = values.Pop().text;
    size_t length = ConvertString(text);
    auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(text[i])); };
    uint32_t value;
    switch (length) {
        case 0:
            value = 0;
            break;
        case 1:
            value = byte(0);
            break;
        case 2:  // sign-extended from 16 bits
            // For example, 'AB' gives 0x4142 (16706), while bytes FF 00 give 0xFF00, which
            // sign-extends to -256.
            value = static_cast<uint32_t>(static_cast<int16_t>(static_cast<uint16_t>(byte(0) << 8 | byte(1))));
            break;
        case 4:
            // Big-endian: the first character becomes the highest byte.
            value = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
            break;
        default:
            // Three characters, or more than four, are rejected; the string has already been
            // popped.
            return OutOfRange;
    }
    return values.Push(KIND_NUMBER, static_cast<int32_t>(value));
}

int Binary(Run& run, int op) {
    ValueStack& values = run.DataStack;
    if (values.Size() < 2) return SyntaxError;
    const Operand right(values.Pop());
    const Operand left(values.Pop());
    int32_t l = left.value, r = right.value;
    // An unknown operand gives an unknown result with no error, even when dividing by zero,
    // because the zero checks come after this line.
    if (!left.known || !right.known) return values.Push(KIND_UNDEFINED, 0);
    uint32_t ul = static_cast<uint32_t>(l), ur = static_cast<uint32_t>(r);
    // For example, a right operand of 0x10003 shifts by 3, and one of 40 leaves 0 after a left
    // shift.
    uint32_t shift = ur & 0xFFFF;  // one bit per step: 32 steps or more leave nothing but the sign
    uint32_t result;
    switch (op) {
        case BinaryOperator::Or: result = ul | ur; break;
        case BinaryOperator::Xor: result = ul ^ ur; break;
        case BinaryOperator::And: result = ul & ur; break;
        // Comparisons and the logical operators use the signed values and give 1 or 0.
        case BinaryOperator::Equal: result = l == r; break;
        case BinaryOperator::NotEqual: result = l != r; break;
        case BinaryOperator::Less: result = l < r; break;
        case BinaryOperator::Greater: result = l > r; break;
        case BinaryOperator::LessEqual: result = l <= r; break;
        case BinaryOperator::GreaterEqual: result = l >= r; break;
        case BinaryOperator::ShiftLeft: result = shift >= 32 ? 0 : ul << shift; break;
        case BinaryOperator::ShiftRight:
            if (shift >= 32) result = l < 0 ? 0xFFFFFFFFu : 0;
            else result = l < 0 ? ~(~ul >> shift) : ul >> shift;
            break;
        case BinaryOperator::Add: result = ul + ur; break;
        case BinaryOperator::Subtract: result = ul - ur; break;
        case BinaryOperator::Multiply: result = ul * ur; break;
        case BinaryOperator::Divide:
            if (r == 0) return DivisionByZero;
            // Division truncates toward zero, so -7 / 2 gives -3.
            result = r == -1 ? 0u - ul : static_cast<uint32_t>(l / r);  // -2^31 / -1 wraps to -2^31
            break;
        case BinaryOperator::Modulo:
            if (r == 0) return DivisionByZero;
            // Any value % -1 is 0, so that case is not computed. Otherwise the remainder takes the
            // left operand's sign: -7 % 2 gives -1.
            result = r == -1 ? 0 : static_cast<uint32_t>(l % r);
            break;
        case BinaryOperator::LogicalOr: result = l != 0 || r != 0; break;
        case BinaryOperator::LogicalAnd: result = l != 0 && r != 0; break;
        default: return SyntaxError;
    }
    return values.Push(KIND_NUMBER, static_cast<int32_t>(result));
}

int Unary(Run& run, int op) {
    // A unary operator rewrites the top entry in place instead of popping and pushing. An unknown
    // value stays unknown.
    if (!run.DataStack.Top()) return SyntaxError;
    StackEntry& top = *run.DataStack.Top();
    if (top.kind == KIND_UNDEFINED) return NoError;
    uint32_t v = static_cast<uint32_t>(top.value);
    switch (op) {
        case UnaryOperator::Negate: v = 0u - v; break;
        case UnaryOperator::Not: v = v == 0; break;
        case UnaryOperator::Complement: v = ~v; break;
        // High keeps bits 8 to 15 and Low keeps bits 0 to 7: 0x1234 gives 0x12 and 0x34.
        case UnaryOperator::High: v = v >> 8 & 0xFF; break;
        case UnaryOperator::Low: v &= 0xFF; break;
        default: return SyntaxError;
    }
    // A string on top is operated on as the 0 that Push stored, and it becomes a number.
    top.kind = KIND_NUMBER;
    top.value = static_cast<int32_t>(v);
    top.text.clear();
    return NoError;
}

size_t ConvertString(std::string& text) {
    // The string is compacted in place: out never passes i, so writes never overtake unread
    // characters. The returned length equals the new size.
    size_t out = 0, i = 0, n = text.size();
    auto digit = [&](int base) {
        // Reads text[i] without advancing it. It gives -1 past the end or for a character whose
        // table value is not a digit of the base.
        int d = i < n ? TokenScanner::AsciiToValue[static_cast<unsigned char>(text[i])] : -1;
        return d >= 0 && d < base ? d : -1;
    };
    while (i < n) {
        char c = text[i++];
        if (c != '\\') {
            text[out++] = c;
            continue;
        }
        if (i == n) break;  // a backslash at the very end gives nothing
        char e = text[i++];
        switch (e) {
            case 'a': c = 7; break;
            case 'b': c = 8; break;
            case 'e': c = 27; break;
            case 'f': c = 12; break;
            case 'n': c = 10; break;
            case 'r': c = 13; break;
            case 't': c = 9; break;
            case 'v': c = 11; break;
            case 'x': {  // up to two hexadecimal digits; none gives 0
                unsigned value = 0;
                // For example, "\x41z" gives 'A' then 'z', and "\x123" gives 0x12 then '3'.
                for (int k = 0, d; k < 2 && (d = digit(16)) >= 0; ++k, ++i) value = value * 16 + d;
                c = static_cast<char>(value);
                break;
            }
            default:
                if (e >= '0' && e <= '9') {  // up to three decimal digits, low 8 bits
                    unsigned value = static_cast<unsigned>(e - '0');
                    // For example, "\65" gives 'A', "\300" gives 300 & 0xFF = 44, and "\1234"
                    // gives 123 then '4'.
                    for (int k = 1, d; k < 3 && (d = digit(10)) >= 0; ++k, ++i) value = value * 10 + d;
                    c = static_cast<char>(value & 0xFF);
                } else {
                    // Any other escaped character stands for itself, so "\\" gives one backslash.
                    c = e;
                }
        }
        text[out++] = c;
    }
    text.resize(out);
    return out;
}

}  // namespace qorv
