// Runs the program that the input forms in the harness and in unicorn, and stops on the first
// difference in the registers, the flags an 8086 defines or the data segment
// (tests/support/cpu_differential.h says what is left out, and why).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "tests/support/cpu_differential.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto r = cpu_differential::compare(std::span(data, size));
  if (r.outcome == cpu_differential::Outcome::different) {
    std::fprintf(stderr, "the harness and unicorn differ: %s\nprogram: %s\n", r.detail.c_str(), r.listing.c_str());
    std::abort();
  }
  return 0;
}
