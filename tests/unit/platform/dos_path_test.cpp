#include "platform/dos_path.h"

#include "platform_fixture.h"

namespace {

TEST(SjisRule, LeadBytesAndSeparators) {
  const std::string sjis_table = "\x95\x5C\\a"; // a character ending in 0x5C, then "\a"
  EXPECT_TRUE(is_sjis_lead_at(sjis_table, 0));
  EXPECT_FALSE(is_sjis_lead_at(sjis_table, 1));
  EXPECT_FALSE(is_separator_at(sjis_table, 1));
  EXPECT_TRUE(is_separator_at(sjis_table, 2));
  EXPECT_EQ(split_path_components(sjis_table), (std::vector<std::string>{"\x95\x5C", "a"}));
  EXPECT_EQ(last_separator_index(sjis_table), 2u);
  EXPECT_EQ(last_separator_index("\x95\x5C"), std::string::npos);
  EXPECT_FALSE(is_sjis_lead_at("\x95", 0)); // a lead byte at the end pairs with nothing
  // U+3041 is E3 81 81 in UTF-8: valid UTF-8 has no pairs, so the '\' after it separates.
  const std::string utf8 = "\xE3\x81\x81\\x";
  EXPECT_TRUE(is_valid_utf8(utf8));
  EXPECT_FALSE(is_sjis_lead_at(utf8, 0));
  EXPECT_EQ(split_path_components(utf8), (std::vector<std::string>{"\xE3\x81\x81", "x"}));
  EXPECT_EQ(split_path_components("\\a//b\\"), (std::vector<std::string>{"a", "b"}));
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
      {root + "/C/GAMES/sub", c + "/Games/Sub"}, // a host path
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
