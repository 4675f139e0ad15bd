// An output file that appears whole or not at all: written to a temporary file beside the
// target and renamed over it on commit; dropped without commit, the temporary file is removed.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

namespace render {

struct OutputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class OutputFile {
 public:
  explicit OutputFile(std::string path);  // throws OutputError naming the file
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::FILE* stream() { return stream_; }
  // Flushes, closes and renames the temporary file to the target. Throws OutputError.
  void commit();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string temp_path_;
  std::FILE* stream_ = nullptr;
};

}  // namespace render
