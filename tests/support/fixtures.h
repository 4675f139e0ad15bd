// The small 8086 programs tests/CMakeLists.txt assembles from tests/fixtures/*.asm.
#pragma once

#include <string>

namespace test_fixtures {

// The assembled fixture NAME.exe (a target that uses it depends on harness_fixtures).
inline std::string harness_fixture(const std::string& name) {
  return std::string(ANSINTRO_BINARY_DIR) + "/tests/fixtures/" + name + ".exe";
}

}  // namespace test_fixtures
