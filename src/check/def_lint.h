#pragma once
// The lint of a DEF file: the pitfalls of the format, each reported at its line.
#include <vector>

#include "check/def_layout.h"
#include "check/findings.h"

// Every finding of the file.
Findings lint_def(const DefLayout& layout);

// The header: the format error, extension lines that declare other entries than they
// appear to, entries declared twice, extension lines and heads that are lost.
void lint_header(const DefLayout& layout, Findings& findings);

// The heads: undeclared terms, operators, heads never tested or never reached, lines that
// split a run of heads.
void lint_sections(const DefLayout& layout, Findings& findings);

// The command lines: block markers, macros in lower case, archiver commands that the
// writer leaves alone or rewrites elsewhere.
void lint_commands(const DefLayout& layout, Findings& findings);

// The command lines of the section whose head is on `head_line`, as a run for an archive of
// these members would run them: a command word that is neither a built-in, a program of
// ours, a program on PATH, "$C" nor a member (and no misspelling, which lint_commands
// reports).
void lint_commands_for_members(const DefLayout& layout, int head_line,
                               const std::vector<std::string>& members, Findings& findings);
