// The VGA DAC's port behaviour: index registers with the hardware's auto-advance.
#pragma once

#include <cstdint>

#include "emu/machine.h"

namespace emu {

inline constexpr std::uint16_t kDacState = 0x3C7;       // read: state; write: read index
inline constexpr std::uint16_t kDacReadIndex = 0x3C7;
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

}  // namespace emu
