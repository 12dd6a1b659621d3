// morvide-open, what the desktop entry starts: a whole cycle on an archive with the user's
// DEF file or the default one, Enter asked for only at a terminal, names passed as they are.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "support/lzh_builder.h"
#include "support/test_support.h"
#include "support/work_area.h"
#include "support/zip_builder.h"

namespace fs = std::filesystem;

namespace {

const std::string enter_prompt = "Press Enter to close. ";

std::string lower_cased(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

struct OpenArea : TestArea {
  std::string home = dir / "home";
  OpenArea() {
    fs::create_directory(home);
    write_file(dir / "readme.lzh", lzh_archive({{"README.TXT", "read me\n", 1}}));
  }
  EnvChanges env() const {
    EnvChanges changes = TestArea::env();
    changes["HOME"] = home;
    changes["XDG_CONFIG_HOME"] = std::nullopt;
    changes["TMPDIR"] = dir.path; // the DOS machine's private directory
    return changes;
  }
  ProcessResult open(const std::vector<std::string>& arguments, EnvChanges changes = {}) const {
    EnvChanges full = env();
    for (const auto& [name, value] : changes)
      full[name] = value;
    std::vector<std::string> argv{program_path("morvide-open")};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return run_program(argv, full, dir.path);
  }
  void write_user_def(const std::string& config_home, const std::string& text) const {
    fs::create_directories(config_home + "/morvide");
    write_file(config_home + "/morvide/morvide.def", text);
  }
};

struct DefaultDefCase {
  std::string name;
  std::string archive_name;
  std::string (*archive)();
  std::vector<std::string> shown; // texts the output holds
};

class DefaultDefTest : public ::testing::TestWithParam<DefaultDefCase> {};

} // namespace

TEST(DefaultDef, LintsWithoutFindings) {
  ProcessResult result =
      run_program({program_path("morvide-check"), source_path("desktop/default.def")});
  EXPECT_EQ(result.exit_code, 0) << result.out;
  EXPECT_EQ(result.out, "");
}

TEST_P(DefaultDefTest, OpensTheArchiveAsTheDefaultDefSays) {
  const DefaultDefCase& c = GetParam();
  OpenArea area;
  write_file(area.dir / c.archive_name, c.archive());
  ProcessResult result = area.open({c.archive_name});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  for (const std::string& text : c.shown)
    EXPECT_NE(result.out.find(text), std::string::npos) << text << " in:\n" << result.out;
  EXPECT_EQ(result.out.find(enter_prompt), std::string::npos);
  EXPECT_EQ(area.work_area(), std::vector<std::string>{"$mvtmp1$.bat"});
}

const DefaultDefCase default_def_cases[] = {
    {"OneTextMemberIsShown",
     "notes.lzh",
     [] {
       return lzh_archive({{"NOTES.TXT", "the notes\n", 1}});
     },
     {"the notes\r\n"}}, // through MORE into a pipe: CR LF
    {"OneTextMemberOfAZipArchiveIsShown",
     "notes.zip",
     [] {
       return zip_archive({{"NOTES.ME", "zipped\n"}});
     },
     {"zipped\r\n"}},
    {"OneProgramBesideATextRuns",
     "game.lzh",
     [] {
       return lzh_archive({{"GAME.EXE", read_file(test_tool_path("PROBE.EXE")), 1},
                           {"README.TXT", "not shown\n", 1}});
     },
     {"probe ran"}},
    {"AnythingElseIsListed",
     "two.lzh",
     [] {
       return lzh_archive({{"ONE.TXT", "1\n", 1}, {"TWO.TXT", "2\n", 1}});
     },
     {"two.lzh holds:", "ONE.TXT", "TWO.TXT"}},
};

INSTANTIATE_TEST_SUITE_P(Archives, DefaultDefTest, ::testing::ValuesIn(default_def_cases),
                         [](const auto& info) { return info.param.name; });

TEST(MorvideOpen, TheUsersOwnDefFileComesFirst) {
  struct Case {
    std::optional<std::string> xdg_config_home; // relative to the test's directory
    std::string config_home;                    // where the user's DEF file is looked for
  };
  for (const Case& c : {Case{std::nullopt, "home/.config"}, Case{"/config", "config"},
                        Case{"relative", "home/.config"}}) {
    OpenArea area;
    EnvChanges changes;
    if (c.xdg_config_home)
      changes["XDG_CONFIG_HOME"] =
          c.xdg_config_home->front() == '/' ? area.dir.path + *c.xdg_config_home : "relative";
    area.write_user_def(area.dir / c.config_home, "*txt\n\n#***\necho mine: $F\n");
    ProcessResult result = area.open({"readme.lzh"}, changes);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // The archive is handed over by its absolute path (which morvide lower-cases).
    EXPECT_EQ(result.out, "mine: " + lower_cased(area.dir / "readme.lzh") + "\r\n")
        << c.config_home;
  }
}

TEST(MorvideOpen, AtATerminalItWaitsForEnterAtTheEnd) {
  OpenArea area;
  std::vector<std::string> argv{program_path("morvide-open"), "readme.lzh"};
  ProcessResult typed = run_program_on_terminal(argv, area.env(), area.dir.path, "\n");
  EXPECT_EQ(typed.exit_code, 0);
  EXPECT_NE(typed.out.find("read me\n"), std::string::npos) << typed.out;
  EXPECT_TRUE(typed.out.ends_with(enter_prompt)) << typed.out;
  // Output on a terminal, input from elsewhere: a script's, so it does not wait.
  ProcessResult scripted = run_program_on_terminal(argv, area.env(), area.dir.path);
  EXPECT_EQ(scripted.exit_code, 0);
  EXPECT_EQ(scripted.out.find(enter_prompt), std::string::npos) << scripted.out;
}

TEST(MorvideOpen, ANameThatAShellWouldReadIsOnlyAName) {
  OpenArea area;
  std::string name = "it's $(touch PWNED); a&b `touch PWNED` *.lzh";
  fs::copy_file(area.dir / "readme.lzh", area.dir / name);
  ProcessResult result = area.open({name});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out.find("read me\r\n"), 0u) << result.out << result.err;
  EXPECT_FALSE(path_exists(area.dir / "PWNED"));
  EXPECT_EQ(area.work_area(), std::vector<std::string>{"$mvtmp1$.bat"});
}

