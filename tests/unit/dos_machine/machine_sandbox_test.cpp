// The DOS machine as a sandbox: what a hostile program tries through the machine's own
// programs, what the kernel keeps from the machine's process, and the machine's end with
// its interpreter (signals, a killed mvcommand, the time-out a batch file cannot lift).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "dos_machine/machine_sandbox.h"
#include "dos_machine_fixture.h"
#include "platform/landlock.h"

namespace {

// True when some socket listens on `port` (IPv4 or IPv6) in this network namespace.
bool port_listened_on(int port) {
  char wanted[8];
  std::snprintf(wanted, sizeof wanted, ":%04X", port);
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line); // the column heads
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string number, local, remote, state;
      if (fields >> number >> local >> remote >> state && local.ends_with(wanted) && state == "0A")
        return true;
    }
  }
  return false;
}

TEST_F(DosMachineTest, TheMachinesOwnProgramsReachNothingOutside) {
  plant_dos_program("c/work/ESCAPE.COM", "ESCAPE.COM");
  std::string outside = make_dir("outside");
  constexpr int modem_port = 23457;
  write_file(outside + "/FLOPPY.IMG", std::string(1440 * 1024, '\0'));
  std::vector<std::string> lines = {"@echo off"};
  // The machine's COMMAND.COM gets our PATH, which lacks Z:\, so it names MOUNT by its path.
  for (std::string escape :
       {"Z:\\COMMAND.COM /C MOUNT M " + outside, "Z:\\COMMAND.COM /C Z:\\MOUNT.COM M " + outside,
        "Z:\\MOUNT.COM M " + outside, "Z:\\IMGMOUNT.COM M " + outside + "/FLOPPY.IMG -t floppy",
        "Z:\\BOOT.COM " + outside + "/FLOPPY.IMG",
        "Z:\\CONFIG.COM -writeconf " + outside + "/written.conf",
        "Z:\\CONFIG.COM -set \"serial serial1=modem listenport:" + std::to_string(modem_port) +
            "\""}) {
    lines.push_back("ESCAPE.COM " + escape);
    lines.push_back("if errorlevel 1 echo refused");
  }
  std::atomic<bool> listened = false;
  ProcessResult result = run_batch_while(lines, [&](int pid) {
    while (process_running(pid))
      listened = listened || port_listened_on(modem_port);
  });
  std::string secure = "This operation is not permitted in secure mode.\r\n";
  EXPECT_EQ(result.out, "Illegal command: MOUNT.\r\nrefused\r\n" + secure + "refused\r\n" + secure +
                            "refused\r\n" + secure + "refused\r\n" + secure + "refused\r\n" +
                            secure + "refused\r\nrefused\r\n");
  EXPECT_EQ(directory_names(outside), std::vector<std::string>{"FLOPPY.IMG"});
  EXPECT_EQ(read_file(outside + "/FLOPPY.IMG"), std::string(1440 * 1024, '\0'));
  EXPECT_FALSE(listened);
  EXPECT_EQ(directory_names(host_tmp), std::vector<std::string>{});
}

TEST_F(DosMachineTest, TheMachineProcessIsConfinedBeforeItStarts) {
  std::string outside = make_dir("outside");
  env["OUTSIDE"] = outside;
  use_recording_machine(
      "echo x > \"$OUTSIDE/written\" || echo outside refused >> \"$SEEN/checks\"\n"
      "echo x > e/written && echo mounted written >> \"$SEEN/checks\"\n"
      "(exec 3<>/dev/tcp/127.0.0.1/9) 2>> \"$SEEN/checks\"\n");
  plant_dos_program("c/work/GAME.EXE", "PROBE.EXE");
  run_command({"GAME.EXE"});
  EXPECT_EQ(directory_names(outside), std::vector<std::string>{});
  EXPECT_EQ(read_file(work + "/written"), "x\n");
  std::string checks = read_file(seen + "/checks");
  EXPECT_TRUE(checks.starts_with("outside refused\nmounted written\n")) << checks;
  EXPECT_NE(checks.find("socket: Permission denied"), std::string::npos) << checks;
}

TEST_F(DosMachineTest, TheMachinesRulesRefuseWritesOutsideInAChild) {
  int abi = landlock_abi_version();
  if (abi == 0)
    GTEST_SKIP() << "this kernel has no Landlock";
  std::string private_dir = make_dir("private");
  std::string mounted = make_dir("mounted");
  std::string outside = make_dir("outside");
  std::filesystem::copy_file("/bin/true", mounted + "/tool");
  chmod((mounted + "/tool").c_str(), 0755);
  MachineDrives drives;
  drives.mounted = {{2, mounted}};
  DosMachineSettings settings;
  FileAccessRules rules = machine_file_access(private_dir, drives, "/usr/bin/dosbox", settings);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto writes = [](const std::string& path) {
      int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      return file >= 0 && close(file) == 0;
    };
    if (!restrict_file_access(rules, abi))
      _exit(10);
    bool as_ruled = writes(private_dir + "/a") && writes(mounted + "/b") &&
                    !writes(outside + "/c") && !writes(root + "/elsewhere") && errno == EACCES &&
                    access("/usr/bin/dosbox", R_OK) == 0;
    // Nothing from a drive runs on the host.
    char* const no_arguments[] = {nullptr};
    execv((mounted + "/tool").c_str(), no_arguments);
    _exit(as_ruled && errno == EACCES ? 0 : 11);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(directory_names(outside), std::vector<std::string>{});
  EXPECT_FALSE(path_exists(root + "/elsewhere"));
}

