#include "platform/process.h"

#include "platform_fixture.h"

namespace {

using EnvironmentTest = PlatformTest;

TEST_F(EnvironmentTest, LookupGivesValuesAndTheTwoHostDefaults) {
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
  set_env("COMSPEC", "");
  EXPECT_EQ(environment_value("COMSPEC"), "");

  unsetenv("TMP");
  set_env("TMPDIR", root + "/");
  EXPECT_EQ(environment_lookup("TMP"), root + "/morvide-" + std::to_string(geteuid()));
  unsetenv("TMPDIR");
  EXPECT_EQ(default_work_area(), "/tmp/morvide-" + std::to_string(geteuid()));
  set_env("TMPDIR", "");
  EXPECT_EQ(default_work_area(), "/tmp/morvide-" + std::to_string(geteuid()));
  set_env("TMP", "C:\\TEMP");
  EXPECT_EQ(environment_value("TMP"), "C:\\TEMP");
}

TEST_F(EnvironmentTest, PrivateWorkAreaMustBeARealDirectoryOfThisUser) {
  std::string area = root + "/morvide-area";
  EXPECT_TRUE(prepare_private_work_area(area));
  struct stat info;
  ASSERT_EQ(lstat(area.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(prepare_private_work_area(area)); // an existing one is used as it is

  std::string link = root + "/link-area";
  ASSERT_EQ(symlink(area.c_str(), link.c_str()), 0);
  EXPECT_FALSE(prepare_private_work_area(link));
  EXPECT_FALSE(prepare_private_work_area(make_file("file-area")));
  EXPECT_FALSE(prepare_private_work_area(root + "/missing/area"));

  // Someone else's directory (only root can make one here).
  std::string foreign = make_dir("foreign-area");
  if (chown(foreign.c_str(), geteuid() + 1, static_cast<gid_t>(-1)) == 0) {
    EXPECT_FALSE(prepare_private_work_area(foreign));
  }
}

} // namespace
