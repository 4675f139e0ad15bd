/*
 * Keeps the DAC's port state in Dac, with separate indices and component counters for reading and
 * writing, so that neither moves the other's place; the last index set decides what dac_state
 * reports.
 */
#include "pc/dac.h"

namespace pc {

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
  // The entry changes only as a whole: a write broken off after green leaves the old colour
  // standing.
  dac.entries[entry] = dac.latch;
  dac.write_component = 0;
  ++dac.write_index;
  return entry;
}

std::uint8_t dac_state(const Dac& dac) { return dac.reading ? 3 : 0; }

}  // namespace pc
