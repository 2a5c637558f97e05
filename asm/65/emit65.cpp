// 6502 instruction encoding: CPU variants, the instruction families and their operand forms.
//
// Every instruction must keep its pass-1 length in pass 2 although forward references are
// unknown in pass 1. Pass 1 stores real opcodes in the memory image, and pass 2 (with
// optimisation on) reads the opcode back at the instruction's address to repeat the choice
// between zero-page and absolute forms and between jmp and bra.
#include <cstdio>

#include "cpu65.h"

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

bool AddressInRange(const Run& run, const Operand& op) {
    if (run.MemSize != 0) return Within(op, 0, run.MemSize - 1);
    return Within(op, -32767, 65535);
}

// Immediate: the opcode goes out before the value is checked.
int EncodeImmediate(Run& run, int opcode) {
    run.Emit(opcode);
    Operand op(run.DataStack.Pop());
    if (!Within(op, -128, 255)) return OutOfRange;
    run.EmitB(op.value & 0xFF);
    return NoError;
}

// (zp,x), (zp),y, (zp) and zero-page-only indexed: opcode first, then a one-byte operand.
int EncodeZeroPage(Run& run, int opcode, bool noLongPrefix) {
    run.Emit(opcode);
    if (noLongPrefix && run.Grammar.SizeFlag == SizePrefix::ForceAbsolute) return SyntaxError;
    Operand op(run.DataStack.Pop());
    if (!Within(op, 0, 255)) return OutOfRange;
    run.EmitB(op.value & 0xFF);
    return NoError;
}

// Address,y where the family has no zero-page,y opcode: always two operand bytes.
int EncodeAbsolute(Run& run, int opcode) {
    Operand op(run.DataStack.Pop());
    if (!Within(op, -32768, 65535)) return OutOfRange;
    run.Emit(opcode);
    run.EmitW(op.value & 0xFFFF);
    return NoError;
}

// Plain address and address,x: zero page or absolute.
int EncodeChoice(Run& run, int zeroPage, int absolute, int form) {
    Operand op(run.DataStack.Pop());
    if (form == Plain ? !AddressInRange(run, op) : !Within(op, -32768, 65535)) return OutOfRange;
    bool isAbsolute;
    if (run.Pass == SecondPass && run.Opt.NoOpt == 0)
        isAbsolute = run.Memory.GetByte(run.LocationCounter) == absolute;  // repeat pass 1's choice
    else if (op.known)
        isAbsolute = (op.value & 0xFF00) != 0;
    else
        isAbsolute = run.Grammar.SizeFlag != SizePrefix::ForceZeroPage;  // only "<" makes a forward reference zero page
    int opcode = isAbsolute ? absolute : zeroPage;
    if (form == Plain) {
        run.Line.Cycles += isAbsolute ? 2 : 1;
    } else {
        run.Line.Cycles += 2;
        // Stores to abs,x always take the extra cycle; the NMOS read-modify-write forms too.
        if (isAbsolute && (opcode == 0x9D || opcode == 0x9E || (run.Line.Cycles >= 6 && run.Opt.ExtInstr != k65SC02)))
            ++run.Line.Cycles;
    }
    run.Emit(opcode);
    if (isAbsolute)
        run.EmitW(op.value & 0xFFFF);
    else
        run.EmitB(op.value & 0xFF);
    return NoError;
}

// Forms 2 to 8 at their fixed offsets from the family's base opcode (aaabbbcc layout).
int Address(Run& run, int base, int form) {
    switch (form) {
        case IndirectX:
            run.Line.Cycles += 4;
            return EncodeZeroPage(run, base, true);
        case IndirectY:
            run.Line.Cycles += 3;
            return EncodeZeroPage(run, base + 16, true);
        case ZeroPageIndexed:
            run.Line.Cycles += 2;
            return EncodeZeroPage(run, base + 20, true);
        case Indirect:
            if (run.Opt.ExtInstr != k65SC02) return InvalidAddressingMode;
            run.Line.Cycles += 3;
            return EncodeZeroPage(run, base + 17, false);
        case IndexedY:
            run.Line.Cycles += base + 24 == 0x99 ? 3 : 2;  // sta abs,y
            return EncodeAbsolute(run, base + 24);
        case Plain:
            return EncodeChoice(run, base + 4, base + 12, form);
        case IndexedX:
            return EncodeChoice(run, base + 20, base + 28, form);
        default:
            return InvalidAddressingMode;
    }
}

