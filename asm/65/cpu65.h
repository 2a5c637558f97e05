// The 6502 part of the assembler: the CPU variants and the instruction encoders that the keyword
// table names as actions. Each takes the run and the keyword's argument (usually the family's
// base opcode) and returns NoError or an error; the grammar has left the operand form in Marker
// and the operands on the value stack.
#pragma once

namespace qorv {

class Run;

// Normalises ExtInstr to the variant it selects, sets CPUID and defines the variant's labels;
// returns the name -v shows, or null for the plain 6502.
const char* SetCPU(Run& run);

int AddressEight(Run& run, int base);
int AddressSeven(Run& run, int base);
int AddressShift(Run& run, int base);
int AddressIncdec(Run& run, int base);
int AddressLdx(Run& run, int base);
int AddressFive(Run& run, int base);
int AddressStx(Run& run, int base);
int AddressSty(Run& run, int base);
int AddressThree(Run& run, int base);
int AddressBit(Run& run, int base);
int AddressStz(Run& run, int base);
int AddressTwo(Run& run, int base);
int Jump(Run& run, int isBra);
int Branch(Run& run, int base);
int Call(Run& run, int base);
int BitBranch(Run& run, int isSet);
int BitInstr(Run& run, int isSet);
int EmitSC(Run& run, int opcode);
int EmitQop(Run& run, int opcode);
int ImmediateQop(Run& run, int opcode);
int AddressQop8(Run& run, int base);
int AddressQop7(Run& run, int base);
int AddrAxsQop(Run& run, int base);
int AddrLaxQop(Run& run, int base);

}  // namespace qorv
