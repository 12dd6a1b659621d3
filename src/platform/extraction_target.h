#pragma once
// Where an archive's members are written: beneath one destination directory, which an
// archive, being outside input, can never leave. Every directory below the destination is
// opened a component at a time without following links (open_directory_entry), so no
// symbolic link is ever followed, and only directories and regular files are ever made:
// never a link, a device or a FIFO. A file gets no set-id or execute bits, only read and
// write bits by the process's umask, and stays read-only when the archive says so.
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
