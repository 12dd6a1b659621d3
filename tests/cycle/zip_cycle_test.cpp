// Whole cycles on ZIP archives made by the real zip: the member list comes from the lister
// run through mvcommand (the unzip adapter over Info-ZIP unzip), and the batch file
// unpacks with either form DEF files use.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "support/test_support.h"
#include "support/work_area.h"
#include "support/zip_builder.h"

namespace fs = std::filesystem;

namespace {

struct ZipCycle : TestArea {
  std::string def = dir / "cycle.def";
  // Makes ARCHIVE in the test directory from files given as name and content.
  void make_zip(const std::string& archive,
                const std::vector<std::pair<std::string, std::string>>& files) const {
    std::string content = dir / "content";
    fs::create_directories(content);
    std::vector<std::string> argv = {"/usr/bin/zip", "-q", dir / archive};
    for (const auto& [name, data] : files) {
      write_file(content + "/" + name, data);
      argv.push_back(name);
    }
    ProcessResult made = run_program(argv, {}, content);
    ASSERT_EQ(made.exit_code, 0) << made.err;
    fs::remove_all(content);
  }
  ProcessResult run(const std::string& archive, const std::string& def_text,
                    const EnvChanges& extra = {}) const {
    write_file(def, def_text);
    EnvChanges changes = env();
    for (const auto& [name, value] : extra)
      changes[name] = value;
    return run_program({program_path("morvide"), dir / archive, def}, changes, dir.path);
  }
};

const std::vector<std::string> only_the_batch_file = {"$mvtmp1$.bat"};

} // namespace

TEST(ZipCycle, ChoosesByTheListedMembersAndUnpacksInBothForms) {
  const std::vector<std::string> unpack_lines = {"unzip $F -d $T", "lha e $F $T\\"};
  for (const std::string& unpack : unpack_lines) {
    ZipCycle c;
    c.make_zip("Game.ZIP", {{"GAME.EXE", "MZ"}, {"README.TXT", "hello from the zip\n"}});
    ProcessResult result =
        c.run("Game.ZIP", "*exe,txt\n\n#exe>1\necho wrong\n#txt=1,exe=1\n" + unpack +
                              " > NUL\ncd $T\necho single $C\ntype readme.txt\ndir\n");
    EXPECT_EQ(result.exit_code, 0) << unpack << result.err;
    EXPECT_NE(result.out.find("single GAME.EXE"), std::string::npos) << unpack << result.out;
    EXPECT_NE(result.out.find("hello from the zip"), std::string::npos) << unpack << result.out;
    // The listing file lay in the work directory and went with it.
    EXPECT_NE(result.out.find("morvide.tmp"), std::string::npos) << unpack << result.out;
    EXPECT_EQ(c.work_area(), only_the_batch_file) << unpack;
  }
}

TEST(ZipCycle, WorkAreaReachedThroughTheUsersOwnLink) {
  ZipCycle c;
  fs::create_directory(c.dir / "real-area");
  fs::create_directory_symlink(c.dir / "real-area", c.dir / "area");
  c.make_zip("game.zip", {{"README.TXT", "through a link\n"}});
  ProcessResult result = c.run("game.zip", "*txt\n\n#txt=1\nunzip $F -d $T > NUL\ntype $T\\$C\n",
                               {{"TMP", c.dir / "area"}});
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("through a link"), std::string::npos) << result.out << result.err;
  EXPECT_EQ(directory_names(c.dir / "real-area"), std::vector<std::string>{"$mvtmp1$.bat"});
}

