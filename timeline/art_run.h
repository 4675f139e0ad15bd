// An art file shown as a BBS caller saw it arrive: its bytes, up to its SAUCE record, reach the
// art console at the console clock, on a clear screen in the mode 3 palette, in iCE colours
// when the SAUCE flag asks for them. `play` and `render` take such a file wherever they take
// an executable.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "art/picture.h"
#include "timeline/recording.h"

namespace timeline {

struct ArtRun {
  std::optional<art::Sauce> sauce;
  Recording recording;  // its output is the art: the bytes the console sees
};

// Throws ArtError naming `name` for a SAUCE record that is cut short.
ArtRun record_art(std::span<const std::uint8_t> file, const std::string& name, BytesPerSecond bytes_per_second);

// The SAUCE title, author and group as one line of UTF-8, such as
// "Harbour Lights" by Ann / Tidewater; empty without a record or with all three fields
// empty. The fields' CP437 bytes are read as the glyphs they show, so none is a control.
std::string caption_of(const std::optional<art::Sauce>& sauce);

}  // namespace timeline
