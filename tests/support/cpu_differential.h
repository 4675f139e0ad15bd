// The harness's CPU against an independent one (unicorn, QEMU's x86): bytes become a program
// of 8086 instructions with random operands, both run it from the same registers and memory,
// and the registers, the flags an 8086 defines and the data segment must come out the same.
//
// What is left out on purpose, because the two differ there for a known reason:
// - PUSH SP and PUSHF (flag bits 12-15): the harness gives an 8086's values, unicorn a 286's;
//   the flags are compared after a PUSHF with bits 12-15 masked.
// - Flags an instruction leaves undefined (AF after AND, OR, XOR, TEST and the shifts; OF
//   after a shift or rotate by more than 1; SF, ZF, AF, PF after MUL and IMUL; all after DIV
//   and IDIV; OF, SF, ZF, PF after AAA and AAS; OF, AF, CF after AAM and AAD): never compared, and an instruction that would read one (ADC, SBB, RCL, RCR, CMC,
//   LAHF, a conditional jump) is not generated while it is undefined.
// - Shift counts of 32 and more, which the 8086 does not mask and both cores do: counts are
//   0-31. CF after SHL and SHR by the operand's width or more is undefined.
// - Divide errors, and the IDIV quotients -128 and -32768 (a fault on the 8086, a result on
//   unicorn): a program that divides so is not compared.
// - A word access across the end of a segment, which the harness wraps as the 8086 does and
//   unicorn does not: a program that makes one is not compared.
// - DAA and DAS: libx86emu makes DAS's second step on AL after the first (AL > 9Fh), as the
//   8086's manual words it, unicorn on AL before it (AL > 99h), as a 386's does.
// - CF after SHR of a word by exactly 16, which the 8086 sets to bit 15 and libx86emu clears
//   (Intel leaves CF undefined for SHL and SHR by the width or more).
// - Segment register loads, interrupts, ports, HLT and jumps out of the program: not generated.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace cpu_differential {

enum class Outcome {
  same,       // both ran it and agree
  skipped,    // one of the left-out cases above came up
  different,  // they disagree: `detail` says where
};

struct Result {
  Outcome outcome;
  std::string detail;  // for different: the first difference; for skipped: why
  std::string listing;  // the program's bytes in hex, for a report
};

// Forms the program from `input` and runs it in both.
Result compare(std::span<const std::uint8_t> input);

}  // namespace cpu_differential
