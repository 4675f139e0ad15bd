// Our standard output, checked: a write that fails (a full disk, a closed descriptor, a
// terminal hung up) is an error with exit 2, never output lost under exit 0.
#pragma once

#include <cstdint>
#include <span>

namespace cli {

// Called first in main. A standard input, output or error that the caller closed gets a
// descriptor all the same (one that refuses writes for output), so that no file a command
// opens takes its number and receives what was meant for the terminal.
void hold_standard_descriptors();

// Writes to standard output, buffered. Throws io::Error (exit 2) naming standard output.
void write_standard_output(std::span<const std::uint8_t> bytes);

// Flushes std::cout and standard output and closes it, each checked: what was written and
// lost on the way throws io::Error (exit 2). Called once, when the command is done.
void finish_standard_output();

}  // namespace cli
