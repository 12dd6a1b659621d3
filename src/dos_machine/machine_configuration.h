#pragma once
// The DOS machine's configuration file. It holds only fixed text and our own names (each
// drive is mounted through a link named by its letter in the machine's working
// directory), so that nothing from a path, an archive or a batch file can be read into it
// as a setting or a start-up command.
#include <string>

#include "dos_machine/dos_machine_drives.h"

// What varies between runs besides the drives.
struct MachineOptions {
  bool headless = true; // no window: no sound, the fastest core
  std::string cycles;   // the "cycles" setting; empty for the machine's own default
};

// The launcher's name in its drive and the request file it is given.
inline constexpr const char* launcher_name = "MVLAUNCH.COM";
inline constexpr const char* request_name = "REQUEST";

// The configuration: every outside connection off (serial ports, and so the modem, and
// IPX), captures kept in the machine's private directory; the start-up lines mount the
// drives, switch the machine to its secure mode (no MOUNT, IMGMOUNT, BOOT or configuration
// written from inside), change to the current directory's drive, run the launcher and end.
std::string machine_configuration(const MachineDrives& drives, const MachineOptions& options);

// The lower-case letter of a drive: the name of its link in the private directory.
std::string lower_letter(int drive);
