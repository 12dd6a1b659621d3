#pragma once
// What the DOS machine sees of the host: the current directory as the root of a drive of its
// own, the drives MORVIDE_DRIVES maps, the program's own directory when no other drive holds
// it, and a drive for the launcher. Host files below them have machine paths ("C:\GAME.EXE").
#include <optional>
#include <string>
#include <vector>

struct MachineDrive {
  int drive = -1;   // 0 for A
  std::string root; // the real host path of its root
};

struct MachineDrives {
  std::vector<MachineDrive> mounted; // the current directory's drive first
  int launcher_drive = -1;
};

// The drives for running the program at `program_path` (a real host path) from the
// current directory. False when the current directory cannot be found or no letter is left.
bool plan_machine_drives(const std::string& program_path, MachineDrives& drives);

// The machine path of a real host path below a mounted drive (the narrowest one), or nothing
// when none holds it or one of its names is no DOS name the machine can reach.
std::optional<std::string> machine_path(const MachineDrives& drives, const std::string& real_path);

// The argument text as the program's command tail: each word (blanks and tabs separate,
// double quotes group and are kept) that names an existing file or directory by a drive, a
// root or a way out of the current directory, below a mounted drive, becomes its machine
// path; everything else stays as written.
std::string machine_command_tail(const MachineDrives& drives, const std::string& argument);
