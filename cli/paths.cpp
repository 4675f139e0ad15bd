#include <filesystem>
#include <string>

#include "cli/commands.h"

namespace cli {

std::string default_exe_path() {
  std::error_code error;
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  auto folder = error ? std::filesystem::current_path() : self.parent_path();
  return (folder / "INTRO.EXE").string();
}

}  // namespace cli
