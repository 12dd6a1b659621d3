#pragma once
// The listing that the unzip adapter writes for "unzip -l" and "unzip -v": the first
// layout the core's listing parser knows. A title, a separator line with '-' at index 1
// and 29, one line per member whose name starts at index 27 (the columns before it are
// exactly 27 characters and never have '-' at index 1), a second separator, the totals.
#include <string>
#include <vector>

struct ZipListingEntry {
  std::string name;
  std::string size; // digits, or empty when unknown
  std::string date; // "YYYY-MM-DD", or empty
  std::string time; // "HH:MM", or empty
};

// The members from Info-ZIP's "unzip -Z1" output (one name a line) and, when it lists
// the same number of members, the sizes and times of its "unzip -ZsT" output.
std::vector<ZipListingEntry> zip_listing_entries(const std::string& names_output,
                                                 const std::string& details_output);

std::string format_zip_listing(const std::string& archive_word,
                               const std::vector<ZipListingEntry>& entries);
