// Reading an input file whole: a program, a stream or a picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace io {

// Far above any program, stream or picture; the cap keeps a device like /dev/zero, or a huge
// file given by mistake, from eating all memory before it is refused.
inline constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

// The file's bytes. Throws io::Error (exit 2) naming the file when it cannot be opened or
// read, or holds more than kMaxFileBytes; a regular file's size is checked before any of it
// is read, and nothing else is read past the cap.
std::vector<std::uint8_t> read_file(const std::string& path);

}  // namespace io
