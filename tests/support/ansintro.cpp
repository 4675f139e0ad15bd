/*
 * Composes one command line, entering a folder and setting variables first when given, and has `sh
 * -c` run it so redirections in the arguments work.
 */
#include "tests/support/ansintro.h"

namespace test_shell {

Outcome ansintro(const std::string& args, const std::string& dir, const std::string& env) {
  std::string line = dir.empty() ? std::string() : "cd " + quote(dir) + " && ";
  if (!env.empty()) line += env + " ";
  line += "timeout 300 " + quote(kAnsintro) + " " + args;
  return run({"sh", "-c", line});
}

}  // namespace test_shell
