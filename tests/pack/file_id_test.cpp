// FILE_ID.DIZ and the pack's 8.3 names: what BBS software and DOS can take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pack/file_id.h"

namespace {

// Splits strictly at CR LF, so a lone LF stays inside its line and counts towards its width. The
// final CR LF adds no empty line.
std::vector<std::string> lines_of(const std::string& diz) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < diz.size()) {
    const std::size_t end = diz.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
    // EXPECT doesn't leave the function, so the loop has to: npos + 2 wraps to 1 and would start
    // the scan again near the beginning.
    if (end == std::string::npos) break;
    lines.push_back(diz.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Other characters are dropped before the cut to eight: "Cinder BBS intro" becomes CINDERBBSINTRO,
// then CINDERBB. A title with nothing left gives INTRO.
TEST(FileId, StemsAreEightLettersOrDigitsInUpperCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"Kiln", "KILN"}, {"Cinder BBS intro", "CINDERBB"}, {"zedd's 1st!", "ZEDDS1ST"}, {"", "INTRO"},
      {"\xB0\xB1\xB2 ...", "INTRO"},  // CP437 shades, no letters
  };
  for (const auto& [title, stem] : cases) EXPECT_EQ(pack::dos_stem(title), stem) << title;
}

TEST(FileId, FitsTenLinesOfFortyFiveColumnsAndCreditsTheArtist) {
  // An ordinary release, one with long unbroken fields that can't wrap at a space, and one with
  // every field empty.
  const pack::Release releases[] = {
      {"Kiln", "Zedd", "ABC", "19940611", "Cinder BBS"},
      {std::string(35, 'T'), std::string(20, 'A'), std::string(20, 'G'), "20261225", std::string(35, 'B')},
      {"", "", "", "", ""},
  };
  for (const pack::Release& release : releases) {
    const std::string stem = pack::dos_stem(release.title);
    const std::string diz = pack::file_id_diz(release, stem, true);
    const std::vector<std::string> lines = lines_of(diz);
    EXPECT_LE(lines.size(), static_cast<std::size_t>(pack::kDizLines)) << diz;
    for (const std::string& line : lines) EXPECT_LE(line.size(), static_cast<std::size_t>(pack::kDizColumns)) << line;
    // Lines are joined with spaces so that a credit wrapped between two words is still found. Only
    // its first 20 characters must survive, which lets a long board name be cut; an empty credit
    // matches trivially.
    std::string joined;
    for (const std::string& line : lines) joined += line + " ";
    for (const std::string& credit : {release.author, release.group, release.board})
      EXPECT_NE(joined.find(credit.substr(0, 20)), std::string::npos) << credit << " in " << diz;
    EXPECT_NE(joined.find(stem + ".EXE"), std::string::npos) << diz;
  }
  const std::string kiln = pack::file_id_diz(releases[0], "KILN", true);
  EXPECT_EQ(lines_of(kiln)[1], "by Zedd of ABC, 1994-06-11");
  EXPECT_NE(kiln.find("KILN.HTM"), std::string::npos);
  // The last argument decides whether the page is named among the files.
  EXPECT_EQ(pack::file_id_diz(releases[0], "KILN", false).find(".HTM"), std::string::npos);
}

}  // namespace
