/*
 * Turns the credits of two pictures into labelled comment lines and back. Both directions walk the
 * same table, so a label and its field are paired in one place; changing a label leaves lines
 * written under the old one unread.
 */
#include "art/exe_credits.h"

#include <array>
#include <string_view>

namespace art {
namespace {

// `field` picks the member and `board` the Credit it is taken from.
struct Line {
  std::string_view label;
  std::string Credit::*field;
  bool board;
};

constexpr std::array<Line, 6> kLines = {{
    {"Logo title: ", &Credit::title, false},
    {"Logo author: ", &Credit::author, false},
    {"Logo group: ", &Credit::group, false},
    {"Board title: ", &Credit::title, true},
    {"Board author: ", &Credit::author, true},
    {"Board group: ", &Credit::group, true},
}};

}  // namespace

std::vector<std::string> credit_comments(const PictureCredits& credits) {
  std::vector<std::string> comments;
  for (const Line& line : kLines) {
    const std::string& value = (line.board ? credits.board : credits.logo).*line.field;
    if (!value.empty()) comments.push_back(std::string(line.label) + value);
  }
  return comments;
}

PictureCredits credits_from_comments(const std::vector<std::string>& comments) {
  PictureCredits credits;
  // When a label occurs twice, the later comment overwrites the earlier one.
  for (const std::string& comment : comments) {
    for (const Line& line : kLines) {
      if (comment.starts_with(line.label))
        (line.board ? credits.board : credits.logo).*line.field = comment.substr(line.label.size());
    }
  }
  return credits;
}

}  // namespace art
