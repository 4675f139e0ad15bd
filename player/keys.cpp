#include "player/keys.h"

#include "console/parser.h"

namespace player {
namespace {

constexpr char kEsc = static_cast<char>(console::kEsc);

Key key_of_char(char c) {
  switch (c) {
    case 'q':
    case 'Q': return Key::quit;
    case ' ': return Key::pause;
    case '\r':
    case '\n': return Key::end;
    case '+': return Key::faster;
    case '-': return Key::slower;
    case '?': return Key::help;
    default: return Key::other;
  }
}

// A whole CSI (ESC [ params final) or SS3 (ESC O final) sequence.
Key key_of_sequence(std::string_view seq) {
  const char final = seq.back();
  if (seq[1] == 'O') {
    switch (final) {
      case 'C': return Key::forward;
      case 'D': return Key::back;
      case 'F': return Key::end;
      case 'M': return Key::end;  // Enter on the keypad in application mode
      default: return Key::other;
    }
  }
  const std::string_view params = seq.substr(2, seq.size() - 3);
  switch (final) {
    case 'C': return Key::forward;  // with or without modifiers (ESC [ 1 ; 5 C)
    case 'D': return Key::back;
    case 'F': return Key::end;
    case '~': {
      const std::string_view first = params.substr(0, params.find(';'));
      return first == "4" || first == "8" ? Key::end : Key::other;  // End in vt220 and rxvt styles
    }
    default: return Key::other;
  }
}

}  // namespace

void read_keys(KeyReader& reader, std::string_view bytes, std::vector<Key>& keys) {
  for (const char c : bytes) {
    std::string& seq = reader.pending;
    if (seq.empty()) {
      if (c == kEsc) {
        seq += c;
      } else {
        keys.push_back(key_of_char(c));
      }
      continue;
    }
    if (seq.size() == 1) {
      if (c == '[' || c == 'O') {
        seq += c;
        continue;
      }
      // The Escape key alone, then a key of its own.
      seq.clear();
      keys.push_back(Key::other);
      if (c == kEsc) {
        seq += c;
      } else {
        keys.push_back(key_of_char(c));
      }
      continue;
    }
    seq += c;
    const bool ss3 = seq[1] == 'O';
    const bool final = ss3 || (c >= 0x40 && c <= 0x7E);
    if (final) {
      keys.push_back(key_of_sequence(seq));
      seq.clear();
    } else if (seq.size() > 32) {
      seq.clear();  // no key sends this much; drop it rather than grow
    }
  }
}

}  // namespace player
