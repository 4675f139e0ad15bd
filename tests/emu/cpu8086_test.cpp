// The 8086 instruction check the harness runs before every instruction.
#include <gtest/gtest.h>

#include <vector>

#include "emu/cpu8086.h"

namespace {

struct Case {
  std::vector<std::uint8_t> bytes;
  emu::Verdict verdict;
};

TEST(Cpu8086, ClassifiesInstructions) {
  using V = emu::Verdict;
  const std::vector<Case> cases = {
      {{0x90}, V::ok},                          // NOP
      {{0xB8, 0x00, 0x4C}, V::ok},              // MOV AX, 4C00h
      {{0xEE}, V::ok},                          // OUT DX, AL
      {{0xE2, 0xFE}, V::ok},                    // LOOP
      {{0xF3, 0xA4}, V::ok},                    // REP MOVSB
      {{0x2E, 0x8B, 0x07}, V::ok},              // MOV AX, CS:[BX]
      {{0x8E, 0xD8}, V::ok},                    // MOV DS, AX
      {{0xFF, 0x36, 0x00, 0x00}, V::ok},        // PUSH [0]
      {{0xD1, 0xE0}, V::ok},                    // SHL AX, 1
      {{0xC4, 0x07}, V::ok},                    // LES AX, [BX]
      {{0xF4}, V::halt},
      {{0xD9, 0xC0}, V::coprocessor},           // FLD ST0
      {{0x60}, V::not_8086},                    // PUSHA
      {{0x68, 0x00, 0x00}, V::not_8086},        // PUSH imm16
      {{0x6A, 0x01}, V::not_8086},              // PUSH imm8
      {{0x66, 0x90}, V::not_8086},              // operand-size prefix
      {{0x67, 0x8B, 0x00}, V::not_8086},        // address-size prefix
      {{0x64, 0x8B, 0x00}, V::not_8086},        // FS override
      {{0x0F, 0xA2}, V::not_8086},              // CPUID
      {{0x0F, 0xB6, 0xC0}, V::not_8086},        // MOVZX
      {{0xC1, 0xE0, 0x04}, V::not_8086},        // SHL AX, 4
      {{0xC8, 0x10, 0x00, 0x00}, V::not_8086},  // ENTER
      {{0xC9}, V::not_8086},                    // LEAVE
      {{0x8E, 0xE0}, V::not_8086},              // MOV FS, AX
      {{0x8C, 0xE8}, V::not_8086},              // MOV AX, GS
      {{0xC4, 0xC0}, V::not_8086},              // LES with a register operand
      {{0xFF, 0xF8}, V::not_8086},              // FF /7
      {{0xF3, 0x2E, 0x0F, 0x01}, V::not_8086},  // prefixes before a 0Fh opcode
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> memory(1 << 20);
    const std::uint32_t at = 0x1234 * 16 + 0x10;
    std::copy(c.bytes.begin(), c.bytes.end(), memory.begin() + at);
    auto check = emu::check_instruction(memory, 0x1234, 0x10);
    EXPECT_EQ(check.verdict, c.verdict) << "first byte " << int(c.bytes[0]) << " second " << int(c.bytes.size() > 1 ? c.bytes[1] : 0);
  }
}

TEST(Cpu8086, InstructionBytesWrapAtTheSegmentEnd) {
  std::vector<std::uint8_t> memory(1 << 20);
  memory[0x2000 * 16 + 0xFFFF] = 0x2E;  // CS: prefix in the segment's last byte
  memory[0x2000 * 16 + 0x0000] = 0x60;  // the opcode wraps to offset 0
  EXPECT_EQ(emu::check_instruction(memory, 0x2000, 0xFFFF).verdict, emu::Verdict::not_8086);
}

}  // namespace
