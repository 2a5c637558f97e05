// Diagnostics: every problem found in a source is one counted error in a fixed line format
// that the editor parses from the captured output.
#include <cstring>
#include <iterator>
#include <string>

#include "run.h"

namespace qorv {
namespace {

// Messages by error number, from the one table of errors.
constexpr const char* ErrorMssg[] = {
    nullptr,
#define QORV_ERROR_TEXT(name, number, text) text,
    QORV_ERRORS(QORV_ERROR_TEXT)
#undef QORV_ERROR_TEXT
};
constexpr int LastError = static_cast<int>(std::size(ErrorMssg)) - 1;

constexpr bool NumberedInOrder() {
    constexpr int numbers[] = {
#define QORV_ERROR_NUMBER(name, number, text) number,
        QORV_ERRORS(QORV_ERROR_NUMBER)
#undef QORV_ERROR_NUMBER
    };
    for (int i = 0; i < LastError; ++i)
        if (numbers[i] != i + 1) return false;
    return true;
}
static_assert(NumberedInOrder(), "the messages are looked up by number: 1, 2, 3, ... in order");

}  // namespace

void Run::Error(int n) {
    ++NumErrors;
    // The rest of the line is not scanned.
    Scan.StopLine();
    // A number outside the table is a fault of the caller; it still counts as an error.
    const std::string message = ErrorMssg[n >= 1 && n <= LastError ? n : SyntaxError];

    std::string lines[2];
    int count = 1;
    if (Input.FSP() < 0) {
        lines[0] = "QV65 : " + message + ".";
    } else {
        // The echo shows the line as read, from the top frame; the position names the
        // innermost real file under any macro expansions.
        std::string text(Input.LineBuffer, strnlen(Input.LineBuffer, sizeof Input.LineBuffer));
        if (!text.empty() && text.back() == '\n') text.pop_back();
        lines[0] = std::to_string(static_cast<uint32_t>(Input.TopLine())) + ":" + text;
        lines[1] = "\"" + Input.CurrentFileName() + "\"," + std::to_string(static_cast<uint32_t>(Input.CurrentLine2()));
        if (Input.InMacro()) lines[1] += " (" + Input.TopName() + ")";
        lines[1] += " : " + message + ".";
        count = 2;
    }
    for (int i = 0; i < count; ++i) {
        Out << lines[i] << '\n';
        if (List.ToFile()) List.ListLine(lines[i]);
    }
    if (n == NoMemory) throw RunExit{ExitNoMemory};
}

}  // namespace qorv
