// The VGA DAC: its 256 colours, and its port behaviour with the hardware's auto-advance.
// A recording keeps DAC snapshots, so this header needs nothing of the harness.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pc {

inline constexpr int kDacEntries = 256;
// A 6-bit DAC keeps the low six bits of a component: 0-63.
inline constexpr std::uint8_t kSixBits = 0x3F;

// VGA DAC: 256 entries of red, green, blue; 6-bit components unless eight_bit is set.
struct Dac {
  std::array<std::array<std::uint8_t, 3>, kDacEntries> entries{};
  bool eight_bit = false;
  std::uint8_t read_index = 0, read_component = 0;
  std::uint8_t write_index = 0, write_component = 0;
  std::array<std::uint8_t, 3> latch{};  // red and green of an entry being written
  bool reading = false;                 // the last index set was the read index (3C7h state)
};

// The DAC the VGA BIOS loads on a mode 3 set. Entries 0-63 are the 64 EGA colours: bits 0-2
// give blue, green and red two thirds of full scale, bits 3-5 one third. Mode 3 reaches only
// these (through the attribute palette); the upper entries repeat them, so a program that
// reads them still sees colours of this table.
constexpr Dac default_dac() {
  Dac dac;
  for (int i = 0; i < kDacEntries; ++i) {
    const int e = i % 64;
    const auto level = [e](int primary_bit, int secondary_bit) {
      return static_cast<std::uint8_t>(((e >> primary_bit) & 1) * 42 + ((e >> secondary_bit) & 1) * 21);
    };
    dac.entries[static_cast<std::size_t>(i)] = {level(2, 5), level(1, 4), level(0, 3)};
  }
  return dac;
}

inline constexpr std::uint16_t kDacReadIndex = 0x3C7;  // read: the state (dac_state); write: read index
inline constexpr std::uint16_t kDacWriteIndex = 0x3C8;
inline constexpr std::uint16_t kDacData = 0x3C9;

// Writing 3C7h selects an entry to read, 3C8h one to write; either restarts at red.
void dac_set_read_index(Dac& dac, std::uint8_t entry);
void dac_set_write_index(Dac& dac, std::uint8_t entry);

// 3C9h read: the next component of the read entry; after blue the read index advances.
std::uint8_t dac_read_data(Dac& dac);

// 3C9h write: the next component of the write entry. The hardware latches red and green and
// stores the entry when blue arrives, then advances the write index. Returns the entry number
// when the write completed an entry, otherwise -1.
int dac_write_data(Dac& dac, std::uint8_t value);

// 3C7h read: 3 after a read index was set, 0 after a write index was set.
std::uint8_t dac_state(const Dac& dac);

}  // namespace pc
