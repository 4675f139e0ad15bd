#include <filesystem>
#include <string>

#include "cli/commands.h"

namespace cli {

// INTRO.EXE beside the binary (the build folder), or where `make install` puts it:
// PREFIX/share/ansintro beside PREFIX/bin. When neither exists, the first is named, so the
// error says where the program was looked for.
std::string default_exe_path() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  const auto folder = error ? std::filesystem::current_path() : self.parent_path();
  const auto beside = folder / "INTRO.EXE";
  const auto installed = folder.parent_path() / "share" / "ansintro" / "INTRO.EXE";
  if (!std::filesystem::exists(beside, error) && std::filesystem::exists(installed, error)) {
    return installed.string();
  }
  return beside.string();
}

}  // namespace cli
