#pragma once
// The fixture of the DOS machine tests: mvcommand in C:\WORK (command_fixture.h) with the
// machine's private directories in a TMPDIR of the test's own, the test's MS-DOS programs,
// and a batch file run while the test watches.
#include <sys/stat.h>

#include <filesystem>

#include "support/command_fixture.h"
#include "support/process_watch.h"
#include "support/work_area.h"

class DosMachineTest : public CommandTest {
protected:
  std::string host_tmp; // TMPDIR: the machine's private directories go there
  std::string seen;     // where the recording stand-in puts what it saw (below D:, which the
                        // machine may write)

  void SetUp() override {
    CommandTest::SetUp();
    host_tmp = make_dir("hosttmp");
    seen = make_dir("d/seen");
    env["TMPDIR"] = host_tmp;
    env["PATH"] = "/usr/bin:/bin";
  }

  // Copies one of the test's MS-DOS programs to `relative`.
  void plant_dos_program(const std::string& relative, const std::string& program) const {
    std::filesystem::copy_file(test_tool_path(program), path_with_parents(relative),
                               std::filesystem::copy_options::overwrite_existing);
  }

  // A stand-in machine: a bash script that runs `commands` (after recording its
  // configuration, its request, its links and its environment), prints a line into the
  // machine's log and ends without running anything.
  void use_recording_machine(const std::string& commands = "") {
    std::string machine = make_file(
        "bin/fake-dosbox", "#!/bin/bash\n"
                           "cp \"$2\" \"$SEEN/conf\"\n"
                           "cp */REQUEST \"$SEEN/request\"\n"
                           "for l in *; do [ -L \"$l\" ] && echo \"$l $(readlink \"$l\")\"; "
                           "done > \"$SEEN/links\"\n"
                           "echo \"$1 $SDL_VIDEODRIVER $SDL_AUDIODRIVER $HOME\" > \"$SEEN/env\"\n" +
                               commands + "echo machine banner\n");
    chmod(machine.c_str(), 0755);
    env["MORVIDE_DOS"] = machine;
    env["SEEN"] = seen;
  }

  // Writes the batch file and runs it while `action` gets mvcommand's process id.
  ProcessResult run_batch_while(const std::vector<std::string>& lines,
                                const WhileRunning& action) const {
    write_batch(lines, "MVTEST.BAT");
    return run_program_while({program_path("mvcommand"), "/C", "MVTEST.BAT"}, env, work, action);
  }
};
