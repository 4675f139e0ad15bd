// A small model of a colour terminal for the player's tests. It understands exactly the
// bytes the player is allowed to send (CUP, SGR colours and reset, ED 2, EL 2, cursor
// show/hide, UTF-8 text, and the CR LF that takes the cursor below what it drew) and records anything else as a foreign sequence, so a test can both replay the
// player's output and prove that nothing more got through.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/vga_palette.h"

namespace player_test {

struct TermCell {
  char32_t ch = U' ';
  std::string fg = "default", bg = "default";  // "rgb:RRGGBB", "idx:N" or "default"
  bool operator==(const TermCell&) const = default;
};

struct TerminalModel {
  // The 25 rows of the screen and the line below it, where the player puts an art file's caption.
  static constexpr int kRows = 26;
  std::array<std::array<TermCell, 80>, kRows> cells{};
  int row = 1, col = 1;
  bool pending_wrap = false;
  bool cursor_visible = true;
  std::string fg = "default", bg = "default";
  std::vector<std::string> foreign;  // every sequence or byte the model does not allow

  void feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        i = csi(bytes, i);
      } else if (b == '\r') {
        col = 1;
        pending_wrap = false;
        ++i;
      } else if (b == '\n') {
        if (row < kRows) {
          ++row;
        } else {
          std::move(cells.begin() + 1, cells.end(), cells.begin());
          cells.back().fill(TermCell{U' ', fg, bg});
        }
        pending_wrap = false;
        ++i;
      } else if (b < 0x20 || b == 0x7F) {
        foreign.push_back("control " + std::to_string(b));
        ++i;
      } else {
        i = text(bytes, i);
      }
    }
  }

 private:
  static std::string rgb(int r, int g, int b) {
    char text[16];
    std::snprintf(text, sizeof text, "rgb:%02X%02X%02X", r, g, b);
    return text;
  }

  std::size_t text(std::string_view bytes, std::size_t i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (b >= 0x80 && b < 0xC0) {
      foreign.push_back("stray UTF-8 byte");
      return i + 1;
    }
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= bytes.size()) {
        foreign.push_back("cut UTF-8 sequence");
        return bytes.size();
      }
      c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    }
    if (c >= 0x80 && c < 0xA0) foreign.push_back("C1 control");
    if (pending_wrap) {
      pending_wrap = false;
      col = 1;
      if (row < 25) ++row;
    }
    cells[row - 1][col - 1] = {c, fg, bg};
    if (col < 80) {
      ++col;
    } else {
      pending_wrap = true;  // the wrap is deferred until the next character, as on a VT100
    }
    return i + 1 + extra;
  }

  std::size_t csi(std::string_view bytes, std::size_t i) {
    if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
      foreign.push_back("ESC not followed by [");
      return i + 1;
    }
    std::size_t j = i + 2;
    std::string params;
    while (j < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';' || bytes[j] == '?')) {
      params += bytes[j++];
    }
    if (j >= bytes.size()) {
      foreign.push_back("cut CSI");
      return j;
    }
    const char final = bytes[j];
    std::vector<int> n;
    if (params.find('?') == std::string::npos) {
      std::size_t start = 0;
      for (;;) {
        const std::size_t semi = params.find(';', start);
        const std::string part = params.substr(start, semi - start);
        n.push_back(part.empty() ? 0 : std::stoi(part));
        if (semi == std::string::npos) break;
        start = semi + 1;
      }
    }
    if (final == 'H' && params.find('?') == std::string::npos) {
      row = n.size() > 0 && n[0] > 0 ? n[0] : 1;
      col = n.size() > 1 && n[1] > 0 ? n[1] : 1;
      if (row > kRows || col > 80) foreign.push_back("CUP beyond the terminal");
      row = std::min(row, kRows);
      col = std::min(col, 80);
      pending_wrap = false;
    } else if (final == 'J' && params == "2") {
      for (auto& r : cells) r.fill(TermCell{U' ', fg, bg});
    } else if (final == 'K' && params == "2") {
      cells[row - 1].fill(TermCell{U' ', fg, bg});
    } else if ((final == 'l' || final == 'h') && params == "?25") {
      cursor_visible = final == 'h';
    } else if (final == 'm' && params.find('?') == std::string::npos) {
      sgr(n);
    } else {
      foreign.push_back("CSI " + params + final);
    }
    return j + 1;
  }

  void sgr(const std::vector<int>& n) {
    for (std::size_t k = 0; k < n.size(); ++k) {
      const int p = n[k];
      if (p == 0) {
        fg = bg = "default";
      } else if (p == 39 || p == 49) {
        (p == 39 ? fg : bg) = "default";
      } else if ((p == 38 || p == 48) && k + 4 < n.size() && n[k + 1] == 2) {
        (p == 38 ? fg : bg) = rgb(n[k + 2], n[k + 3], n[k + 4]);
        k += 4;
      } else if ((p == 38 || p == 48) && k + 2 < n.size() && n[k + 1] == 5) {
        (p == 38 ? fg : bg) = "idx:" + std::to_string(n[k + 2]);
        k += 2;
      } else if (p >= 30 && p <= 37) {
        fg = "ansi:" + std::to_string(p - 30);
      } else if (p >= 90 && p <= 97) {
        fg = "ansi:" + std::to_string(p - 90 + 8);
      } else if (p >= 40 && p <= 47) {
        bg = "ansi:" + std::to_string(p - 40);
      } else if (p >= 100 && p <= 107) {
        bg = "ansi:" + std::to_string(p - 100 + 8);
      } else {
        foreign.push_back("SGR " + std::to_string(p));
      }
    }
  }
};

// How the model names a 24-bit colour the player sent.
inline std::string rgb_name(pc::Rgb c) {
  char text[16];
  std::snprintf(text, sizeof text, "rgb:%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

}  // namespace player_test
