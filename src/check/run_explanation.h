#pragma once
// `morvide-check DEF ARCHIVE`: what a generation run would do, explained, without
// creating anything.
#include <string>

// Runs the generation run dry (the batch file in memory, the ZIP lister writing into a
// temporary listing file) and writes, from its record and its condition trace, the
// settings, the members with their entries, the counts, every head the run examines with
// its result and why, the section chosen and the batch file. Returns 2 when the run would end with
// a fatal error (its message is shown), else 0.
int explain_run(const std::string& program, const std::string& def_argument,
                const std::string& archive);
