// The 8086 harness: loads an MZ executable as DOS would and runs it on libx86emu, with our
// own flat 1 MiB of memory, a VGA DAC model, BIOS INT 10h AH=00h and DOS INT 21h AH=09h/4Ch.
// Anything else the program does stops the run with a message naming it and its CS:IP.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pc/dac.h"

namespace emu {

struct PortAccess {
  std::uint16_t port;
  std::uint8_t value;
  bool write;
  std::uint64_t instruction;  // instructions executed before this access
};

struct Interrupt {
  std::uint8_t number;
  std::uint16_t ax, bx, cx, dx, ds, es, cs, ip;
  std::uint64_t instruction;
};

// Callbacks; any may be empty.
struct Hooks {
  std::function<void(std::span<const std::uint8_t>)> on_output;  // INT 21h/09h bytes, no end mark
  std::function<void(int entry)> on_dac_write;  // an entry's three components written (also
                                                // for each entry a mode set reloads)
  std::function<void(const PortAccess&)> on_port;
  std::function<void(const Interrupt&)> on_interrupt;
};

enum class State { ready, exited, stopped };

inline constexpr std::uint16_t kPspSegment = 0x0100;
inline constexpr std::uint32_t kTextScreenAddress = 0xB8000;  // mode 3: 80 x 25 cells of glyph, attribute
// Instructions before a runaway stop; each repetition of a REP string instruction is one.
inline constexpr std::uint64_t kDefaultBudget = 100'000'000;
// What a run may write with INT 21h/09h before it is stopped: a DOS program's console output
// fits in a few hundred KiB, and a program that loops on the call would otherwise fill memory
// or a disk (the default budget allows about 1.6 TB).
inline constexpr std::uint64_t kMaxOutputBytes = std::uint64_t{16} << 20;
inline constexpr std::uint64_t kNoOutputLimit = ~std::uint64_t{0};

class Machine {
 public:
  explicit Machine(Hooks hooks = {});
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Loads an MZ image as DOS would: PSP at segment kPspSegment, the load module right after
  // it, relocations applied, CS:IP and SS:SP from the header, DS = ES = PSP. The screen is the
  // mode 3 text screen and the DAC holds pc::default_dac(). Throws io::Error (exit 2) naming
  // `name` when the file is no executable DOS could load.
  void load(std::span<const std::uint8_t> exe, const std::string& name);

  // Runs at most max_instructions; returns the state afterwards.
  State step(std::uint64_t max_instructions);
  // Runs until the program exits or is stopped (including by the instruction budget).
  State run();

  State state() const;
  int exit_code() const;                     // valid when exited
  const std::string& stop_message() const;  // valid when stopped: what and where (CS:IP)
  void set_budget(std::uint64_t max_total_instructions);  // default kDefaultBudget
  void set_output_limit(std::uint64_t max_bytes);           // default kMaxOutputBytes
  // Stops the run from inside a hook, at the instruction now executing, with "WHAT at CS:IP".
  // Does nothing once the program has exited or been stopped.
  void stop(const std::string& what);

  std::uint64_t instructions() const;
  std::uint64_t port_accesses() const;
  std::uint64_t bytes_written() const;
  // Accesses that crossed the end of their segment and wrapped to its start, as on the 8086
  // (a 286 or later would fault).
  std::uint64_t segment_wraps() const;
  std::uint16_t psp_segment() const;  // the PSP segment the program was loaded with
  std::uint16_t load_segment() const;         // where the load module starts (PSP + 10h)

  pc::Dac& dac();
  std::span<std::uint8_t> memory();  // the flat 1 MiB; text screen at kTextScreenAddress

  struct Impl;  // the harness's inner state (emu/machine_impl.h)

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace emu
