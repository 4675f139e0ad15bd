// Where a program can tell an 8086 from the 386 under libx86emu, the harness is an 8086:
// each fixture makes one of the checks DOS programs make and exits with what it saw.
#include <gtest/gtest.h>

#include <string>

#include "emu/machine.h"
#include "io/read_file.h"
#include "tests/support/fixtures.h"

namespace {

using test_fixtures::harness_fixture;

struct Case {
  const char* fixture;
  int on_8086;  // the return code an 8086 gives
};

class Behaves8086 : public testing::TestWithParam<Case> {};

TEST_P(Behaves8086, AsTheProgramSeesIt) {
  const Case& c = GetParam();
  emu::Machine m;
  m.load(io::read_file(harness_fixture(c.fixture)), c.fixture);
  m.set_budget(100'000);
  ASSERT_EQ(m.run(), emu::State::exited) << m.stop_message();
  EXPECT_EQ(m.exit_code(), c.on_8086);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, Behaves8086,
    // A 286 or later gives 00h and 0; with TF ignored the trap fixture gives 80h.
    testing::Values(Case{"flags_high_bits", 0xFF},  // bits 12-15 after POPF and after IRET of 0000h
                    Case{"push_sp", 2},             // SP before the push less the word pushed
                    Case{"trap_flag", 8},           // traps, each at the right return address
                    Case{"divide_edges", 4},        // the largest quotients that do not fault
                    Case{"segment_wrap", 0x3F}),    // six kinds of access wrap at offset FFFFh
    [](const auto& p) { return std::string(p.param.fixture); });

// A budget that ends between a PUSHF and the next instruction still leaves the flags in
// memory as an 8086 pushes them, and the trap owed is taken when the run goes on.
TEST(Behaves8086, ARunPausedAfterAnyInstructionEndsTheSame) {
  emu::Machine whole;
  whole.load(io::read_file(harness_fixture("trap_flag")), "trap_flag");
  ASSERT_EQ(whole.run(), emu::State::exited);
  for (std::uint64_t slice : {1u, 2u, 3u, 7u}) {
    SCOPED_TRACE(slice);
    emu::Machine m;
    m.load(io::read_file(harness_fixture("trap_flag")), "trap_flag");
    while (m.step(slice) == emu::State::ready) {
    }
    EXPECT_EQ(m.state(), emu::State::exited);
    EXPECT_EQ(m.exit_code(), whole.exit_code());
    EXPECT_EQ(m.instructions(), whole.instructions());
  }
  emu::Machine flags;
  flags.load(io::read_file(harness_fixture("flags_high_bits")), "flags_high_bits");
  while (flags.step(1) == emu::State::ready) {
  }
  EXPECT_EQ(flags.exit_code(), 0xFF);
}

}  // namespace
