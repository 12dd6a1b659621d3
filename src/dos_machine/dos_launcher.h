#pragma once
// The launcher that runs one MS-DOS program inside the DOS machine (launcher/mvlaunch.asm,
// assembled by the build). Its command tail names a request file: the program's path
// (ASCIIZ), its command tail (a count byte, the bytes, CR) and the result file's path
// (ASCIIZ). The result file then holds 'R', the exit code and the termination type, or 'F',
// the DOS error code and 0 when the program could not be loaded.
#include <string>

std::string dos_launcher_program();
