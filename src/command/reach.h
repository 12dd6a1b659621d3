#pragma once
// What an archive's batch file may reach. While a batch file found below the cycle's work
// directory runs, and whatever it calls, the built-ins, the toolbox and the adapters (their
// archive and destination) refuse every path outside the work directory and the drives
// that MORVIDE_DRIVES maps ("Access denied"), and no host program starts: on MS-DOS an
// archive's INSTALL.BAT could delete anything.
// The DEF file's own lines keep their reach.
#include <string>
#include <vector>

#include "command/command_state.h"

// True, after "Access denied", when the DOS path lies outside the reach.
bool outside_reach(const std::string& dos_path);

// True, after "Access denied", when a confined batch file would start a program of ours
// that acts on the paths it is given (the adapters, morvide, morvide-check) with a word
// naming a path outside the reach. The toolbox and the interpreter check each path they
// open themselves and take some words as text (FIND's string, CHOICE's prompt), so their
// words pass.
bool program_words_outside_reach(const std::string& host_path,
                                 const std::vector<std::string>& words);

// The same for a DOS path taken as a file, never a device, as the adapters open their
// archive and destination (so "C:\TMP\NUL" is a directory there, which the word check
// above passes as the device); an invalid drive lies outside a confined reach.
bool file_outside_reach(const std::string& dos_path);

// Makes the process's confinement (and so that of the programs it starts) follow the
// innermost batch file: after a batch file starts, is replaced or returns.
void update_confinement(const CommandState& state);
