#include "platform/dos_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "platform/ascii_case.h"
#include "platform/host_files.h"

bool is_sjis_lead_byte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

namespace {

// Marks every byte of `text` that separates: '\' or '/', not the second byte of a
// Shift-JIS pair (pairs only count in text that is not valid UTF-8). A '/' always
// separates: no host name can hold it, so after a lead byte it is no second byte.
std::vector<bool> separator_map(const std::string& text) {
  std::vector<bool> separates(text.size(), false);
  bool pairs = !is_valid_utf8(text);
  for (size_t i = 0; i < text.size(); ++i) {
    if (pairs && is_sjis_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
        text[i + 1] != '/') {
      ++i;
      continue;
    }
    separates[i] = text[i] == '\\' || text[i] == '/';
  }
  return separates;
}

// NUL or CON, any case, any extension.
DosDevice device_named(const std::string& component) {
  std::string stem = component.substr(0, component.find('.'));
  if (equals_ignoring_case(stem, "NUL"))
    return DosDevice::null_device;
  if (equals_ignoring_case(stem, "CON"))
    return DosDevice::console;
  return DosDevice::none;
}

} // namespace

bool is_valid_utf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    size_t length;
    unsigned int value;
    if (byte < 0x80) {
      ++i;
      continue;
    } else if (byte >= 0xC2 && byte <= 0xDF) {
      length = 2;
      value = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      length = 3;
      value = byte & 0x0F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      length = 4;
      value = byte & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size())
      return false;
    for (size_t k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80)
        return false;
      value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
    if ((length == 3 && value < 0x800) || (length == 4 && value < 0x10000) ||
        (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
      return false;
    i += length;
  }
  return true;
}

bool is_sjis_lead_at(const std::string& text, size_t index) {
  if (index >= text.size() || is_valid_utf8(text))
    return false;
  size_t i = 0;
  while (i < index) {
    if (is_sjis_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < text.size())
      i += 2;
    else
      ++i;
  }
  return i == index && is_sjis_lead_byte(static_cast<unsigned char>(text[index])) &&
         index + 1 < text.size();
}

bool is_separator_at(const std::string& text, size_t index) {
  return index < text.size() && separator_map(text)[index];
}

bool needs_interpreter_quotes(const std::string& text) {
  // One walk with the pairing of is_sjis_lead_at, which would rescan the text per byte.
  const bool pairs = !is_valid_utf8(text);
  for (size_t i = 0; i < text.size(); ++i) {
    if (pairs && is_sjis_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
      ++i;
      continue;
    }
    char c = text[i];
    if (c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=' || c == '<' || c == '>' ||
        c == '|')
      return true;
  }
  return false;
}

std::vector<std::string> split_path_components(const std::string& text) {
  std::vector<bool> separates = separator_map(text);
  std::vector<std::string> components;
  std::string current;
  for (size_t i = 0; i < text.size(); ++i) {
    if (separates[i]) {
      if (!current.empty())
        components.push_back(current);
      current.clear();
    } else {
      current += text[i];
    }
  }
  if (!current.empty())
    components.push_back(current);
  return components;
}

size_t last_separator_index(const std::string& text) {
  std::vector<bool> separates = separator_map(text);
  for (size_t i = text.size(); i > 0; --i) {
    if (separates[i - 1])
      return i - 1;
  }
  return std::string::npos;
}

std::string join_host_path(const std::string& base, const std::vector<std::string>& components) {
  std::string path = base;
  for (const std::string& component : components) {
    if (path.empty() || path.back() != '/')
      path += '/';
    path += component;
  }
  return path;
}

std::string resolved_by_text(const std::string& host_path) {
  std::vector<std::string> components;
  for (const std::string& component : split_text(host_path, '/')) {
    if (component == "..") {
      if (!components.empty())
        components.pop_back();
    } else if (component != ".") {
      components.push_back(component);
    }
  }
  return join_host_path("/", components);
}

