#include "dos_machine/machine_configuration.h"

#include "platform/drives.h"

std::string lower_letter(int drive) {
  return std::string(1, static_cast<char>('a' + drive));
}

std::string machine_configuration(const MachineDrives& drives, const MachineOptions& options) {
  std::string launcher_drive = drive_letter(drives.launcher_drive);
  std::string text = "[sdl]\nfullscreen=false\nautolock=false\n"
                     "[dosbox]\ncaptures=capture\n";
  if (options.headless || !options.cycles.empty()) {
    text += "[cpu]\n";
    if (options.headless)
      text += "core=dynamic\n";
    if (!options.cycles.empty())
      text += "cycles=" + options.cycles + "\n";
  }
  if (options.headless)
    text += "[mixer]\nnosound=true\n[midi]\nmpu401=none\nmididevice=none\n";
  text += "[serial]\nserial1=disabled\nserial2=disabled\nserial3=disabled\nserial4=disabled\n"
          "[ipx]\nipx=false\n";
  text += "[autoexec]\n";
  for (const MachineDrive& drive : drives.mounted)
    text += "mount " + drive_letter(drive.drive) + " " + lower_letter(drive.drive) + "\n";
  text += "mount " + launcher_drive + " " + lower_letter(drives.launcher_drive) + "\n";
  text += "config -securemode\n";
  text += drive_letter(drives.mounted.front().drive) + ":\n";
  text +=
      launcher_drive + ":\\" + launcher_name + " " + launcher_drive + ":\\" + request_name + "\n";
  text += "exit\n";
  return text;
}
