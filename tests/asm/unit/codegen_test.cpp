// The instruction families and the data directives, driven directly: the value stack, Marker
// and SizeFlag are filled as the grammar would leave them, then the action runs on a fresh image.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run.h"
#include "65/cpu65.h"
#include "image.h"
#include "scratch.h"

namespace qorv {
namespace {

using test::At;
using test::Used;
using test::Unused;

// One data-stack entry as a test sets it up: its kind, a numeric value, and the text that only
// string entries use.
struct Value {
    EntryKind kind;
    int32_t value;
    std::string text;
};
// N pushes a known number and U an undefined forward reference, which every action in these tests
// reads as 0. S pushes a string with its text exactly as written, so backslash escapes reach the
// action undecoded.
Value N(int32_t v) { return {KIND_NUMBER, v, {}}; }
Value U() { return {KIND_UNDEFINED, 0, {}}; }
Value S(const std::string& text) { return {KIND_STRING, 0, text}; }

using Bytes = std::vector<int>;

// Values written to Opt.ExtInstr to pick the instruction set. VariantsDefineLabelsAndIds shows
// that SetCPU turns the requests -2, 0 and 5 into 0 and the request -1 into 2.
enum { kPlain6502 = 0, kUndoc = 1, kSC02 = 2 };
// Short names for the result codes the actions return. A case that expects success uses 0 instead.
enum {
    kSyntax = SyntaxError, kRange = OutOfRange, kUndefined = UndefinedLabel, kUnreachable = BranchOutOfReach,
    kBadRecord = InvalidRecord, kMode = InvalidAddressingMode
};
namespace F = qorv::OperandForm;
// Operand-form values passed as the Grammar Marker to the addressing-mode actions, so that one
// action can choose among its opcode variants.
enum {
    A_ = F::Accumulator, IMM = F::Immediate, INDX = F::IndirectX, ADDR = F::Plain, INDY = F::IndirectY,
    IND = F::Indirect, X_ = F::IndexedX, Y_ = F::IndexedY
};
// Operand counts passed as the Marker to BitInstr. With one operand it reserves space; with two it
// is rmb or smb on a bit.
constexpr int kOne = qorv::OperandCount::OneOperand, kTwo = qorv::OperandCount::TwoOperands;

// Each test gets a new fixture and so a new Run. Its standard and error output are captured in
// string streams, and the last test reads err back.
class Codegen : public ::testing::Test {
protected:
    std::ostringstream out, err;
    // out and err are declared before run, so they are constructed first. Run is handed them while
    // it is being constructed.
    qorv::Run run{out, err};

    void SetUp() override {
        // After this startup, bytes that no test has written read back as Unused(0xFF) through At.
        ASSERT_EQ(run.Memory.Startup(0xFFFF), NoError);
        // Marker is cleared so that a test that never calls Do does not see a stale operand form.
        run.Grammar.Marker = 0;
        qorv::CharMap(run, 0);  // identity, as at the start of each pass
    }

    // Clearing first means only this statement's operands are on the stack. The vector is pushed
    // front to back, so its first element goes in first.
    void Stack(const std::vector<Value>& values) {
        run.DataStack.Clear();
        // An ASSERT failure inside this void helper returns only from Stack, so the test goes on
        // with a partly filled stack.
        for (const Value& v : values) ASSERT_EQ(run.DataStack.Push(v.kind, v.value, v.text), NoError);
    }

    // Runs an action as the statement loop does for a statement at `at`; returns its result.
    int Do(Action action, int argument, int marker, const std::vector<Value>& values, uint16_t at = 0x1000,
           int cycles = 0, int size = 0) {
        // ByteCount and Overwrite are reset so that Emitted sees only this statement's bytes.
        // cycles is the base count from the keyword table, which the action adds to. size becomes
        // SizeFlag: 1 for a ">" prefix and -1 for "<".
        run.LocationCounter = at;
        run.ByteCount = 0;
        run.Overwrite = 0;
        run.Line.Cycles = cycles;
        run.Grammar.Marker = marker;
        run.Grammar.SizeFlag = size;
        Stack(values);
        // The result is handed back unchanged, so callers compare it against a code or against 0.
        return action(run, argument);
    }

    // Reads ByteCount bytes back from the image, starting at the location counter. The 16-bit cast
    // wraps addresses past $FFFF to the bottom of memory. A zero or negative ByteCount yields an
    // empty list.
    Bytes Emitted() const {
        Bytes bytes;
        for (int i = 0; i < run.ByteCount; ++i)
            bytes.push_back(run.Memory.GetByte(static_cast<uint16_t>(run.LocationCounter + i)) & 0xFF);
        // Each element is masked to 0..255, so the result compares directly with the Bytes
        // literals in the tables.
        return bytes;
    }

