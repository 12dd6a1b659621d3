#pragma once
// The text screen a program left in the DOS machine, as a console shows it. The machine's
// text mode draws code page 437 (it has no Shift-JIS text mode).
#include <optional>
#include <string>

struct MachineScreen {
  std::optional<int> graphics_mode; // the program left this video mode, which is no text mode
  std::string text;                 // the rows to show, each ended by "\n"
};

// The screen file the launcher wrote (its video mode, columns and last row, then the page's
// characters and attributes): the rows that are not blank, without their trailing blanks,
// in UTF-8 when `utf8` and else as the bytes (zero bytes as blanks; control bytes, and the
// bytes 80h to 9Fh that a terminal may take as control bytes, as '.').
MachineScreen machine_screen(const std::string& dump, bool utf8);

// The largest screen file: the header and a page of 132 columns and 60 rows.
inline constexpr size_t largest_screen_dump = 4 + 132 * 60 * 2;
