#include "player/terminal.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "console/console.h"
#include "io/ascii_case.h"
#include "io/ending_signals.h"
#include "pc/text_mode.h"
#include "player/painter.h"

namespace player {
namespace {

// Set by the handlers, read by the frame loop: the only thing most handlers may safely do.
volatile std::sig_atomic_t g_signal = 0;
volatile std::sig_atomic_t g_suspend = 0;
volatile std::sig_atomic_t g_resize = 0;

// What the fault handler needs to give the terminal back on its own.
int g_output_fd = -1;
int g_input_fd = -1;
bool g_input_is_terminal = false;
termios g_saved{};

// The ending signals (io/ending_signals.h), sent from outside or by a timer, end the session
// through the frame loop, which puts the cursor below the picture.

// Faults (and abort) cannot wait for the loop: returning would run the faulting instruction
// again, and abort() ends the process once its handler returns.
constexpr int kFaultSignals[] = {SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};

struct sigaction g_previous[NSIG];
bool g_caught[NSIG];

extern "C" void note_signal(int number) { g_signal = number; }
extern "C" void note_suspend(int) { g_suspend = 1; }
extern "C" void note_resize(int) { g_resize = 1; }

// Only async-signal-safe calls: the restore sequence, the saved terminal settings, then the
// signal again under its previous action, which takes it when this handler returns.
extern "C" void restore_and_end(int number) {
  if (::write(g_output_fd, kRestoreSequence.data(), kRestoreSequence.size()) < 0) {
    // Nothing more can be done for a terminal that is gone.
  }
  if (g_input_is_terminal) tcsetattr(g_input_fd, TCSANOW, &g_saved);
  sigaction(number, &g_previous[number], nullptr);
  g_caught[number] = false;
  raise(number);
}

void install(int number, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a signal wakes the frame loop's sleep at once
  sigaction(number, &action, previous);
}

// Catches `number` unless it was ignored when we started (nohup, a background job): so it stays.
void catch_signal(int number, void (*handler)(int)) {
  install(number, handler, &g_previous[number]);
  g_caught[number] = true;
  if (g_previous[number].sa_handler == SIG_IGN) {
    sigaction(number, &g_previous[number], nullptr);
    g_caught[number] = false;
  }
}

void release_signal(int number) {
  if (g_caught[number]) sigaction(number, &g_previous[number], nullptr);
  g_caught[number] = false;
}

template <typename Visit>
void for_each_ending_signal(Visit visit) {
  for (const int number : io::ending_signals()) visit(number, note_signal);
  for (const int number : kFaultSignals) visit(number, restore_and_end);
}

bool names_utf8(const char* value) {
  const std::string lower = io::ascii_lower(value);
  return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

}  // namespace

std::optional<TerminalSize> terminal_size(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return std::nullopt;
  return TerminalSize{size.ws_row, size.ws_col};
}

bool large_enough(const TerminalSize& size) { return size.rows >= console::kRows && size.cols >= console::kCols; }

std::string terminal_problem(int fd) {
  const char* instead =
      "use `ansintro render EXE -o intro.gif` for a picture of the run, or `-o intro.cast` for a "
      "recording that asciinema plays";
  if (!isatty(fd)) return std::string("standard output is not a terminal; ") + instead;
  const auto size = terminal_size(fd);
  if (!size) return std::string("cannot read the terminal's size; ") + instead;
  if (!large_enough(*size)) {
    return "the terminal is " + pc::size_text(size->cols, size->rows) + ", the intro needs " +
           pc::screen_size_text() + ": make the window larger, or " + instead;
  }
  return {};
}

std::string environment_problem(const char* term, const char* lc_all, const char* lc_ctype, const char* lang,
                                bool utf8_anyway) {
  const char* set_term = "set TERM to the terminal's type (for example TERM=xterm-256color)";
  if (!term || !*term) return std::string("TERM is not set, so nothing says this terminal can place the cursor: ") + set_term;
  if (std::strcmp(term, "dumb") == 0) {
    return std::string("TERM=dumb says this terminal cannot place the cursor or colour the text: run in one that "
                       "can, and ") + set_term;
  }
  if (utf8_anyway) return {};
  const char* how =
      ", and the player draws the intro's CP437 glyphs in UTF-8: set LANG=C.UTF-8 (or another UTF-8 locale "
      "the terminal uses), or pass --utf8 if this terminal shows UTF-8 anyway";
  const std::pair<const char*, const char*> locale[] = {{"LC_ALL", lc_all}, {"LC_CTYPE", lc_ctype}, {"LANG", lang}};
  for (const auto& [name, value] : locale) {
    if (!value || !*value) continue;
    if (names_utf8(value)) return {};
    return std::string("the locale ") + name + "=" + value + " is not UTF-8" + how;
  }
  return std::string("no locale is set (LC_ALL, LC_CTYPE and LANG are empty), which means ASCII") + how;
}

TerminalSession::TerminalSession(int input_fd, int output_fd) : input_fd_(input_fd), output_fd_(output_fd) {
  g_signal = 0;
  g_suspend = 0;
  g_resize = 0;
  input_is_terminal_ = isatty(input_fd_) && tcgetattr(input_fd_, &saved_) == 0;
  g_output_fd = output_fd_;
  g_input_fd = input_fd_;
  g_saved = saved_;
  g_input_is_terminal = input_is_terminal_;
  for_each_ending_signal(catch_signal);
  catch_signal(SIGTSTP, note_suspend);  // a shell without job control starts us with it ignored
  catch_signal(SIGWINCH, note_resize);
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
  for_each_ending_signal([](int number, void (*)(int)) { release_signal(number); });
  release_signal(SIGTSTP);
  release_signal(SIGWINCH);
  g_output_fd = g_input_fd = -1;
  g_input_is_terminal = false;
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

Event TerminalSession::wait_until(std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    if (g_signal != 0) return {Wake::signal};
    if (g_suspend != 0) return {Wake::suspend};
    if (!keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return {Wake::key, key};
    }
    if (g_resize != 0) {
      g_resize = 0;
      return {Wake::resize};
    }
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return {Wake::deadline};
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    const timespec timeout{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    pollfd input{input_fd_, POLLIN, 0};
    const bool watch_input = input_is_terminal_ && input_open_;
    const int ready = ppoll(&input, watch_input ? 1 : 0, &timeout, nullptr);
    if (ready > 0 && watch_input) {
      char bytes[64];
      const ssize_t n = read(input_fd_, bytes, sizeof bytes);
      if (n == 0) input_open_ = false;
      if (n > 0) {
        std::vector<Key> keys;
        read_keys(key_reader_, std::string_view(bytes, static_cast<std::size_t>(n)), keys);
        keys_.insert(keys_.end(), keys.begin(), keys.end());
      }
      if (input.revents & (POLLHUP | POLLERR)) input_open_ = false;
    }
  }
}

int TerminalSession::signal() const { return g_signal; }

}  // namespace player
