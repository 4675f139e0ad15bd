// The places where libx86emu, a 386 in real mode, shows a program something an 8086 would
// not: what PUSHF reads in flag bits 12-15, what PUSH SP pushes, and the trap flag (the
// classic processor check of DOS programs looks at exactly these); and where it departs from
// any x86, as the CPU fuzzer found against unicorn: flag bits 3 and 5 after SAHF, POPF and
// IRET, the flags of a shift by 0, of SAR by 1 and by a count past the operand's width (which
// it takes modulo the width), PF after SHR of a word by 16 or more, and AAM's ZF. Here they
// are made an 8086's. Each instruction is watched from the code check that runs before it: it notes
// what the instruction will owe, and the check before the next instruction pays it. The same
// watch counts a REP string instruction's repetitions, which libx86emu runs as one instruction.
#include <x86emu.h>

#include "emu/machine_impl.h"

namespace emu {
namespace {

constexpr std::uint8_t kPushf = 0x9C;
constexpr std::uint8_t kPushSp = 0x54;  // the one-byte form; FF F4 is left as libx86emu has it
constexpr std::uint8_t kPopSs = 0x17;
constexpr std::uint8_t kMovSregRm = 0x8E;
constexpr int kSsRegField = 2;
constexpr std::uint16_t kAlwaysSetOn8086 = 0xF000;  // flag bits 12-15
constexpr std::uint32_t kTrapVector = 1 * 4;
constexpr std::uint8_t kSahf = 0x9E, kPopf = 0x9D, kIret = 0xCF, kAam = 0xD4;
constexpr std::uint8_t kShiftBy1Byte = 0xD0, kShiftBy1Word = 0xD1, kShiftByClByte = 0xD2, kShiftByClWord = 0xD3;
constexpr int kSarRegField = 7, kShrRegField = 5;
constexpr std::uint8_t kClOrCx = 0xC1;  // ModRM mod and rm of the register operand CL or CX
constexpr std::uint32_t kReservedClear = 0x0028, kReservedSet = 0x0002;  // flag bits 3, 5 and 1

// The stack's offsets wrap within the segment, as on the 8086.
std::uint32_t stack_address(const Machine::Impl& m, std::uint16_t offset) {
  return ((static_cast<std::uint32_t>(m.cpu->x86.R_SS) << io::kParagraphShift) + offset) & kAddressMask;
}

void write_stack_word(Machine::Impl& m, std::uint16_t offset, std::uint16_t value) {
  m.memory[stack_address(m, offset)] = static_cast<std::uint8_t>(value & 0xFF);
  m.memory[stack_address(m, static_cast<std::uint16_t>(offset + 1))] = static_cast<std::uint8_t>(value >> 8);
}

void push(Machine::Impl& m, std::uint16_t value) {
  m.cpu->x86.R_SP = static_cast<std::uint16_t>(m.cpu->x86.R_SP - 2);
  write_stack_word(m, m.cpu->x86.R_SP, value);
}

std::uint16_t word_at_address(const Machine::Impl& m, std::uint32_t address) {
  return io::word_at(m.memory, address);
}

// INT 1 through the vector table, as the 8086 takes it after a stepped instruction: flags,
// CS and IP of the next instruction pushed, TF and IF cleared.
void take_trap(Machine::Impl& m) {
  x86emu_t* cpu = m.cpu;
  const auto cs = static_cast<std::uint16_t>(cpu->x86.R_CS);
  const auto ip = static_cast<std::uint16_t>(cpu->x86.R_IP);
  if (m.hooks.on_interrupt) {
    m.hooks.on_interrupt({1, cpu->x86.R_AX, cpu->x86.R_BX, cpu->x86.R_CX, cpu->x86.R_DX,
                          cpu->x86.R_DS, cpu->x86.R_ES, cs, ip, m.instructions()});
  }
  push(m, static_cast<std::uint16_t>(cpu->x86.R_FLG | kAlwaysSetOn8086));
  push(m, cs);
  push(m, ip);
  cpu->x86.R_FLG &= ~static_cast<std::uint32_t>(F_TF | F_IF);
  const std::uint16_t handler_ip = word_at_address(m, kTrapVector);
  const std::uint16_t handler_cs = word_at_address(m, kTrapVector + 2);
  x86emu_set_seg_register(cpu, cpu->x86.R_CS_SEL, handler_cs);
  cpu->x86.R_EIP = handler_ip;
  // Where a stop message names the instruction now running.
  cpu->x86.saved_cs = handler_cs;
  cpu->x86.saved_eip = handler_ip;
}

}  // namespace

void settle(Machine::Impl& m) {
  if (m.repeating) {
    // libx86emu counted the instruction once; each repetition after the first counts too.
    m.repeating = false;
    const auto done = static_cast<std::uint16_t>(m.repeat_count - m.cpu->x86.R_CX);
    if (done > 1) m.cpu->x86.R_TSC += done - 1u;
  }
  switch (m.fixup) {
    case Machine::Impl::Fixup::none: return;
    case Machine::Impl::Fixup::pushed_flags: {
      const std::uint32_t high_byte = stack_address(m, static_cast<std::uint16_t>(m.cpu->x86.R_SP + 1));
      m.memory[high_byte] |= kAlwaysSetOn8086 >> 8;
      break;
    }
    case Machine::Impl::Fixup::pushed_sp:
      write_stack_word(m, m.cpu->x86.R_SP, m.cpu->x86.R_SP);
      break;
    case Machine::Impl::Fixup::loaded_flags:
      m.cpu->x86.R_FLG = (m.cpu->x86.R_FLG & ~kReservedClear) | kReservedSet;
      break;
    case Machine::Impl::Fixup::shift_by_zero:
      m.cpu->x86.R_FLG = (m.cpu->x86.R_FLG & ~0xFFFFu) | m.saved_flags;
      break;
    case Machine::Impl::Fixup::sar_by_one:
      m.cpu->x86.R_FLG &= ~static_cast<std::uint32_t>(F_OF);
      break;
    case Machine::Impl::Fixup::sar_past_width: {
      auto& x = m.cpu->x86;
      bool sign = false;
      if (m.sar_of_count) {
        // SAR CL, CL or SAR CX, CL: libx86emu shifted by its own count modulo the width; the
        // 8086 fills the operand with its sign (noted before the instruction).
        sign = m.saved_cl != 0;
        const std::uint16_t fill = sign ? 0xFFFF : 0;
        if (m.sar_word) x.R_CX = fill; else x.R_CL = static_cast<std::uint8_t>(fill);
        x.R_FLG &= ~static_cast<std::uint32_t>(F_SF | F_ZF);
        x.R_FLG |= F_PF | (sign ? F_SF : F_ZF);
      } else {
        // libx86emu shifted by width - 1, which leaves the sign in every bit, SF included.
        sign = (x.R_FLG & F_SF) != 0;
        x.R_CL = m.saved_cl;
      }
      // The last bit shifted out, into CF, is the sign.
      if (sign) x.R_FLG |= F_CF; else x.R_FLG &= ~static_cast<std::uint32_t>(F_CF);
      break;
    }
    case Machine::Impl::Fixup::shr_word_past_width:
      m.cpu->x86.R_FLG |= F_PF;
      break;
    case Machine::Impl::Fixup::aam_zero_flag:
      if (m.cpu->x86.R_AL == 0) m.cpu->x86.R_FLG |= F_ZF; else m.cpu->x86.R_FLG &= ~static_cast<std::uint32_t>(F_ZF);
      break;
  }
  m.fixup = Machine::Impl::Fixup::none;
}

void finish_instruction(Machine::Impl& m) {
  settle(m);
  if (m.trap_due) {
    m.trap_due = false;
    take_trap(m);
  }
}

namespace {

// What a shift, rotate, flag load or AAM will owe, as the 8086 does them.
Machine::Impl::Fixup fixup_of(Machine::Impl& m, const Check& check) {
  using Fixup = Machine::Impl::Fixup;
  auto& x = m.cpu->x86;
  const int reg = (check.modrm >> 3) & 7;
  switch (check.opcode) {
    case kPushf: return Fixup::pushed_flags;
    case kPushSp: return Fixup::pushed_sp;
    case kSahf:
    case kPopf:
    case kIret: return Fixup::loaded_flags;
    case kAam: return Fixup::aam_zero_flag;
    case kShiftBy1Byte:
    case kShiftBy1Word: return reg == kSarRegField ? Fixup::sar_by_one : Fixup::none;
    case kShiftByClByte:
    case kShiftByClWord: {
      const std::uint8_t count = x.R_CL;
      if (count == 0) {
        m.saved_flags = static_cast<std::uint16_t>(x.R_FLG);
        return Fixup::shift_by_zero;
      }
      const bool word = check.opcode == kShiftByClWord;
      if (reg == kShrRegField && word && count >= 16) return Fixup::shr_word_past_width;
      if (reg != kSarRegField) return Fixup::none;
      if (count == 1) return Fixup::sar_by_one;
      if (count < (word ? 16 : 8)) return Fixup::none;
      m.sar_word = word;
      m.sar_of_count = (check.modrm & 0xC7) == kClOrCx;  // mod 3, rm 1, whatever the reg field
      if (m.sar_of_count) {
        m.saved_cl = (word ? x.R_CH : x.R_CL) & 0x80;
      } else {
        m.saved_cl = count;
        x.R_CL = word ? 15 : 7;
      }
      return Fixup::sar_past_width;
    }
    default: return Fixup::none;
  }
}

}  // namespace

void begin_instruction(Machine::Impl& m, const Check& check) {
  m.fixup = fixup_of(m, check);
  if (repeats(check)) {
    m.repeating = true;
    m.repeat_count = m.cpu->x86.R_CX;
  }
  // A load of SS holds interrupts, the trap among them, off until the instruction after it
  // is done, so that a program can set SS and SP together.
  const bool loads_ss = check.opcode == kPopSs ||
                        (check.opcode == kMovSregRm && ((check.modrm >> 3) & 7) == kSsRegField);
  m.trap_due = (m.cpu->x86.R_FLG & F_TF) != 0 && !loads_ss;
}

}  // namespace emu
