#include <x86emu.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "emu/cpu8086.h"
#include "emu/machine_impl.h"
#include "emu/mz.h"
#include "io/error.h"
#include "pc/dac.h"

namespace emu {
namespace {

constexpr std::uint16_t kTopOfMemorySegment = 0xA000;  // 640 KiB of conventional memory
constexpr std::uint16_t kInitialFlags = 0x0202;        // interrupts enabled

Machine::Impl& impl_of(x86emu_t* cpu) { return *static_cast<Machine::Impl*>(cpu->_private); }

unsigned access_bytes(unsigned type) {
  switch (type & 0xFF) {
    case X86EMU_MEMIO_16: return 2;
    case X86EMU_MEMIO_32: return 4;
    default: return 1;
  }
}

std::uint8_t port_in(Machine::Impl& m, std::uint16_t port, unsigned bytes) {
  ++m.port_accesses;
  std::uint8_t value = 0xFF;
  bool served = bytes == 1;
  if (served) {
    switch (port) {
      case pc::kDacData: value = pc::dac_read_data(m.dac); break;
      case pc::kDacReadIndex: value = pc::dac_state(m.dac); break;
      case pc::kDacWriteIndex: value = m.dac.write_index; break;
      default: served = false;
    }
  }
  if (m.hooks.on_port) m.hooks.on_port({port, value, false, m.instructions()});
  if (!served) {
    m.stop_here(std::string(bytes == 1 ? "byte" : "word") + " read from port " + hex_digits(port, 3) +
                "h, which the harness does not serve");
  }
  return value;
}

void port_out(Machine::Impl& m, std::uint16_t port, std::uint32_t value, unsigned bytes) {
  ++m.port_accesses;
  auto byte = static_cast<std::uint8_t>(value);
  if (m.hooks.on_port) m.hooks.on_port({port, byte, true, m.instructions()});
  if (bytes != 1) {
    m.stop_here("word write to port " + hex_digits(port, 3) + "h, which the harness does not serve");
    return;
  }
  switch (port) {
    case pc::kDacReadIndex: pc::dac_set_read_index(m.dac, byte); break;
    case pc::kDacWriteIndex: pc::dac_set_write_index(m.dac, byte); break;
    case pc::kDacData:
      if (int entry = pc::dac_write_data(m.dac, byte); entry >= 0 && m.hooks.on_dac_write) {
        m.hooks.on_dac_write(entry);
      }
      break;
    default:
      m.stop_here("byte write of " + hex_digits(byte, 2) + "h to port " + hex_digits(port, 3) +
                  "h, which the harness does not serve");
  }
}

constexpr std::uint8_t kGeneralProtection = 0x0D;
constexpr unsigned kSegmentEndFault = INTR_TYPE_FAULT | INTR_MODE_RESTART | INTR_MODE_ERRCODE;
constexpr u32 kSegmentBytes = 0x10000;

// The byte-wise access of `bytes` bytes at `offset` in the segment at `base`, the offset
// wrapping within the segment as on the 8086.
void access_in_segment(std::uint8_t* ram, u32 base, u32 offset, u32* val, unsigned type, unsigned bytes) {
  auto at = [&](unsigned i) { return (base + ((offset + i) & (kSegmentBytes - 1))) & kAddressMask; };
  if ((type & ~0xFFu) == X86EMU_MEMIO_W) {
    for (unsigned i = 0; i < bytes; ++i) ram[at(i)] = static_cast<std::uint8_t>(*val >> (8 * i));
    return;
  }
  u32 v = 0;
  for (unsigned i = 0; i < bytes; ++i) v |= static_cast<u32>(ram[at(i)]) << (8 * i);
  *val = v;
}

// libx86emu checks a data access against its segment's 64 KiB and, past the end, notes a
// general protection fault to take after the instruction (a 286's rule), yet makes the access
// at base + offset, beyond the segment. The 8086 has no such fault: the offset wraps to the
// segment's start. An access that arrives with that fault just noted, for the segment whose
// end it crosses, is made at the wrapped offsets here, and the fault is dropped.
bool wrapped_data_access(Machine::Impl& m, u32 addr, u32* val, unsigned type) {
  x86emu_t* cpu = m.cpu;
  const unsigned kind = type & ~0xFFu;
  if (kind != X86EMU_MEMIO_R && kind != X86EMU_MEMIO_W) return false;
  // In real mode the fault's error code is the segment register's value.
  const u32 base = static_cast<u32>(cpu->x86.intr_errcode & 0xFFFF) << io::kParagraphShift;
  const u32 offset = addr - base;
  const unsigned bytes = access_bytes(type);
  if (offset >= 2 * kSegmentBytes || offset + bytes <= kSegmentBytes) return false;
  cpu->x86.intr_type = 0;
  ++m.segment_wraps;
  access_in_segment(m.memory.data(), base, offset, val, type, bytes);
  return true;
}

// libx86emu sends every memory and port access here.
unsigned memio(x86emu_t* cpu, u32 addr, u32* val, unsigned type) {
  Machine::Impl& m = impl_of(cpu);
  std::uint8_t* ram = m.memory.data();
  if (cpu->x86.intr_type == kSegmentEndFault && cpu->x86.intr_nr == kGeneralProtection &&
      wrapped_data_access(m, addr, val, type)) [[unlikely]] {
    return 0;
  }
  // Byte reads (every instruction fetch is one) and byte writes first: they are most accesses.
  switch (type) {
    case X86EMU_MEMIO_X | X86EMU_MEMIO_8:
    case X86EMU_MEMIO_R | X86EMU_MEMIO_8: *val = ram[addr & kAddressMask]; return 0;
    case X86EMU_MEMIO_W | X86EMU_MEMIO_8: ram[addr & kAddressMask] = static_cast<std::uint8_t>(*val); return 0;
    default: break;
  }
  const unsigned bytes = access_bytes(type);
  // An instruction's word at IP = FFFFh (an immediate or a displacement) is fetched without a
  // limit check: its high byte comes from offset 0000h, as on the 8086.
  if (type == (X86EMU_MEMIO_X | X86EMU_MEMIO_16) && addr - cpu->x86.R_CS_BASE == kSegmentBytes - 1) [[unlikely]] {
    ++m.segment_wraps;
    access_in_segment(ram, cpu->x86.R_CS_BASE, kSegmentBytes - 1, val, type, bytes);
    return 0;
  }
  switch (type & ~0xFFu) {
    case X86EMU_MEMIO_R:
    case X86EMU_MEMIO_X: {
      u32 v = 0;
      for (unsigned i = 0; i < bytes; ++i) v |= static_cast<u32>(ram[(addr + i) & kAddressMask]) << (8 * i);
      *val = v;
      break;
    }
    case X86EMU_MEMIO_W:
      for (unsigned i = 0; i < bytes; ++i) ram[(addr + i) & kAddressMask] = static_cast<std::uint8_t>(*val >> (8 * i));
      break;
    case X86EMU_MEMIO_I: *val = port_in(m, static_cast<std::uint16_t>(addr), bytes); break;
    case X86EMU_MEMIO_O: port_out(m, static_cast<std::uint16_t>(addr), *val, bytes); break;
    default: break;
  }
  return 0;
}

const char* fault_name(std::uint8_t number) {
  switch (number) {
    case 0: return "divide error";
    case 1: return "single-step trap";
    case 3: return "breakpoint";
    case 4: return "overflow";
    case 5: return "bound range";
    case 6: return "invalid opcode";
    case 13: return "general protection fault";
    default: return "exception";
  }
}

std::string fault_message(std::uint8_t number) {
  return std::string("CPU fault: ") + fault_name(number) + " (interrupt " + hex_digits(number, 2) + "h)";
}

// Runs before the interrupt table would be used; returning 1 means handled.
int interrupt(x86emu_t* cpu, u8 number, unsigned type) {
  Machine::Impl& m = impl_of(cpu);
  // An INT instruction arrives as exactly INTR_TYPE_SOFT; CPU exceptions carry another type or
  // extra mode bits (a divide error comes as INTR_TYPE_SOFT | INTR_MODE_RESTART).
  if (type != INTR_TYPE_SOFT) {
    m.stop_here(fault_message(number));
    return 1;
  }
  serve_interrupt(m, number);
  return 1;
}

// The budget is spent: the run stops at the instruction it would run next.
void stop_runaway(Machine::Impl& m) {
  m.stop("runaway: the instruction budget of " + std::to_string(m.budget) + " ran out", m.cpu->x86.R_CS,
         m.cpu->x86.R_IP);
}

Registers registers_of(const x86emu_t* cpu) {
  const auto& x = cpu->x86;
  return {{x.R_AX, x.R_CX, x.R_DX, x.R_BX, x.R_SP, x.R_BP, x.R_SI, x.R_DI}, {x.R_ES, x.R_CS, x.R_SS, x.R_DS}};
}

// Runs before every instruction: finishes the last one as an 8086 would, then stops on
// anything an 8086 could not execute.
int code_check(x86emu_t* cpu) {
  Machine::Impl& m = impl_of(cpu);
  finish_instruction(m);
  // The repetitions of a string instruction, counted only now, may have spent this step's
  // share: pause here (the machine stays ready) as libx86emu would have at the count.
  if (m.instructions() >= cpu->max_instr) return 1;
  const std::uint16_t cs = cpu->x86.R_CS;
  const std::uint16_t ip = cpu->x86.R_IP;
  Check check = check_instruction(m.memory, cs, ip);
  // libx86emu would divide on the host for some of these (word IDIV of 80000000h by FFFFh
  // traps there) and lets a quotient of -128 or -32768 through: the 8086 faults on each.
  if ((check.opcode == 0xF6 || check.opcode == 0xF7) && divide_error(m.memory, check, registers_of(cpu), cs, ip)) {
    check.verdict = Verdict::divide_error;
  }
  if (check.verdict == Verdict::ok) {
    // Each repetition counts as an instruction, so a REP that would run past the budget is
    // a runaway before it starts (libx86emu runs all of its repetitions in one go).
    if (repeats(check) && m.instructions() + std::max<std::uint16_t>(cpu->x86.R_CX, 1) > m.budget) {
      stop_runaway(m);
      return 1;
    }
    begin_instruction(m, check);
    return 0;
  }
  // AAM 0 and the divides above fault as the 8086 does.
  const bool fault = check.verdict == Verdict::divide_error;
  m.stop(fault ? fault_message(0) : describe(check), cs, ip);
  return 1;
}

}  // namespace

void Machine::Impl::stop(const std::string& what, std::uint16_t cs, std::uint16_t ip) {
  if (state != State::ready) return;
  state = State::stopped;
  stop_message = what + " at CS:IP " + hex_digits(cs, 4) + ":" + hex_digits(ip, 4);
  x86emu_stop(cpu);
}

void Machine::Impl::stop_here(const std::string& what) {
  stop(what, cpu->x86.saved_cs, static_cast<std::uint16_t>(cpu->x86.saved_eip));
}

void Machine::Impl::exit(int code) {
  state = State::exited;
  exit_code = code;
  x86emu_stop(cpu);
}

Machine::Machine(Hooks hooks) : impl_(std::make_unique<Impl>()) {
  impl_->hooks = std::move(hooks);
  // No default memory and no access to the host's ports: every access comes to memio.
  impl_->cpu = x86emu_new(0, 0);
  if (impl_->cpu == nullptr) throw std::bad_alloc();  // libx86emu could not allocate its state
  impl_->cpu->_private = impl_.get();
  x86emu_set_memio_handler(impl_->cpu, memio);
  x86emu_set_intr_handler(impl_->cpu, interrupt);
  x86emu_set_code_handler(impl_->cpu, code_check);
}

Machine::~Machine() { x86emu_done(impl_->cpu); }

void Machine::load(std::span<const std::uint8_t> exe, const std::string& name) {
  MzFile mz = parse_mz(exe, name);
  Impl& m = *impl_;
  const std::size_t load_address = static_cast<std::size_t>(m.load_segment) << io::kParagraphShift;
  const std::size_t needed = mz.image.size() + static_cast<std::size_t>(mz.min_extra_paragraphs) * io::kParagraphBytes;
  const std::size_t available = (static_cast<std::size_t>(kTopOfMemorySegment) << io::kParagraphShift) - load_address;
  if (needed > available) {
    throw io::file_problem(name, "needs " + std::to_string(needed) + " bytes of memory, DOS has " +
                                     std::to_string(available) + " free");
  }

  std::fill(m.memory.begin(), m.memory.end(), 0);
  // A minimal PSP: INT 20h at its start, the top of memory, an empty command tail.
  const std::size_t psp = static_cast<std::size_t>(m.psp) << io::kParagraphShift;
  m.memory[psp + 0x00] = 0xCD;
  m.memory[psp + 0x01] = 0x20;
  m.memory[psp + 0x02] = kTopOfMemorySegment & 0xFF;
  m.memory[psp + 0x03] = kTopOfMemorySegment >> 8;
  m.memory[psp + 0x80] = 0;
  m.memory[psp + 0x81] = 0x0D;
  std::copy(mz.image.begin(), mz.image.end(), m.memory.begin() + static_cast<std::ptrdiff_t>(load_address));
  for (const Relocation& r : mz.relocations) {
    const std::size_t at = load_address + static_cast<std::size_t>(r.segment) * io::kParagraphBytes + r.offset;
    io::put_word(m.memory, at, io::word_at(m.memory, at) + m.load_segment);  // put_word keeps 16 bits
  }
  set_text_mode(m);  // what DOS leaves on screen

  x86emu_t* cpu = m.cpu;
  cpu->x86.R_EAX = cpu->x86.R_EBX = cpu->x86.R_ECX = cpu->x86.R_EDX = 0;
  cpu->x86.R_ESI = cpu->x86.R_EDI = cpu->x86.R_EBP = 0;
  cpu->x86.R_EFLG = kInitialFlags;
  x86emu_set_seg_register(cpu, cpu->x86.R_CS_SEL, static_cast<u16>(m.load_segment + mz.cs));
  x86emu_set_seg_register(cpu, cpu->x86.R_SS_SEL, static_cast<u16>(m.load_segment + mz.ss));
  x86emu_set_seg_register(cpu, cpu->x86.R_DS_SEL, m.psp);
  x86emu_set_seg_register(cpu, cpu->x86.R_ES_SEL, m.psp);
  cpu->x86.R_EIP = mz.ip;
  cpu->x86.R_ESP = mz.sp;
  cpu->x86.R_TSC = 0;

  m.loaded = true;
  m.state = State::ready;
  m.exit_code = 0;
  m.stop_message.clear();
  m.port_accesses = 0;
  m.bytes_written = 0;
  m.segment_wraps = 0;
  m.fixup = Impl::Fixup::none;
  m.trap_due = false;
  m.repeating = false;
}

State Machine::step(std::uint64_t max_instructions) {
  Impl& m = *impl_;
  // A fault of the caller's, never of a program: every command loads before it runs.
  if (!m.loaded) throw std::logic_error("emu::Machine::step before load");
  if (m.state != State::ready || max_instructions == 0) return m.state;
  x86emu_t* cpu = m.cpu;
  const std::uint64_t done = m.instructions();
  if (done >= m.budget) {
    stop_runaway(m);
    return m.state;
  }
  cpu->max_instr = done + std::min(max_instructions, m.budget - done);
  x86emu_run(cpu, X86EMU_RUN_MAX_INSTR);
  settle(m);
  if (m.state == State::ready && (cpu->x86.mode & _MODE_HALTED)) {
    m.stop("HLT", cpu->x86.saved_cs, static_cast<std::uint16_t>(cpu->x86.saved_eip));
  }
  if (m.state == State::ready && m.instructions() >= m.budget) {
    stop_runaway(m);
  }
  return m.state;
}

State Machine::run() { return step(~std::uint64_t{0}); }

State Machine::state() const { return impl_->state; }
int Machine::exit_code() const { return impl_->exit_code; }
const std::string& Machine::stop_message() const { return impl_->stop_message; }
void Machine::set_budget(std::uint64_t max_total_instructions) { impl_->budget = max_total_instructions; }
void Machine::set_output_limit(std::uint64_t max_bytes) { impl_->output_limit = max_bytes; }
void Machine::stop(const std::string& what) { impl_->stop_here(what); }
std::uint64_t Machine::instructions() const { return impl_->instructions(); }
std::uint64_t Machine::port_accesses() const { return impl_->port_accesses; }
std::uint64_t Machine::bytes_written() const { return impl_->bytes_written; }
std::uint64_t Machine::segment_wraps() const { return impl_->segment_wraps; }
std::uint16_t Machine::psp_segment() const { return impl_->psp; }
std::uint16_t Machine::load_segment() const { return impl_->load_segment; }
pc::Dac& Machine::dac() { return impl_->dac; }
std::span<std::uint8_t> Machine::memory() { return impl_->memory; }

}  // namespace emu
