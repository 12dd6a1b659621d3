#pragma once
// Running other programs.
#include <string>
#include <vector>

// Runs `command_line` through the interpreter named by COMSPEC ("COMSPEC /c LINE", the
// line as one argument) and waits. Returns its exit code, or -1 when nothing ran. A
// command line that is a drive alone ("C:") and that the interpreter carried out makes
// that drive current here too, as the interpreter's drive change would on MS-DOS.
int run_through_interpreter(const std::string& command_line);

// Replaces the process with the program at `path` (tried as given, then with ".COM" and
// ".EXE" when it has no extension; PATH is not searched). `arguments` starts with the
// program-name argument. Returns only when the replacement failed.
void replace_process(const std::string& path, const std::vector<std::string>& arguments);

// The running executable's real path.
std::string own_program_path();
