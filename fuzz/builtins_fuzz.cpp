// libFuzzer target: the interpreter's built-ins after the line is split. Each line of the
// input (16 at most) runs as a confined batch file's command would, without its pipes and
// redirections (command_line_fuzz reads those): IF, FOR, GOTO, CALL, COPY, REN, DEL, MD,
// RD, XCOPY, MOVE, ATTRIB, DIR, TYPE, SET and the rest act on a fresh work directory
// (fuzz_sandbox.h). They must end, and touch nothing outside their reach.
#include <cstdint>
#include <string>

#include "fuzz_sandbox.h"
#include "interpreter/command_runner.h"
#include "interpreter/command_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  enter_fuzz_sandbox();
  CommandState state;
  initialize_command_state(state);
  // No program of ours, no PATH program: only built-ins and batch files within reach.
  state.adapter_dir = fuzz_empty_directory();
  state.own_dir = fuzz_empty_directory();
  state.startup_path_dirs = {fuzz_empty_directory()};
  const std::string input(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  for (int lines = 0; lines < 16 && start <= input.size() && !state.exit_requested; ++lines) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos)
      end = input.size();
    run_simple_command(state, input.substr(start, end - start));
    start = end + 1;
  }
  if (!fuzz_sandbox_kept())
    __builtin_trap();
  return 0;
}
