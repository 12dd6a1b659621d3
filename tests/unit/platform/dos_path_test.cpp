#include "platform/dos_path.h"
#include "platform/drives.h"
#include "platform/path_text.h"

#include <algorithm>

#include "platform_fixture.h"
namespace {

TEST(SjisRule, LeadBytesAndSeparators) {
  const std::string sjis_table = "\x95\x5C\\a"; // a character ending in 0x5C, then "\a"
  EXPECT_EQ(sjis_second_byte_map(sjis_table), (std::vector<bool>{false, true, false, false}));
  EXPECT_FALSE(is_separator_at(sjis_table, 1));
  EXPECT_TRUE(is_separator_at(sjis_table, 2));
  EXPECT_EQ(split_path_components(sjis_table), (std::vector<std::string>{"\x95\x5C", "a"}));
  EXPECT_EQ(last_separator_index(sjis_table), 2u);
  EXPECT_EQ(last_separator_index("\x95\x5C"), std::string::npos);
  EXPECT_EQ(sjis_second_byte_map("\x95"), std::vector<bool>{false}); // pairs with nothing
  // U+3041 is E3 81 81 in UTF-8: valid UTF-8 has no pairs, so the '\' after it separates.
  const std::string utf8 = "\xE3\x81\x81\\x";
  EXPECT_TRUE(is_valid_utf8(utf8));
  EXPECT_EQ(sjis_second_byte_map(utf8), std::vector<bool>(5, false));
  EXPECT_EQ(split_path_components(utf8), (std::vector<std::string>{"\xE3\x81\x81", "x"}));
  EXPECT_EQ(split_path_components("\\a//b\\"), (std::vector<std::string>{"a", "b"}));
  // A '/' after a lead byte still separates: no host name holds it.
  EXPECT_EQ(split_path_components("\x83/..\\x\xff"),
            (std::vector<std::string>{"\x83", "..", "x\xff"}));
}

TEST(SjisRule, Utf8Validity) {
  EXPECT_TRUE(is_valid_utf8("plain"));
  EXPECT_TRUE(is_valid_utf8("\xE6\x97\xA5\xE6\x9C\xAC")); // 日本
  EXPECT_FALSE(is_valid_utf8("\x95\x5C"));
  EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));         // overlong '/'
  EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));     // surrogate
  EXPECT_FALSE(is_valid_utf8("\xE6\x97"));         // cut short
  EXPECT_FALSE(is_valid_utf8("\xF4\x90\x80\x80")); // beyond U+10FFFF
}

class DosPathTest : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    make_dir("c/Games/Sub");
    make_dir("c/Games/\x95\x5C");
    make_dir("c/Games/\xE6\x97\xA5\xE6\x9C\xAC/\xE3\x81\x81");
    make_dir("d/Data");
    make_file("c/Games/ReadMe.TXT");
    make_file("c/Games/MIX.TXT");
    make_file("c/Games/mix.txt");
    start_drives("C=" + root + "/c;d=" + root + "/d", root + "/c/Games");
  }
};

TEST_F(DosPathTest, TranslatesPaths) {
  const std::string c = root + "/c";
  const std::string d = root + "/d";
  const struct {
    std::string dos;
    std::string host;
  } cases[] = {
      {"readme.txt", c + "/Games/ReadMe.TXT"},
      {"README.TXT", c + "/Games/ReadMe.TXT"},
      {"Sub\\..\\.\\readme.txt", c + "/Games/ReadMe.TXT"},
      {"..\\..\\..\\x", c + "/x"}, // ".." stops at the drive root
      {"\\games\\sub", c + "/Games/Sub"},
      {"C:\\GAMES/SUB\\", c + "/Games/Sub"},
      {"c:readme.txt", c + "/Games/ReadMe.TXT"},
      {"C:", c + "/Games"},
      {"C:\\", c},
      {"D:data\\New.txt", d + "/Data/New.txt"}, // a missing name is kept as written
      {"d:\\DATA", d + "/Data"},
      {"Mix.Txt", c + "/Games/MIX.TXT"}, // first match in byte order
      {"mix.txt", c + "/Games/mix.txt"}, // as written first
      {"nothere\\File", c + "/Games/nothere/File"},
      {"nothere\\sub\\..\\..\\SUB\\..\\readme.txt", c + "/Games/ReadMe.TXT"}, // found again
      {root + "/C/GAMES/sub", c + "/Games/Sub"},                              // a host path
      {"/", "/"},
      {"\x95\x5C\\file", c + "/Games/\x95\x5C/file"},
      {"\xE6\x97\xA5\xE6\x9C\xAC\\\xE3\x81\x81",
       c + "/Games/\xE6\x97\xA5\xE6\x9C\xAC/\xE3\x81\x81"},
      {"NUL\\readme.txt", c + "/Games/NUL/readme.txt"}, // a device only as the last name
  };
  for (const auto& item : cases) {
    HostPath host = translate_path(item.dos);
    EXPECT_TRUE(host.valid) << item.dos;
    EXPECT_EQ(host.path, item.host) << item.dos;
    EXPECT_EQ(host.device, DosDevice::none) << item.dos;
  }
}

