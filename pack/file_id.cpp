/*
 * Builds the text of a release pack: an upper-case stem for its file names and a short description
 * wrapped to a fixed width. file_id_diz gathers paragraphs from the fields that are filled in,
 * passes each through wrapped, and joins the lines until the line limit is reached. It takes the
 * stem as given, so the names it prints match the pack only if the caller names the files with the
 * same stem.
 */
#include "pack/file_id.h"

#include <vector>

namespace pack {
namespace {

bool is_letter_or_digit(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// `text` broken at spaces into lines of at most kDizColumns; a word longer than a line is cut.
std::vector<std::string> wrapped(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    std::string word(text.substr(at, end - at));
    at = end;
    // Only trailing spaces were left, so there is no word to place.
    if (word.empty()) break;
    // The 1 is the joining space: a line of 40 takes a word of 4 (45 columns) but not one of 5.
    if (!line.empty() && line.size() + 1 + word.size() > static_cast<std::size_t>(kDizColumns)) {
      lines.push_back(line);
      line.clear();
    }
    // For a word this long the test above has already emptied `line`, so the pieces stay in order.
    // A word of 100 gives two lines of 45 and leaves 10 to start the next.
    while (word.size() > static_cast<std::size_t>(kDizColumns)) {
      lines.push_back(word.substr(0, kDizColumns));
      word.erase(0, kDizColumns);
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// "CCYYMMDD" as "CCYY-MM-DD"; anything else as it stands.
std::string shown_date(const std::string& date) {
  if (date.size() != 8) return date;
  for (const char c : date)
    if (c < '0' || c > '9') return date;
  return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
}

}  // namespace

std::string dos_stem(std::string_view title) {
  std::string stem;
  for (const char c : title) {
    if (stem.size() == 8) break;
    const auto u = static_cast<unsigned char>(c);
    if (is_letter_or_digit(u)) stem += static_cast<char>(u >= 'a' && u <= 'z' ? u - 'a' + 'A' : u);
  }
  return stem.empty() ? "INTRO" : stem;
}

std::string file_id_diz(const Release& release, const std::string& stem, bool has_page) {
  std::vector<std::string> paragraphs;
  paragraphs.push_back((release.title.empty() ? stem : release.title) + " - an ANSI intro for DOS");
  std::string credit;
  if (!release.author.empty()) credit = "by " + release.author;
  // Author and group give "by A of G", a group alone "by G".
  if (!release.group.empty()) credit += (credit.empty() ? "by " : " of ") + release.group;
  if (!release.date.empty()) credit += (credit.empty() ? "" : ", ") + shown_date(release.date);
  if (!credit.empty()) paragraphs.push_back(credit);
  if (!release.board.empty()) paragraphs.push_back("for " + release.board);
  paragraphs.push_back(stem + ".EXE runs in DOS with ANSI.SYS; " + stem + ".ANS is its stream as ANSI art" +
                       (has_page ? ", " + stem + ".HTM plays it in a browser" : std::string()) + ", " + stem +
                       ".GIF shows it.");
  std::string diz;
  int count = 0;
  for (const std::string& paragraph : paragraphs) {
    for (const std::string& line : wrapped(paragraph)) {
      // Text past the limit is dropped from the end, so the list of files is the first to be cut.
      if (count == kDizLines) return diz;
      diz += line + "\r\n";
      ++count;
    }
  }
  return diz;
}

}  // namespace pack
