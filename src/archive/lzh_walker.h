#pragma once
// The members of an LZH archive, from a walk over its headers alone: nothing is
// decompressed, since only the names are needed.
#include <string>
#include <vector>

// Walks the headers of the archive at `archive_path` (a DOS path) and replaces
// `member_names` with the member names in archive order, bytes as the archive holds them.
// Returns the member count. `*opened` tells whether the archive could be opened; one that
// cannot gives 0 members.
int read_lzh_members(const std::string& archive_path, std::vector<std::string>& member_names,
                     bool* opened = nullptr);
