#include "interpreter/dos_environment.h"

#include "cycle/unpacked_links.h"
#include "platform/environment.h"

namespace {

// Whether a change of `name` to `value` reaches the host environment. Not from a confined
// batch file: an archive's INSTALL.BAT must not hand the DEF file's later programs (or the
// clean-up run) a PATH, HOME, TMPDIR or COMSPEC of its choosing. And no batch line ever
// sets an LD_ variable there: the dynamic loader would run a library of the archive's
// (LD_PRELOAD=EVIL.SO) inside every host program, ours included.
bool reaches_host(const std::string& name, const std::string& value) {
  if (reach_is_confined())
    return false;
  return value.empty() || !name.starts_with("LD_");
}

} // namespace

DosEnvironment dos_environment_from_host() {
  return {environment_entries()};
}

std::optional<std::string> dos_variable(const DosEnvironment& environment,
                                        const std::string& name) {
  for (const std::string& entry : environment.entries) {
    if (is_entry_of(entry, name))
      return entry.substr(name.size() + 1);
  }
  return std::nullopt;
}

void change_variable(DosEnvironment& environment, const std::string& name,
                     const std::string& value) {
  // As on MS-DOS, a variable set again moves to the end.
  std::erase_if(environment.entries,
                [&](const std::string& entry) { return is_entry_of(entry, name); });
  if (!value.empty())
    environment.entries.push_back(name + "=" + value);
  if (!reaches_host(name, value))
    return;
  if (value.empty())
    unset_environment_value(name);
  else
    set_environment_value(name, value);
}