TEST(MorvideOpen, RefusesWhatIsNoArchive) {
  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
    std::string message;
  };
  OpenArea area;
  fs::create_directory(area.dir / "folder.lzh");
  for (const Case& c : {
           Case{{}, 2, "morvide-open: usage: morvide-open ARCHIVE\n"},
           Case{{"readme.lzh", "readme.lzh"}, 2, "morvide-open: usage: morvide-open ARCHIVE\n"},
           Case{{"missing.lzh"}, 1, "morvide-open: missing.lzh: no such archive\n"},
           Case{{"folder.lzh"}, 1, "morvide-open: folder.lzh: no such archive\n"},
       }) {
    ProcessResult result = area.open(c.arguments);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.message;
    EXPECT_EQ(result.err, c.message);
    EXPECT_EQ(result.out, "");
  }
  EXPECT_TRUE(area.work_area().empty());
}

TEST(MorvideOpen, TakesHelpAndVersionAsOptions) {
  OpenArea area;
  ProcessResult help = area.open({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out, "usage: morvide-open ARCHIVE\n");
  ProcessResult version = area.open({"--version"});
  EXPECT_EQ(version.exit_code, 0) << version.err;
  EXPECT_EQ(version.out.rfind("morvide ", 0), 0u) << version.out;
  EXPECT_NE(version.out.find("MIT"), std::string::npos) << version.out;
  EXPECT_TRUE(area.work_area().empty());
}

TEST(DesktopEntry, StartsTheWrapperOnOneFile) {
  std::string entry = read_file(source_path("desktop/morvide.desktop"));
  EXPECT_NE(entry.find("\nExec=morvide-open %f\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nTerminal=true\n"), std::string::npos) << entry;
  EXPECT_TRUE(path_exists(program_path("morvide-open")));
}
