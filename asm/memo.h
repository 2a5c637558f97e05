// Operand fields that pass 2 need not parse again. Pass 1 records the outcome of a parse whose
// value can only come out the same in pass 2: one number, made of constants and fixed labels
// already defined (a fixed label never changes once defined), with no error. Pass 2 takes the
// record for the same place in the main file instead of scanning and parsing the text again;
// the keyword's action then runs on it as on a parsed operand.
#pragma once

#include <cstdint>
#include <vector>

namespace qorv {

class OperandMemo {
public:
    // Off, every operand is parsed in both passes: the tests compare both ways.
    bool Enabled = true;

    struct Entry {
        uint32_t line;    // the main file's line
        uint8_t column;   // where the operand field began in it
        uint8_t marker;   // Grammar.Marker after the parse
        int8_t size;      // Grammar.SizeFlag after the parse
        int32_t value;    // the one number the parse left
    };

    // Pass 1 records in the order it reads the main file.
    void Record(uint32_t line, uint8_t column, int marker, int size, int32_t value) {
        entries.push_back(Entry{line, column, static_cast<uint8_t>(marker), static_cast<int8_t>(size), value});
    }
    // Pass 2 asks in the same order, so one forward walk finds every record; places pass 1
    // recorded that pass 2 does not reach are passed over.
    const Entry* Find(uint32_t line, uint8_t column) {
        while (cursor < entries.size() &&
               (entries[cursor].line < line || (entries[cursor].line == line && entries[cursor].column < column)))
            ++cursor;
        if (cursor < entries.size() && entries[cursor].line == line && entries[cursor].column == column)
            return &entries[cursor++];
        return nullptr;
    }
    void StartSecondPass() { cursor = 0; }

private:
    std::vector<Entry> entries;
    size_t cursor = 0;
};

}  // namespace qorv
