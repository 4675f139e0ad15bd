// Running host commands from tests: a temporary folder and a command with captured output.
#pragma once

#include <string>
#include <vector>

namespace test_shell {

// A fresh folder under the system's temporary folder, removed with its contents on destruction.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct Outcome {
  int exit_code = -1;  // -1 when the command did not exit normally
  std::string out, err;
};

// Runs argv (no shell interpretation) with extra environment assignments ("NAME=value"),
// stdout and stderr captured.
Outcome run(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);

}  // namespace test_shell
