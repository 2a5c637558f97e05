// The command line: one argument per input line, over a fixed folder with a source that uses
// an include path, macros and a data include, so every output and listing option has work.
#include "harness.h"

namespace {

const fuzz::Files Fixture = {
    {"main.asm",
     "show macro v\n"
     " lda #v\n"
     " sta $d020\n"
     " endm\n"
     " org $1000\n"
     "start show 1\n"
     " include \"part.asm\"\n"  // found through -Iinc
     " include \"data.bin\"\n"
     " jmp start\n"
     " end start\n"},
    {"inc/part.asm", "part show 2\n bne part\n"},
    {"data.bin", std::string("\x01\x02\x00\xff", 4)},
    {"Other.A65", " db 3\n"},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    if (!fuzz::SplitArgs(std::string_view(reinterpret_cast<const char*>(data), size), args)) return -1;
    if (!fuzz::Assemble(args, Fixture)) return -1;
    return 0;
}
