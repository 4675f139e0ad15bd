#include "art/sauce.h"

#include <algorithm>
#include <string_view>

namespace art {
namespace {

constexpr std::uint8_t kSub = 0x1A;
constexpr std::string_view kRecordId = "SAUCE00";
constexpr std::string_view kCommentId = "COMNT";
constexpr std::size_t kCommentCount = 104;  // the record's count of comment lines

bool starts_with(std::span<const std::uint8_t> bytes, std::string_view text) {
  return bytes.size() >= text.size() && std::equal(text.begin(), text.end(), bytes.begin());
}

// A fixed-width text field: trailing spaces and NULs are padding.
std::string field(std::span<const std::uint8_t> bytes) {
  std::string s(bytes.begin(), bytes.end());
  const std::size_t end = s.find_last_not_of(std::string_view(" \0", 2));
  return end == std::string::npos ? std::string{} : s.substr(0, end + 1);
}

std::uint32_t little_endian(std::span<const std::uint8_t> bytes) {
  std::uint32_t v = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) v = (v << 8) | bytes[i];
  return v;
}

Sauce parse_record(std::span<const std::uint8_t> r) {
  Sauce s;
  s.title = field(r.subspan(7, 35));
  s.author = field(r.subspan(42, 20));
  s.group = field(r.subspan(62, 20));
  s.date = field(r.subspan(82, 8));
  s.file_size = little_endian(r.subspan(90, 4));
  s.data_type = r[94];
  s.file_type = r[95];
  s.tinfo1 = static_cast<std::uint16_t>(little_endian(r.subspan(96, 2)));
  s.tinfo2 = static_cast<std::uint16_t>(little_endian(r.subspan(98, 2)));
  s.flags = r[105];
  return s;
}

// Everything after the art is metadata; a record id there that does not sit exactly 128
// bytes from the end means the record was cut.
std::optional<Sauce> read_tail(std::span<const std::uint8_t> tail, const std::string& name) {
  const std::string_view tail_text(reinterpret_cast<const char*>(tail.data()), tail.size());
  const std::size_t id = tail_text.rfind(kRecordId);
  if (id == std::string_view::npos) return std::nullopt;
  if (tail.size() - id != kSauceRecordSize) {
    throw ArtError({name}, "SAUCE record is " + std::to_string(tail.size() - id) +
                   " bytes, not " + std::to_string(kSauceRecordSize) + " (truncated file?)");
  }
  const std::span<const std::uint8_t> record = tail.subspan(id);
  Sauce sauce = parse_record(record);

  const std::size_t lines = record[kCommentCount];
  if (lines > 0) {
    const std::size_t block = kCommentId.size() + lines * kCommentLineSize;
    if (id < block || !starts_with(tail.subspan(id - block), kCommentId)) {
      throw ArtError({name}, "SAUCE record names " + std::to_string(lines) +
                     " comment line(s), but no COMNT block of that size stands before it");
    }
    const std::span<const std::uint8_t> text = tail.subspan(id - block + kCommentId.size());
    for (std::size_t i = 0; i < lines; ++i)
      sauce.comments.push_back(field(text.subspan(i * kCommentLineSize, kCommentLineSize)));
  }
  return sauce;
}

}  // namespace

SauceSplit split_sauce(std::span<const std::uint8_t> file, const std::string& name) {
  // Art tools read the last 128 bytes as the record whenever they start "SAUCE00", with or
  // without a SUB before them; a file saved by a tool that leaves the SUB out keeps its
  // record out of the picture all the same.
  const bool record_at_end =
      file.size() >= kSauceRecordSize && starts_with(file.last(kSauceRecordSize), kRecordId);
  const auto sub = std::find(file.begin(), file.end(), kSub);
  if (sub == file.end() && record_at_end) {
    std::size_t art_size = file.size() - kSauceRecordSize;
    // A comment block before the record is metadata too, when it is where the record says.
    const std::size_t lines = file[art_size + kCommentCount];
    const std::size_t block = kCommentId.size() + lines * kCommentLineSize;
    if (lines > 0 && art_size >= block && starts_with(file.subspan(art_size - block), kCommentId)) art_size -= block;
    SauceSplit out{file.first(art_size), std::nullopt};
    out.sauce = read_tail(file.subspan(art_size), name);
    return out;
  }
  SauceSplit out{file.first(static_cast<std::size_t>(sub - file.begin())), std::nullopt};
  if (sub == file.end()) return out;
  out.sauce = read_tail(file.subspan(out.art.size() + 1), name);
  return out;
}

}  // namespace art
