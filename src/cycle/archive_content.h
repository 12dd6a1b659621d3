#pragma once
// What an archive file looks like by its content, whatever it is named: the kind whose
// signature it shows. The kind a run reads is chosen by the name alone; this tells when
// the name and the content disagree.
#include <string>

#include "cycle/archive_kinds.h"

struct ArchiveContent {
  bool readable = false;   // the file could be read
  bool empty = false;      // no bytes, or an empty LZH archive's lone zero byte
  bool recognised = false; // `kind` is the kind whose signature it shows
  ArchiveKind kind = ArchiveKind::lzh;
};

// Reads the file's first bytes and its last 64 KiB.
ArchiveContent archive_content(const std::string& dos_path);

// The warning for an archive path whose name and content disagree, or the empty text: the
// file looks like another kind than the one its name makes the run read, like a kind
// though its name names none, or like no kind though its name names one. Nothing for a
// file that cannot be read or holds nothing.
std::string archive_mismatch(const std::string& archive_path, const ArchiveKinds& kinds);