    // Writes the content to a scratch file and returns its path for LoadBinary or LoadRecords.
    std::string TempFile(const std::string& name, const std::string& content) { return scratch.Write(name, content); }
    test::Scratch scratch;
};

// One statement: family, base opcode and base cycles as the keyword table gives them.
struct Case {
    // Shown only through SCOPED_TRACE, so a failure names the statement being tested.
    const char* source;  // what the statement looks like, for the failure message
    Action action;
    // base is the opcode the keyword table gives, not the emitted one. For lda the base $A1
    // becomes $A1+8 = $A9 for immediate, $A1+4 = $A5 for zero page and $A1+12 = $AD for absolute.
    // variant goes into Opt.ExtInstr and marker is the operand form.
    int base, baseCycles, variant, marker;
    std::vector<Value> operands;
    // Goes to SizeFlag: 1 for ">", -1 for "<" and 0 for no prefix.
    int size;
    int error;
    // The bytes expected after the action, including any opcode written before an operand check
    // failed.
    Bytes bytes;
    // The Line.Cycles expected after the action. Where a case fails before its opcode is chosen,
    // this is still the base count.
    int cycles;
};

// Cases such as "lda #256" expect the bare opcode {0xA9}, which shows the opcode goes out before
// the operand is checked. Cases such as "lda -32768" expect nothing and the base cycles, so there
// the range check comes first.
TEST_F(Codegen, InstructionFormsRangesVariantsAndCycles) {
    const Case cases[] = {
        // immediate: -128..255, the opcode is emitted before the value is checked
        {"lda #1", &qorv::AddressEight, 0xA1, 2, kPlain6502, IMM, {N(1)}, 0, 0, {0xA9, 0x01}, 2},
        {"lda #-1", &qorv::AddressEight, 0xA1, 2, kPlain6502, IMM, {N(-1)}, 0, 0, {0xA9, 0xFF}, 2},
        {"lda #256", &qorv::AddressEight, 0xA1, 2, kPlain6502, IMM, {N(256)}, 0, kRange, {0xA9}, 2},
        {"lda #-129", &qorv::AddressEight, 0xA1, 2, kPlain6502, IMM, {N(-129)}, 0, kRange, {0xA9}, 2},
        {"lda #fwd", &qorv::AddressEight, 0xA1, 2, kPlain6502, IMM, {U()}, 0, 0, {0xA9, 0x00}, 2},
        // plain address: zero page for 0..255, else absolute; -32767..65535
        {"lda $12", &qorv::AddressEight, 0xA1, 2, kPlain6502, ADDR, {N(0x12)}, 0, 0, {0xA5, 0x12}, 3},
        {"lda $FF", &qorv::AddressEight, 0xA1, 2, kPlain6502, ADDR, {N(0xFF)}, 0, 0, {0xA5, 0xFF}, 3},
        {"lda $100", &qorv::AddressEight, 0xA1, 2, kPlain6502, ADDR, {N(0x100)}, 0, 0, {0xAD, 0x00, 0x01}, 4},
        {"lda $1234", &qorv::AddressEight, 0xA1, 2, kPlain6502, ADDR, {N(0x1234)}, 0, 0, {0xAD, 0x34, 0x12}, 4},
        {"lda -1", &qorv::AddressEight, 0xA1, 2, kPlain6502, ADDR, {N(-1)}, 0, 0, {0xAD, 0xFF, 0xFF}, 4},
        {"lda -32767", &qorv::AddressEight, 0xA1, 2, kPlain6502, ADDR, {N(-32767)}, 0, 0, {0xAD, 0x01, 0x80}, 4},
        {"lda -32768", &qorv::AddressEight, 0xA1, 2, kPlain6502, ADDR, {N(-32768)}, 0, kRange, {}, 2},
        {"lda 65536", &qorv::AddressEight, 0xA1, 2, kPlain6502, ADDR, {N(65536)}, 0, kRange, {}, 2},
        // a known value decides by itself; the prefixes steer only forward references
        {"lda >$10", &qorv::AddressEight, 0xA1, 2, kPlain6502, ADDR, {N(0x10)}, 1, 0, {0xA5, 0x10}, 3},
        {"lda <$1234", &qorv::AddressEight, 0xA1, 2, kPlain6502, ADDR, {N(0x1234)}, -1, 0, {0xAD, 0x34, 0x12}, 4},
        {"lda fwd", &qorv::AddressEight, 0xA1, 2, kPlain6502, ADDR, {U()}, 0, 0, {0xAD, 0x00, 0x00}, 4},
        {"lda >fwd", &qorv::AddressEight, 0xA1, 2, kPlain6502, ADDR, {U()}, 1, 0, {0xAD, 0x00, 0x00}, 4},
        {"lda <fwd", &qorv::AddressEight, 0xA1, 2, kPlain6502, ADDR, {U()}, -1, 0, {0xA5, 0x00}, 3},
        {"lda <fwd,x", &qorv::AddressEight, 0xA1, 2, kPlain6502, X_, {U()}, -1, 0, {0xB5, 0x00}, 4},
        // indexed: -32768..65535; ,y has no zero-page form here
        {"lda $10,x", &qorv::AddressEight, 0xA1, 2, kPlain6502, X_, {N(0x10)}, 0, 0, {0xB5, 0x10}, 4},
        {"lda $1234,x", &qorv::AddressEight, 0xA1, 2, kPlain6502, X_, {N(0x1234)}, 0, 0, {0xBD, 0x34, 0x12}, 4},
        {"lda -32768,x", &qorv::AddressEight, 0xA1, 2, kPlain6502, X_, {N(-32768)}, 0, 0, {0xBD, 0x00, 0x80}, 4},
        {"lda -32769,x", &qorv::AddressEight, 0xA1, 2, kPlain6502, X_, {N(-32769)}, 0, kRange, {}, 2},
        {"lda $12,y", &qorv::AddressEight, 0xA1, 2, kPlain6502, Y_, {N(0x12)}, 0, 0, {0xB9, 0x12, 0x00}, 4},
        {"lda 65536,y", &qorv::AddressEight, 0xA1, 2, kPlain6502, Y_, {N(65536)}, 0, kRange, {}, 4},
        // zero-page-only forms: opcode first, then 0..255; ">" is a syntax error there
        {"lda ($10,x)", &qorv::AddressEight, 0xA1, 2, kPlain6502, INDX, {N(0x10)}, 0, 0, {0xA1, 0x10}, 6},
        {"lda ($10),y", &qorv::AddressEight, 0xA1, 2, kPlain6502, INDY, {N(0x10)}, 0, 0, {0xB1, 0x10}, 5},
        {"lda ($1234),y", &qorv::AddressEight, 0xA1, 2, kPlain6502, INDY, {N(0x1234)}, 0, kRange, {0xB1}, 5},
        {"lda (-1,x)", &qorv::AddressEight, 0xA1, 2, kPlain6502, INDX, {N(-1)}, 0, kRange, {0xA1}, 6},
        {"lda (>$12),y", &qorv::AddressEight, 0xA1, 2, kPlain6502, INDY, {N(0x12)}, 1, kSyntax, {0xB1}, 5},
        {"lda ($10) 6502", &qorv::AddressEight, 0xA1, 2, kPlain6502, IND, {N(0x10)}, 0, kMode, {}, 2},
        {"lda ($10) 65SC02", &qorv::AddressEight, 0xA1, 2, kSC02, IND, {N(0x10)}, 0, 0, {0xB2, 0x10}, 5},
        {"lda a", &qorv::AddressEight, 0xA1, 2, kPlain6502, A_, {}, 0, kMode, {}, 2},
        // sta: no immediate; its abs,x and abs,y take one more cycle
        {"sta #1", &qorv::AddressSeven, 0x81, 2, kPlain6502, IMM, {N(1)}, 0, kMode, {}, 2},
        {"sta $1234,x", &qorv::AddressSeven, 0x81, 2, kPlain6502, X_, {N(0x1234)}, 0, 0, {0x9D, 0x34, 0x12}, 5},
        {"sta $1234,y", &qorv::AddressSeven, 0x81, 2, kPlain6502, Y_, {N(0x1234)}, 0, 0, {0x99, 0x34, 0x12}, 5},
        {"sta $10,x", &qorv::AddressSeven, 0x81, 2, kPlain6502, X_, {N(0x10)}, 0, 0, {0x95, 0x10}, 4},
        {"sta ($10)", &qorv::AddressSeven, 0x81, 2, kSC02, IND, {N(0x10)}, 0, 0, {0x92, 0x10}, 5},
        // shifts: read-modify-write memory forms; abs,x is one cycle less on the 65SC02
        {"asl a", &qorv::AddressShift, 0x02, 2, kPlain6502, A_, {}, 0, 0, {0x0A}, 2},
        {"ror $10", &qorv::AddressShift, 0x62, 2, kPlain6502, ADDR, {N(0x10)}, 0, 0, {0x66, 0x10}, 5},
        {"lsr $10,x", &qorv::AddressShift, 0x42, 2, kPlain6502, X_, {N(0x10)}, 0, 0, {0x56, 0x10}, 6},
        {"rol $1234", &qorv::AddressShift, 0x22, 2, kPlain6502, ADDR, {N(0x1234)}, 0, 0, {0x2E, 0x34, 0x12}, 6},
        {"asl $1234,x", &qorv::AddressShift, 0x02, 2, kPlain6502, X_, {N(0x1234)}, 0, 0, {0x1E, 0x34, 0x12}, 7},
        {"asl $1234,x 65SC02", &qorv::AddressShift, 0x02, 2, kSC02, X_, {N(0x1234)}, 0, 0, {0x1E, 0x34, 0x12}, 6},
        {"asl #1", &qorv::AddressShift, 0x02, 2, kPlain6502, IMM, {N(1)}, 0, kMode, {}, 2},
        {"asl $10,y", &qorv::AddressShift, 0x02, 2, kPlain6502, Y_, {N(0x10)}, 0, kMode, {}, 2},
        // inc/dec: the accumulator form needs an extension set
        {"inc a 6502", &qorv::AddressIncdec, 0xE2, 4, kPlain6502, A_, {}, 0, kMode, {}, 4},
        {"inc a -x1", &qorv::AddressIncdec, 0xE2, 4, kUndoc, A_, {}, 0, 0, {0x1A}, 2},
        {"dec a -x2", &qorv::AddressIncdec, 0xC2, 4, kSC02, A_, {}, 0, 0, {0x3A}, 2},
        {"dec $10", &qorv::AddressIncdec, 0xC2, 4, kPlain6502, ADDR, {N(0x10)}, 0, 0, {0xC6, 0x10}, 5},
        {"inc $1234,x", &qorv::AddressIncdec, 0xE2, 4, kPlain6502, X_, {N(0x1234)}, 0, 0, {0xFE, 0x34, 0x12}, 7},
        {"inc $1234,x 65SC02", &qorv::AddressIncdec, 0xE2, 4, kSC02, X_, {N(0x1234)}, 0, 0, {0xFE, 0x34, 0x12}, 6},
        // ldx/ldy/stx/sty/cpx/cpy
        {"ldx #5", &qorv::AddressLdx, 0xA2, 2, kPlain6502, IMM, {N(5)}, 0, 0, {0xA2, 0x05}, 2},
        {"ldx $10,y", &qorv::AddressLdx, 0xA2, 2, kPlain6502, Y_, {N(0x10)}, 0, 0, {0xB6, 0x10}, 4},
        {"ldx $1234,y", &qorv::AddressLdx, 0xA2, 2, kPlain6502, Y_, {N(0x1234)}, 0, 0, {0xBE, 0x34, 0x12}, 4},
        {"ldx $10,x", &qorv::AddressLdx, 0xA2, 2, kPlain6502, X_, {N(0x10)}, 0, kMode, {}, 2},
        {"ldy $10,x", &qorv::AddressFive, 0xA0, 2, kPlain6502, X_, {N(0x10)}, 0, 0, {0xB4, 0x10}, 4},
        {"ldy $1234,x", &qorv::AddressFive, 0xA0, 2, kPlain6502, X_, {N(0x1234)}, 0, 0, {0xBC, 0x34, 0x12}, 4},
        {"ldy $10,y", &qorv::AddressFive, 0xA0, 2, kPlain6502, Y_, {N(0x10)}, 0, kMode, {}, 2},
        {"stx $10,y", &qorv::AddressStx, 0x82, 2, kPlain6502, Y_, {N(0x10)}, 0, 0, {0x96, 0x10}, 4},
        {"stx $1234,y", &qorv::AddressStx, 0x82, 2, kPlain6502, Y_, {N(0x1234)}, 0, kRange, {0x96}, 4},
        {"stx $1234", &qorv::AddressStx, 0x82, 2, kPlain6502, ADDR, {N(0x1234)}, 0, 0, {0x8E, 0x34, 0x12}, 4},
        {"sty $10,x", &qorv::AddressSty, 0x80, 2, kPlain6502, X_, {N(0x10)}, 0, 0, {0x94, 0x10}, 4},
        {"sty $1234,x", &qorv::AddressSty, 0x80, 2, kPlain6502, X_, {N(0x1234)}, 0, kRange, {0x94}, 4},
        {"sty <fwd,x", &qorv::AddressSty, 0x80, 2, kPlain6502, X_, {U()}, -1, 0, {0x94, 0x00}, 4},
        {"cpx #1", &qorv::AddressThree, 0xE0, 2, kPlain6502, IMM, {N(1)}, 0, 0, {0xE0, 0x01}, 2},
        {"cpy $1234", &qorv::AddressThree, 0xC0, 2, kPlain6502, ADDR, {N(0x1234)}, 0, 0, {0xCC, 0x34, 0x12}, 4},
        {"cpx $10,x", &qorv::AddressThree, 0xE0, 2, kPlain6502, X_, {N(0x10)}, 0, kMode, {}, 2},
        // bit: # on every variant, ,x with an extension set
        {"bit #1", &qorv::AddressBit, 0x20, 2, kPlain6502, IMM, {N(1)}, 0, 0, {0x89, 0x01}, 2},
        {"bit $10", &qorv::AddressBit, 0x20, 2, kPlain6502, ADDR, {N(0x10)}, 0, 0, {0x24, 0x10}, 3},
        {"bit $10,x 6502", &qorv::AddressBit, 0x20, 2, kPlain6502, X_, {N(0x10)}, 0, kMode, {}, 2},
        {"bit $10,x -x1", &qorv::AddressBit, 0x20, 2, kUndoc, X_, {N(0x10)}, 0, 0, {0x34, 0x10}, 4},
        {"bit $1234,x -x2", &qorv::AddressBit, 0x20, 2, kSC02, X_, {N(0x1234)}, 0, 0, {0x3C, 0x34, 0x12}, 4},
        // 65SC02 only: stz/clr, trb/tsb, phx..
        {"stz $10 6502", &qorv::AddressStz, 0x90, 2, kPlain6502, ADDR, {N(0x10)}, 0, kSyntax, {}, 2},
        {"stz $10 -x1", &qorv::AddressStz, 0x90, 2, kUndoc, ADDR, {N(0x10)}, 0, kSyntax, {}, 2},
        {"stz $10", &qorv::AddressStz, 0x90, 2, kSC02, ADDR, {N(0x10)}, 0, 0, {0x64, 0x10}, 3},
        {"stz $1234", &qorv::AddressStz, 0x90, 2, kSC02, ADDR, {N(0x1234)}, 0, 0, {0x9C, 0x34, 0x12}, 4},
        {"clr $10,x", &qorv::AddressStz, 0x90, 2, kSC02, X_, {N(0x10)}, 0, 0, {0x74, 0x10}, 4},
        {"stz $1234,x", &qorv::AddressStz, 0x90, 2, kSC02, X_, {N(0x1234)}, 0, 0, {0x9E, 0x34, 0x12}, 5},
        {"stz #1", &qorv::AddressStz, 0x90, 2, kSC02, IMM, {N(1)}, 0, kMode, {}, 2},
        {"trb $10", &qorv::AddressTwo, 0x10, 4, kSC02, ADDR, {N(0x10)}, 0, 0, {0x14, 0x10}, 5},
        {"tsb $1234", &qorv::AddressTwo, 0x00, 4, kSC02, ADDR, {N(0x1234)}, 0, 0, {0x0C, 0x34, 0x12}, 6},
        {"tsb $10,x", &qorv::AddressTwo, 0x00, 4, kSC02, X_, {N(0x10)}, 0, kMode, {}, 4},
        {"tsb $10 6502", &qorv::AddressTwo, 0x00, 4, kPlain6502, ADDR, {N(0x10)}, 0, kSyntax, {}, 4},
        {"phx", &qorv::EmitSC, 0xDA, 3, kSC02, 0, {}, 0, 0, {0xDA}, 3},
        {"ply 6502", &qorv::EmitSC, 0x7A, 4, kPlain6502, 0, {}, 0, kSyntax, {}, 4},
        // undocumented set only
        {"skb", &qorv::EmitQop, 0x04, 2, kUndoc, 0, {}, 0, 0, {0x04}, 2},
        {"skw 65SC02", &qorv::EmitQop, 0x0C, 3, kSC02, 0, {}, 0, kSyntax, {}, 3},
        {"alr #1", &qorv::ImmediateQop, 0x4B, 2, kUndoc, IMM, {N(1)}, 0, 0, {0x4B, 0x01}, 2},
        {"xaa #256", &qorv::ImmediateQop, 0x8B, 2, kUndoc, IMM, {N(256)}, 0, kRange, {0x8B}, 2},
        {"alr $10", &qorv::ImmediateQop, 0x4B, 2, kUndoc, ADDR, {N(0x10)}, 0, kMode, {}, 2},
        {"alr #1 6502", &qorv::ImmediateQop, 0x4B, 2, kPlain6502, IMM, {N(1)}, 0, kSyntax, {}, 2},
        {"aso #1", &qorv::AddressQop8, 0x03, 2, kUndoc, IMM, {N(1)}, 0, 0, {0x0B, 0x01}, 2},
        {"rla $1234,y", &qorv::AddressQop8, 0x23, 2, kUndoc, Y_, {N(0x1234)}, 0, 0, {0x3B, 0x34, 0x12}, 4},
        {"aso ($10)", &qorv::AddressQop8, 0x03, 2, kUndoc, IND, {N(0x10)}, 0, kMode, {}, 2},
        {"aso $10 6502", &qorv::AddressQop8, 0x03, 2, kPlain6502, ADDR, {N(0x10)}, 0, kSyntax, {}, 2},
        {"dcm $1234,y", &qorv::AddressQop7, 0xC3, 2, kUndoc, Y_, {N(0x1234)}, 0, 0, {0xDB, 0x34, 0x12}, 4},
        {"ins $1234,x", &qorv::AddressQop7, 0xE3, 2, kUndoc, X_, {N(0x1234)}, 0, 0, {0xFF, 0x34, 0x12}, 4},
        {"lse #1", &qorv::AddressQop7, 0x43, 2, kUndoc, IMM, {N(1)}, 0, kMode, {}, 2},
        {"axs $10,y", &qorv::AddrAxsQop, 0x83, 2, kUndoc, Y_, {N(0x10)}, 0, 0, {0x97, 0x10}, 4},
        {"axs ($10,x)", &qorv::AddrAxsQop, 0x83, 2, kUndoc, INDX, {N(0x10)}, 0, 0, {0x83, 0x10}, 6},
        {"axs $1234", &qorv::AddrAxsQop, 0x83, 2, kUndoc, ADDR, {N(0x1234)}, 0, 0, {0x8F, 0x34, 0x12}, 4},
        {"axs $1234,y", &qorv::AddrAxsQop, 0x83, 2, kUndoc, Y_, {N(0x1234)}, 0, kRange, {0x97}, 4},
        {"axs #1 6502", &qorv::AddrAxsQop, 0x83, 2, kPlain6502, IMM, {N(1)}, 0, kMode, {}, 2},
        {"axs $10 6502", &qorv::AddrAxsQop, 0x83, 2, kPlain6502, ADDR, {N(0x10)}, 0, kSyntax, {}, 2},
        {"lax $10", &qorv::AddrLaxQop, 0xA3, 2, kUndoc, ADDR, {N(0x10)}, 0, 0, {0xA7, 0x10}, 3},
        {"lax ($10),y", &qorv::AddrLaxQop, 0xA3, 2, kUndoc, INDY, {N(0x10)}, 0, 0, {0xB3, 0x10}, 5},
        {"lax ($10,x)", &qorv::AddrLaxQop, 0xA3, 2, kUndoc, INDX, {N(0x10)}, 0, 0, {0xA3, 0x10}, 6},
        {"lax $1234,y", &qorv::AddrLaxQop, 0xA3, 2, kUndoc, Y_, {N(0x1234)}, 0, 0, {0xBF, 0x34, 0x12}, 4},
        {"lax $10,y", &qorv::AddrLaxQop, 0xA3, 2, kUndoc, Y_, {N(0x10)}, 0, 0, {0xBF, 0x10, 0x00}, 4},
        {"lax $10,x", &qorv::AddrLaxQop, 0xA3, 2, kUndoc, X_, {N(0x10)}, 0, 0, {0xB7, 0x10}, 4},
        {"lax $100,x", &qorv::AddrLaxQop, 0xA3, 2, kUndoc, X_, {N(0x100)}, 0, kRange, {0xB7}, 4},
        {"lax $10 6502", &qorv::AddrLaxQop, 0xA3, 2, kPlain6502, ADDR, {N(0x10)}, 0, kSyntax, {}, 2},
        {"lax #1 6502", &qorv::AddrLaxQop, 0xA3, 2, kPlain6502, IMM, {N(1)}, 0, kMode, {}, 2},
    };
    // Opt.ExtInstr persists across cases, so it is set again before each one rather than only when
    // it changes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        run.Opt.ExtInstr = c.variant;
        // Every case assembles at $1000, so Emitted reads from that address.
        EXPECT_EQ(Do(c.action, c.base, c.marker, c.operands, 0x1000, c.baseCycles, c.size), c.error);
        EXPECT_EQ(Emitted(), c.bytes);
        // For example, "lda $1234,x" starts at base cycles 2 and must end at 4, while "sta
        // $1234,x" must end at 5.
        EXPECT_EQ(run.Line.Cycles, c.cycles);
    }
}

// Branch offsets are taken from the address after the branch, in 16-bit arithmetic.
TEST_F(Codegen, BranchesReachAndPageCrossing) {
    // Each case gives the branch address, the target value, and the expected result, bytes and
    // cycles. Base cycles are 3.
    struct {
        const char* source;
        uint16_t at;
        Value target;
        int error;
        Bytes bytes;
        int cycles;
    } cases[] = {
        {"beq *", 0x1000, N(0x1000), 0, {0xF0, 0xFE}, 3},
        {"beq *+2+127", 0x1000, N(0x1081), 0, {0xF0, 0x7F}, 3},
        {"beq *+2+128", 0x1000, N(0x1082), kUnreachable, {0xF0, 0xFE}, 3},
        {"beq *+2-128", 0x1080, N(0x1002), 0, {0xF0, 0x80}, 3},
        {"beq *+2-129", 0x1080, N(0x1001), kUnreachable, {0xF0, 0xFE}, 3},
        {"beq fwd", 0x1000, U(), 0, {0xF0, 0xFE}, 4},  // the target reads as 0: another page
        {"beq 65536", 0x1000, N(65536), kRange, {}, 3},
        {"beq over the top", 0xFFF0, N(0x0010), 0, {0xF0, 0x1E}, 4},  // $0010 - $FFF2 = $1E
        {"beq next page", 0x10FD, N(0x1100), 0, {0xF0, 0x01}, 4},
    };
    // An unreachable target still emits the opcode with offset $FE, a branch to itself, keeping
    // the statement two bytes long. A target outside 16 bits emits nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // Worked example for "beq next page": the branch is at $10FD, so the next address is
        // $10FF. $1100 - $10FF = 1, and since $1100 is on another page than $10FF, 3 cycles become
        // 4.
        EXPECT_EQ(Do(&qorv::Branch, 0xF0, 0, {c.target}, c.at, 3), c.error);
        EXPECT_EQ(Emitted(), c.bytes);
        EXPECT_EQ(run.Line.Cycles, c.cycles);
    }
    // With MemSize at $1000, a branch target of $1000 and a call target of -1 are both refused as
    // out of range.
    run.MemSize = 0x1000;
    EXPECT_EQ(Do(&qorv::Branch, 0xD0, 0, {N(0x1000)}, 0x0FF0, 3), kRange);
    EXPECT_EQ(Do(&qorv::Call, 0, 0, {N(-1)}, 0x0FF0, 6), kRange);
    // With MemSize back at 0, the call to $1234 is accepted and emits $20 followed by the address,
    // low byte first.
    run.MemSize = 0;
    EXPECT_EQ(Do(&qorv::Call, 0, 0, {N(0x1234)}, 0x1000, 6), 0);
    EXPECT_EQ(Emitted(), (Bytes{0x20, 0x34, 0x12}));
    // An undefined call target emits a zero address.
    EXPECT_EQ(Do(&qorv::Call, 0, 0, {U()}, 0x1000, 6), 0);
    EXPECT_EQ(Emitted(), (Bytes{0x20, 0x00, 0x00}));
}

