// morvide-check: lints a DEF file, explains which section a run would choose for an
// archive, and lists an archive's members as the run reads them.
#include <algorithm>
#include <string>
#include <vector>

#include "check/def_layout.h"
#include "check/def_lint.h"
#include "check/member_listing.h"
#include "check/reporting.h"
#include "check/run_explanation.h"
#include "cycle/archive_content.h"
#include "cycle/archive_kinds.h"
#include "cycle/version_text.h"
#include "platform/ascii_case.h"
#include "platform/console.h"

namespace {

const char* const usage_text = "usage: morvide-check DEF [ARCHIVE]\n"
                               "       morvide-check --members ARCHIVE [DEF]\n";

int usage() {
  console_write_error(usage_text);
  return 2;
}

int help() {
  console_write(
      std::string(usage_text) +
      "Lints a DEF file. With an ARCHIVE, also explains which section a run of\n"
      "\"morvide ARCHIVE DEF\" would choose and why, and shows the batch file it would write,\n"
      "creating nothing. --members lists the member names as a run reads them.\n"
      "Exit code: 0 no findings, 1 warnings only, 2 an error or a run that would fail.\n"
      "See morvide-check(1) and morvide-def(5).\n");
  return 0;
}

// The lint's findings on standard output; its exit code. A DEF file that cannot be
// opened is the run's fatal error, and there is nothing more to tell.
int lint(const std::string& program, const std::string& def_argument, bool& def_opened) {
  DefReading reading;
  Findings findings = lint_def(reading, program, def_argument);
  def_opened = reading.error != FatalError::def_not_openable;
  if (!def_opened) {
    report_fatal_error(reading.error, reading.state.fatal_cause);
    return 2;
  }
  console_write(format_findings(def_argument, findings));
  return findings_exit_code(findings);
}

// An archive by its name's extension or by its content.
bool looks_like_archive(const std::string& path) {
  std::string lower = lower_ascii(path);
  for (const ArchiveKindRule& rule : archive_kind_rules) {
    if (lower.ends_with(rule.extension))
      return true;
  }
  return archive_content(path).recognised;
}

// The run's order given to the checker, which takes the DEF file first.
int swapped_arguments(const std::string& archive, const std::string& def) {
  console_write_error("morvide-check: " + quoted(archive) + " looks like an archive and " +
                      quoted(def) + " like a DEF file: the DEF file comes first here,\n" +
                      "  morvide-check " + shown_text(def) + " " + shown_text(archive) + "\n" +
                      "while the run takes the archive first: morvide " + shown_text(archive) +
                      " " + shown_text(def) + "\n");
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  if (arguments.size() == 2 && arguments[1] == "--help")
    return help();
  if (arguments.size() == 2 && arguments[1] == "--version") {
    console_write(version_text("morvide-check"));
    return 0;
  }
  if (arguments.size() >= 2 && arguments[1] == "--members") {
    if (arguments.size() != 3 && arguments.size() != 4)
      return usage();
    return list_members(arguments[0], arguments[2], arguments.size() == 4 ? arguments[3] : "");
  }
  if (arguments.size() != 2 && arguments.size() != 3)
    return usage();
  if (arguments.size() == 3 && looks_like_archive(arguments[1]) &&
      !looks_like_archive(arguments[2]))
    return swapped_arguments(arguments[1], arguments[2]);
  bool def_opened = false;
  int code = lint(arguments[0], arguments[1], def_opened);
  if (arguments.size() == 2 || !def_opened)
    return code;
  return std::max(code, explain_run(arguments[0], arguments[1], arguments[2]));
}
