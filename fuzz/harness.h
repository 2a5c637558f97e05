// Shared by the fuzz targets and the seed replay: a private scratch folder that becomes the
// working directory, the files of one input written into it, and one in-process assembler run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz {

using Files = std::vector<std::pair<std::string, std::string>>;  // name, content

// Creates the scratch folder (in /dev/shm when there is one), makes it the working directory
// and clears INCLUDE so no outside folder joins the include search. Call once per process.
void EnterScratch();

// Splits arguments at line ends; false when one could name a file outside the scratch folder
// (the output and listing names are derived from them).
bool SplitArgs(std::string_view text, std::vector<std::string>& args);

// Empties the scratch folder and writes the files (false when a name is unsafe: absolute, "..",
// more than one folder level, or a byte outside letters, digits and "._-") and runs the assembler on args; traps
// on an exit status it does not document. The run is made twice, the second time with every
// operand parsed in both passes, from the same files: it traps when the two differ in exit
// status, output or any file left in the folder.
bool Assemble(const std::vector<std::string>& args, const Files& files);

// A bundle is the main source, then further files, each after a line "=== name"; an optional
// first line "args: a b c" gives the command line (words split at blanks, "main.asm" by default).
bool ParseBundle(std::string_view data, std::vector<std::string>& args, Files& files);

}  // namespace fuzz

// libFuzzer's entry points, also called by the seed replay.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
