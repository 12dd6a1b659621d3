#pragma once
// DOS paths on the host: drives, '\' and '/' as separators (a '\' that is the second byte
// of a Shift-JIS character does not separate, in texts that are not valid UTF-8), ASCII
// case ignored in lookup, and the devices NUL and CON.
#include <string>
#include <vector>

enum class DosDevice { none, null_device, console };

struct HostPath {
  bool valid = false; // false: the path names an invalid drive
  std::string path;   // the host path ("/dev/null" for NUL)
  DosDevice device = DosDevice::none;
};

bool is_valid_utf8(const std::string& text);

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

// Translates a DOS path into a host path. Each component is looked up as written, then
// without regard to ASCII case (first match in byte order); one that matches nothing is
// kept as written. The last component NUL or CON (any case, any extension) is a device.
HostPath translate_path(const std::string& dos_path);

// The same path as a file on the host, never a device: a last component NUL or CON is a
// name like any other. For the files that are data (an archive, a DEF file, a listing),
// so that an archive named CON.LZH is read, not the console.
HostPath translate_file_path(const std::string& dos_path);

// The full DOS name of a path, as TRUENAME shows it: "C:\WORK\A.TXT" (names as found on
// disk, "." and ".." resolved); a host path ('/' first) is shown as its host path. Empty
// for an invalid drive.
std::string full_dos_path(const std::string& dos_path);
