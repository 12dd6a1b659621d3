#pragma once
// A fatal error of the run as the tool reports it.
#include <string>

#include "core/fatal_error.h"

// What the run's message says, in English.
std::string fatal_error_english(FatalError error);

// On standard output: an English line, then the run's own message through the console.
void report_fatal_error(FatalError error);