// The offset byte of a relative branch `length` bytes long. An undefined or unreachable
// target gives the branch to itself.
int BranchOffset(Run& run, const Operand& target, int length, int& offset) {
    if (((target.value >> 8) & 0xFF) != (run.LocationCounter >> 8)) ++run.Line.Cycles;  // page crossing
    offset = -length & 0xFF;
    if (!target.known) return NoError;
    auto distance = static_cast<int16_t>(static_cast<uint16_t>(target.value - (run.LocationCounter + length)));
    if (distance < -128 || distance > 127) return BranchOutOfReach;
    offset = distance & 0xFF;
    return NoError;
}

int EmitBranch(Run& run, int opcode, const Operand& target) {
    int offset;
    int result = BranchOffset(run, target, 2, offset);
    run.Emit(opcode);
    run.EmitB(offset);
    return result;
}

int EmitJmp(Run& run, int32_t target) {
    run.Emit(kJmp);
    run.EmitW(target & 0xFFFF);
    return NoError;
}

}  // namespace

const char* SetCPU(Run& run) {
    const int request = run.Opt.ExtInstr;
    run.Opt.ExtInstr = request == 1 ? kUndocumented : (request == 2 || request == -1) ? k65SC02 : k6502;
    const CpuVariant& variant = kVariants[run.Opt.ExtInstr];
    run.CPUID = variant.id;
    for (const char* label : variant.labels)
        if (label) run.SetIdentifier(label, 1, SYM_LABEL, Constant);
    return variant.name;
}

// adc and cmp eor lda ora sbc: every form but the accumulator
int AddressEight(Run& run, int base) {
    if (run.Grammar.Marker == Immediate) return EncodeImmediate(run, base + 8);
    return Address(run, base, run.Grammar.Marker);
}

// sta: as adc without immediate
int AddressSeven(Run& run, int base) {
    if (run.Grammar.Marker == Immediate) return InvalidAddressingMode;
    return Address(run, base, run.Grammar.Marker);
}

// asl lsr rol ror: a | address | address,x
int AddressShift(Run& run, int base) {
    if (run.Grammar.Marker == Accumulator) {
        run.Emit(base + 8);
        return NoError;
    }
    if (run.Grammar.Marker != Plain && run.Grammar.Marker != IndexedX) return InvalidAddressingMode;
    run.Line.Cycles += 2;  // read-modify-write
    return Address(run, base, run.Grammar.Marker);
}

// dec inc: a (extension sets only) | address | address,x
int AddressIncdec(Run& run, int base) {
    if (run.Grammar.Marker == Accumulator) {
        if (run.Opt.ExtInstr == k6502) return InvalidAddressingMode;
        run.Line.Cycles = 2;
        run.Emit(base == 0xC2 ? 0x3A : 0x1A);
        return NoError;
    }
    if (run.Grammar.Marker != Plain && run.Grammar.Marker != IndexedX) return InvalidAddressingMode;
    return Address(run, base, run.Grammar.Marker);
}

// ldx: # | address | address,y (its ,y opcodes sit in the ,x slots)
int AddressLdx(Run& run, int base) {
    if (run.Grammar.Marker == Immediate) return EncodeImmediate(run, base);
    if (run.Grammar.Marker == Plain) return Address(run, base, Plain);
    if (run.Grammar.Marker == IndexedY) return Address(run, base, IndexedX);
    return InvalidAddressingMode;
}

// ldy: # | address | address,x
int AddressFive(Run& run, int base) {
    if (run.Grammar.Marker == Immediate) return EncodeImmediate(run, base);
    if (run.Grammar.Marker == Plain || run.Grammar.Marker == IndexedX) return Address(run, base, run.Grammar.Marker);
    return InvalidAddressingMode;
}

// stx: address | zp,y
int AddressStx(Run& run, int base) {
    if (run.Grammar.Marker == Plain) return Address(run, base, Plain);
    if (run.Grammar.Marker == IndexedY) return Address(run, base, ZeroPageIndexed);
    return InvalidAddressingMode;
}

// sty: address | zp,x
int AddressSty(Run& run, int base) {
    if (run.Grammar.Marker == Plain) return Address(run, base, Plain);
    if (run.Grammar.Marker == IndexedX) return Address(run, base, ZeroPageIndexed);
    return InvalidAddressingMode;
}

