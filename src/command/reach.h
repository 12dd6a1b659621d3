#pragma once
// What an archive's batch file may reach. While a batch file found below the cycle's work
// directory runs, and whatever it calls, the built-ins and the toolbox refuse every path
// outside the work directory and the drives that MORVIDE_DRIVES maps ("Access denied"),
// and no host program starts: on MS-DOS an archive's INSTALL.BAT could delete anything.
// The DEF file's own lines keep their reach.
#include <string>

#include "command/command_state.h"

// True, after "Access denied", when the DOS path lies outside the reach.
bool outside_reach(const std::string& dos_path);

// Makes the process's confinement (and so that of the programs it starts) follow the
// innermost batch file: after a batch file starts, is replaced or returns.
void update_confinement(const CommandState& state);
