// Whole-process tests of morvide's run modes: usage, messages, exit codes, and what a run
// leaves on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "driver_test_support.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

using Workspace = TestArea;

} // namespace

TEST(Usage, NoArgumentPrintsTheUsageText) {
  Workspace w;
  ProcessResult result = run_morvide({}, w.env(), w.dir.path);
  EXPECT_EQ(result.exit_code, 0);
  std::vector<std::string> lines = lines_of(result.out);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_TRUE(lines[0].ends_with(" [MORVIDE.EXE] Ver.1.01")) << lines[0];
  EXPECT_EQ(lines[1].substr(0, 41), std::string(41, ' '));
  EXPECT_NE(lines[1][41], ' ');
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "USAGE : MORVIDE [.(LZH/ZIP) FILE & PATH] [.DEF FILE & PATH]");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "        .DEF FILE is only full pathes.");
  EXPECT_TRUE(result.out.ends_with("\n"));
}

TEST(Usage, OneArgumentAloneGetsTheUsageText) {
  Workspace w;
  std::string usage = run_morvide({}, w.env(), w.dir.path).out;
  for (std::string argument : {"game.lzh", "/r", "/R"}) {
    ProcessResult result = run_morvide({argument}, w.env(), w.dir.path);
    EXPECT_EQ(result.exit_code, 0) << argument;
    EXPECT_EQ(result.out, usage) << argument;
  }
  EXPECT_TRUE(directory_names(w.tmp).empty());
}

TEST(Messages, DefFileThatCannotBeOpened) {
  Workspace w;
  fs::create_directory(w.dir / "dir.def");
  for (std::string def : {std::string("missing.def"), w.dir / "dir.def", w.dir / "no/such/x.def"}) {
    ProcessResult result = run_morvide({"game.lzh", def}, w.env(), w.dir.path);
    EXPECT_EQ(result.exit_code, 255) << def;
    EXPECT_EQ(result.out, def_not_openable_message) << def;
  }
  ProcessResult cleanup = run_morvide({"/r", "missing.def"}, w.env(), w.dir.path);
  EXPECT_EQ(cleanup.exit_code, 255);
  EXPECT_EQ(cleanup.out, def_not_openable_message);
  EXPECT_TRUE(directory_names(w.tmp).empty());
}

TEST(Messages, DefFormatErrorCreatesNothing) {
  Workspace w;
  for (std::string def :
       {"tmp=x\nmaxexps=3\n", "; only a comment\n", "*exe\n; no closing line\n", ""}) {
    write_file(w.dir / "bad.def", def);
    ProcessResult result = run_morvide({"game.lzh", w.dir / "bad.def"}, w.env(), w.dir.path);
    EXPECT_EQ(result.exit_code, 255) << def;
    EXPECT_EQ(result.out, def_format_message) << def;
  }
  EXPECT_TRUE(directory_names(w.tmp).empty());
}

TEST(Messages, DefFileReadOnlyMediaStillOpens) {
  Workspace w;
  write_file(w.dir / "ro.def", "*exe\n\n");
  chmod((w.dir / "ro.def").c_str(), 0444);
  ProcessResult result = run_morvide({"game.lzh", w.dir / "ro.def"}, w.env(), w.dir.path);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
}

TEST(DefFallback, DefBesideTheProgramIsFound) {
  Workspace w;
  fs::create_directory(w.dir / "bin");
  fs::copy_file(program_path("morvide"), w.dir / "bin/morvide");
  fs::permissions(w.dir / "bin/morvide", fs::perms::owner_all);
  write_file(w.dir / "bin/X.DEF", "*exe\n\n");
  fs::create_directory(w.dir / "elsewhere");
  auto run = [&](const std::string& def) {
    return run_program({w.dir / "bin/morvide", "game.lzh", def}, w.env(), w.dir / "elsewhere");
  };
  ProcessResult found = run("X.DEF");
  EXPECT_EQ(found.exit_code, 0);
  EXPECT_EQ(found.out, "");
  ProcessResult missing = run("Y.DEF");
  EXPECT_EQ(missing.exit_code, 255);
  EXPECT_EQ(missing.out, def_not_openable_message);
}

TEST(GenerationRun, NoSectionChosenLeavesNothing) {
  Workspace w;
  write_file(w.dir / "a.def", "*exe\n\n#exe=1\necho one\n!other.lzh\necho two\n");
  ProcessResult result = run_morvide({"game.lzh", w.dir / "a.def"}, w.env(), w.dir.path);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(directory_names(w.tmp).empty());
}

TEST(GenerationRun, AllNineNamesTakenIsTheTemporaryFileError) {
  Workspace w;
  for (char digit = '1'; digit <= '9'; ++digit)
    fs::create_directory(w.tmp + "/$mvtmp" + digit + "$");
  write_file(w.dir / "a.def", "*exe\n\n#***\necho\n");
  ProcessResult result = run_morvide({"game.lzh", w.dir / "a.def"}, w.env(), w.dir.path);
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out, temporary_file_message);
  EXPECT_EQ(directory_names(w.tmp).size(), 9u);
}

TEST(GenerationRun, WorkAreaThatCannotHoldTheWorkDirectory) {
  Workspace w;
  write_file(w.dir / "a.def", "*exe\n\n#***\necho\n");
  EnvChanges env = w.env();
  env["TMP"] = w.dir / "no/such/area";
  ProcessResult result = run_morvide({"game.lzh", w.dir / "a.def"}, env, w.dir.path);
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out, temporary_file_message);
  EXPECT_FALSE(path_exists(w.dir / "no"));
}

TEST(GenerationRun, PrivateWorkAreaWhenTmpIsUnset) {
  Workspace w;
  write_file(w.dir / "a.def", "*exe\n\n");
  EnvChanges env = w.env();
  env["TMP"] = std::nullopt;
  env["TMPDIR"] = w.dir.path;
  ProcessResult result = run_morvide({"game.lzh", w.dir / "a.def"}, env, w.dir.path);
  EXPECT_EQ(result.exit_code, 0);
  std::string area = w.dir / ("morvide-" + std::to_string(geteuid()));
  struct stat info;
  ASSERT_EQ(lstat(area.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(directory_names(area).empty());
}

TEST(GenerationRun, PrivateWorkAreaPlantedAsLinkIsRefused) {
  Workspace w;
  write_file(w.dir / "a.def", "*exe\n\n#***\necho\n");
  fs::create_directory(w.dir / "victim");
  fs::create_directory_symlink(w.dir / "victim", w.dir / ("morvide-" + std::to_string(geteuid())));
  EnvChanges env = w.env();
  env["TMP"] = std::nullopt;
  env["TMPDIR"] = w.dir.path;
  ProcessResult result = run_morvide({"game.lzh", w.dir / "a.def"}, env, w.dir.path);
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.out, temporary_file_message);
  EXPECT_TRUE(directory_names(w.dir / "victim").empty());
}