TEST_F(DosPathTest, DevicesAndInvalidDrives) {
  const struct {
    std::string dos;
    DosDevice device;
    std::string host;
  } cases[] = {
      {"nul", DosDevice::null_device, "/dev/null"},
      {"NUL.TXT", DosDevice::null_device, "/dev/null"},
      {"c:\\games\\Nul.lst", DosDevice::null_device, "/dev/null"},
      {"con", DosDevice::console, "/dev/tty"},
      {"CON.bat", DosDevice::console, "/dev/tty"},
      {"nully", DosDevice::none, root + "/c/Games/nully"},
  };
  for (const auto& item : cases) {
    HostPath host = translate_path(item.dos);
    EXPECT_TRUE(host.valid) << item.dos;
    EXPECT_EQ(host.device, item.device) << item.dos;
    EXPECT_EQ(host.path, item.host) << item.dos;
  }
  // As a file (an archive, a DEF file), the same names are names on disk.
  EXPECT_EQ(translate_file_path("c:\\games\\Nul.lst").path, root + "/c/Games/Nul.lst");
  EXPECT_EQ(translate_file_path("CON.bat").device, DosDevice::none);
  EXPECT_EQ(translate_file_path("con").path, root + "/c/Games/con");
  EXPECT_FALSE(translate_file_path("Q:\\con").valid);
  EXPECT_FALSE(translate_path("Q:\\x").valid);
  EXPECT_FALSE(translate_path("q:").valid);
}

TEST_F(DosPathTest, RelativeToEachDrivesCurrentDirectory) {
  ASSERT_TRUE(change_current_directory("D:\\DATA"));
  EXPECT_EQ(translate_path("D:x.txt").path, root + "/d/Data/x.txt");
  EXPECT_EQ(translate_path("x.txt").path, root + "/c/Games/x.txt");
  ResolvedPath resolved = resolve_path("d:..\\Data\\x");
  EXPECT_EQ(resolved.drive, 3);
  EXPECT_EQ(resolved.components, (std::vector<std::string>{"Data", "x"}));
  EXPECT_EQ(resolve_path("/tmp").drive, -1);
}

} // namespace

