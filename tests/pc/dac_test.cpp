// The VGA DAC model behind ports 3C7h, 3C8h and 3C9h.
#include <gtest/gtest.h>

#include "pc/dac.h"

namespace {

using Rgb = std::array<std::uint8_t, 3>;

TEST(Dac, DefaultIsTheEgaTableInTheFirst64Entries) {
  pc::Dac d = pc::default_dac();
  // Entries the text attribute palette points at, and one of each bit.
  EXPECT_EQ(d.entries[0], (Rgb{0, 0, 0}));
  EXPECT_EQ(d.entries[1], (Rgb{0, 0, 42}));
  EXPECT_EQ(d.entries[2], (Rgb{0, 42, 0}));
  EXPECT_EQ(d.entries[4], (Rgb{42, 0, 0}));
  EXPECT_EQ(d.entries[7], (Rgb{42, 42, 42}));
  EXPECT_EQ(d.entries[20], (Rgb{42, 21, 0}));  // brown
  EXPECT_EQ(d.entries[56], (Rgb{21, 21, 21}));
  EXPECT_EQ(d.entries[57], (Rgb{21, 21, 63}));
  EXPECT_EQ(d.entries[62], (Rgb{63, 63, 21}));
  EXPECT_EQ(d.entries[63], (Rgb{63, 63, 63}));
  for (const auto& e : d.entries) {
    for (auto c : e) EXPECT_LE(c, 63);
  }
  EXPECT_FALSE(d.eight_bit);
}

TEST(Dac, ReadsAdvanceThroughComponentsAndEntries) {
  pc::Dac d;
  d.entries[254] = {1, 2, 3};
  d.entries[255] = {4, 5, 6};
  d.entries[0] = {7, 8, 9};
  pc::dac_set_read_index(d, 254);
  std::vector<int> got;
  for (int i = 0; i < 9; ++i) got.push_back(pc::dac_read_data(d));
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));  // wraps from 255 to 0
  EXPECT_EQ(pc::dac_state(d), 3);
  // A new index restarts at red.
  pc::dac_read_data(d);
  pc::dac_set_read_index(d, 255);
  EXPECT_EQ(pc::dac_read_data(d), 4);
}

TEST(Dac, WritesStoreTheEntryWhenBlueArrives) {
  pc::Dac d;
  pc::dac_set_write_index(d, 10);
  EXPECT_EQ(pc::dac_write_data(d, 0x3F), -1);
  EXPECT_EQ(pc::dac_write_data(d, 0x7F), -1);  // 6-bit DAC keeps the low 6 bits
  EXPECT_EQ(d.entries[10], (Rgb{0, 0, 0}));      // latched, not stored yet
  EXPECT_EQ(pc::dac_write_data(d, 0x01), 10);
  EXPECT_EQ(d.entries[10], (Rgb{63, 63, 1}));
  EXPECT_EQ(pc::dac_write_data(d, 5), -1);  // auto-advance to entry 11
  pc::dac_write_data(d, 6);
  EXPECT_EQ(pc::dac_write_data(d, 7), 11);
  EXPECT_EQ(d.entries[11], (Rgb{5, 6, 7}));
  EXPECT_EQ(d.write_index, 12);
  EXPECT_EQ(pc::dac_state(d), 0);
}

TEST(Dac, EightBitModeKeepsWholeBytes) {
  pc::Dac d;
  d.eight_bit = true;
  pc::dac_set_write_index(d, 3);
  for (int v : {200, 100, 255}) pc::dac_write_data(d, static_cast<std::uint8_t>(v));
  pc::dac_set_read_index(d, 3);
  EXPECT_EQ(pc::dac_read_data(d), 200);
  EXPECT_EQ(pc::dac_read_data(d), 100);
  EXPECT_EQ(pc::dac_read_data(d), 255);
}

}  // namespace
