// The manual page's option list is the program's own help text, entry for entry.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "run.h"

namespace {

// "-D<name> : Define label..." as a man page entry: .TP, the option in bold with its argument in
// italics, then the text.
std::string ManEntry(const std::string& option, const std::string& text) {
    std::string roff;
    for (char c : option) roff += c == '-' ? std::string("\\-") : std::string(1, c);
    roff = std::regex_replace(roff, std::regex("<([^>]*)>"), "\\fI$1\\fR");
    return ".TP\n.B " + roff + "\n" + text + "\n";
}

}  // namespace

TEST(ManPage, OptionsAreTheHelpText) {
    std::ostringstream help, err;
    EXPECT_EQ(qorv::RunQorv({"?"}, help, err), 1);
    std::string expected;
    int entries = 0;
    std::istringstream lines(help.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] != '\t') continue;
        const size_t colon = line.find(" : ");
        ASSERT_NE(colon, std::string::npos) << line;
        std::string option = line.substr(1, colon - 1);
        option.erase(option.find_last_not_of(' ') + 1);
        expected += ManEntry(option, line.substr(colon + 3));
        ++entries;
    }
    EXPECT_EQ(entries, 22);

    std::ifstream file(MAN_PAGE);
    ASSERT_TRUE(file) << MAN_PAGE;
    const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t from = page.find(".SH OPTIONS\n");
    const size_t to = page.find(".SH ", from + 1);
    ASSERT_NE(from, std::string::npos);
    EXPECT_EQ(page.substr(from + 12, to - from - 12), expected);
}
