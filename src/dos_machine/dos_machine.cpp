#include "dos_machine/dos_machine.h"

#include <optional>
#include <vector>

#include "cycle/unpacked_links.h"
#include "dos_command/interpreter_output.h"
#include "dos_machine/dos_launcher.h"
#include "dos_machine/dos_machine_drives.h"
#include "platform/ascii_case.h"
#include "platform/console.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/host_files.h"
#include "platform/path_text.h"
#include "platform/process.h"
#include "platform/search_path.h"
#include "platform/standard_streams.h"

namespace {

constexpr size_t longest_command_tail = 126; // the PSP holds a count byte, 126 bytes and CR
constexpr int headless_time_out_seconds = 60;

const char* const launcher_name = "MVLAUNCH.COM";
const char* const request_name = "REQUEST";
const char* const result_name = "RESULT";
const char* const output_name = "OUTPUT";

bool is_headless() {
  return environment_value("DISPLAY").empty() && environment_value("WAYLAND_DISPLAY").empty();
}

// MORVIDE_DOS_TIMEOUT in seconds (0: none); by default 60 without a display (nobody can
// press the key a waiting program wants), none with one. Nothing for a value that is no
// number of seconds.
std::optional<int> time_out_seconds() {
  std::string text = environment_value("MORVIDE_DOS_TIMEOUT");
  if (text.empty())
    return is_headless() ? headless_time_out_seconds : 0;
  if (text.size() > 7)
    return std::nullopt;
  int seconds = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return std::nullopt;
    seconds = seconds * 10 + (c - '0');
  }
  return seconds;
}

std::string lower_letter(int drive) {
  return std::string(1, static_cast<char>('a' + drive));
}

// The machine's configuration. The start-up commands hold only our own fixed names: each
// drive is mounted through a link named by its letter in the machine's working directory.
std::string machine_configuration(const MachineDrives& drives, bool headless) {
  std::string launcher_drive = drive_letter(drives.launcher_drive);
  std::string text = "[sdl]\nfullscreen=false\nautolock=false\n";
  if (headless)
    text += "[mixer]\nnosound=true\n[midi]\nmpu401=none\nmididevice=none\n";
  text += "[autoexec]\n";
  for (const MachineDrive& drive : drives.mounted)
    text += "mount " + drive_letter(drive.drive) + " " + lower_letter(drive.drive) + "\n";
  text += "mount " + launcher_drive + " " + lower_letter(drives.launcher_drive) + "\n";
  text += drive_letter(drives.mounted.front().drive) + ":\n";
  text +=
      launcher_drive + ":\\" + launcher_name + " " + launcher_drive + ":\\" + request_name + "\n";
  text += "exit\n";
  return text;
}

std::string launcher_request(const std::string& program, const std::string& tail,
                             const std::string& result, const std::string& output) {
  std::string request = program;
  request += '\0';
  request += static_cast<char>(tail.size());
  request += tail;
  request += '\r';
  request += result;
  request += '\0';
  request += output;
  request += '\0';
  return request;
}

std::string dos_error_text(int code) {
  switch (code) {
  case 2:
    return "file not found";
  case 3:
    return "path not found";
  case 4:
    return "too many open files";
  case 5:
    return "access denied";
  case 8:
    return "not enough memory";
  case 10:
    return "bad environment";
  case 11:
    return "bad format";
  default:
    return "DOS error " + std::to_string(code);
  }
}

// The private directory: the configuration, the machine's log, a link for each drive, and
// the launcher's drive (a directory of its own with the launcher, the request, and then the
// result and the program's standard output).
struct MachineFiles {
  std::string directory;
  std::string configuration;
  std::string log;
  std::string result;
  std::string output; // empty: the program writes to the machine's screen
};

bool prepare_machine_files(const MachineFiles& files, const MachineDrives& drives,
                           const std::string& request, bool headless) {
  std::string launcher_dir = join_host_path(files.directory, {lower_letter(drives.launcher_drive)});
  if (!make_private_directory(launcher_dir) ||
      !write_host_file(join_host_path(launcher_dir, {launcher_name}), dos_launcher_program()) ||
      !write_host_file(join_host_path(launcher_dir, {request_name}), request) ||
      !write_host_file(files.configuration, machine_configuration(drives, headless)))
    return false;
  for (const MachineDrive& drive : drives.mounted) {
    if (!create_symbolic_link(drive.root,
                              join_host_path(files.directory, {lower_letter(drive.drive)})))
      return false;
  }
  return true;
}

int report_failure(const std::string& name, const std::string& reason) {
  print_message(shown_name(name) + ": " + reason);
  return 1;
}

// What the launcher wrote: the exit code, or a message and 1.
int program_result(const std::string& name, const MachineFiles& files) {
  std::string result;
  if (!read_host_file(files.result, result) || result.size() != 3) {
    std::string log;
    read_host_file(files.log, log);
    print_message(shown_name(name) + ": the DOS machine ended without its exit code (it did not "
                                     "run, or was interrupted); its messages:");
    console_write_error(log);
    return 1;
  }
  if (result[0] != 'R')
    return report_failure(name, "the DOS machine could not load it (" +
                                    dos_error_text(static_cast<unsigned char>(result[1])) + ")");
  return static_cast<unsigned char>(result[1]);
}

