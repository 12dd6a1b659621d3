#pragma once
// What this process was given: its environment, which its children inherit, its own
// program and its user. A POSIX host lacks COMSPEC, which every MS-DOS system has, so its
// lookup supplies the host default.
#include <optional>
#include <string>
#include <vector>

// The value of `name`, or nothing when it is unset. COMSPEC unset or empty gives the
// mvcommand beside the running program.
std::optional<std::string> environment_lookup(const std::string& name);

// The value of `name`, or the empty text (unset counts as empty).
std::string environment_value(const std::string& name);

// Sets or removes a variable of this process's environment, which its children inherit.
void set_environment_value(const std::string& name, const std::string& value);
void unset_environment_value(const std::string& name);

// Every "NAME=value" entry of this process's environment, in order.
std::vector<std::string> environment_entries();

// True when the "NAME=value" entry is that of `name` (names compare exactly).
bool is_entry_of(const std::string& entry, const std::string& name);

// The value `name` had before this process first changed its environment (through the
// functions above), or nothing when it was unset then: what the process was started with,
// whatever its own lines set since.
std::optional<std::string> startup_environment_lookup(const std::string& name);

// This process's effective user id, as a decimal number.
std::string effective_user_id();

// The running executable's real path.
std::string own_program_path();
