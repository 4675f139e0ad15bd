// The harness's inner state, shared by the CPU glue (machine.cpp) and the BIOS and DOS
// services (services.cpp).
#pragma once

#include <x86emu.h>

#include <string>
#include <vector>

#include "emu/cpu8086.h"
#include "emu/machine.h"
#include "io/bytes.h"
#include "io/number_text.h"

namespace emu {

inline constexpr std::uint16_t kPspParagraphs = 0x100 / io::kParagraphBytes;  // the 256-byte PSP

struct Machine::Impl {
  Hooks hooks;
  std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(kMemoryBytes);
  pc::Dac dac = pc::default_dac();
  x86emu_t* cpu = nullptr;
  bool loaded = false;
  State state = State::ready;
  int exit_code = 0;
  std::string stop_message;
  std::uint64_t budget = kDefaultBudget;
  std::uint64_t output_limit = kMaxOutputBytes;
  std::uint64_t port_accesses = 0;
  std::uint64_t bytes_written = 0;
  std::uint64_t segment_wraps = 0;
  std::uint16_t psp = kPspSegment;
  std::uint16_t load_segment = kPspSegment + kPspParagraphs;

  // Where libx86emu, which models a 386, differs from an 8086 in what a program can see, the
  // instruction that just ran leaves a debt here, paid before the next one (emu/machine_8086.cpp).
  enum class Fixup : std::uint8_t {
    none,
    pushed_flags,
    pushed_sp,
    loaded_flags,      // SAHF, POPF, IRET: bits 3 and 5 read 0 and bit 1 reads 1 on the 8086
    shift_by_zero,     // a shift or rotate by CL = 0 leaves every flag as it was
    sar_by_one,        // SAR by 1 clears OF
    sar_past_width,    // SAR by CL >= the operand's width fills it with its sign
    aam_zero_flag,     // AAM sets ZF from AL alone
    shr_word_past_width,  // SHR of a word by CL >= 16 leaves 0, whose parity is even
  };
  Fixup fixup = Fixup::none;
  std::uint16_t saved_flags = 0;  // shift_by_zero: the flags before
  std::uint8_t saved_cl = 0;      // sar_past_width: CL before (libx86emu is given less), or the
                                  // sign bit of CL or CX when that is the operand
  bool sar_of_count = false;      // sar_past_width: the operand is CL or CX, the count itself
  bool sar_word = false;          // sar_past_width: a word operand
  bool trap_due = false;  // TF was set when the instruction began: INT 1 once it is done
  // A REP string instruction is running: CX when it began, to count its repetitions after.
  bool repeating = false;
  std::uint16_t repeat_count = 0;

  // Ends the run with a message "WHAT at CS:IP cccc:iiii".
  void stop(const std::string& what, std::uint16_t cs, std::uint16_t ip);
  // The same at the instruction now executing (for port and interrupt handlers).
  void stop_here(const std::string& what);
  void exit(int code);

  std::uint8_t byte_at(std::uint16_t segment, std::uint16_t offset) const {
    return memory[((static_cast<std::uint32_t>(segment) << io::kParagraphShift) + offset) & kAddressMask];
  }
  std::uint16_t reg_cs() const { return cpu->x86.R_CS; }
  std::uint64_t instructions() const { return cpu->x86.R_TSC; }
};

// Runs before each instruction: finishes the one before it as an 8086 would (flags pushed
// with bits 12-15 set, PUSH SP's new SP, the single-step trap, which may move CS:IP), then
// notes what the instruction now at CS:IP will owe once it has run.
void finish_instruction(Machine::Impl& m);
void begin_instruction(Machine::Impl& m, const Check& check);
// Pays what the last instruction run owes to memory and to the instruction count (not the
// trap), for a run that pauses.
void settle(Machine::Impl& m);

// What a mode 3 set leaves: a blank screen in attribute 07h, the BIOS data area saying
// mode 3, 80 columns, page 0 with its cursor at the top left, and the default palette (the
// DAC keeps its 6- or 8-bit setting). Loading a program starts from this too, as DOS leaves
// it; only the INT 10h service tells the hooks of the reloaded DAC entries.
void set_text_mode(Machine::Impl& m);

// Serves a software interrupt (INT n) for the program: BIOS INT 10h AH=00h, DOS INT 21h AH=09h
// and AH=4Ch. Anything else stops the run.
void serve_interrupt(Machine::Impl& m, std::uint8_t number);

using io::hex_digits;  // "0110", "3C9" in the harness's messages

}  // namespace emu
