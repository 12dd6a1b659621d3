#pragma once
// DOS paths on the host: drives, '\' and '/' as separators (a '\' that is the second byte
// of a Shift-JIS character does not separate, in texts that are not valid UTF-8), ASCII
// case ignored in lookup, and the devices NUL and CON.
#include <string>
#include <vector>

enum class DosDevice { none, null_device, console };

struct HostPath {
  bool valid = false;             // false: the path names an invalid drive
  std::string path;               // the host path ("/dev/null" for NUL)
  DosDevice device = DosDevice::none;
};

bool is_valid_utf8(const std::string& text);

// True when byte `index` of `text` is the first byte of a Shift-JIS double-byte
// character, judged from the start of the text. Always false for valid UTF-8 text.
bool is_sjis_lead_at(const std::string& text, size_t index);

// True when byte `index` of `text` is '\' or '/' and not the second byte of a Shift-JIS
// double-byte character (in text that is not valid UTF-8).
bool is_separator_at(const std::string& text, size_t index);

// Splits a path into its components at its separators (empty components dropped).
std::vector<std::string> split_path_components(const std::string& text);

// Translates a DOS path into a host path. Each component is looked up as written, then
// without regard to ASCII case (first match in byte order); one that matches nothing is
// kept as written. The last component NUL or CON (any case, any extension) is a device.
HostPath translate_path(const std::string& dos_path);
