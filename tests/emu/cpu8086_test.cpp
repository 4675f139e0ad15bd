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

// The divisor is read from where the instruction reads it: each case puts a zero there and a
// one everywhere else the decoder could wrongly look.
TEST(Cpu8086, DivideErrorReadsTheDivisorWhereTheInstructionDoes) {
  struct DivideCase {
    std::vector<std::uint8_t> bytes;
    std::uint32_t zero_at;  // linear address of the divisor's bytes, 0 for a register
    bool faults;
  };
  // DS = 1000h, SS = 2000h, ES = 3000h, CS = 1234h; AX = 0050h, CX = BX = 0100h, BP = 0200h,
  // SI = 0010h, DI = 0020h.
  const std::vector<DivideCase> cases = {
      {{0xF7, 0x30}, 0x10110, true},              // DIV word [bx+si]
      {{0xF7, 0x32}, 0x20210, true},              // DIV word [bp+si]: SS
      {{0xF7, 0x76, 0x05}, 0x20205, true},        // DIV word [bp+5]: SS, disp8
      {{0xF7, 0x7F, 0xFF}, 0x100FF, true},        // IDIV word [bx-1]: disp8 is signed
      {{0xF7, 0x36, 0x34, 0x12}, 0x11234, true},  // DIV word [1234h]
      {{0x26, 0xF6, 0xB7, 0x00, 0x01}, 0x30200, true},  // DIV byte [es:bx+100h]
      {{0xF6, 0xF5}, 0, false},                   // DIV CH: CH = 1 (CX = 0100h)
      {{0xF6, 0xF1}, 0, true},                    // DIV CL: CL = 0
      {{0xF7, 0xF1}, 0, false},                   // DIV CX: DX:AX = 0050h
      {{0xF7, 0x26, 0x00, 0x00}, 0x10000, false},  // MUL word [0]: not a divide
      {{0xF7, 0x37}, 0x1FFFF, true},              // DIV word [bx] at BX = FFFFh: wraps to 10000h
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> memory(1 << 20, 1);
    const std::uint32_t at = 0x1234 * 16 + 0x10;
    std::copy(c.bytes.begin(), c.bytes.end(), memory.begin() + at);
    emu::Registers r{{0x0050, 0x0100, 0, 0x0100, 0xFFFE, 0x0200, 0x0010, 0x0020}, {0x3000, 0x1234, 0x2000, 0x1000}};
    if (c.bytes[0] == 0xF7 && c.bytes[1] == 0x37) {
      r.word[3] = 0xFFFF;
      memory[0x10000] = 0;  // the divisor's high byte, from offset 0000h
    }
    if (c.zero_at != 0) memory[c.zero_at] = memory[c.zero_at + 1] = 0;
    const auto check = emu::check_instruction(memory, 0x1234, 0x10);
    EXPECT_EQ(emu::divide_error(memory, check, r, 0x1234, 0x10), c.faults) << "bytes " << int(c.bytes[0]) << " " << int(c.bytes[1]);
  }
}

// The 8086's limits: an IDIV quotient's magnitude must fit 7 or 15 bits, a DIV's 8 or 16.
TEST(Cpu8086, DivideErrorAtTheQuotientLimits) {
  struct LimitCase {
    std::uint8_t opcode, modrm;  // F6h/F7h with CX or CL as the divisor
    std::uint16_t dx, ax, cx;
    bool faults;
  };
  const std::vector<LimitCase> cases = {
      {0xF6, 0xF1, 0, 0xFEFF, 0x00FF, false},  // DIV byte: FFh
      {0xF6, 0xF1, 0, 0xFF00, 0x00FF, true},   // 100h
      {0xF6, 0xF9, 0, 0xFF81, 0x0001, false},  // IDIV byte: -127
      {0xF6, 0xF9, 0, 0xFF80, 0x0001, true},   // -128
      {0xF6, 0xF9, 0, 0x007F, 0x0001, false},  // 127
      {0xF6, 0xF9, 0, 0x0080, 0x0001, true},   // 128
      {0xF6, 0xF9, 0, 0x8000, 0x00FF, true},   // -32768 / -1
      {0xF7, 0xF1, 0xFFFE, 0xFFFF, 0xFFFF, false},  // DIV word: FFFFh
      {0xF7, 0xF1, 0xFFFF, 0x0000, 0xFFFF, true},   // 10000h
      {0xF7, 0xF9, 0xFFFF, 0x8001, 0x0001, false},  // IDIV word: -32767
      {0xF7, 0xF9, 0xFFFF, 0x8000, 0x0001, true},   // -32768
      {0xF7, 0xF9, 0x8000, 0x0000, 0xFFFF, true},   // 80000000h / -1
      {0xF7, 0xF9, 0x0000, 0x7FFF, 0xFFFF, false},  // 32767 / -1
      {0xF7, 0xF9, 0x0000, 0x0005, 0x0000, true},   // by zero
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> memory(1 << 20);
    memory[0x10] = c.opcode;
    memory[0x11] = c.modrm;
    const emu::Registers r{{c.ax, c.cx, c.dx, 0, 0, 0, 0, 0}, {0, 0, 0, 0}};
    const auto check = emu::check_instruction(memory, 0, 0x10);
    EXPECT_EQ(emu::divide_error(memory, check, r, 0, 0x10), c.faults)
        << std::hex << int(c.opcode) << " " << c.dx << ":" << c.ax << " / " << c.cx;
  }
}

}  // namespace
