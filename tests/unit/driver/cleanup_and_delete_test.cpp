// Whole-process tests of the clean-up run (/r) and the delete run (/d).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "driver_test_support.h"
#include "support/wildcard_cases.h"

namespace fs = std::filesystem;

namespace {

struct Workspace : TestArea {
  std::string def = dir / "a.def";
  Workspace() { write_file(def, "*exe\n\n"); }
  void make_work_dirs(int count) const {
    for (int digit = 1; digit <= count; ++digit)
      fs::create_directory(tmp + "/$mvtmp" + std::to_string(digit) + "$");
  }
  ProcessResult cleanup(const EnvChanges& env) const {
    return run_morvide({"/r", def}, env, dir.path);
  }
};

std::vector<std::string> names(std::initializer_list<const char*> list) {
  return {list.begin(), list.end()};
}

} // namespace

TEST(CleanupRun, StepsBackToTheNewestWorkDirectory) {
  Workspace w;
  w.make_work_dirs(3);
  write_file(w.tmp + "/$mvtmp3$.bat", "@echo off\r\n");
  ProcessResult result = w.cleanup(w.env());
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(directory_names(w.tmp), names({"$mvtmp1$", "$mvtmp2$", "$mvtmp3$.bat"}));
}

TEST(CleanupRun, RelativeWorkArea) {
  Workspace w;
  w.make_work_dirs(2);
  write_file(w.tmp + "/$mvtmp2$/file", "f");
  EnvChanges env = w.env();
  env["TMP"] = "tmp";
  w.cleanup(env);
  EXPECT_EQ(directory_names(w.tmp), names({"$mvtmp1$"}));
}

TEST(CleanupRun, AZeroByteInTheWorkAreaNeverNamesADirectoryOutsideIt) {
  Workspace w;
  fs::create_directory(w.dir / "keep");
  write_file(w.dir / "keep/file", "f");
  // The line ends at the zero byte: the work area is "<dir>/kee", not "<dir>/keep".
  write_file(w.def, "tmp=" + w.dir.path + "/keep" + std::string(1, '\0') + "x\n*exe\n\n");
  EXPECT_EQ(w.cleanup(w.env()).exit_code, 0);
  EXPECT_EQ(read_file(w.dir / "keep/file"), "f");
}

TEST(CleanupRun, WithoutAnyWorkDirectoryRemovesNothing) {
  Workspace w;
  write_file(w.tmp + "/other", "x");
  ProcessResult result = w.cleanup(w.env());
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(directory_names(w.tmp), names({"other"}));
}

TEST(CleanupRun, AnOrdinaryFileTakesANameToo) {
  Workspace w;
  w.make_work_dirs(1);
  write_file(w.tmp + "/$mvtmp2$", "not a directory");
  fs::create_directory(w.tmp + "/$mvtmp3$");
  w.cleanup(w.env());
  EXPECT_EQ(directory_names(w.tmp), names({"$mvtmp1$", "$mvtmp2$"}));
}

TEST(CleanupRun, RemovesTheAnnouncedWorkDirectory) {
  Workspace w;
  w.make_work_dirs(3);
  EnvChanges env = w.env();
  env["MORVIDE_WORK_DIR"] = w.tmp + "\\$mvtmp1$";
  w.cleanup(env);
  EXPECT_EQ(directory_names(w.tmp), names({"$mvtmp2$", "$mvtmp3$"}));
}

TEST(CleanupRun, IgnoresAnAnnouncementOutsideItsWorkArea) {
  Workspace w;
  w.make_work_dirs(2);
  fs::create_directory(w.dir / "$mvtmp1$");
  for (std::string announced : {w.dir.path + "\\$mvtmp1$", w.dir.path, std::string("/"),
                                w.tmp + "\\$mvtmp1$\\..\\..", w.tmp + "\\$mvtmp0$"}) {
    EnvChanges env = w.env();
    env["MORVIDE_WORK_DIR"] = announced;
    w.cleanup(env);
    EXPECT_TRUE(path_exists(w.dir / "$mvtmp1$")) << announced;
    EXPECT_TRUE(path_exists(w.dir / "a.def")) << announced;
  }
  EXPECT_TRUE(directory_names(w.tmp).empty());
}

