#include "interpreter/program_lookup.h"

#include <algorithm>
#include <optional>

#include "cycle/private_programs.h"
#include "cycle/unpacked_links.h"
#include "dos_command/dos_words.h"
#include "platform/dos_path.h"
#include "platform/host_files.h"
#include "platform/path_text.h"
#include "platform/search_path.h"

namespace {

const char* const program_extensions[] = {".COM", ".EXE", ".BAT"};

bool has_directory_part(const std::string& name) {
  return last_separator_index(name) != std::string::npos || !split_dos_name(name).directory.empty();
}

bool can_run(const std::string& host_path) {
  switch (program_kind(host_path)) {
  case ProgramKind::batch_file:
  case ProgramKind::dos_program:
    return true;
  case ProgramKind::host_program:
    return host_file_status(host_path, true).is_executable || lies_below_work_directory(host_path);
  case ProgramKind::not_a_program:
    break;
  }
  return false;
}

FoundProgram found_at(const std::string& host_path, bool is_ours) {
  return {true, host_path, program_kind(host_path), is_ours};
}

// The name as written, with each extension, and (in our own directories) without one.
std::vector<std::string> candidate_names(const std::string& name, bool strip_extension) {
  std::vector<std::string> names = {name};
  for (const char* extension : program_extensions)
    names.push_back(name + extension);
  if (strip_extension) {
    for (const char* extension : program_extensions) {
      if (name.size() > 4 && ends_with_ignoring_case(name, extension))
        names.push_back(name.substr(0, name.size() - 4));
    }
  }
  return names;
}

std::optional<std::string> find_in_directory(const std::string& directory, const std::string& name,
                                             bool strip_extension) {
  for (const std::string& candidate : candidate_names(name, strip_extension)) {
    std::optional<std::string> real = find_name_ignoring_case(directory, candidate);
    if (real && can_run(join_host_path(directory, {*real})))
      return join_host_path(directory, {*real});
  }
  return std::nullopt;
}

// A DOS path, tried as written and with each extension.
FoundProgram find_dos_path(const CommandState& state, const std::string& name) {
  for (const std::string& candidate : candidate_names(name, false)) {
    HostPath host = translate_path(candidate);
    if (host.valid && host.device == DosDevice::none && can_run(host.path)) {
      std::string directory = split_host_name(host.path).directory;
      return found_at(host.path, directory == state.adapter_dir || directory == state.own_dir);
    }
  }
  return {};
}

} // namespace

FoundProgram find_program(const CommandState& state, const std::string& name) {
  if (name.empty())
    return {};
  if (has_directory_part(name))
    return find_dos_path(state, name);
  if (!host_file_status(state.adapter_dir, true).is_directory) {
    for (const std::string& candidate : candidate_names(name, true)) {
      if (is_private_program_name(candidate)) {
        FoundProgram missing;
        missing.adapter_dir_missing = true;
        return missing;
      }
    }
  }
  std::vector<std::string> directories = {state.adapter_dir, state.own_dir};
  // The PATH directories mvcommand started with come before those a batch file added.
  std::vector<std::string> path_directories = search_path_directories();
  std::stable_partition(
      path_directories.begin(), path_directories.end(), [&](const std::string& directory) {
        return std::find(state.startup_path_dirs.begin(), state.startup_path_dirs.end(),
                         directory) != state.startup_path_dirs.end();
      });
  for (const std::string& directory : path_directories)
    directories.push_back(directory);
  // Only our own directories take a name without its DOS extension ("lha.exe" is the
  // adapter): a PATH program never stands in for an unpacked "INSTALL.BAT" or "TEST.EXE".
  for (size_t i = 0; i < directories.size(); ++i) {
    bool ours = i < 2;
    if (std::optional<std::string> path = find_in_directory(directories[i], name, ours))
      return found_at(*path, ours);
  }
  return find_dos_path(state, name);
}
