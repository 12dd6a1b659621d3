#pragma once
// The prompt shown before a command: at a terminal, and in front of each batch line that
// ECHO ON shows.
#include <string>

#include "interpreter/dos_environment.h"

// The PROMPT variable of the DOS environment with its codes replaced ($P the current drive
// and directory, $N the drive, $G '>', $L '<', $B '|', $Q '=', $$ '$', $_ a line end, $V
// the version; any other code stands for nothing), or "$P$G" ("C:\WORK>") when it is unset.
// A control byte of the text is shown escaped (shown_name): the text comes from a batch file.
std::string prompt_text(const DosEnvironment& environment);
