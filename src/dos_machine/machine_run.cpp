#include "dos_machine/machine_run.h"

#include <chrono>
#include <thread>

#include "dos_command/interpreter_output.h"
#include "platform/console.h"
#include "platform/interrupts.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto poll_interval = std::chrono::milliseconds(20);
constexpr auto still_running_after = std::chrono::seconds(5);
constexpr auto time_to_end = std::chrono::seconds(2);
constexpr size_t read_block = 64 * 1024;
// At most this much is read between two looks at the machine, so that a program that
// floods its output still ends at its time-out.
constexpr size_t read_per_look = 64 * read_block;
// A machine that has written this much more than was read waits (stopped) until the
// reading is down to the lower mark: the output file's room stays bounded however slowly
// our own output is taken.
constexpr uint64_t most_unread = 2 << 20;
constexpr uint64_t unread_to_go_on = 1 << 20;

// The program's output on its way to ours. Whole lines go out, so that a character is never
// cut in two where a terminal gets Shift-JIS converted; a line longer than a block goes out
// in blocks.
struct OutputPassing {
  ConfinedProgram* machine = nullptr;
  FollowedFile* file = nullptr;
  std::string pending;
  bool machine_stopped = false;
};

// Writes to our output with the machine stopped: the write may wait for as long as our
// reader likes (a pipe nobody reads yet, a terminal held with Ctrl-S), and a machine that
// ran on meanwhile would fill the disk with output nobody takes.
void write_with_machine_stopped(OutputPassing& passing, const std::string& text) {
  pause_confined_program(*passing.machine, true);
  print_text(text);
  console_flush();
  pause_confined_program(*passing.machine, passing.machine_stopped);
}

// Passes on what the program wrote: a look's worth, or with `everything` all of it. Once
// Ctrl-C or a request to end came, what is left is dropped: our output's reader may take
// nothing, and the run must still end.
void pass_output(OutputPassing& passing, bool everything) {
  if (!passing.file)
    return;
  size_t read = 0;
  while ((everything || read < read_per_look) && caught_interrupt() == 0 &&
         read_followed_bytes(*passing.file, passing.pending, read_block)) {
    read += read_block;
    size_t line_end = passing.pending.rfind('\n');
    if (line_end != std::string::npos || passing.pending.size() >= read_block) {
      size_t cut = line_end != std::string::npos ? line_end + 1 : passing.pending.size();
      write_with_machine_stopped(passing, passing.pending.substr(0, cut));
      passing.pending.erase(0, cut);
    }
  }
  if (everything && !passing.pending.empty() && caught_interrupt() == 0) {
    write_with_machine_stopped(passing, passing.pending);
    passing.pending.clear();
  }
}

// Stops the machine while its output runs ahead of our reading, and lets it go on once the
// reading has caught up. True while it is stopped.
bool hold_back(OutputPassing& passing) {
  if (!passing.file)
    return false;
  uint64_t unread = unread_bytes(*passing.file);
  bool stop = passing.machine_stopped ? unread > unread_to_go_on : unread > most_unread;
  if (stop != passing.machine_stopped)
    pause_confined_program(*passing.machine, stop);
  passing.machine_stopped = stop;
  return stop;
}

std::string still_running_text(const MachineWait& wait) {
  std::string text = shown_name(wait.name) + ": still running in the DOS machine";
  if (wait.time_out_seconds == 0)
    return text + ", with no time-out (Ctrl-C ends it)";
  return text + "; it is ended after " + std::to_string(wait.time_out_seconds) +
         " seconds (MORVIDE_DOS_TIMEOUT sets the time-out)";
}

// Asks the machine to end, gives it a moment, then kills it; the output it still writes
// is passed on.
void end_machine(ConfinedProgram& machine, OutputPassing& passing) {
  ask_confined_program_to_end(machine);
  passing.machine_stopped = false; // it goes on to take the request
  auto deadline = Clock::now() + time_to_end;
  while (!confined_program_status(machine) && Clock::now() < deadline) {
    pass_output(passing, false);
    std::this_thread::sleep_for(poll_interval);
  }
  kill_confined_program(machine);
  pass_output(passing, true);
}

} // namespace

MachineEnd wait_for_machine(ConfinedProgram& machine, const MachineWait& wait, int& exit_status) {
  OutputPassing passing{&machine, wait.output, "", false};
  Clock::time_point start = Clock::now();
  bool said_still_running = false;
  while (true) {
    std::optional<int> status = confined_program_status(machine);
    pass_output(passing, status.has_value());
    if (status) {
      exit_status = *status;
      return MachineEnd::ended;
    }
    if (caught_interrupt() != 0) {
      end_machine(machine, passing);
      return MachineEnd::interrupted;
    }
    if (pipe_signal_held_back()) {
      end_machine(machine, passing);
      return MachineEnd::output_gone;
    }
    Clock::duration running = Clock::now() - start;
    if (wait.time_out_seconds > 0 && running >= std::chrono::seconds(wait.time_out_seconds)) {
      end_machine(machine, passing);
      return MachineEnd::timed_out;
    }
    if (wait.headless && !said_still_running && running >= still_running_after) {
      print_message(still_running_text(wait));
      said_still_running = true;
    }
    if (!hold_back(passing))
      std::this_thread::sleep_for(poll_interval);
  }
}
