#pragma once
// The read-only mark of a regular file, which is its lack of any write permission bit, read
// and set for a path below an open directory (a descriptor; AT_FDCWD for a path of its own),
// a link never followed. Shared by the services on DOS paths and on found entries.
#include <optional>
#include <string>

// Whether the regular file is read-only; nothing for a link, a directory or a missing file.
std::optional<bool> read_only_at(int directory, const std::string& path);

// Clears every write bit, or gives the owner's back. False when nothing changed.
bool set_read_only_at(int directory, const std::string& path, bool read_only);
