#pragma once
// Member patterns as DEF files write them for the archivers: on MS-DOS they ignore the case
// of names, and "*.*" takes every name. The adapters match them against the archive's raw
// stored names.
#include <string>
#include <vector>

// True when a member pattern written as on MS-DOS matches a member's stored path: '\' and
// '/' separate in both (a Shift-JIS second byte '\' never does), ASCII case is ignored, '*' runs
// across directories (as the archivers' own matching does), and "X*.*" also takes a name without
// '.'. A directory's final '/' is not part of its name.
bool member_pattern_matches(const std::string& pattern, const std::string& member);

// True when one of `patterns` matches the member's stored path.
bool any_member_pattern_matches(const std::vector<std::string>& patterns,
                                const std::string& member);