TEST_F(Codegen, JumpFormsAndPass1Optimisation) {
    // isBra is the argument given to Jump: 0 for jmp and 1 for bra. noOpt goes into Opt.NoOpt.
    struct {
        const char* source;
        int variant, isBra, marker, noOpt;
        Value target;
        int error;
        Bytes bytes;
        int cycles;
    } cases[] = {
        {"jmp $1234", kPlain6502, 0, ADDR, 0, N(0x1234), 0, {0x4C, 0x34, 0x12}, 3},
        {"jmp fwd", kPlain6502, 0, ADDR, 0, U(), 0, {0x4C, 0x20, 0x10}, 3},  // the location counter
        {"jmp fwd -n", kPlain6502, 0, ADDR, 1, U(), 0, {0x4C, 0x00, 0x00}, 3},
        // $1016 - ($1020 + 2) = -12 = $F4
        {"jmp back -x2", kSC02, 0, ADDR, 0, N(0x1016), 0, {0x80, 0xF4}, 3},
        {"jmp back -x2 -n", kSC02, 0, ADDR, 1, N(0x1016), 0, {0x4C, 0x16, 0x10}, 3},
        {"jmp back -x1", kUndoc, 0, ADDR, 0, N(0x1016), 0, {0x4C, 0x16, 0x10}, 3},
        {"jmp far -x2", kSC02, 0, ADDR, 0, N(0x2000), 0, {0x4C, 0x00, 0x20}, 3},
        {"bra back 6502", kPlain6502, 1, 0, 0, N(0x1016), 0, {0x4C, 0x16, 0x10}, 3},
        {"bra back 6502 -n", kPlain6502, 1, 0, 1, N(0x1016), kSyntax, {}, 3},
        {"bra back -x2 -n", kSC02, 1, 0, 1, N(0x1016), 0, {0x80, 0xF4}, 3},
        {"bra far -x2 -n", kSC02, 1, 0, 1, N(0x2000), kUnreachable, {0x80, 0xFE}, 4},
        {"bra far -x2", kSC02, 1, 0, 0, N(0x2000), 0, {0x4C, 0x00, 0x20}, 3},
        {"bra fwd -x2", kSC02, 1, 0, 0, U(), 0, {0x80, 0xFE}, 4},
        {"bra fwd -x1", kUndoc, 1, 0, 0, U(), 0, {0x4C, 0x20, 0x10}, 3},
        {"jmp ($10FF)", kPlain6502, 0, IND, 0, N(0x10FF), 0, {0x6C, 0xFF, 0x10}, 6},
        {"jmp ($10FF) -x1", kUndoc, 0, IND, 0, N(0x10FF), 0, {0x6C, 0xFF, 0x10}, 7},
        {"jmp ($10FF) -x2", kSC02, 0, IND, 0, N(0x10FF), 0, {0x6C, 0xFF, 0x10}, 7},
        {"jmp (fwd)", kPlain6502, 0, IND, 0, U(), 0, {0x6C, 0x20, 0x10}, 6},
        {"jmp ($1234,x) 6502", kPlain6502, 0, INDX, 0, N(0x1234), kSyntax, {}, 3},
        {"jmp ($1234,x) -x1", kUndoc, 0, INDX, 0, N(0x1234), 0, {0x7C, 0x34, 0x12}, 6},
        {"jmp #1", kPlain6502, 0, IMM, 0, N(1), kMode, {}, 3},
        {"jmp $10,x", kPlain6502, 0, X_, 0, N(0x10), kMode, {}, 3},
        {"jmp 65536", kPlain6502, 0, ADDR, 0, N(65536), kRange, {}, 3},
    };
    // The pattern these cases pin down: on the 65SC02 with optimisation on, a jmp that is in reach
    // becomes bra ($80), and a bra out of reach becomes jmp ($4C). A forward bra stays a bra. On
    // the other sets, bra becomes jmp, and with -n that is a syntax error. An undefined jmp target
    // emits the location counter $1020, or zeros with -n.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        run.Opt.ExtInstr = c.variant;
        run.Opt.NoOpt = c.noOpt;
        // All statements sit at $1020, so a bra offset is target - $1022. For $1016 that is -12,
        // or $F4.
        EXPECT_EQ(Do(&qorv::Jump, c.isBra, c.marker, {c.target}, 0x1020, 3), c.error);
        EXPECT_EQ(Emitted(), c.bytes);
        // The indirect jmp costs 6 cycles on the plain 6502 and 7 on both extension sets.
        EXPECT_EQ(run.Line.Cycles, c.cycles);
    }
}

