#include "io/error.h"

namespace io {

std::string describe(const Place& place, std::string_view rule) {
  std::string text;
  if (!place.file.empty()) text = place.file + ": ";
  if (place.row > 0) {
    text += "row " + std::to_string(place.row);
    if (place.column > 0) text += ", column " + std::to_string(place.column);
    text += ": ";
  }
  text += rule;
  return text;
}

Error::Error(int exit_code, Place place, std::string rule)
    : std::runtime_error(describe(place, rule)), exit_code_(exit_code), place_(std::move(place)), rule_(std::move(rule)) {}

Error Error::in_file(const std::string& file) const {
  if (!place_.file.empty()) return *this;
  Place place = place_;
  place.file = file;
  return Error(exit_code_, std::move(place), rule_);
}

}  // namespace io
