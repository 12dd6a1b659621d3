#include "platform/process_directories.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/host_files.h"

namespace {

// The process id a name "PREFIX-PID-..." gives, or nothing for another name.
std::optional<long> named_process(const std::string& name, const std::string& prefix) {
  std::string start = prefix + "-";
  if (!name.starts_with(start))
    return std::nullopt;
  size_t digits_end = name.find('-', start.size());
  if (digits_end == std::string::npos || digits_end == start.size() ||
      digits_end - start.size() > 9)
    return std::nullopt;
  long pid = 0;
  for (size_t i = start.size(); i < digits_end; ++i) {
    if (name[i] < '0' || name[i] > '9')
      return std::nullopt;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid > 0 ? std::optional<long>(pid) : std::nullopt;
}

bool process_is_gone(long pid) {
  return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

std::string make_process_directory(const std::string& base, const std::string& prefix) {
  std::string pattern = host_path_inside(base, prefix + "-" + std::to_string(getpid()) + "-XXXXXX");
  if (!mkdtemp(pattern.data()))
    return "";
  return pattern;
}

void remove_orphaned_process_directories(const std::string& base, const std::string& prefix) {
  FileHandle directory = open_host_directory(base);
  if (!directory.is_open())
    return;
  for (const std::string& name : directory_entry_names(directory)) {
    std::optional<long> pid = named_process(name, prefix);
    if (!pid || !process_is_gone(*pid))
      continue;
    std::string path = host_path_inside(base, name);
    HostFileStatus status = host_file_status(path, false);
    if (status.is_directory && !status.is_link && status.owned_by_user)
      remove_temporary_directory(path);
  }
}
