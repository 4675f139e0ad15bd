/*
 * Loads a whole file into memory through POSIX calls and turns each failure into an exception that
 * names the path. read_file opens the file, checks its kind and size, then appends chunks until
 * read() reports the end, while Descriptor closes it on return and on throw alike.
 */
#include "io/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io/error.h"

namespace io {
namespace {

Error too_big(const std::string& path) {
  return file_problem(path, "larger than " + std::to_string(kMaxFileBytes >> 20) +
                                " MiB, too big to be a program, stream or picture");
}

struct Descriptor {
  int fd;
  ~Descriptor() { ::close(fd); }
};

}  // namespace

std::vector<std::uint8_t> read_file(const std::string& path) {
  const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  // The message is built before unwinding runs close(-1), so that failing call cannot change the
  // errno reported here.
  if (file.fd < 0) throw file_problem(path, std::string("cannot open: ") + std::strerror(errno));
  struct stat status {};
  if (::fstat(file.fd, &status) != 0) throw file_problem(path, std::string("cannot read: ") + std::strerror(errno));
  // open() accepts a directory read-only, so it is refused here with the EISDIR text.
  if (S_ISDIR(status.st_mode)) throw file_problem(path, std::string("cannot read: ") + std::strerror(EISDIR));

  std::vector<std::uint8_t> bytes;
  if (S_ISREG(status.st_mode)) {
    if (static_cast<std::uintmax_t>(status.st_size) > kMaxFileBytes) throw too_big(path);
    bytes.reserve(static_cast<std::size_t>(status.st_size));
  }
  // A device or a pipe has no size to check first: read in chunks, refusing the chunk that
  // would pass the cap before it is stored.
  std::uint8_t chunk[1 << 16];
  for (;;) {
    const ssize_t n = ::read(file.fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw file_problem(path, std::string("cannot read: ") + std::strerror(errno));
    }
    if (n == 0) break;
    // A regular file can grow after fstat(), so its bytes are counted here too.
    if (bytes.size() + static_cast<std::size_t>(n) > kMaxFileBytes) throw too_big(path);
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

}  // namespace io
