#include "platform/environment.h"

#include <unistd.h>

#include <cstdlib>

extern char** environ;

std::optional<std::string> environment_lookup(const std::string& name) {
  if (const char* value = std::getenv(name.c_str()))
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

void set_environment_value(const std::string& name, const std::string& value) {
  setenv(name.c_str(), value.c_str(), 1);
}

void unset_environment_value(const std::string& name) {
  unsetenv(name.c_str());
}

std::vector<std::string> environment_entries() {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry)
    entries.push_back(*entry);
  return entries;
}

std::string own_program_path() {
  char* real = realpath("/proc/self/exe", nullptr);
  if (!real)
    return "";
  std::string path = real;
  std::free(real);
  return path;
}
