#include "cycle/reach.h"

#include "cycle/unpacked_links.h"
#include "dos_command/dos_words.h"
#include "dos_command/interpreter_output.h"
#include "platform/ascii_case.h"
#include "platform/dos_path.h"
#include "platform/host_files.h"

namespace {

bool denied() {
  print_message("Access denied");
  return true;
}

} // namespace

bool outside_reach(const std::string& dos_path) {
  HostPath host = translate_path(dos_path);
  if (!host.valid || host.device != DosDevice::none || within_reach(host.path))
    return false;
  return denied();
}

bool path_refused(const std::string& dos_path) {
  return outside_reach(dos_path) || (passes_through_unpacked_link(dos_path) && denied());
}

bool entry_change_refused(const std::string& host_path) {
  if (!reach_is_confined() || (within_reach(host_path) && !holds_reach_root(host_path)))
    return false;
  return denied();
}

bool file_outside_reach(const std::string& dos_path) {
  HostPath host = translate_file_path(dos_path);
  if (host.valid ? within_reach(host.path) : !reach_is_confined())
    return false;
  return denied();
}

bool refused_within_reach(const std::string& host_path, const std::vector<std::string>& words) {
  std::string name = split_host_name(host_path).name;
  if (equals_ignoring_case(name, "morvide"))
    return denied();
  for (const char* keeps_own_reach : {"find", "sort", "more", "choice", "mvcommand"}) {
    if (equals_ignoring_case(name, keeps_own_reach))
      return false;
  }
  for (const std::string& word : non_switch_words(words)) {
    if (outside_reach(word))
      return true;
  }
  return false;
}
