/*
 * Writes to a temporary file beside the destination, which commit renames into place, so a failure
 * before that leaves an existing file as it was. A non-empty temp_path_ means not yet committed:
 * the destructor then removes the temporary file.
 */
#include "render/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace render {

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  temp_path_ = path_ + ".XXXXXX";
  std::vector<char> name(temp_path_.begin(), temp_path_.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) throw OutputError(path_ + ": cannot write the output file: " + std::strerror(errno));
  temp_path_ = name.data();
  stream_ = fdopen(fd, "wb");
  if (stream_ == nullptr) {
    // Saved first, because close and remove can change errno.
    int error = errno;
    close(fd);
    std::remove(temp_path_.c_str());
    throw OutputError(path_ + ": cannot write the output file: " + std::strerror(error));
  }
}

OutputFile::~OutputFile() {
  if (!temp_path_.empty()) {
    if (stream_ != nullptr) std::fclose(stream_);
    std::remove(temp_path_.c_str());
  }
}

void OutputFile::commit() {
  bool ok = std::fflush(stream_) == 0;
  int error = ok ? 0 : errno;
  if (std::fclose(stream_) != 0 && ok) {
    ok = false;
    error = errno;
  }
  // The stream is gone even if fclose failed, so the destructor must not close it again.
  stream_ = nullptr;
  if (!ok) throw OutputError(path_ + ": cannot write the output file: " + std::strerror(error));
  // Keep the permissions an ordinary new file would get, not mkstemp's 0600.
  mode_t mask = umask(0);
  umask(mask);
  chmod(temp_path_.c_str(), 0666 & ~mask);
  if (std::rename(temp_path_.c_str(), path_.c_str()) != 0)
    throw OutputError(path_ + ": cannot write the output file: " + std::strerror(errno));
  // Tells the destructor that nothing is left to remove.
  temp_path_.clear();
}

}  // namespace render
