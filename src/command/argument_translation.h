#pragma once
// The arguments a host program (one not of ours) gets: a word holding '\' or starting
// with "X:" is translated into a host path; any other word that names no existing host
// path as written but names one as a DOS path ("GAME.EXE" finds "game.exe") is replaced
// by that path; everything else is passed as written.
#include <string>
#include <vector>

std::string host_argument(const std::string& word);
