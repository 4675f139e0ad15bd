#include "art/sauce.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace art {
namespace {

constexpr std::uint8_t kSub = 0x1A;
constexpr std::string_view kRecordId = "SAUCE00";
constexpr std::string_view kCommentId = "COMNT";

// Where each field of the record stands, and how wide it is.
struct Field {
  std::size_t at, size;
};
constexpr Field kTitle{7, 35}, kAuthor{42, 20}, kGroup{62, 20}, kDate{82, 8}, kFileSize{90, 4}, kTinfo1{96, 2},
    kTinfo2{98, 2}, kFont{106, 22};
// Where each one-byte field stands.
constexpr std::size_t kDataTypeAt = 94, kFileTypeAt = 95, kCommentCountAt = 104, kFlagsAt = 105;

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
  auto at = [&](Field f) { return r.subspan(f.at, f.size); };
  Sauce s;
  s.title = field(at(kTitle));
  s.author = field(at(kAuthor));
  s.group = field(at(kGroup));
  s.date = field(at(kDate));
  s.file_size = little_endian(at(kFileSize));
  s.data_type = r[kDataTypeAt];
  s.file_type = r[kFileTypeAt];
  s.tinfo1 = static_cast<std::uint16_t>(little_endian(at(kTinfo1)));
  s.tinfo2 = static_cast<std::uint16_t>(little_endian(at(kTinfo2)));
  s.flags = r[kFlagsAt];
  s.font = field(at(kFont));
  return s;
}

// Text fields are padded with spaces, the font name with NULs, as art editors write them.
void put_text(std::span<std::uint8_t> out, const std::string& text, std::uint8_t pad) {
  std::fill(out.begin(), out.end(), pad);
  std::copy_n(text.begin(), std::min(text.size(), out.size()), out.begin());
}

void put_number(std::span<std::uint8_t> out, std::uint32_t value) {
  for (std::uint8_t& b : out) {
    b = static_cast<std::uint8_t>(value & 0xFF);
    value >>= 8;
  }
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

  const std::size_t lines = record[kCommentCountAt];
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
    const std::size_t lines = file[art_size + kCommentCountAt];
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

std::optional<Sauce> sauce_at_end(std::span<const std::uint8_t> file, const std::string& name) {
  if (file.size() < kSauceRecordSize || !starts_with(file.last(kSauceRecordSize), kRecordId)) return std::nullopt;
  return read_tail(file, name);
}

std::vector<std::uint8_t> sauce_trailer(const Sauce& sauce) {
  const std::size_t lines = std::min<std::size_t>(sauce.comments.size(), 255);
  std::vector<std::uint8_t> out;
  out.reserve(1 + (lines > 0 ? kCommentId.size() + lines * kCommentLineSize : 0) + kSauceRecordSize);
  out.push_back(kSub);
  if (lines > 0) {
    out.insert(out.end(), kCommentId.begin(), kCommentId.end());
    for (std::size_t i = 0; i < lines; ++i) {
      std::array<std::uint8_t, kCommentLineSize> line{};
      put_text(line, sauce.comments[i], ' ');
      out.insert(out.end(), line.begin(), line.end());
    }
  }
  std::array<std::uint8_t, kSauceRecordSize> r{};
  std::copy(kRecordId.begin(), kRecordId.end(), r.begin());
  auto at = [&](Field f) { return std::span<std::uint8_t>(r).subspan(f.at, f.size); };
  put_text(at(kTitle), sauce.title, ' ');
  put_text(at(kAuthor), sauce.author, ' ');
  put_text(at(kGroup), sauce.group, ' ');
  put_text(at(kDate), sauce.date, ' ');
  put_number(at(kFileSize), sauce.file_size);
  r[kDataTypeAt] = sauce.data_type;
  r[kFileTypeAt] = sauce.file_type;
  put_number(at(kTinfo1), sauce.tinfo1);
  put_number(at(kTinfo2), sauce.tinfo2);
  r[kCommentCountAt] = static_cast<std::uint8_t>(lines);
  r[kFlagsAt] = sauce.flags;
  put_text(at(kFont), sauce.font, 0);
  out.insert(out.end(), r.begin(), r.end());
  return out;
}

}  // namespace art
