// Feeds arbitrary bytes to the art pipeline as a picture file: the .ANS and SAUCE loader, then
// the picture rules of the scene the first byte chooses. Whatever the input, nothing crashes;
// and a picture that keeps every rule, built with the other built-in picture and the seed the
// first byte chooses, gives a stream that the strict stream check passes in full and that
// ends on the same screen as the built-in intro: the credit alone, the cursor below it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "art/load.h"
#include "console/check.h"
#include "stream/builtin_pictures.h"
#include "stream/picture_rules.h"
#include "stream/scenes.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

const art::Picture& builtin(stream::Scene scene) {
  static const art::Picture logo = art::load_picture(stream::builtin_logo(), "logo.ans");
  static const art::Picture board = art::load_picture(stream::builtin_board(), "board.ans");
  return scene == stream::Scene::logo ? logo : board;
}

std::vector<std::uint8_t> formed_bytes(const art::Picture& logo, const art::Picture& board,
                                       std::uint32_t seed) {
  const std::string bytes = stream::encode_phases(stream::scene_phases(logo, board, seed)).bytes;
  return {bytes.begin(), bytes.end()};
}

// Whatever the pictures, the erases leave nothing of them: every intro ends on this console.
const console::Console& builtin_end() {
  static const console::Console end =
      console::check_stream(formed_bytes(builtin(stream::Scene::logo),
                                         builtin(stream::Scene::board), stream::kDefaultSeed))
          .console;
  return end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const stream::Scene scene = (data[0] & 1) ? stream::Scene::board : stream::Scene::logo;
  const std::uint32_t seed = data[0] >> 1;
  art::Picture picture;
  try {
    picture = art::load_picture(std::span<const std::uint8_t>(data + 1, size - 1), "fuzz.ans");
  } catch (const art::ArtError&) {
    return 0;  // refused with a message: what a bad file should get
  }
  for (const art::PictureCell& c : picture.cells)
    require(c.row >= 1 && c.row <= console::kRows && c.col >= 1 && c.col <= console::kCols);

  const bool keeps_rules = stream::picture_problems(picture, scene).empty();
  stream::picture_problems(picture, scene == stream::Scene::logo ? stream::Scene::board
                                                               : stream::Scene::logo);
  if (!keeps_rules) return 0;

  const bool is_logo = scene == stream::Scene::logo;
  const art::Picture& logo = is_logo ? picture : builtin(stream::Scene::logo);
  const art::Picture& board = is_logo ? builtin(stream::Scene::board) : picture;
  // Forming must not throw for a picture that keeps the rules: an exception here ends the
  // run as a crash, which is what it would be for `ansintro build`.
  const std::vector<std::uint8_t> bytes = formed_bytes(logo, board, seed);
  try {
    stream::check_size_budget(bytes.size(), logo, board);
  } catch (const art::ArtError&) {
    return 0;  // too big: refused by the size budget
  }
  const console::CheckReport report = console::check_stream(bytes, 1);
  require(report.clean());
  require(report.console.screen == builtin_end().screen);
  require(report.console.cursor == builtin_end().cursor && report.console.attr == builtin_end().attr);
  return 0;
}
