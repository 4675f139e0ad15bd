#include "cli/render_page.h"

#include <filesystem>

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
web::Credit credit_from(const std::string& path, std::span<const std::uint8_t> builtin,
                        const std::string& builtin_name) {
  try {
    if (path.empty()) return web::credit_of(art::split_sauce(builtin, builtin_name).sauce);
    const std::vector<std::uint8_t> bytes = io::read_file(path);
    return web::credit_of(art::split_sauce(bytes, path).sauce);
  } catch (const io::Error& e) {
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
  data.exe_name = std::filesystem::path(path).filename().string();
  data.exe.assign(file.begin(), file.end());
  return data;
}

std::vector<std::uint8_t> bytes_of(const web::PageData& data) {
  const std::string page = web::write_page(data);
  return {page.begin(), page.end()};
}

}  // namespace

std::vector<std::uint8_t> render_page(const timeline::Recording& recording, std::span<const std::uint8_t> exe,
                                      const std::string& exe_path, const render::Look& look,
                                      const PageCredits& credits) {
  web::PageData data = page_data_of(recording, exe, exe_path, look);
  data.credits = {credit_from(credits.logo_path, stream::builtin_logo(), "logo.ans (built in)"),
                  credit_from(credits.board_path, stream::builtin_board(), "board.ans (built in)")};
  return bytes_of(data);
}

std::vector<std::uint8_t> render_art_page(const timeline::Recording& recording, std::span<const std::uint8_t> file,
                                          const std::string& path, const render::Look& look,
                                          const std::optional<art::Sauce>& sauce) {
  web::PageData data = page_data_of(recording, file, path, look);
  data.credits = {web::credit_of(sauce)};
  const render::Canvas canvas = render::draw_canvas(recording.output, sauce, path);
  data.piece_columns = canvas.columns;
  data.piece = canvas.rows;
  return bytes_of(data);
}

}  // namespace cli