// Pass 2 repeats pass 1's choices by reading back the opcode pass 1 stored.
TEST_F(Codegen, Pass2ReplaysStoredChoices) {
    // run.Pass is first left as the fixture set it, for pass 1, and is then set to 1 for pass 2.
    // The same addresses are used in both passes, because pass 2 reads back the opcode that pass 1
    // stored there.
    run.Opt.ExtInstr = kSC02;
    // pass 1: a forward reference takes the absolute form, "<" the zero-page form
    EXPECT_EQ(Do(&qorv::AddressEight, 0xA1, ADDR, {U()}, 0x1000), 0);
    // SizeFlag -1 ("<") leaves the zero-page opcode $A5 at $2000.
    EXPECT_EQ(Do(&qorv::AddressEight, 0xA1, ADDR, {U()}, 0x2000, 0, -1), 0);
    EXPECT_EQ(Do(&qorv::Jump, 0, ADDR, {N(0x3010)}, 0x3000), 0);  // within reach: bra
    EXPECT_EQ(Do(&qorv::Jump, 1, 0, {U()}, 0x4000), 0);           // forward bra stays bra
    run.Pass = 1;
    // The value is now known and fits zero page, yet the stored $AD keeps the three-byte form, so
    // addresses from pass 1 still hold.
    EXPECT_EQ(Do(&qorv::AddressEight, 0xA1, ADDR, {N(0x20)}, 0x1000), 0);
    EXPECT_EQ(Emitted(), (Bytes{0xAD, 0x20, 0x00}));
    // The stored $A5 keeps two bytes even for $1234. Only the low byte $34 is emitted, and no
    // range error is reported.
    EXPECT_EQ(Do(&qorv::AddressEight, 0xA1, ADDR, {N(0x1234)}, 0x2000, 0, -1), 0);
    EXPECT_EQ(Emitted(), (Bytes{0xA5, 0x34}));
    // The stored bra is replayed with offset $3010 - $3002 = $0E.
    EXPECT_EQ(Do(&qorv::Jump, 0, ADDR, {N(0x3010)}, 0x3000), 0);
    EXPECT_EQ(Emitted(), (Bytes{0x80, 0x0E}));
    // the forward bra turned out out of reach
    EXPECT_EQ(Do(&qorv::Jump, 1, 0, {N(0x5000)}, 0x4000), kUnreachable);
    EXPECT_EQ(Emitted(), (Bytes{0x80, 0xFE}));
    // without optimisation pass 2 decides from the final value again
    run.Opt.NoOpt = 1;
    // Here the stored $AD is ignored, and $20 takes the zero-page form.
    EXPECT_EQ(Do(&qorv::AddressEight, 0xA1, ADDR, {N(0x20)}, 0x1000), 0);
    EXPECT_EQ(Emitted(), (Bytes{0xA5, 0x20}));
    // a stored jmp stays a jmp
    run.Opt.NoOpt = 0;
    // The call writes $20 $4C $4C at $5000..$5002. The byte at $5001 is therefore $4C, the jmp
    // opcode, and that is what the jump at $5001 reads back as its stored choice.
    EXPECT_EQ(Do(&qorv::Call, 0, 0, {N(0x4C4C)}, 0x5000), 0);  // leaves $20 at $5000
    EXPECT_EQ(Do(&qorv::Jump, 0, ADDR, {N(0x6000)}, 0x5001), 0);
    EXPECT_EQ(Emitted(), (Bytes{0x4C, 0x00, 0x60}));
}

