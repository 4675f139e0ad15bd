/*
 * Turns a recording, the look it is drawn with and the bytes of its source file into the bytes of
 * a web page. Both page functions take the same path: page_data_of fills the common fields, the
 * caller adds its credits, and bytes_of has the result written. An executable's credits are worked
 * out by exe_credits; an art file's single credit is handed in by the caller. No state is kept
 * between calls.
 */
#include "cli/render_page.h"

#include <filesystem>

#include "art/exe_credits.h"
#include "art/sauce.h"
#include "cli/clock_options.h"
#include "io/error.h"
#include "io/read_file.h"
#include "player/keys.h"
#include "render/canvas.h"
#include "stream/builtin_pictures.h"
#include "web/page_writer.h"

namespace cli {
namespace {

// A picture named only for its credit cannot be read: to render, that is a file problem (exit 2).
std::optional<art::Sauce> credit_from(const std::string& path) {
  try {
    const std::vector<std::uint8_t> bytes = io::read_file(path);
    return art::split_sauce(bytes, path).sauce;
  } catch (const io::Error& e) {
    // Place and rule pass on unchanged; only the exit code is replaced. An error from split_sauce
    // is treated like one from reading.
    throw io::Error(io::kExitCannotRun, e.place(), e.rule());
  }
}

// What every page carries: the run, the font, the speed menu and the file itself.
web::PageData page_data_of(const timeline::Recording& recording, std::span<const std::uint8_t> file,
                           const std::string& path, const render::Look& look) {
  web::PageData data;
  data.recording = recording;
  data.glyphs = look.glyphs;
  data.opens_with = look.raster;
  data.baud_rates.assign(kBaudRates.begin(), kBaudRates.end());
  data.bits_per_byte = timeline::kBitsPerByte;
  data.default_bytes_per_second = timeline::kDefaultBytesPerSecond;
  data.skip_seconds = player::kSkipSeconds;
  // Directories are dropped: "out/INTRO.EXE" gives "INTRO.EXE".
  data.exe_name = std::filesystem::path(path).filename().string();
  data.exe.assign(file.begin(), file.end());
  return data;
}

std::vector<std::uint8_t> bytes_of(const web::PageData& data) {
  const std::string page = web::write_page(data);
  return {page.begin(), page.end()};
}

}  // namespace

ExeCredits exe_credits(std::span<const std::uint8_t> exe, const std::string& exe_path, const PageCredits& overrides) {
  ExeCredits out;
  std::optional<art::Sauce> sauce;
  try {
    // The program's own record is read first, so an io::Error here ends the call even when both
    // override paths are given.
    sauce = art::sauce_at_end(exe, exe_path);
  } catch (const io::Error& e) {
    throw io::Error(io::kExitCannotRun, e.place(), e.rule());
  }
  // A record of another data type is passed over: the credits then come from the overrides or stay
  // empty.
  if (sauce && sauce->data_type == art::kExecutableData) {
    const art::PictureCredits pictures = art::credits_from_comments(sauce->comments);
    for (const auto& [from, to] : {std::pair{&pictures.logo, &out.logo}, std::pair{&pictures.board, &out.board}}) {
      // One filled field is enough for a credit. With all three blank the optional stays empty,
      // rather than holding a blank record.
      if (from->title.empty() && from->author.empty() && from->group.empty()) continue;
      art::Sauce credit;
      credit.title = from->title;
      credit.author = from->author;
      credit.group = from->group;
      // The date comes from the executable's record, so both pictures share it.
      credit.date = sauce->date;
      *to = credit;
    }
  }
  // Runs after the record's credits are set, as an override replaces the whole credit, date
  // included. With only logo_path given, the board keeps what the record says.
  if (!overrides.logo_path.empty()) out.logo = credit_from(overrides.logo_path);
  if (!overrides.board_path.empty()) out.board = credit_from(overrides.board_path);
  return out;
}

std::vector<std::uint8_t> render_page(const timeline::Recording& recording, std::span<const std::uint8_t> exe,
                                      const std::string& exe_path, const render::Look& look,
                                      const PageCredits& credits) {
  web::PageData data = page_data_of(recording, exe, exe_path, look);
  const ExeCredits c = exe_credits(exe, exe_path, credits);
  // The logo comes first and the board second; an absent one still takes its place in the list.
  data.credits = {web::credit_of(c.logo), web::credit_of(c.board)};
  return bytes_of(data);
}

std::vector<std::uint8_t> render_art_page(const timeline::Recording& recording, std::span<const std::uint8_t> file,
                                          const std::string& path, const render::Look& look,
                                          const std::optional<art::Sauce>& sauce) {
  web::PageData data = page_data_of(recording, file, path, look);
  data.credits = {web::credit_of(sauce)};
  // Drawn from the recorded output, not from the file's bytes, with the SAUCE passed along.
  const render::Canvas canvas = render::draw_canvas(recording.output, sauce, path);
  data.piece_columns = canvas.columns;
  data.piece = canvas.rows;
  return bytes_of(data);
}

}  // namespace cli
