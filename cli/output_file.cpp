#include "cli/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "io/error.h"

namespace cli {
namespace {

io::Error cannot_write(const std::string& path, int error) {
  return io::file_problem(path, std::string("cannot write: ") + std::strerror(error));
}

}  // namespace

StagedFile::StagedFile(std::string path, std::span<const std::uint8_t> bytes) : path_(std::move(path)) {
  std::error_code error;
  if (std::filesystem::is_directory(path_, error)) throw io::file_problem(path_, "cannot write: it is a folder");
  auto folder = std::filesystem::path(path_).parent_path();
  if (folder.empty()) folder = ".";
  const std::string pattern = (folder / ".ansintro-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    throw io::file_problem(path_, "cannot create a file in " + folder.string() + ": " + std::strerror(errno));
  }
  std::size_t written = 0;
  while (written < bytes.size()) {
    const auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int reason = errno;
      ::close(fd);
      std::remove(name.data());
      throw cannot_write(path_, reason);
    }
    written += static_cast<std::size_t>(n);
  }
  // mkstemp makes the file 0600; an output file gets the usual permissions.
  const bool moded = ::fchmod(fd, 0644) == 0;
  const int mode_error = errno;
  if (::close(fd) != 0 || !moded) {
    const int reason = moded ? errno : mode_error;
    std::remove(name.data());
    throw cannot_write(path_, reason);
  }
  temp_path_ = name.data();
}

StagedFile::~StagedFile() {
  if (!committed_) std::remove(temp_path_.c_str());
}

void StagedFile::commit() {
  if (std::rename(temp_path_.c_str(), path_.c_str()) != 0) throw cannot_write(path_, errno);
  committed_ = true;
}

void write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  StagedFile(path, bytes).commit();
}

}  // namespace cli
