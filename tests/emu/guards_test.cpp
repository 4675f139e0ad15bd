// The harness stops a program that does anything the intro's platform layer does not serve,
// and says what and where.
#include <gtest/gtest.h>

#include <string>

#include "emu/machine.h"
#include "io/read_file.h"
#include "tests/support/fixtures.h"

namespace {

using test_fixtures::harness_fixture;

emu::Hooks collect_output(std::string& output) {
  emu::Hooks hooks;
  hooks.on_output = [&output](std::span<const std::uint8_t> b) { output.append(b.begin(), b.end()); };
  return hooks;
}

struct GuardCase {
  const char* fixture;
  const char* reason;  // part of the stop message
  const char* where;   // CS:IP of the offending instruction
};

class Guard : public testing::TestWithParam<GuardCase> {};

TEST_P(Guard, StopsWithReasonAndPlace) {
  const GuardCase& c = GetParam();
  std::string output;
  emu::Machine m(collect_output(output));
  m.load(io::read_file(harness_fixture(c.fixture)), c.fixture);
  m.set_budget(200'000);
  EXPECT_EQ(m.run(), emu::State::stopped);
  EXPECT_NE(m.stop_message().find(c.reason), std::string::npos) << m.stop_message();
  EXPECT_NE(m.stop_message().find(std::string("CS:IP ") + c.where), std::string::npos) << m.stop_message();
  EXPECT_EQ(output, "");
  // A stopped machine stays stopped.
  EXPECT_EQ(m.step(1000), emu::State::stopped);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, Guard,
    testing::Values(GuardCase{"unexpected_interrupt", "unexpected interrupt INT 16h", "0110:0002"},
                    GuardCase{"not_8086", "not on the 8086 (opcode 60h)", "0110:0001"},
                    GuardCase{"runaway", "instruction budget of 200000", "0110:0000"},
                    GuardCase{"halt", "HLT", "0110:0001"},
                    GuardCase{"divide_error", "CPU fault: divide error", "0110:0005"},
                    // Every form of divide faults as the 8086 does, none on the host.
                    GuardCase{"div_byte_zero", "CPU fault: divide error", "0110:0005"},
                    GuardCase{"div_byte_overflow", "CPU fault: divide error", "0110:0005"},
                    GuardCase{"div_word_overflow", "CPU fault: divide error", "0110:0008"},
                    GuardCase{"idiv_byte_zero", "CPU fault: divide error", "0110:0005"},
                    GuardCase{"idiv_byte_overflow", "CPU fault: divide error", "0110:0005"},
                    GuardCase{"idiv_byte_min", "CPU fault: divide error", "0110:0005"},
                    GuardCase{"idiv_word_zero", "CPU fault: divide error", "0110:0005"},
                    GuardCase{"idiv_word_overflow", "CPU fault: divide error", "0110:0008"},
                    GuardCase{"idiv_word_min", "CPU fault: divide error", "0110:0009"},
                    GuardCase{"divide_memory", "CPU fault: divide error", "0110:0006"},
                    GuardCase{"aam_zero", "CPU fault: divide error (interrupt 00h)", "0110:0003"},
                    GuardCase{"unserved_port", "read from port 060h", "0110:0000"},
                    GuardCase{"word_port", "word read from port 3C9h", "0110:0003"}),
    [](const auto& p) { return std::string(p.param.fixture); });

TEST(Guard, RunawayStopsExactlyAtTheBudget) {
  emu::Machine m;
  m.load(io::read_file(harness_fixture("runaway")), "runaway");
  m.set_budget(5000);
  EXPECT_EQ(m.step(4999), emu::State::ready);
  EXPECT_EQ(m.instructions(), 4999u);
  EXPECT_EQ(m.step(10), emu::State::stopped);
  EXPECT_EQ(m.instructions(), 5000u);
}

// Each repetition of a string instruction counts against the budget.
TEST(Guard, EveryRepetitionIsAnInstruction) {
  emu::Machine m;
  m.load(io::read_file(harness_fixture("rep_count")), "rep_count");
  ASSERT_EQ(m.run(), emu::State::exited) << m.stop_message();
  EXPECT_EQ(m.instructions(), 1029u);
  // Paused after every instruction, the count is the same.
  emu::Machine stepped;
  stepped.load(io::read_file(harness_fixture("rep_count")), "rep_count");
  while (stepped.step(1) == emu::State::ready) {
  }
  EXPECT_EQ(stepped.state(), emu::State::exited) << stepped.stop_message();
  EXPECT_EQ(stepped.instructions(), 1029u);
}

// A loop of 65535-fold REP STOSB stops at the budget as a loop of single steps does, never
// past it: a string instruction that would run past it is the runaway's last place.
TEST(Guard, RepeatedStringInstructionsSpendTheBudget) {
  for (std::uint64_t budget : {std::uint64_t{1000}, std::uint64_t{1'000'000}, emu::kDefaultBudget}) {
    SCOPED_TRACE(budget);
    emu::Machine m;
    m.load(io::read_file(harness_fixture("rep_runaway")), "rep_runaway");
    m.set_budget(budget);
    EXPECT_EQ(m.run(), emu::State::stopped);
    EXPECT_NE(m.stop_message().find("runaway"), std::string::npos) << m.stop_message();
    EXPECT_LE(m.instructions(), budget);
    EXPECT_GT(m.instructions() + 0x10000, budget);
    EXPECT_NE(m.stop_message().find("CS:IP 0110:000A"), std::string::npos) << m.stop_message();
  }
}

TEST(Guard, ProgramThatTerminatesIsNotStopped) {
  std::string output;
  emu::Machine m(collect_output(output));
  m.load(io::read_file(harness_fixture("exit_code")), "exit_code");
  EXPECT_EQ(m.run(), emu::State::exited);
  EXPECT_EQ(m.exit_code(), 7);
  EXPECT_EQ(output, "ok");
  EXPECT_EQ(m.bytes_written(), 2u);
  EXPECT_EQ(m.stop_message(), "");
}

}  // namespace
