#include "check/findings.h"

#include <algorithm>

#include "check/shown_text.h"

std::string format_findings(const std::string& def_argument, const std::vector<Finding>& findings) {
  std::vector<Finding> ordered = findings;
  std::stable_sort(ordered.begin(), ordered.end(), [](const Finding& a, const Finding& b) {
    return a.line_number < b.line_number;
  });
  std::string text;
  for (const Finding& finding : ordered) {
    text += shown_text(def_argument) + ":" + std::to_string(finding.line_number) + ": ";
    text += finding.severity == Severity::error ? "error: " : "warning: ";
    text += finding.text + "\n";
  }
  return text;
}

int findings_exit_code(const std::vector<Finding>& findings) {
  int code = 0;
  for (const Finding& finding : findings)
    code = std::max(code, finding.severity == Severity::error ? 2 : 1);
  return code;
}
