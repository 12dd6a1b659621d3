#pragma once
// Private directories named by the process that made them. A process that is killed
// outright (SIGKILL) cannot remove its own; the next one removes those whose process is
// gone.
#include <string>

// Makes "BASE/PREFIX-PID-XXXXXX" (PID this process's id), mode 0700. Its path, or empty
// when it cannot be made.
std::string make_process_directory(const std::string& base, const std::string& prefix);

// Removes the directories "BASE/PREFIX-PID-*" that this user owns, that are real
// directories (no links) and whose process no longer runs.
void remove_orphaned_process_directories(const std::string& base, const std::string& prefix);
