// The flags that `play` and `render` share for how art is shown: iCE colour or blink for
// attribute bit 7 (--ice, --blink), whatever the file's SAUCE asks.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/input.h"

namespace cli {

struct ArtLookFlags {
  bool ice = false;
  bool blink = false;
};

// Adds --ice and --blink (each excludes the other) to `command`, storing into `flags`.
void add_art_look_flags(CLI::App& command, ArtLookFlags& flags);

// Bit 7 as the flags say, else as the SAUCE of an art file asks (blink without one).
void apply_art_look(const ArtLookFlags& flags, Input& input);

}  // namespace cli
