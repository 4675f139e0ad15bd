// The harness stops a program that does anything the intro's platform layer does not serve,
// and says what and where.
#include <gtest/gtest.h>

#include <string>

#include "emu/machine.h"
#include "io/read_file.h"

namespace {

std::string fixture(const std::string& name) {
  return std::string(ANSINTRO_BINARY_DIR) + "/tests/fixtures/" + name + ".exe";
}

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
  m.load(io::read_file(fixture(c.fixture)), c.fixture);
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
                    GuardCase{"aam_zero", "CPU fault: divide error (interrupt 00h)", "0110:0003"},
                    GuardCase{"unserved_port", "read from port 060h", "0110:0000"},
                    GuardCase{"word_port", "word read from port 3C9h", "0110:0003"}),
    [](const auto& p) { return std::string(p.param.fixture); });

TEST(Guard, RunawayStopsExactlyAtTheBudget) {
  emu::Machine m;
  m.load(io::read_file(fixture("runaway")), "runaway");
  m.set_budget(5000);
  EXPECT_EQ(m.step(4999), emu::State::ready);
  EXPECT_EQ(m.instructions(), 4999u);
  EXPECT_EQ(m.step(10), emu::State::stopped);
  EXPECT_EQ(m.instructions(), 5000u);
}

TEST(Guard, ProgramThatTerminatesIsNotStopped) {
  std::string output;
  emu::Machine m(collect_output(output));
  m.load(io::read_file(fixture("exit_code")), "exit_code");
  EXPECT_EQ(m.run(), emu::State::exited);
  EXPECT_EQ(m.exit_code(), 7);
  EXPECT_EQ(output, "ok");
  EXPECT_EQ(m.bytes_written(), 2u);
  EXPECT_EQ(m.stop_message(), "");
}

}  // namespace
