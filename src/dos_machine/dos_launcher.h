#pragma once
// The launcher that runs one MS-DOS program inside the DOS machine (launcher/mvlaunch.asm,
// assembled by the build). Its command tail names a request file (launcher_exchange.h
// writes it): the program's path, its command tail, and the files for its result, its
// standard output and input, its screen and its environment block. It sets text mode 3,
// makes those files the program's handles 1 and 0, runs the program with that environment,
// then writes the text screen it left and its result.
#include <string>

std::string dos_launcher_program();
