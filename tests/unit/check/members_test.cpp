// morvide-check --members on real LZH archives, archives built for the purpose and a ZIP
// archive made by zip, run as a real process.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/lzh_walker.h"
#include "check_test_support.h"
#include "core/run_state.h"
#include "support/lzh_builder.h"

namespace fs = std::filesystem;

namespace {

// The names as the walk gives them, one a line as the tool writes them.
std::string walk_listing(const std::string& archive) {
  RunState state;
  state.archive_path = archive;
  read_lzh_members(state.archive_path, state.members.names);
  std::string listing;
  for (const std::string& name : state.members.names)
    listing += escaped(name) + "\n";
  return listing;
}

TEST(Members, CorpusArchivesListWhatTheWalkGives) {
  CheckWorkspace w;
  int archives = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus_path("lzh"))) {
    if (entry.path().extension() != ".lzh")
      continue;
    ++archives;
    std::string archive = entry.path().string();
    ProcessResult result = w.run({"--members", archive});
    EXPECT_EQ(result.exit_code, 0) << archive << result.err;
    EXPECT_EQ(result.out, walk_listing(archive)) << archive;
  }
  EXPECT_GT(archives, 20);
}

TEST(Members, CorpusArchivesWithKnownNames) {
  CheckWorkspace w;
  EXPECT_EQ(w.run({"--members", corpus_path("lzh/lha213/lh5.lzh")}).out, "GPL-2\n");
  EXPECT_EQ(w.run({"--members", corpus_path("lzh/explzh_723/h0_subdir.lzh")}).out,
            "subdir\\\nsubdir\\subdir2\\\nsubdir\\subdir2\\hello.txt\n");
  // Level-2 headers whose file name comes after the header CRC.
  EXPECT_EQ(w.run({"--members", corpus_path("lzh/unlha32/lh2.lzh")}).out, "LICENSE.MIT\n");
  EXPECT_EQ(w.run({"--members", corpus_path("lzh/jlha/docs.lzh")}).out, "README.TXT\nNOTES.TXT\n");
}

TEST(Members, ControlBytesAreWrittenAsHexEscapes) {
  CheckWorkspace w;
  write_file(w.dir / "odd.lzh", lzh_archive({{"A\x01"
                                              "B.TXT",
                                              "x", 0},
                                             {"LINE\nFEED", "y", 0},
                                             {"DEL\x7f.\x8a\x9f", "z", 1}}));
  ProcessResult result = w.run({"--members", "ODD.LZH"});
  EXPECT_EQ(result.out, "A\\x01B.TXT\nLINE\\x0A\nDEL\\x7F.\x8a\x9f\n");
  EXPECT_EQ(result.exit_code, 0);
}

TEST(Members, ArchiveThatCannotBeOpened) {
  CheckWorkspace w;
  fs::create_directory(w.dir / "dir.lzh");
  const std::pair<const char*, const char*> cases[] = {
      {"missing.lzh", "No such file or directory"},
      {"dir.lzh", "Is a directory"},
      {"missing.zip", "No such file or directory"},
      {"nul.lzh", "No such file or directory"}}; // a file, not the null device
  for (const auto& [archive, reason] : cases) {
    ProcessResult result = w.run({"--members", archive});
    EXPECT_EQ(result.exit_code, 2) << archive;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "morvide-check: the archive \"" + std::string(archive) +
                              "\" cannot be opened (" + reason + ")\n");
  }
}

TEST(Members, ArchivesNamedAsDevicesAreFiles) {
  // Without a terminal too: CON.LZH is never the console, so nothing warns of it.
  CheckWorkspace w;
  write_file(w.def, "*txt\n\n#txt=1\ntype $C\n");
  for (const char* archive : {"con.lzh", "NUL.LZH"}) {
    write_file(w.dir / archive, lzh_archive({{"A.TXT", "x", 1}}));
    ProcessResult listed = w.run({"--members", archive});
    EXPECT_EQ(listed.exit_code, 0) << archive << listed.err;
    EXPECT_EQ(listed.out, "A.TXT\n") << archive;
    ProcessResult explained = w.run({"a.def", archive});
    EXPECT_EQ(explained.exit_code, 0) << archive << explained.out;
    EXPECT_EQ(explained.out.find("warning"), std::string::npos) << archive << explained.out;
    EXPECT_EQ(explained.err, "") << archive;
  }
}

