// Byte emission into the memory image at the location counter: the one- and two-byte forms are
// inline (run.h).
#include "run.h"

namespace qorv {

int Run::EmitL(int32_t value) {
    EmitW(value & 0xFFFF);
    return EmitW(static_cast<int>((static_cast<uint32_t>(value) >> 16) & 0xFFFF));
}

}  // namespace qorv
