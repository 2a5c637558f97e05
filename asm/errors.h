// The assembler's numbered errors: the one place their numbers, names and messages are written.
// Actions return a name from here (or NoError), and Error reports it.
#pragma once

namespace qorv {

// QORV_ERRORS is an X-macro: each use passes a macro taking (name, number, text) and gets one
// expansion per error, so the enum below and the message table in errors.cpp are built from this
// single list. The numbers must run 1, 2, 3 and so on, without gaps and in list order, because
// messages are looked up by number and errors.cpp checks this at compile time. A new error goes at
// the end with the next number.
#define QORV_ERRORS(X)                                                                   \
    X(SyntaxError, 1, "Syntax error")                                                    \
    X(InvalidFormat, 2, "Invalid format")                                                \
    X(ExpectingLabelOrOpcode, 3, "Expecting label or opcode")                            \
    X(IllegalCharacter, 4, "Illegal character")                                          \
    X(StackOverflow, 5, "Stack overflow")                                                \
    X(NoLabelAllowed, 6, "No label allowed")                                             \
    X(InvalidMnemonic, 7, "Invalid mnemonic")                                            \
    X(LabelMustBePresent, 8, "Label must be present")                                    \
    X(NestingLimitReached, 9, "Include file nesting limit reached")                      \
    X(NoMemory, 10, "No memory")                                                         \
    X(FileNotFound, 11, "File not found")                                                \
    X(DivisionByZero, 12, "Division by zero")                                            \
    X(OperatorNotAllowed, 13, "Operator not allowed")                                    \
    X(OutOfRange, 14, "Value not within allowed range")                                  \
    X(UndefinedLabel, 15, "Undefined label")                                             \
    X(BranchOutOfReach, 16, "Label unreachable by short branch")                         \
    X(LabelRedefined, 17, "Redefinition of label")                                       \
    X(PhaseError, 18, "Phase error between passes")                                      \
    X(InvalidOrigin, 19, "Invalid origin statement")                                     \
    X(ElseWithoutIf, 20, "Else or endif without if")                                     \
    X(OpcodeAsLabel, 21, "Opcode may not be used as label")                              \
    X(CodeInBss, 22, "Only data statements can be used in the bss segment")              \
    X(IfWithoutEndif, 23, "If without endif")                                            \
    X(OverwritingMemory, 24, "Overwriting previously used memory location")              \
    X(OutsideMemory, 25, "Location counter outside memory space")                        \
    X(MacroDefinitionError, 26, "Error in macro definition")                             \
    X(OutsideMacro, 27, "Endm, exitm or local used outside macro")                       \
    X(InvalidRecord, 28, "Invalid line in S-records or intel-hex include file")          \
    X(InvalidAddressingMode, 29, "Invalid addressing mode for instruction")

// The underlying type is fixed to int because actions return these values as plain int and
// Run::Error takes an int, so the names convert without casts. NoError (0) is not in the list and
// has no message; slot 0 of the message table is null.
enum ErrorNumber : int {
    NoError = 0,
// Each entry expands to an enumerator such as "SyntaxError = 1,".
#define QORV_ERROR_NAME(name, number, text) name = number,
    QORV_ERRORS(QORV_ERROR_NAME)
#undef QORV_ERROR_NAME
};

}  // namespace qorv
