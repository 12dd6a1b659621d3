#include "cycle/archive_kinds.h"

namespace {

bool shows_lzh_signature(const std::string& start, const std::string&) {
  return begins_with_lzh_header(start);
}

// A local header, an empty archive's end record or a spanned archive's marker at the
// start, or the end record near the end (an archive behind other data, as in a
// self-extracting program).
bool shows_zip_signature(const std::string& start, const std::string& end) {
  for (const char* record : {"PK\x03\x04", "PK\x05\x06", "PK\x07\x08"}) {
    if (start.starts_with(record))
      return true;
  }
  return end.find("PK\x05\x06") != std::string::npos;
}

} // namespace

constexpr std::array<ArchiveKindRule, archive_kind_count> archive_kind_rules = {{
    {ArchiveKind::lzh, "LZH", "an LZH archive", ".lzh", MemberSource::lzh_headers, "its headers",
     "lzharc", "LZHARC", "lha.exe", "lha", nullptr, nullptr, "/lzhstart", "/lzhend",
     shows_lzh_signature, "an LZH member header"},
    {ArchiveKind::zip, "ZIP", "a ZIP archive", ".zip", MemberSource::listing_file,
     "the lister's listing", "ziparc", "ZIPARC", "unzip.exe", "unzip", "lha e", " -d ", "/zipstart",
     "/zipend", shows_zip_signature, "a ZIP record"},
}};

// archive_kind_rule looks a kind up by its place.
static_assert(archive_kind_rules[kind_index(ArchiveKind::lzh)].kind == ArchiveKind::lzh);
static_assert(archive_kind_rules[kind_index(ArchiveKind::zip)].kind == ArchiveKind::zip);

const ArchiveKindRule& archive_kind_rule(ArchiveKind kind) {
  return archive_kind_rules[kind_index(kind)];
}

bool ArchiveKinds::any() const {
  for (bool value : named) {
    if (value)
      return true;
  }
  return false;
}

bool ArchiveKinds::other_than(ArchiveKind kind) const {
  for (const ArchiveKindRule& rule : archive_kind_rules) {
    if (rule.kind != kind && has(rule.kind))
      return true;
  }
  return false;
}

ArchiveKinds archive_kinds_named(const std::string& lower_path) {
  ArchiveKinds kinds;
  for (const ArchiveKindRule& rule : archive_kind_rules)
    kinds.set(rule.kind, lower_path.find(rule.extension) != std::string::npos);
  return kinds;
}

bool begins_with_lzh_header(const std::string& start) {
  return start.size() >= 7 && start[2] == '-' && start[3] == 'l' && start[6] == '-';
}

bool lists_into_file(const ArchiveKinds& kinds) {
  for (const ArchiveKindRule& rule : archive_kind_rules) {
    if (kinds.has(rule.kind) && rule.members == MemberSource::listing_file)
      return true;
  }
  return false;
}

bool standing_kind(const ArchiveKinds& kinds, ArchiveKind& kind) {
  bool found = false;
  for (const ArchiveKindRule& rule : archive_kind_rules) {
    if (kinds.has(rule.kind)) {
      kind = rule.kind;
      found = true;
    }
  }
  return found;
}

std::string none_of_the_extensions(char quote) {
  std::string text;
  for (const ArchiveKindRule& rule : archive_kind_rules)
    text += (text.empty() ? "neither " : " nor ") + (quote + std::string(rule.extension)) + quote;
  return text;
}

std::string kind_names(const ArchiveKinds& kinds, const std::string& joint) {
  std::string names;
  for (const ArchiveKindRule& rule : archive_kind_rules) {
    if (kinds.has(rule.kind))
      names += (names.empty() ? "" : joint) + rule.name;
  }
  return names;
}
