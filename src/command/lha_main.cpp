// The lha adapter: the MS-DOS lha command forms, carried out by Debian's lhasa. The
// archive and destination words are DOS paths, resolved through the host DOS layer;
// member patterns match as on MS-DOS (lha_command.h).
#include <optional>
#include <string>
#include <vector>

#include "command/interpreter_output.h"
#include "command/lha_command.h"
#include "platform/dos_path.h"
#include "platform/process.h"

namespace {

// A DOS path as a host file (CON.LZH is an archive, not the console); as written when it
// names an invalid drive.
std::string host_path_of(const std::string& dos_path) {
  HostPath host = translate_file_path(dos_path);
  return host.valid ? host.path : dos_path;
}

} // namespace

int main(int argc, char** argv) {
  LhaCommand command = parse_lha_command({argv + 1, argv + argc});
  if (!command.valid) {
    print_message("lha: " + command.error);
    return 1;
  }
  std::string own_path = own_program_path();
  std::optional<std::string> lhasa =
      find_in_search_path("lhasa", own_path.substr(0, own_path.rfind('/')));
  if (!lhasa) {
    print_message("lha: lhasa not found; install Debian's lhasa package");
    return 1;
  }
  std::string archive = host_path_of(command.archive);
  std::vector<std::string> patterns = command.patterns;
  if (!patterns.empty()) {
    // lhasa matches names exactly as they are stored; MS-DOS ignores their case.
    std::string listing;
    HostProgramRun list;
    list.host_path = *lhasa;
    list.arguments = {"lhasa", "l", archive};
    list.captured_output = &listing;
    list.discard_errors = true;
    run_host_program(list);
    patterns = lhasa_patterns(patterns, lhasa_listing_names(listing));
  }
  HostProgramRun run;
  run.host_path = *lhasa;
  std::string destination = command.destination.empty() ? "" : host_path_of(command.destination);
  run.arguments = {"lhasa", lhasa_command_word(command.command, destination), archive};
  run.arguments.insert(run.arguments.end(), patterns.begin(), patterns.end());
  int exit_code = run_host_program(run);
  if (exit_code < 0) {
    print_message("lha: lhasa could not be started");
    return 1;
  }
  return exit_code;
}
