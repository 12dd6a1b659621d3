#pragma once
// Environment lookup. A POSIX host lacks two variables that every MS-DOS system has, so
// their lookup supplies host defaults.
#include <optional>
#include <string>

// The variable in which a generation run names its work directory for the programs of its
// cycle: the clean-up run at the end of its batch file, and the interpreter's link rules.
inline constexpr const char* work_dir_variable = "MORVIDE_WORK_DIR";

// The value of `name`, or nothing when it is unset. COMSPEC unset gives the mvcommand
// beside the running program; TMP unset gives default_work_area().
std::optional<std::string> environment_lookup(const std::string& name);

// The value of `name`, or the empty text (unset counts as empty).
std::string environment_value(const std::string& name);

// The private per-user work area: $TMPDIR/morvide-UID, else /tmp/morvide-UID.
std::string default_work_area();

// Creates the private work area with mode 0700 when it is missing. True when it is then
// a real directory (not a link) owned by this user, so it is safe to use.
bool prepare_private_work_area(const std::string& host_dir);

// The same judgement without creating anything: true when the area is missing (it would
// be created) or is such a directory.
bool private_work_area_acceptable(const std::string& host_dir);
