// The installed tree: "cmake --install" into a temporary prefix (scripts/run-tests configures
// a libexec directory other than the default), moved elsewhere, runs a whole cycle with the
// adapters from its own private directory; without that directory, mvcommand says so and
// never runs a host program of an adapter's name.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "support/lzh_builder.h"
#include "support/test_support.h"
#include "support/work_area.h"

namespace fs = std::filesystem;

namespace {

// An absolute libexec directory is installed where it names, whatever the prefix.
bool installs_below_prefix() {
  return std::string(MORVIDE_INSTALL_LIBEXEC_DIR).rfind('/', 0) != 0;
}

struct InstalledTree : TestArea {
  std::string prefix = dir / "moved";
  std::string bin = prefix + "/" + MORVIDE_INSTALL_BIN_DIR;
  std::string private_dir = prefix + "/" + MORVIDE_INSTALL_LIBEXEC_DIR + "/morvide";
  std::string record = dir / "record.txt";
  std::string host_programs = dir / "host-bin"; // a PATH directory with host "lha" and "unzip"

  InstalledTree() {
    ProcessResult install = run_program(
        {MORVIDE_CMAKE_COMMAND, "--install", MORVIDE_BUILD_DIR, "--prefix", dir / "installed"});
    EXPECT_EQ(install.exit_code, 0) << install.out << install.err;
    fs::rename(dir / "installed", prefix);
    fs::create_directory(host_programs);
    for (const char* name : {"lha", "unzip"}) {
      std::string path = host_programs + "/" + name;
      fs::copy_file(test_tool_path("record_args"), path);
      chmod(path.c_str(), 0755);
    }
  }

  EnvChanges env() const {
    EnvChanges changes = TestArea::env();
    changes["RECORD_ARGS_FILE"] = record;
    changes["PATH"] = host_programs + ":/usr/bin:/bin";
    return changes;
  }
};

} // namespace

TEST(InstalledTree, RunsAWholeCycleAfterItWasMoved) {
  if (!installs_below_prefix())
    GTEST_SKIP() << "the libexec directory is absolute";
  InstalledTree tree;
  for (const char* program : {"morvide", "mvcommand", "morvide-check"})
    EXPECT_TRUE(path_exists(tree.bin + "/" + program)) << program;
  for (const char* adapter : {"lha", "unzip"})
    EXPECT_TRUE(path_exists(tree.private_dir + "/" + adapter)) << adapter;
  for (const char* page : {"man1/morvide.1.gz", "man1/morvide-check.1.gz", "man1/mvcommand.1.gz",
                           "man5/morvide-def.5.gz"})
    EXPECT_TRUE(path_exists(tree.prefix + "/" MORVIDE_INSTALL_MAN_DIR "/" + page)) << page;
  for (const char* doc : {"copyright", "README.md", "examples/example.def", "examples/readme.lzh"})
    EXPECT_TRUE(path_exists(tree.prefix + "/" MORVIDE_INSTALL_DOC_DIR "/" + doc)) << doc;
  // --version names the licence file of this tree, not of the prefix it was built for.
  const std::string licence =
      fs::canonical(tree.prefix + "/" MORVIDE_INSTALL_DOC_DIR "/copyright").string();
  for (const char* program : {"morvide", "mvcommand", "morvide-check"}) {
    ProcessResult version = run_program({tree.bin + "/" + program, "--version"}, tree.env());
    EXPECT_TRUE(version.out.ends_with("Licensed under the MIT License: see " + licence + "\n"))
        << version.out;
  }
  write_file(tree.dir / "readme.lzh", lzh_archive({{"README.TXT", "installed and moved\n", 1}}));
  write_file(tree.dir / "readme.def", "*txt\n\n#txt=1\nlha e $F $T\\ > NUL\ncd $T\ntype $C\n");
  ProcessResult result = run_program(
      {tree.bin + "/morvide", tree.dir / "readme.lzh", tree.dir / "readme.def"}, tree.env());
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "installed and moved\n") << result.err;
  EXPECT_EQ(tree.work_area(), std::vector<std::string>{"$mvtmp1$.bat"});
  EXPECT_FALSE(path_exists(tree.record)) << read_file(tree.record);
}

