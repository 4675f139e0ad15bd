#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "emu/machine.h"

namespace emu {
namespace {

// Far above any program, stream or picture; the cap keeps a device like /dev/zero, or a huge
// file given by mistake, from eating all memory before it is refused.
constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

}  // namespace

std::vector<std::uint8_t> read_file(const std::string& path) {
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) throw LoadError(path + ": cannot open: " + std::strerror(errno));
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[1 << 16];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + n);
    if (bytes.size() > kMaxFileBytes) throw LoadError(path + ": larger than 256 MiB, too big to be a program, stream or picture");
  }
  if (std::ferror(file.get())) throw LoadError(path + ": cannot read: " + std::strerror(errno));
  return bytes;
}

}  // namespace emu
