// Every fatal error of a generation run, by cause: morvide keeps its message on standard
// output and says the cause on stderr, and morvide-check, given the same DEF file and
// archive, predicts the same error with the same cause text, creating nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "check_test_support.h"
#include "platform/ascii_case.h"
#include "support/lzh_builder.h"

namespace fs = std::filesystem;

namespace {

const std::string temporary_file_message =
    "ERROR:\xc3\xdd\xce\xdf\xd7\xd8\xcc\xa7\xb2\xd9\x82\xf0\x8d\xec\x90\xac\x82\xc5\x82\xab\x82"
    "\xdc\x82\xb9\x82\xf1\n";
const std::string def_not_openable_message =
    "ERROR:"
    "DEF\xcc\xa7\xb2\xd9\x82\xf0\xb5\xb0\xcc\xdf\xdd\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\n";
const std::string def_format_message =
    "ERROR:DEF\xcc\xa7\xb2\xd9\x82\xcc\x8f\x91\x8e\xae\x82\xaa\x95s\x90\xb3\x82\xc5\x82\xb7\n";

// The workspace of one case: the DEF file and the archive written, the environment set.
struct CaseSetup {
  CheckWorkspace& w;
  EnvChanges& env;
  std::string archive = "game.lzh";
  std::string def = "a.def";
  bool unavailable = false; // the case cannot be made here
};

struct CauseCase {
  std::string name;
  std::function<void(CaseSetup&)> prepare;
  std::function<std::string(const CheckWorkspace&)> cause;
  std::string message = temporary_file_message;
  bool as_another_user = false; // run both programs as the user "nobody"
};

const char* const plain_def = "*exe\n\n#***\necho x\n";
const char* const nobody = "65534";

std::string bin_dir() {
  std::string morvide = program_path("morvide");
  return morvide.substr(0, morvide.rfind('/') + 1);
}

std::string private_area(const CheckWorkspace& w) {
  return w.tmpdir + "/morvide-" + std::to_string(geteuid());
}

const std::vector<CauseCase> cause_cases = {
    {"DefMissing", [](CaseSetup& s) { fs::remove(s.w.def); },
     [](const CheckWorkspace&) {
       return "cannot open the DEF file 'a.def' (also tried '" + bin_dir() +
              "a.def'): No such file or directory";
     },
     def_not_openable_message},
    {"DefIsADirectory",
     [](CaseSetup& s) {
       fs::remove(s.w.def);
       fs::create_directory(s.w.def);
     },
     [](const CheckWorkspace&) {
       return "cannot open the DEF file 'a.def' (also tried '" + bin_dir() +
              "a.def'): Is a directory";
     },
     def_not_openable_message},
    {"DefEmpty", [](CaseSetup& s) { write_file(s.w.def, ""); },
     [](const CheckWorkspace&) {
       return std::string(
           "'a.def' is empty: a DEF file needs an extension line that begins with '*'");
     },
     def_format_message},
    {"ExtensionLineWithoutItsStar",
     [](CaseSetup& s) { write_file(s.w.def, "; mine\nsilent=on\nexe,com\n\n#***\n"); },
     [](const CheckWorkspace&) {
       return std::string(
           "line 3 of 'a.def': the extension line must begin with '*' (no line of the file does)");
     },
     def_format_message},
    {"DefEndsWithItsExtensionLines", [](CaseSetup& s) { write_file(s.w.def, "*exe\n*com\n"); },
     [](const CheckWorkspace&) {
       return std::string("'a.def' ends with its extension lines on line 2: the empty line "
                          "after them and the sections must follow");
     },
     def_format_message},
    {"UndeclaredExtension",
     [](CaseSetup& s) { write_file(s.w.def, "*exe\n\n#exe=1,zzz=1\necho\n"); },
     [](const CheckWorkspace&) {
       return std::string(
           "#exe=1,zzz=1 on line 3 names 'zzz', an extension the header does not declare");
     },
     "ERROR:\x90\xe9\x8c\xbe\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xc8\x82\xa2\x8ag\x92\xa3\x8eq\x82"
     "\xaa\x8ew\x92\xe8\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd\n"},
    {"AllNamesTaken",
     [](CaseSetup& s) {
       for (char digit = '1'; digit <= '9'; ++digit)
         fs::create_directory(s.w.tmp + "/$mvtmp" + digit + "$");
     },
     [](const CheckWorkspace& w) {
       return "the work directory names \"$mvtmp1$\" to \"$mvtmp9$\" are all taken in the work "
              "area '" +
              w.tmp + "' (TMP): remove those that no run still uses";
     }},
    {"NoDigitLeft",
     [](CaseSetup& s) {
       for (char digit = '1'; digit <= '9'; ++digit)
         fs::create_directory(s.w.tmp + "/$mvtmp" + digit + "$.bat");
     },
     [](const CheckWorkspace& w) {
       return "no digit from 1 to 9 has both a free work directory name and a batch file name "
              "that is no directory, in the work area '" +
              w.tmp + "' (TMP)";
     }},
    {"WorkAreaMissing", [](CaseSetup& s) { s.env["TMP"] = s.w.dir / "missing"; },
     [](const CheckWorkspace& w) {
       return "the work area '" + w.dir / "missing" + "' (TMP) does not exist";
     }},
    {"WorkAreaIsAFile", [](CaseSetup& s) { s.env["TMP"] = s.w.dir / "game.lzh"; },
     [](const CheckWorkspace& w) {
       return "the work area '" + w.dir / "game.lzh" + "' (TMP) is no directory";
     }},
    {"WorkAreaFromTheDefFile",
     [](CaseSetup& s) { write_file(s.w.def, "tmp=" + s.w.dir / "gone" + "\n" + plain_def); },
     [](const CheckWorkspace& w) {
       // The header reader lower-cases its lines.
       return "the work area '" + lower_ascii(w.dir / "gone") +
              "' (the DEF file's tmp= line) does not exist";
     }},
    {"WorkAreaThatCannotBeWritten", [](CaseSetup& s) { s.env["TMP"] = s.w.dir / "readonly"; },
     [](const CheckWorkspace& w) {
       return "cannot create the work directory under '" + w.dir / "readonly" +
              "' (Permission denied)";
     },
     temporary_file_message, true},
    {"PrivateWorkAreaOfAnotherUser",
     [](CaseSetup& s) {
       s.env["TMP"] = std::nullopt;
       fs::create_directory(private_area(s.w));
       // Only root can give a directory away.
       s.unavailable = chown(private_area(s.w).c_str(), geteuid() + 1, static_cast<gid_t>(-1)) != 0;
     },
     [](const CheckWorkspace& w) {
       return "the work area '" + private_area(w) +
              "' (the private default, as TMP is unset) belongs to another user";
     }},
    {"PrivateWorkAreaThatIsALink",
     [](CaseSetup& s) {
       s.env["TMP"] = "";
       fs::create_directory_symlink(s.w.tmp, private_area(s.w));
     },
     [](const CheckWorkspace& w) {
       return "the work area '" + private_area(w) +
              "' (the private default, as TMP is unset) is a link";
     }},
    {"PrivateWorkAreaThatCannotBeCreated",
     [](CaseSetup& s) {
       s.env["TMP"] = std::nullopt;
       s.env["TMPDIR"] = s.w.dir / "no-tmpdir";
     },
     [](const CheckWorkspace& w) {
       return "the work area '" + w.dir / "no-tmpdir/morvide-" + std::to_string(geteuid()) +
              "' (the private default, as TMP is unset) cannot be created (No such file or "
              "directory)";
     }},
    {"DefPathWithADoubleQuote",
     [](CaseSetup& s) {
       s.def = "a\"b.def";
       write_file(s.w.dir / s.def, plain_def);
     },
     [](const CheckWorkspace&) {
       return std::string("the DEF file's path 'a\"b.def' holds a double quote, which no line of "
                          "the batch file can keep in one word");
     }},
    {"ArchivePathWithADoubleQuote",
     [](CaseSetup& s) {
       s.archive = "a\"b.lzh";
       write_file(s.w.def, "*exe\n\n!.lzh\necho $F\n");
     },
     [](const CheckWorkspace&) {
       return std::string("the archive path 'a\"b.lzh' holds a double quote, which no line of "
                          "the batch file can keep in one word");
     }},
    {"ArchivePathWithALineBreak",
     [](CaseSetup& s) {
       s.archive = "x\necho injected\n.lzh";
       write_file(s.w.def, "*exe\n\n!.lzh\necho $F\n");
     },
     [](const CheckWorkspace&) {
       return std::string("a line of the batch file would hold a line break, a carriage return "
                          "or a Ctrl-Z from a name put into it: 'echo \"x\\x0Aecho "
                          "injected\\x0A.lzh\"'");
     }},
    {"NoInterpreterForTheZipLister",
     [](CaseSetup& s) {
       s.archive = "game.zip";
       write_file(s.w.dir / "game.zip", "PK\x05\x06" + std::string(18, '\0'));
       s.env["COMSPEC"] = s.w.dir / "no-interpreter";
     },
     [](const CheckWorkspace& w) {
       return "the interpreter '" + w.dir / "no-interpreter" +
              "' (COMSPEC) cannot be started to run the lister 'unzip.exe'";
     }},
};

// Runs both programs as "nobody" when the test runs as root, in a workspace that user may
// read; as another user, a directory of its own the test makes unwritable.
bool run_as_another_user(CheckWorkspace& w, std::vector<std::string>& prefix) {
  fs::create_directory(w.dir / "readonly");
  if (geteuid() != 0) {
    fs::permissions(w.dir / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
    return true;
  }
  if (!fs::exists("/usr/bin/setpriv"))
    return false;
  prefix = {"/usr/bin/setpriv", std::string("--reuid=") + nobody, std::string("--regid=") + nobody,
            "--clear-groups"};
  for (const auto& entry : fs::recursive_directory_iterator(w.dir.path))
    fs::permissions(entry.path(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
  fs::permissions(w.dir.path, fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::add);
  return true;
}

class FatalCause : public testing::TestWithParam<CauseCase> {};

TEST_P(FatalCause, TheRunSaysItAndTheCheckerPredictsIt) {
  const CauseCase& c = GetParam();
  CheckWorkspace w;
  EnvChanges env = w.env();
  env["COMSPEC"] = test_tool_path("record_args");
  write_file(w.dir / "game.lzh", lzh_archive({{"A.EXE", "MZ", 0}}));
  write_file(w.def, plain_def);
  CaseSetup setup{w, env};
  c.prepare(setup);
  std::vector<std::string> prefix;
  if (setup.unavailable || (c.as_another_user && !run_as_another_user(w, prefix)))
    GTEST_SKIP() << "the case needs another user";

  std::vector<std::string> before = tree_of(w.dir.path);
  std::vector<std::string> check = prefix;
  check.insert(check.end(), {program_path("morvide-check"), setup.def, setup.archive});
  ProcessResult checked = run_program(check, env, w.dir.path);
  EXPECT_EQ(checked.exit_code, 2) << checked.out << checked.err;
  EXPECT_NE(checked.out.find(": " + c.cause(w) + "\n"), std::string::npos) << checked.out;
  EXPECT_TRUE(checked.out.ends_with(c.message)) << checked.out;
  EXPECT_EQ(tree_of(w.dir.path), before) << "the checker created something";

  std::vector<std::string> run = prefix;
  run.insert(run.end(), {program_path("morvide"), setup.archive, setup.def});
  ProcessResult ran = run_program(run, env, w.dir.path);
  EXPECT_EQ(ran.exit_code, 255);
  EXPECT_EQ(ran.out, c.message);
  EXPECT_EQ(ran.err, "morvide: " + c.cause(w) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Causes, FatalCause, testing::ValuesIn(cause_cases),
                         [](const testing::TestParamInfo<CauseCase>& info) {
                           return info.param.name;
                         });

} // namespace
