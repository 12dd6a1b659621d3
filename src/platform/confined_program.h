#pragma once
// Programs that run confined and die with this process. Each starts in a process group of
// its own, so that the terminal's Ctrl-C reaches this process, which decides what ends; the
// kernel kills it when this process ends, however that happens (even by SIGKILL); and it
// restricts itself before it becomes the program (Landlock file rules, the network
// filter), so that nothing the program does can reach further than those allow.
#include <optional>
#include <string>
#include <vector>

#include "platform/landlock.h"

struct ConfinedStart {
  std::string host_path;                // the program to start
  std::vector<std::string> arguments;   // argv, the program-name argument first
  std::vector<std::string> environment; // its whole environment, "NAME=value" entries
  std::string working_directory;
  std::string output_log; // standard output and error into this new file; input from the
                          // null device
  FileAccessRules file_access;
  int landlock_abi = 0; // the kernel's Landlock version; 0: no file rules (it has none)
};

// A started program. When the handle goes, the program and its process group are killed
// and waited for, unless it was seen to end.
struct ConfinedProgram {
  int pid = -1;
  ConfinedProgram() = default;
  ConfinedProgram(const ConfinedProgram&) = delete;
  ConfinedProgram& operator=(const ConfinedProgram&) = delete;
  ~ConfinedProgram();
};

// Starts the program. Empty when it started; else what failed ("the network filter was
// refused: ...").
std::string start_confined_program(const ConfinedStart& start, ConfinedProgram& program);

// Its exit code (128 + the signal number when a signal ended it) once it has ended; nothing
// while it runs. What it left running in its process group is killed then.
std::optional<int> confined_program_status(ConfinedProgram& program);

// Stops the program and its process group for a while (SIGSTOP), or lets it go on
// (SIGCONT): a writer that runs ahead of its reader waits for it.
void pause_confined_program(const ConfinedProgram& program, bool paused);

// Asks the program to end (SIGTERM), so that it can write out what it holds.
void ask_confined_program_to_end(const ConfinedProgram& program);

// Kills it and its process group at once and waits for it.
void kill_confined_program(ConfinedProgram& program);
