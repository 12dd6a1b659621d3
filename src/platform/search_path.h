#pragma once
// PATH, the directories programs are looked up in. A DOS PATH separates its directories with
// ';'; the host's separates them with ':'. Both forms are read, and programs started here
// get the host form.
#include <optional>
#include <string>
#include <vector>

// The PATH directories as host paths, in order: ';' separates DOS directories, and an
// entry that is no DOS directory is a host list at ':'. Empty and relative host entries
// are left out: they mean the current directory, which lookup tries last, so that an
// unpacked file never stands in for a program on PATH.
std::vector<std::string> search_path_directories();

// PATH as the host writes it, for the programs started here: the DOS entries translated,
// the host entries as they were, all separated by ':'. Every program started with
// run_host_program gets this PATH, so it never meets a DOS directory.
std::string host_search_path();

// The first PATH directory, other than `excluded_dir`, that holds an executable regular
// file named exactly `name`: that file's path.
std::optional<std::string> find_in_search_path(const std::string& name,
                                               const std::string& excluded_dir);
