// The signals whose default action ends the process: the one list that both the output files'
// cleanup (cli/output_file) and the terminal player's restore (player/terminal) catch, so that
// no way of being ended leaves a temporary file behind or a terminal in raw mode.
#pragma once

#include <signal.h>

#include <vector>

namespace io {

// Every ending signal a user, a timer or the system may send, the real-time ones included.
// Faults (SIGSEGV, SIGFPE and the like) and SIGABRT are not in it: they come from the process
// itself and are handled, where at all, on their own. Read it outside signal handlers: it is
// formed on first use (SIGRTMIN and SIGRTMAX are known only at run time).
const std::vector<int>& ending_signals();

// The same signals as a set, for a handler's mask or sigprocmask.
sigset_t ending_signal_set();

}  // namespace io
