// A temporary folder for one test: files written into it and read back, and runs of the
// assembler made inside it as a user working there would. The folder goes with the object.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "run.h"

namespace qorv::test {

class Scratch {
public:
    Scratch() {
        char pattern[] = "/tmp/qorv-test-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::string File(const std::string& name) const { return (path / name).string(); }

    std::string Write(const std::string& name, const std::string& content) const {
        const std::filesystem::path file = path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file.string();
    }

    std::string Read(const std::string& name) const {
        std::ifstream in(path / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Calls f (returning an exit status) with the folder as the current directory.
    template <typename F>
    int Inside(F f) const {
        const std::filesystem::path home = std::filesystem::current_path();
        std::filesystem::current_path(path);
        int status;
        try {
            status = f();
        } catch (...) {
            std::filesystem::current_path(home);
            throw;
        }
        std::filesystem::current_path(home);
        return status;
    }

    int Assemble(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) const {
        return Inside([&] { return RunQorv(args, out, err); });
    }

    // Opens a file of empty lines, shown as name, on the run's input stack and reads up to its
    // line `line`: positions then name that line of that file.
    void OpenAt(Run& run, const std::string& name, int line) const {
        EXPECT_EQ(run.Input.PushFile(name, Write(name, std::string(line + 1, '\n'))), Pushed);
        for (int i = 0; i < line; ++i) EXPECT_EQ(run.Input.ReadLine(), LineRead);
    }

    std::filesystem::path path;
};

}  // namespace qorv::test
