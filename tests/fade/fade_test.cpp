// The palette fade, run by the real INTRO.EXE in the harness.
#include <gtest/gtest.h>

#include <vector>

#include "pc/dac.h"
#include "emu/machine.h"
#include "io/read_file.h"

namespace {

using Rgb = std::array<std::uint8_t, 3>;
// A component of 0 to 63 needs at most 63 passes to reach zero, so after the 64th every entry of
// such a palette is black.
constexpr int kPasses = 64;
// Each of the 256 entries costs eight accesses: the read index out, three components in, the write
// index out, three components out. That makes 2048 a pass and 131072 for the 64 passes.
constexpr std::size_t kAccessesPerPass = 256 * 8;

std::vector<std::uint8_t> intro_exe() { return io::read_file(ANSINTRO_BINARY_DIR "/INTRO.EXE"); }

// Runs INTRO.EXE with the DAC set to `start` (after loading) up to the mode set, recording every
// port access; snapshot(pass) is called with the DAC after each completed pass.
struct FadeRun {
  std::vector<emu::PortAccess> accesses;
  std::vector<pc::Dac> after_pass;  // [p] = the DAC after p + 1 passes
  // Zero means that no interrupt has been seen yet; run_fade relies on that to keep only the first
  // one.
  std::uint64_t mode_set_instruction = 0;
};

// The hooks must exist before the machine that takes them, yet one of them reads that machine's
// DAC, so it goes through a pointer that is filled in once the machine is constructed and before
// anything runs.
FadeRun run_fade(const pc::Dac& start) {
  FadeRun run;
  emu::Machine* machine = nullptr;
  emu::Hooks hooks;
  hooks.on_port = [&](const emu::PortAccess& a) {
    run.accesses.push_back(a);
    // The pass's last access is the blue write of entry 0.
    if (run.accesses.size() % kAccessesPerPass == 0) run.after_pass.push_back(machine->dac());
  };
  hooks.on_interrupt = [&](const emu::Interrupt& i) {
    if (run.mode_set_instruction == 0) run.mode_set_instruction = i.instruction;
  };
  emu::Machine m(hooks);
  machine = &m;
  m.load(intro_exe(), "INTRO.EXE");
  m.dac() = start;
  m.run();
  // A function that returns a value can't use ASSERT, so a run that goes wrong still hands back a
  // partial log. Callers therefore assert the sizes before they index into it.
  EXPECT_EQ(m.state(), emu::State::exited) << m.stop_message();
  return run;
}

// Gives the three components of an entry different courses, all within 0 to 63, so that a swapped
// component or entry shows up: entry 10 is {10, 9, 61}, from 10 % 64, 73 % 64 and 245 / 4.
pc::Dac varied_dac() {
  pc::Dac d;
  for (int i = 0; i < 256; ++i) {
    d.entries[i] = {static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>((i * 7 + 3) % 64),
                    static_cast<std::uint8_t>((255 - i) / 4)};
  }
  // Three entries with known ends: uneven components, black from the start, and full white.
  d.entries[100] = {63, 10, 0};
  d.entries[101] = {0, 0, 0};
  d.entries[102] = {63, 63, 63};
  return d;
}

// Stops at zero; a plain decrement would wrap black round to 255.
std::uint8_t darker(std::uint8_t c) { return c == 0 ? 0 : static_cast<std::uint8_t>(c - 1); }

TEST(Fade, AccessLogIsTheWholeFadeInOrder) {
  pc::Dac dac = varied_dac();
  FadeRun run = run_fade(dac);
  std::vector<emu::PortAccess> expected;
  for (int pass = 0; pass < kPasses; ++pass) {
    for (int entry = 255; entry >= 0; --entry) {
      auto e = static_cast<std::uint8_t>(entry);
      // A reference, so the darkened values stay in the model palette and are what the next pass
      // is expected to read.
      Rgb& rgb = dac.entries[e];
      // The last field stays 0 in every expected access, as the check below compares port, value
      // and direction only.
      expected.push_back({pc::kDacReadIndex, e, true, 0});
      for (auto c : rgb) expected.push_back({pc::kDacData, c, false, 0});
      // Darkened between the two loops: the reads expect the old components and the writes the new
      // ones.
      for (auto& c : rgb) c = darker(c);
      expected.push_back({pc::kDacWriteIndex, e, true, 0});
      for (auto c : rgb) expected.push_back({pc::kDacData, c, true, 0});
    }
  }
  // Must hold before the loop below, which indexes the recorded accesses by the expected count.
  ASSERT_EQ(run.accesses.size(), 131072u);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& got = run.accesses[i];
    const auto& want = expected[i];
    ASSERT_TRUE(got.port == want.port && got.value == want.value && got.write == want.write)
        << "access " << i << ": got " << (got.write ? "out " : "in ") << std::hex << got.port
        << " " << int(got.value) << ", want " << (want.write ? "out " : "in ") << want.port << " "
        << int(want.value);
  }
}

