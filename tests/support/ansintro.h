// Running the ansintro of this build as a user's shell would: the one way the tests of the
// command (and the benchmarks) start it.
#pragma once

#include <string>

#include "tests/support/shell.h"

namespace test_shell {

// The ansintro and the INTRO.EXE of this build. Inline, so that they are made before the
// namespace-scope names of any file that includes this (ANSINTRO_BINARY_DIR comes from CMake).
inline const std::string kAnsintro = ANSINTRO_BINARY_DIR "/ansintro";
inline const std::string kIntro = ANSINTRO_BINARY_DIR "/INTRO.EXE";

// `ansintro ARGS` run by sh and its outcome. ARGS is a shell command line's tail: the caller
// quotes words with quote() and may redirect ("2>&1" gives standard error with the output).
// It runs in `dir` when one is given, with `env` ("NAME=value ...") before the command. A run
// past five minutes is ended, with exit code 124.
Outcome ansintro(const std::string& args, const std::string& dir = {}, const std::string& env = {});

}  // namespace test_shell
