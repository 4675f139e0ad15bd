#include "cli/render_page.h"

#include <filesystem>

#include "art/sauce.h"
#include "cli/clock_options.h"
#include "io/error.h"
#include "io/read_file.h"
#include "player/keys.h"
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

}  // namespace

std::vector<std::uint8_t> render_page(const timeline::Recording& recording, std::span<const std::uint8_t> exe,
                                      const std::string& exe_path, const render::Look& look,
                                      const PageCredits& credits) {
  web::PageData data;
  data.recording = recording;
  data.glyphs = look.glyphs;
  data.opens_with = look.raster;
  data.baud_rates.assign(kBaudRates.begin(), kBaudRates.end());
  data.bits_per_byte = timeline::kBitsPerByte;
  data.default_bytes_per_second = timeline::kDefaultBytesPerSecond;
  data.skip_seconds = player::kSkipSeconds;
  data.credits = {credit_from(credits.logo_path, stream::builtin_logo(), "logo.ans (built in)"),
                  credit_from(credits.board_path, stream::builtin_board(), "board.ans (built in)")};
  data.exe_name = std::filesystem::path(exe_path).filename().string();
  data.exe.assign(exe.begin(), exe.end());
  const std::string page = web::write_page(data);
  return {page.begin(), page.end()};
}

}  // namespace cli
