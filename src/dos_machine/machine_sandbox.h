#pragma once
// What the DOS machine's own process may reach on the host, and the environment it starts
// with. Secure mode keeps the emulated programs from mounting host directories; these
// rules hold even for a program that gets out of the emulator.
#include <string>
#include <vector>

#include "dos_machine/dos_machine_drives.h"
#include "dos_machine/machine_settings.h"
#include "platform/landlock.h"

// Its file rules: read (and run programs) below the system's program and library
// directories, /etc and the machine program's own directory; read and write only its
// private directory, the mounted drives and the null device. With a display, also what X11,
// Wayland and sound need: the X11 socket directory and authority file, XDG_RUNTIME_DIR,
// shared memory, the graphics, sound and input devices, /proc and /sys.
FileAccessRules machine_file_access(const std::string& private_dir, const MachineDrives& drives,
                                    const std::string& machine_program,
                                    const DosMachineSettings& settings);

// Its environment: mvcommand's start-up environment with HOME in the private directory,
// so that the machine never reads or writes the user's own configuration (XAUTHORITY
// still names the user's authority file), and SDL's dummy drivers without a display.
std::vector<std::string> machine_environment(const std::string& private_dir,
                                             const DosMachineSettings& settings);
