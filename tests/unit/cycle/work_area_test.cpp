#include "cycle/work_area.h"

#include "unit/platform/platform_fixture.h"

namespace {

using WorkAreaTest = PlatformTest;

TEST_F(WorkAreaTest, TmpUnsetIsThePrivateAreaBelowTmpdir) {
  unsetenv("TMP");
  set_env("TMPDIR", root + "/");
  EXPECT_EQ(work_area_setting(), root + "/morvide-" + std::to_string(geteuid()));
  unsetenv("TMPDIR");
  EXPECT_EQ(default_work_area(), "/tmp/morvide-" + std::to_string(geteuid()));
  set_env("TMPDIR", "");
  EXPECT_EQ(default_work_area(), "/tmp/morvide-" + std::to_string(geteuid()));
  set_env("TMP", "C:\\TEMP");
  EXPECT_EQ(work_area_setting(), "C:\\TEMP");
  set_env("TMP", ""); // set but empty counts as unset: never the host root
  EXPECT_EQ(work_area_setting(), default_work_area());
}

TEST_F(WorkAreaTest, PrivateWorkAreaMustBeARealDirectoryOfThisUser) {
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
