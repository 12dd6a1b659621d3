// The Debian package: scripts/package builds it (in a build directory kept inside this build
// tree, so that a later run builds only what changed), dpkg-deb unpacks it into a temporary
// root, and the unpacked programs run a whole cycle there. The package holds the manuals,
// the desktop entry, the default DEF file and the licence, and names its dependencies.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/test_support.h"
#include "support/work_area.h"

namespace fs = std::filesystem;

namespace {

std::string without_line_end(std::string text) {
  while (!text.empty() && text.back() == '\n')
    text.pop_back();
  return text;
}

// The program's path as PATH finds it; empty when it finds none.
std::string on_path(const std::string& program) {
  return without_line_end(run_program({"/bin/sh", "-c", "command -v \"$1\"", "sh", program}).out);
}

std::string last_line(const std::string& text) {
  std::string line = without_line_end(text);
  return line.substr(line.rfind('\n') + 1);
}

// One field of the package's control file.
std::string control_field(const std::string& dpkg_deb, const std::string& deb,
                          const std::string& field) {
  return without_line_end(run_program({dpkg_deb, "-f", deb, field}).out);
}

} // namespace

TEST(DebianPackage, UnpackedItRunsAWholeCycleAndHoldsItsFiles) {
#ifdef MORVIDE_SANITIZED_BUILD
  GTEST_SKIP() << "the package is a Release build, the same from every build tree: the normal "
                  "build tests it";
#endif
  std::string dpkg_deb = on_path("dpkg-deb");
  if (dpkg_deb.empty())
    GTEST_SKIP() << "dpkg-deb is missing: no Debian package can be built or unpacked here";
  ProcessResult built =
      run_program({source_path("scripts/package"), "--reuse", MORVIDE_BUILD_DIR "/package-build"});
  ASSERT_EQ(built.exit_code, 0) << built.err;
  std::string deb = last_line(built.out);
  std::string architecture =
      without_line_end(run_program({on_path("dpkg"), "--print-architecture"}).out);
  EXPECT_EQ(fs::path(deb).filename(), "morvide_1.01_" + architecture + ".deb");

  EXPECT_EQ(control_field(dpkg_deb, deb, "Package"), "morvide");
  EXPECT_EQ(control_field(dpkg_deb, deb, "Section"), "utils");
  EXPECT_EQ(control_field(dpkg_deb, deb, "Maintainer"),
            "MORVIDE developers <maintainers@morvide.invalid>");
  EXPECT_EQ(control_field(dpkg_deb, deb, "Recommends"), "dosbox, unzip");
  EXPECT_EQ(control_field(dpkg_deb, deb, "Homepage"), "");
  std::string depends = control_field(dpkg_deb, deb, "Depends");
  for (const char* library : {"libc6", "libstdc++6", "liblhasa0", "libzip4"})
    EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
  std::string description = control_field(dpkg_deb, deb, "Description");
  EXPECT_EQ(std::count(description.begin(), description.end(), '\n'), 1) << description;

  TestArea area;
  std::string root = area.dir / "root";
  ProcessResult unpacked = run_program({dpkg_deb, "-x", deb, root});
  ASSERT_EQ(unpacked.exit_code, 0) << unpacked.err;
  std::string usr = root + "/usr";
  for (const char* file : {"bin/morvide", "bin/morvide-check", "bin/mvcommand", "bin/morvide-open",
                           "libexec/morvide/lha", "libexec/morvide/unzip",
                           "share/man/man1/morvide.1.gz", "share/man/man1/morvide-check.1.gz",
                           "share/man/man1/mvcommand.1.gz", "share/man/man1/morvide-open.1.gz",
                           "share/man/man5/morvide-def.5.gz", "share/applications/morvide.desktop",
                           "share/morvide/default.def", "share/bash-completion/completions/morvide",
                           "share/doc/morvide/README.md", "share/doc/morvide/examples/readme.lzh"})
    EXPECT_TRUE(path_exists(usr + "/" + file)) << file;
  EXPECT_EQ(read_file(usr + "/share/doc/morvide/copyright"), read_file(source_path("LICENSE")));
  EXPECT_EQ(read_file(usr + "/share/man/man1/morvide.1.gz").substr(0, 2), "\x1f\x8b");
  ProcessResult manual = run_program({on_path("man"), "-M", usr + "/share/man", "-w", "morvide"});
  EXPECT_EQ(manual.out, usr + "/share/man/man1/morvide.1.gz\n") << manual.err;

  // The unpacked tree, away from /usr, runs its own programs and its own default DEF file.
  ProcessResult version = run_program({usr + "/bin/morvide", "--version"});
  EXPECT_NE(version.out.find("see " + fs::canonical(usr + "/share/doc/morvide/copyright").string() +
                             "\n"),
            std::string::npos)
      << version.out;
  EnvChanges env = area.env();
  env["HOME"] = area.dir.path; // no DEF file of the user's
  env["XDG_CONFIG_HOME"] = std::nullopt;
  ProcessResult cycle =
      run_program({usr + "/bin/morvide-open", usr + "/share/doc/morvide/examples/readme.lzh"}, env);
  EXPECT_EQ(cycle.exit_code, 0) << cycle.err;
  EXPECT_EQ(cycle.err, "");
  EXPECT_EQ(cycle.out.rfind("Hello from inside an LZH archive.\r\n", 0), 0u) << cycle.out;
  EXPECT_EQ(area.work_area(), std::vector<std::string>{"$mvtmp1$.bat"});
}