TEST_F(DosMachineTest, WithoutLandlockTheMachineRunsAndThatIsSaidOnce) {
  plant_dos_program("c/work/PROBE.COM", "PROBE.COM");
  write_batch({"@echo off", "PROBE.COM", "PROBE.COM"}, "MVTEST.BAT");
  ProcessResult result = run_program(
      {test_tool_path("without_landlock"), program_path("mvcommand"), "/C", "MVTEST.BAT"}, env,
      work);
  EXPECT_EQ(result.err, "mvcommand: this kernel has no Landlock: the DOS machine runs in its "
                        "secure mode with network sockets refused, but without the kernel's "
                        "file rules\n");
  EXPECT_EQ(result.out, "probe ran\r\nprobe ran\r\n");
  EXPECT_EQ(result.exit_code, 42);
}

TEST_F(DosMachineTest, ABatchFilesDisplayLiftsNoTimeOut) {
  plant_dos_program("c/work/KEYWAIT.COM", "KEYWAIT.COM");
  env["MORVIDE_DOS_TIMEOUT"] = "6";
  ProcessResult result =
      run_batch({"@echo off", "set DISPLAY=:0", "set WAYLAND_DISPLAY=wayland-0",
                 "set SDL_VIDEODRIVER=x11", "set MORVIDE_DOS_TIMEOUT=0", "KEYWAIT.COM"});
  EXPECT_EQ(result.err, "KEYWAIT.COM: still running in the DOS machine; it is ended after 6 "
                        "seconds (MORVIDE_DOS_TIMEOUT sets the time-out)\n"
                        "KEYWAIT.COM: still running after 6 seconds, the DOS machine was ended "
                        "(MORVIDE_DOS_TIMEOUT sets the time-out)\n");
  EXPECT_EQ(directory_names(host_tmp), std::vector<std::string>{});
}

TEST_F(DosMachineTest, AnInterruptEndsTheMachineAndTheBatchFiles) {
  plant_dos_program("c/work/KEYWAIT.COM", "KEYWAIT.COM");
  env["MORVIDE_DOS_TIMEOUT"] = "0";
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    bool machine_ended = false;
    ProcessResult result =
        run_batch_while({"@echo off", "KEYWAIT.COM", "echo after"}, [&](int pid) {
          int machine = child_process_named(pid, "dosbox");
          kill(pid, signal);
          machine_ended = machine > 0 && process_ends(machine);
        });
    EXPECT_TRUE(machine_ended) << signal;
    EXPECT_EQ(result.err, "KEYWAIT.COM: interrupted, the DOS machine was ended\n") << signal;
    EXPECT_EQ(result.out, "") << signal;
    EXPECT_EQ(result.exit_code, 128 + signal);
    EXPECT_EQ(directory_names(host_tmp), std::vector<std::string>{}) << signal;
  }
}

TEST_F(DosMachineTest, CtrlCOnATerminalAsksWhetherToEndTheBatchJob) {
  plant_dos_program("c/work/KEYWAIT.COM", "KEYWAIT.COM");
  env["MORVIDE_DOS_TIMEOUT"] = "0";
  write_batch({"@echo off", "KEYWAIT.COM", "echo after"}, "MVTEST.BAT");
  for (const std::string answer : {"n", "y"}) {
    ProcessResult result = run_program_on_terminal({program_path("mvcommand"), "/C", "MVTEST.BAT"},
                                                   env, work, answer, [](int pid) {
                                                     child_process_named(pid, "dosbox");
                                                     kill(pid, SIGINT);
                                                   });
    std::string asked = "KEYWAIT.COM: interrupted, the DOS machine was ended\n"
                        "Terminate batch job (Y/N)? ";
    if (answer == "n") {
      EXPECT_EQ(result.out, asked + "N\nafter\n");
      EXPECT_EQ(result.exit_code, 1); // KEYWAIT's ERRORLEVEL
    } else {
      EXPECT_EQ(result.out, asked + "Y\n");
      EXPECT_EQ(result.exit_code, 128 + SIGINT);
    }
  }
}

TEST_F(DosMachineTest, AKilledInterpreterLeavesNoMachineAndItsDirectoryGoesNextTime) {
  plant_dos_program("c/work/KEYWAIT.COM", "KEYWAIT.COM");
  plant_dos_program("c/work/PROBE.COM", "PROBE.COM");
  env["MORVIDE_DOS_TIMEOUT"] = "0";
  bool machine_ended = false;
  run_batch_while({"KEYWAIT.COM"}, [&](int pid) {
    int machine = child_process_named(pid, "dosbox");
    kill(pid, SIGKILL);
    machine_ended = machine > 0 && process_ends(machine);
  });
  EXPECT_TRUE(machine_ended);
  std::vector<std::string> left = directory_names(host_tmp);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(left[0].starts_with("mvdos-")) << left[0];
  // One whose process still runs (this test's) stays, and so does anything else.
  std::string running = "mvdos-" + std::to_string(getpid()) + "-kept";
  make_dir("hosttmp/" + running);
  make_dir("hosttmp/mvdos-notes");
  EXPECT_EQ(run_command({"PROBE.COM"}).exit_code, 42);
  EXPECT_EQ(directory_names(host_tmp), (std::vector<std::string>{running, "mvdos-notes"}));
}

} // namespace
