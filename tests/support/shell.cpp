/*
 * Runs a command through the host shell with its output sent to files in a temporary folder, then
 * reads those files back before the folder goes. Every word is quoted first, so the shell passes
 * it on literally.
 */
#include "tests/support/shell.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test_shell {
namespace {

// A single quote cannot appear inside single quotes, so each one closes the string, adds an
// escaped quote and reopens it: it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

}  // namespace

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ansintro-test-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkdtemp replaces the X's in place, hence the writable, null-terminated copy.
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = name.data();
}

TempFolder::~TempFolder() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

Outcome run(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  TempFolder capture;
  // A quoted NAME=value is no assignment to the shell, but env accepts it, provided it precedes
  // the command.
  std::string command = "env";
  // Appended piece by piece: GCC 12 at -O2 warns falsely (-Wrestrict) on " " + std::string&&.
  for (const auto& word : {env, argv}) {
    for (const auto& w : word) command.append(" ").append(quote(w));
  }
  command += " >" + quote(capture / "out") + " 2>" + quote(capture / "err") + " </dev/null";
  int status = std::system(command.c_str());
  Outcome o;
  o.exit_code = (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
  o.out = read_file(capture / "out");
  o.err = read_file(capture / "err");
  return o;
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_file(const std::string& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace test_shell
