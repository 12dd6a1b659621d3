#pragma once
// Watching processes that a test did not start itself: a program's child, found by its
// name, and whether a process has ended.
#include <string>

// The process id of a child of `parent` whose name holds `name`, once there is one (10
// seconds at the most); -1 when none came.
int child_process_named(int parent, const std::string& name);

// True while the process runs (it exists and is no zombie).
bool process_running(int pid);

// True once the process has ended (gone, or a zombie nobody waits for), within 5 seconds.
bool process_ends(int pid);
