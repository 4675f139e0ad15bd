// The start-up sequence of the real INTRO.EXE: fade, mode set, the stream to DOS, exit 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emu/machine.h"
#include "io/read_file.h"
#include "stream/executable.h"

namespace {

struct StartupRun {
  std::vector<emu::Interrupt> interrupts;
  std::vector<std::uint8_t> output;
  std::uint64_t last_port_instruction = 0;
  std::size_t ports_after_first_interrupt = 0;
  pc::Dac dac_after;
  std::vector<std::uint8_t> screen_after;  // the text screen, 80x25 character/attribute words
  std::vector<std::uint8_t> data_segment;  // the 64 KiB at DS of the display call
  emu::State state{};
  int exit_code = -1;
  std::uint16_t psp = 0;
};

StartupRun run_program(const std::vector<std::uint8_t>& exe) {
  StartupRun run;
  emu::Machine* machine = nullptr;
  emu::Hooks hooks;
  hooks.on_port = [&](const emu::PortAccess& a) {
    run.last_port_instruction = a.instruction;
    if (!run.interrupts.empty()) ++run.ports_after_first_interrupt;
  };
  hooks.on_interrupt = [&](const emu::Interrupt& i) {
    run.interrupts.push_back(i);
    if (i.number == 0x21 && (i.ax >> 8) == 0x09) {
      auto mem = machine->memory();
      auto from = mem.begin() + i.ds * 16;
      run.data_segment.assign(from, from + 0x10000);
    }
  };
  hooks.on_output = [&](std::span<const std::uint8_t> b) { run.output.insert(run.output.end(), b.begin(), b.end()); };
  emu::Machine m(hooks);
  machine = &m;
  m.load(exe, "INTRO.EXE");
  run.psp = m.psp_segment();
  run.state = m.run();
  EXPECT_EQ(run.state, emu::State::exited) << m.stop_message();
  run.exit_code = m.exit_code();
  run.dac_after = m.dac();
  auto screen = m.memory().subspan(emu::kTextScreenAddress, 80 * 25 * 2);
  run.screen_after.assign(screen.begin(), screen.end());
  return run;
}

void expect_startup_sequence(const std::vector<std::uint8_t>& exe) {
  const auto stream = stream::stream_of_executable(exe);
  StartupRun run = run_program(exe);

  ASSERT_EQ(run.interrupts.size(), 3u);
  const auto& mode_set = run.interrupts[0];
  const auto& display = run.interrupts[1];
  const auto& terminate = run.interrupts[2];
  EXPECT_GT(mode_set.instruction, run.last_port_instruction) << "an interrupt came before the fade ended";
  EXPECT_EQ(run.ports_after_first_interrupt, 0u);
  EXPECT_EQ(mode_set.number, 0x10);
  EXPECT_EQ(mode_set.ax, 0x0003);
  EXPECT_EQ(display.number, 0x21);
  EXPECT_EQ(display.ax >> 8, 0x09);
  EXPECT_EQ(display.dx, 0);
  EXPECT_NE(display.ds, run.psp);
  // DS is the program's data segment: the stream at offset 0, the end mark right after it.
  ASSERT_EQ(run.data_segment.size(), 0x10000u);
  EXPECT_TRUE(std::equal(stream.begin(), stream.end(), run.data_segment.begin()));
  EXPECT_EQ(run.data_segment[stream.size()], stream::kEndMark);
  EXPECT_EQ(terminate.number, 0x21);
  EXPECT_EQ(terminate.ax, 0x4C00);

  EXPECT_EQ(run.output, stream);
  EXPECT_EQ(run.exit_code, 0);

  // The mode set left a blank screen in attribute 07h and the default palette.
  for (std::size_t i = 0; i < run.screen_after.size(); i += 2) {
    ASSERT_EQ(run.screen_after[i], ' ');
    ASSERT_EQ(run.screen_after[i + 1], 0x07);
  }
  EXPECT_EQ(run.dac_after.entries, pc::default_dac().entries);
}

TEST(Startup, BuiltIntroRunsTheSequenceInOrder) {
  expect_startup_sequence(io::read_file(ANSINTRO_BINARY_DIR "/INTRO.EXE"));
}

// The data segment may be full: 65,535 stream bytes and the end mark.
TEST(Startup, LargestStreamIsWrittenWhole) {
  std::vector<std::uint8_t> stream(stream::kMaxStreamBytes);
  for (std::size_t i = 0; i < stream.size(); ++i) stream[i] = static_cast<std::uint8_t>(i % 80 == 79 ? '\n' : 0xB0 + i % 3);
  expect_startup_sequence(stream::link_executable(stream));
}

TEST(Startup, EmptyStreamWritesNothing) {
  expect_startup_sequence(stream::link_executable({}));
}

}  // namespace
