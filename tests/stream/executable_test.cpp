// The executable as ansintro links it: the assembled program with a stream appended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emu/machine.h"
#include "emu/mz.h"
#include "io/read_file.h"
#include "stream/executable.h"

namespace {

std::vector<std::uint8_t> fixture_stream() {
  return io::read_file(ANSINTRO_SOURCE_DIR "/stream/fixture.stream");
}

std::size_t word_at(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (static_cast<std::size_t>(b[at + 1]) << 8);
}

TEST(Executable, LinkingEqualsAssemblingWithTheStream) {
  auto assembled = io::read_file(ANSINTRO_BINARY_DIR "/startup/intro_fixture.exe");
  EXPECT_EQ(stream::link_executable(fixture_stream()), assembled);
}

TEST(Executable, TemplateIsAnMzFileEndingInTheEndMark) {
  auto t = stream::program_template();
  ASSERT_GE(t.size(), 32u);
  EXPECT_EQ(t[0], 'M');
  EXPECT_EQ(t[1], 'Z');
  EXPECT_EQ(t.back(), stream::kEndMark);
  std::vector<std::uint8_t> bytes(t.begin(), t.end());
  EXPECT_EQ(word_at(bytes, 2), t.size() % 512);
  EXPECT_EQ(word_at(bytes, 4), (t.size() + 511) / 512);
  // The file holds no stack and no padding beyond the code's last paragraph.
  EXPECT_LT(t.size() - 1, 160u);
}

// DOS gives the program the memory the header asks for; the stack must lie in it, past the
// data segment's full 64 KiB, whatever the stream's length.
void expect_stack_past_the_data_segment(const std::vector<std::uint8_t>& exe) {
  const auto mz = emu::parse_mz(exe, "INTRO.EXE");
  const std::size_t program = stream::program_template().size() - 1;
  const std::size_t data_paragraph = (program - word_at(exe, 8) * 16) / 16;
  const std::size_t given = ((mz.image.size() + 15) / 16 + mz.min_extra_paragraphs) * 16;
  EXPECT_GE(mz.ss, data_paragraph + 0x1000);
  EXPECT_GE(mz.sp, 256u);
  EXPECT_LE(mz.ss * 16 + mz.sp, given);
}

// Sizes around the 512-byte page boundary and the largest stream that fits the segment.
TEST(Executable, HeaderSizeFieldsAndStreamRoundTrip) {
  const std::size_t program = stream::program_template().size() - 1;
  // Stream lengths that put the file's end just before, on and just after a page boundary.
  const std::size_t to_page_end = (program / 512 + 1) * 512 - program - 1;
  for (std::size_t length : {std::size_t{0}, to_page_end - 1, to_page_end, to_page_end + 1,
                             std::size_t{1000}, stream::kMaxStreamBytes}) {
    SCOPED_TRACE(length);
    std::vector<std::uint8_t> s(length);
    for (std::size_t i = 0; i < length; ++i) s[i] = static_cast<std::uint8_t>(i % 7 == 0 ? 0xDB : 'A' + i % 26);
    auto exe = stream::link_executable(s);
    ASSERT_EQ(exe.size(), program + length + 1);
    EXPECT_EQ(exe.back(), stream::kEndMark);
    EXPECT_EQ(word_at(exe, 2), exe.size() % 512);
    EXPECT_EQ(word_at(exe, 4), (exe.size() + 511) / 512);
    EXPECT_EQ(stream::stream_of_executable(exe), s);
    expect_stack_past_the_data_segment(exe);
  }
}

std::string link_error(const std::vector<std::uint8_t>& s) {
  try {
    stream::link_executable(s);
  } catch (const stream::ExecutableError& e) {
    return e.what();
  }
  return "no error";
}

TEST(Executable, RejectsStreamsThatBreakTheRules) {
  std::vector<std::uint8_t> with_mark = {'a', 'b', 'c', 0x24, 'd', 0x24};
  EXPECT_NE(link_error(with_mark).find("24h at offset 3"), std::string::npos) << link_error(with_mark);
  std::vector<std::uint8_t> too_long(stream::kMaxStreamBytes + 10, 'x');
  EXPECT_NE(link_error(too_long).find("10 over"), std::string::npos) << link_error(too_long);
}

TEST(Executable, StreamOfRejectsOtherFiles) {
  auto good = stream::link_executable(fixture_stream());
  auto tampered_code = good;
  tampered_code[40] ^= 1;
  auto wrong_size = good;
  wrong_size.push_back('x');
  auto no_mark = good;
  no_mark[good.size() - 1] = 'x';
  auto less_memory = good;
  less_memory[10] ^= 1;  // the minimum allocation
  auto truncated = std::vector<std::uint8_t>(good.begin(), good.begin() + 20);
  for (const auto& exe : {tampered_code, wrong_size, no_mark, less_memory, truncated}) {
    EXPECT_THROW(stream::stream_of_executable(exe), stream::ExecutableError);
  }
}

}  // namespace