TEST(Members, PathOfNeitherKindListsNothing) {
  CheckWorkspace w;
  write_file(w.dir / "game.arc", "x");
  ProcessResult result = w.run({"--members", "game.arc"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("neither \".lzh\" nor \".zip\""), std::string::npos);
}

TEST(Members, ZipArchiveMadeByZip) {
  if (!fs::exists(program_path("mvcommand")) ||
      !fs::exists(std::string(MORVIDE_ADAPTER_DIR) + "/unzip"))
    GTEST_SKIP() << "mvcommand or the unzip adapter is not built";
  CheckWorkspace w;
  fs::create_directories(w.dir / "files/sub");
  write_file(w.dir / "files/B.TXT", "b");
  write_file(w.dir / "files/a member with a long name.doc", "a");
  write_file(w.dir / "files/sub/C.EXE", "c");
  ProcessResult zipped = run_program({"/usr/bin/zip", "-q", "-r", w.dir / "game.zip", "B.TXT",
                                      "a member with a long name.doc", "sub"},
                                     {}, w.dir / "files");
  ASSERT_EQ(zipped.exit_code, 0) << zipped.err;
  std::vector<std::string> before = tree_of(w.dir.path);
  ProcessResult result = w.run({"--members", "GAME.ZIP"});
  EXPECT_EQ(result.out, "B.TXT\na member with a long name.doc\nsub/\nsub/C.EXE\n") << result.err;
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(tree_of(w.dir.path), before);
}

TEST(Members, DefFilesArchiverKeyNamesTheLister) {
  CheckWorkspace w;
  write_file(w.dir / "game.zip", "x");
  write_file(w.def, "ziparc=c:\\bin\\lister.exe\n*exe\n\n");
  std::string record = w.dir / "record";
  // The stand-in interpreter writes this listing where the lister's output goes.
  const std::string separator(40, '-');
  write_file(w.dir / "listing", separator + "\n" + std::string(27, ' ') + "ONE.TXT\n" + separator);
  EnvChanges lister = {{"COMSPEC", test_tool_path("record_args")},
                       {"RECORD_ARGS_FILE", record},
                       {"RECORD_ARGS_OUTPUT_FROM", w.dir / "listing"}};
  ProcessResult result = w.run({"--members", "game.zip", "a.def"}, lister);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "ONE.TXT\n");
  std::vector<std::string> recorded = lines_of(read_file(record));
  ASSERT_GE(recorded.size(), 3u);
  EXPECT_EQ(recorded[1], "/c");
  EXPECT_TRUE(recorded[2].starts_with("c:\\bin\\lister.exe -v game.zip>" + w.tmpdir + "/morvide-"))
      << recorded[2];
  EXPECT_TRUE(recorded[2].ends_with("/morvide.tmp")) << recorded[2];
  EXPECT_TRUE(fs::is_empty(w.tmpdir));

  // Without the DEF file the default lister runs.
  fs::remove(record);
  result = w.run({"--members", "game.zip"}, lister);
  EXPECT_TRUE(lines_of(read_file(record))[2].starts_with("unzip.exe -l game.zip>"));
}

TEST(Members, DefFileThatEndsTheRun) {
  CheckWorkspace w;
  write_file(w.def, "*exe\n");
  ProcessResult result = w.run({"--members", "game.lzh", "a.def"});
  EXPECT_EQ(result.exit_code, 2);
  // The run's own cause.
  EXPECT_EQ(result.err, "morvide-check: 'a.def' ends with its extension lines on line 1: the "
                        "empty line after them and the sections must follow\n");
}

// The run takes ARCHIVE DEF, the checker DEF ARCHIVE: given the run's order, it says so,
// whether the archive is known by its name or by its content.
TEST(Usage, TheRunsOrderGetsTheRightOrder) {
  CheckWorkspace w;
  write_file(w.def, "*exe\n\n#***\n");
  write_file(w.dir / "game.lzh", "");
  write_file(w.dir / "game.bin", lzh_archive({{"A.EXE", "MZ", 0}}));
  for (const std::string archive : {"game.lzh", "game.bin"}) {
    ProcessResult result = w.run({archive, "a.def"});
    EXPECT_EQ(result.exit_code, 2) << archive;
    EXPECT_EQ(result.out, "") << archive;
    EXPECT_EQ(result.err,
              "morvide-check: \"" + archive +
                  "\" looks like an archive and \"a.def\" "
                  "like a DEF file: the DEF file comes first here,\n  morvide-check a.def " +
                  archive + "\nwhile the run takes the archive first: morvide " + archive +
                  " a.def\n");
  }
}

TEST(Usage, WrongArgumentsGiveTheUsage) {
  CheckWorkspace w;
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"--members"}, {"a", "b", "c"}}) {
    ProcessResult result = w.run(arguments);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_TRUE(result.err.starts_with("usage: morvide-check DEF [ARCHIVE]\n")) << result.err;
  }
}

} // namespace
