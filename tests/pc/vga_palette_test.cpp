// The VGA colours a text cell shows: the DAC entries the default attribute palette selects, and
// how 6- and 8-bit DAC components become 24-bit colours.
#include <gtest/gtest.h>

#include "pc/dac.h"
#include "pc/vga_palette.h"

namespace {

TEST(VgaPalette, DefaultDacShowsTheSixteenTextColours) {
  const pc::Rgb expected[16] = {
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
  const pc::Dac dac = pc::default_dac();
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(pc::rgb_of_colour(dac, colour), expected[colour]) << "colour " << colour;
  }
}

TEST(VgaPalette, TextColoursReachTheDacThroughTheDefaultAttributePalette) {
  const int entries[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int colour = 0; colour < 16; ++colour) {
    pc::Dac dac{};
    dac.entries[static_cast<std::size_t>(entries[colour])] = {63, 42, 21};
    for (int other = 0; other < 16; ++other) {
      const pc::Rgb expected = other == colour ? pc::Rgb{255, 170, 85} : pc::Rgb{0, 0, 0};
      EXPECT_EQ(pc::rgb_of_colour(dac, other), expected) << "colour " << other << ", entry " << entries[colour];
    }
  }
}

TEST(VgaPalette, ComponentWidths) {
  pc::Dac dac{};
  dac.entries[9] = {0, 21, 63};
  EXPECT_EQ(pc::rgb_of_dac_entry(dac, 9), (pc::Rgb{0, 85, 255}));
  dac.entries[9] = {0x40 | 21, 1, 62};  // a 6-bit DAC keeps only the low six bits
  EXPECT_EQ(pc::rgb_of_dac_entry(dac, 9), (pc::Rgb{85, 4, 251}));
  dac.eight_bit = true;
  dac.entries[9] = {200, 1, 62};
  EXPECT_EQ(pc::rgb_of_dac_entry(dac, 9), (pc::Rgb{200, 1, 62}));
}

}  // namespace