TEST_F(Codegen, BitInstructions) {
    // Both bit families need the 65SC02 set here. The last lines of the test show the plain set
    // refusing the instruction forms.
    run.Opt.ExtInstr = kSC02;
    // bbs 7,$80,* : $80 + 7*$10 + $0F, the address, * - (* + 3) = -3
    EXPECT_EQ(Do(&qorv::BitBranch, 1, 0, {N(7), N(0x80), N(0x1000)}, 0x1000, 5), 0);
    EXPECT_EQ(Emitted(), (Bytes{0xFF, 0x80, 0xFD}));
    EXPECT_EQ(run.Line.Cycles, 5);
    // bbr 3,$10,target: 3*$10 + $0F; $1083 - $1003 = $80 is one too far
    EXPECT_EQ(Do(&qorv::BitBranch, 0, 0, {N(3), N(0x10), N(0x1082)}, 0x1000, 5), 0);
    EXPECT_EQ(Emitted(), (Bytes{0x3F, 0x10, 0x7F}));
    EXPECT_EQ(Do(&qorv::BitBranch, 0, 0, {N(3), N(0x10), N(0x1083)}, 0x1000, 5), kUnreachable);
    EXPECT_EQ(Emitted(), (Bytes{0x3F, 0x10, 0xFD}));
    // Undefined operands give bit 0 (opcode $0F) and address 0. The offset is $FD, and a cycle is
    // added because target 0 is on another page.
    EXPECT_EQ(Do(&qorv::BitBranch, 0, 0, {U(), U(), U()}, 0x1000, 5), 0);
    EXPECT_EQ(Emitted(), (Bytes{0x0F, 0x00, 0xFD}));
    EXPECT_EQ(run.Line.Cycles, 6);  // the undefined target reads as 0, on another page
    // A bit number of 8 or a zero-page address of $100 is rejected before any byte is written.
    EXPECT_EQ(Do(&qorv::BitBranch, 0, 0, {N(8), N(0x10), N(0x1000)}, 0x1000, 5), kRange);
    EXPECT_EQ(Do(&qorv::BitBranch, 0, 0, {N(0), N(0x100), N(0x1000)}, 0x1000, 5), kRange);
    EXPECT_EQ(Emitted(), Bytes{});
    // rmb 7,$20 / smb 0,$20
    EXPECT_EQ(Do(&qorv::BitInstr, 0, kTwo, {N(7), N(0x20)}, 0x1000, 0), 0);
    EXPECT_EQ(Emitted(), (Bytes{0x77, 0x20}));
    EXPECT_EQ(run.Line.Cycles, 5);
    EXPECT_EQ(Do(&qorv::BitInstr, 1, kTwo, {N(0), N(0x20)}, 0x1000, 5), 0);
    EXPECT_EQ(Emitted(), (Bytes{0x87, 0x20}));
    // A negative bit number is out of range for smb as well.
    EXPECT_EQ(Do(&qorv::BitInstr, 1, kTwo, {N(-1), N(0x20)}, 0x1000, 5), kRange);
    // rmb with one operand reserves space on every variant
    run.Opt.ExtInstr = kPlain6502;
    // With one operand, rmb reserves 10 zero bytes on the plain set.
    EXPECT_EQ(Do(&qorv::BitInstr, 0, kOne, {N(10)}, 0x6000, 0), 0);
    EXPECT_EQ(Emitted(), Bytes(10, 0));
    // The two-operand rmb and the bit branch are syntax errors without the 65SC02 set.
    EXPECT_EQ(Do(&qorv::BitInstr, 0, kTwo, {N(1), N(0x10)}, 0x1000, 0), kSyntax);
    EXPECT_EQ(Do(&qorv::BitBranch, 0, 0, {N(1), N(0x10), N(0x1000)}, 0x1000, 5), kSyntax);
}

