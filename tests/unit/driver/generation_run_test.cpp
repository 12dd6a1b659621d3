// Whole generation runs handed over to a COMSPEC that records how it was started.
#include <gtest/gtest.h>

#include <filesystem>

#include "driver_test_support.h"
#include "support/lzh_builder.h"

namespace fs = std::filesystem;

namespace {

struct Workspace : TestArea {
  std::string def = dir / "a.def";
  std::string record = dir / "record";
  EnvChanges env() const {
    EnvChanges changes = TestArea::env();
    changes["COMSPEC"] = test_tool_path("record_args");
    changes["RECORD_ARGS_FILE"] = record;
    return changes;
  }
  ProcessResult run(const std::string& archive, const EnvChanges& env) const {
    return run_morvide({archive, def}, env, dir.path);
  }
};

// A host path as a DOS directory of drive C (the host root): "C:\tmp\x".
std::string dos_of(const std::string& host_path) {
  std::string dos = "C:";
  for (char c : host_path)
    dos += c == '/' ? '\\' : c;
  return dos;
}

std::string return_lines(const std::string& host_cwd) {
  return "C:\r\ncd " + dos_of(host_cwd).substr(2) + "\r\n";
}

} // namespace

TEST(GenerationRun, WritesTheBatchFileAndHandsOver) {
  Workspace w;
  fs::create_directory(w.tmp + "/$mvtmp1$");
  write_file(w.tmp + "/$mvtmp2$", "an ordinary file takes a name too");
  write_file(w.def, "*exe\n\n#***\necho $F\n");
  ProcessResult result = w.run("C:\\ARC\\DATA.LZH", w.env());
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  std::string batch = w.tmp + "\\$mvtmp3$.bat";
  std::string comspec_dir = test_tool_path("");
  EXPECT_EQ(read_file(w.record), comspec_dir + "\n/C\n" + batch +
                                     "\nMORVIDE_DRIVE=C\nMORVIDE_WORK_DIR=" + w.tmp +
                                     "\\$mvtmp3$\n");
  EXPECT_EQ(read_file(w.tmp + "/$mvtmp3$.bat"), "@echo off\r\necho c:\\arc\\data.lzh\r\n" +
                                                    return_lines(w.dir.path) + "morvide /r " +
                                                    w.def + "\r\n");
  EXPECT_TRUE(fs::is_directory(w.tmp + "/$mvtmp3$"));
}

TEST(GenerationRun, CleanupLineKeepsTheDefArgumentAsGiven) {
  Workspace w;
  write_file(w.def, "*exe\n\n#***\n");
  ProcessResult result = run_morvide({"data.lzh", "a.def"}, w.env(), w.dir.path);
  EXPECT_EQ(result.exit_code, 0);
  std::string batch = read_file(w.tmp + "/$mvtmp1$.bat");
  EXPECT_TRUE(batch.ends_with("\r\nmorvide /r a.def\r\n")) << batch;
}

TEST(GenerationRun, LongArchivePathIsKeptWhole) {
  Workspace w;
  write_file(w.def, "*exe\n\n#***\necho $F\n");
  std::string archive = "c:\\" + std::string(500, 'x') + ".lzh";
  ProcessResult result = w.run(archive, w.env());
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(read_file(w.tmp + "/$mvtmp1$.bat").find("echo " + archive + "\r\n"), std::string::npos);
}

TEST(GenerationRun, FailedHandOverRemovesTheWorkDirectoryAndKeepsTheBatchFile) {
  Workspace w;
  write_file(w.def, "*exe\n\n#***\necho\n");
  for (std::string comspec : {w.dir.path, w.dir / "no-such-interpreter"}) {
    EnvChanges env = w.env();
    env["COMSPEC"] = comspec;
    ProcessResult result = w.run("game.lzh", env);
    EXPECT_EQ(result.exit_code, 0) << comspec;
    EXPECT_EQ(result.out, "") << comspec;
    EXPECT_EQ(directory_names(w.tmp), std::vector<std::string>{"$mvtmp1$.bat"}) << comspec;
  }
}

