// Writing an output file so that a failed write leaves nothing behind.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace cli {

// A file written under a temporary name in its folder, not yet renamed to its path.
struct StagedFile {
  std::string temp_path;
  std::string path;
};

// Writes bytes to a temporary file in path's folder. Returns an empty string on success,
// otherwise the reason (and no file is left). A path that names a folder is refused here, so
// that commit_file() only fails on the rarest faults.
std::string stage_file(const std::string& path, std::span<const std::uint8_t> bytes, StagedFile& staged);

// Renames the staged file to its path. Returns an empty string on success, otherwise the
// reason (and the staged file is removed).
std::string commit_file(const StagedFile& staged);

// Removes a staged file that is not to be committed.
void discard_file(const StagedFile& staged);

// stage_file(), then commit_file().
std::string write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace cli
