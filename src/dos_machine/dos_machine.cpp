#include "dos_machine/dos_machine.h"

#include <cstdio>
#include <optional>

#include "cycle/unpacked_links.h"
#include "dos_command/interpreter_output.h"
#include "dos_machine/dos_environment_block.h"
#include "dos_machine/dos_launcher.h"
#include "dos_machine/dos_machine_drives.h"
#include "dos_machine/launcher_exchange.h"
#include "dos_machine/machine_configuration.h"
#include "dos_machine/machine_run.h"
#include "dos_machine/machine_sandbox.h"
#include "dos_machine/machine_screen.h"
#include "platform/ascii_case.h"
#include "platform/confined_program.h"
#include "platform/console.h"
#include "platform/drives.h"
#include "platform/followed_file.h"
#include "platform/host_files.h"
#include "platform/interrupts.h"
#include "platform/landlock.h"
#include "platform/path_text.h"
#include "platform/process_directories.h"
#include "platform/standard_streams.h"
#include "platform/stream_copy.h"

namespace {

constexpr size_t longest_command_tail = 126; // the PSP holds a count byte, 126 bytes and CR
constexpr size_t longest_log_shown = 16 * 1024;
const char* const private_prefix = "mvdos";

int report_failure(const std::string& name, const std::string& reason) {
  print_message(shown_name(name) + ": " + reason);
  return 1;
}

// The kernel's Landlock version; the first time it has none, that is said once.
int landlock_abi_told() {
  static const int abi = [] {
    int version = landlock_abi_version();
    if (version == 0)
      print_message("mvcommand: this kernel has no Landlock: the DOS machine runs in its secure "
                    "mode with network sockets refused, but without the kernel's file rules");
    return version;
  }();
  return abi;
}

// The private directory: the configuration, the machine's log, a link for each drive, and
// the launcher's drive (a directory of its own with the launcher and the request, the
// program's environment block and input, and then its result, output and screen).
struct MachineFiles {
  std::string directory;
  std::string launcher_dir;
  std::string configuration;
  std::string log;
  FollowedFile output; // not open: the program writes to the machine's screen
};

std::string launcher_file(const MachineFiles& files, const char* name) {
  return host_path_inside(files.launcher_dir, name);
}

// Handle 0's file as the launcher opens it: '<''s own file where the machine reaches it, a
// copy of our standard input in the launcher's drive otherwise; without a redirection, an
// empty file when nobody can type into the machine (its NUL device never ends), and the
// machine's keyboard with a display.
std::optional<std::string> machine_input(const DosProgramRun& run, const MachineDrives& drives,
                                         const MachineFiles& files, bool headless) {
  std::string in_launcher_drive = drive_letter(drives.launcher_drive) + ":\\" + input_name;
  if (!run.input_redirected) {
    if (!headless)
      return "";
    return write_host_file(launcher_file(files, input_name), "")
               ? std::optional<std::string>(in_launcher_drive)
               : std::nullopt;
  }
  std::optional<std::string> real =
      run.input_file.empty() ? std::nullopt : real_host_path(run.input_file);
  if (std::optional<std::string> in_place = real ? machine_path(drives, *real) : std::nullopt)
    return in_place;
  if (!copy_stream_into_file(0, launcher_file(files, input_name)))
    return std::nullopt;
  return in_launcher_drive;
}

bool prepare_machine_files(MachineFiles& files, const MachineDrives& drives,
                           const LauncherRequest& request, const std::string& environment_block,
                           const MachineOptions& options) {
  if (!write_host_file(launcher_file(files, launcher_name), dos_launcher_program()) ||
      !write_host_file(launcher_file(files, request_name),
                       launcher_request(request, drives.launcher_drive)) ||
      !write_host_file(launcher_file(files, environment_name), environment_block) ||
      !write_host_file(files.configuration, machine_configuration(drives, options)))
    return false;
  if (request.output_file && !create_followed_file(files.output, launcher_file(files, output_name)))
    return false;
  for (const MachineDrive& drive : drives.mounted) {
    if (!create_symbolic_link(drive.root,
                              host_path_inside(files.directory, lower_letter(drive.drive))))
      return false;
  }
  return true;
}

std::string machine_log(const MachineFiles& files) {
  return read_host_file_start(files.log, longest_log_shown);
}

// The screen the program left, on the session's console: its text rows, or a line for a
// graphics mode.
void show_screen(const std::string& name, const MachineFiles& files) {
  MachineScreen screen =
      machine_screen(read_host_file_start(launcher_file(files, screen_name), largest_screen_dump),
                     session_console_takes_utf8());
  if (screen.graphics_mode) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%02Xh", *screen.graphics_mode);
    session_console_write(shown_name(name) + ": the program left the screen in video mode " + mode +
                          ", which is no text mode: it is not shown\n");
  } else {
    session_console_write(screen.text);
  }
}

