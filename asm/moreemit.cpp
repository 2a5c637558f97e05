// Byte emission into the memory image at the location counter.
#include "run.h"

namespace qorv {

int Run::EmitB(int byte) {
    if (CurrSegment == BssSegment) {  // bss reserves space and writes nothing
        ++ByteCount;
        return Overwrite;
    }
    const auto address = static_cast<uint16_t>(LocationCounter + ByteCount);
    // Pass 2 rewrites the same addresses with final values, so only pass 1 can see a clash.
    if (Pass == FirstPass && Memory.IsUsed(address)) Overwrite = OverwritingMemory;
    Memory.PutByte(address, static_cast<uint8_t>(byte));
    ++ByteCount;
    if (MemSize != 0 && LocationCounter >= MemSize) Overwrite = OutsideMemory;
    return Overwrite;
}

int Run::EmitW(int value) {
    EmitB(value & 0xFF);
    return EmitB((value >> 8) & 0xFF);
}

int Run::EmitL(int32_t value) {
    EmitW(value & 0xFFFF);
    return EmitW(static_cast<int>((static_cast<uint32_t>(value) >> 16) & 0xFFFF));
}

int Run::Emit(int value) {
    if (value > 255) EmitB((value >> 8) & 0xFF);
    return EmitB(value & 0xFF);
}

}  // namespace qorv
