// The credits an executable carries in its SAUCE record: the record's own title, author, group
// and date are the EXE's, and its comment block names the logo's and the board's, one field a
// line, "Logo title: Kiln", "Board group: QeX", so that each fits a 64-column comment line and
// reads well in any SAUCE viewer.
#pragma once

#include <string>
#include <vector>

#include "art/picture.h"

namespace art {

// A picture's credit: empty fields where it has none.
struct Credit {
  std::string title, author, group;
};

struct PictureCredits {
  Credit logo, board;
};

// The comment lines that name `credits`; a field that is empty has no line.
std::vector<std::string> credit_comments(const PictureCredits& credits);

// The credits that `comments` name; lines of any other kind are passed over, so that a record
// with comments of its own reads as well.
PictureCredits credits_from_comments(const std::vector<std::string>& comments);

}  // namespace art