int run_in_machine(const DosMachine& machine, const std::string& name, const std::string& program,
                   const std::string& tail, const MachineDrives& drives, int time_out) {
  bool headless = is_headless();
  MachineFiles files;
  files.directory = make_temporary_directory();
  if (files.directory.empty())
    return report_failure(name, "no private directory for the DOS machine can be made");
  files.configuration = join_host_path(files.directory, {"dosbox.conf"});
  files.log = join_host_path(files.directory, {"machine.log"});
  std::string launcher_dir = lower_letter(drives.launcher_drive);
  std::string machine_dir = drive_letter(drives.launcher_drive) + ":\\";
  files.result = join_host_path(files.directory, {launcher_dir, result_name});
  // Without a window to show it, or when our own output goes to a file or a pipe, the
  // program's standard output comes out here, as it would on MS-DOS.
  bool capture = headless || !standard_output_is_terminal();
  if (capture)
    files.output = join_host_path(files.directory, {launcher_dir, output_name});
  std::string request = launcher_request(program, tail, machine_dir + result_name,
                                         capture ? machine_dir + output_name : "");
  int exit_code;
  if (!prepare_machine_files(files, drives, request, headless)) {
    exit_code = report_failure(name, "the DOS machine's files cannot be written");
  } else {
    HostProgramRun run;
    run.host_path = machine.host_path;
    run.arguments = {machine.host_path, "-conf", files.configuration};
    run.working_directory = files.directory;
    run.output_log = files.log;
    run.time_out_seconds = time_out;
    run.outlast_interrupts = true;
    if (headless)
      run.added_environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    int machine_exit = run_host_program(run);
    std::string output;
    if (!files.output.empty() && read_host_file(files.output, output))
      print_text(output);
    if (machine_exit == -1)
      exit_code =
          report_failure(name, "the DOS machine " + machine.host_path + " cannot be started");
    else if (machine_exit == program_timed_out)
      exit_code = report_failure(name, "still running after " + std::to_string(time_out) +
                                           " seconds, the DOS machine was ended "
                                           "(MORVIDE_DOS_TIMEOUT sets the time-out)");
    else
      exit_code = program_result(name, files);
  }
  remove_temporary_directory(files.directory);
  return exit_code;
}

} // namespace

DosMachine find_dos_machine() {
  DosMachine machine;
  std::string named = environment_value("MORVIDE_DOS");
  if (equals_ignoring_case(named, "none")) {
    machine.turned_off = true;
    return machine;
  }
  machine.wanted = named.empty() ? "dosbox" : named;
  if (machine.wanted.find('/') != std::string::npos) {
    if (host_file_status(machine.wanted, true).is_executable)
      machine.host_path = machine.wanted;
  } else if (std::optional<std::string> found = find_in_search_path(machine.wanted, "")) {
    machine.host_path = *found;
  }
  machine.found = !machine.host_path.empty();
  return machine;
}

int run_dos_program(const std::string& host_path, const std::string& name,
                    const std::string& argument) {
  DosMachine machine = find_dos_machine();
  if (machine.turned_off)
    return report_failure(name,
                          "an MS-DOS program, and MORVIDE_DOS=none turns the DOS machine off");
  if (!machine.found && machine.wanted == "dosbox")
    return report_failure(name,
                          "an MS-DOS program, and no DOS machine is installed: install dosbox");
  if (!machine.found)
    return report_failure(name, "an MS-DOS program, and the DOS machine MORVIDE_DOS names (" +
                                    machine.wanted + ") is not found: install dosbox");
  std::optional<int> time_out = time_out_seconds();
  if (!time_out)
    return report_failure(name, "MORVIDE_DOS_TIMEOUT must be a number of seconds");
  std::optional<std::string> real = real_host_path(host_path);
  MachineDrives drives;
  if (!real || !plan_machine_drives(*real, drives))
    return report_failure(
        name,
        "the DOS machine gets no drives (the current directory is gone, or every letter is taken)");
  // The machine follows links: one the archive left would lead it out of the work directory.
  for (const MachineDrive& drive : drives.mounted) {
    if (std::optional<std::string> link = unpacked_link_within(drive.root))
      return report_failure(name, "not started: the DOS machine would follow the symbolic link " +
                                      shown_name(*link) +
                                      ", which the archive left in the work directory");
  }
  std::optional<std::string> program = machine_path(drives, *real);
  if (!program)
    return report_failure(name, "its name or directory has no MS-DOS name the DOS machine can "
                                "reach (8.3 ASCII names only)");
  std::string tail = argument.empty() ? "" : " " + machine_command_tail(drives, argument);
  if (tail.size() > longest_command_tail)
    return report_failure(name, "its command line is longer than " +
                                    std::to_string(longest_command_tail) +
                                    " bytes, the most an MS-DOS program takes");
  return run_in_machine(machine, name, *program, tail, drives, *time_out);
}
