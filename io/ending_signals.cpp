#include "io/ending_signals.h"

namespace io {

const std::vector<int>& ending_signals() {
  static const std::vector<int> signals = [] {
    // SIGXFSZ comes while a file is written, when it grows past the size limit; SIGIO, SIGPWR
    // and SIGSTKFLT are rarely sent, but end the process all the same.
    std::vector<int> list = {
        SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGPIPE, SIGALRM,
        SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,
#ifdef SIGPWR
        SIGPWR,
#endif
#ifdef SIGSTKFLT
        SIGSTKFLT,
#endif
    };
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) list.push_back(number);
    return list;
  }();
  return signals;
}

sigset_t ending_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int number : ending_signals()) sigaddset(&set, number);
  return set;
}

}  // namespace io
