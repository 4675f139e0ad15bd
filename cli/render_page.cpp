#include "cli/render_page.h"

#include <filesystem>

#include "art/sauce.h"
#include "cli/clock_options.h"
#include "emu/machine.h"
#include "stream/builtin_pictures.h"
#include "web/page_writer.h"

namespace cli {
namespace {

web::Credit credit_from(const std::string& path, std::span<const std::uint8_t> builtin, const std::string& builtin_name) {
  if (path.empty()) return web::credit_of(art::split_sauce(builtin, builtin_name).sauce);
  const std::vector<std::uint8_t> bytes = emu::read_file(path);
  return web::credit_of(art::split_sauce(bytes, path).sauce);
}

}  // namespace

std::vector<std::uint8_t> render_page(const player::Recording& recording, std::span<const std::uint8_t> exe,
                                      const std::string& exe_path, const render::Look& look,
                                      const PageCredits& credits) {
  web::PageData data;
  data.recording = recording;
  data.glyphs = look.glyphs;
  data.opens_with = look.raster;
  const std::span<const int> bauds = baud_rates();
  data.baud_rates.assign(bauds.begin(), bauds.end());
  data.bits_per_byte = kBitsPerByte;
  data.default_bytes_per_second = player::kDefaultBytesPerSecond;
  data.credits = {credit_from(credits.logo_path, stream::builtin_logo(), "logo.ans (built in)"),
                  credit_from(credits.board_path, stream::builtin_board(), "board.ans (built in)")};
  data.exe_name = std::filesystem::path(exe_path).filename().string();
  data.exe.assign(exe.begin(), exe.end());
  const std::string page = web::write_page(data);
  return {page.begin(), page.end()};
}

}  // namespace cli
