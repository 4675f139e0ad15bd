// Loads arbitrary bytes as an MZ executable and runs what loads for a few thousand
// instructions. Whatever the header says (sizes, relocations, SS:SP, CS:IP, memory) and
// whatever the code does, the loader either refuses the file as one that cannot run, or the machine
// ends in a known state within its budget, touching only its own 1 MiB.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "emu/machine.h"
#include "io/error.h"

namespace {

// Small enough that a run costs well under a millisecond; large enough to reach the fade's
// port loop, interrupts and stops of a real program.
constexpr std::uint64_t kBudget = 5'000;

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t output_bytes = 0;
  emu::Hooks hooks;
  hooks.on_output = [&](std::span<const std::uint8_t> b) { output_bytes += b.size(); };
  emu::Machine machine(hooks);
  machine.set_budget(kBudget);
  try {
    machine.load({data, size}, "fuzz.exe");
  } catch (const io::Error& e) {
    require(e.exit_code() == io::kExitCannotRun);
    return 0;
  }
  const emu::State state = machine.run();
  require(state == emu::State::exited || state == emu::State::stopped);
  require(machine.instructions() <= kBudget);
  require(machine.bytes_written() == output_bytes);
  if (state == emu::State::stopped) require(!machine.stop_message().empty());
  return 0;
}
