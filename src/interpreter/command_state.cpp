#include "interpreter/command_state.h"

#include "cycle/private_programs.h"
#include "cycle/unpacked_links.h"
#include "platform/environment.h"
#include "platform/host_files.h"
#include "platform/search_path.h"

void initialize_command_state(CommandState& state) {
  state.own_path = own_program_path();
  state.own_dir = split_host_name(state.own_path).directory;
  state.adapter_dir = private_program_directory();
  state.startup_path_dirs = search_path_directories();
  state.started_confined = reach_is_confined();
  state.dos_machine = startup_dos_machine_settings();
  set_environment_value("COMSPEC", state.own_path);
  state.dos_environment = dos_environment_from_host();
}
