// ansintro run: runs INTRO.EXE in the 8086 harness; its standard output becomes ours.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "emu/machine.h"
#include "io/error.h"
#include "io/read_file.h"

namespace cli {
namespace {

struct Options {
  std::string exe_path;
  std::string trace_path;
  bool stats = false;
  std::uint64_t budget = emu::kDefaultBudget;
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

int run_run(const Options& o) {
  const std::string path = o.exe_path.empty() ? default_exe_path() : o.exe_path;
  File trace;
  emu::Hooks hooks;
  hooks.on_output = [](std::span<const std::uint8_t> bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  };
  if (!o.trace_path.empty()) {
    hooks.on_port = [&trace](const emu::PortAccess& a) {
      std::fprintf(trace.get(), "%llu %s %04X %02X\n", static_cast<unsigned long long>(a.instruction),
                   a.write ? "out" : "in", a.port, a.value);
    };
    hooks.on_interrupt = [&trace](const emu::Interrupt& i) {
      std::fprintf(trace.get(), "%llu int %02X AX=%04X BX=%04X CX=%04X DX=%04X DS=%04X ES=%04X CS:IP=%04X:%04X\n",
                   static_cast<unsigned long long>(i.instruction), i.number, i.ax, i.bx, i.cx, i.dx,
                   i.ds, i.es, i.cs, i.ip);
    };
  }
  emu::Machine machine(std::move(hooks));
  machine.load(io::read_file(path), path);
  // Opened only once the program has loaded, so that a file that cannot be run leaves no trace.
  if (!o.trace_path.empty()) {
    trace.reset(std::fopen(o.trace_path.c_str(), "w"));
    if (!trace) throw io::file_problem(o.trace_path, std::string("cannot write the trace: ") + std::strerror(errno));
  }
  machine.set_budget(o.budget);
  emu::State state = machine.run();
  std::fflush(stdout);
  if (o.stats) {
    std::cerr << "instructions executed: " << machine.instructions() << '\n'
              << "port accesses: " << machine.port_accesses() << '\n'
              << "bytes written: " << machine.bytes_written() << '\n';
  }
  if (state == emu::State::stopped) throw io::Error(kExitStopped, {path}, "stopped: " + machine.stop_message());
  return machine.exit_code();
}

}  // namespace

void add_run_command(CLI::App& app, int& exit_code) {
  auto options = std::make_shared<Options>();
  auto* cmd = app.add_subcommand("run", "Run INTRO.EXE in the 8086 harness; its output goes to stdout");
  cmd->add_option("EXE", options->exe_path, "The executable (default: INTRO.EXE beside ansintro)");
  cmd->add_option("--trace", options->trace_path,
                  "Write every port access and interrupt to FILE, one line each: the number of "
                  "instructions executed before it, then \"in\"/\"out\" PORT VALUE or \"int\" "
                  "NUMBER and the registers (hexadecimal)");
  cmd->add_flag("--stats", options->stats,
                "Print instructions executed, port accesses and bytes written to stderr");
  cmd->add_option("--budget", options->budget,
                  "Stop the program as a runaway after this many instructions")
      ->check(CLI::NonNegativeNumber)  // CLI11 would read -1 as the largest count
      ->capture_default_str();
  cmd->footer(
      "Exit codes: the program's return code when it terminates; 2 the file cannot be read or "
      "is not a valid MZ executable; 3 the harness stopped the program (an unserved interrupt "
      "or port, a CPU fault, HLT, an instruction the 8086 lacks, or the instruction budget ran "
      "out), with the reason and CS:IP on stderr.");
  cmd->callback([options, &exit_code] { exit_code = run_run(*options); });
}

}  // namespace cli
