// Reading an ANSI art file: the art is played through the art profile of the console model
// (what a DOS ANSI driver shows, plus the sequences art editors write), and the screen it
// leaves becomes a picture.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "art/picture.h"

namespace art {

// `name` is used in messages. Throws ArtError for an empty file, a truncated SAUCE record,
// or art that scrolls the screen (the rows would no longer be where the file put them).
Picture load_picture(std::span<const std::uint8_t> bytes, std::string name);

// The same, from a file; a file that cannot be read throws io::Error (exit 2), as
// io::read_file does.
Picture load_picture_file(const std::string& path);

}  // namespace art
