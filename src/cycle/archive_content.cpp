#include "cycle/archive_content.h"

#include <algorithm>
#include <cstdint>

#include "platform/binary_reader.h"
#include "platform/console.h"

namespace {

// The start holds an LZH base header's method field; the end the ZIP end record with the
// longest comment it may carry.
constexpr uint64_t start_length = 64;
constexpr uint64_t end_length = 22 + 65535;

std::string signatures_of_none() {
  std::string text;
  for (const ArchiveKindRule& rule : archive_kind_rules)
    text += std::string(text.empty() ? "neither " : " nor ") + rule.signature_text;
  return text;
}

} // namespace

ArchiveContent archive_content(const std::string& dos_path) {
  ArchiveContent content;
  BinaryReader reader;
  if (!open_binary_reader(reader, dos_path))
    return content;
  const uint64_t size = binary_file_size(reader);
  std::string start;
  std::string end;
  content.readable = read_binary_range(reader, 0, std::min(size, start_length), start);
  uint64_t end_size = std::min(size, end_length);
  content.readable = content.readable && read_binary_range(reader, size - end_size, end_size, end);
  close_binary_reader(reader);
  content.empty = start.empty() || start == std::string(1, '\0');
  for (const ArchiveKindRule& rule : archive_kind_rules) {
    if (!content.recognised && rule.shows_signature(start, end)) {
      content.recognised = true;
      content.kind = rule.kind;
    }
  }
  return content;
}

std::string archive_mismatch(const std::string& archive_path, const ArchiveKinds& kinds) {
  ArchiveContent content = archive_content(archive_path);
  if (!content.readable || content.empty)
    return "";
  std::string archive = "the archive '" + shown_name(archive_path) + "'";
  ArchiveKind read_as = ArchiveKind::lzh;
  const bool named = standing_kind(kinds, read_as);
  if (!content.recognised) {
    if (!named)
      return "";
    return archive + " looks like no archive the run reads (it shows " + signatures_of_none() +
           "), though its name makes the run read it as " + archive_kind_rule(read_as).an_archive;
  }
  const ArchiveKindRule& looks = archive_kind_rule(content.kind);
  if (named && content.kind == read_as)
    return "";
  std::string text = archive + " looks like " + looks.an_archive + " (it shows " +
                     looks.signature_text + "), but ";
  if (named)
    text +=
        std::string("its name makes the run read it as ") + archive_kind_rule(read_as).an_archive;
  else
    text += "its name holds " + none_of_the_extensions('\'') + ", so the run reads no members";
  return text + ": rename it to end in '" + looks.extension + "'";
}
