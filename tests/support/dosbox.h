// Runs DOS commands in DOSBox, headless, for tests and benchmarks.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace dosbox {

// The DOSBox binary, or "" when DOSBox is not installed.
std::string executable();

struct Result {
  int exit_code = -1;  // of DOSBox itself (124 when the timeout ended it)
  std::string log;     // DOSBox's own stdout and stderr
  std::map<std::string, std::string> files;  // every file in C:\ afterwards, by upper-case name
};

// Copies `files` (DOS 8.3 name -> bytes) into an empty folder, mounts it as C:, runs `commands`
// as the lines of C:\RUN.BAT (echo off) and returns the folder's files. DOSBox runs with video
// and sound drivers disabled, HOME in a temporary folder and `cycles` (e.g. "fixed 3000",
// "max") under a timeout.
Result run(const std::vector<std::string>& commands, const std::map<std::string, std::string>& files,
           const std::string& cycles = "fixed 3000", int timeout_seconds = 120);

}  // namespace dosbox
