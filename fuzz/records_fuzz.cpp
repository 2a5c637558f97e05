// The S-record and Intel-hex include readers: the input is the record file, included once as
// each kind between code bytes, with the output written in either record format.
#include "harness.h"

namespace {

constexpr char MainSource[] =
    " org $1000\n"
    " db 1\n"
    " include \"data.s19\"\n"
    "here db 2\n"
    " include \"data.hex\"\n"
    " dw here\n";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string records(reinterpret_cast<const char*>(data), size);
    // The last byte picks the output format, so each record writer sees what the readers produced.
    const char* format = size > 0 && (data[size - 1] & 1) ? "-s1" : "-s2";
    if (!fuzz::Assemble({format, "main.asm"}, {{"main.asm", MainSource}, {"data.s19", records}, {"data.hex", records}}))
        return -1;
    return 0;
}
