// ansintro run: runs INTRO.EXE in the 8086 harness; its standard output becomes ours.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/flag_values.h"
#include "cli/output_file.h"
#include "cli/report.h"
#include "cli/standard_output.h"
#include "emu/machine.h"
#include "io/error.h"
#include "io/read_file.h"

namespace cli {
namespace {

struct Options {
  // Left empty, this makes run_run fall back to default_exe_path().
  std::string exe_path;
  std::optional<std::string> trace_path;
  bool stats = false;
  bool raw = false;
  bool no_output_limit = false;
  std::uint64_t budget = emu::kDefaultBudget;
};

// A whole number of instructions. CLI11 would read -1 as the largest count, and its own
// range check says the range with every digit of the largest double.
ValueRule instruction_count() {
  // An empty result accepts the text; anything else is the message for the user.
  return {[](const std::string& flag, const std::string& text) -> std::string {
            std::uint64_t count = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
            // Both tests are needed. "12x" parses as 12 but stops before the x, so the end test
            // refuses it; "-1" and 18446744073709551616 (one too many for 64 bits) give an error
            // code. 0 is accepted.
            if (error == std::errc() && end == text.data() + text.size()) return {};
            return flag + ": " + text + " is not a count of instructions (a whole number from 0 to " +
                   std::to_string(~std::uint64_t{0}) + ")";
          },
          "COUNT"};
}

// The trace's lines, formed in a fixed buffer: a run makes hundreds of thousands of them.
template <typename... Args>
void trace_line(OutputFile& trace, const char* format, Args... args) {
  char line[160];
  const int n = std::snprintf(line, sizeof line, format, args...);
  // snprintf returns the length the whole text would have had, not what fitted. A result of 200 is
  // cut to the 159 characters the buffer really holds, so the view never runs past it.
  trace.write(std::string_view(line, std::min(static_cast<std::size_t>(n), sizeof line - 1)));
}

// Checks the terminal and plans the trace before the program is read, then sets up the hooks,
// loads, runs and reports. After the run the order matters: a failed write comes first, then the
// trace is committed, the counts are said, and only then is a stopped program thrown.
int run_run(const Options& o) {
  const std::string path = o.exe_path.empty() ? default_exe_path() : o.exe_path;
  if (!o.raw && ::isatty(STDOUT_FILENO) == 1) {
    throw io::command_problem(
        "standard output is a terminal, and the program's bytes would reach it as they are (a program can set "
        "its title, write its clipboard or remap keys with them); use `ansintro play` to watch the run, send the "
        "output to a file or a pipe, or give --raw to pass it to the terminal anyway");
  }
  std::optional<OutputPlan> trace_plan;
  if (o.trace_path) {
    // The EXE is given as an input and --trace as the sole output, so the plan wanted is the front
    // one.
    std::vector<OutputPlan> plans = plan_outputs({{"EXE", path}}, {{"--trace", *o.trace_path}});
    refuse_standard_output_among(plans);
    trace_plan = std::move(plans.front());
  }

  // Still null while the hooks are built: they hold it by reference and use it only once it has
  // been filled, after loading. Being declared before the machine, these variables also outlive
  // it.
  std::unique_ptr<OutputFile> trace;
  emu::Machine* machine = nullptr;
  // A write that fails inside a hook stops the run; the failure is thrown once it is over,
  // as no exception may pass through the CPU core.
  std::exception_ptr write_failure;
  const auto guarded = [&](auto&& write) {
    // Keeps the first failure: later writes are skipped, so they can neither replace it nor add
    // output after a gap.
    if (write_failure) return;
    try {
      write();
    } catch (...) {
      write_failure = std::current_exception();
      machine->stop("an output could not be written");
    }
  };
  emu::Hooks hooks;
  hooks.on_output = [&](std::span<const std::uint8_t> bytes) { guarded([&] { write_standard_output(bytes); }); };
  // Without --trace these two hooks stay unset, and only output is passed on.
  if (trace_plan) {
    hooks.on_port = [&](const emu::PortAccess& a) {
      guarded([&] {
        // A write of 0F to port 0061 after 1200 instructions reads "1200 out 0061 0F".
        trace_line(*trace, "%" PRIu64 " %s %04X %02X\n", a.instruction, a.write ? "out" : "in", a.port, a.value);
      });
    };
    hooks.on_interrupt = [&](const emu::Interrupt& i) {
      guarded([&] {
        trace_line(*trace, "%" PRIu64 " int %02X AX=%04X BX=%04X CX=%04X DX=%04X DS=%04X ES=%04X CS:IP=%04X:%04X\n",
                   i.instruction, i.number, i.ax, i.bx, i.cx, i.dx, i.ds, i.es, i.cs, i.ip);
      });
    };
  }
  emu::Machine m(std::move(hooks));
  // The hooks were moved into the machine before it had an address they could use, so guarded
  // reaches it through this pointer. It must be set before the run.
  machine = &m;
  m.load(io::read_file(path), path);
  // Opened only once the program has loaded, so that a file that cannot be run leaves no trace.
  if (trace_plan) trace = std::make_unique<OutputFile>(std::move(*trace_plan));
  m.set_budget(o.budget);
  if (o.no_output_limit) m.set_output_limit(emu::kNoOutputLimit);
  const emu::State state = m.run();
  // Goes before the state is looked at: guarded has asked the machine to stop, and the write's own
  // error must surface instead of a report of a stopped program. The trace is then not committed.
  if (write_failure) std::rethrow_exception(write_failure);
  // The trace of a program the harness stopped is kept: it shows what led there.
  if (trace) trace->commit();
  // Said before the throw below, so a program that was stopped gets its counts too.
  if (o.stats) {
    say("run", "instructions executed: " + std::to_string(m.instructions()));
    say("run", "port accesses: " + std::to_string(m.port_accesses()));
    say("run", "bytes written: " + std::to_string(m.bytes_written()));
  }
  if (state == emu::State::stopped) throw io::program_stopped(path, "stopped: " + m.stop_message());
  // Reached only when the harness did not stop the program; the value is the program's own return
  // code.
  return m.exit_code();
}

}  // namespace

void add_run_command(CLI::App& app, int& exit_code) {
  // Shared, because parsing happens after this function has returned: the callback's copy keeps
  // the options alive. exit_code is held by reference, so the caller's variable must last until
  // parsing is over.
  auto options = std::make_shared<Options>();
  auto* cmd = app.add_subcommand("run", "Run INTRO.EXE in the 8086 harness; its output goes to stdout");
  cmd->add_option("EXE", options->exe_path, "The executable (default: INTRO.EXE beside ansintro)");
  cmd->add_option("--trace", options->trace_path,
                  "Write every port access and interrupt to FILE, one line each: the number of "
                  "instructions executed before it, then \"in\"/\"out\" PORT VALUE or \"int\" "
                  "NUMBER and the registers (hexadecimal)");
  cmd->add_flag("--stats", options->stats,
                "Print instructions executed, port accesses and bytes written to stderr");
  cmd->add_flag("--raw", options->raw,
                "Write the program's bytes to standard output even when it is a terminal (by "
                "default run refuses a terminal: the bytes are the program's, not ours)");
  // The rule sees the text as typed, and the help shows the default taken from Options.
  check_value(cmd->add_option("--budget", options->budget, "Stop the program as a runaway after this many instructions (each repetition of a REP string instruction counts as one)"),
              instruction_count())
      ->capture_default_str();
  // Shifting right by 20 turns bytes into MiB: 1048576 becomes 1.
  cmd->add_flag("--no-output-limit", options->no_output_limit,
                "Let the program write more than " + std::to_string(emu::kMaxOutputBytes >> 20) +
                    " MiB (without it, the harness stops a program that does)");
  cmd->footer(
      "Standard output gets the program's bytes exactly as it writes them, to a file or a pipe; to a "
      "terminal only with --raw.\n"
      "Exit codes: the program's return code when it terminates; 2 the file cannot be read or "
      "is not a valid MZ executable, or an output cannot be written (standard output is a terminal "
      "without --raw); 3 the harness stopped the program (an unserved interrupt "
      "or port, a CPU fault, HLT, an instruction the 8086 lacks, the instruction budget ran "
      "out, or more than " + std::to_string(emu::kMaxOutputBytes >> 20) +
      " MiB written), with the reason and CS:IP on stderr.\n" + std::string(kOutputFilesHelp));
  // When run_run throws, exit_code is left as it was and the exception goes on to the caller.
  cmd->callback([options, &exit_code] { exit_code = run_run(*options); });
}

}  // namespace cli
