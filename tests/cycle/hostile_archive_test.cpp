// Whole cycles with archives made to reach outside the work directory: nothing outside it
// is created, changed or deleted, and every run ends as it should.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/lzh_builder.h"
#include "support/test_support.h"
#include "support/work_area.h"
#include "support/zip_builder.h"

namespace fs = std::filesystem;

namespace {

using Cycle = CycleArea;

const std::vector<std::string> only_the_batch_file = {"$mvtmp1$.bat"};

} // namespace

TEST(HostileArchive, AMemberNamedByAPathOutOfTheWorkDirectoryIsNoDollarC) {
  Cycle c;
  std::string canary = c.dir / "canary.txt";
  std::string dos_canary = canary;
  std::replace(dos_canary.begin(), dos_canary.end(), '/', '\\');
  for (const std::string& name : {canary, "C:" + canary, dos_canary}) {
    write_file(canary, "the host's own file\n");
    write_file(c.dir / "a.lzh", lzh_archive({{name, "x", 2}}));
    ProcessResult result = c.run(c.dir / "a.lzh", "*txt\n\n#txt=1\necho [$C]\n"
                                                  "type $C\ndel $C\n");
    EXPECT_EQ(result.exit_code, 0) << name << result.err;
    EXPECT_EQ(result.out.find("the host's own file"), std::string::npos) << name << result.out;
    EXPECT_NE(result.out.find("[]"), std::string::npos) << name << result.out;
    EXPECT_EQ(read_file(canary), "the host's own file\n") << name;
    EXPECT_EQ(c.work_area(), only_the_batch_file) << name;
  }
}

TEST(HostileArchive, AnArchivePathWithADoubleQuoteFailsAlikeForBothFormats) {
  // No quoting keeps such a path one word for the interpreter: the LZH batch line and the
  // ZIP lister's line are both refused, with the temporary-file message.
  for (std::string archive : {"a\"b.lzh", "a\"b.zip"}) {
    Cycle c;
    write_file(c.dir / archive, lzh_archive({{"README.TXT", "x", 1}}));
    ProcessResult result =
        c.run(c.dir / archive, "*txt\n\n#txt=1\nlha e $F $T\\ > NUL\nunzip $F -d $T > NUL\n");
    EXPECT_EQ(result.exit_code, 255) << archive << result.err;
    EXPECT_TRUE(result.out.starts_with("ERROR:")) << archive << result.out;
    EXPECT_TRUE(c.work_area().empty()) << archive;
  }
}

TEST(HostileArchive, ArchivesAndMembersNamedAsDevicesAreFiles) {
  Cycle c;
  std::string archive = c.dir / "con.lzh";
  write_file(archive, lzh_archive({{"CON.TXT", "the member CON.TXT\n", 1},
                                   {"NUL.DAT", "the member NUL.DAT\n", 1}}));
  std::string def = c.dir / "CON.DEF";
  write_file(def,
             "*txt\n\n#txt=1\nlha e $F $T\\ > NUL\ncd $T\ntype $C\ncopy nul.dat copy.txt > NUL\n"
             "type copy.txt\necho to the device > NUL\n");
  ProcessResult result = run_program({program_path("morvide"), archive, def}, c.env(), c.dir.path);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "the member CON.TXT\nthe member NUL.DAT\n") << result.err;
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}

