#include "emu/dac.h"

namespace emu {
namespace {
constexpr std::uint8_t kSixBits = 0x3F;
}

Dac default_dac() {
  // Entries 0-63 are the 64 EGA colours: bits 0-2 give blue, green and red two thirds of full
  // scale, bits 3-5 one third. Mode 3 reaches only these (through the attribute palette); the
  // upper entries repeat them, so a program that reads them still sees colours of this table.
  Dac dac;
  for (int i = 0; i < 256; ++i) {
    int e = i % 64;
    auto level = [e](int primary_bit, int secondary_bit) {
      return static_cast<std::uint8_t>(((e >> primary_bit) & 1) * 42 + ((e >> secondary_bit) & 1) * 21);
    };
    dac.entries[i] = {level(2, 5), level(1, 4), level(0, 3)};
  }
  return dac;
}

void dac_set_read_index(Dac& dac, std::uint8_t entry) {
  dac.read_index = entry;
  dac.read_component = 0;
  dac.reading = true;
}

void dac_set_write_index(Dac& dac, std::uint8_t entry) {
  dac.write_index = entry;
  dac.write_component = 0;
  dac.reading = false;
}

std::uint8_t dac_read_data(Dac& dac) {
  std::uint8_t value = dac.entries[dac.read_index][dac.read_component];
  if (++dac.read_component == 3) {
    dac.read_component = 0;
    ++dac.read_index;  // wraps from 255 to 0 like the hardware's 8-bit register
  }
  return dac.eight_bit ? value : static_cast<std::uint8_t>(value & kSixBits);
}

int dac_write_data(Dac& dac, std::uint8_t value) {
  dac.latch[dac.write_component] = dac.eight_bit ? value : static_cast<std::uint8_t>(value & kSixBits);
  if (++dac.write_component < 3) return -1;
  int entry = dac.write_index;
  dac.entries[entry] = dac.latch;
  dac.write_component = 0;
  ++dac.write_index;
  return entry;
}

std::uint8_t dac_state(const Dac& dac) { return dac.reading ? 3 : 0; }

}  // namespace emu
