// 6502 instruction encoding: CPU variants, the instruction families and their operand forms.
//
// Every instruction must keep its pass-1 length in pass 2 although forward references are
// unknown in pass 1. Pass 1 stores real opcodes in the memory image, and pass 2 (with
// optimisation on) reads the opcode back at the instruction's address to repeat the choice
// between zero-page and absolute forms and between jmp and bra.
#include <cstdio>

#include "run.h"

namespace qorv {

namespace {

// Operand forms as the grammar marks them, plus the zero-page-only indexed form the families derive.
using namespace OperandForm;
constexpr int ZeroPageIndexed = IndexedY + 1;

enum : int { k6502 = 0, kUndocumented = 1, k65SC02 = 2 };

struct CpuVariant {
    uint32_t id;
    const char* name;  // shown under -v; none for the plain 6502
    const char* labels[2];
};

// Indexed by the normalised ExtInstr.
constexpr CpuVariant kVariants[] = {
    {0x52019660, nullptr, {"__6502__", nullptr}},
    {0x52019661, "Undefined 6502", {"__6502X__", "__6502__"}},
    {0x52019662, "65SC02", {"__65SC02__", nullptr}},
};

constexpr int kJmp = 0x4C, kBra = 0x80;

bool Within(const Operand& op, int32_t low, int32_t high) {
    return !op.known || (op.value >= low && op.value <= high);
}

}  // namespace

const char* Run::SetCPU() {
    ExtInstr = ExtInstr == 1 ? kUndocumented : (ExtInstr == 2 || ExtInstr == -1) ? k65SC02 : k6502;
    const CpuVariant& variant = kVariants[ExtInstr];
    CPUID = variant.id;
    for (const char* label : variant.labels)
        if (label) SetIdentifier(label, 1, SYM_LABEL, Constant);
    return variant.name;
}

bool Run::AddressInRange(const Operand& op) const {
    if (MemSize != 0) return Within(op, 0, MemSize - 1);
    return Within(op, -32767, 65535);
}

// Immediate: the opcode goes out before the value is checked.
int Run::EncodeImmediate(int opcode) {
    Emit(opcode);
    Operand op(DataStack.Pop());
    if (!Within(op, -128, 255)) return OutOfRange;
    EmitB(op.value & 0xFF);
    return 0;
}

// (zp,x), (zp),y, (zp) and zero-page-only indexed: opcode first, then a one-byte operand.
int Run::EncodeZeroPage(int opcode, bool noLongPrefix) {
    Emit(opcode);
    if (noLongPrefix && SizeFlag == SizePrefix::ForceAbsolute) return SyntaxError;
    Operand op(DataStack.Pop());
    if (!Within(op, 0, 255)) return OutOfRange;
    EmitB(op.value & 0xFF);
    return 0;
}

// Address,y where the family has no zero-page,y opcode: always two operand bytes.
int Run::EncodeAbsolute(int opcode) {
    Operand op(DataStack.Pop());
    if (!Within(op, -32768, 65535)) return OutOfRange;
    Emit(opcode);
    EmitW(op.value & 0xFFFF);
    return 0;
}

// Plain address and address,x: zero page or absolute.
int Run::EncodeChoice(int zeroPage, int absolute, int form) {
    Operand op(DataStack.Pop());
    if (form == Plain ? !AddressInRange(op) : !Within(op, -32768, 65535)) return OutOfRange;
    bool isAbsolute;
    if (Pass == 1 && NoOpt == 0)
        isAbsolute = Memory.GetByte(LocationCounter) == absolute;  // repeat pass 1's choice
    else if (op.known)
        isAbsolute = (op.value & 0xFF00) != 0;
    else
        isAbsolute = SizeFlag != SizePrefix::ForceZeroPage;  // only "<" makes a forward reference zero page
    int opcode = isAbsolute ? absolute : zeroPage;
    if (form == Plain) {
        Cycles += isAbsolute ? 2 : 1;
    } else {
        Cycles += 2;
        // Stores to abs,x always take the extra cycle; the NMOS read-modify-write forms too.
        if (isAbsolute && (opcode == 0x9D || opcode == 0x9E || (Cycles >= 6 && ExtInstr != k65SC02)))
            ++Cycles;
    }
    Emit(opcode);
    if (isAbsolute)
        EmitW(op.value & 0xFFFF);
    else
        EmitB(op.value & 0xFF);
    return 0;
}

// Forms 2 to 8 at their fixed offsets from the family's base opcode (aaabbbcc layout).
int Run::Address(int base, int form) {
    switch (form) {
        case IndirectX:
            Cycles += 4;
            return EncodeZeroPage(base, true);
        case IndirectY:
            Cycles += 3;
            return EncodeZeroPage(base + 16, true);
        case ZeroPageIndexed:
            Cycles += 2;
            return EncodeZeroPage(base + 20, true);
        case Indirect:
            if (ExtInstr != k65SC02) return InvalidAddressingMode;
            Cycles += 3;
            return EncodeZeroPage(base + 17, false);
        case IndexedY:
            Cycles += base + 24 == 0x99 ? 3 : 2;  // sta abs,y
            return EncodeAbsolute(base + 24);
        case Plain:
            return EncodeChoice(base + 4, base + 12, form);
        case IndexedX:
            return EncodeChoice(base + 20, base + 28, form);
        default:
            return InvalidAddressingMode;
    }
}

// adc and cmp eor lda ora sbc: every form but the accumulator
int Run::AddressEight(int base) {
    if (Marker == Immediate) return EncodeImmediate(base + 8);
    return Address(base, Marker);
}

// sta: as adc without immediate
int Run::AddressSeven(int base) {
    if (Marker == Immediate) return InvalidAddressingMode;
    return Address(base, Marker);
}

// asl lsr rol ror: a | address | address,x
int Run::AddressShift(int base) {
    if (Marker == Accumulator) {
        Emit(base + 8);
        return 0;
    }
    if (Marker != Plain && Marker != IndexedX) return InvalidAddressingMode;
    Cycles += 2;  // read-modify-write
    return Address(base, Marker);
}

// dec inc: a (extension sets only) | address | address,x
int Run::AddressIncdec(int base) {
    if (Marker == Accumulator) {
        if (ExtInstr == k6502) return InvalidAddressingMode;
        Cycles = 2;
        Emit(base == 0xC2 ? 0x3A : 0x1A);
        return 0;
    }
    if (Marker != Plain && Marker != IndexedX) return InvalidAddressingMode;
    return Address(base, Marker);
}

// ldx: # | address | address,y (its ,y opcodes sit in the ,x slots)
int Run::AddressLdx(int base) {
    if (Marker == Immediate) return EncodeImmediate(base);
    if (Marker == Plain) return Address(base, Plain);
    if (Marker == IndexedY) return Address(base, IndexedX);
    return InvalidAddressingMode;
}

// ldy: # | address | address,x
int Run::AddressFive(int base) {
    if (Marker == Immediate) return EncodeImmediate(base);
    if (Marker == Plain || Marker == IndexedX) return Address(base, Marker);
    return InvalidAddressingMode;
}

// stx: address | zp,y
int Run::AddressStx(int base) {
    if (Marker == Plain) return Address(base, Plain);
    if (Marker == IndexedY) return Address(base, ZeroPageIndexed);
    return InvalidAddressingMode;
}

// sty: address | zp,x
int Run::AddressSty(int base) {
    if (Marker == Plain) return Address(base, Plain);
    if (Marker == IndexedX) return Address(base, ZeroPageIndexed);
    return InvalidAddressingMode;
}

// cpx cpy: # | address
int Run::AddressThree(int base) {
    if (Marker == Immediate) return EncodeImmediate(base);
    if (Marker == Plain) return Address(base, Plain);
    return InvalidAddressingMode;
}

// bit: # | address | address,x (extension sets only)
int Run::AddressBit(int base) {
    if (Marker == Immediate) return EncodeImmediate(0x89);
    if (Marker == Plain) return Address(base, Plain);
    if (Marker == IndexedX) {
        if (ExtInstr == k6502) return InvalidAddressingMode;
        return Address(base, IndexedX);
    }
    return InvalidAddressingMode;
}

// stz clr (65SC02): address | address,x, with opcodes outside the usual layout
int Run::AddressStz(int) {
    if (ExtInstr != k65SC02) return SyntaxError;
    if (Marker == Plain) return EncodeChoice(0x64, 0x9C, Plain);
    if (Marker == IndexedX) return EncodeChoice(0x74, 0x9E, IndexedX);
    return InvalidAddressingMode;
}

// trb tsb (65SC02): address
int Run::AddressTwo(int base) {
    if (ExtInstr != k65SC02) return SyntaxError;
    if (Marker == Plain) return Address(base, Plain);
    return InvalidAddressingMode;
}

// The offset byte of a relative branch `length` bytes long. An undefined or unreachable
// target gives the branch to itself.
int Run::BranchOffset(const Operand& target, int length, int& offset) {
    if (((target.value >> 8) & 0xFF) != (LocationCounter >> 8)) ++Cycles;  // page crossing
    offset = -length & 0xFF;
    if (!target.known) return 0;
    auto distance = static_cast<int16_t>(static_cast<uint16_t>(target.value - (LocationCounter + length)));
    if (distance < -128 || distance > 127) return BranchOutOfReach;
    offset = distance & 0xFF;
    return 0;
}

int Run::EmitBranch(int opcode, const Operand& target) {
    int offset;
    int result = BranchOffset(target, 2, offset);
    Emit(opcode);
    EmitB(offset);
    return result;
}

int Run::EmitJmp(int32_t target) {
    Emit(kJmp);
    EmitW(target & 0xFFFF);
    return 0;
}

// bcc bcs beq bmi bne bpl bvc bvs: expression
int Run::Branch(int base) {
    Operand target(DataStack.Pop());
    if (!AddressInRange(target)) return OutOfRange;
    return EmitBranch(base, target);
}

// jsr: expression
int Run::Call(int) {
    Operand target(DataStack.Pop());
    if (!AddressInRange(target)) return OutOfRange;
    Emit(0x20);
    EmitW(target.value & 0xFFFF);
    return 0;
}

// jmp: address | (address) | (address,x);  bra: expression.
// With optimisation on, a jmp within reach becomes a bra on the 65SC02, and a bra out of
// reach (or on another variant) becomes a jmp.
int Run::Jump(int isBra) {
    Cycles = 3;
    int form = isBra ? Plain : Marker;
    if (form != Plain && form != Indirect && form != IndirectX) return InvalidAddressingMode;
    bool extended = ExtInstr != k6502;
    if (form == IndirectX && !extended) return SyntaxError;
    Operand target(DataStack.Pop());
    if (!AddressInRange(target)) return OutOfRange;
    if (form == Indirect) {
        if (!target.known) target.value = LocationCounter;
        Cycles = 6 + (extended && (target.value & 0xFF) == 0xFF);
        Emit(0x6C);
        EmitW(target.value & 0xFFFF);
        return 0;
    }
    if (form == IndirectX) {
        Cycles = 6;
        Emit(0x7C);
        EmitW(target.value & 0xFFFF);
        return 0;
    }
    if (NoOpt != 0) {
        if (!isBra) return EmitJmp(target.value);
        if (ExtInstr != k65SC02) return SyntaxError;
        return EmitBranch(kBra, target);
    }
    if (Pass == 0) {
        if (!target.known) {
            if (isBra && ExtInstr == k65SC02) return EmitBranch(kBra, target);
            return EmitJmp(LocationCounter);
        }
        auto distance = static_cast<int16_t>(static_cast<uint16_t>(target.value - (LocationCounter + 2)));
        if (ExtInstr == k65SC02 && distance >= -128 && distance <= 127) return EmitBranch(kBra, target);
        return EmitJmp(target.value);
    }
    int stored = Memory.GetByte(LocationCounter);
    if (stored == kJmp) return EmitJmp(target.value);
    if (stored == kBra && extended) return EmitBranch(kBra, target);
    // Pass 1 assembled something else here: the passes no longer agree.
    char text[80];
    std::snprintf(text, sizeof text, "Internal error: jump %02x %02x in line %u\n", stored,
                  Memory.GetByte(static_cast<uint16_t>(LocationCounter + 1)),
                  static_cast<unsigned>(CurrentLine2()));
    Out << text;
    throw RunExit{ExitInternal};
}

// bbr bbs (65SC02): bit , zero-page address , target
int Run::BitBranch(int isSet) {
    if (ExtInstr != k65SC02) return SyntaxError;
    Operand target(DataStack.Pop());
    if (!AddressInRange(target)) return OutOfRange;
    int offset;
    int result = BranchOffset(target, 3, offset);
    Operand address(DataStack.Pop());
    if (!Within(address, 0, 255)) return OutOfRange;
    Operand bit(DataStack.Pop());
    if (!Within(bit, 0, 7)) return OutOfRange;
    Emit(isSet * 0x80 + bit.value * 0x10 + 0x0F);
    EmitB(address.value & 0xFF);
    EmitB(offset);
    return result;
}

// rmb expression (reserve space, every variant) | rmb bit , zero-page address;  smb bit , address
int Run::BitInstr(int isSet) {
    if (!isSet && Marker == OperandCount::OneOperand) return DefSpace(0);
    if (ExtInstr != k65SC02) return SyntaxError;
    Cycles = 5;
    Operand address(DataStack.Pop());
    if (!Within(address, 0, 255)) return OutOfRange;
    Operand bit(DataStack.Pop());
    if (!Within(bit, 0, 7)) return OutOfRange;
    Emit(isSet * 0x80 + bit.value * 0x10 + 0x07);
    EmitB(address.value & 0xFF);
    return 0;
}

// phx phy plx ply (65SC02)
int Run::EmitSC(int opcode) {
    if (ExtInstr != k65SC02) return SyntaxError;
    Emit(opcode);
    return 0;
}

// skb skw (undocumented)
int Run::EmitQop(int opcode) {
    if (ExtInstr != kUndocumented) return SyntaxError;
    Emit(opcode);
    return 0;
}

// alr arr oal sax xaa (undocumented): # only
int Run::ImmediateQop(int opcode) {
    if (ExtInstr != kUndocumented) return SyntaxError;
    if (Marker != Immediate) return InvalidAddressingMode;
    return EncodeImmediate(opcode);
}

// aso rla (undocumented): as adc without (zp)
int Run::AddressQop8(int base) {
    if (ExtInstr != kUndocumented) return SyntaxError;
    if (Marker == Indirect) return InvalidAddressingMode;
    return AddressEight(base);
}

// dcm ins lse rra (undocumented): as sta without (zp)
int Run::AddressQop7(int base) {
    if (ExtInstr != kUndocumented) return SyntaxError;
    if (Marker == Indirect) return InvalidAddressingMode;
    return AddressSeven(base);
}

// axs (undocumented): (zp,x) | address | zp,y
int Run::AddrAxsQop(int base) {
    if (Marker != IndirectX && Marker != Plain && Marker != IndexedY) return InvalidAddressingMode;
    if (ExtInstr != kUndocumented) return SyntaxError;
    return Address(base, Marker == IndexedY ? ZeroPageIndexed : Marker);
}

// lax (undocumented): (zp,x) | address | (zp),y | zp,x as $B7 | address,y always absolute $BF
int Run::AddrLaxQop(int base) {
    if (Marker == Accumulator || Marker == Immediate || Marker == Indirect) return InvalidAddressingMode;
    if (ExtInstr != kUndocumented) return SyntaxError;
    if (Marker == IndexedX) return Address(base, ZeroPageIndexed);
    if (Marker == IndexedY) {
        Cycles += 2;
        return EncodeAbsolute(base + 28);
    }
    return Address(base, Marker);
}

}  // namespace qorv