// What the launcher's result says, after the machine ended by itself.
int program_result(const std::string& name, const MachineFiles& files, bool headless) {
  LauncherResult result = read_launcher_result(launcher_file(files, result_name));
  switch (result.outcome) {
  case LauncherOutcome::never_started:
    print_message(shown_name(name) + ": not run: the DOS machine ended without taking its "
                                     "configuration; its messages:");
    console_write_error(machine_log(files));
    return 1;
  case LauncherOutcome::interrupted:
    print_message(shown_name(name) + ": the DOS machine ended while the program ran; its "
                                     "messages:");
    console_write_error(machine_log(files));
    return 1;
  case LauncherOutcome::not_loaded:
    return report_failure(name, "the DOS machine could not load it (" +
                                    dos_error_text(result.code) + ")");
  case LauncherOutcome::ended:
    break;
  }
  if (headless)
    show_screen(name, files);
  return result.code;
}

struct MachinePlan {
  std::string program; // the program's machine path
  std::string tail;
  MachineDrives drives;
  MachineOptions options;
  int time_out = 0;
};

int run_with_files(const DosMachine& machine, const DosProgramRun& run, const MachinePlan& plan,
                   MachineFiles& files, const DosMachineSettings& settings) {
  bool headless = plan.options.headless;
  std::optional<std::string> input = machine_input(run, plan.drives, files, headless);
  if (!input)
    return report_failure(run.name, "its standard input cannot be handed to the DOS machine");
  LauncherRequest request;
  request.program = plan.program;
  request.tail = plan.tail;
  // Without a window to show it, or when our own output goes to a file or a pipe, the
  // program's standard output comes out here, as it would on MS-DOS.
  request.output_file = headless || !standard_output_is_terminal();
  request.input = *input;
  request.screen_file = headless;
  request.environment_file = true;
  if (!prepare_machine_files(files, plan.drives, request,
                             dos_environment_block(run.dos_environment, plan.drives), plan.options))
    return report_failure(run.name, "the DOS machine's files cannot be written");
  ConfinedStart start;
  start.host_path = machine.host_path;
  start.arguments = {machine.host_path, "-conf", files.configuration};
  start.environment = machine_environment(files.directory, settings);
  start.working_directory = files.directory;
  start.output_log = files.log;
  start.file_access =
      machine_file_access(files.directory, plan.drives, machine.host_path, settings);
  start.landlock_abi = landlock_abi_told();
  ConfinedProgram process;
  std::string failure = start_confined_program(start, process);
  if (!failure.empty())
    return report_failure(run.name, "the DOS machine " + machine.host_path +
                                        " cannot be started: " + failure);
  MachineWait wait;
  wait.name = run.name;
  wait.time_out_seconds = plan.time_out;
  wait.headless = headless;
  wait.output = request.output_file ? &files.output : nullptr;
  int status = 0;
  switch (wait_for_machine(process, wait, status)) {
  case MachineEnd::timed_out:
    return report_failure(run.name, "still running after " + std::to_string(plan.time_out) +
                                        " seconds, the DOS machine was ended "
                                        "(MORVIDE_DOS_TIMEOUT sets the time-out)");
  case MachineEnd::interrupted:
    return report_failure(run.name, "interrupted, the DOS machine was ended");
  case MachineEnd::output_gone: // the held-back SIGPIPE ends us once the files are gone
    return 1;
  case MachineEnd::ended:
    break;
  }
  return program_result(run.name, files, headless);
}

