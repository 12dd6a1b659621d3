#include "platform/dos_path.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/process.h"

#include <sys/wait.h>

#include "platform_fixture.h"
namespace {

class ProcessTest : public PlatformTest {
protected:
  std::string record;
  void SetUp() override {
    PlatformTest::SetUp();
    make_dir("c/Work");
    make_dir("d/Games");
    record = root + "/args.txt";
    set_env("RECORD_ARGS_FILE", record);
    unsetenv("RECORD_ARGS_EXIT");
    unsetenv("MORVIDE_DRIVE");
    set_env("COMSPEC", test_tool_path("record_args"));
    start_drives("C=" + root + "/c;D=" + root + "/d", root + "/c/Work");
  }
};

TEST_F(ProcessTest, RunsTheLineAsOneArgumentAndReturnsTheExitCode) {
  EXPECT_EQ(run_through_interpreter("echo a  b > NUL"), 0);
  EXPECT_EQ(read_file(record),
            test_tool_path("record_args") + "\n/c\necho a  b > NUL\nMORVIDE_DRIVE=C\n");
  set_env("RECORD_ARGS_EXIT", "7");
  EXPECT_EQ(run_through_interpreter("x"), 7);
}

TEST_F(ProcessTest, InterpreterNamedByADosPath) {
  make_dir("t");
  ASSERT_EQ(symlink(test_tool_path("record_args").c_str(), (root + "/t/Recorder").c_str()), 0);
  start_drives("C=" + root + "/c;T=" + root + "/t", root + "/c/Work");
  set_env("COMSPEC", "t:\\RECORDER");
  EXPECT_EQ(run_through_interpreter("dir"), 0);
  EXPECT_EQ(read_file(record), "t:\\RECORDER\n/c\ndir\nMORVIDE_DRIVE=C\n");
}

TEST_F(ProcessTest, NothingRunsWithoutAnInterpreter) {
  set_env("COMSPEC", ""); // the default beside this test program, which has none
  EXPECT_EQ(run_through_interpreter("dir"), -1);
  set_env("COMSPEC", root + "/missing");
  EXPECT_EQ(run_through_interpreter("dir"), -1);
  set_env("COMSPEC", "Q:\\COMMAND.COM");
  EXPECT_EQ(run_through_interpreter("dir"), -1);
  EXPECT_FALSE(path_exists(record));
}

TEST_F(ProcessTest, DriveAloneThatTheInterpreterRanHoldsForTheCaller) {
  ASSERT_TRUE(change_current_directory("D:\\GAMES"));
  EXPECT_EQ(run_through_interpreter(" d: "), 0);
  EXPECT_EQ(current_drive(), 3);
  EXPECT_EQ(cwd(), root + "/d/Games");

  EXPECT_EQ(run_through_interpreter("C:"), 0);
  EXPECT_EQ(current_drive(), 2);
  EXPECT_EQ(cwd(), root + "/c/Work");
  EXPECT_NE(read_file(record).find("MORVIDE_DRIVE=D\n"), std::string::npos);

  EXPECT_EQ(run_through_interpreter("Q:"), 0); // an invalid drive changes nothing
  EXPECT_EQ(current_drive(), 2);
  EXPECT_EQ(run_through_interpreter("D:\\"), 0); // not a drive alone
  EXPECT_EQ(current_drive(), 2);
  set_env("RECORD_ARGS_EXIT", "1");
  EXPECT_EQ(run_through_interpreter("D:"), 1); // the interpreter refused
  EXPECT_EQ(current_drive(), 2);
}

TEST_F(ProcessTest, ReplaceProcessReturnsOnFailure) {
  set_env("MORVIDE_DRIVE", "Z");
  replace_process(root + "/missing", {"missing", "a"});
  replace_process("Q:\\PROG", {"PROG"});
  replace_process("work", {"work"}); // a directory
  EXPECT_STREQ(getenv("MORVIDE_DRIVE"), "Z");
}

TEST_F(ProcessTest, ReplaceProcessTriesTheExtensions) {
  ASSERT_EQ(symlink(test_tool_path("record_args").c_str(), (root + "/c/Work/tool.exe").c_str()), 0);
  ASSERT_TRUE(change_current_directory("D:\\GAMES"));
  ASSERT_TRUE(set_current_drive(3));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    replace_process("C:TOOL", {"TOOL", "one", "two words"});
    _exit(99);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_file(record), "TOOL\none\ntwo words\nMORVIDE_DRIVE=D\n");
}

TEST_F(ProcessTest, OwnProgramPathIsTheRealExecutable) {
  std::string own = own_program_path();
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(own[0], '/');
  EXPECT_EQ(own.substr(own.rfind('/') + 1), "test_platform");
}

} // namespace

namespace {

using EnvironmentTest = PlatformTest;

TEST_F(EnvironmentTest, LookupGivesValuesAndTheComspecDefault) {
  set_env("MORVIDE_TEST_VALUE", "value");
  EXPECT_EQ(environment_lookup("MORVIDE_TEST_VALUE"), "value");
  set_env("MORVIDE_TEST_VALUE", "");
  EXPECT_EQ(environment_lookup("MORVIDE_TEST_VALUE"), ""); // set to empty is empty, not unset
  unsetenv("MORVIDE_TEST_VALUE");
  EXPECT_FALSE(environment_lookup("MORVIDE_TEST_VALUE").has_value());
  EXPECT_EQ(environment_value("MORVIDE_TEST_VALUE"), "");

  unsetenv("COMSPEC");
  std::string own = own_program_path();
  EXPECT_EQ(environment_lookup("COMSPEC"), own.substr(0, own.rfind('/')) + "/mvcommand");
  set_env("COMSPEC", ""); // set but empty counts as unset
  EXPECT_EQ(environment_lookup("COMSPEC"), own.substr(0, own.rfind('/')) + "/mvcommand");

  set_env("TMP", "C:\\TEMP");
  EXPECT_EQ(environment_value("TMP"), "C:\\TEMP");
}

TEST_F(EnvironmentTest, StartupLookupIgnoresTheProcesssOwnChanges) {
  std::optional<std::string> home = startup_environment_lookup("HOME");
  ASSERT_EQ(home, environment_lookup("HOME")); // the test changes no HOME of its own
  set_environment_value("HOME", "/changed");
  set_environment_value("MORVIDE_TEST_LATER", "x");
  EXPECT_EQ(startup_environment_lookup("HOME"), home);
  EXPECT_FALSE(startup_environment_lookup("MORVIDE_TEST_LATER").has_value());
  EXPECT_FALSE(startup_environment_lookup("HOM").has_value());
  unset_environment_value("MORVIDE_TEST_LATER");
  if (home)
    set_environment_value("HOME", *home);
  else
    unset_environment_value("HOME");
}
} // namespace
