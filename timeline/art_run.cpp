/*
 * Builds a recording straight from the bytes of an art file, with no program run, and words a
 * caption from its SAUCE fields.
 */
#include "timeline/art_run.h"

#include "art/sauce.h"
#include "pc/cp437.h"
#include "pc/dac.h"

namespace timeline {

ArtRun record_art(std::span<const std::uint8_t> file, const std::string& name, BytesPerSecond bytes_per_second) {
  art::SauceSplit split = art::split_sauce(file, name);
  ArtRun show{std::move(split.sauce), {}};
  Recording& r = show.recording;
  r.start_screen = console::Screen{};  // the clear mode 3 screen a viewer starts from
  r.start_cursor = {1, 1};
  r.palette = {{0.0, pc::default_dac()}};
  // At 0 the text is visible from the first moment of a playback, in place of the start screen.
  r.stream_start = 0;
  r.output.assign(split.art.begin(), split.art.end());
  r.bytes_per_second = bytes_per_second;
  r.profile = console::Profile::art;
  // Reads show.sauce because split.sauce has been moved from.
  r.ice_colours = show.sauce && art::asks_for_ice_colours(*show.sauce);
  return show;
}

std::string caption_of(const std::optional<art::Sauce>& sauce) {
  if (!sauce) return {};
  std::string caption;
  if (!sauce->title.empty()) caption = "\"" + pc::utf8_of_cp437(sauce->title) + "\"";
  // Without a title, author Ann and group Tidewater give: by Ann / Tidewater.
  if (!sauce->author.empty()) caption += (caption.empty() ? "by " : " by ") + pc::utf8_of_cp437(sauce->author);
  if (!sauce->group.empty()) caption += (caption.empty() ? "" : " / ") + pc::utf8_of_cp437(sauce->group);
  return caption;
}

}  // namespace timeline
