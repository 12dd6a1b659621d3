#include "check/findings.h"

#include <algorithm>

#include "check/reporting.h"

namespace {

std::string severity_name(Severity severity) {
  switch (severity) {
  case Severity::note:
    return "note";
  case Severity::warning:
    return "warning";
  case Severity::error:
    break;
  }
  return "error";
}

} // namespace

void add_finding(Findings& findings, const Finding& finding) {
  std::string key = severity_name(finding.severity) + finding.text;
  auto [found, inserted] = findings.index.try_emplace(key, findings.list.size());
  if (inserted) {
    findings.list.push_back(finding);
    return;
  }
  Finding& first = findings.list[found->second];
  ++first.more_lines;
  first.last_line = std::max(first.last_line, finding.line_number);
}

void warn(Findings& findings, int line_number, const std::string& text) {
  add_finding(findings, {line_number, Severity::warning, text});
}

std::string format_findings(const std::string& def_argument, const Findings& findings) {
  std::vector<Finding> ordered = findings.list;
  std::stable_sort(ordered.begin(), ordered.end(), [](const Finding& a, const Finding& b) {
    return a.line_number < b.line_number;
  });
  std::string text;
  for (const Finding& finding : ordered) {
    text += shown_text(def_argument) + ":" + std::to_string(finding.line_number) + ": ";
    text += severity_name(finding.severity) + ": ";
    text += finding.text;
    if (finding.more_lines > 0)
      text += " (found on " + std::to_string(finding.more_lines) + " more line" +
              (finding.more_lines == 1 ? "" : "s") + ", the last on line " +
              std::to_string(finding.last_line) + ")";
    text += "\n";
  }
  return text;
}

int findings_exit_code(const Findings& findings) {
  int code = 0;
  for (const Finding& finding : findings.list) {
    if (finding.severity != Severity::note)
      code = std::max(code, finding.severity == Severity::error ? 2 : 1);
  }
  return code;
}
