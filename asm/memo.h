// Operand fields that pass 2 need not parse again. Pass 1 records the outcome of a parse whose
// value can only come out the same in pass 2: one number, made of constants and fixed labels
// already defined (a fixed label never changes once defined), with no error. Pass 2 takes the
// record for the same place in the main file instead of scanning and parsing the text again;
// the keyword's action then runs on it as on a parsed operand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qorv {

class OperandMemo {
public:
    // Off, every operand is parsed in both passes: the tests compare both ways.
    bool Enabled = true;

    // At most this many records, 8 bytes each: past them a program's operands are parsed in
    // both passes, so the memory a run takes stays bounded however long its source is.
    static constexpr size_t MaxRecords = 32768;

    // Pass 1 records in the order it reads the main file: line, the column where the operand
    // field began, and the parse's marker, size prefix and value.
    void Record(uint32_t line, uint8_t column, int marker, int size, int32_t value) {
        if (count == MaxRecords) return;
        if (line - lastLine > MaxStep && !Step(line)) return;
        if (!records) records.reset(new Entry[MaxRecords]);  // pages are only taken as records fill them
        records[count++] = Entry{static_cast<uint8_t>(line - lastLine), column, static_cast<uint8_t>(marker), static_cast<int8_t>(size), value};
        lastLine = line;
    }

    struct Recalled {
        int marker, size;
        int32_t value;
    };
    // Pass 2 asks in the same order, so one forward walk finds every record; places pass 1
    // recorded that pass 2 does not reach are passed over.
    bool Find(uint32_t line, uint8_t column, Recalled& found) {
        if (cursor == count) return false;
        const Entry& e = records[cursor];
        if (cursorLine + e.step != line || e.column != column || e.marker == NoRecord) return Seek(line, column, found);
        cursorLine = line;
        ++cursor;
        found = Recalled{e.marker, e.size, e.value};
        return true;
    }
    void StartSecondPass() {
        cursor = 0;
        cursorLine = 0;
    }

private:
    struct Entry {
        uint8_t step;    // lines after the line of the entry before (or line 0)
        uint8_t column;
        uint8_t marker;  // Grammar.Marker after the parse; NoRecord for a step only
        int8_t size;     // Grammar.SizeFlag after the parse
        int32_t value;
    };
    static constexpr uint8_t MaxStep = 255, NoRecord = 255;

    // Steps of MaxStep lines towards line, as far as the bound allows; false when it was reached.
    [[gnu::noinline]] bool Step(uint32_t line) {
        if (!records) records.reset(new Entry[MaxRecords]);
        for (; line - lastLine > MaxStep; lastLine += MaxStep) {
            if (count == MaxRecords) return false;
            records[count++] = Entry{MaxStep, 0, NoRecord, 0, 0};
        }
        return count < MaxRecords;
    }
    // Find past records pass 2 did not reach.
    [[gnu::noinline]] bool Seek(uint32_t line, uint8_t column, Recalled& found) {
        for (; cursor < count; ++cursor) {
            const Entry& e = records[cursor];
            const uint32_t at = cursorLine + e.step;
            if (at > line || (at == line && e.marker != NoRecord && e.column >= column)) break;
            cursorLine = at;
        }
        return cursor < count && cursorLine + records[cursor].step == line && records[cursor].column == column &&
               Find(line, column, found);
    }

    std::unique_ptr<Entry[]> records;
    size_t count = 0;
    uint32_t lastLine = 0;    // the line of the last record
    size_t cursor = 0;        // pass 2: the next entry to look at
    uint32_t cursorLine = 0;  // the line of the entry before it
};

}  // namespace qorv
