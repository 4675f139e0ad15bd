// SHA-256, for the hashes by which the page's Content-Security-Policy names its own script and
// style: a browser runs an inline script only when its text has the hash the policy lists.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace web {

std::array<std::uint8_t, 32> sha256(std::string_view bytes);

}  // namespace web
