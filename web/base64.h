// Base64 (RFC 4648, with padding): how the page carries its run data inside its script.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace web {

std::string to_base64(std::span<const std::uint8_t> bytes);

// The bytes; empty when the text holds anything but the 64 digits and final padding, or is
// not a whole number of groups.
std::optional<std::vector<std::uint8_t>> from_base64(std::string_view text);

}  // namespace web
