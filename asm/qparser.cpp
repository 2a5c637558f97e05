// The statement loop: one assembly pass, line by line, with conditional assembly.
#include <string>

#include "run.h"

namespace qorv {

namespace {

// Where a line goes after its statement: define its label (and list it), only list it, or the
// input ended inside it.
enum class Next { DefineLabel, List, EndOfPass };

bool Active(const Run& run) { return run.ConditionStack[run.ConditionSP].active != 0; }

bool IsLineEnd(int token) { return token == T_NEWLINE || token == T_NEWLINE2; }

void ResetLine(Run& run) {
    run.DataStack.Clear();
    run.Overwrite = 0;
    run.Feed = 0;
    run.HasLabel = 0;
    run.ByteCount = 0;
    run.Cycles = 0;
    run.symType = run.CurrSegment << SegmentShift;
    run.Label.clear();
}

// Reads the rest of a line that is not assembled; false when the input ended first.
bool SkipLine(Run& run) {
    for (;;) {
        int token = run.Scanner(1);
        run.DataStack.Clear();  // nothing uses the values of a skipped line: they must not fill the stack
        if (IsLineEnd(token)) return true;
        if (token == T_END_OF_INPUT) return false;
    }
}

// [label[:]] mnemonic operands | macro-name arguments | label[:] | label[:] = expression
Next Statement(Run& run, int token) {
    if (IsLineEnd(token)) return Next::List;
    const KeywordEntry* entry = token == T_IDENTIFIER ? run.FindKeyword(run.Identifier) : nullptr;
    const bool active = Active(run);
    if (entry && run.LabelColumn && active) {
        run.Error(OpcodeAsLabel);
        return Next::List;
    }
    // Inside a false block only if, else and endif in their own column are looked at; a word in
    // the label column is never a directive here either, so it is skipped like any other line.
    if (!active && !(entry && entry->conditional && !run.LabelColumn))
        return SkipLine(run) ? Next::DefineLabel : Next::EndOfPass;
    if (token != T_IDENTIFIER) {
        run.Error(ExpectingLabelOrOpcode);
        return Next::List;
    }

    if (run.LabelColumn) {
        run.Label = run.Identifier;
        token = run.Scanner(1);
        if (token == T_COLON) token = run.Scanner(1);
        if (token == T_END_OF_INPUT) return Next::EndOfPass;
        if (IsLineEnd(token)) return Next::DefineLabel;
        if (token < 0) {
            run.Error(InvalidFormat);
            return Next::DefineLabel;
        }
        if (token == T_EQUAL) {
            entry = run.FindKeyword(nullptr);
        } else if (token == T_IDENTIFIER) {
            entry = run.FindKeyword(run.Identifier);
        } else {
            run.Error(InvalidMnemonic);
            return Next::DefineLabel;
        }
    } else {
        SymbolNode* node = nullptr;
        if (run.Symbols.SearchTree(run.Identifier, node) == Found && node->type == SYM_MACRO) {
            std::string arguments = run.MacroCallText(run.input);
            run.input = "";  // the arguments were the rest of the line
            run.PushMacro(node->name, node->body.c_str(), arguments);
            return Next::DefineLabel;
        }
    }

    if (!entry) {
        run.Error(InvalidMnemonic);
        return Next::DefineLabel;
    }
    if (entry->labelRule == NoLabel && !run.Label.empty()) {
        run.Error(NoLabelAllowed);
        return Next::List;
    }
    if (entry->labelRule == LabelRequired && run.Label.empty()) {
        run.Error(LabelMustBePresent);
        return Next::List;
    }
    run.Feed = entry->start;
    if (run.Feed == T_START_STRUCT) run.StructBusy = 1;
    run.specialIfMode = entry->conditional;
    if (entry->cycles != 0) {
        run.symType += InstructionLine;
        if (run.CurrSegment == BssSegment) {
            run.Error(CodeInBss);
            return Next::DefineLabel;
        }
        run.Cycles = entry->cycles;
    }
    if (entry->start == 0 || Parser(run) == Accepted) {
        int result = entry->action(run, entry->argument);
        if (result != 0) {
            if (run.ByteCount == 0) run.Cycles = 0;
            if (result != run.Overwrite) run.Error(result);
        }
        // An emission error is reported once, also when the action returned it.
        if (run.Overwrite != 0) run.Error(run.Overwrite);
    } else {
        run.StructBusy = 0;  // a failed statement ends a structure definition
    }
    return Next::DefineLabel;
}

}  // namespace

void Run::QuickParser() {
    StateMachine = 0;
    Feed = 0;
    ResetLine(*this);
    int token = Scanner(1);
    while (token != T_END_OF_INPUT) {
        inMacroLine = !FileStack.empty() && FileStack.back().FileIndex == -1;
        Next next = Statement(*this, token);
        if (next == Next::EndOfPass) break;
        if (next == Next::DefineLabel && !HasLabel && !Label.empty()) {
            LabelValue = LocationCounter;
            int result = SetIdentifier(Label, LocationCounter, SYM_LABEL, symType);
            // A phase error: the label moved between the passes, so the code built on its
            // pass-1 value is wrong.
            if (result != NoError) Error(result);
        }
        if (Pass == 1 && DebugFile.IsOpen() && ByteCount != 0 && CurrSegment == CodeSegment)
            DebugFile.StoreDebugInfo(LocationCounter, CurrentFile(), CurrentLine2());
        PrintLine();
        LocationCounter = static_cast<uint16_t>(LocationCounter + ByteCount);
        // The second report of this line's end carries nothing for the loop: go on to the next line.
        if (StateMachine == 1) StateMachine = 0;
        ResetLine(*this);
        token = Scanner(1);
    }
    if (ConditionSP != 0) Error(IfWithoutEndif);
}

// if expression
int Run::PushIf(int) {
    const StackEntry operand = DataStack.Pop();
    const bool condition = operand.kind == KIND_NUMBER && operand.value != 0;
    if (NestedIfs != 0) {
        ++NestedIfs;
    } else if (ConditionStack[ConditionSP].active) {
        if (ConditionSP == 9) return StackOverflow;
        ++ConditionSP;
        ConditionStack[ConditionSP].line = CurrentLine2();
        ConditionStack[ConditionSP].active = condition ? 1 : 0;
    } else {
        ++NestedIfs;
    }
    return NoError;
}

// else
int Run::Else(int) {
    if (ConditionSP == 0) return ElseWithoutIf;
    if (NestedIfs == 0) ConditionStack[ConditionSP].active = !ConditionStack[ConditionSP].active;
    return NoError;
}

// endif
int Run::Endif(int) {
    if (ConditionSP == 0) return ElseWithoutIf;
    if (NestedIfs != 0) --NestedIfs;
    else --ConditionSP;
    return NoError;
}

}  // namespace qorv
