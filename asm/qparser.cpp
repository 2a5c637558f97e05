// The statement loop: one assembly pass, line by line, with conditional assembly.
#include <string>

#include "qparser.h"
#include "run.h"

namespace qorv {

namespace {

// Where a line goes after its statement: define its label (and list it), only list it, or the
// input ended inside it.
enum class Next { DefineLabel, List, EndOfPass };

bool IsLineEnd(int token) { return token == T_NEWLINE || token == T_NEWLINE2; }

void ResetLine(Run& run) {
    run.DataStack.Clear();
    run.Overwrite = 0;
    run.Scan.Feed(0);
    run.Line.HasLabel = 0;
    run.ByteCount = 0;
    run.Line.Cycles = 0;
    run.Line.symType = run.CurrSegment << SegmentShift;
    run.Line.Label.clear();
}

// The first token of the next statement. A line whose first token is its end (an empty line, a
// comment, a line a false block skips) leaves the loop nothing to do when it is not listed: no
// label, no bytes. Such lines are passed over here, with the loop's one check, the error limit;
// the loop's state stays as ResetLine left it.
// Unlisted, the empty lines and comments that follow such a line in the main file are passed over
// in its text, in either kind of block (TokenScanner::PassEmptyLines).
int FirstToken(Run& run) {
    int token = run.Scan.FirstToken();
    while (token == T_NEWLINE && !run.List.NeedsListing() && run.NumErrors < Run::MaxErrorsPerPass) {
        if (run.PassesOverLines()) run.Scan.PassEmptyLines();
        token = run.Scan.FirstToken();
    }
    return token;
}

// Reads the rest of a line that is not assembled; false when the input ended first.
bool SkipLine(Run& run) { return run.Scan.SkipLine() != T_END_OF_INPUT; }

// The operand field of a statement whose keyword has a grammar start: parsed, or in pass 2
// the one pass 1 recorded for the line. On a whole line of the main file outside structures,
// pass 1 looks at what the parse left: an operand field that reads the same in pass 2 (no error,
// no value or one number made of constants and labels already fixed) keeps the line settled
// (StretchMemo); when it is one number, the statement is recorded (StatementMemo).
ParseStatus Operands(Run& run, const KeywordEntry& entry, const StatementMemo::Statement* recalled) {
    if (recalled) {
        run.DataStack.Push(KIND_NUMBER, recalled->value);
        run.Grammar.Marker = recalled->marker;
        run.Grammar.SizeFlag = recalled->size;
        run.Grammar.Recalled = true;
        run.Scan.EndStatement();
        return Accepted;
    }
    run.Grammar.Recalled = false;
    run.Scan.Feed(entry.start);
    const int32_t line =
        run.Pass == FirstPass && run.Memo.Enabled && !run.Structure.Busy() && run.Scan.FreshLine() ? run.Input.WholeMainLine() : -1;
    if (line < 0) return Parser(run);
    // A parse that marks no form leaves the last statement's Marker, which in pass 2 may be
    // another: such a parse is not recorded.
    const int marker = run.Grammar.Marker;
    constexpr int Unmarked = -1;
    run.Grammar.Marker = Unmarked;
    run.Grammar.Volatile = false;
    const uint32_t errors = run.NumErrors;
    const ParseStatus status = Parser(run);
    const bool marked = run.Grammar.Marker != Unmarked;
    if (!marked) run.Grammar.Marker = marker;
    const int values = run.DataStack.Size();
    if (status != Accepted || run.Grammar.Volatile || run.NumErrors != errors || values > 1 ||
        (values == 1 && run.DataStack[0].kind != KIND_NUMBER)) {
        run.Line.settled = false;
        return status;
    }
    if (values == 1 && marked && run.Grammar.Marker >= 0 && run.Grammar.Marker <= StatementMemo::MaxMarker) {
        const std::string_view label = run.Line.Label;
        run.Memo.Record(static_cast<uint32_t>(line), StatementMemo::Statement{run.KeywordRow(entry), static_cast<int>(label.size()),
                                                                           run.Grammar.Marker, run.Grammar.SizeFlag,
                                                                           run.DataStack[0].value});
    }
    return status;
}

// A conditional's action turned the lines after it on or off. In the main file, pass 1 notes
// where a false block starts and ends; pass 2, finding the same block false from the same line
// and listing nothing, passes over its lines in one step (memo.h).
[[gnu::noinline]] void FalseBlockEdge(Run& run) {
    // Past the bound, and once pass 2 has found every block, there is nothing to note or find.
    if (!run.Memo.Enabled || (run.Pass == FirstPass ? run.FalseBlocks.Full() : run.FalseBlocks.AllFound())) return;
    const int32_t line = run.Input.WholeMainLine();
    if (run.Conditions.Active()) {
        if (run.Pass == FirstPass) run.FalseBlocks.Close(line, run.Input.LineStart(), run.Input.CutLines());
        return;
    }
    // Edges alternate: at this one no block is open, so one elsewhere needs no note.
    if (line < 0 || run.Structure.Busy()) return;
    if (run.Pass == FirstPass) {
        run.FalseBlocks.Open(static_cast<uint32_t>(line), run.Input.MainResume(), run.Input.CutLines());
    } else if (run.PassesOverLines()) {
        if (const FalseBlockMemo::Block* block = run.FalseBlocks.Find(static_cast<uint32_t>(line), run.Input.MainResume()))
            run.Input.PassOver(block->end - block->first - 1, block->endAt);
    }
}

}  // namespace

void Run::PassOverStretch(size_t at) {
    const StretchMemo::Stretch* stretch = Stretches.Find(at);
    if (!stretch || !PassesOverLines() || DebugFile.IsOpen() || Structure.Busy() || !(SettledState() == stretch->before) ||
        Memory.AnyChanged(stretch->before.location, static_cast<uint16_t>(stretch->locationAfter - stretch->before.location)))
        return;
    // Expansions come out as in pass 1 from the same macros, numbered alike; the end of each
    // would show a progress line.
    if (stretch->expanded != 0 &&
        (!Opt.Quiet || Symbols.MacroNameReused() || !Stretches.SameDefinitions() ||
         Stretches.DefinitionsMade() != stretch->expansions.definitions || Input.NextExpansion() != stretch->expansions.next))
        return;
    // Grammar.Marker and SizeFlag stay as they are: a statement that reads them has set them
    // in its own parse.
    Input.PassOver(stretch->lines, stretch->end);
    Input.SetNextExpansion(Input.NextExpansion() + stretch->expanded);
    LocationCounter = stretch->locationAfter;
}

namespace {

// What a statement with this keyword does is settled once its operand field is (StretchMemo):
// the CPU's instructions store their bytes, equ defines a constant, if, else and endif take
// blocks.
bool Settles(const KeywordEntry& entry) {
    return entry.cycles != 0 || entry.conditional || (entry.action == Equate && entry.argument == FixedValue);
}

// The statement once its keyword is known: the label rules, the cycles, the operand field and
// the keyword's action. Built into both callers: a statement then costs no call of its own.
[[gnu::always_inline]] inline Next Execute(Run& run, const KeywordEntry* entry, const StatementMemo::Statement* recalled) {
    if (entry->labelRule == NoLabel && !run.Line.Label.empty()) {
        run.Error(NoLabelAllowed);
        return Next::List;
    }
    if (entry->labelRule == LabelRequired && run.Line.Label.empty()) {
        run.Error(LabelMustBePresent);
        return Next::List;
    }
    if (entry->start == T_START_STRUCT) run.Structure.SetBusy(true);
    run.Line.specialIfMode = entry->conditional;
    if (entry->cycles != 0) {
        run.Line.symType += InstructionLine;
        if (run.CurrSegment == BssSegment) {
            run.Error(CodeInBss);
            return Next::DefineLabel;
        }
        run.Line.Cycles = entry->cycles;
    }
    if (entry->start == NoGrammarStart || Operands(run, *entry, recalled) == Accepted) {
        int result = entry->action(run, entry->argument);
        if (result != NoError) {
            if (run.ByteCount == 0) run.Line.Cycles = 0;
            if (result != run.Overwrite) run.Error(result);
        }
        // An emission error is reported once, also when the action returned it.
        if (run.Overwrite != NoError) run.Error(run.Overwrite);
    } else {
        run.Structure.SetBusy(false);  // a failed statement ends a structure definition
    }
    return Next::DefineLabel;
}

// A line of pass 2 whose statement pass 1 recorded: its label is the start of the line, as
// scanning it would have found.
Next Recall(Run& run) {
    const StatementMemo::Statement recalled = run.Memo.Take();
    if (recalled.labelLength != 0) run.Line.Label = std::string_view(run.Input.LineBuffer, static_cast<size_t>(recalled.labelLength));
    return Execute(run, &run.KeywordAt(recalled.keyword), &recalled);
}

// [label[:]] mnemonic operands | macro-name arguments | label[:] | label[:] = expression
Next Statement(Run& run, int token) {
    if (token == T_RECALLED) return Recall(run);
    if (IsLineEnd(token)) return Next::List;
    const KeywordEntry* entry = token == T_IDENTIFIER ? run.FindKeyword(run.Scan.KeywordKey()) : nullptr;
    const bool active = run.Conditions.Active();
    if (entry && run.Scan.LabelColumn() && active) {
        run.Error(OpcodeAsLabel);
        return Next::List;
    }
    // Inside a false block only if, else and endif in their own column are looked at; a word in
    // the label column is never a directive here either, so it is skipped like any other line.
    if (!active && !(entry && entry->conditional && !run.Scan.LabelColumn())) {
        run.Line.settled = false;
        return SkipLine(run) ? Next::DefineLabel : Next::EndOfPass;
    }
    if (token != T_IDENTIFIER) {
        run.Error(ExpectingLabelOrOpcode);
        return Next::List;
    }

    if (run.Scan.LabelColumn()) {
        run.Line.Label = run.Scan.Name();
        token = run.Scan.Scanner(1);
        if (token == T_COLON) token = run.Scan.Scanner(1);
        if (token == T_END_OF_INPUT) return Next::EndOfPass;
        if (IsLineEnd(token)) return Next::DefineLabel;
        if (token < 0) {
            run.Error(InvalidFormat);
            return Next::DefineLabel;
        }
        if (token == T_EQUAL) {
            entry = run.FindKeyword(nullptr);
        } else if (token == T_IDENTIFIER) {
            entry = run.FindKeyword(run.Scan.KeywordKey());
        } else {
            run.Error(InvalidMnemonic);
            return Next::DefineLabel;
        }
    } else if (!entry) {
        // A macro never has a keyword's name: its definition would have been a keyword in the
        // label column.
        SymbolNode* node = nullptr;
        if (run.Symbols.SearchTree(run.Scan.Name(), node) == Found && node->type == SYM_MACRO) {
            std::string arguments = run.MacroCallText(run.Scan.Rest());
            run.Scan.SkipRest();  // the arguments were the rest of the line
            run.Input.PushMacro(node->name(), run.Symbols.Body(*node), std::move(arguments));
            return Next::DefineLabel;
        }
    }

    if (!entry) {
        run.Error(InvalidMnemonic);
        return Next::DefineLabel;
    }
    if (!Settles(*entry)) run.Line.settled = false;
    return Execute(run, entry, nullptr);
}

// Pass 1: the line of the main file whose statements the loop is taking (StretchMemo::Line),
// and whether they are all settled so far.
struct MainLine {
    StretchMemo::Line line{};  // number 0 before the first
    bool settled = false;      // false before the first
};

// Pass 1, at the first statement of a line of the main file: the line before goes to the
// stretches, with the state its statements left, which this one starts in.
void NextMainLine(Run& run, MainLine& main) {
    const StretchMemo::State now = run.SettledState();
    const uint32_t nextExpansion = run.Input.NextExpansion();
    if (main.settled) run.Stretches.Settled(main.line, now, nextExpansion);
    else if (main.line.number != 0) run.Stretches.Unsettled();
    const size_t start = run.Input.LineStart();
    main.line = StretchMemo::Line{static_cast<uint32_t>(run.Input.CurrentLine()), start, start, now,
                                  StretchMemo::Expansions{nextExpansion, run.Stretches.DefinitionsMade()}};
    main.settled = true;
}

}  // namespace

void QuickParser(Run& run) {
    run.Scan.StartPass();
    ResetLine(run);
    // Pass 1 finds the settled stretches of the main file for pass 2 to pass over (memo.h), unless
    // pass 2 is to list its lines or note their addresses in the debug file from the start.
    const bool stretches = run.Pass == FirstPass && run.Memo.Enabled && run.Opt.Pass2Listing <= 0 && !run.DebugFile.IsOpen();
    // Quiet, pass 2 passes over expansions too: few statements are left to recall.
    if (run.Pass == FirstPass) run.Memo.Bound = stretches && run.Opt.Quiet ? StatementMemo::MaxRecords / 2 : StatementMemo::MaxRecords;
    MainLine main;
    int token = FirstToken(run);
    while (token != T_END_OF_INPUT) {
        run.Line.inMacroLine = run.Input.InMacro();
        const bool inMain = stretches && run.Input.InMainFile();
        uint32_t errors = 0;
        if (stretches) {
            if (inMain && static_cast<uint32_t>(run.Input.CurrentLine()) != main.line.number) NextMainLine(run, main);
            // A statement starts settled when the loop reads it from a whole line of the main
            // file or of an expansion.
            run.Line.settled =
                run.Scan.FreshLine() && run.Input.WholeLine() && (inMain || run.Input.InMacro()) && !run.Structure.Busy();
            errors = run.NumErrors;
        }
        Next next = Statement(run, token);
        if (next == Next::EndOfPass) break;
        if (next == Next::DefineLabel && !run.Line.HasLabel && !run.Line.Label.empty()) {
            run.Line.LabelValue = run.LocationCounter;
            int result = run.SetIdentifier(run.Line.Label, run.LocationCounter, SYM_LABEL, run.Line.symType);
            // A phase error: the label moved between the passes, so the code built on its
            // pass-1 value is wrong.
            if (result != NoError) run.Error(result);
        }
        if (run.Pass == SecondPass && run.DebugFile.IsOpen() && run.ByteCount != 0 && run.CurrSegment == CodeSegment)
            run.DebugFile.StoreDebugInfo(run.LocationCounter, run.Input.CurrentFile(), run.Input.CurrentLine2());
        if (run.List.NeedsListing()) run.PrintLine();  // most lines are not listed: no call for them
        run.LocationCounter = static_cast<uint16_t>(run.LocationCounter + run.ByteCount);
        if (stretches) {
            // A label defined without error here is fixed at that value for good: pass 2 finds
            // it there.
            if (!run.Line.settled || run.NumErrors != errors) main.settled = false;
            if (inMain) main.line.end = run.Input.MainResume();
        }
        // Beyond this many errors a pass has nothing more to tell, and a runaway source (a macro
        // that calls itself several times over) would otherwise go on reporting for hours.
        if (run.NumErrors >= Run::MaxErrorsPerPass) return;
        ResetLine(run);
        token = FirstToken(run);
    }
    if (run.Conditions.Level() != 0) run.Error(IfWithoutEndif);
}

// if expression
int PushIf(Run& run, int) {
    Conditionals& c = run.Conditions;
    const StackEntry operand = run.DataStack.Pop();
    const bool condition = operand.kind == KIND_NUMBER && operand.value != 0;
    if (c.NestedIfs != 0) {
        ++c.NestedIfs;
    } else if (c.ConditionStack[c.ConditionSP].active) {
        if (c.ConditionSP == Conditionals::MaxDepth) return StackOverflow;
        ++c.ConditionSP;
        c.ConditionStack[c.ConditionSP].line = run.Input.CurrentLine2();
        c.ConditionStack[c.ConditionSP].active = condition ? 1 : 0;
        if (!condition) FalseBlockEdge(run);
    } else {
        ++c.NestedIfs;
    }
    return NoError;
}

// else
int Else(Run& run, int) {
    Conditionals& c = run.Conditions;
    if (c.ConditionSP == 0) return ElseWithoutIf;
    if (c.NestedIfs == 0) {
        c.ConditionStack[c.ConditionSP].active = !c.ConditionStack[c.ConditionSP].active;
        FalseBlockEdge(run);
    }
    return NoError;
}

// endif
int Endif(Run& run, int) {
    Conditionals& c = run.Conditions;
    if (c.ConditionSP == 0) return ElseWithoutIf;
    if (c.NestedIfs != 0) {
        --c.NestedIfs;
    } else if (!c.ConditionStack[c.ConditionSP--].active) {
        FalseBlockEdge(run);  // the block around it is active
    }
    return NoError;
}

}  // namespace qorv
