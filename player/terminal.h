// The host terminal while the player owns it: input without echo or line editing (so a key
// arrives at once), every signal that would end the process turned into a flag the frame loop
// reads (or, for a fault, answered at once), the window's size changes noticed, and all of it
// undone when the session ends, whichever way it ends.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include <termios.h>

#include "player/keys.h"

namespace player {

struct TerminalSize {
  int rows, cols;
};
std::optional<TerminalSize> terminal_size(int fd);
bool large_enough(const TerminalSize& size);  // at least 80 x 25

// Why the player cannot draw on `fd`, as a message that says what to do instead; empty when
// it is a terminal of at least 80 x 25.
std::string terminal_problem(int fd);

// Why the terminal the environment describes cannot show the player's sequences, as a message
// naming what to set; empty when it can. TERM must name a terminal that places the cursor
// (not "dumb", not unset), and the locale (LC_ALL, else LC_CTYPE, else LANG) must be UTF-8,
// the encoding the player draws in, unless `utf8_anyway`.
std::string environment_problem(const char* term, const char* lc_all, const char* lc_ctype, const char* lang,
                                bool utf8_anyway);

enum class Wake { deadline, key, signal, suspend, resize };

struct Event {
  Wake wake;
  Key key = Key::other;  // for Wake::key
};

class TerminalSession {
 public:
  TerminalSession(int input_fd, int output_fd);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Writes all of `bytes`; a signal does not cut a sequence in half.
  void write(std::string_view bytes);
  // Sleeps until `deadline`, waking early for a key, a signal that ends the session, Ctrl-Z
  // or a change of the window's size.
  Event wait_until(std::chrono::steady_clock::time_point deadline);
  // For Ctrl-Z: gives the terminal back, stops the process as the shell expects, and takes
  // the terminal again once the shell continues it. The caller then draws everything anew
  // (the window may have changed meanwhile).
  void suspend();
  // The signal that ended the session (SIGINT, SIGTERM, SIGALRM, ...), or 0.
  int signal() const;
  // Writes the restore sequence and gives the terminal its settings back; the destructor
  // does it if nobody did.
  void restore();

 private:
  int input_fd_, output_fd_;
  bool input_is_terminal_ = false;
  bool input_open_ = true;
  bool restored_ = false;
  KeyReader key_reader_;
  std::deque<Key> keys_;
  void take_input();
  termios saved_{};
};

}  // namespace player
