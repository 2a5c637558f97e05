// The value stack of one statement: the scanner pushes the operands it reads, the grammar's
// actions combine them, and the keyword's action takes what is left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qorv {

enum EntryKind : uint8_t { KIND_NUMBER = 1, KIND_STRING = 2, KIND_UNDEFINED = 3 };

struct StackEntry {
    EntryKind kind = KIND_NUMBER;
    int32_t value = 0;   // number; 0 for strings and undefined entries
    std::string text;    // string entries own their text (may hold NUL bytes after ConvertString)
};

// A numeric operand as the encoders and directives see it: an undefined entry (a forward
// reference) is not known and reads as 0.
struct Operand {
    explicit Operand(const StackEntry& entry) : known(entry.kind != KIND_UNDEFINED), value(entry.value) {}
    Operand(bool isKnown, int32_t number) : known(isKnown), value(number) {}
    bool known;
    int32_t value;
};

class ValueStack {
public:
    static constexpr int Capacity = 100;

    // NoError, or StackOverflow when the stack is full; the entry is then not stored. The entries
    // keep their strings' storage from line to line: pushing a string copies into it, pushing a
    // number only empties it.
    int Push(EntryKind kind, int32_t value) {
        if (dsp == Capacity - 1) return StackOverflow;
        StackEntry& entry = entries[++dsp];
        entry.kind = kind;
        entry.value = kind == KIND_NUMBER ? value : 0;
        entry.text.clear();
        return NoError;
    }
    int Push(EntryKind kind, int32_t value, std::string_view text);
    // Removes the top entry and returns it; it stays valid until the next Push. An empty stack
    // gives an undefined entry.
    const StackEntry& Pop() { return dsp >= 0 ? entries[dsp--] : Undefined; }
    // The top entry, or null when the stack is empty.
    StackEntry* Top() { return dsp >= 0 ? &entries[dsp] : nullptr; }
    int Size() const { return dsp + 1; }
    // Entries from the bottom (0) up, for the list directives that take them all in order.
    StackEntry& operator[](int i) { return entries[i]; }
    const StackEntry& operator[](int i) const { return entries[i]; }
    void Clear() { dsp = -1; }

private:
    static const StackEntry Undefined;
    StackEntry entries[Capacity];
    int dsp = -1;  // DSP: the top entry's index, -1 when empty
};

class Run;

// The grammar's expression actions (expr.cpp): each combines the values on the run's DataStack
// and returns NoError or an error.
int PushLocation(Run& run, int arg);  // primary -> * | $: the location counter
int MakeNumber(Run& run, int arg);    // primary -> <string>: a character constant
int Binary(Run& run, int op);         // BinaryOperator op on the two top entries
int Unary(Run& run, int op);          // UnaryOperator op on the top entry
// Interprets the backslash sequences of a string in place; returns the resulting length (the
// text may then hold NUL bytes).
size_t ConvertString(std::string& text);

}  // namespace qorv
