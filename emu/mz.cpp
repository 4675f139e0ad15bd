/*
 * Reads the header of a DOS MZ executable and turns it into a load image, starting registers and a
 * list of relocations. The order of the checks matters, because each makes later reads and
 * subtractions valid: signature, length, file size, header size, relocation table, then the
 * relocations one by one. The first failure throws an error built from the file's name.
 * Relocations are checked and collected here, but not applied.
 */
#include "emu/mz.h"

#include "io/bytes.h"
#include "io/error.h"
#include "io/number_text.h"
#include "pc/mz_header.h"

namespace emu {
namespace {

using io::kParagraphBytes;
using pc::mz::kPageBytes;
using io::word_at;

std::string hex4(unsigned value) { return io::hex_digits(value & 0xFFFFu, 4); }

}  // namespace

bool is_mz_executable(std::span<const std::uint8_t> file) {
  return file.size() >= 2 && ((file[0] == 'M' && file[1] == 'Z') || (file[0] == 'Z' && file[1] == 'M'));
}

MzFile parse_mz(std::span<const std::uint8_t> file, const std::string& name) {
  auto fail = [&name](const std::string& problem) { throw io::file_problem(name, problem); };
  if (!is_mz_executable(file)) {
    fail("not an MZ executable (the file does not start with \"MZ\" or \"ZM\")");
  }
  if (file.size() < pc::mz::kFieldsBytes) {
    fail("truncated MZ header: the file is " + std::to_string(file.size()) +
         " bytes, the header fields take " + std::to_string(pc::mz::kFieldsBytes));
  }
  const std::size_t last_page_bytes = word_at(file, pc::mz::kLastPageBytes);
  const std::size_t pages = word_at(file, pc::mz::kPageCount);
  const std::size_t relocation_count = word_at(file, pc::mz::kRelocationCount);
  const std::size_t header_bytes = word_at(file, pc::mz::kHeaderParagraphs) * kParagraphBytes;
  const std::size_t relocation_table = word_at(file, pc::mz::kRelocationTable);

  // With no pages, the subtraction below could wrap below zero.
  if (pages == 0 || last_page_bytes >= kPageBytes) {
    fail("MZ header gives an impossible file size (" + std::to_string(pages) + " pages, " +
         std::to_string(last_page_bytes) + " bytes in the last)");
  }
  // A last-page count of 0 means that page is full. With 512-byte pages, 3 pages and 100 bytes in
  // the last give 1536 - 412 = 1124.
  const std::size_t size = pages * kPageBytes - (last_page_bytes ? kPageBytes - last_page_bytes : 0);
  if (size > file.size()) {
    fail("truncated: the MZ header gives " + std::to_string(size) + " bytes, the file has " +
         std::to_string(file.size()));
  }
  // The upper bound keeps the image length, size - header_bytes, from wrapping below zero.
  if (header_bytes < pc::mz::kFieldsBytes || header_bytes > size) {
    fail("MZ header size of " + std::to_string(header_bytes) + " bytes lies outside the " +
         std::to_string(size) + "-byte file");
  }
  // With no relocations DOS never reads the table, so its offset does not matter.
  if (relocation_count > 0 && relocation_table + relocation_count * pc::mz::kRelocationBytes > header_bytes) {
    fail("relocation table (" + std::to_string(relocation_count) + " entries at offset " +
         std::to_string(relocation_table) + ") runs past the " + std::to_string(header_bytes) +
         "-byte header");
  }

  MzFile mz;
  mz.min_extra_paragraphs = word_at(file, pc::mz::kMinExtraParagraphs);
  mz.ss = word_at(file, pc::mz::kInitialSs);
  mz.sp = word_at(file, pc::mz::kInitialSp);
  mz.ip = word_at(file, pc::mz::kInitialIp);
  mz.cs = word_at(file, pc::mz::kInitialCs);
  // Bytes of the file past the size the header gives stay out of the image.
  mz.image = file.subspan(header_bytes, size - header_bytes);
  for (std::size_t i = 0; i < relocation_count; ++i) {
    const std::size_t entry = relocation_table + pc::mz::kRelocationBytes * i;
    Relocation r{word_at(file, entry), word_at(file, entry + 2)};
    // The segment counts from the start of the image: 0002:0005 is byte 37. A relocation covers a
    // whole word, so that one needs an image of at least 39 bytes.
    std::size_t at = r.segment * kParagraphBytes + r.offset;
    if (at + 2 > mz.image.size()) {
      fail("relocation " + std::to_string(i) + " at " + hex4(r.segment) + ":" + hex4(r.offset) +
           " points outside the " + std::to_string(mz.image.size()) + "-byte image");
    }
    mz.relocations.push_back(r);
  }
  return mz;
}

}  // namespace emu
