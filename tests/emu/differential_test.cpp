// The harness's CPU against unicorn's on random 8086 programs (tests/support/cpu_differential.h
// says what is compared and what is left out): the inputs the CPU fuzzer keeps, then a fixed
// series of pseudo-random ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <vector>

#include "io/read_file.h"
#include "tests/support/cpu_differential.h"

namespace {

using cpu_differential::Outcome;

TEST(CpuDifferential, KeptInputsAgree) {
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ANSINTRO_SOURCE_DIR "/fuzz/cpu_corpus")) {
    const auto input = io::read_file(entry.path().string());
    const auto r = cpu_differential::compare(input);
    EXPECT_NE(r.outcome, Outcome::different) << entry.path() << ": " << r.detail << "\n" << r.listing;
    compared += r.outcome == Outcome::same;
  }
  EXPECT_GT(compared, 0);
}

TEST(CpuDifferential, PseudoRandomProgramsAgree) {
  std::mt19937 random(8086);  // the raw engine: its sequence is the same everywhere
  int compared = 0;
  constexpr int kPrograms = 2000;
  for (int i = 0; i < kPrograms; ++i) {
    std::vector<std::uint8_t> input(20 + random() % 100);
    for (auto& b : input) b = static_cast<std::uint8_t>(random() >> 24);
    const auto r = cpu_differential::compare(input);
    ASSERT_NE(r.outcome, Outcome::different) << "program " << i << ": " << r.detail << "\n" << r.listing;
    compared += r.outcome == Outcome::same;
  }
  // Most programs are compared; a few divide by zero or cross a segment end.
  EXPECT_GT(compared, kPrograms / 2);
}

}  // namespace
