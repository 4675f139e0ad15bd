#include "pack/zip.h"

#include <zip.h>

#include <memory>
#include <string>

#include "io/error.h"

namespace pack {
namespace {

// The DOS date and time of midnight on `date` (CCYYMMDD), as zip headers hold them.
struct DosStamp {
  zip_uint16_t time = 0;
  zip_uint16_t date = (0 << 9) | (1 << 5) | 1;  // 1980-01-01, the first day a zip can name
};

DosStamp dos_stamp(const std::string& date) {
  DosStamp stamp;
  if (date.size() != 8 || date.find_first_not_of("0123456789") != std::string::npos) return stamp;
  const int year = std::stoi(date.substr(0, 4));
  const int month = std::stoi(date.substr(4, 2));
  const int day = std::stoi(date.substr(6, 2));
  if (year < 1980 || year > 2107 || month < 1 || month > 12 || day < 1 || day > 31) return stamp;
  stamp.date = static_cast<zip_uint16_t>(((year - 1980) << 9) | (month << 5) | day);
  return stamp;
}

// `error` is ours when `ours`, and let go here; a source's own error stays with its source.
[[noreturn]] void fail(const std::string& what, zip_error_t* error, bool ours = false) {
  const std::string said = zip_error_strerror(error);
  if (ours) zip_error_fini(error);
  throw io::command_problem("cannot form the zip (" + what + "): " + said);
}

// Fails with the archive's own error, said before the archive is let go.
[[noreturn]] void fail_in(zip_t* archive, const std::string& what) {
  const std::string said = zip_error_strerror(zip_get_error(archive));
  zip_discard(archive);
  throw io::command_problem("cannot form the zip (" + what + "): " + said);
}

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};

}  // namespace

std::vector<std::uint8_t> zip_archive(const std::vector<ZipMember>& members, const std::string& date) {
  zip_error_t error;
  zip_error_init(&error);
  // The archive is written into this buffer source; kept, so that it outlives zip_close().
  std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) fail("a buffer", &error, true);
  zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
  if (archive == nullptr) fail("an archive", &error, true);
  zip_error_fini(&error);
  zip_source_keep(buffer.get());
  const DosStamp stamp = dos_stamp(date);
  for (const ZipMember& member : members) {
    zip_source_t* source = zip_source_buffer(archive, member.bytes.data(), member.bytes.size(), 0);
    const zip_int64_t index =
        source == nullptr ? -1 : zip_file_add(archive, member.name.c_str(), source, ZIP_FL_ENC_STRICT);
    if (index < 0) {
      if (source != nullptr) zip_source_free(source);
      fail_in(archive, member.name);
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_dostime(archive, at, stamp.time, stamp.date, 0) != 0)
      fail_in(archive, member.name);
  }
  // The members' bytes are read here, while `members` still holds them.
  if (zip_close(archive) != 0) fail_in(archive, "closing it");

  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(buffer.get(), &stat) != 0 || zip_source_open(buffer.get()) != 0)
    fail("reading it back", zip_source_error(buffer.get()));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stat.size));
  const zip_int64_t read = zip_source_read(buffer.get(), bytes.data(), bytes.size());
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) fail("reading it back", zip_source_error(buffer.get()));
  zip_source_close(buffer.get());
  return bytes;
}

}  // namespace pack
