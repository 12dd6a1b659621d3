#include "interpreter/builtin_files.h"

#include "cycle/reach.h"
#include "cycle/unpacked_links.h"
#include "dos_command/dos_words.h"
#include "dos_command/interpreter_output.h"
#include "interpreter/dos_devices.h"
#include "interpreter/missing_parameter.h"
#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/host_files.h"

namespace {

constexpr char ctrl_z = 0x1A;

} // namespace

int run_type(CommandState&, const CommandName& command) {
  std::vector<std::string> paths = non_switch_words(split_words(command.argument));
  if (paths.empty())
    return required_parameter_missing();
  if (outside_reach(paths[0]))
    return 1;
  HostPath host = translate_source_path(paths[0]);
  if (host.valid && host.device != DosDevice::none) {
    print_text(device_input(host.device));
    return 0;
  }
  std::string bytes;
  if (!host.valid || !read_host_file(host.path, bytes)) {
    print_message("File not found - " + shown_name(paths[0]));
    return 1;
  }
  size_t end = bytes.find(ctrl_z);
  print_text(end == std::string::npos ? bytes : bytes.substr(0, end));
  return 0;
}