int run_in_machine(const DosMachine& machine, const DosProgramRun& run, const MachinePlan& plan,
                   const DosMachineSettings& settings) {
  // A reader of our output that goes must not end us before the machine and its private
  // directory (which holds what the program wrote and we did not pass on) are gone.
  PipeSignalHold pipe_signal_hold;
  // A machine whose mvcommand was killed outright left its directory behind.
  remove_orphaned_process_directories(settings.temporary_base, private_prefix);
  MachineFiles files;
  files.directory = make_process_directory(settings.temporary_base, private_prefix);
  if (files.directory.empty())
    return report_failure(run.name, "no private directory for the DOS machine can be made");
  files.launcher_dir = host_path_inside(files.directory, lower_letter(plan.drives.launcher_drive));
  files.configuration = host_path_inside(files.directory, "dosbox.conf");
  files.log = host_path_inside(files.directory, "machine.log");
  int exit_code = make_private_directory(files.launcher_dir)
                      ? run_with_files(machine, run, plan, files, settings)
                      : report_failure(run.name, "the DOS machine's files cannot be written");
  remove_temporary_directory(files.directory);
  return exit_code;
}

// The drives, the program's machine path and its tail, or a message and nothing.
std::optional<MachinePlan> plan_machine(const DosProgramRun& run) {
  std::optional<std::string> real = real_host_path(run.host_path);
  MachinePlan plan;
  if (!real || !plan_machine_drives(*real, plan.drives)) {
    report_failure(run.name, "the DOS machine gets no drives (the current directory is gone, or "
                             "every letter is taken)");
    return std::nullopt;
  }
  // The machine follows links: one the archive left would lead it out of the work directory.
  for (const MachineDrive& drive : plan.drives.mounted) {
    if (std::optional<std::string> link = unpacked_link_within(drive.root)) {
      report_failure(run.name, "not started: the DOS machine would follow the symbolic link " +
                                   shown_name(*link) +
                                   ", which the archive left in the work directory");
      return std::nullopt;
    }
  }
  std::optional<std::string> program = machine_path(plan.drives, *real);
  if (!program) {
    report_failure(run.name, "its name or directory has no MS-DOS name the DOS machine can "
                             "reach (8.3 ASCII names only)");
    return std::nullopt;
  }
  plan.program = *program;
  plan.tail = run.argument.empty() ? "" : " " + machine_command_tail(plan.drives, run.argument);
  if (plan.tail.size() > longest_command_tail) {
    report_failure(run.name, "its command line is longer than " +
                                 std::to_string(longest_command_tail) +
                                 " bytes, the most an MS-DOS program takes");
    return std::nullopt;
  }
  return plan;
}

} // namespace

DosMachine find_dos_machine(const DosMachineSettings& settings) {
  DosMachine machine;
  if (equals_ignoring_case(settings.machine, "none")) {
    machine.turned_off = true;
    return machine;
  }
  machine.wanted = settings.machine.empty() ? "dosbox" : settings.machine;
  if (machine.wanted.find('/') != std::string::npos) {
    if (host_file_status(machine.wanted, true).is_executable)
      machine.host_path = machine.wanted;
  } else {
    for (const std::string& directory : settings.search_path) {
      std::string candidate = host_path_inside(directory, machine.wanted);
      if (machine.host_path.empty() && host_file_status(candidate, true).is_executable)
        machine.host_path = candidate;
    }
  }
  machine.found = !machine.host_path.empty();
  return machine;
}

int run_dos_program(const DosProgramRun& run, const DosMachineSettings& settings) {
  DosMachine machine = find_dos_machine(settings);
  if (machine.turned_off)
    return report_failure(run.name,
                          "an MS-DOS program, and MORVIDE_DOS=none turns the DOS machine off");
  if (!machine.found && machine.wanted == "dosbox")
    return report_failure(run.name,
                          "an MS-DOS program, and no DOS machine is installed: install dosbox");
  if (!machine.found)
    return report_failure(run.name, "an MS-DOS program, and the DOS machine MORVIDE_DOS names (" +
                                        machine.wanted + ") is not found: install dosbox");
  std::optional<int> time_out = machine_time_out(settings);
  if (!time_out)
    return report_failure(run.name, "MORVIDE_DOS_TIMEOUT must be a number of seconds");
  std::optional<std::string> cycles = machine_cycles(settings);
  if (!cycles)
    return report_failure(run.name, "MORVIDE_DOS_CYCLES must be max, auto or a number from 100 "
                                    "to 1000000");
  std::optional<MachinePlan> plan = plan_machine(run);
  if (!plan)
    return 1;
  plan->options.headless = settings.headless;
  plan->options.cycles = *cycles;
  plan->time_out = *time_out;
  return run_in_machine(machine, run, *plan, settings);
}
