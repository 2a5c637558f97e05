// Whole runs on generated sources: the main file and its include files (macros, conditionals,
// data includes) come as one bundle, optionally with the command line (see harness.h).
#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    fuzz::Files files;
    if (!fuzz::ParseBundle(std::string_view(reinterpret_cast<const char*>(data), size), args, files)) return -1;
    if (!fuzz::Assemble(args, files)) return -1;
    return 0;
}
