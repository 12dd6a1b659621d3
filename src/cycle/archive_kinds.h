#pragma once
// The kinds of archive the cycle knows, in one table: how a path names a kind, where a run
// reads the members of one, which archiver it runs and which words of a DEF file's command
// lines become that archiver, and the block markers that keep lines to one kind. The run,
// the checker and the adapters all read it.
#include <array>
#include <cstddef>
#include <string>

enum class ArchiveKind { lzh, zip };

inline constexpr size_t archive_kind_count = 2;

// Where a run reads an archive's member names from.
enum class MemberSource {
  lzh_headers,  // the LZH member headers, walked in the archive itself
  listing_file, // the listing that the archiver, run as a lister, writes into a file
};

struct ArchiveKindRule {
  ArchiveKind kind;
  const char* name;       // "LZH", as messages name the kind
  const char* an_archive; // "an LZH archive"
  const char* extension;  // ".lzh": a lower-cased archive path holding it anywhere has the kind
  MemberSource members;
  const char* members_from;      // where the members come from, for an explanation
  const char* archiver_key;      // "lzharc": the DEF header key that names the archiver
  const char* archiver_variable; // "LZHARC": the environment variable that names it
  const char* default_archiver;  // "lha.exe": the archiver when neither names one
  const char* command_word;      // "lha": the command word the archiver is put in place of,
                                 // and the name of the adapter that speaks it
  // The extraction command written for the other kind ("lha e") that this kind's archiver
  // also takes the place of, its destination word moved behind `destination_option`; null
  // when there is none.
  const char* foreign_extract_word;
  const char* destination_option;
  const char* block_start; // "/lzhstart": lines up to `block_end` apply to this kind alone
  const char* block_end;
  // Whether a file's first bytes and its last ones (up to 64 KiB and 22 bytes) show the
  // kind's signature, whatever the file is named.
  bool (*shows_signature)(const std::string& start, const std::string& end);
  const char* signature_text; // "an LZH member header", as a warning names it
};

// In the order a run applies them: for a path that names both kinds, the LZH archiver
// setting comes first and the ZIP member list stands.
extern const std::array<ArchiveKindRule, archive_kind_count> archive_kind_rules;

const ArchiveKindRule& archive_kind_rule(ArchiveKind kind);

// The kind's place in the table, for tables kept per kind.
constexpr size_t kind_index(ArchiveKind kind) {
  return static_cast<size_t>(kind);
}

// The kinds an archive path names.
struct ArchiveKinds {
  std::array<bool, archive_kind_count> named{};
  bool has(ArchiveKind kind) const { return named[kind_index(kind)]; }
  void set(ArchiveKind kind, bool value) { named[kind_index(kind)] = value; }
  bool any() const;
  // True when the path names some kind other than `kind`.
  bool other_than(ArchiveKind kind) const;
};

// The kinds whose extension the lower-cased path holds, anywhere in it.
ArchiveKinds archive_kinds_named(const std::string& lower_path);

// True when a kind the path names has its members listed into a listing file.
bool lists_into_file(const ArchiveKinds& kinds);

// True when the bytes begin with an LZH member header: a method such as "-lh5-" at
// offset 2.
bool begins_with_lzh_header(const std::string& start);

// The kind whose member list stands for the path: the last kind of the table it names.
// False when it names none.
bool standing_kind(const ArchiveKinds& kinds, ArchiveKind& kind);

// Every kind's extension in `quote` marks, as a path that names no kind holds them:
// "neither '.lzh' nor '.zip'".
std::string none_of_the_extensions(char quote);

// The names of the kinds, joined by `joint`: "LZH and ZIP".
std::string kind_names(const ArchiveKinds& kinds, const std::string& joint);
