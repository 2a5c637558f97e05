// Statements that pass 2 need not scan and parse again. Pass 1 records a statement that begins
// a whole line of the main file when its operand field parsed to a value that can only come out
// the same in pass 2: one number, made of constants and fixed labels already defined (a fixed
// label never changes once defined), with no error. Pass 2 takes the record for the same line
// instead of reading the line's tokens: the label's length, the keyword and the parse's outcome.
// The keyword's action then runs on it as on a parsed operand, so every pass-2 decision is
// still made in pass 2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qorv {

class StatementMemo {
public:
    // Off, every statement is scanned and parsed in both passes: the tests compare both ways.
    bool Enabled = true;

    // At most this many records, 8 bytes each: past them a program's statements are parsed in
    // both passes, so the memory a run takes stays bounded however long its source is.
    static constexpr size_t MaxRecords = 32768;
    // Keyword rows are below this, markers at most MaxMarker.
    static constexpr int MaxKeywords = 255, MaxMarker = 15;

    struct Statement {
        int keyword;      // the keyword's row
        int labelLength;  // the label's length at the start of the line; 0 for none
        int marker;       // Grammar.Marker after the parse
        int size;         // Grammar.SizeFlag after the parse
        int32_t value;    // the one number the parse left
    };

    // Pass 1 records in the order it reads the main file.
    void Record(uint32_t line, const Statement& s) {
        if (count == MaxRecords) return;
        if (!records) records.reset(new Entry[MaxRecords]);  // pages are only taken as records fill them
        if (line - lastLine > MaxStep && !Step(line)) return;
        records[count++] = Entry{static_cast<uint8_t>(line - lastLine), static_cast<uint8_t>(s.keyword),
                                 static_cast<uint8_t>(s.labelLength),
                                 static_cast<uint8_t>(s.marker | (s.size + 1) << SizeShift), s.value};
        lastLine = line;
    }

    // Pass 2 asks in the same order, so one forward walk finds every record; lines pass 1
    // recorded that pass 2 does not reach are passed over. Whether line has a record, which
    // Take then hands out.
    bool At(uint32_t line) {
        if (cursor == count) return false;
        const uint32_t at = cursorLine + records[cursor].step;
        if (at < line) return Seek(line);
        return at == line && records[cursor].keyword != NoRecord;
    }
    Statement Take() {
        const Entry& e = records[cursor++];
        cursorLine += e.step;
        return Statement{e.keyword, e.label, e.form & MarkerMask, (e.form >> SizeShift) - 1, e.value};
    }
    void StartSecondPass() {
        cursor = 0;
        cursorLine = 0;
    }

private:
    struct Entry {
        uint8_t step;     // lines after the line of the entry before (or line 0)
        uint8_t keyword;  // NoRecord for a step only
        uint8_t label;
        uint8_t form;     // marker, and size + 1 above it
        int32_t value;
    };
    static constexpr uint8_t MaxStep = 255, NoRecord = 255;
    static constexpr int SizeShift = 4, MarkerMask = MaxMarker;
    static_assert(MaxMarker < 1 << SizeShift, "a marker fits below the size");

    // Steps of MaxStep lines towards line, as far as the bound allows; false when it was reached.
    [[gnu::noinline]] bool Step(uint32_t line) {
        for (; line - lastLine > MaxStep; lastLine += MaxStep) {
            if (count == MaxRecords) return false;
            records[count++] = Entry{MaxStep, NoRecord, 0, 0, 0};
        }
        return true;
    }
    // At, past the records of lines pass 2 did not reach.
    [[gnu::noinline]] bool Seek(uint32_t line) {
        for (; cursor < count && cursorLine + records[cursor].step < line; ++cursor) cursorLine += records[cursor].step;
        return At(line);
    }

    std::unique_ptr<Entry[]> records;
    size_t count = 0;
    uint32_t lastLine = 0;    // the line of the last record
    size_t cursor = 0;        // pass 2: the next entry to look at
    uint32_t cursorLine = 0;  // the line of the entry before it
};

}  // namespace qorv
