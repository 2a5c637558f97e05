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
#include <string>
#include <vector>

#include "symbols.h"

namespace qorv {

class StatementMemo {
public:
    // Off, every statement is scanned and parsed and every line read in both passes (no
    // FalseBlockMemo, no StretchMemo, no TokenScanner::PassSkippedLines or PassEmptyLines): the
    // tests compare both ways.
    bool Enabled = true;

    // At most this many records, 8 bytes each: past them a program's statements are parsed in
    // both passes, so the memory a run takes stays bounded however long its source is.
    static constexpr size_t MaxRecords = 32768;
    // Where pass 2 passes over the settled stretches (StretchMemo), which hold most lines, half as
    // many serve: set before pass 1, at most MaxRecords.
    size_t Bound = MaxRecords;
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
        if (count >= Bound) return;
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

    // Steps of MaxStep lines towards line, as far as the bound allows with room left for the
    // record after them; false when it was reached.
    [[gnu::noinline]] bool Step(uint32_t line) {
        for (; line - lastLine > MaxStep; lastLine += MaxStep) {
            if (count + 1 >= Bound) return false;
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

// False blocks of the main file that pass 2 passes over in one step. Which lines a false block
// covers depends on its text alone: inside it only if, else and endif in their column are
// counted, and nothing is evaluated. So when pass 2 finds a block false from the same line as
// pass 1 did, whatever the value that made it so, the block ends on the line where pass 1's
// ended, and pass 2 goes on reading there instead of looking at each line between.
class FalseBlockMemo {
public:
    // At most this many blocks, 16 bytes each, pages taken as they fill: the bound keeps memory
    // bounded; pass 2 goes through later blocks as pass 1 did.
    static constexpr size_t MaxBlocks = 16384;

    struct Block {
        uint32_t first;   // the whole line of the if or else that made the block false
        uint32_t end;     // the whole line of the else or endif that ended it
        uint32_t resume;  // where the text after the first line starts
        uint32_t endAt;   // where the text of the end line starts
    };

    // Pass 1: a block went false after the whole line `line`, whose text ends at resume; `cuts`
    // counts the cut lines read so far (a block with one in it is not kept).
    void Open(uint32_t line, size_t resume, uint32_t cuts) {
        open = resume <= UINT32_MAX;
        pending = Block{line, 0, static_cast<uint32_t>(resume), 0};
        openCuts = cuts;
    }
    // Pass 1: the block ended on line, a whole line whose text starts at `at`; -1 for a line
    // that is not whole. A block with no line between its ends has nothing to pass over.
    void Close(int32_t line, size_t at, uint32_t cuts) {
        if (open && line > static_cast<int64_t>(pending.first) + 1 && cuts == openCuts && at <= UINT32_MAX && count < MaxBlocks) {
            if (!blocks) blocks.reset(new Block[MaxBlocks]);
            pending.end = static_cast<uint32_t>(line);
            pending.endAt = static_cast<uint32_t>(at);
            blocks[count++] = pending;
        }
        open = false;
    }
    bool Full() const { return count == MaxBlocks; }

    bool AllFound() const { return cursor == count; }  // pass 2: no block left to find
    // Pass 2 asks in the order of the lines: the block pass 1 found false from line, with the
    // text after it at resume; null for none.
    const Block* Find(uint32_t line, size_t resume) {
        while (cursor < count && blocks[cursor].first < line) ++cursor;
        if (cursor == count || blocks[cursor].first != line || blocks[cursor].resume != resume) return nullptr;
        return &blocks[cursor++];
    }
    void StartSecondPass() { cursor = 0; }
    size_t Kept() const { return count; }

private:
    std::unique_ptr<Block[]> blocks;
    size_t count = 0;
    size_t cursor = 0;  // pass 2: the next block to look at
    Block pending{};    // pass 1: the block open since its first line
    bool open = false;
    uint32_t openCuts = 0;
};

// Stretches of whole lines of the main file whose every effect pass 1 found settled: CPU
// instructions, equ constants and conditions whose operand fields were a number StatementMemo
// would record (or none), labels defined there, empty lines, comments, the lines of the false
// blocks of those conditions, and macro calls whose expansions hold nothing else, all without
// error. A stretch starts and ends in an active block at the same level of blocks. Started in
// the same state, over memory pass 2 has left as pass 1 stored it, with the same macros, such a
// stretch can do nothing in pass 2 but what it did in pass 1: expand the same text, take the
// same blocks, store the same bytes where they already are (choosing each encoding as pass 1
// did, from the bytes there), move the location counter as far, and find its labels at the
// values pass 1 gave them. Pass 2, reaching the start of a stretch in that state with nothing
// to list, passes over all its lines in one step.
class StretchMemo {
public:
    // At most this many stretches, 36 bytes each, pages taken as they fill: past them pass 2
    // reads the lines as pass 1 did.
    static constexpr size_t MaxStretches = 8192;
    // What the statements of a stretch depend on besides their operands.
    struct State {
        uint16_t location, memSize;
        int8_t segment, noOpt, cpu;
        int8_t level;  // Conditionals::ActiveLevel: a stretch starts where lines are assembled
        bool operator==(const State& o) const {
            return location == o.location && memSize == o.memSize && segment == o.segment && noOpt == o.noOpt && cpu == o.cpu &&
                   level == o.level;
        }
    };
    // Where the macro expansions of a run stand: the number of the next expansion, and how
    // many macro definitions were made.
    struct Expansions {
        uint32_t next, definitions;
    };

    struct Stretch {
        uint32_t start, end;  // where the text of its first line starts, and the text after its last
        uint32_t lines;
        State before;
        uint16_t locationAfter;
        Expansions expansions;  // before it
        uint32_t expanded;      // the expansions it made
    };

    // A line of the main file with the statements of the expansions it started, as pass 1 takes
    // it, with the state it starts in.
    struct Line {
        uint32_t number;
        size_t start, end;  // where its text starts, and the text after it
        State before;
        Expansions expansions;
    };

    // Pass 1, line after line: a settled line, after which the run is in the state `after`
    // with the next expansion's number at nextExpansion. The stretch ends after its last line
    // that leaves the level of blocks it started at.
    void Settled(const Line& line, const State& after, uint32_t nextExpansion) {
        const uint32_t bytes = static_cast<uint16_t>(after.location - line.before.location);
        // A new stretch begins where none is open; where the bytes would reach 65536 (those of a
        // stretch are fewer than the addresses, so that its first and last location tell where
        // they lie); and past the end of the block the open one started in, whose level it
        // cannot come back to (a line in a false block, at level -1, is no further out).
        if (!open || pendingBytes + bytes > UINT16_MAX ||
            static_cast<uint8_t>(line.before.level) < static_cast<uint8_t>(pending.before.level) || line.end > UINT32_MAX) {
            if (!Begin(line)) return;
        }
        pendingBytes += bytes;
        if (after.level != pending.before.level) return;
        pending.end = static_cast<uint32_t>(line.end);
        pending.lines = line.number - firstLine + 1;
        pending.locationAfter = after.location;
        pending.expanded = nextExpansion - pending.expansions.next;
    }
    // or any other line. A stretch of one line is not kept: passing over it saves little.
    void Unsettled() {
        if (open && pending.lines > 1 && count < MaxStretches) {
            if (!stretches) stretches.reset(new Stretch[MaxStretches]);
            stretches[count++] = pending;
        }
        open = false;
    }

    // Pass 2: where the next stretch starts in the text; beyond any text when none is left.
    size_t NextStart() const { return cursor < count ? stretches[cursor].start : SIZE_MAX; }
    // The stretch that starts at `at`, the start of the next line; those starting before it are
    // passed by. Null for none.
    const Stretch* Find(size_t at) {
        while (cursor < count && stretches[cursor].start < at) ++cursor;
        return cursor < count && stretches[cursor].start == at ? &stretches[cursor++] : nullptr;
    }
    void StartSecondPass() {
        Unsettled();
        cursor = 0;
        definitionsMade = 0;
        sameDefinitions = true;
        pass2 = true;
    }
    size_t Kept() const { return count; }

    // A macro definition, body the text of node's macro: pass 1 keeps it; pass 2 compares it with
    // the one pass 1 made at the same place in the order of definitions.
    void Defined(const SymbolNode* node, const MacroBody& body) {
        const size_t made = definitionsMade++;
        if (pass2) {
            if (made >= definitions.size() || definitions[made].node != node || *definitions[made].body != *body)
                sameDefinitions = false;
        } else if (made == definitions.size() && definitions.size() < MaxDefinitions &&
                   MaxDefinitionText - definitionText >= body->size()) {
            definitions.push_back(Definition{node, body});
            definitionText += body->size();
        }
    }
    uint32_t DefinitionsMade() const { return static_cast<uint32_t>(definitionsMade); }
    // Pass 2 has made the definitions pass 1 made, in the same order, so far.
    bool SameDefinitions() const { return sameDefinitions && definitionsMade <= definitions.size(); }

private:
    // Beyond this many definitions, or this much of their text, pass 2 no longer compares them
    // and reads expansions again: the superseded bodies kept for it stay bounded.
    static constexpr size_t MaxDefinitions = 4096, MaxDefinitionText = 256 * 1024;
    struct Definition {
        const SymbolNode* node;
        MacroBody body;
    };

    std::unique_ptr<Stretch[]> stretches;
    size_t count = 0;
    size_t cursor = 0;       // pass 2: the next stretch to look at
    // Ends the open stretch and begins one with line, where a stretch can begin.
    [[gnu::noinline]] bool Begin(const Line& line) {
        Unsettled();
        if (line.before.level < 0 || line.end > UINT32_MAX) return false;  // inside a false block
        open = true;
        pending = Stretch{static_cast<uint32_t>(line.start), 0, 0, line.before, 0, line.expansions, 0};
        firstLine = line.number;
        pendingBytes = 0;
        return true;
    }

    Stretch pending{};       // pass 1: the stretch open since firstLine, up to its last end
    uint32_t firstLine = 0;
    uint32_t pendingBytes = 0;  // the bytes its statements stored
    std::vector<Definition> definitions;  // pass 1's, in order
    size_t definitionText = 0;
    size_t definitionsMade = 0;           // in this pass
    bool sameDefinitions = true;
    bool pass2 = false;
    bool open = false;
};
static_assert(sizeof(StretchMemo::Stretch) == 36, "a stretch stays 36 bytes");

}  // namespace qorv
