// Conditions: the parser's fixed positions, the evaluation over classified members, the
// single member that "$C" names, and the classification itself.
#include <gtest/gtest.h>

#include "def/condition.h"
#include "def/member_name.h"
#include "def/section_selection.h"
#include "def_test_support.h"

namespace {

using Op = ConditionOperator;

struct ParseCase {
  std::string text;
  std::vector<std::vector<std::string>> terms; // per clause
  std::vector<Op> ops;
  size_t end;
};

TEST(ParseCondition, CutsClausesAndTermsAtFixedPositions) {
  for (const ParseCase& c : std::vector<ParseCase>{
           {"exe+com=1,bat=0\n", {{"exe", "com"}, {"bat"}}, {Op::equals_one, Op::equals_zero}, 15},
           {"txt>1", {{"txt"}}, {Op::more_than_one}, 5},
           {"***", {{"***"}}, {Op::always}, 3},
           {"***=1,xyz=9\n", {{"***"}}, {Op::always}, 3},
           {"exe+***=1", {{"exe", "***"}}, {Op::always}, 7},
           {"exe=0,***\n", {{"exe"}, {"***"}}, {Op::equals_zero, Op::always}, 9},
           {"exe<1\n", {{"exe"}}, {Op::other}, 3},
           {"exe=2", {{"exe"}}, {Op::other}, 3},
           {"c=1\n", {{"c=1"}}, {Op::other}, 3},
           {"c  =1,", {{"c  "}, {""}}, {Op::equals_one, Op::other}, 9},
           {"\n", {{"\n"}}, {Op::other}, 3},
           {"", {{""}}, {Op::other}, 3},
           {"ex", {{"ex"}}, {Op::other}, 3},
       }) {
    ParsedCondition parsed = parse_condition(c.text);
    ASSERT_EQ(parsed.clauses.size(), c.terms.size()) << c.text;
    for (size_t i = 0; i < parsed.clauses.size(); ++i) {
      std::vector<std::string> terms;
      for (const ConditionTerm& term : parsed.clauses[i].terms)
        terms.push_back(term.text);
      EXPECT_EQ(terms, c.terms[i]) << c.text;
      EXPECT_EQ(parsed.clauses[i].op, c.ops[i]) << c.text;
    }
    EXPECT_EQ(parsed.end, c.end) << c.text;
  }
  ParsedCondition positions = parse_condition("exe+com=1,bat=0\n");
  EXPECT_EQ(positions.clauses[0].terms[1].position, 4u);
  EXPECT_EQ(positions.clauses[0].operator_position, 7u);
  EXPECT_EQ(positions.clauses[1].terms[0].position, 10u);
}

struct Evaluation {
  bool holds = false;
  std::string member_name;
  FatalError error = FatalError::none;
};

Evaluation evaluate(const std::vector<std::string>& entries,
                    const std::vector<std::string>& members, const std::string& condition) {
  RunState state;
  set_table_and_members(state, entries, members);
  Evaluation result;
  result.holds = condition_holds(state, condition + "\n", result.member_name, result.error);
  return result;
}

struct ConditionCase {
  std::string condition;
  bool holds;
  std::string member_name = "";
  FatalError error = FatalError::none;
};

TEST(ConditionHolds, TwoMembersThreeEntries) {
  const std::vector<std::string> entries = {"exe", "com", "txt"};
  const std::vector<std::string> members = {"A.COM", "B.TXT"};
  for (const ConditionCase& c : std::vector<ConditionCase>{
           {"exe+com=1", true, "A.COM"},
           {"exe+com+txt>1", true},
           {"exe=0", true},
           {"exe=0,com=1", true, "A.COM"},
           {"com=1,txt=0", false},
           {"EXE+Com=1", true, "A.COM"},
           {"com=1,txt=1", true, "B.TXT"},
           {"com=1,exe=0", true},
           {"exe=2", false},
           {"exe<1", false},
           {"xyz=2", false, "", FatalError::undeclared_extension},
           {"exe<1,xyz=1", false},
           // Lazy: a clause that fails stops evaluation before the undeclared term.
           {"com=1,xyz=1", false, "", FatalError::undeclared_extension},
           {"txt=0,xyz=1", false},
           {"xyz+com=1", false, "", FatalError::undeclared_extension},
           {"***", true},
           {"***=0,xyz", true},
           {"exe+***", true},
           {"xyz+***", false, "", FatalError::undeclared_extension},
           {"exe=0,***", true},
           {"", false, "", FatalError::undeclared_extension},
       }) {
    Evaluation result = evaluate(entries, members, c.condition);
    EXPECT_EQ(result.error, c.error) << c.condition;
    EXPECT_EQ(result.holds, c.holds) << c.condition;
    EXPECT_EQ(result.member_name, c.member_name) << c.condition;
  }
}

TEST(ConditionHolds, SingleMemberAtAnyEntryIndex) {
  for (const auto& entries :
       std::vector<std::vector<std::string>>{{"exe"}, {"com", "exe"}, {"lzh", "txt", "exe"}}) {
    Evaluation result = evaluate(entries, {"README.TXT", "GAME.EXE"}, "exe=1");
    EXPECT_TRUE(result.holds);
    EXPECT_EQ(result.member_name, "GAME.EXE");
  }
  // The first term whose entry has one member names it.
  EXPECT_EQ(evaluate({"com", "exe"}, {"A.COM", "B.COM"}, "exe+com>1").member_name, "");
  EXPECT_EQ(evaluate({"com", "exe"}, {"A.COM", "B.EXE", "C.EXE"}, "exe+com=1").holds, false);
  EXPECT_EQ(evaluate({"com", "exe"}, {"X.TXT", "B.EXE"}, "com+exe=1").member_name, "B.EXE");
}

TEST(ConditionHolds, PaddedEntryIsNamedWithItsPadding) {
  EXPECT_EQ(evaluate({"c  ", "h  "}, {"MAIN.C"}, "c  =1").member_name, "MAIN.C");
  EXPECT_EQ(evaluate({"c  ", "h  "}, {"MAIN.C"}, "c=1").error, FatalError::undeclared_extension);
  EXPECT_TRUE(evaluate({"c  ", "h  "}, {"MAIN.C"}, "C  +h  =1").holds);
}

TEST(ConditionHolds, ExtensionsOfUnusualNames) {
  // The extension is the text after the first '.'.
  EXPECT_TRUE(evaluate({"gz ", "tar"}, {"PROG.TAR.GZ"}, "gz +tar=0").holds);
  EXPECT_EQ(evaluate({"me "}, {"READ.ME"}, "me =1").member_name, "READ.ME");
  EXPECT_EQ(evaluate({"me "}, {"READ.ME"}, "ME =1").member_name, "READ.ME");
  // A name without '.', or ending in '.', has the empty extension.
  EXPECT_EQ(evaluate({"   ", "exe"}, {"README"}, "   =1").member_name, "README");
  EXPECT_EQ(evaluate({"   ", "exe"}, {"README", "FILE."}, "   >1").holds, true);
  EXPECT_TRUE(evaluate({"exe"}, {"EXE"}, "exe=0").holds);
}

TEST(ConditionHolds, DuplicateDeclarationStillNamesTheMember) {
  RunState state;
  set_table_and_members(state, {"exe", "EXE", "com"}, {"A.COM", "GAME.EXE"});
  EXPECT_EQ(state.extensions.counts, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(state.members.ext_index, (std::vector<int>{2, 1}));
  std::string name;
  FatalError error = FatalError::none;
  EXPECT_TRUE(condition_holds(state, "exe=1\n", name, error));
  EXPECT_EQ(name, "GAME.EXE");
}

TEST(ConditionHolds, CountsHaveNoEightBitLimit) {
  std::vector<std::string> members;
  for (int i = 0; i < 300; ++i)
    members.push_back("F" + std::to_string(i) + ".TXT");
  RunState state;
  set_table_and_members(state, {"txt"}, members);
  EXPECT_EQ(state.extensions.counts[0], 300);
  std::string name;
  FatalError error = FatalError::none;
  EXPECT_TRUE(condition_holds(state, "txt>1\n", name, error));
  EXPECT_FALSE(condition_holds(state, "txt=0\n", name, error));
}

TEST(ConditionHolds, UnsafeMemberNamesLeaveDollarCEmpty) {
  struct NameCase {
    std::string name;
    bool usable;
  };
  for (const NameCase& c : std::vector<NameCase>{
           {"GAME.EXE", true},
           {"A|B.EXE", false},
           {"A>B.EXE", false},
           {"A<B.EXE", false},
           {"A\"B.EXE", false},
           {"A\x01.EXE", false},
           {"A\x7f.EXE", false},
           {"A\tB.EXE", false},
           {"MY GAME.EXE", true},
           {"100%.EXE", true},
           {"\x83\x7c.EXE", true},     // Shift-JIS double-byte character, 0x7C second byte
           {"\x83\x5c.EXE", true},     // the same with 0x5C
           {"\xb1\x7c.EXE", false},    // a half-width katakana, then a real '|'
           {"\x83.EXE", false},        // a first byte without a valid second byte
           {"GAME.EX\x83", false},     // a first byte at the end
           {"\xe6\x97\xa5.EXE", true}, // valid UTF-8
           {"\xe6\x97\xa5|.EXE", false},
           // Paths out of the work directory: absolute, a drive, a ".." component. The
           // extension is the text after the first '.', so ".." names count for ".".
           {"/HOME/U/NOTES.EXE", false},
           {"\\ETC\\X.EXE", false},
           {"C:GAME.EXE", false},
           {"c:\\GAME.EXE", false},
           {"..", false},
           {"SUB/..", false},
           {"X\\..", false},
           {"SUB\\GAME.EXE", true}, // a relative directory part stays
           {"X..", true},
           {"\x83\x5c..", true}, // the 0x5C is a second byte: one name, not "\x83" and ".."
           {"1:GAME.EXE", true},
           // A leading '-' would be an option to the program the line runs.
           {"-O.EXE", false},
           {"A-B.EXE", true},
           {"SUB\\-O.EXE", true}, // a directory part first: no option
       }) {
    EXPECT_EQ(member_name_is_usable(c.name), c.usable) << c.name;
    std::string extension = c.name.substr(c.name.find('.') + 1);
    std::string condition = extension + std::string(3 - extension.size(), ' ') + "=1";
    Evaluation result = evaluate({"exe", "ex\x83", ".  "}, {c.name}, condition);
    EXPECT_TRUE(result.holds) << c.name;
    EXPECT_EQ(result.member_name, c.usable ? c.name : "") << c.name;
  }
}

TEST(ClassifyMembers, CountsEveryEqualEntryAndRecordsTheLast) {
  RunState state;
  set_table_and_members(state, {"exe", "c  ", "EXE", "txt", " ab"},
                        {"a.exe", "B.C", "c.Exe", "d.doc", "E", "f.txt"});
  EXPECT_EQ(state.extensions.counts, (std::vector<int>{2, 1, 2, 1, 1}));
  EXPECT_EQ(state.members.ext_index, (std::vector<int>{2, 1, 2, -1, 4, 3}));
}

} // namespace
