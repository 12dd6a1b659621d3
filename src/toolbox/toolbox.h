#pragma once
// What the DOS toolbox programs (FIND, SORT, MORE, CHOICE) share. They are programs of
// ours in the private program directory, so a batch file's FIND never reaches the host's
// find; a command written for the host's program instead hands over to it.
#include <string>
#include <vector>

// True when a word starts with '-': a POSIX option, as in "sort -u" in a DEF file written
// for the host.
bool is_host_style(const std::vector<std::string>& words);

// Runs the host's program `name` (the first on PATH outside the private directory) with
// `words`, DOS paths among them translated as for any host program. Its exit code, or 1
// after a message when there is none, it cannot start, or the reach is confined (reach.h).
int hand_over_to_host(const std::string& name, const std::vector<std::string>& words);

// The bytes of the file a DOS path names. False when it names no readable regular file,
// and after "Access denied" when it lies outside a confined reach.
bool read_dos_file(const std::string& dos_path, std::string& bytes);

// All of standard input.
std::string read_standard_input();

// A toolbox program's input: standard input when no file is named, else the bytes of the
// first file. False after "<message_prefix>File not found - FILE" when it cannot be read.
bool read_tool_input(const std::vector<std::string>& files, const std::string& message_prefix,
                     std::string& bytes);

// Text lines as MS-DOS reads them: up to a Ctrl-Z, CR bytes dropped, split at LF.
std::vector<std::string> text_lines(const std::string& bytes);

// A toolbox switch: "/X", "/X:value" or "/Xvalue". `letter` is upper case, 0 for no switch
// (as for a host path such as "/tmp/a.txt").
struct ToolSwitch {
  char letter = 0;
  std::string value;
};
ToolSwitch tool_switch(const std::string& word);