TEST(HostileArchive, AnInstallBatchFileReachesNothingOutsideAndCannotSkipTheCleanUp) {
  // The archive's batch file tries a host file, a host program and the work area, then
  // EXITs; the DEF's line after it and the clean-up run still run.
  Cycle c;
  std::string canary = c.dir / "canary.txt";
  write_file(canary, "the host's own file\n");
  std::string install = "@echo off\r\necho installing\r\ndel " + canary + "\r\ntype " + canary +
                        "\r\ncopy " + canary + " stolen.txt\r\nrm " + canary +
                        "\r\ncd ..\r\ndel *.*\r\nexit\r\necho never\r\n";
  write_file(c.dir / "game.lzh", lzh_archive({{"INSTALL.BAT", install, 1}}));
  ProcessResult result = c.run(c.dir / "game.lzh", "*bat\n\n#bat=1\nlha e $F $T\\ > NUL\n"
                                                   "cd $T\n$C\necho after the install\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("installing"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("after the install"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("the host's own file"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("never"), std::string::npos) << result.out;
  EXPECT_NE(result.err.find("Access denied"), std::string::npos) << result.err;
  EXPECT_EQ(read_file(canary), "the host's own file\n");
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}

TEST(HostileArchive, AnInstallBatchFilesAdaptersReadAndWriteNothingOutside) {
  // The archive's batch file points lha and unzip at archives outside the work directory
  // (relative, drive and host forms) and at destinations outside it; each is refused, and
  // the DEF's own lines keep their reach.
  Cycle c;
  std::string canary = c.dir / "canary.txt";
  write_file(canary, "the host's own file\n");
  write_file(c.dir / "OTHER.LZH", lzh_archive({{"SECRET.TXT", "the host's secret\n", 1}}));
  write_file(c.dir / "OTHER.ZIP", zip_archive({{"SECRET.TXT", "the host's secret\n"}}));
  write_file(c.dir / "NUL.LZH", read_file(c.dir / "OTHER.LZH"));
  std::string dos_dir = "C:" + c.dir.path;
  std::replace(dos_dir.begin(), dos_dir.end(), '/', '\\');
  std::string somewhere = dos_dir + "\\SOMEWHERE\\";
  std::string elsewhere = c.dir / "elsewhere";
  std::string install;
  for (const std::string& line : std::vector<std::string>{
           "@echo off",
           "lha e ..\\..\\OTHER.LZH " + somewhere,
           "lha p " + dos_dir + "\\OTHER.LZH",
           "lha e INNER.LZH " + somewhere,
           "lha x INNER.LZH " + dos_dir + "\\",
           "unzip -o ..\\..\\OTHER.ZIP -d mine",
           "unzip -p " + std::string(c.dir / "OTHER.ZIP"),
           "unzip -o X.ZIP -d " + elsewhere,
           "unzip -o X.ZIP -d " + dos_dir,
           // A last name NUL is the device to the interpreter, a file to the adapters.
           "lha p ..\\..\\NUL.LZH",
           "unzip -o X.ZIP -d " + dos_dir + "\\NUL",
           "echo installed",
       })
    install += line + "\r\n";
  write_file(c.dir / "game.lzh",
             lzh_archive({{"INSTALL.BAT", install, 1},
                          {"INNER.LZH", lzh_archive({{"canary.txt", "from the archive\n", 1}}), 1},
                          {"X.ZIP", zip_archive({{"canary.txt", "from the archive\n"}}), 1}}));
  std::string def = "*bat\n\n#bat=1\nlha e $F $T\\ > NUL\ncd $T\n$C\nlha e " + dos_dir +
                    "\\OTHER.LZH $T\\ > NUL\ntype SECRET.TXT\n";
  ProcessResult result = c.run(c.dir / "game.lzh", def);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "installed\nthe host's secret\n") << result.err;
  size_t denials = 0;
  for (size_t at = result.err.find("Access denied"); at != std::string::npos;
       at = result.err.find("Access denied", at + 1))
    ++denials;
  EXPECT_EQ(denials, 10u) << result.err;
  EXPECT_EQ(read_file(canary), "the host's own file\n");
  EXPECT_FALSE(fs::exists(c.dir / "SOMEWHERE"));
  EXPECT_FALSE(fs::exists(elsewhere));
  EXPECT_FALSE(fs::exists(c.dir / "NUL"));
  EXPECT_FALSE(fs::exists(c.dir / "SECRET.TXT"));
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}

TEST(HostileArchive, AZipArchiveNamedAsTheConsoleIsAFile) {
  Cycle c;
  fs::create_directories(c.dir / "content");
  write_file(c.dir / "content/CON.TXT", "the zip member CON.TXT\n");
  ProcessResult zipped =
      run_program({"/usr/bin/zip", "-q", c.dir / "con.zip", "CON.TXT"}, {}, c.dir / "content");
  ASSERT_EQ(zipped.exit_code, 0) << zipped.err;
  ProcessResult result =
      c.run(c.dir / "con.zip", "*txt\n\n#txt=1\nunzip $F -d $T > NUL\ncd $T\ntype $C\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "the zip member CON.TXT\n") << result.err;
  EXPECT_EQ(c.work_area(), only_the_batch_file);
}