TEST(ZipCycle, LongNamesAndNamesWithBlanks) {
  ZipCycle c;
  std::string long_name = "a member name well over twenty-two characters.txt";
  c.make_zip("names.zip", {{long_name, "long\n"}, {"with blank.doc", "blank\n"}});
  ProcessResult result = c.run("names.zip", "*txt,doc\n\n#doc=1,txt=1\necho found $C\n#***\n"
                                            "echo not found\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // "$C" has blanks, so the batch line holds it in double quotes.
  EXPECT_NE(result.out.find("found \"" + long_name + "\""), std::string::npos) << result.out;
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}

TEST(ZipCycle, ArchivePathWithBothKindsListsTheZipMembers) {
  ZipCycle c;
  c.make_zip("pack.lzh.zip", {{"ONLY.TXT", "x"}});
  ProcessResult result = c.run("pack.lzh.zip", "lzharc=lha.exe\nziparc=unzip.exe\n*txt\n\n"
                                               "#txt=1\necho one $C\n#***\necho none\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("one ONLY.TXT"), std::string::npos) << result.out;
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}

TEST(ZipCycle, MissingListerGivesNoMembersAndNoMessage) {
  ZipCycle c;
  c.make_zip("game.zip", {{"GAME.EXE", "MZ"}});
  ProcessResult result = c.run("game.zip", "*exe\n\n#exe=1\necho wrong\n#exe=0\necho no members\n",
                               {{"ZIPARC", "nosuchlister.exe"}});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("no members"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("ERROR"), std::string::npos) << result.out;
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}

TEST(ZipCycle, ListingFileThatCannotBeOpenedIsTheTemporaryFileError) {
  ZipCycle c;
  c.make_zip("game.zip", {{"GAME.EXE", "MZ"}});
  // No interpreter runs the lister, so no listing file appears.
  ProcessResult result =
      c.run("game.zip", "*exe\n\n#exe=1\necho\n", {{"COMSPEC", c.dir / "no-interpreter"}});
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_TRUE(result.out.starts_with("ERROR:")) << result.out;
  EXPECT_TRUE(c.work_area().empty());
}

TEST(ZipCycle, LinksUnpackedFromTheArchiveLeadNowhereOutside) {
  ZipCycle c;
  // Info-ZIP restores stored symbolic links: here "saves", pointing at a directory outside,
  // and "game.cfg", pointing at a file outside.
  std::string outside = c.dir / "outside";
  fs::create_directories(outside);
  write_file(outside + "/keep.sav", "precious");
  std::string content = c.dir / "content";
  fs::create_directories(content);
  fs::create_directory_symlink(outside, content + "/saves");
  fs::create_symlink(outside + "/keep.sav", content + "/game.cfg");
  write_file(content + "/README.TXT", "read me\n");
  ProcessResult made = run_program(
      {"/usr/bin/zip", "-q", "-y", c.dir / "links.zip", "saves", "game.cfg", "README.TXT"}, {},
      content);
  ASSERT_EQ(made.exit_code, 0) << made.err;
  fs::remove_all(content);
  ProcessResult result =
      c.run("links.zip", "*txt\n\n#txt=1\nunzip $F -d $T > NUL\nerase $T\\saves\\*.*\ncd $T\n"
                         "echo sound=on > game.cfg\n"
                         "copy $C saves\nerase saves\\*.sav\nerase saves\ntype $C\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("read me"), std::string::npos) << result.out;
  EXPECT_EQ(read_file(outside + "/keep.sav"), "precious");
  EXPECT_EQ(directory_names(outside), std::vector<std::string>{"keep.sav"});
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}

TEST(ZipCycle, MemberPatternsInCapitalsAsMsDosUsersWroteThem) {
  ZipCycle c;
  c.make_zip("game.zip", {{"game.exe", "MZ"}, {"slot1.sav", "one"}, {"Readme", "read me\n"}});
  fs::create_directory(c.dir / "save");
  // The "lha e" line becomes an unzip line with the pattern before "-d".
  ProcessResult result =
      c.run("game.zip", "*exe,sav\n\n#exe=1\nlha e $F " + c.dir.path +
                            "/save\\ *.SAV > NUL\nunzip $F README.* -d $T > NUL\ncd $T\ndir\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find(" Readme\r\n"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("game.exe"), std::string::npos) << result.out;
  EXPECT_EQ(directory_names(c.dir / "save"), (std::vector<std::string>{"slot1.sav"}));
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}

TEST(ZipCycle, ShiftJisNameIsTheSameBytesFromListToHostFile) {
  ZipCycle c;
  // "説明書.TXT" stored as Shift-JIS by an MS-DOS zipper, without the UTF-8 flag.
  const std::string name = "\x90\xe0\x96\xbe\x8f\x91.TXT";
  write_file(c.dir / "manual.zip",
             zip_archive({{name, "read the manual\r\n"}, {"GAME.EXE", "MZ"}}));
  ProcessResult result = c.run("manual.zip", "*txt,exe\n\n#txt=1\nunzip $F -d $T > NUL\n"
                                             "echo member $C\ncd $T\ntype $C\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("member " + name), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("read the manual"), std::string::npos) << result.out << result.err;
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}

TEST(ZipCycle, ALinkInOneArchiveCannotCarryAnotherOutside) {
  ZipCycle c;
  std::string outside = c.dir / "outside";
  fs::create_directories(outside);
  ZipMember link{"lnk", outside};
  link.made_by = 0x0314;
  link.external_attributes = 0120777u << 16;
  std::string inner = zip_archive({{"lnk/EVIL.TXT", "evil"}});
  write_file(c.dir / "outer.zip", zip_archive({link, {"INNER.ZIP", inner}, {"README.TXT", "r"}}));
  ProcessResult result = c.run(
      "outer.zip", "*txt,zip\n\n#zip=1\nunzip $F -d $T > NUL\ncd $T\nunzip INNER.ZIP > NUL\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find("lnk"), std::string::npos) << result.err;
  EXPECT_TRUE(directory_names(outside).empty());
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}

TEST(ZipCycle, AMissingArchiveRunsItsSectionWithTheRunsWarning) {
  ZipCycle c;
  ProcessResult result = c.run("gone.zip", "*txt\n\n#txt=1\necho wrong\n#txt=0\necho none\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "none\r\n");
  // The run names the archive by its path as it uses it: lower-cased.
  std::string archive = c.dir / "gone.zip";
  for (char& byte : archive)
    byte = static_cast<char>(std::tolower(static_cast<unsigned char>(byte)));
  const std::string warning = "morvide: warning: the archive " + archive +
                              " cannot be opened (No such file or directory): the run counts "
                              "no members\n";
  size_t found = result.err.find(warning);
  EXPECT_NE(found, std::string::npos) << result.err;
  EXPECT_EQ(result.err.find(warning, found + 1), std::string::npos) << result.err;
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}

TEST(ZipCycle, DamagedCentralDirectoryListsNoMembersAndTheRunGoesOn) {
  ZipCycle c;
  std::string archive = zip_archive({{"GAME.EXE", "MZ"}, {"README.TXT", "r"}});
  archive[zip_directory_offset(archive) + 46 + 8] = 'X'; // the second entry's signature
  write_file(c.dir / "damaged.zip", archive);
  ProcessResult result =
      c.run("damaged.zip", "*exe,txt\n\n#exe=1\necho wrong\n#exe=0\necho no members\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("no members"), std::string::npos) << result.out;
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}
