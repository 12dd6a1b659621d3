#include "command/reach.h"

#include "command/interpreter_output.h"
#include "platform/dos_path.h"
#include "platform/process.h"
#include "platform/unpacked_links.h"

bool outside_reach(const std::string& dos_path) {
  HostPath host = translate_path(dos_path);
  if (!host.valid || host.device != DosDevice::none || within_reach(host.path))
    return false;
  print_message("Access denied");
  return true;
}

void update_confinement(const CommandState& state) {
  if (state.started_confined || (!state.batches.empty() && state.batches.back().confined))
    set_environment_value(confined_variable, "1");
  else
    unset_environment_value(confined_variable);
}
