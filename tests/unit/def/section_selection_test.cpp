// Choosing the section from a real DEF file: archive-name heads, condition heads in file
// order, runs of heads, the errors, and the trace.
#include <gtest/gtest.h>

#include "def/def_header.h"
#include "def/section_selection.h"
#include "def_test_support.h"
#include "platform/ascii_case.h"
#include "support/lzh_builder.h"

namespace {

const std::string header = "*exe,com,txt\n\n"; // two lines: the body starts at line 3

struct Selection {
  DefFixture fixture;
  FatalError error = FatalError::none;
  bool chosen_ = false;
  Selection(const std::string& body, const std::string& archive_path,
            const std::vector<std::string>& members = {},
            std::function<void(const ConditionTrace&)> trace = nullptr)
      : fixture(header + body) {
    RunState& state = fixture.state;
    state.archive_path = archive_path;
    state.archive_kinds = archive_kinds_named(archive_path);
    state.saved_cwd = "C:\\";
    state.work_dir = "c:\\temp\\$mvtmp1$";
    FatalError header_error = FatalError::none;
    state.extensions.entry_count = parse_def_header(state, header_error);
    EXPECT_EQ(header_error, FatalError::none);
    // With neither kind of archive no list reader runs: the test's list stands.
    state.members.names = members;
    state.members.member_count = static_cast<int>(members.size());
    state.condition_trace = std::move(trace);
    SectionChoice choice = process_sections(state);
    error = choice.error;
    chosen_ = choice.chosen;
  }
  bool chosen() const { return chosen_; }
  // The lines between "@echo off" and the return lines.
  std::string block() const {
    const std::string& text = fixture.state.batch_file.memory;
    std::string start = batch_lines({"@echo off"});
    std::string end = batch_lines({"C:", "cd \\"});
    EXPECT_TRUE(text.starts_with(start) && text.ends_with(end)) << text;
    return text.substr(start.size(), text.size() - start.size() - end.size());
  }
};

TEST(ArchiveNameHeads, MatchTheEndOfTheArchivePath) {
  struct Case {
    std::string path, head;
    bool chosen;
  };
  for (const Case& c : std::vector<Case>{{"c:\\dl\\game.lzh", "!game.lzh", true},
                                         {"c:\\dl\\game.lzh", "!GAME.LZH", true},
                                         {"c:\\dl\\game.lzh", "!me.lzh", true},
                                         {"c:\\dl\\game.lzh", "!c:\\dl\\game.lzh", true},
                                         {"c:\\dl\\game.lzh", "!game", false},
                                         {"c:\\dl\\game.lzh", "!game.lzh ", false},
                                         {"c:\\game.lzh\\game.lzh", "!game.lzh", false},
                                         {"c:\\dl\\game.lzh", "!", false}}) {
    Selection run(c.head + "\necho chosen\n", c.path);
    EXPECT_EQ(run.error, FatalError::none);
    EXPECT_EQ(run.chosen(), c.chosen) << c.path << " " << c.head;
    if (c.chosen) {
      EXPECT_EQ(run.block(), batch_lines({"echo chosen"}));
    }
  }
}

TEST(ArchiveNameHeads, MatchingHeadNeverListsMembers) {
  Selection run("echo stray\n!game.zip\necho a\n#***\necho b\n", "c:\\dl\\game.zip",
                {"SENTINEL.TXT"});
  EXPECT_EQ(run.block(), batch_lines({"echo a"}));
  EXPECT_EQ(run.fixture.state.members.names, std::vector<std::string>{"SENTINEL.TXT"});
  EXPECT_TRUE(run.fixture.state.members.ext_index.empty());
}

TEST(ArchiveNameHeads, HeadAfterTheFirstConditionHeadIsNeverTested) {
  Selection run("#exe=1\necho a\n!game.arc\necho b\n", "c:\\dl\\game.arc");
  EXPECT_EQ(run.error, FatalError::none);
  EXPECT_FALSE(run.chosen());
}

TEST(Sections, NoHeadHoldsOpensNoBatchFile) {
  Selection no_condition("echo stray\n!other.arc\necho x\n", "c:\\dl\\game.arc", {"A.EXE"});
  EXPECT_FALSE(no_condition.chosen());
  EXPECT_TRUE(no_condition.fixture.state.members.ext_index.empty()); // no list built
  Selection none_holds("#exe=0\necho x\n#com>1\necho y\n", "c:\\dl\\game.arc", {"A.EXE"});
  EXPECT_EQ(none_holds.error, FatalError::none);
  EXPECT_FALSE(none_holds.chosen());
  Selection empty_body("", "c:\\dl\\game.arc");
  EXPECT_FALSE(empty_body.chosen());
}

TEST(Sections, FirstHoldingConditionInFileOrder) {
  Selection run("#com=1\necho com\n#exe=1\necho $C\n#***\necho always\n", "c:\\dl\\game.arc",
                {"A.TXT", "GAME.EXE"});
  EXPECT_EQ(run.block(), batch_lines({"echo GAME.EXE"}));
  Selection always("#com=1\necho a\n#***\necho b\n", "c:\\dl\\game.arc");
  EXPECT_EQ(always.block(), batch_lines({"echo b"}));
}

TEST(Sections, RunOfHeadsSharesTheBlock) {
  const std::string body = "#exe=1\n#com=1\necho $C\n";
  EXPECT_EQ(Selection(body, "c:\\a.arc", {"A.COM"}).block(), batch_lines({"echo A.COM"}));
  EXPECT_EQ(Selection(body, "c:\\a.arc", {"G.EXE", "A.COM"}).block(), batch_lines({"echo G.EXE"}));
  // The first head holds: the second, which names no entry, is never evaluated.
  Selection run("#exe=1\n#xyz=1\necho x\n", "c:\\a.arc", {"G.EXE"});
  EXPECT_EQ(run.error, FatalError::none);
  EXPECT_EQ(run.block(), batch_lines({"echo x"}));
}

TEST(Sections, CommentLineBetweenHeadsLeavesTheFirstBlockEmpty) {
  Selection run("#exe=0\n;c\n#com=1\necho x\n", "c:\\a.arc", {"A.COM"});
  EXPECT_EQ(run.block(), "");
}

TEST(Sections, UndeclaredTermIsAFatalError) {
  for (std::string body : {"#exe=0,xyz=1\necho\n", "#\necho\n", "#com=1,xyz=1\necho\n"}) {
    Selection run(body, "c:\\a.arc", {"A.COM"});
    EXPECT_EQ(run.error, FatalError::undeclared_extension) << body;
    EXPECT_FALSE(run.chosen()) << body;
  }
  // Behind a clause that fails, the undeclared term is not reached.
  Selection lazy("#com=0,xyz=1\necho\n", "c:\\a.arc", {"A.COM"});
  EXPECT_EQ(lazy.error, FatalError::none);
}

TEST(Sections, UnusableMemberNameLeavesDollarCEmpty) {
  Selection bar("#exe=1\necho [$C]\n", "c:\\a.arc", {"A|B.EXE"});
  EXPECT_EQ(bar.block(), batch_lines({"echo []"}));
  Selection control("#exe=1\necho [$C]\n", "c:\\a.arc", {"A\x1b.EXE"});
  EXPECT_EQ(control.block(), batch_lines({"echo []"}));
  Selection sjis("#exe=1\necho [$C]\n", "c:\\a.arc", {"\x83\x7c.EXE"});
  EXPECT_EQ(sjis.block(), batch_lines({"echo [\x83\x7c.EXE]"}));
}

// Through the LZH walk: the members come from a real archive at the first condition head.
TEST(Sections, MembersOfARealLzhArchive) {
  TempDir archives;
  write_file(archives / "Game.lzh", lzh_archive({{.name = "README.TXT", .data = "r"},
                                                 {.name = "GAME.EXE", .data = "g", .level = 1},
                                                 {.name = "SETUP.TXT", .data = "s", .level = 2}}));
  const std::string body = "#exe=0\necho none\n#txt>1,exe=1\necho $C\n";
  Selection run(body, lower_ascii(archives / "Game.lzh"));
  EXPECT_EQ(run.fixture.state.members.names,
            (std::vector<std::string>{"README.TXT", "GAME.EXE", "SETUP.TXT"}));
  EXPECT_EQ(run.block(), batch_lines({"echo GAME.EXE"}));
  // An archive that cannot be opened has no members.
  Selection missing(body, lower_ascii(archives / "missing.lzh"), {"SENTINEL.EXE"});
  EXPECT_EQ(missing.block(), batch_lines({"echo none"}));
}

TEST(Sections, TraceExplainsEachHead) {
  std::vector<std::string> events;
  auto record = [&](const ConditionTrace& t) {
    std::string text = t.text;
    if (!text.empty() && text.back() == '\n')
      text.pop_back();
    switch (t.kind) {
    case ConditionTraceKind::head:
      events.push_back(std::to_string(t.line_number) + " head " + text);
      break;
    case ConditionTraceKind::term:
      events.push_back("term " + text + " " + std::to_string(t.entry_index) + " " +
                       std::to_string(t.value));
      break;
    case ConditionTraceKind::clause:
      events.push_back("clause " + std::to_string(t.value) + (t.holds ? " holds" : " fails"));
      break;
    case ConditionTraceKind::member:
      events.push_back("member " + text + (t.holds ? " usable" : " unusable"));
      break;
    case ConditionTraceKind::result:
      events.push_back(std::string(t.holds ? "chosen" : "not chosen") + " [" + text + "]");
      break;
    }
  };
  Selection run("!x.arc\necho\n#exe=1\necho a\n#exe+com=0,txt=1\necho b\n", "c:\\game.arc",
                {"A.TXT"}, record);
  EXPECT_EQ(run.block(), batch_lines({"echo b"}));
  EXPECT_EQ(events, (std::vector<std::string>{
                        "3 head !x.arc", "not chosen []", "5 head #exe=1", "term exe 0 0",
                        "clause 0 fails", "not chosen []", "7 head #exe+com=0,txt=1",
                        "term exe 0 0", "term com 1 0", "clause 0 holds", "term txt 2 1",
                        "clause 1 holds", "member A.TXT usable", "chosen [A.TXT]"}));
}

} // namespace
