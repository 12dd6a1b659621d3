#include "platform/drives.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "platform/host_files.h"
#include "platform/path_text.h"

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

bool set_drive_directory(int drive, const std::vector<std::string>& components) {
  DriveState& current = drives();
  if (!is_valid_drive(current, drive))
    return false;
  if (drive == current.current &&
      chdir(join_host_path(*current.roots[drive], components).c_str()) != 0)
    return false;
  current.directories[drive] = components;
  return true;
}

bool enter_host_directory(const std::string& host_path) {
  DriveState& current = drives();
  int drive = drive_holding(current, host_path);
  if (drive < 0 || chdir(host_path.c_str()) != 0)
    return false;
  current.current = drive;
  current.directories[drive] = components_below(*current.roots[drive], host_path);
  return true;
}

int drive_alone(const std::string& line) {
  size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos)
    return -1;
  size_t last = line.find_last_not_of(" \t");
  if (last != first + 1 || line[last] != ':')
    return -1;
  return drive_of_letter(line[first]);
}
