#pragma once
// What the DOS machine takes from mvcommand's start-up environment, read once when it
// starts. A batch file's SET changes none of it: it cannot lift the time-out by naming a
// display, pick another machine, move the machine's private directory or hand the machine
// variables of its own.
#include <optional>
#include <string>
#include <vector>

struct DosMachineSettings {
  std::string machine;                  // MORVIDE_DOS as it was ("none": turned off)
  std::vector<std::string> search_path; // PATH's directories, where "dosbox" is looked for
  bool headless = true;                 // neither DISPLAY nor WAYLAND_DISPLAY was set
  std::string time_out;                 // MORVIDE_DOS_TIMEOUT as written
  std::string cycles;                   // MORVIDE_DOS_CYCLES as written
  std::string temporary_base;           // TMPDIR, else /tmp: where private directories go
  std::vector<std::string> environment; // every "NAME=value", for the machine's own process
};

DosMachineSettings startup_dos_machine_settings();

// The time-out in seconds (0: none): MORVIDE_DOS_TIMEOUT, else 60 without a display (nobody
// can press the key a waiting program wants) and none with one. Nothing for a value that is
// no number of seconds.
std::optional<int> machine_time_out(const DosMachineSettings& settings);

// The machine's "cycles" setting: MORVIDE_DOS_CYCLES ("max", "auto", or "fixed N" for a
// number N from 100 to 1000000), else "max" without a display and the machine's own
// default (empty) with one: period-correct speed for the games a user watches. Nothing for
// any other value, which is never written into the configuration.
std::optional<std::string> machine_cycles(const DosMachineSettings& settings);
