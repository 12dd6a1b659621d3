#include "platform/environment.h"

#include <unistd.h>

#include <cstdlib>

extern char** environ;

std::optional<std::string> environment_lookup(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  // An empty COMSPEC names no program: it counts as unset, as on MS-DOS an unset one would.
  if (value && (*value != '\0' || name != "COMSPEC"))
    return std::string(value);
  if (name == "COMSPEC") {
    std::string program = own_program_path();
    if (program.empty())
      return std::nullopt;
    return program.substr(0, program.rfind('/') + 1) + "mvcommand";
  }
  return std::nullopt;
}

std::string environment_value(const std::string& name) {
  return environment_lookup(name).value_or("");
}

std::string effective_user_id() {
  return std::to_string(geteuid());
}

std::vector<std::string> environment_entries() {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry)
    entries.push_back(*entry);
  return entries;
}

bool is_entry_of(const std::string& entry, const std::string& name) {
  return entry.size() > name.size() && entry[name.size()] == '=' && entry.starts_with(name);
}

namespace {

// The environment as it was before this process first changed it. Every change goes
// through set_environment_value and unset_environment_value, which take this copy first.
const std::vector<std::string>& startup_environment() {
  static const std::vector<std::string> entries = environment_entries();
  return entries;
}

} // namespace

std::optional<std::string> startup_environment_lookup(const std::string& name) {
  for (const std::string& entry : startup_environment()) {
    if (is_entry_of(entry, name))
      return entry.substr(name.size() + 1);
  }
  return std::nullopt;
}

void set_environment_value(const std::string& name, const std::string& value) {
  startup_environment();
  setenv(name.c_str(), value.c_str(), 1);
}

void unset_environment_value(const std::string& name) {
  startup_environment();
  unsetenv(name.c_str());
}

std::string own_program_path() {
  char* real = realpath("/proc/self/exe", nullptr);
  if (!real)
    return "";
  std::string path = real;
  std::free(real);
  return path;
}
