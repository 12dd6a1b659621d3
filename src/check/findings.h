#pragma once
// What the lint found, in the form that editors and build tools parse:
// "DEF:LINE: error: TEXT", "DEF:LINE: warning: TEXT" and "DEF:LINE: note: TEXT".
#include <string>
#include <unordered_map>
#include <vector>

// An error: the run ends with a fatal error when it meets this. A warning: the file does
// not do what it appears to say. A note: information that changes nothing of the run.
enum class Severity { note, warning, error };

struct Finding {
  int line_number = 0; // the physical line where the line or piece starts
  Severity severity = Severity::warning;
  std::string text;
  int more_lines = 0; // further lines with the same finding
  int last_line = 0;  // the last of them
};

// What a lint found. A finding that recurs with the same severity and text is kept once,
// with a count: a DEF file of a million repeated lines gives one line of report, and the
// tool keeps one record for each distinct finding, however long the file.
struct Findings {
  std::vector<Finding> list;
  std::unordered_map<std::string, size_t> index; // severity and text: position in `list`
};

void add_finding(Findings& findings, const Finding& finding);
// Adds a warning found on `line_number`.
void warn(Findings& findings, int line_number, const std::string& text);

// One line per finding, in line order, `def_argument` as given; a recurring one says on
// how many more lines it was found.
std::string format_findings(const std::string& def_argument, const Findings& findings);

// 0 without findings or with notes only, 1 with warnings, 2 with an error.
int findings_exit_code(const Findings& findings);
