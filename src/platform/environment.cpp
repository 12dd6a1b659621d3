#include "platform/environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/process.h"

std::optional<std::string> environment_lookup(const std::string& name) {
  if (const char* value = std::getenv(name.c_str()))
    return std::string(value);
  if (name == "COMSPEC") {
    std::string program = own_program_path();
    if (program.empty())
      return std::nullopt;
    return program.substr(0, program.rfind('/') + 1) + "mvcommand";
  }
  if (name == "TMP")
    return default_work_area();
  return std::nullopt;
}

std::string environment_value(const std::string& name) {
  return environment_lookup(name).value_or("");
}

std::string default_work_area() {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string base = tmpdir && tmpdir[0] != '\0' ? tmpdir : "/tmp";
  while (base.size() > 1 && base.back() == '/')
    base.pop_back();
  if (base == "/")
    base.clear();
  return base + "/morvide-" + std::to_string(geteuid());
}

namespace {

// A real directory (not a link) owned by this user.
bool is_private_directory(const struct stat& info) {
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

} // namespace

bool private_work_area_acceptable(const std::string& host_dir) {
  struct stat info;
  if (lstat(host_dir.c_str(), &info) != 0)
    return errno == ENOENT;
  return is_private_directory(info);
}

bool prepare_private_work_area(const std::string& host_dir) {
  struct stat info;
  if (lstat(host_dir.c_str(), &info) != 0) {
    if (errno != ENOENT || mkdir(host_dir.c_str(), 0700) != 0)
      return false;
    if (lstat(host_dir.c_str(), &info) != 0)
      return false;
  }
  return is_private_directory(info);
}
