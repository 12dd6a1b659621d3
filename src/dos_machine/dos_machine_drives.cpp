#include "dos_machine/dos_machine_drives.h"

#include "dos_command/blanks.h"
#include "dos_command/command_line.h"
#include "platform/dos_path.h"
#include "platform/drives.h"
#include "platform/host_files.h"

namespace {

constexpr int drive_a = 0;
constexpr int drive_c = 2;
constexpr int drive_y = 24; // Z: is the machine's own

// The first letter not taken, from C: to Y: then A: and B:, or from Y: down.
int free_drive(const std::vector<bool>& taken, bool from_the_top) {
  if (from_the_top) {
    for (int drive = drive_y; drive >= drive_a; --drive) {
      if (!taken[drive])
        return drive;
    }
    return -1;
  }
  for (int drive = drive_c; drive <= drive_y; ++drive) {
    if (!taken[drive])
      return drive;
  }
  for (int drive = drive_a; drive < drive_c; ++drive) {
    if (!taken[drive])
      return drive;
  }
  return -1;
}

bool add_drive(MachineDrives& drives, std::vector<bool>& taken, const std::string& root) {
  int drive = free_drive(taken, false);
  if (drive < 0)
    return false;
  taken[drive] = true;
  drives.mounted.push_back({drive, root});
  return true;
}

// A name the machine finds as it is: 1 to 8 characters, optionally '.' and up to 3 more,
// printable ASCII without the characters DOS names may not hold.
bool is_dos_name(const std::string& name) {
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3)
    return false;
  for (char c : base + extension) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte >= 0x7f ||
        std::string("\"*+,./:;<=>?[\\]|").find(c) != std::string::npos)
      return false;
  }
  return true;
}

// A word that means the same in the machine as on the host when it names something below
// the current directory: no drive, no root, so it is taken from the current directory there
// as here.
bool is_relative_word(const std::string& word) {
  if (word.size() >= 2 && word[1] == ':')
    return false;
  return word.empty() || (word[0] != '\\' && word[0] != '/');
}

std::optional<std::string> machine_argument(const MachineDrives& drives, const std::string& word) {
  if (word.empty())
    return std::nullopt;
  HostPath host = translate_path(word);
  if (!host.valid || host.device != DosDevice::none || !host_file_status(host.path, false).exists)
    return std::nullopt;
  std::optional<std::string> real = real_host_path(host.path);
  if (!real)
    return std::nullopt;
  if (is_relative_word(word) && host_path_below(drives.mounted.front().root, *real))
    return std::nullopt;
  return machine_path(drives, *real);
}

} // namespace

bool plan_machine_drives(const std::string& program_path, MachineDrives& drives) {
  drives = MachineDrives();
  HostPath current = translate_path(full_current_directory());
  std::optional<std::string> current_root =
      current.valid ? real_host_path(current.path) : std::nullopt;
  if (!current_root)
    return false;
  std::vector<bool> taken(drive_y + 1, false);
  std::vector<MachineDrive> mapped;
  for (int drive = drive_a; drive <= drive_y; ++drive) {
    std::optional<std::string> root = drive_is_mapped(drive) ? drive_root(drive) : std::nullopt;
    std::optional<std::string> real = root ? real_host_path(*root) : std::nullopt;
    if (real) {
      taken[drive] = true;
      mapped.push_back({drive, *real});
    }
  }
  if (!add_drive(drives, taken, *current_root))
    return false;
  drives.mounted.insert(drives.mounted.end(), mapped.begin(), mapped.end());
  std::string program_dir = split_host_name(program_path).directory;
  bool held = false;
  for (const MachineDrive& drive : drives.mounted)
    held = held || host_path_below(drive.root, program_dir).has_value();
  if (!held && !add_drive(drives, taken, program_dir))
    return false;
  drives.launcher_drive = free_drive(taken, true);
  return drives.launcher_drive >= 0;
}

std::optional<std::string> machine_path(const MachineDrives& drives, const std::string& real_path) {
  const MachineDrive* best = nullptr;
  std::vector<std::string> names;
  for (const MachineDrive& drive : drives.mounted) {
    std::optional<std::vector<std::string>> below = host_path_below(drive.root, real_path);
    if (below && (!best || drive.root.size() > best->root.size())) {
      best = &drive;
      names = *below;
    }
  }
  if (!best)
    return std::nullopt;
  std::string path = drive_letter(best->drive) + ":\\";
  for (size_t i = 0; i < names.size(); ++i) {
    if (!is_dos_name(names[i]))
      return std::nullopt;
    path += (i > 0 ? "\\" : "") + names[i];
  }
  return path;
}

std::string machine_command_tail(const MachineDrives& drives, const std::string& argument) {
  std::string tail;
  size_t i = 0;
  while (i < argument.size()) {
    if (is_blank(argument[i])) {
      tail += argument[i++];
      continue;
    }
    size_t start = i;
    bool quoted = false;
    for (; i < argument.size() && (quoted || (argument[i] != ' ' && argument[i] != '\t')); ++i) {
      if (argument[i] == '"')
        quoted = !quoted;
    }
    std::string word = argument.substr(start, i - start);
    std::optional<std::string> translated = machine_argument(drives, without_quotes(word));
    tail += translated ? *translated : word;
  }
  return tail;
}