namespace {

using DrivesTest = PlatformTest;

TEST(DriveLetters, OnlyTheLettersAToZNameDrives) {
  const struct {
    char letter;
    int drive;
  } cases[] = {{'a', 0},  {'A', 0},  {'c', 2},  {'z', 25}, {'Z', 25}, {'@', -1},
               {'[', -1}, {'`', -1}, {'{', -1}, {'1', -1}, {':', -1}, {'\x81', -1}};
  for (const auto& item : cases)
    EXPECT_EQ(drive_of_letter(item.letter), item.drive) << item.letter;
  EXPECT_EQ(drive_letter(0), "A");
  EXPECT_EQ(drive_letter(25), "Z");
}

TEST_F(DrivesTest, FullCurrentDirectoryHasTheDriveInFront) {
  make_dir("c/Games");
  make_dir("d/Data");
  start_drives("C=" + root + "/c;D=" + root + "/d", root + "/c/Games");
  EXPECT_EQ(full_current_directory(), "C:\\Games");
  EXPECT_EQ(full_current_directory(3), "D:\\");
  EXPECT_TRUE(change_current_directory("D:\\DATA"));
  EXPECT_EQ(full_current_directory(3), "D:\\Data");
  EXPECT_EQ(full_current_directory(), "C:\\Games");
}

TEST_F(DrivesTest, CurrentDriveAtStartHoldsTheWorkingDirectoryMostNarrowly) {
  make_dir("c/inner/x");
  make_dir("e");
  const struct {
    std::string mapping;
    std::string cwd;
    int drive;
    std::string directory;
  } cases[] = {
      {"C=" + root + "/c;D=" + root + "/c/inner", root + "/c/inner/x", 3, "x"},
      {"C=" + root + "/c;D=" + root + "/c/inner", root + "/c", 2, ""},
      {"C=" + root + "/c", "/", 25, ""},                          // Z: is the host root
      {"E=" + root + "/e;B=" + root + "/e", root + "/e", 1, ""},  // ties: A to Y in order
      {"A=" + root + "/e;Z=" + root + "/e", root + "/e", 25, ""}, // Z before the others
      {"A=" + root + "/e;C=" + root + "/e;Z=" + root + "/e", root + "/e", 2, ""},
      {"", root + "/c/inner", 2, root.substr(1) + "/c/inner"},
  };
  for (const auto& item : cases) {
    start_drives(item.mapping, item.cwd);
    EXPECT_EQ(current_drive(), item.drive) << item.mapping << " at " << item.cwd;
    std::string expected = item.directory;
    std::replace(expected.begin(), expected.end(), '/', '\\');
    EXPECT_EQ(current_directory(), expected) << item.mapping << " at " << item.cwd;
  }
}

TEST_F(DrivesTest, AdoptsMorvideDriveOnlyWhenItHoldsTheWorkingDirectory) {
  make_dir("c/sub");
  make_dir("e");
  const std::string mapping = "C=" + root + ";D=" + root + "/c;E=" + root + "/e";
  const struct {
    const char* named;
    int drive;
    std::string directory;
  } cases[] = {
      {"c", 2, "c\\sub"}, {"D", 3, "sub"}, {"E", 3, "sub"}, {"Q", 3, "sub"}, {"CD", 3, "sub"},
  };
  for (const auto& item : cases) {
    set_env("MORVIDE_DRIVE", item.named);
    start_drives(mapping, root + "/c/sub");
    EXPECT_EQ(current_drive(), item.drive) << item.named;
    EXPECT_EQ(current_directory(), item.directory) << item.named;
  }
}

TEST_F(DrivesTest, RootsAreNormalised) {
  make_dir("c/x");
  start_drives("c=" + root + "//c/./x/../;D=/;F=relative;G=", root);
  EXPECT_EQ(drive_root(2), root + "/c");
  EXPECT_EQ(drive_root(3), "/");
  EXPECT_EQ(drive_root(25), "/");
  EXPECT_FALSE(drive_root(5).has_value());
  EXPECT_FALSE(drive_root(6).has_value());
  EXPECT_FALSE(drive_root(0).has_value());
  EXPECT_FALSE(drive_root(26).has_value());
  EXPECT_FALSE(set_current_drive(6));
}

TEST_F(DrivesTest, EachDriveKeepsItsCurrentDirectory) {
  make_dir("c/Games/Sub");
  make_dir("d/Data/Deep");
  make_file("c/Games/file.txt");
  start_drives("C=" + root + "/c;D=" + root + "/d", root + "/c/Games");
  ASSERT_EQ(current_drive(), 2);

  EXPECT_TRUE(change_current_directory("D:\\DATA"));
  EXPECT_EQ(current_directory(3), "Data");
  EXPECT_EQ(current_drive(), 2);
  EXPECT_EQ(cwd(), root + "/c/Games"); // another drive's change leaves the process be

  EXPECT_TRUE(change_current_directory("d:deep\\..\\DEEP"));
  EXPECT_EQ(current_directory(3), "Data\\Deep");

  EXPECT_TRUE(set_current_drive(3));
  EXPECT_EQ(cwd(), root + "/d/Data/Deep");
  EXPECT_EQ(current_directory(), "Data\\Deep");
  EXPECT_TRUE(set_current_drive(2));
  EXPECT_EQ(cwd(), root + "/c/Games");
  EXPECT_EQ(current_directory(), "Games");
}

TEST_F(DrivesTest, ChangeDirectoryKeepsNamesFoundOnDisk) {
  make_dir("c/Games/Sub");
  make_file("c/Games/file.txt");
  start_drives("C=" + root + "/c", root + "/c");

  EXPECT_TRUE(change_current_directory("\\GAMES\\sub"));
  EXPECT_EQ(current_directory(), "Games\\Sub");
  EXPECT_EQ(cwd(), root + "/c/Games/Sub");
  EXPECT_TRUE(change_current_directory(".."));
  EXPECT_EQ(current_directory(), "Games");
  EXPECT_TRUE(change_current_directory("..\\..\\..\\.."));
  EXPECT_EQ(current_directory(), "");
  EXPECT_EQ(cwd(), root + "/c");

  EXPECT_TRUE(change_current_directory("games"));
  EXPECT_FALSE(change_current_directory("missing"));
  EXPECT_FALSE(change_current_directory("file.txt"));
  EXPECT_FALSE(change_current_directory("Q:\\"));
  EXPECT_FALSE(change_current_directory("NUL"));
  EXPECT_EQ(current_directory(), "Games");
  EXPECT_EQ(cwd(), root + "/c/Games");
}

TEST_F(DrivesTest, HostPathMakesItsDriveCurrent) {
  make_dir("c");
  make_dir("d/Data");
  start_drives("C=" + root + "/c;D=" + root + "/d", root + "/c");
  EXPECT_TRUE(change_current_directory(root + "/D/data"));
  EXPECT_EQ(current_drive(), 3);
  EXPECT_EQ(current_directory(), "Data");
  EXPECT_EQ(cwd(), root + "/d/Data");
  EXPECT_TRUE(change_current_directory(root));
  EXPECT_EQ(current_drive(), 25);
  std::string expected = root.substr(1);
  std::replace(expected.begin(), expected.end(), '/', '\\');
  EXPECT_EQ(current_directory(), expected);
}

TEST_F(DrivesTest, JapaneseDirectoryNames) {
  const std::string utf8 = "\xE6\x97\xA5\xE6\x9C\xAC"; // 日本
  const std::string sjis = "\x95\x5C";                 // a Shift-JIS name ending in 0x5C
  make_dir("c/" + utf8 + "/Sub");
  make_dir("c/" + sjis + "/Sub");
  start_drives("C=" + root + "/c", root + "/c");
  EXPECT_TRUE(change_current_directory(utf8 + "\\sub"));
  EXPECT_EQ(current_directory(), utf8 + "\\Sub");
  EXPECT_EQ(cwd(), root + "/c/" + utf8 + "/Sub");
  EXPECT_TRUE(change_current_directory("\\" + sjis + "\\SUB"));
  EXPECT_EQ(current_directory_components(), (std::vector<std::string>{sjis, "Sub"}));
  EXPECT_EQ(cwd(), root + "/c/" + sjis + "/Sub");
}

TEST_F(DrivesTest, DriveWhoseRootCannotBeEnteredIsNotMadeCurrent) {
  make_dir("c");
  start_drives("C=" + root + "/c;D=" + root + "/absent", root + "/c");
  EXPECT_FALSE(set_current_drive(3));
  EXPECT_EQ(current_drive(), 2);
  EXPECT_EQ(cwd(), root + "/c");
}

TEST_F(DrivesTest, DriveChangeToAVanishedDirectoryFallsBackToTheRoot) {
  make_dir("c");
  std::string gone = make_dir("d/Gone");
  start_drives("C=" + root + "/c;D=" + root + "/d", root + "/c");
  ASSERT_TRUE(change_current_directory("D:\\gone"));
  ASSERT_EQ(rmdir(gone.c_str()), 0);
  EXPECT_TRUE(set_current_drive(3));
  EXPECT_EQ(cwd(), root + "/d");
  EXPECT_EQ(current_directory(), "");
}

} // namespace
