// The run's screen stream as an ANSI art file (an ANSImation) for VT-style terminals and BBS
// clients: played at any pace, on a terminal that wraps as a VT does or a reader that wraps as
// DOS does, it gives the same screens, cell write by cell write, as the DOS console gives the
// program's output. docs/vt-and-dos-consoles.md tells where the two differ and
// what the file does about it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "art/picture.h"
#include "io/error.h"

namespace render {

// The output holds something no VT-style terminal can be made to show; the rule says what and
// at which byte of the output (exit 2: the file cannot be written).
struct AnsimationError : io::Error {
  explicit AnsimationError(std::string rule) : io::Error(io::kExitCannotRun, {}, std::move(rule)) {}
};

// Told, after each step of the output is translated, how many bytes of the output the DOS
// console has taken in and how many bytes of the file give the same screen.
using AnsimationStep = std::function<void(std::size_t output_bytes, std::size_t file_bytes)>;

// The file for `output`, the bytes a program writes from the moment its mode set leaves a clear
// screen: the art, then a SUB and `sauce` with its size, type (ANSi, 80 x 25) and font filled in.
// Throws AnsimationError.
std::vector<std::uint8_t> form_ansimation(std::span<const std::uint8_t> output, art::Sauce sauce,
                                          const AnsimationStep& on_step = {});
// The same file sent to `sink` in pieces as it is formed (64 KiB or so at a time), so memory
// holds a piece, not the file. Throws AnsimationError, or what the sink throws.
void write_ansimation(std::span<const std::uint8_t> output, art::Sauce sauce,
                      const std::function<void(std::span<const std::uint8_t>)>& sink, const AnsimationStep& on_step = {});

// The SAUCE of the intro's ANSImation, from its pictures': title, author and group of the
// first, the latest date of them all, so the same pictures give the same file.
art::Sauce ansimation_sauce(std::span<const art::Sauce> pictures);

}  // namespace render
