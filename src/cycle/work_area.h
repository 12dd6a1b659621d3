#pragma once
// The work area where generation runs make their work directories, and the variable that
// hands a run's work directory to the rest of its cycle.
#include <string>

// The variable in which a generation run names its work directory for the programs of its
// cycle: the clean-up run at the end of its batch file, and the interpreter's link rules.
inline constexpr const char* work_dir_variable = "MORVIDE_WORK_DIR";

// TMP as the work area: its value, or default_work_area() when it is unset or empty (a
// POSIX host has no TMP of its own).
std::string work_area_setting();

// The private per-user work area: $TMPDIR/morvide-UID, else /tmp/morvide-UID.
std::string default_work_area();

// Creates the private work area with mode 0700 when it is missing. True when it is then
// a real directory (not a link) owned by this user, so it is safe to use.
bool prepare_private_work_area(const std::string& host_dir);

// The same judgement without creating anything, as what keeps the area from being used:
// "is a link", "belongs to another user", "is no directory", "cannot be created (REASON)";
// empty when it is such a directory, or is missing and can be created.
std::string private_work_area_problem(const std::string& host_dir);
