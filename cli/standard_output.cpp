#include "cli/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "io/error.h"

namespace cli {
namespace {

// std::cout's buffer, writing to descriptor 1 itself so that the reason of a failed write
// (errno) is kept for the message; stdio's would lose it by the time the buffer is flushed.
class DescriptorBuffer : public std::streambuf {
 public:
  DescriptorBuffer() : buffer_(1 << 16) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  // Writes what is buffered. After a failure nothing more is written: output with a hole in
  // it is worse than output cut short.
  bool drain() {
    const char* from = pbase();
    while (error_ == 0 && from < pptr()) {
      const ssize_t n = ::write(STDOUT_FILENO, from, static_cast<std::size_t>(pptr() - from));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) error_ = n < 0 ? errno : EIO;
      else from += n;
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
  }

  std::vector<char> buffer_;
  int error_ = 0;
};

DescriptorBuffer* g_buffer = nullptr;  // made by hold_standard_descriptors, kept to the end
bool g_reported = false;               // a failure already thrown is not said again at the end

io::Error cannot_write(int error) {
  g_reported = true;
  return io::file_problem("standard output", std::string("cannot write: ") + std::strerror(error));
}

}  // namespace

void hold_standard_descriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // /dev/null opened for reading: a write to it fails with EBADF, as to the closed one.
    // The lowest free descriptor is the one missing, so open() returns it.
    const int held = ::open("/dev/null", O_RDONLY);
    if (held >= 0 && held != fd) {
      ::dup2(held, fd);
      ::close(held);
    }
  }
  static DescriptorBuffer buffer;
  g_buffer = &buffer;
  std::cout.rdbuf(g_buffer);
}

void write_standard_output(std::span<const std::uint8_t> bytes) {
  const auto size = static_cast<std::streamsize>(bytes.size());
  if (g_buffer->sputn(reinterpret_cast<const char*>(bytes.data()), size) != size || g_buffer->error() != 0) {
    throw cannot_write(g_buffer->error() != 0 ? g_buffer->error() : EIO);
  }
}

void finish_standard_output() {
  const bool flushed = g_buffer->pubsync() == 0;
  const int flush_error = g_buffer->error();
  std::cout.rdbuf(nullptr);  // nothing may write through it once it is closed
  std::cout.setstate(std::ios::badbit);
  const bool closed = std::fclose(stdout) == 0;
  const int close_error = errno;
  if (g_reported) return;
  if (!flushed) throw cannot_write(flush_error);
  if (!closed) throw cannot_write(close_error);
}

}  // namespace cli
