// The host terminal while the player owns it: input without echo or line editing (so a `q`
// arrives at once), Ctrl-C and SIGTERM turned into a flag the frame loop reads, and all of
// it undone when the session ends, whichever way it ends.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include <termios.h>

namespace player {

struct TerminalSize {
  int rows, cols;
};
std::optional<TerminalSize> terminal_size(int fd);

// Why the player cannot draw on `fd`, as a message that says what to do instead; empty when
// it is a terminal of at least 80 x 25.
std::string terminal_problem(int fd);

enum class Wake { deadline, quit, signal, suspend };

class TerminalSession {
 public:
  TerminalSession(int input_fd, int output_fd);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Writes all of `bytes`; a signal does not cut a sequence in half.
  void write(std::string_view bytes);
  // Sleeps until `deadline`, waking early for a `q` key, a signal that ends the session or
  // Ctrl-Z.
  Wake wait_until(std::chrono::steady_clock::time_point deadline);
  // For Ctrl-Z: gives the terminal back, stops the process as the shell expects, and takes
  // the terminal again once the shell continues it. The caller then draws everything anew.
  void suspend();
  // The signal that ended the session (SIGINT, SIGTERM, SIGHUP, SIGQUIT), or 0.
  int signal() const;
  // Writes the restore sequence and gives the terminal its settings back; the destructor
  // does it if nobody did.
  void restore();

 private:
  int input_fd_, output_fd_;
  bool input_is_terminal_ = false;
  bool input_open_ = true;
  bool restored_ = false;
  void take_input();
  termios saved_{};
};

}  // namespace player
