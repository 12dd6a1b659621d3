#include "cycle/zip_listing_layout.h"

// What the adapter writes must read back with the near name column.
static_assert(zip_separator_line[zip_separator_mark] == '-');
static_assert(zip_separator_line[zip_near_layout_mark] == '-');

bool is_zip_separator_line(const std::string& line) {
  return line.size() > zip_separator_mark && line[zip_separator_mark] == '-';
}

size_t zip_name_column(const std::string& first_separator) {
  return first_separator.size() > zip_near_layout_mark &&
                 first_separator[zip_near_layout_mark] == '-'
             ? zip_near_name_column
             : zip_far_name_column;
}