TEST_F(Codegen, VariantsDefineLabelsAndIds) {
    struct {
        // request is written to Opt.ExtInstr before SetCPU. The other fields are what must follow:
        // the stored variant, CPUID, the returned name, and the labels defined.
        int request;
        int variant;
        uint32_t id;
        const char* name;
        std::vector<std::string> labels;
    } cases[] = {
        {-2, kPlain6502, 0x52019660, nullptr, {"__6502__"}},
        {0, kPlain6502, 0x52019660, nullptr, {"__6502__"}},
        {5, kPlain6502, 0x52019660, nullptr, {"__6502__"}},
        {1, kUndoc, 0x52019661, "Undefined 6502", {"__6502X__", "__6502__"}},
        {2, kSC02, 0x52019662, "65SC02", {"__65SC02__"}},
        {-1, kSC02, 0x52019662, "65SC02", {"__65SC02__"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        // A fresh Run for each case keeps labels from earlier cases out of the symbol count.
        std::ostringstream o, e;
        qorv::Run fresh(o, e);
        fresh.Opt.ExtInstr = c.request;
        // The name is nullptr for the plain 6502. The three ids differ by exactly the variant
        // number.
        const char* name = SetCPU(fresh);
        EXPECT_EQ(fresh.Opt.ExtInstr, c.variant);
        EXPECT_EQ(fresh.CPUID, c.id);
        EXPECT_STREQ(name, c.name);
        // The symbol table must hold exactly the variant's labels, nothing more.
        EXPECT_EQ(fresh.Symbols.size(), c.labels.size());
        for (const std::string& label : c.labels) {
            const SymbolNode* node = fresh.Symbols.Find(label);
            ASSERT_NE(node, nullptr) << label;
            // Each label is defined as the constant 1.
            EXPECT_EQ(node->value, 1);
            EXPECT_EQ(node->type, SYM_LABEL);
            EXPECT_EQ(node->flags, Constant);
        }
    }
}

// ---- data directives ----

TEST_F(Codegen, ByteAndWordLists) {
    // The items are pushed in source order. argument 0 to WordList gives two-byte words and 1
    // gives four-byte ones.
    run.Pass = 1;  // statements repeat at one address: no overlap checks
    struct {
        const char* source;
        Action action;
        int argument;
        std::vector<Value> items;
        int error;
        Bytes bytes;
        int kind;
    } cases[] = {
        {"db 'AB',0", &qorv::ByteList, 0, {S("AB"), N(0)}, 0, {0x41, 0x42, 0x00}, 1},
        {"db '\\x41\\0'", &qorv::ByteList, 0, {S("\\x41\\0")}, 0, {0x41, 0x00}, 1},
        {"fcc 'A\\n'", &qorv::ByteList, 0, {S("A\\n")}, 0, {0x41, 0x0A}, 1},
        {"db -1,255,-128,fwd", &qorv::ByteList, 0, {N(-1), N(255), N(-128), U()}, 0, {0xFF, 0xFF, 0x80, 0x00}, 1},
        {"db 1,2,256,3", &qorv::ByteList, 0, {N(1), N(2), N(256), N(3)}, kRange, {0x01, 0x02}, 1},
        {"db -129", &qorv::ByteList, 0, {N(-129)}, kRange, {}, 1},
        {"dw -1,$1234,fwd", &qorv::WordList, 0, {N(-1), N(0x1234), U()}, 0, {0xFF, 0xFF, 0x34, 0x12, 0, 0}, 2},
        {"dw -32768,65535", &qorv::WordList, 0, {N(-32768), N(65535)}, 0, {0x00, 0x80, 0xFF, 0xFF}, 2},
        {"dw 1,65536", &qorv::WordList, 0, {N(1), N(65536)}, kRange, {0x01, 0x00}, 2},
        {"dw -32769", &qorv::WordList, 0, {N(-32769)}, kRange, {}, 2},
        {"dd -1,$12345678,fwd", &qorv::WordList, 1, {N(-1), N(0x12345678), U()}, 0,
         {0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0}, 4},
    };
    // For each case, the bytes emitted and the change to symType are checked along with the
    // result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // The action adds the item size in bytes (the case's kind, 1, 2 or 4) to symType, so 0x10
        // must become 0x10 + kind.
        run.Line.symType = 0x10;  // a label in the data segment
        // For db, escapes in strings are decoded, so "\x41\0" gives two bytes. Bytes run from -128
        // to 255 and words from -32768 to 65535. A bad item stops the list, keeping the items
        // before it: "db 1,2,256,3" leaves {1, 2}.
        EXPECT_EQ(Do(c.action, c.argument, 0, c.items), c.error);
        EXPECT_EQ(Emitted(), c.bytes);
        EXPECT_EQ(run.Line.symType, 0x10 + c.kind);
    }
}

TEST_F(Codegen, CharacterMap) {
    run.Pass = 1;  // statements repeat at one address: no overlap checks
    // Marker 0 with no operands resets the map to identity.
    EXPECT_EQ(Do(&qorv::CharMap, 0, 0, {}), 0);
    // cmap 65,'ab' then db 'AB','A'+1: strings are mapped, numbers are not
    EXPECT_EQ(Do(&qorv::CharMap, 0, 2, {N(65), S("ab")}), 0);
    EXPECT_EQ(Do(&qorv::ByteList, 0, 0, {S("AB"), N('A' + 1), N(0)}), 0);
    EXPECT_EQ(Emitted(), (Bytes{0x61, 0x62, 0x42, 0x00}));
    EXPECT_EQ(Do(&qorv::CharMap, 0, 0, {}), 0);
    EXPECT_EQ(Do(&qorv::ByteList, 0, 0, {S("AB")}), 0);
    EXPECT_EQ(Emitted(), (Bytes{0x41, 0x42}));
    // cmap 'a','A': one-character start; list strings are stored as written
    EXPECT_EQ(Do(&qorv::CharMap, 0, 2, {S("a"), S("A\\n"), N(-1)}), 0);
    EXPECT_EQ(run.StringCharMap['a'], 'A');
    EXPECT_EQ(run.StringCharMap['b'], '\\');
    EXPECT_EQ(run.StringCharMap['c'], 'n');
    EXPECT_EQ(run.StringCharMap['d'], 0xFF);
    EXPECT_EQ(run.StringCharMap['e'], 'e');
    // cmap 250,1,2,3,4,5,6,7 fails at the seventh value after changing 250..255
    EXPECT_EQ(Do(&qorv::CharMap, 0, 2, {N(250), N(1), N(2), N(3), N(4), N(5), N(6), N(7)}), kRange);
    for (int c = 250; c < 256; ++c) EXPECT_EQ(run.StringCharMap[c], c - 249);
    // Even on failure the action leaves nothing on the data stack.
    EXPECT_EQ(run.DataStack.Size(), 0);
    struct {
        const char* source;
        int marker;
        std::vector<Value> items;
        int error;
    } failures[] = {
        {"cmap 'ab',1", 2, {S("ab"), N(1)}, kRange},
        {"cmap '',1", 2, {S(""), N(1)}, kRange},
        {"cmap 256,1", 2, {N(256), N(1)}, kRange},
        {"cmap -1,1", 2, {N(-1), N(1)}, kRange},
        {"cmap fwd,1", 2, {U(), N(1)}, kUndefined},
        {"cmap 1,fwd", 2, {N(1), U()}, kUndefined},
        {"cmap 1,256", 2, {N(1), N(256)}, kRange},
        {"cmap 255,'ab'", 2, {N(255), S("ab")}, kRange},
        {"cmap fwd", 1, {U()}, kUndefined},
        {"cmap 256", 1, {N(256)}, kRange},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.source);
        EXPECT_EQ(Do(&qorv::CharMap, 0, f.marker, f.items), f.error);
    }
    // Marker 1 with a single value fills every entry. -128 is stored as $80, as the checks on 0,
    // 65 and 255 show.
    EXPECT_EQ(Do(&qorv::CharMap, 0, 1, {N(-128)}), 0);
    for (int c : {0, 65, 255}) EXPECT_EQ(run.StringCharMap[c], 0x80);
}

