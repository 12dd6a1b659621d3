#pragma once
// The environment block an MS-DOS program gets, built from the interpreter's DOS
// environment as COMMAND.COM passes its own: "NAME=value" strings, each ended by a zero
// byte, and one more zero byte at the end.
#include <string>
#include <vector>

#include "dos_machine/dos_machine_drives.h"

// The block for `entries` ("NAME=value", in order): COMSPEC first, naming the machine's
// own command interpreter; PATH with the directories the machine reaches, as its paths
// (the others, and host directory lists, left out); BLASTER as the machine's sound card is
// set up unless a batch file set it; every other entry as it is, as long as the block stays
// within the 32 KB an MS-DOS environment holds.
std::string dos_environment_block(const std::vector<std::string>& entries,
                                  const MachineDrives& drives);
