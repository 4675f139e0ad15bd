// Which instructions an 8086 has. libx86emu emulates a 386 and later, so the harness checks
// every instruction before it runs and stops on anything the 8086 lacks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace emu {

inline constexpr std::size_t kMemoryBytes = 1 << 20;
inline constexpr std::uint32_t kAddressMask = kMemoryBytes - 1;  // the 8086 wraps at 1 MiB

enum class Verdict : std::uint8_t {
  ok,
  halt,        // HLT: the 8086 would wait for an interrupt that never comes
  not_8086,    // an opcode introduced with the 80186 or later, or undefined on the 8086
  coprocessor,  // an 8087 escape; there is no coprocessor
  divide_error  // AAM 0: the 8086 raises interrupt 0 (libx86emu would divide by zero itself)
};

struct Check {
  Verdict verdict;
  std::uint8_t opcode;  // the opcode byte after any prefixes
  std::uint8_t modrm;   // the byte after the opcode: the ModRM byte where the opcode has one
  std::uint8_t prefix_bytes = 0;  // how many prefix bytes stand before the opcode
  std::uint8_t segment_prefix = 0;  // the last segment override (26h, 2Eh, 36h, 3Eh), or 0
  bool repeat_prefix = false;       // F2h or F3h
};

// The registers an operand is read from, each array in the order of the ModRM encoding.
struct Registers {
  std::array<std::uint16_t, 8> word;     // AX CX DX BX SP BP SI DI
  std::array<std::uint16_t, 4> segment;  // ES CS SS DS
};

// Checks the instruction at cs:ip in the flat 1 MiB memory (addresses wrap at 1 MiB, the
// offset at 64 KiB, as on the 8086).
Check check_instruction(std::span<const std::uint8_t> memory, std::uint16_t cs, std::uint16_t ip);

// Whether the instruction `check` found at cs:ip is a DIV or IDIV (F6h/F7h /6, /7) that raises
// the 8086's divide error: a divisor of 0, or a quotient too large for AL or AX. For IDIV the
// 8086 also faults on a quotient of -128 (byte) or -32768 (word), which a 286 or later stores.
// It reads the divisor as the instruction would (the offset wrapping within its segment).
bool divide_error(std::span<const std::uint8_t> memory, const Check& check, const Registers& registers,
                  std::uint16_t cs, std::uint16_t ip);

// A string instruction (MOVS, CMPS, STOS, LODS, SCAS) under a REP prefix: it runs once for
// each count in CX.
bool repeats(const Check& check);

// "opcode C8h (80186 and later)"-style description for a stop message.
std::string describe(const Check& check);

}  // namespace emu
