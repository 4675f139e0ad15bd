#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "emu/machine.h"

namespace emu {

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LoadError(path + ": cannot open: " + std::strerror(errno));
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) throw LoadError(path + ": cannot read: " + std::strerror(errno));
  return bytes;
}

}  // namespace emu