// cpx cpy: # | address
int AddressThree(Run& run, int base) {
    if (run.Grammar.Marker == Immediate) return EncodeImmediate(run, base);
    if (run.Grammar.Marker == Plain) return Address(run, base, Plain);
    return InvalidAddressingMode;
}

// bit: # | address | address,x (extension sets only)
int AddressBit(Run& run, int base) {
    if (run.Grammar.Marker == Immediate) return EncodeImmediate(run, 0x89);
    if (run.Grammar.Marker == Plain) return Address(run, base, Plain);
    if (run.Grammar.Marker == IndexedX) {
        if (run.Opt.ExtInstr == k6502) return InvalidAddressingMode;
        return Address(run, base, IndexedX);
    }
    return InvalidAddressingMode;
}

// stz clr (65SC02): address | address,x, with opcodes outside the usual layout
int AddressStz(Run& run, int) {
    if (run.Opt.ExtInstr != k65SC02) return SyntaxError;
    if (run.Grammar.Marker == Plain) return EncodeChoice(run, 0x64, 0x9C, Plain);
    if (run.Grammar.Marker == IndexedX) return EncodeChoice(run, 0x74, 0x9E, IndexedX);
    return InvalidAddressingMode;
}

// trb tsb (65SC02): address
int AddressTwo(Run& run, int base) {
    if (run.Opt.ExtInstr != k65SC02) return SyntaxError;
    if (run.Grammar.Marker == Plain) return Address(run, base, Plain);
    return InvalidAddressingMode;
}

// bcc bcs beq bmi bne bpl bvc bvs: expression
int Branch(Run& run, int base) {
    Operand target(run.DataStack.Pop());
    if (!AddressInRange(run, target)) return OutOfRange;
    return EmitBranch(run, base, target);
}

// jsr: expression
int Call(Run& run, int) {
    Operand target(run.DataStack.Pop());
    if (!AddressInRange(run, target)) return OutOfRange;
    run.Emit(0x20);
    run.EmitW(target.value & 0xFFFF);
    return NoError;
}

// jmp: address | (address) | (address,x);  bra: expression.
// With optimisation on, a jmp within reach becomes a bra on the 65SC02, and a bra out of
// reach (or on another variant) becomes a jmp.
int Jump(Run& run, int isBra) {
    run.Line.Cycles = 3;
    int form = isBra ? Plain : run.Grammar.Marker;
    if (form != Plain && form != Indirect && form != IndirectX) return InvalidAddressingMode;
    bool extended = run.Opt.ExtInstr != k6502;
    if (form == IndirectX && !extended) return SyntaxError;
    Operand target(run.DataStack.Pop());
    if (!AddressInRange(run, target)) return OutOfRange;
    if (form == Indirect) {
        if (!target.known) target.value = run.LocationCounter;
        run.Line.Cycles = 6 + (extended && (target.value & 0xFF) == 0xFF);
        run.Emit(0x6C);
        run.EmitW(target.value & 0xFFFF);
        return NoError;
    }
    if (form == IndirectX) {
        run.Line.Cycles = 6;
        run.Emit(0x7C);
        run.EmitW(target.value & 0xFFFF);
        return NoError;
    }
    if (run.Opt.NoOpt != 0) {
        if (!isBra) return EmitJmp(run, target.value);
        if (run.Opt.ExtInstr != k65SC02) return SyntaxError;
        return EmitBranch(run, kBra, target);
    }
    if (run.Pass == FirstPass) {
        if (!target.known) {
            if (isBra && run.Opt.ExtInstr == k65SC02) return EmitBranch(run, kBra, target);
            return EmitJmp(run, run.LocationCounter);
        }
        auto distance = static_cast<int16_t>(static_cast<uint16_t>(target.value - (run.LocationCounter + 2)));
        if (run.Opt.ExtInstr == k65SC02 && distance >= -128 && distance <= 127) return EmitBranch(run, kBra, target);
        return EmitJmp(run, target.value);
    }
    int stored = run.Memory.GetByte(run.LocationCounter);
    if (stored == kJmp) return EmitJmp(run, target.value);
    if (stored == kBra && extended) return EmitBranch(run, kBra, target);
    // run.Pass 1 assembled something else here: the passes no longer agree.
    char text[80];
    std::snprintf(text, sizeof text, "Internal error: jump %02x %02x in line %u\n", stored,
                  run.Memory.GetByte(static_cast<uint16_t>(run.LocationCounter + 1)),
                  static_cast<unsigned>(run.Input.CurrentLine2()));
    run.Out << text;
    throw RunExit{ExitInternal};
}

