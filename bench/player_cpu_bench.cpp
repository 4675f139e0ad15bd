// The player's processor use at the default speed: `ansintro play` runs on a pseudo-terminal
// of 80 x 25 for a while, then is stopped; its user and system time over the wall time is the
// share of one core it took. A run stopped at once (--stop-at 0) measures the start-up alone
// (recording the run in the harness), so the steady share of the frame loop shows apart.
//
// Usage: player_cpu_bench ANSINTRO [EXE] [SECONDS]; without EXE, a long stream of its own.
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <poll.h>

#include "stream/executable.h"

namespace {

struct Usage {
  double wall = 0, cpu = 0;
  std::size_t bytes = 0;  // what the player sent to the terminal
};

// Runs `ansintro play EXE extra...` on a new pty; SIGTERM after `seconds` if still running.
Usage run_on_pty(const std::string& ansintro, const std::string& exe, std::vector<std::string> extra, double seconds) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) {
    std::perror("forkpty");
    std::exit(1);
  }
  if (child == 0) {
    std::vector<std::string> args = {ansintro, "play", exe, "--colors", "truecolor"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(ansintro.c_str(), argv.data());
    _exit(127);
  }
  Usage usage;
  bool terminated = false;
  char buffer[65536];
  for (;;) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!terminated && elapsed >= seconds) {
      kill(child, SIGTERM);
      terminated = true;
    }
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, 20) > 0) {
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;  // the child has closed the terminal
      usage.bytes += static_cast<std::size_t>(n);
    }
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      rusage r{};
      getrusage(RUSAGE_CHILDREN, &r);
      usage.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      usage.cpu = static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
                  static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
      close(master);
      return usage;
    }
  }
  int status = 0;
  rusage r{};
  wait4(child, &status, 0, &r);
  usage.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  usage.cpu = static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
              static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
  close(master);
  return usage;
}

// About 60 KB of coloured cell writes all over the screen: the console never rests.
std::string busy_exe_path() {
  std::string s = "\x1b[2J";
  const char* colours[] = {"\x1b[0;1;30;47m", "\x1b[0;36m", "\x1b[1;31;41m", "\x1b[0;1m", "\x1b[0;30;44m"};
  std::uint32_t state = 12345;
  while (s.size() < 60000) {
    state = state * 1103515245u + 12345u;
    s += "\x1b[" + std::to_string(1 + (state >> 16) % 22) + "B";
    s += "\x1b[" + std::to_string(1 + (state >> 8) % 70) + "C";
    s += colours[(state >> 4) % 5];
    s += static_cast<char>(0xB0 + (state >> 12) % 3);
    s += "\x1b[255D\x1b[25A";
  }
  const auto exe = stream::link_executable(std::vector<std::uint8_t>(s.begin(), s.end()));
  const std::string path = "/tmp/player_cpu_bench_" + std::to_string(getpid()) + ".exe";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(exe.data()), static_cast<std::streamsize>(exe.size()));
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s ANSINTRO [EXE] [SECONDS]\n", argv[0]);
    return 2;
  }
  const std::string ansintro = argv[1];
  const bool own = argc < 3 || std::strlen(argv[2]) == 0;
  const std::string exe = own ? busy_exe_path() : argv[2];
  const double seconds = argc > 3 ? std::stod(argv[3]) : 15.0;

  const Usage startup = run_on_pty(ansintro, exe, {"--stop-at", "0"}, 60);
  const Usage run = run_on_pty(ansintro, exe, {}, seconds);
  if (own) std::remove(exe.c_str());

  const double steady = (run.cpu - startup.cpu) / (run.wall - startup.wall);
  std::printf("player CPU at the default speed (%s, %.1f s on an 80x25 pty)\n", own ? "a 60 KB busy stream" : exe.c_str(),
              run.wall);
  std::printf("  whole run:      %6.2f%% of one core (%.3f s CPU, %zu bytes to the terminal)\n",
              100 * run.cpu / run.wall, run.cpu, run.bytes);
  std::printf("  start-up alone: %.3f s CPU in %.3f s (recording the run in the harness)\n", startup.cpu, startup.wall);
  std::printf("  frame loop:     %6.2f%% of one core\n", 100 * steady);
  std::printf("  goal: under 10%% of one core: %s\n", run.cpu / run.wall < 0.10 ? "met" : "NOT MET");
  return 0;
}
