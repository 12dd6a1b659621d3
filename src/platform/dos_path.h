#pragma once
// How a DOS path finds its host file: the separator and Shift-JIS rules, case-blind
// lookup, the NUL and CON devices, and the table of drives that paths start from.
#include <optional>
#include <string>
#include <vector>

// ---- Paths

enum class DosDevice { none, null_device, console };

struct HostPath {
  bool valid = false; // false: the path names an invalid drive
  std::string path;   // the host path ("/dev/null" for NUL)
  DosDevice device = DosDevice::none;
};

bool is_valid_utf8(const std::string& text);

// True for a byte that can begin a Shift-JIS double-byte character (0x81-0x9F, 0xE0-0xFC).
bool is_sjis_lead_byte(unsigned char byte);

// True when byte `index` of `text` is the first byte of a Shift-JIS double-byte
// character, judged from the start of the text. Always false for valid UTF-8 text.
bool is_sjis_lead_at(const std::string& text, size_t index);

// True when byte `index` of `text` is '\' or '/' and not the second byte of a Shift-JIS
// double-byte character (in text that is not valid UTF-8).
bool is_separator_at(const std::string& text, size_t index);

// True when the interpreter would take a byte of the text as the end of a word (a blank, a
// tab, or the ',', ';' and '=' that also separate a batch file's parameters), a
// redirection or a pipe, so that the text stays one word only in double quotes.
// The second byte of a Shift-JIS character is none of these.
bool needs_interpreter_quotes(const std::string& text);

// Splits a path into its components at its separators (empty components dropped).
std::vector<std::string> split_path_components(const std::string& text);

// The index of the last separator of `text` (by the rule of is_separator_at), or npos.
size_t last_separator_index(const std::string& text);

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

// The host path of a resolved path's components below `base` ("/" or a drive's root).
std::string join_host_path(const std::string& base, const std::vector<std::string>& components);

// A host path taken as absolute, its "." and ".." components resolved by text (".." at the
// root stays there) and repeated '/' merged, without a trailing '/': "/" for the root.
std::string resolved_by_text(const std::string& host_path);

// The host path a DOS path names. A component that exists as written is taken as it is;
// otherwise the first name in byte order that equals it ignoring ASCII case; otherwise it
// stays as written (a file about to be created). A last component NUL or CON, whatever its
// case or extension, is the device.
HostPath translate_path(const std::string& dos_path);

// The same path as a file on the host, never a device: a last component NUL or CON is a
// name like any other. For the files that are data (an archive, a DEF file, a listing),
// so that an archive named CON.LZH is read, not the console.
HostPath translate_file_path(const std::string& dos_path);

// The full DOS name of a path, as TRUENAME shows it: "C:\WORK\A.TXT" (names as found on
// disk, "." and ".." resolved); a host path ('/' first) is shown as its host path. Empty
// for an invalid drive.
std::string full_dos_path(const std::string& dos_path);

// ---- Drives. Each letter stands for a host directory (MORVIDE_DRIVES="C=/srv/dos;D=/cd";
// C: and Z: are "/" unless mapped) and keeps its own current directory for the life of
// the process. The process's working directory follows the current drive's.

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

// Changes the current directory. A path with a drive changes that drive's current
// directory (and the working directory only when it is the current drive); a host path
// ('/' first) makes the drive that holds it most narrowly current. False when the
// directory does not exist.
bool change_current_directory(const std::string& dos_path);
