#pragma once
// How a DOS path finds its host file: from a drive's root or its current directory,
// case-blind lookup, and the devices NUL, CON, PRN and AUX.
#include <string>
#include <vector>

// PRN and AUX (the printer and the serial port) have nothing on the host to stand for: their
// host path is the null device, so what goes to them goes nowhere.
enum class DosDevice { none, null_device, console, printer, auxiliary };

struct HostPath {
  bool valid = false; // false: the path names an invalid drive
  std::string path;   // the host path ("/dev/null" for NUL, PRN and AUX)
  DosDevice device = DosDevice::none;
};

// A DOS path resolved on the host: the drive it lies on (-1 for a host path, '/' first)
// and the directory components below that drive's root (or below '/'), "." and ".."
// resolved and each name as found on disk.
struct ResolvedPath {
  bool valid = false; // false: the path names an invalid drive
  int drive = -1;
  std::vector<std::string> components;
  DosDevice device = DosDevice::none;
};

ResolvedPath resolve_path(const std::string& dos_path);

// The host path a DOS path names. A component that exists as written is taken as it is;
// otherwise the first name in byte order that equals it ignoring ASCII case; otherwise it
// stays as written (a file about to be created). A last component NUL, CON, PRN or AUX, whatever
// its case or extension, is the device.
HostPath translate_path(const std::string& dos_path);

// The same path as a file on the host, never a device: a last component NUL, CON, PRN or AUX is a
// name like any other. For the files that are data (an archive, a DEF file, a listing),
// so that an archive named CON.LZH is read, not the console.
HostPath translate_file_path(const std::string& dos_path);

// The full DOS name of a path, as TRUENAME shows it: "C:\WORK\A.TXT" (names as found on
// disk, "." and ".." resolved); a host path ('/' first) is shown as its host path. Empty
// for an invalid drive.
std::string full_dos_path(const std::string& dos_path);

// Changes the current directory. A path with a drive changes that drive's current
// directory (and the working directory only when it is the current drive); a host path
// ('/' first) makes the drive that holds it most narrowly current. False when the
// directory does not exist.
bool change_current_directory(const std::string& dos_path);
