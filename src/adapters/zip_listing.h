#pragma once
// The listing that the unzip adapter writes for "unzip -l" and "unzip -v": the first
// layout the core's listing parser knows. A title, a separator line with '-' at index 1
// and 29, one line per member whose name starts at index 27 (the columns before it are
// exactly 27 characters and never have '-' at index 1), a second separator, the totals.
#include <string>
#include <vector>

#include "adapters/member_path.h"
#include "adapters/zip_directory.h"

// The listing in three parts, so that a long one is written as it is made: the lines up to
// the first separator, one line for a member, the lines from the second separator on.
std::string zip_listing_head(const std::string& archive_word, ListingTarget target);
void append_zip_listing_line(std::string& listing, const ZipEntry& entry, ListingTarget target);
std::string zip_listing_foot(uint64_t total_size, uint64_t members);
