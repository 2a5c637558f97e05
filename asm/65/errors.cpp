// Diagnostics: every problem found in a source is one counted error in a fixed line format
// that the editor parses from the captured output.
#include <cstring>
#include <iterator>
#include <string>

#include "run.h"

namespace qorv {
namespace {

constexpr const char* ErrorMssg[] = {
    "Syntax error",                                         // 1
    "Invalid format",                                       // 2
    "Expecting label or opcode",                            // 3
    "Illegal character",                                    // 4
    "Stack overflow",                                       // 5
    "No label allowed",                                     // 6
    "Invalid mnemonic",                                     // 7
    "Label must be present",                                // 8
    "Include file nesting limit reached",                   // 9
    "No memory",                                            // 10
    "File not found",                                       // 11
    "Division by zero",                                     // 12
    "Operator not allowed",                                 // 13
    "Value not within allowed range",                       // 14
    "Undefined label",                                      // 15
    "Label unreachable by short branch",                    // 16
    "Redefinition of label",                                // 17
    "Phase error between passes",                           // 18
    "Invalid origin statement",                             // 19
    "Else or endif without if",                             // 20
    "Opcode may not be used as label",                      // 21
    "Only data statements can be used in the bss segment",  // 22
    "If without endif",                                     // 23
    "Overwriting previously used memory location",          // 24
    "Location counter outside memory space",                // 25
    "Error in macro definition",                            // 26
    "Endm, exitm or local used outside macro",              // 27
    "Invalid line in S-records or intel-hex include file",  // 28
    "Invalid addressing mode for instruction",              // 29
};
static_assert(std::size(ErrorMssg) == 29, "one message per error number");

constexpr int NoMemory = 10;

}  // namespace

void Run::Error(int n) {
    ++NumErrors;
    // The rest of the line is not scanned.
    input = "";
    StateMachine = 0;
    // A number outside the table is a fault of the caller; it still counts as an error.
    const std::string message = ErrorMssg[(n >= 1 && n <= 29 ? n : 1) - 1];

    std::string lines[2];
    int count = 1;
    if (FileStack.empty()) {
        lines[0] = "QV65 : " + message + ".";
    } else {
        // The echo shows the line as read, from the top frame; the position names the
        // innermost real file under any macro expansions.
        const SourceFrame& top = FileStack.back();
        std::string text(LineBuffer, strnlen(LineBuffer, sizeof LineBuffer));
        if (!text.empty() && text.back() == '\n') text.pop_back();
        lines[0] = std::to_string(static_cast<uint32_t>(top.line)) + ":" + text;
        const SourceFrame& real = InnermostFile();
        lines[1] = "\"" + real.name + "\"," + std::to_string(static_cast<uint32_t>(real.line));
        if (top.FileIndex == -1) lines[1] += " (" + top.name + ")";
        lines[1] += " : " + message + ".";
        count = 2;
    }
    for (int i = 0; i < count; ++i) {
        Out << lines[i] << '\n';
        if (ListStream && !ListToStdout) ListLine(lines[i]);
    }
    if (n == NoMemory) throw RunExit{4};
}

}  // namespace qorv
