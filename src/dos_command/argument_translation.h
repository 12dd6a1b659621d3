#pragma once
// What a host program that is not ours receives for a word of the command line: DOS paths
// become host paths, everything else stays as written.
#include <string>
#include <vector>

// A word holding a '\' separator or starting with a drive is translated. Another word is
// replaced only when it names no host file as written but names one as a DOS path
// ("GAME.EXE" for the unpacked "game.exe"), so host options and names pass untouched.
std::string host_argument(const std::string& word);