TEST(Fade, ComponentsFadeIndependentlyToBlack) {
  FadeRun run = run_fade(varied_dac());
  ASSERT_EQ(run.after_pass.size(), 64u);
  // Index 9 is the state after ten passes: 63 - 10 = 53, while green has just gone from 10 to 0
  // and blue has stayed at 0.
  EXPECT_EQ(run.after_pass[9].entries[100], (Rgb{53, 0, 0}));   // after 10 passes
  EXPECT_EQ(run.after_pass[61].entries[100], (Rgb{1, 0, 0}));
  EXPECT_EQ(run.after_pass[62].entries[100], (Rgb{0, 0, 0}));   // after 63
  EXPECT_EQ(run.after_pass[61].entries[102], (Rgb{1, 1, 1}));
  EXPECT_EQ(run.after_pass[62].entries[102], (Rgb{0, 0, 0}));
  for (const auto& after : run.after_pass) EXPECT_EQ(after.entries[101], (Rgb{0, 0, 0}));
  for (const auto& e : run.after_pass[63].entries) EXPECT_EQ(e, (Rgb{0, 0, 0}));
}

// Instructions from one pass's last access to the next pass's first, against the same gap
// between two entries: the difference is the countdown of 4000 plus the loop's few setup
// instructions.
void expect_delay_after_every_pass(const FadeRun& run) {
  const auto& a = run.accesses;
  ASSERT_EQ(a.size(), 131072u);
  // Access 7 is the last of entry 255 and access 8 the first of entry 254, so this gap holds the
  // loop's ordinary cost with no countdown in it.
  const std::uint64_t entry_gap = a[8].instruction - a[7].instruction;
  for (int pass = 0; pass < kPasses; ++pass) {
    std::size_t last = (pass + 1) * kAccessesPerPass - 1;
    // The last pass has no access after it, so the first interrupt closes its gap instead.
    std::uint64_t next = pass + 1 < kPasses ? a[last + 1].instruction : run.mode_set_instruction;
    std::uint64_t gap = next - a[last].instruction;
    EXPECT_GE(gap, entry_gap + 4000) << "after pass " << pass + 1;
    EXPECT_LE(gap, entry_gap + 4000 + 8) << "after pass " << pass + 1;
  }
}

TEST(Fade, CountdownRunsAfterEveryPass) { expect_delay_after_every_pass(run_fade(varied_dac())); }

// A fade that left early once all was black, or skipped writes that change nothing, would fail
// here on the access count or the gaps.
TEST(Fade, BlackPaletteStillGetsEveryPassAndDelay) {
  pc::Dac black;
  FadeRun run = run_fade(black);
  expect_delay_after_every_pass(run);
  for (const auto& a : run.accesses) {
    if (a.port == pc::kDacData) {
      EXPECT_EQ(a.value, 0);
    }
  }
}

// The fade subtracts one a pass whatever the component's width: 200 ends at 136 and 65 at 1, while
// 63 reaches zero a pass early and stays there.
TEST(Fade, EightBitComponentsEndSixtyFourLower) {
  pc::Dac d;
  d.eight_bit = true;
  d.entries[7] = {200, 64, 65};
  d.entries[8] = {255, 128, 63};
  FadeRun run = run_fade(d);
  ASSERT_EQ(run.after_pass.size(), 64u);
  EXPECT_EQ(run.after_pass[63].entries[7], (Rgb{136, 0, 1}));
  EXPECT_EQ(run.after_pass[63].entries[8], (Rgb{191, 64, 0}));
}

}  // namespace
