#pragma once
// The layout of a ZIP member listing: the unzip adapter writes it and the run's lister
// reads the member names back from it, so both take its columns from here. A listing is a
// title, a separator line, one line per member, a second separator and the totals. A
// separator line has '-' at index 1, which a member line never has. The first separator
// tells where the names start: at index 27 when it also has '-' at index 29 (the layout
// the adapter writes, the columns before a name exactly 27 characters of size, date and
// time), else at index 62.
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr size_t zip_separator_mark = 1;
inline constexpr size_t zip_near_layout_mark = 29;
inline constexpr size_t zip_near_name_column = 27;
inline constexpr size_t zip_far_name_column = 62;

// The adapter's separator line: dashes over its size, date, time and name columns.
inline constexpr std::string_view zip_separator_line = "--------- ---------- ----- ----\n";

bool is_zip_separator_line(const std::string& line);

// Where the member names start in a listing whose first separator line this is.
size_t zip_name_column(const std::string& first_separator);
