// The three places where libx86emu, a 386 in real mode, shows a program something an 8086
// would not: what PUSHF reads in flag bits 12-15, what PUSH SP pushes, and the trap flag.
// The classic processor check of DOS programs looks at exactly these, so here they are made
// an 8086's. Each instruction is watched from the code check that runs before it: it notes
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

void begin_instruction(Machine::Impl& m, const Check& check) {
  if (repeats(check)) {
    m.repeating = true;
    m.repeat_count = m.cpu->x86.R_CX;
  }
  switch (check.opcode) {
    case kPushf: m.fixup = Machine::Impl::Fixup::pushed_flags; break;
    case kPushSp: m.fixup = Machine::Impl::Fixup::pushed_sp; break;
    default: break;
  }
  // A load of SS holds interrupts, the trap among them, off until the instruction after it
  // is done, so that a program can set SS and SP together.
  const bool loads_ss = check.opcode == kPopSs ||
                        (check.opcode == kMovSregRm && ((check.modrm >> 3) & 7) == kSsRegField);
  m.trap_due = (m.cpu->x86.R_FLG & F_TF) != 0 && !loads_ss;
}

}  // namespace emu
