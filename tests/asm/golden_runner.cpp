// Runs one golden case: writes the case's input files into a fresh folder, runs the assembler
// in-process there and compares what it printed, its exit status and the files it wrote.
//
// Case file layout. Lines before the first section header:
//   args: -t main.asm        the command line (default "main.asm"); "..." quotes one argument.
//                            Several args: lines run the case once per line, each in a fresh
//                            folder, and every expectation must hold for each run.
//   env: NAME=VALUE          set for the run (repeatable)
// Input sections ("=== " headers) create files before the run:
//   === path                 the lines that follow, verbatim
//   === path esc             escapes decoded (\n \r \t \f \\ \xHH); physical line ends dropped
//   === path hex             bytes in hex, blanks and line ends ignored
//   === path dir             an empty folder
// Expectation sections ("--- " headers):
//   --- status               the exit status
//   --- stdout / --- stderr  the exact text (add " esc" to decode escapes as above)
//   --- file NAME            the exact content of a written file (" esc" allowed)
//   --- has NAME             these lines appear in NAME (or stdout, stderr) in this order
//   --- hex NAME             the exact bytes of a written file
//   --- absent NAME          NAME must not exist
// A section ends at the next line that starts with "=== " or "--- ".
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "run.h"

namespace fs = std::filesystem;

namespace {

struct Section {
    std::string kind;  // "===" or "---"
    std::vector<std::string> words;
    std::string body;
};

std::string Decode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') continue;
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        char e = text[++i];
        switch (e) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'f': out += '\f'; break;
            case '\\': out += '\\'; break;
            case 'x':
                out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
                break;
            default: out += '\\'; out += e; break;
        }
    }
    return out;
}

std::string Unhex(const std::string& text) {
    std::string digits, out;
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    return out;
}

std::string Hex(const std::string& bytes) {
    std::string out;
    char buf[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(bytes[i]));
        out += buf;
        out += (i % 16 == 15) ? '\n' : ' ';
    }
    return out;
}

std::vector<std::string> SplitArgs(const std::string& line) {
    std::vector<std::string> args;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i >= line.size()) break;
        std::string arg;
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            arg = line.substr(i + 1, end - i - 1);
            i = end == std::string::npos ? line.size() : end + 1;
        } else {
            size_t end = line.find(' ', i);
            if (end == std::string::npos) end = line.size();
            arg = line.substr(i, end - i);
            i = end;
        }
        args.push_back(arg);
    }
    return args;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

bool ReadFile(const fs::path& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    content = s.str();
    return true;
}

void ShowDifference(const std::string& what, const std::string& expected, const std::string& actual) {
    std::cout << "MISMATCH in " << what << "\n";
    auto e = Lines(expected), a = Lines(actual);
    size_t i = 0;
    while (i < e.size() && i < a.size() && e[i] == a[i]) ++i;
    std::cout << "first difference at line " << i + 1 << "\n";
    std::cout << "--- expected ---\n" << expected << "\n--- actual ---\n" << actual << "\n--- end ---\n";
}

