// Macro definitions and the argument text of macro calls. The stored body has parameter names
// replaced by \1..\9 and local names marked with \?; expansions are replayed by the input stack.
#include <cctype>

#include "run.h"

namespace qorv {

namespace {

constexpr size_t MaxParams = 9;
constexpr size_t MaxLocals = 20;
constexpr size_t WorkArea = 5000;  // the stored text and its terminating zero
constexpr size_t LineReserve = 256;
constexpr int MaxIdentifier = 31;

// A name in a body line is looked at only where a letter starts it: "_", "." and "?" are copied
// as they stand, so a parameter or local name right after them is still replaced (_\1).
bool Letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IdentifierChar(char c) {
    return Letter(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '?';
}

// The characters of a call's argument text that are more than copied: dropped ones, quotes,
// parentheses and the comma.
struct CallSpecialTable {
    bool special[256] = {};
    constexpr CallSpecialTable() {
        for (const char c : {'\x1F', '\r', '\'', '"', '(', ')', ','}) special[static_cast<unsigned char>(c)] = true;
    }
};
constexpr CallSpecialTable CallSpecial;

}  // namespace

int Run::ReadNames(std::vector<std::string>& names, size_t limit) {
    bool expectName = true;
    for (;;) {
        const int token = Scan.Scanner(1);
        if (token == T_NEWLINE) return NoError;
        if (expectName && token == T_IDENTIFIER) {
            if (names.size() == limit) return NoMemory;
            names.emplace_back(Scan.Identifier());
            expectName = false;
        } else if (!expectName && token == T_COMMA) {
            expectName = true;
        } else {
            return SyntaxError;
        }
    }
}

int Run::AddBodyLine(std::string& text, const std::vector<std::string>& params, std::vector<std::string>& locals,
                     bool& ended) {
    auto same = [this](const std::string& a, const char* b) { return CompareFunction(a.c_str(), b) == 0; };
    const char* at = Input.LineBuffer;
    bool first = true;
    for (;;) {
        const size_t spaceStart = text.size();
        while (std::isspace(static_cast<unsigned char>(*at))) text += *at++;
        if (*at == '\0') return NoError;
        if (Letter(*at)) {
            const char* start = at;
            while (IdentifierChar(*at) && at - start < MaxIdentifier) ++at;
            const std::string word(start, at);
            if (first && same(word, "endm")) {
                text.resize(spaceStart);
                ended = true;
                return NoError;
            }
            if (first && same(word, "local")) {
                text.resize(spaceStart);
                Scan.ReadFrom(at);
                return ReadNames(locals, MaxLocals);
            }
            first = false;
            size_t param = 0;
            while (param < params.size() && !same(word, params[param].c_str())) ++param;
            if (param < params.size()) {
                text += '\\';
                text += static_cast<char>('1' + param);
                continue;
            }
            text += word;
            for (const std::string& local : locals) {
                if (!same(word, local.c_str())) continue;
                // \? becomes four digits: the blanks it takes keep the rest of the line in place.
                // The last blank before a following word stays, or the two would run together
                // into one name ("done  rts" must not become "done0001rts").
                text += "\\?";
                int blanks = 0;
                while (blanks < 4 && at[blanks] == ' ') ++blanks;
                if (blanks > 0 && IdentifierChar(at[blanks])) --blanks;
                at += blanks;
                break;
            }
            continue;
        }
        if (*at == '"') {  // names inside a quoted text stay as written
            text += *at++;
            while (*at != '\0' && *at != '"' && *at != '\n') text += *at++;
            // The closing quote belongs to the text too; read as an opening one it would keep
            // the rest of the line from replacement.
            if (*at == '"') text += *at++;
            continue;
        }
        text += *at++;
    }
}

// name macro [param [, param]...]
int Run::BuildMacro(int) {
    const std::string name = Line.Label;
    Line.Label.clear();
    std::vector<std::string> params, locals;
    if (int r = ReadNames(params, MaxParams)) return r;
    PrintLine();

    std::string text;
    const int depth = Input.FSP();
    for (;;) {
        if (Input.ReadLine() != LineRead) break;  // end of input
        if (WorkArea - text.size() < LineReserve) return NoMemory;
        bool ended = false;
        if (int r = AddBodyLine(text, params, locals, ended)) return r;
        if (ended) break;
        // Replacements can make a line longer than it was; the text never outgrows the area.
        if (text.size() >= WorkArea) return NoMemory;
        PrintLine();
        if (Input.FSP() != depth) break;  // the file or expansion holding the definition has ended
    }
    PrintLine();
    Scan.StopLine();
    SymbolNode* node = nullptr;
    const MacroBody body = std::make_shared<const std::string>(std::move(text));
    if (Pass == FirstPass) {
        if (SetIdentifier(name, 0, SYM_MACRO, 0) == LabelRedefined) return LabelRedefined;
        if (Symbols.SearchTree(name, node) == Found) Symbols.SetBody(*node, body);
    } else if (Symbols.SearchTree(name, node) == Found && node->type == SYM_MACRO) {
        // The same text as in pass 1; storing it again lets the calls between two definitions
        // of one name use the earlier body in pass 2 as they did in pass 1.
        Symbols.SetBody(*node, body);
    } else {
        node = nullptr;  // no macro's body
    }
    Stretches.Defined(node, body);
    return Input.FSP() != depth ? MacroDefinitionError : NoError;
}

// The arguments of a call, from the rest of its line: commas outside quotes and parentheses
// separate them (as 0x1F); a semicolon ends the text even inside quotes.
std::string Run::MacroCallText(const char* rest) {
    while (*rest == ' ' || *rest == '\t') ++rest;
    size_t length = 0;
    while (rest[length] != '\0' && rest[length] != '\n' && rest[length] != ';') ++length;
    // The text is never longer than the rest of the line: written in place, then cut to size.
    std::string text(length, '\0');
    char* to = text.data();
    char quote = 0;
    int depth = 0;
    for (const char* const end = rest + length; rest != end; ++rest) {
        const char c = *rest;
        if (!CallSpecial.special[static_cast<unsigned char>(c)]) {
            *to++ = c;
            continue;
        }
        if (c == 0x1F || c == '\r') continue;
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth > 0) --depth;
        } else if (c == ',' && depth == 0) {
            *to++ = '\x1F';
            continue;
        }
        *to++ = c;
    }
    text.resize(static_cast<size_t>(to - text.data()));
    return text;
}

}  // namespace qorv