TEST_F(Codegen, ReservedSpaceAndAlignment) {
    // in bss only the location advances
    run.CurrSegment = 2;
    EXPECT_EQ(Do(&qorv::DefSpace, 0, 0, {N(10)}, 0x8000), 0);
    EXPECT_EQ(run.ByteCount, 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(At(run, 0x8000 + i), Unused(0xFF));
    run.CurrSegment = 0;
    // The table is run in segment 0 and in pass 2, so each case may reuse addresses that earlier
    // cases wrote.
    run.Pass = 1;  // statements repeat at one address: no overlap checks
    struct {
        const char* source;
        // argument is 0 for ds and 1 for align. marker 1 means align was given an operand.
        int argument, marker;
        std::vector<Value> operands;
        uint16_t at;
        int error;
        int count;
    } cases[] = {
        {"ds 3", 0, 0, {N(3)}, 0x1000, 0, 3},
        {"ds 65535", 0, 0, {N(65535)}, 0x1000, 0, 65535},
        {"ds 0", 0, 0, {N(0)}, 0x1000, kRange, 0},
        {"ds 65536", 0, 0, {N(65536)}, 0x1000, kRange, 0},
        {"ds fwd", 0, 0, {U()}, 0x1000, kUndefined, 0},
        {"align at $1001", 1, 0, {}, 0x1001, 0, 1},
        {"align at $1000", 1, 0, {}, 0x1000, 0, 0},
        {"align 256 at $1000", 1, 1, {N(256)}, 0x1000, 0, 0},
        {"align 256 at $1001", 1, 1, {N(256)}, 0x1001, 0, 255},
        {"align 65535 at $0001", 1, 1, {N(65535)}, 0x0001, 0, 65534},
        {"align 1", 1, 1, {N(1)}, 0x1001, kRange, 0},
        {"align 65536", 1, 1, {N(65536)}, 0x1001, kRange, 0},
        {"align fwd", 1, 1, {U()}, 0x1001, kUndefined, 0},
    };
    // ds takes 1..65535. align without an operand pads to an even address: $1001 gets 1 byte, to
    // $1002. An operand from 2 to 65535 pads up to its next multiple: 256 at $1001 gets 255 bytes,
    // to $1100.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(Do(&qorv::DefSpace, c.argument, c.marker, c.operands, c.at), c.error);
        EXPECT_EQ(run.ByteCount, c.count);
        // Reserved bytes are written as used zeros, checked here at the first one.
        if (c.count > 0) {
            EXPECT_EQ(At(run, c.at), Used(0x00)) << "a used zero byte";
        }
    }
}

TEST_F(Codegen, EmissionErrorStopsReservedSpace) {
    // pass 1, two bytes already used at $1001: ds stops at the first overwritten byte
    EXPECT_EQ(Do(&qorv::ByteList, 0, 0, {N(1), N(2)}, 0x1001), 0);
    // ds starts at $1000, which is free, then meets $1001, written just before. The count of 2
    // includes that first clashing byte.
    EXPECT_EQ(Do(&qorv::DefSpace, 0, 0, {N(100)}, 0x1000), OverwritingMemory);
    EXPECT_EQ(run.ByteCount, 2);
}

TEST_F(Codegen, BinaryInclude) {
    std::string small = TempFile("small.bin", std::string("\x01\x00\xFF", 3));
    // This statement runs in the pass set by the fixture. The include that follows goes elsewhere,
    // at $2000.
    EXPECT_EQ(Do(&qorv::DefSpace, 0, 0, {N(1)}, 0x1000), 0);  // then include at $2000
    run.LocationCounter = 0x2000;
    run.ByteCount = 0;
    // The file's three bytes, including the zero, are copied to the location counter and counted
    // in ByteCount.
    EXPECT_EQ(qorv::LoadBinary(run, small), 0);
    EXPECT_EQ(Emitted(), (Bytes{0x01, 0x00, 0xFF}));
    // at most 16384 bytes are taken
    std::string big = TempFile("big.bin", std::string(16385, '\x5A'));
    run.LocationCounter = 0x3000;
    run.ByteCount = 0;
    EXPECT_EQ(qorv::LoadBinary(run, big), 0);
    // The 16385-byte file is cut at 16384, and the byte after the cut stays unused.
    EXPECT_EQ(run.ByteCount, 16384);
    EXPECT_EQ(At(run, 0x3000 + 16384), Unused(0xFF));
    // a folder or a missing file is not found
    EXPECT_EQ(qorv::LoadBinary(run, std::filesystem::path(small).parent_path().string()), 11);
    EXPECT_EQ(qorv::LoadBinary(run, small + ".missing"), 11);
}