TEST(CleanupRun, RemovesTheWholeTreeAndNothingOutsideIt) {
  Workspace w;
  w.make_work_dirs(1);
  std::string work = w.tmp + "/$mvtmp1$";
  fs::create_directories(work + "/sub/deeper");
  write_file(work + "/A.TXT", "a");
  write_file(work + "/README", "r");
  write_file(work + "/.hidden", "h");
  write_file(work + "/sub/deeper/file", "f");
  write_file(work + "/readonly", "r");
  chmod((work + "/readonly").c_str(), 0444);
  chmod((work + "/sub").c_str(), 0555);
  fs::create_directory(w.dir / "outside");
  write_file(w.dir / "outside/keep.txt", "keep");
  fs::create_directory_symlink(w.dir / "outside", work + "/link-to-dir");
  fs::create_symlink(w.dir / "outside/keep.txt", work + "/link-to-file");
  ProcessResult result = w.cleanup(w.env());
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_FALSE(path_exists(work));
  EXPECT_EQ(read_file(w.dir / "outside/keep.txt"), "keep");
}

TEST(CleanupRun, RemovesATreeOfAnyDepthWithAFewHandles) {
  // 3000 nested directories, as a DOS program or MD can make them, deeper than a path can
  // name, with a link to a file outside at the bottom; the run may hold 32 files open.
  Workspace w;
  w.make_work_dirs(1);
  std::string work = w.tmp + "/$mvtmp1$";
  write_file(w.dir / "keep.txt", "keep");
  make_nested_directories(work, 3000, "d", "link", "", w.dir / "keep.txt");
  ProcessResult result =
      run_program({test_tool_path("with_file_limit"), "32", program_path("morvide"), "/r", w.def},
                  w.env(), w.dir.path);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_FALSE(path_exists(work));
  EXPECT_EQ(read_file(w.dir / "keep.txt"), "keep");
}

TEST(CleanupRun, SwitchInAnyCaseAndFurtherArgumentsIgnored) {
  Workspace w;
  w.make_work_dirs(2);
  run_morvide({"/R", w.def, "ignored", "more"}, w.env(), w.dir.path);
  EXPECT_EQ(directory_names(w.tmp), names({"$mvtmp1$"}));
}

namespace {

// A drive D mapped into the test directory, with files for patterns to match.
struct DeleteWorkspace {
  TempDir dir;
  std::string d = dir / "d";
  EnvChanges env() const {
    EnvChanges changes = isolated_env(dir);
    changes["MORVIDE_DRIVES"] = "D=" + d;
    return changes;
  }
  ProcessResult run(const std::vector<std::string>& arguments) const {
    return run_morvide(arguments, env(), dir.path);
  }
};

} // namespace

TEST(DeleteRun, NothingThroughALinkInTheCyclesWorkDirectory) {
  DeleteWorkspace w;
  // As unzip restores a stored link: "saves" in the work directory leads outside.
  std::string work = w.d + "/$mvtmp1$";
  fs::create_directories(work);
  fs::create_directories(w.dir / "outside");
  write_file(w.dir / "outside/keep.sav", "precious");
  fs::create_directory_symlink(w.dir / "outside", work + "/saves");
  EnvChanges env = w.env();
  env["MORVIDE_WORK_DIR"] = "D:\\$mvtmp1$";
  for (std::string pattern : {"saves\\*.sav", "D:\\$MVTMP1$\\SAVES\\*.*"}) {
    EXPECT_EQ(run_morvide({"/d", pattern}, env, work).exit_code, 0) << pattern;
    EXPECT_EQ(read_file(w.dir / "outside/keep.sav"), "precious") << pattern;
  }
  // A link outside the cycle's work directory is the host's own, and is followed.
  fs::create_directory_symlink(w.dir / "outside", w.d + "/mine");
  EXPECT_EQ(run_morvide({"/d", "D:\\mine\\*.sav"}, env, w.dir.path).exit_code, 0);
  EXPECT_FALSE(path_exists(w.dir / "outside/keep.sav"));
}

