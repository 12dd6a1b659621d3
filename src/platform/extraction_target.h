#pragma once
// Where an archive's members are written: beneath one destination that the archive, being
// outside input, can never leave. The way down is opened a directory at a time and never
// through a link, and only directories and plain files are made (no link, device or FIFO,
// no set-id or execute bit), so no member can write elsewhere or plant a program.
#include <string>
#include <vector>

#include "platform/host_files.h"

// The destination, held open as a directory.
struct ExtractionTarget {
  FileHandle directory;
};

// Opens (and makes, when missing) the destination directory, a host path chosen by the
// user or the DEF file (empty: the current directory). False with a reason when it cannot.
bool open_extraction_target(ExtractionTarget& target, const std::string& host_path,
                            std::string& reason);

// Makes the directories `components` beneath the destination, each below the one before.
// Components are names, never "." or "..", and hold no '/'. False with a reason.
bool make_member_directories(const ExtractionTarget& target,
                             const std::vector<std::string>& components, std::string& reason);

// True when something (a file, a directory, a link) already has the member's place.
bool member_place_taken(const ExtractionTarget& target, const std::vector<std::string>& components);

// A member file being written; an unfinished one is removed when it goes.
struct MemberFile {
  FileHandle directory; // the directory the file lies in
  FileHandle file;
  std::string name;
  MemberFile() = default;
  MemberFile(const MemberFile&) = delete;
  MemberFile& operator=(const MemberFile&) = delete;
  ~MemberFile();
};

// Creates the member's file, making its directories first. An existing entry in its place
// is removed first when `replace` is set (a link itself, never its target; never a
// directory); otherwise it stays and this fails. False with a reason.
bool create_member_file(const ExtractionTarget& target, const std::vector<std::string>& components,
                        bool replace, MemberFile& file, std::string& reason);
bool write_member_file(MemberFile& file, const char* bytes, size_t count);
// Ends the file: read-only when asked, the time stamp set when `modified` (seconds since
// 1970, UTC) is not negative. False when the data could not be written whole.
bool finish_member_file(MemberFile& file, bool read_only, long long modified);
