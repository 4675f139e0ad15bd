// Which instructions an 8086 has. libx86emu emulates a 386 and later, so the harness checks
// every instruction before it runs and stops on anything the 8086 lacks.
#pragma once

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
};

// Checks the instruction at cs:ip in the flat 1 MiB memory (addresses wrap at 1 MiB, the
// offset at 64 KiB, as on the 8086).
Check check_instruction(std::span<const std::uint8_t> memory, std::uint16_t cs, std::uint16_t ip);

// "opcode C8h (80186 and later)"-style description for a stop message.
std::string describe(const Check& check);

}  // namespace emu