ResolvedPath resolve_path(const std::string& dos_path) {
  ResolvedPath resolved;
  size_t start = 0;
  std::string base = "/";
  if (dos_path.size() >= 2 && dos_path[1] == ':' && drive_of_letter(dos_path[0]) >= 0) {
    resolved.drive = drive_of_letter(dos_path[0]);
    std::optional<std::string> root = drive_root(resolved.drive);
    if (!root)
      return resolved;
    base = *root;
    start = 2;
    if (!is_separator_at(dos_path, 2))
      resolved.components = current_directory_components(resolved.drive);
  } else if (!dos_path.empty() && dos_path[0] == '\\') {
    resolved.drive = current_drive();
    base = *drive_root(resolved.drive);
  } else if (!dos_path.empty() && dos_path[0] == '/') {
    resolved.drive = -1;
  } else {
    resolved.drive = current_drive();
    base = *drive_root(resolved.drive);
    resolved.components = current_directory_components(resolved.drive);
  }
  std::vector<std::string> written = split_path_components(dos_path.substr(start));
  for (const std::string& component : written) {
    if (component == ".")
      continue;
    if (component == "..") {
      if (!resolved.components.empty())
        resolved.components.pop_back();
      continue;
    }
    // The name as written when it exists, else the first in byte order that matches it
    // ignoring ASCII case, else as written.
    resolved.components.push_back(
        find_name_ignoring_case(join_host_path(base, resolved.components), component)
            .value_or(component));
  }
  if (!written.empty() && written.back() != "." && written.back() != "..")
    resolved.device = device_named(written.back());
  resolved.valid = true;
  return resolved;
}

namespace {

// Directory components as DOS writes them below a root: "SUB\\FILE", empty for none.
std::string joined_dos_components(const std::vector<std::string>& components) {
  std::string text;
  for (const std::string& component : components) {
    if (!text.empty())
      text += '\\';
    text += component;
  }
  return text;
}

} // namespace

// The host file that a resolved path names, its device left aside.
static HostPath host_file_of(const ResolvedPath& resolved) {
  HostPath host;
  host.valid = resolved.valid;
  if (resolved.valid)
    host.path = join_host_path(resolved.drive >= 0 ? *drive_root(resolved.drive) : "/",
                               resolved.components);
  return host;
}

HostPath translate_file_path(const std::string& dos_path) {
  return host_file_of(resolve_path(dos_path));
}

HostPath translate_path(const std::string& dos_path) {
  ResolvedPath resolved = resolve_path(dos_path);
  HostPath host = host_file_of(resolved);
  host.device = resolved.device;
  if (host.device == DosDevice::null_device)
    host.path = "/dev/null";
  else if (host.device == DosDevice::console)
    host.path = "/dev/tty";
  return host;
}

std::string full_dos_path(const std::string& dos_path) {
  ResolvedPath resolved = resolve_path(dos_path);
  if (!resolved.valid)
    return "";
  if (resolved.drive < 0)
    return join_host_path("/", resolved.components);
  return drive_letter(resolved.drive) + ":\\" + joined_dos_components(resolved.components);
}

namespace {

constexpr int drive_count = 26;
constexpr int drive_c = 2;
constexpr int drive_z = 25;

struct DriveState {
  bool initialized = false;
  std::array<std::optional<std::string>, drive_count> roots;
  std::array<std::vector<std::string>, drive_count> directories;
  std::array<bool, drive_count> mapped{}; // named in MORVIDE_DRIVES
  int current = drive_c;
};

DriveState state;

DriveState& drives() {
  if (!state.initialized)
    initialize_drives();
  return state;
}

// An absolute host directory with "." and ".." resolved, repeated '/' merged and no
// trailing '/', then its real path when it exists. Nothing for a relative one.
std::optional<std::string> normalised_root(const std::string& text) {
  if (text.empty() || text[0] != '/')
    return std::nullopt;
  std::string root = resolved_by_text(text);
  if (char* real = realpath(root.c_str(), nullptr)) {
    root = real;
    std::free(real);
  }
  return root;
}

bool root_holds(const std::string& root, const std::string& host_path) {
  if (root == "/")
    return true;
  return host_path == root ||
         (host_path.size() > root.size() && host_path.compare(0, root.size(), root) == 0 &&
          host_path[root.size()] == '/');
}

std::vector<std::string> components_below(const std::string& root, const std::string& host_path) {
  size_t start = root == "/" ? 1 : root.size() + 1;
  if (start >= host_path.size())
    return {};
  return split_text(host_path.substr(start), '/');
}

// The drive whose root holds `host_path` most narrowly (ties: C, Z, then A to Y), or -1.
int drive_holding(const DriveState& drives, const std::string& host_path) {
  std::array<int, drive_count> order;
  order[0] = drive_c;
  order[1] = drive_z;
  int next = 2;
  for (int drive = 0; drive < drive_z; ++drive) {
    if (drive != drive_c)
      order[next++] = drive;
  }
  int best = -1;
  size_t best_length = 0;
  for (int drive : order) {
    const std::optional<std::string>& root = drives.roots[drive];
    if (root && root_holds(*root, host_path) && (best < 0 || root->size() > best_length)) {
      best = drive;
      best_length = root->size();
    }
  }
  return best;
}

bool is_valid_drive(const DriveState& drives, int drive) {
  return drive >= 0 && drive < drive_count && drives.roots[drive].has_value();
}

} // namespace

