// Writing an output file so that a failed write leaves nothing behind.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace cli {

// Writes bytes to a temporary file in path's folder and renames it to path. Returns an empty
// string on success, otherwise the reason (and no file is left).
std::string write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace cli
