#pragma once
// Drives. Each letter stands for a host directory (MORVIDE_DRIVES="C=/srv/dos;D=/cd"; C:
// and Z: are "/" unless mapped) and keeps its own current directory for the life of the
// process. The process's working directory follows the current drive's.
#include <optional>
#include <string>
#include <vector>

// Reads MORVIDE_DRIVES, then takes the current drive from the working directory (the
// drive whose root holds it most narrowly, or MORVIDE_DRIVE when that drive holds it).
// Every other service calls it on first use; calling it again re-reads the environment.
void initialize_drives();

// The drive a letter names, either case (0 for A), or -1 when it is no letter A to Z.
int drive_of_letter(char letter);

// The upper-case letter of drive `drive` (0 for A), as a text.
std::string drive_letter(int drive);

// The host root of drive `drive` (0 for A), or nothing for an invalid drive.
std::optional<std::string> drive_root(int drive);

// True when MORVIDE_DRIVES maps the drive (C: and Z: by default are not mapped).
bool drive_is_mapped(int drive);

// The current drive's number, 0 for A.
int current_drive();

// Makes `drive` current and moves the process to that drive's current directory (its
// root when that directory is gone). False for an invalid drive, or one whose root cannot
// be entered (nothing changes).
bool set_current_drive(int drive);

// The current directory of `drive` (the current drive when -1): '\' separated, without
// drive letter and without leading '\', empty at the root.
std::string current_directory(int drive = -1);

// The same directory with its drive in front: "C:\GAMES", "C:\" at the root.
std::string full_current_directory(int drive = -1);

// The same directory as its components, names as found on disk.
std::vector<std::string> current_directory_components(int drive = -1);

// Makes `components` (names as found on disk) the current directory of the valid drive
// `drive`, moving the process there when it is the current drive. False when that move
// failed (nothing changes).
bool set_drive_directory(int drive, const std::vector<std::string>& components);

// Makes the drive whose root holds the existing host directory `host_path` most narrowly
// current, with that directory as its current one. False when no drive holds it or it
// cannot be entered (nothing changes).
bool enter_host_directory(const std::string& host_path);

// The drive that a command line of a drive alone ("C:", any case, blanks around it
// allowed) names, or -1.
int drive_alone(const std::string& line);