int drive_of_letter(char letter) {
  if (letter >= 'a' && letter <= 'z')
    return letter - 'a';
  if (letter >= 'A' && letter <= 'Z')
    return letter - 'A';
  return -1;
}

std::string drive_letter(int drive) {
  return std::string(1, static_cast<char>('A' + drive));
}

void initialize_drives() {
  state = DriveState();
  state.initialized = true;
  state.roots[drive_c] = "/";
  state.roots[drive_z] = "/";
  if (const char* mapping = std::getenv("MORVIDE_DRIVES")) {
    for (const std::string& entry : split_text(mapping, ';')) {
      if (entry.size() >= 2 && entry[1] == '=' && drive_of_letter(entry[0]) >= 0) {
        if (std::optional<std::string> root = normalised_root(entry.substr(2))) {
          state.roots[drive_of_letter(entry[0])] = root;
          state.mapped[drive_of_letter(entry[0])] = true;
        }
      }
    }
  }
  std::error_code error;
  std::string cwd = std::filesystem::current_path(error).string();
  if (error)
    return;
  int drive = drive_holding(state, cwd);
  const char* named = std::getenv("MORVIDE_DRIVE");
  if (named && named[0] != '\0' && named[1] == '\0') {
    int wanted = drive_of_letter(named[0]);
    if (is_valid_drive(state, wanted) && root_holds(*state.roots[wanted], cwd))
      drive = wanted;
  }
  if (drive < 0)
    return;
  state.current = drive;
  state.directories[drive] = components_below(*state.roots[drive], cwd);
}

std::optional<std::string> drive_root(int drive) {
  DriveState& current = drives();
  if (!is_valid_drive(current, drive))
    return std::nullopt;
  return current.roots[drive];
}

bool drive_is_mapped(int drive) {
  DriveState& current = drives();
  return is_valid_drive(current, drive) && current.mapped[drive];
}

int current_drive() {
  return drives().current;
}

bool set_current_drive(int drive) {
  DriveState& current = drives();
  if (!is_valid_drive(current, drive))
    return false;
  const std::string& root = *current.roots[drive];
  if (chdir(join_host_path(root, current.directories[drive]).c_str()) != 0) {
    // The directory is gone: the drive's root is what is left of it. A root that cannot
    // be entered either leaves the drive as it was (a drive that is not ready).
    if (chdir(root.c_str()) != 0)
      return false;
    current.directories[drive].clear();
  }
  current.current = drive;
  return true;
}

std::vector<std::string> current_directory_components(int drive) {
  DriveState& current = drives();
  if (drive == -1)
    drive = current.current;
  if (!is_valid_drive(current, drive))
    return {};
  return current.directories[drive];
}

std::string current_directory(int drive) {
  return joined_dos_components(current_directory_components(drive));
}

std::string full_current_directory(int drive) {
  if (drive == -1)
    drive = current_drive();
  return drive_letter(drive) + ":\\" + current_directory(drive);
}

bool change_current_directory(const std::string& dos_path) {
  DriveState& current = drives();
  ResolvedPath resolved = resolve_path(dos_path);
  if (!resolved.valid || resolved.device != DosDevice::none)
    return false;
  int drive = resolved.drive;
  std::string host_path =
      join_host_path(drive >= 0 ? *current.roots[drive] : "/", resolved.components);
  struct stat info;
  if (stat(host_path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return false;
  std::vector<std::string> components = resolved.components;
  if (drive < 0) {
    drive = drive_holding(current, host_path);
    if (drive < 0)
      return false;
    components = components_below(*current.roots[drive], host_path);
    if (chdir(host_path.c_str()) != 0)
      return false;
    current.current = drive;
  } else if (drive == current.current && chdir(host_path.c_str()) != 0) {
    return false;
  }
  current.directories[drive] = components;
  return true;
}