TEST(InstalledTree, WithoutItsPrivateDirectoryNoHostProgramStandsIn) {
  if (!installs_below_prefix())
    GTEST_SKIP() << "the libexec directory is absolute";
  InstalledTree tree;
  fs::remove_all(tree.private_dir);
  write_file(tree.dir / "x.bat", "@echo off\r\nlha l x.lzh\r\nLHA.EXE l x.lzh\r\nunzip -l x.zip\r\n"
                                 "echo still running\r\n");
  ProcessResult result =
      run_program({tree.bin + "/mvcommand", "/C", tree.dir / "x.bat"}, tree.env(), tree.dir.path);
  EXPECT_EQ(result.out, "still running\r\n");
  EXPECT_EQ(result.err, "mvcommand: lha is not run: the directory of MORVIDE's own programs, " +
                            tree.private_dir + ", is missing\n");
  EXPECT_FALSE(path_exists(tree.record)) << read_file(tree.record);
}

TEST(InstalledTree, OpensAnArchiveWithItsOwnDefaultDefFile) {
  if (!installs_below_prefix())
    GTEST_SKIP() << "the libexec directory is absolute";
  InstalledTree tree;
  EXPECT_TRUE(path_exists(tree.prefix + "/share/applications/morvide.desktop"));
  write_file(tree.dir / "readme.lzh", lzh_archive({{"README.TXT", "opened\n", 1}}));
  EnvChanges env = tree.env();
  env["HOME"] = tree.dir.path; // no DEF file of the user's
  env["XDG_CONFIG_HOME"] = std::nullopt;
  ProcessResult result =
      run_program({tree.bin + "/morvide-open", "readme.lzh"}, env, tree.dir.path);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "opened\r\n") << result.err;
  EXPECT_EQ(tree.work_area(), std::vector<std::string>{"$mvtmp1$.bat"});
}

// What scripts/run-example builds, the target "programs" alone, installs whole: a newcomer
// who ran the example and then the README's install gets the manual pages too. The build
// directory is kept inside this build tree, so that a later run builds only what changed;
// the compressed pages are removed first, so that they must come from this build.
TEST(InstalledTree, TheProgramsTargetAloneInstallsWhole) {
#ifdef MORVIDE_SANITIZED_BUILD
  GTEST_SKIP() << "a build of its own, the same from every build tree: the normal build tests it";
#endif
  const std::string build = MORVIDE_BUILD_DIR "/programs-build";
  ProcessResult configured = run_program(
      {MORVIDE_CMAKE_COMMAND, "-S", MORVIDE_SOURCE_DIR, "-B", build, "-DMORVIDE_TESTS=OFF"});
  ASSERT_EQ(configured.exit_code, 0) << configured.err;
  for (const auto& entry : fs::directory_iterator(build + "/man"))
    if (entry.path().extension() == ".gz")
      fs::remove(entry.path());
  ProcessResult built =
      run_program({MORVIDE_CMAKE_COMMAND, "--build", build, "-j", "4", "--target", "programs"});
  ASSERT_EQ(built.exit_code, 0) << built.out << built.err;
  TestArea area;
  ProcessResult installed =
      run_program({MORVIDE_CMAKE_COMMAND, "--install", build, "--prefix", area.dir / "prefix"});
  EXPECT_EQ(installed.exit_code, 0) << installed.out << installed.err;
  EXPECT_EQ(installed.err, "");
  for (const char* page : {"man1/morvide.1.gz", "man1/morvide-check.1.gz", "man1/mvcommand.1.gz",
                           "man1/morvide-open.1.gz", "man5/morvide-def.5.gz"})
    EXPECT_TRUE(path_exists(area.dir / "prefix/share/man/" + page)) << page;
}
