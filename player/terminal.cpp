#include "player/terminal.h"

#include <cerrno>
#include <csignal>
#include <ctime>

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "console/console.h"
#include "player/painter.h"

namespace player {
namespace {

// Set by the handler, read by the frame loop: the only thing a handler may safely do.
volatile std::sig_atomic_t g_signal = 0;
volatile std::sig_atomic_t g_suspend = 0;

extern "C" void note_signal(int number) { g_signal = number; }
extern "C" void note_suspend(int) { g_suspend = 1; }

constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction g_previous[std::size(kHandledSignals)];
struct sigaction g_previous_suspend;

void install(int number, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a signal wakes the frame loop's sleep at once
  sigaction(number, &action, previous);
}

}  // namespace

std::optional<TerminalSize> terminal_size(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return std::nullopt;
  return TerminalSize{size.ws_row, size.ws_col};
}

std::string terminal_problem(int fd) {
  const char* instead =
      "use `ansintro render EXE -o intro.gif` for a picture of the run, or `-o intro.cast` for a "
      "recording that asciinema plays";
  if (!isatty(fd)) return std::string("standard output is not a terminal; ") + instead;
  const auto size = terminal_size(fd);
  if (!size) return std::string("cannot read the terminal's size; ") + instead;
  if (size->rows < console::kRows || size->cols < console::kCols) {
    return "the terminal is " + std::to_string(size->cols) + "x" + std::to_string(size->rows) +
           ", the intro needs 80x25: make the window larger, or " + instead;
  }
  return {};
}

TerminalSession::TerminalSession(int input_fd, int output_fd) : input_fd_(input_fd), output_fd_(output_fd) {
  g_signal = 0;
  g_suspend = 0;
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) install(kHandledSignals[i], note_signal, &g_previous[i]);
  install(SIGTSTP, note_suspend, &g_previous_suspend);
  // A shell without job control starts us with Ctrl-Z ignored; so it stays.
  if (g_previous_suspend.sa_handler == SIG_IGN) sigaction(SIGTSTP, &g_previous_suspend, nullptr);
  input_is_terminal_ = isatty(input_fd_) && tcgetattr(input_fd_, &saved_) == 0;
  take_input();
}

void TerminalSession::take_input() {
  if (!input_is_terminal_) return;
  termios raw = saved_;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));  // ISIG stays: Ctrl-C still raises SIGINT
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(input_fd_, TCSANOW, &raw);
}

void TerminalSession::suspend() {
  g_suspend = 0;
  write(kRestoreSequence);
  if (input_is_terminal_) tcsetattr(input_fd_, TCSADRAIN, &saved_);
  // Stop as the default action would; execution goes on here when the shell continues us.
  ::signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  install(SIGTSTP, note_suspend, nullptr);
  take_input();
}

TerminalSession::~TerminalSession() { restore(); }

void TerminalSession::restore() {
  if (restored_) return;
  restored_ = true;
  write(kRestoreSequence);
  if (input_is_terminal_) tcsetattr(input_fd_, TCSADRAIN, &saved_);
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) sigaction(kHandledSignals[i], &g_previous[i], nullptr);
  sigaction(SIGTSTP, &g_previous_suspend, nullptr);
}

void TerminalSession::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(output_fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the terminal is gone; nothing more can be shown
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

Wake TerminalSession::wait_until(std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    if (g_signal != 0) return Wake::signal;
    if (g_suspend != 0) return Wake::suspend;
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return Wake::deadline;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    const timespec timeout{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    pollfd input{input_fd_, POLLIN, 0};
    const bool watch_input = input_is_terminal_ && input_open_;
    const int ready = ppoll(&input, watch_input ? 1 : 0, &timeout, nullptr);
    if (ready > 0 && watch_input) {
      char keys[64];
      const ssize_t n = read(input_fd_, keys, sizeof keys);
      if (n == 0) input_open_ = false;
      for (ssize_t i = 0; i < n; ++i) {
        if (keys[i] == 'q' || keys[i] == 'Q') return Wake::quit;
      }
      if (input.revents & (POLLHUP | POLLERR)) input_open_ = false;
    }
  }
}

int TerminalSession::signal() const { return g_signal; }

}  // namespace player
