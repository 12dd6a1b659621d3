#pragma once
// The listing that the unzip adapter writes for "unzip -l" and "unzip -v", in the layout
// whose names start at the near name column (cycle/zip_listing_layout.h), which the run's
// lister reads.
#include <string>
#include <vector>

#include "adapters/member_path.h"
#include "adapters/zip_directory.h"

// The listing in three parts, so that a long one is written as it is made: the lines up to
// the first separator, one line for a member, the lines from the second separator on.
std::string zip_listing_head(const std::string& archive_word, ListingTarget target);
void append_zip_listing_line(std::string& listing, const ZipEntry& entry, ListingTarget target);
std::string zip_listing_foot(uint64_t total_size, uint64_t members);
