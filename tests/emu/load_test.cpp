// The loader takes what DOS takes.
#include <gtest/gtest.h>

#include <string>

#include "emu/machine.h"
#include "io/error.h"
#include "io/read_file.h"

namespace {

// With no relocations DOS never reads the table, so its offset may be anything; linkers
// leave FFFFh there.
TEST(Load, AHeaderWithNoRelocationsMayPutTheTableAnywhere) {
  std::vector<std::uint8_t> exe = io::read_file(std::string(ANSINTRO_BINARY_DIR) + "/tests/fixtures/exit_code.exe");
  ASSERT_EQ(exe[6] | (exe[7] << 8), 0);
  exe[24] = exe[25] = 0xFF;
  emu::Machine m;
  m.load(exe, "exit_code");
  EXPECT_EQ(m.run(), emu::State::exited);
  EXPECT_EQ(m.exit_code(), 7);
  // One relocation still needs a table inside the header.
  exe[6] = 1;
  EXPECT_THROW(m.load(exe, "exit_code"), io::Error);
}

}  // namespace