// Writes the input files into a fresh folder, runs the assembler there with args and checks the
// expectations; returns the number of mismatches.
int RunCase(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env,
            const std::vector<Section>& sections, bool recall) {
    char tmpl[] = "/tmp/qorv-case-XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::perror("mkdtemp");
        return 1;
    }
    fs::path dir = tmpl;
    for (const Section& s : sections) {
        if (s.kind != "===" || s.words.empty()) continue;
        fs::path path = dir / s.words[0];
        std::string mode = s.words.size() > 1 ? s.words[1] : "";
        if (mode == "dir") {
            fs::create_directories(path);
            continue;
        }
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << (mode == "hex" ? Unhex(s.body) : mode == "esc" ? Decode(s.body) : s.body);
    }

    unsetenv("INCLUDE");
    for (auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    fs::path home = fs::current_path();
    fs::current_path(dir);
    std::ostringstream out, err;
    int status;
    try {
        qorv::Run run(out, err);
        run.Memo.Enabled = recall;
        status = qorv::RunQorv(run, args);
    } catch (const std::exception& e) {
        std::cout << "the run threw: " << e.what() << "\n";
        status = -1000;
    }
    fs::current_path(home);

    int failures = 0;
    bool checkedStatus = false;
    for (const Section& s : sections) {
        if (s.kind != "---" || s.words.empty()) continue;
        const std::string& what = s.words[0];
        bool esc = s.words.back() == "esc";
        std::string expected = esc ? Decode(s.body) : s.body;
        auto Actual = [&](const std::string& name, std::string& content) {
            if (name == "stdout") content = out.str();
            else if (name == "stderr") content = err.str();
            else return ReadFile(dir / name, content);
            return true;
        };
        std::string actual;
        if (what == "status") {
            checkedStatus = true;
            if (std::atoi(s.body.c_str()) != status) {
                std::cout << "MISMATCH in exit status: expected " << std::atoi(s.body.c_str())
                          << ", got " << status << "\n";
                ++failures;
            }
        } else if (what == "stdout" || what == "stderr" || what == "file") {
            std::string name = what == "file" ? s.words.at(1) : what;
            if (!Actual(name, actual)) {
                std::cout << "MISSING file " << name << "\n";
                ++failures;
            } else if (actual != expected) {
                ShowDifference(name, expected, actual);
                ++failures;
            }
        } else if (what == "has") {
            const std::string& name = s.words.at(1);
            if (!Actual(name, actual)) {
                std::cout << "MISSING file " << name << "\n";
                ++failures;
                continue;
            }
            auto have = Lines(actual);
            size_t at = 0;
            for (const std::string& want : Lines(expected)) {
                while (at < have.size() && have[at] != want) ++at;
                if (at == have.size()) {
                    std::cout << "MISSING in " << name << " (in order): [" << want << "]\n--- actual ---\n"
                              << actual << "\n--- end ---\n";
                    ++failures;
                    break;
                }
                ++at;
            }
        } else if (what == "hex") {
            const std::string& name = s.words.at(1);
            if (!Actual(name, actual)) {
                std::cout << "MISSING file " << name << "\n";
                ++failures;
            } else if (actual != Unhex(s.body)) {
                ShowDifference(name + " (bytes)", Hex(Unhex(s.body)), Hex(actual));
                ++failures;
            }
        } else if (what == "absent") {
            if (fs::exists(dir / s.words.at(1))) {
                std::cout << "UNEXPECTED file " << s.words.at(1) << "\n";
                ++failures;
            }
        } else {
            std::cout << "unknown section --- " << what << "\n";
            ++failures;
        }
    }
    if (!checkedStatus) {
        std::cout << "case has no --- status section\n";
        ++failures;
    }
    if (failures == 0) fs::remove_all(dir);
    else std::cout << "files left in " << dir << "\n";
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: golden_runner file.case\n";
        return 2;
    }
    std::string text;
    if (!ReadFile(argv[1], text)) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 2;
    }

    std::vector<std::vector<std::string>> commandLines;
    std::vector<std::pair<std::string, std::string>> env;
    std::vector<Section> sections;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        size_t next = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(pos, next - pos);
        std::string bare = line.substr(0, line.find('\n'));
        if (bare.rfind("=== ", 0) == 0 || bare.rfind("--- ", 0) == 0) {
            Section s;
            s.kind = bare.substr(0, 3);
            std::istringstream words(bare.substr(4));
            for (std::string w; words >> w;) s.words.push_back(w);
            sections.push_back(s);
        } else if (!sections.empty()) {
            sections.back().body += line;
        } else if (bare.rfind("args:", 0) == 0) {
            commandLines.push_back(SplitArgs(bare.substr(5)));
        } else if (bare.rfind("env:", 0) == 0) {
            std::string kv = bare.substr(4);
            kv.erase(0, kv.find_first_not_of(' '));
            size_t eq = kv.find('=');
            env.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        }
        pos = next;
    }
    if (commandLines.empty()) commandLines.push_back({"main.asm"});

    int failures = 0;
    // Each command line runs twice: as the assembler runs, with pass 2 recalling the operands
    // pass 1 recorded, and with every operand parsed in both passes. Both must meet the case.
    for (const auto& args : commandLines) {
        for (bool recall : {true, false}) {
            int mismatches = RunCase(args, env, sections, recall);
            if (mismatches != 0) {
                std::cout << "with args:";
                for (const std::string& arg : args) std::cout << " [" << arg << "]";
                std::cout << (recall ? "\n" : " (operands parsed in both passes)\n");
            }
            failures += mismatches;
        }
    }
    return failures == 0 ? 0 : 1;
}
