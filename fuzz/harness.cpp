/*
 * Runs the assembler twice on the same arguments over a fixed set of files in a scratch folder,
 * and traps on any exit status outside the accepted set or on any difference between the two runs.
 * EnterScratch must run first. It creates the folder, makes it the working directory and records
 * it in scratch, which WriteFiles and RunOnce both rely on. SplitArgs and ParseBundle turn fuzzer
 * input into arguments and files, and Assemble writes the files, runs with Memo enabled, rewrites
 * the files and runs again with it disabled.
 */
#include "harness.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "run.h"

namespace fs = std::filesystem;

namespace fuzz {
namespace {

fs::path scratch;

// Accepts 1 to 64 letters, digits, '.', '_' and '-', with at most one slash and none at either
// end. Every file therefore lands in scratch or in one folder directly below it.
bool SafeName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name.front() == '/' || name.back() == '/') return false;
    int slashes = 0;
    for (char c : name) {
        if (c == '/') {
            if (++slashes > 1) return false;
            continue;
        }
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter && c != '.' && c != '_' && c != '-') return false;
    }
    // With no slash, find gives npos, so the first part is the whole name, and npos + 1 wraps to
    // 0, so the second part is the whole name again. "a/.." fails on its second part.
    for (std::string_view part : {std::string_view(name).substr(0, name.find('/')),
                                  std::string_view(name).substr(name.find('/') + 1)})
        if (part == "." || part == "..") return false;
    return true;
}

// Every name is checked before anything is deleted, so a rejected set leaves the folder as it was
// and returns false.
bool WriteFiles(const Files& files) {
    for (const auto& [name, content] : files)
        if (!SafeName(name)) return false;
    std::error_code ec;
    // The run may have changed permissions or left folders; start from an empty folder.
    for (const auto& entry : fs::directory_iterator(scratch, ec)) fs::remove_all(entry.path(), ec);
    for (const auto& [name, content] : files) {
        fs::path path = scratch / name;
        if (name.find('/') != std::string::npos) fs::create_directories(path.parent_path(), ec);
        // Binary mode writes contents such as the NUL and 0xff bytes of data.bin unchanged.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    return true;
}

}  // namespace

void EnterScratch() {
    std::error_code ec;
    // Prefers /dev/shm when it exists and falls back to the system temporary folder otherwise.
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "qorv-fuzz.XXXXXX").string();
    // mkdtemp fills in the XXXXXX inside pattern's own buffer, so pattern then holds the real
    // path. Every later step needs that folder, so failure aborts.
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) std::abort();
    scratch = pattern;
    // Removing INCLUDE keeps the runs from seeing a value set in the environment.
    unsetenv("INCLUDE");
    // The folder goes when the process ends normally; a crashing run leaves it for inspection.
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    });
}


// Each line becomes one argument, so "a\n" gives "a" and "" because the loop also runs when start
// equals the size. An empty input gives a single empty argument. Any slash or NUL rejects the
// whole input, and the 32-argument limit is checked only after splitting.
bool SplitArgs(std::string_view text, std::vector<std::string>& args) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string arg(text.substr(start, end - start));
        if (arg.find('/') != std::string::npos || arg.find('\0') != std::string::npos) return false;
        args.push_back(std::move(arg));
        start = end + 1;
    }
    return args.size() <= 32;
}

namespace {

struct Outcome {
    int status;
    std::string out, err;
    std::map<std::string, std::string> files;  // every file in the folder after the run
    bool operator==(const Outcome& other) const {
        return status == other.status && out == other.out && err == other.err && files == other.files;
    }
};

Outcome RunOnce(const std::vector<std::string>& args, bool recall) {
    std::ostringstream out, err;
    qorv::Run run(out, err);
    run.Memo.Enabled = recall;
    // Every file in the folder is read back, including the ones written beforehand. Both runs use
    // the same scratch path, so the keys match.
    Outcome outcome{qorv::RunQorv(run, args), out.str(), err.str(), {}};
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(scratch, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        outcome.files[entry.path().string()] = content.str();
    }
    return outcome;
}

}  // namespace

bool Assemble(const std::vector<std::string>& args, const Files& files) {
    if (!WriteFiles(files)) return false;
    const Outcome recalled = RunOnce(args, true);
    switch (recalled.status) {
        // Statuses 0 to 4 and 127 pass. Any other status traps on the first run alone.
        case 0: case 1: case 2: case 3: case 4: case 127: break;
        default: __builtin_trap();
    }
    // The first run may have changed or added files, and rewriting empties the folder first, so
    // the second run starts from the same state. The names have already passed, so the result is
    // not checked.
    WriteFiles(files);
    if (!(RunOnce(args, false) == recalled)) __builtin_trap();
    return true;
}

// "args: -l x.asm\nlda\n=== inc/a.asm\nnop\n" gives the arguments -l and x.asm, main.asm holding
// "lda" (the newline before the header is dropped) and inc/a.asm holding "nop\n". Names are
// checked later by WriteFiles.
bool ParseBundle(std::string_view data, std::vector<std::string>& args, Files& files) {
    if (data.substr(0, 6) == "args: ") {
        size_t end = data.find('\n');
        std::string line(data.substr(6, end == std::string_view::npos ? std::string_view::npos : end - 6));
        std::string words;
        // Blanks become line breaks, so SplitArgs applies the same slash, NUL and count rules to
        // the args line.
        for (char c : line) words += c == ' ' ? '\n' : c;
        // Blanks in a row leave empty words; the command line has none.
        std::vector<std::string> split;
        if (!SplitArgs(words, split)) return false;
        for (auto& word : split)
            if (!word.empty()) args.push_back(std::move(word));
        data = end == std::string_view::npos ? std::string_view() : data.substr(end + 1);
    } else {
        args.push_back("main.asm");
    }
    std::string name = "main.asm";
    for (bool first = true;; first = false) {
        size_t header = data.substr(0, 4) == "=== " ? 0 : data.find("\n=== ");
        // A bundle that starts with a header has no main source.
        if (!first || header != 0) files.emplace_back(name, std::string(data.substr(0, header)));
        if (header == std::string_view::npos) break;
        size_t nameStart = header + (header == 0 ? 4 : 5);
        size_t nameEnd = data.find('\n', nameStart);
        name = std::string(data.substr(nameStart, nameEnd == std::string_view::npos ? std::string_view::npos
                                                                                   : nameEnd - nameStart));
        // A seventeenth section is rejected before it is stored.
        if (files.size() >= 16) return false;
        data = nameEnd == std::string_view::npos ? std::string_view() : data.substr(nameEnd + 1);
    }
    return true;
}

}  // namespace fuzz