TEST(GenerationRun, BatchFileThatCannotBeCreated) {
  // A batch file name that cannot be freed (here a directory) gives up its digit; when
  // no digit is left, the run ends with the temporary-file message.
  Workspace w;
  std::vector<std::string> taken;
  for (char digit = '1'; digit <= '9'; ++digit) {
    taken.push_back(std::string("$mvtmp") + digit + "$.bat");
    fs::create_directory(w.tmp + "/" + taken.back());
  }
  write_file(w.def, "*exe\n\n#***\necho\n");
  ProcessResult result = w.run("game.lzh", w.env());
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out, temporary_file_message);
  EXPECT_EQ(directory_names(w.tmp), taken);
  // The return to the starting drive runs "C:" through the interpreter; no hand-over.
  EXPECT_EQ(read_file(w.record).find("\n/C\n"), std::string::npos);
}

TEST(GenerationRun, ABatchFileNameThatCannotBeFreedPassesItsDigitOn) {
  Workspace w;
  fs::create_directory(w.tmp + "/$mvtmp1$.bat");
  write_file(w.def, "*exe\n\n#***\necho\n");
  ProcessResult result = w.run("game.lzh", w.env());
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(read_file(w.record).find("\n" + w.tmp + "\\$mvtmp2$.bat\n"), std::string::npos);
  EXPECT_EQ(directory_names(w.tmp),
            (std::vector<std::string>{"$mvtmp1$.bat", "$mvtmp2$", "$mvtmp2$.bat"}));
}

// A shared work area: a batch file name planted beforehand, as a link to another file or
// as a file of its own, is never written through; the batch file is a new file that only
// its owner can read and write.
TEST(GenerationRun, ThePlantedBatchFileIsReplacedNeverWrittenThrough) {
  Workspace w;
  write_file(w.def, "*exe\n\n#***\necho\n");
  const std::string batch = w.tmp + "/$mvtmp1$.bat";
  for (bool as_link : {true, false}) {
    fs::remove_all(w.tmp + "/$mvtmp1$");
    fs::remove(batch);
    write_file(w.dir / "victim", "the victim's file\n");
    if (as_link)
      fs::create_symlink(w.dir / "victim", batch);
    else
      fs::create_hard_link(w.dir / "victim", batch);
    ProcessResult result = w.run("game.lzh", w.env());
    EXPECT_EQ(result.exit_code, 0) << as_link;
    EXPECT_EQ(read_file(w.dir / "victim"), "the victim's file\n") << as_link;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(batch))) << as_link;
    EXPECT_TRUE(read_file(batch).starts_with("@echo off\r\n")) << as_link;
    EXPECT_EQ(fs::status(batch).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  }
}

TEST(GenerationRun, UndeclaredExtensionRemovesTheWorkDirectory) {
  Workspace w;
  write_file(w.def, "*exe\n\n#zip=1\necho\n");
  ProcessResult result = w.run("game.lzh", w.env());
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out, undeclared_extension_message);
  EXPECT_TRUE(directory_names(w.tmp).empty());
}

TEST(GenerationRun, RelativeWorkAreaIsRemovedAfterAFatalError) {
  Workspace w;
  write_file(w.def, "*exe\n\n#zip=1\necho\n");
  EnvChanges env = w.env();
  env["TMP"] = "tmp";
  ProcessResult result = w.run("game.lzh", env);
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out, undeclared_extension_message);
  EXPECT_TRUE(directory_names(w.tmp).empty());
}

TEST(GenerationRun, ChoosesBySectionAndMemberOfARealArchive) {
  Workspace w;
  write_file(
      w.dir / "game.lzh",
      lzh_archive({{"GAME.EXE", "MZ", 0}, {"README.TXT", "hello", 1}, {"DATA.DAT", "d", 2}}));
  write_file(w.def, "*exe,txt,dat\n\n!other.lzh\necho other\n#txt>1\necho many\n#exe=1\n"
                    "cd $T\n$C\ndel *.sav\n#***\necho rest\n");
  ProcessResult result = w.run(w.dir / "game.lzh", w.env());
  EXPECT_EQ(result.exit_code, 0);
  std::string work = w.tmp + "\\$mvtmp1$";
  EXPECT_EQ(read_file(w.tmp + "/$mvtmp1$.bat"),
            "@echo off\r\n\r\ncd " + work + "\r\nGAME.EXE\r\nmorvide /d *.sav\r\n" +
                return_lines(w.dir.path) + "morvide /r " + w.def + "\r\n");
}

