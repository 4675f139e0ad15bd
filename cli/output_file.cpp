#include "cli/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace cli {

std::string stage_file(const std::string& path, std::span<const std::uint8_t> bytes, StagedFile& staged) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return "cannot write: it is a folder";
  auto folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  std::string pattern = (folder / ".ansintro-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return std::string("cannot create a file in ") + folder.string() + ": " + std::strerror(errno);
  std::size_t written = 0;
  while (written < bytes.size()) {
    auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string reason = std::strerror(errno);
      ::close(fd);
      std::remove(name.data());
      return "cannot write: " + reason;
    }
    written += static_cast<std::size_t>(n);
  }
  // mkstemp makes the file 0600; an output file gets the usual permissions.
  if (::fchmod(fd, 0644) != 0 || ::close(fd) != 0) {
    std::string reason = std::strerror(errno);
    std::remove(name.data());
    return "cannot write: " + reason;
  }
  staged = {name.data(), path};
  return {};
}

std::string commit_file(const StagedFile& staged) {
  if (std::rename(staged.temp_path.c_str(), staged.path.c_str()) != 0) {
    std::string reason = std::strerror(errno);
    discard_file(staged);
    return "cannot write: " + reason;
  }
  return {};
}

void discard_file(const StagedFile& staged) { std::remove(staged.temp_path.c_str()); }

std::string write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  StagedFile staged;
  if (std::string problem = stage_file(path, bytes, staged); !problem.empty()) return problem;
  return commit_file(staged);
}

}  // namespace cli
