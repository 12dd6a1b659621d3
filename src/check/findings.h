#pragma once
// What the lint found, in the form that editors and build tools parse:
// "DEF:LINE: error: TEXT" and "DEF:LINE: warning: TEXT".
#include <string>
#include <vector>

// An error: the run ends with a fatal error when it meets this. A warning: the file does
// not do what it appears to say.
enum class Severity { warning, error };

struct Finding {
  int line_number = 0; // the physical line where the line or piece starts
  Severity severity = Severity::warning;
  std::string text;
};

// One line per finding, in line order, `def_argument` as given.
std::string format_findings(const std::string& def_argument, const std::vector<Finding>& findings);

// 0 without findings, 1 with warnings only, 2 with an error.
int findings_exit_code(const std::vector<Finding>& findings);
