// Writing an output file so that a failed write leaves nothing behind: the bytes go to a
// temporary file in the target's folder, which is renamed to the target only when complete.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace cli {

// A file written in full under a temporary name, not yet given its path. Unless commit()
// succeeds, the temporary file is removed when this is destroyed.
class StagedFile {
 public:
  // Writes `bytes` to a temporary file in path's folder. A path that names a folder is
  // refused here, so that commit() fails only on the rarest faults. Throws io::Error (exit 2)
  // naming `path`; no file is left then.
  StagedFile(std::string path, std::span<const std::uint8_t> bytes);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Renames the temporary file to the path. Throws io::Error naming the path (and removes
  // the temporary file) when it cannot.
  void commit();

 private:
  std::string path_;
  std::string temp_path_;
  bool committed_ = false;
};

// A StagedFile committed at once.
void write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace cli