namespace {

// The bit and zero-page address operands of rmb, smb, bbr and bbs (the address on top): the
// opcode, which carries the bit, and the address byte.
int EmitBitAndAddress(Run& run, int isSet, int opcodeLow) {
    Operand address(run.DataStack.Pop());
    if (!Within(address, 0, 255)) return OutOfRange;
    Operand bit(run.DataStack.Pop());
    if (!Within(bit, 0, 7)) return OutOfRange;
    run.Emit(isSet * 0x80 + bit.value * 0x10 + opcodeLow);
    run.EmitB(address.value & 0xFF);
    return NoError;
}

}  // namespace

// bbr bbs (65SC02): bit , zero-page address , target
int BitBranch(Run& run, int isSet) {
    if (run.Opt.ExtInstr != k65SC02) return SyntaxError;
    Operand target(run.DataStack.Pop());
    if (!AddressInRange(run, target)) return OutOfRange;
    int offset;
    int result = BranchOffset(run, target, 3, offset);
    if (int r = EmitBitAndAddress(run, isSet, 0x0F)) return r;
    run.EmitB(offset);
    return result;
}

// rmb expression (reserve space, every variant) | rmb bit , zero-page address;  smb bit , address
int BitInstr(Run& run, int isSet) {
    if (!isSet && run.Grammar.Marker == OperandCount::OneOperand) return DefSpace(run, 0);
    if (run.Opt.ExtInstr != k65SC02) return SyntaxError;
    run.Line.Cycles = 5;
    return EmitBitAndAddress(run, isSet, 0x07);
}

// phx phy plx ply (65SC02)
int EmitSC(Run& run, int opcode) {
    if (run.Opt.ExtInstr != k65SC02) return SyntaxError;
    run.Emit(opcode);
    return NoError;
}

// skb skw (undocumented)
int EmitQop(Run& run, int opcode) {
    if (run.Opt.ExtInstr != kUndocumented) return SyntaxError;
    run.Emit(opcode);
    return NoError;
}

// alr arr oal sax xaa (undocumented): # only
int ImmediateQop(Run& run, int opcode) {
    if (run.Opt.ExtInstr != kUndocumented) return SyntaxError;
    if (run.Grammar.Marker != Immediate) return InvalidAddressingMode;
    return EncodeImmediate(run, opcode);
}

// aso rla (undocumented): as adc without (zp)
int AddressQop8(Run& run, int base) {
    if (run.Opt.ExtInstr != kUndocumented) return SyntaxError;
    if (run.Grammar.Marker == Indirect) return InvalidAddressingMode;
    return AddressEight(run, base);
}

// dcm ins lse rra (undocumented): as sta without (zp)
int AddressQop7(Run& run, int base) {
    if (run.Opt.ExtInstr != kUndocumented) return SyntaxError;
    if (run.Grammar.Marker == Indirect) return InvalidAddressingMode;
    return AddressSeven(run, base);
}

// axs (undocumented): (zp,x) | address | zp,y
int AddrAxsQop(Run& run, int base) {
    if (run.Grammar.Marker != IndirectX && run.Grammar.Marker != Plain && run.Grammar.Marker != IndexedY) return InvalidAddressingMode;
    if (run.Opt.ExtInstr != kUndocumented) return SyntaxError;
    return Address(run, base, run.Grammar.Marker == IndexedY ? ZeroPageIndexed : run.Grammar.Marker);
}

// lax (undocumented): (zp,x) | address | (zp),y | zp,x as $B7 | address,y always absolute $BF
int AddrLaxQop(Run& run, int base) {
    if (run.Grammar.Marker == Accumulator || run.Grammar.Marker == Immediate || run.Grammar.Marker == Indirect) return InvalidAddressingMode;
    if (run.Opt.ExtInstr != kUndocumented) return SyntaxError;
    if (run.Grammar.Marker == IndexedX) return Address(run, base, ZeroPageIndexed);
    if (run.Grammar.Marker == IndexedY) {
        run.Line.Cycles += 2;
        return EncodeAbsolute(run, base + 28);
    }
    return Address(run, base, run.Grammar.Marker);
}

}  // namespace qorv