TEST(GenerationRun, AMemberNameNeverTurnsALineIntoADeleteOrDirectoryChange) {
  Workspace w;
  // "del " or "cd " anywhere in a line makes it a delete run or a change of directory
  // with the text behind it: the single member's name stays one word of its line.
  write_file(w.dir / "evil.lzh", lzh_archive({{"del c:\\victim\\*.exe", "MZ", 0}}));
  write_file(w.def, "*exe\n\n#exe=1\n$C\necho [$C]\n");
  ProcessResult result = w.run(w.dir / "evil.lzh", w.env());
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(read_file(w.tmp + "/$mvtmp1$.bat"),
            "@echo off\r\n\"del c:\\victim\\*.exe\"\r\necho [\"del c:\\victim\\*.exe\"]\r\n" +
                return_lines(w.dir.path) + "morvide /r " + w.def + "\r\n");
}

TEST(GenerationRun, ALineBreakInTheArchiveArgumentNeverReachesTheInterpreter) {
  // A line break would add commands; a double quote cannot be kept in one word. The
  // refused line leaves no batch file behind.
  for (std::string archive : {"c:\\dl\\x\necho injected\n.lzh", "c:\\dl\\a\"b.lzh"}) {
    Workspace w;
    write_file(w.def, "*exe\n\n#***\necho $F\n");
    ProcessResult result = w.run(archive, w.env());
    EXPECT_EQ(result.exit_code, 255) << archive;
    EXPECT_EQ(result.out, temporary_file_message) << archive;
    EXPECT_EQ(directory_names(w.tmp), std::vector<std::string>{}) << archive;
    EXPECT_EQ(read_file(w.record).find("\n/C\n"), std::string::npos) << archive;
  }
}

TEST(GenerationRun, AQuoteInTheDefPathOrStartingDirectoryRefusesTheRunAtOnce) {
  // The batch file's clean-up and return lines could not hold them: nothing is created.
  Workspace w;
  write_file(w.dir / "a\"b.def", "*exe\n\n#***\necho\n");
  fs::create_directory(w.dir / "quo\"te");
  write_file(w.def, "*exe\n\n#***\necho\n");
  const struct {
    std::string def;
    std::string cwd;
  } runs[] = {{"a\"b.def", w.dir.path}, {w.def, w.dir / "quo\"te"}};
  for (const auto& run : runs) {
    ProcessResult result = run_morvide({"game.lzh", run.def}, w.env(), run.cwd);
    EXPECT_EQ(result.exit_code, 255) << run.def << " in " << run.cwd;
    EXPECT_EQ(result.out, temporary_file_message);
    EXPECT_EQ(directory_names(w.tmp), std::vector<std::string>{});
    EXPECT_FALSE(path_exists(w.record));
    EXPECT_EQ(directory_names(w.dir / "quo\"te"), std::vector<std::string>{});
  }
}

TEST(GenerationRun, AnArchiveThatCannotBeOpenedCountsNoMembersWithOneWarning) {
  const struct {
    const char* archive;
    const char* shown; // as the run names it: lower-cased
    const char* reason;
  } cases[] = {
      {"Gone.LZH", "gone.lzh", "No such file or directory"},
      {"dir.lzh", "dir.lzh", "Is a directory"},
      {"Q:\\X.LZH", "q:\\x.lzh", "no such drive"},
      {"NUL.LZH", "nul.lzh", "No such file or directory"}, // a file, not the null device
  };
  for (const auto& item : cases) {
    Workspace w;
    fs::create_directory(w.dir / "dir.lzh");
    write_file(w.def, "*exe\n\n#exe=0\necho none\n");
    ProcessResult result = w.run(item.archive, w.env());
    EXPECT_EQ(result.exit_code, 0) << item.archive;
    EXPECT_EQ(result.err, std::string("morvide: warning: the archive ") + item.shown +
                              " cannot be opened (" + item.reason +
                              "): the run counts no members\n");
    EXPECT_NE(read_file(w.tmp + "/$mvtmp1$.bat").find("echo none\r\n"), std::string::npos);
    EXPECT_TRUE(path_exists(w.record)) << "handed over";
  }
  // An archive-name head chooses before any member is counted: nothing to warn of.
  Workspace w;
  write_file(w.def, "*exe\n\n!gone.lzh\necho by name\n");
  ProcessResult result = w.run("gone.lzh", w.env());
  EXPECT_EQ(result.err, "");
  EXPECT_NE(read_file(w.tmp + "/$mvtmp1$.bat").find("echo by name\r\n"), std::string::npos);
}
