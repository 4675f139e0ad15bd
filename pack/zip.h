// A zip archive made in memory with libzip: the release pack's container, which DOS unzips
// (PKUNZIP 2.04g and later read its deflated members) as well as any modern tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pack {

struct ZipMember {
  std::string name;  // an 8.3 DOS name, ASCII
  std::vector<std::uint8_t> bytes;
};

// The archive's bytes: the members in order, deflated, each dated `date` (CCYYMMDD, midnight;
// 1980-01-01 when it is not such a date) so that the same members give the same bytes on every
// machine and in every time zone. Throws io::Error (exit 2) when libzip fails.
std::vector<std::uint8_t> zip_archive(const std::vector<ZipMember>& members, const std::string& date);

}  // namespace pack
