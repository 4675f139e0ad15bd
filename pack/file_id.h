// What a release pack names and says: its 8.3 file names and its FILE_ID.DIZ, the description
// file that BBS software shows beside a file (at most 10 lines of 45 columns, CP437).
#pragma once

#include <string>
#include <string_view>

namespace pack {

inline constexpr int kDizColumns = 45;
inline constexpr int kDizLines = 10;

// What a pack credits: the EXE's title, author, group and date (CCYYMMDD), and the name of the
// board it advertises; any may be empty. CP437 text, as SAUCE holds it.
struct Release {
  std::string title, author, group, date, board;
};

// The 8-letter stem of the pack's files: the title's letters and digits, upper case, the first
// eight; "INTRO" when the title has none.
std::string dos_stem(std::string_view title);

// FILE_ID.DIZ's text for `release`, whose files are STEM.EXE, .ANS, .GIF and, with `has_page`,
// .HTM: lines of at most kDizColumns, at most kDizLines of them, CR LF after each.
std::string file_id_diz(const Release& release, const std::string& stem, bool has_page);

}  // namespace pack