TEST(DeleteRun, DeletesOnlyOrdinaryFilesThatThePatternNames) {
  DeleteWorkspace w;
  std::string sub = w.d + "/sub";
  fs::create_directories(sub + "/dir.txt");
  for (const char* name : {"a.txt", "B.TXT", "ro.txt", ".hidden.txt", "keep.doc", "noext"})
    write_file(sub + "/" + name, name);
  chmod((sub + "/ro.txt").c_str(), 0444);
  write_file(w.dir / "target.txt", "target");
  fs::create_symlink(w.dir / "target.txt", sub + "/link.txt");
  ProcessResult result = w.run({"/d", "D:\\SUB\\*.txt"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(directory_names(sub), names({".hidden.txt", "dir.txt", "keep.doc", "noext", "ro.txt"}));
  EXPECT_EQ(read_file(w.dir / "target.txt"), "target");
}

TEST(DeleteRun, AFoundNameIsANameNeverAPath) {
  // On the host '\' is a byte of a name; read back as a DOS path it would separate, and
  // ".." would climb out. Each found file is deleted as the entry it is.
  DeleteWorkspace w;
  std::string sub = w.d + "/one/two";
  fs::create_directories(sub);
  write_file(w.d + "/canary.txt", "canary");
  write_file(w.d + "/one/canary.txt", "canary");
  write_file(sub + "/x\\..\\..\\canary.txt", "planted");
  write_file(sub + "/y\\..\\canary.txt", "planted");
  for (std::string pattern : {"*.*", "*.txt", "D:\\ONE\\TWO\\*.*"}) {
    write_file(sub + "/x\\..\\..\\canary.txt", "planted");
    EXPECT_EQ(run_morvide({"/d", pattern}, w.env(), sub).exit_code, 0) << pattern;
    EXPECT_EQ(read_file(w.d + "/canary.txt"), "canary") << pattern;
    EXPECT_EQ(read_file(w.d + "/one/canary.txt"), "canary") << pattern;
    EXPECT_TRUE(directory_names(sub).empty()) << pattern;
  }
}

TEST(DeleteRun, PatternForms) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> remaining; // in d/sub
  };
  std::vector<Case> cases = {
      {{"/d", "D:\\sub\\*.*"}, {"dir"}},
      {{"/D", "d:/SUB/x*.*"}, {"a.bak", "a.tmp", "dir", "readme"}},
      {{"/d", "D:\\sub\\*.tmp", "D:\\sub\\*.bak"}, {"a.bak", "dir", "readme", "x1.txt", "xyz"}},
      {{"/d", "D:\\sub\\dir"}, {"a.bak", "a.tmp", "dir", "readme", "x1.txt", "xyz"}},
      {{"/d", "  D:\\sub\\readme"}, {"a.bak", "a.tmp", "dir", "x1.txt", "xyz"}},
      {{"/d"}, {"a.bak", "a.tmp", "dir", "readme", "x1.txt", "xyz"}},
  };
  for (const Case& c : cases) {
    DeleteWorkspace w;
    std::string sub = w.d + "/sub";
    fs::create_directories(sub + "/dir");
    write_file(sub + "/dir/inner.tmp", "i");
    for (const char* name : {"a.tmp", "a.bak", "readme", "x1.txt", "xyz"})
      write_file(sub + "/" + name, name);
    EXPECT_EQ(w.run(c.arguments).exit_code, 0);
    std::string shown;
    for (const auto& a : c.arguments)
      shown += a + " ";
    EXPECT_EQ(directory_names(sub), c.remaining) << shown;
    EXPECT_TRUE(path_exists(sub + "/dir/inner.tmp")) << shown;
  }
}

TEST(DeleteRun, WildcardsMatchAsFindFirstDoes) {
  for (const WildcardCase& c : wildcard_cases()) {
    DeleteWorkspace w;
    std::string sub = w.d + "/sub";
    fs::create_directories(sub);
    for (const std::string& name : wildcard_file_names())
      write_file(sub + "/" + name, name);
    EXPECT_EQ(w.run({"/d", "D:\\sub\\" + c.pattern}).exit_code, 0) << c.pattern;
    EXPECT_EQ(directory_names(sub), names_left(c.deleted)) << c.pattern;
  }
}

TEST(DeleteRun, DriveAloneUsesThatDrivesCurrentDirectory) {
  DeleteWorkspace w;
  fs::create_directories(w.dir / "cwd");
  write_file(w.dir / "cwd/old.bak", "x");
  write_file(w.dir / "cwd/new.txt", "x");
  // C: is the host root, and the run starts in cwd, so "C:*.BAK" names cwd's files.
  EnvChanges env = w.env();
  ProcessResult result = run_morvide({"/d", "C:*.BAK"}, env, w.dir / "cwd");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(directory_names(w.dir / "cwd"), names({"new.txt"}));
}

TEST(DeleteRun, ShiftJisAndUtf8DirectoryNames) {
  DeleteWorkspace w;
  // 0x95 0x5C is one Shift-JIS character whose second byte is '\'.
  const std::string sjis = "\x95\x5c";
  fs::create_directories(w.d);
  write_file(w.d + "/" + sjis + "a.txt", "x");
  write_file(w.d + "/" + sjis + "b.doc", "x");
  EXPECT_EQ(w.run({"/d", "D:\\" + sjis + "*.txt"}).exit_code, 0);
  EXPECT_EQ(directory_names(w.d), std::vector<std::string>{sjis + "b.doc"});

  const std::string japanese = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"; // 日本語 in UTF-8
  fs::create_directories(w.d + "/" + japanese);
  write_file(w.d + "/" + japanese + "/x.txt", "x");
  write_file(w.d + "/" + japanese + "/y.doc", "x");
  EXPECT_EQ(w.run({"/d", "D:\\" + japanese + "\\*.TXT"}).exit_code, 0);
  EXPECT_EQ(directory_names(w.d + "/" + japanese), names({"y.doc"}));
}
