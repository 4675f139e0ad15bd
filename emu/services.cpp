// The BIOS and DOS services the program calls, written from what it expects of them.
#include <algorithm>

#include "emu/machine_impl.h"
#include "io/number_text.h"
#include "pc/dos.h"
#include "pc/text_mode.h"

namespace emu {
namespace {

constexpr std::uint8_t kVideoService = 0x10;
constexpr std::uint8_t kDosService = 0x21;
constexpr std::uint8_t kSetVideoMode = 0x00;
constexpr std::uint8_t kTextMode80x25 = 0x03;
constexpr std::uint8_t kDisplayString = 0x09;
constexpr std::uint8_t kTerminate = 0x4C;
constexpr std::size_t kTextCells = pc::kRows * pc::kCols;

// DOS function 09h: the bytes from DS:DX up to the first end mark, to standard output. The
// offset wraps within the segment, as DOS's does.
void display_string(Machine::Impl& m, std::uint16_t ds, std::uint16_t dx) {
  std::vector<std::uint8_t> bytes;
  // One full turn of the segment and no more: the cast wraps the offset, so DX=FFFFh reads FFFFh,
  // then 0000h, and a string with no end mark still ends the loop.
  for (std::uint32_t i = 0; i < 0x10000; ++i) {
    std::uint8_t b = m.byte_at(ds, static_cast<std::uint16_t>(dx + i));
    if (b == pc::kEndMark) {
      // Nothing is counted or sent until the end mark is found and the whole string fits.
      // Subtracting from the limit, rather than adding to the count, cannot overflow, and it needs
      // bytes_written to be at most output_limit, which this check keeps true.
      if (bytes.size() > m.output_limit - m.bytes_written) {
        m.stop_here("output limit: the program wrote more than " + std::to_string(m.output_limit >> 20) +
                    " MiB (" + io::grouped(m.output_limit) + " bytes), far more than an intro writes");
        return;
      }
      m.bytes_written += bytes.size();
      if (m.hooks.on_output) m.hooks.on_output(bytes);
      m.cpu->x86.R_AL = pc::kEndMark;  // DOS returns AL = 24h
      return;
    }
    bytes.push_back(b);
  }
  m.stop_here("INT 21h AH=09h with no end mark 24h in the 64 KiB from DS:DX " + hex_digits(ds, 4) + ":" +
              hex_digits(dx, 4));
}

}  // namespace

// Also called apart from the interrupt's own hooks: it changes memory and the DAC but reports
// nothing, so a caller that has listeners must tell them.
void set_text_mode(Machine::Impl& m) {
  // A cell is two bytes, the character at the even address and its attribute after it, hence the
  // step of 2.
  for (std::size_t i = 0; i < kTextCells; ++i) {
    m.memory[kTextScreenAddress + 2 * i] = pc::kSpace;
    m.memory[kTextScreenAddress + 2 * i + 1] = pc::kDefaultAttribute;
  }
  m.memory[0x449] = kTextMode80x25;                         // BIOS data area: video mode
  m.memory[0x44A] = pc::kCols;                              // columns
  // The high byte of the column count, a word stored low byte first.
  m.memory[0x44B] = 0;
  std::fill(m.memory.begin() + 0x450, m.memory.begin() + 0x460, 0);  // cursor of each page
  m.memory[0x462] = 0;                                      // active page
  // The default DAC replaces the whole structure, so the width flag is saved first and put back;
  // without this a mode set would reset it.
  const bool eight_bit = m.dac.eight_bit;
  m.dac = pc::default_dac();
  m.dac.eight_bit = eight_bit;
}

// Picks the service by interrupt number and AH, and each served case returns; whatever falls
// through to the end stops the machine. INT 21h with AX=4C01h gives AH=4Ch and AL=01h, so the
// program exits with code 1.
void serve_interrupt(Machine::Impl& m, std::uint8_t number) {
  x86emu_t* cpu = m.cpu;
  const std::uint16_t ax = cpu->x86.R_AX;
  const std::uint8_t ah = static_cast<std::uint8_t>(ax >> 8);
  const std::uint8_t al = static_cast<std::uint8_t>(ax & 0xFF);
  // Runs before the service, so the hook sees the registers as the program set them, and sees
  // unserved calls too.
  if (m.hooks.on_interrupt) {
    m.hooks.on_interrupt({number, ax, cpu->x86.R_BX, cpu->x86.R_CX, cpu->x86.R_DX,
                          cpu->x86.R_DS, cpu->x86.R_ES, cpu->x86.saved_cs,
                          static_cast<std::uint16_t>(cpu->x86.saved_eip), m.instructions()});
  }
  if (number == kVideoService && ah == kSetVideoMode) {
    if (al == kTextMode80x25) {
      set_text_mode(m);
      // The mode set replaced the DAC in one assignment, so each entry is reported here, after the
      // new values are in place for a listener to read.
      if (m.hooks.on_dac_write) {
        for (int entry = 0; entry < pc::kDacEntries; ++entry) m.hooks.on_dac_write(entry);
      }
    } else {
      m.stop_here("INT 10h AH=00h with AL=" + hex_digits(al, 2) + "h: only video mode 3 is served");
    }
    return;
  }
  if (number == kDosService && ah == kDisplayString) {
    display_string(m, cpu->x86.R_DS, cpu->x86.R_DX);
    return;
  }
  if (number == kDosService && ah == kTerminate) {
    m.exit(al);
    return;
  }
  m.stop_here("unexpected interrupt INT " + hex_digits(number, 2) + "h with AX=" + hex_digits(ax, 4) + "h");
}

}  // namespace emu
