#pragma once
// The private program directory: the adapters and the other programs of ours that only the
// interpreter runs. Installed to the configured libexec directory, found from the running
// program's own real directory (or as configured, when that is an absolute path).
#include <string>
#include <vector>

// The directory's host path (it may not exist).
std::string private_program_directory();

// `relative` (a path such as "../share/doc") joined to the running program's own real
// directory: where an installed tree, wherever it was put or moved, keeps its parts.
std::string path_from_own_directory(const std::string& relative);

// True when `name` (ASCII case ignored) is the name of a program that belongs there.
bool is_private_program_name(const std::string& name);

// The names of the programs that belong there.
std::vector<std::string> private_program_names();