// Intel hex: n, address, type 00, data, two's complement of the sum.
//   :10 8000 00 00..0F  sum $10+$80+$00+$78 = $108 -> checksum $F8
//   :10 8020 00 10..1F  sum $10+$80+$20+$178 = $228 -> checksum $D8
const char* const kHex =
    ":10800000000102030405060708090A0B0C0D0E0FF8\n"
    ":10802000101112131415161718191A1B1C1D1E1FD8\r\n"
    ":00000001FF\n";

// Records are relocated so that the first record's address $8000 lands at the location counter
// $1000, and later records keep their distance from it. ByteCount runs to the end of the last
// record, $30, gaps included. The second line ends in CR LF, which must also be accepted.
TEST_F(Codegen, IntelHexRecordsAreRelocated) {
    std::string hex = TempFile("data.hex", kHex);
    run.LocationCounter = 0x1000;
    run.ByteCount = 0;
    EXPECT_EQ(qorv::LoadRecords(run, hex), 0);
    EXPECT_EQ(run.ByteCount, 0x30);
    for (int i = 0; i < 16; ++i) {
        // The first record's data 00..0F must land at $1000.
        EXPECT_EQ(At(run, 0x1000 + i), Used(i));
        // The second record's data 10..1F must land $20 further on, at $1020.
        EXPECT_EQ(At(run, 0x1020 + i), Used(0x10 + i));
        EXPECT_EQ(At(run, 0x1010 + i), Unused(0xFF)) << "the gap stays unused";
    }
    // From the top of the address space to its bottom is a move of 15 bytes forward:
    //   :01 FFF0 00 11  $01+$FF+$F0+$11 = $201 -> $FF;  :01 0000 00 22  $23 -> $DD
    std::string wrap = TempFile("wrap.hex", ":01FFF00011FF\n:0100000022DD\n");
    run.LocationCounter = 0x3000;
    run.ByteCount = 0;
    EXPECT_EQ(qorv::LoadRecords(run, wrap), 0);
    EXPECT_EQ(run.ByteCount, 17);
    EXPECT_EQ(At(run, 0x3000), Used(0x11));
    EXPECT_EQ(At(run, 0x3010), Used(0x22));
}

// S1: count (data + 3), address, data, ones' complement of the sum.
//   S1 06 2000 414243  sum $06+$20+$00+$C6 = $EC -> checksum $13
//   S1 04 2005 44      sum $04+$20+$05+$44 = $6D -> checksum $92
TEST_F(Codegen, SRecordsSkipHeadersAndKeepLayout) {
    // The S0 header, the line starting with ';', the empty line and the S9 end record place
    // nothing. Only the two S1 records give data.
    std::string s19 = TempFile("data.s19", "S00600004844521B\n; a comment\n\nS106200041424313\nS10420054492\nS9030000FC\n");
    run.LocationCounter = 0x1000;
    run.ByteCount = 0;
    EXPECT_EQ(qorv::LoadRecords(run, s19), 0);
    EXPECT_EQ(run.ByteCount, 6);
    // The two addresses between $2003 and $2005 are counted but not written, so they read back as
    // $FF.
    EXPECT_EQ(Emitted(), (Bytes{0x41, 0x42, 0x43, 0xFF, 0xFF, 0x44}));
    // a later record below the earlier one moves back
    std::string back = TempFile("back.s19", "S10420054492\nS106200041424313\n");
    run.LocationCounter = 0x4000;
    run.ByteCount = 0;
    EXPECT_EQ(qorv::LoadRecords(run, back), 0);
    // A negative count leaves Emitted empty, so the bytes are checked with At.
    EXPECT_EQ(run.ByteCount, -2);  // 1 byte, back by $2006 - $2000, 3 bytes
    EXPECT_EQ(At(run, 0x4000), Used(0x44));
    EXPECT_EQ(At(run, 0x3FFB), Used(0x41));
}

TEST_F(Codegen, MalformedRecordsAreRejected) {
    // Each text is one bad include. It must return kBadRecord, with ByteCount showing what was
    // placed before the failure.
    struct {
        const char* what;
        std::string text;
        int emitted;  // data bytes placed before the bad line
    } cases[] = {
        {"wrong S1 checksum", "S106200041424314\n", 3},
        {"wrong Intel checksum", ":0180000041FF\n", 1},
        {"truncated S1 data", "S10620004142\n", 2},
        {"truncated Intel line", ":10800000000102\n", 3},
        {"line ends before the checksum", "S1062000414243\n", 3},
        {"no count", "S1\n", 0},
        {"S1 count below 4", "S1032000DC\n", 0},
        {"Intel count 0", ":0080000080\n", 0},
        {"Intel count above 56", ":39800000\n", 0},
        {"bad address digit", "S1062G00414243\n", 0},
        {"a digit beyond F", ":01800000G0FF\n", 0},
        {"bad type pair", ":018000Z041FF\n", 0},
        {"unknown first character", "X1062000414243\n", 0},
        {"a record after a good one", ":01800000413E\nS1\n", 1},  // $01+$80+$41 = $C2 -> $3E
    };
    // The checksum cases show data bytes go out before the checksum is compared. A count must be
    // at least 4 for S1, and from 1 to 56 for Intel.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = TempFile("bad.hex", c.text);
        run.LocationCounter = 0x1000;
        run.ByteCount = 0;
        // Every bad text ends in kBadRecord. That holds even after a good record, whose byte stays
        // counted.
        EXPECT_EQ(qorv::LoadRecords(run, file), kBadRecord);
        EXPECT_EQ(run.ByteCount, c.emitted);
    }
    // A folder given as a record file returns 11, as it does for LoadBinary.
    EXPECT_EQ(qorv::LoadRecords(run, std::filesystem::path(TempFile("x.s19", "")).parent_path().string()), 11);
}

// 293 records of 56 bytes hold 16408 bytes: the include stops with an error at the 16385th
// rather than dropping the rest unnoticed.
TEST_F(Codegen, RecordIncludeBeyondTheBudgetFails) {
    std::string text;
    // Each record's count $3B is 56 data bytes plus 3. Addresses rise by 56 per record, up to
    // 56*292 = 16352, which fits in four hex digits.
    for (int r = 0; r < 293; ++r) {
        // 56 zero bytes at address 56*r: S1 count $3B; sum = $3B + high + low
        int address = 56 * r, sum = 0x3B + (address >> 8) + (address & 0xFF);
        // head holds "S13B", four digits and the terminator. tail holds two digits, the newline
        // and the terminator.
        char head[16], tail[8];
        std::snprintf(head, sizeof head, "S13B%04X", address);
        std::snprintf(tail, sizeof tail, "%02X\n", ~sum & 0xFF);
        // The 112 zero digits are the record's 56 zero bytes.
        text += head + std::string(112, '0') + tail;
    }
    std::string file = TempFile("big.s19", text);
    run.LocationCounter = 0;
    run.ByteCount = 0;
    // Quiet keeps the first read from writing progress, so err holds only the second read's
    // output.
    run.Opt.Quiet = 1;
    EXPECT_EQ(qorv::LoadRecords(run, file), kBadRecord);
    // The 16384 bytes accepted before the error, the whole budget.
    EXPECT_EQ(run.ByteCount, 16384);
    // without -q every 100th line is shown on standard error
    run.Opt.Quiet = 0;
    // Only ByteCount is reset, so the second read is checked for its progress output, not its
    // bytes.
    run.ByteCount = 0;
    EXPECT_EQ(qorv::LoadRecords(run, file), kBadRecord);
    EXPECT_EQ(err.str(), "Reading line   100\rReading line   200\r");
}

}  // namespace
}  // namespace qorv
