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
#include "morvide_config.h"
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
  DefLayout layout;
  read_def_layout(layout, program, def_argument);
  def_opened = layout.error != FatalError::def_not_openable;
  if (!def_opened) {
    report_fatal_error(layout.error, layout.state.fatal_cause);
    return 2;
  }
  Findings findings = lint_def(layout);
  console_write(format_findings(def_argument, findings));
  return findings_exit_code(findings);
}

} // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  if (arguments.size() == 2 && arguments[1] == "--help")
    return help();
  if (arguments.size() == 2 && arguments[1] == "--version") {
    console_write(MORVIDE_VERSION_TEXT("morvide-check"));
    return 0;
  }
  if (arguments.size() >= 2 && arguments[1] == "--members") {
    if (arguments.size() != 3 && arguments.size() != 4)
      return usage();
    return list_members(arguments[0], arguments[2], arguments.size() == 4 ? arguments[3] : "");
  }
  if (arguments.size() != 2 && arguments.size() != 3)
    return usage();
  bool def_opened = false;
  int code = lint(arguments[0], arguments[1], def_opened);
  if (arguments.size() == 2 || !def_opened)
    return code;
  return std::max(code, explain_run(arguments[0], arguments[1], arguments[2]));
}
