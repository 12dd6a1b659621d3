#include "adapters/zip_extraction.h"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "adapters/member_output.h"
#include "adapters/member_path.h"
#include "adapters/member_patterns.h"
#include "adapters/member_writer.h"
#include "adapters/unpack_limit.h"
#include "adapters/zip_directory.h"
#include "dos_command/interpreter_output.h"
#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/environment.h"
#include "platform/extraction_target.h"
#include "platform/host_files.h"
#include "platform/process.h"
#include "platform/search_path.h"

namespace {

// Info-ZIP's exit codes, which batch files test with IF ERRORLEVEL.
constexpr int exit_warning = 1;
constexpr int exit_damaged = 2;
constexpr int exit_no_archive = 9;
constexpr int exit_bad_options = 10; // of the command line or the environment
constexpr int exit_nothing_matched = 11;
constexpr int exit_unsupported = 81;
constexpr int exit_encrypted = 82;

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ArchiveFile = std::unique_ptr<zip_file_t, FileCloser>;

void take_attributes(zip_t* archive, zip_uint64_t index, MemberToWrite& member) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
    return;
  // A Unix mode, where the archive was made on Unix, lies in the high half.
  const uint32_t mode = attributes >> 16;
  if (system == ZIP_OPSYS_UNIX && mode != 0) {
    UnixModeMeaning meaning = unix_mode_meaning(mode);
    member.kind = meaning.kind;
    member.read_only = meaning.read_only;
  } else {
    member.read_only = (attributes & dos_attribute_read_only) != 0;
    if (attributes & dos_attribute_directory)
      member.kind = MemberKind::directory;
  }
}

bool read_with_libzip(zip_t* archive, zip_uint64_t index, const MemberSink& sink,
                      std::string& reason) {
  ArchiveFile file(zip_fopen_index(archive, index, 0));
  if (!file) {
    reason = std::string("cannot be read: ") + zip_strerror(archive);
    return false;
  }
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    zip_int64_t got = zip_fread(file.get(), buffer.data(), buffer.size());
    if (got < 0) {
      reason = std::string("damaged: ") + zip_file_strerror(file.get());
      return false;
    }
    if (got == 0)
      return true;
    if (!sink(buffer.data(), static_cast<size_t>(got))) {
      reason = "not written whole";
      return false;
    }
  }
}

// The member copied, still compressed, into a one-member archive named M, and Info-ZIP
// unzip's "-p" output of it, which it checks against the stored CRC.
bool read_with_info_zip(zip_t* archive, zip_uint64_t index, const MemberSink& sink,
                        std::string& reason) {
  std::string own_path = own_program_path();
  std::optional<std::string> unzip =
      find_in_search_path("unzip", split_host_name(own_path).directory);
  if (!unzip) {
    reason = "its method needs Info-ZIP unzip; install Debian's unzip package";
    return false;
  }
  std::string directory = make_temporary_directory();
  if (directory.empty()) {
    reason = "no temporary directory for its method";
    return false;
  }
  std::string copy_path = host_path_inside(directory, "member.zip");
  int error = 0;
  zip_t* copy = zip_open(copy_path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  zip_source_t* source =
      copy ? zip_source_zip(copy, archive, index, ZIP_FL_COMPRESSED, 0, -1) : nullptr;
  bool copied = source && zip_file_add(copy, "M", source, 0) >= 0;
  if (source && !copied)
    zip_source_free(source);
  copied = copy && (copied ? zip_close(copy) == 0 : (zip_discard(copy), false));
  bool taken = true;
  int exit_code = -1;
  if (copied) {
    HostProgramRun run;
    run.host_path = *unzip;
    run.arguments = {"unzip", "-p", copy_path, "M"};
    // Written as Info-ZIP decodes it; its check of the CRC comes at the end, and a member
    // that fails it is removed by the writer.
    run.output_sink = [&sink, &taken](const char* bytes, size_t count) {
      taken = sink(bytes, count);
      return taken;
    };
    run.discard_errors = true;
    exit_code = run_host_program(run);
  }
  remove_temporary_directory(directory);
  if (!taken) {
    reason = "not written whole";
    return false;
  }
  if (exit_code != 0) {
    reason = copied ? "damaged or of an unknown method" : "cannot be copied for its method";
    return false;
  }
  return true;
}

// The archive through libzip. One behind other data whose offsets do not count that data
// (a self-extractor made by an old tool) is opened from where the archive begins, which
// the directory reader tells.
zip_t* open_archive(const std::string& dos_path, const std::string& host_path, int& error) {
  zip_t* archive = zip_open(host_path.c_str(), ZIP_RDONLY, &error);
  if (archive || (error != ZIP_ER_NOZIP && error != ZIP_ER_INCONS))
    return archive;
  bool opened = false;
  uint64_t leading = 0;
  if (read_zip_file_directory(dos_path, {}, opened, &leading) != ZipDirectoryStatus::read ||
      leading == 0)
    return nullptr;
  zip_error_t source_error;
  zip_error_init(&source_error);
  zip_source_t* source = zip_source_file_create(host_path.c_str(), leading, -1, &source_error);
  zip_error_fini(&source_error);
  if (!source)
    return nullptr;
  zip_error_t open_error;
  zip_error_init(&open_error);
  archive = zip_open_from_source(source, ZIP_RDONLY, &open_error);
  if (!archive)
    zip_source_free(source);
  zip_error_fini(&open_error);
  return archive;
}

// "-p" writes a file member's data to standard output as it is decoded, "-t" only checks it.
MemberOutcome pass_member(const UnzipCommand& command, const MemberToWrite& member,
                          const MemberProducer& produce, UnpackBudget& budget) {
  if (member.kind != MemberKind::file || member_path(member.stored_name).is_directory)
    return MemberOutcome::kept;
  MemberPrinter printer;
  std::string reason;
  bool read = produce(
      [&](const char* bytes, size_t count) {
        if (command.to_standard_output && !take_from_budget(budget, count))
          return false;
        if (command.to_standard_output)
          print_member_data(printer, bytes, count);
        return true;
      },
      reason);
  finish_member_data(printer);
  if (budget.reached) {
    print_message("unzip: " + shown_name(member.stored_name) + ": " + limit_reached_text(budget));
    return MemberOutcome::limit_reached;
  }
  if (!read) {
    print_message("unzip: " + shown_name(member.stored_name) + ": " + reason);
    return MemberOutcome::failed;
  }
  return MemberOutcome::written;
}

} // namespace

int extract_zip_members(const UnzipCommand& command) {
  HostPath archive_path = translate_file_path(command.archive_word);
  int error = 0;
  Archive archive(archive_path.valid ? open_archive(command.archive_word, archive_path.path, error)
                                     : nullptr);
  if (!archive) {
    const std::string shown = shown_name(command.archive_word);
    if (!archive_path.valid) {
      print_message("unzip: cannot open " + shown + ": invalid drive");
      return exit_no_archive;
    }
    // As the listing says it: a file of another format is no damaged ZIP archive.
    if (error == ZIP_ER_NOENT || error == ZIP_ER_OPEN || error == ZIP_ER_NOZIP) {
      print_message(error == ZIP_ER_NOZIP ? zip_not_zip_message(shown)
                                          : zip_unopened_message(shown));
      return exit_no_archive;
    }
    zip_error_t reason;
    zip_error_init_with_code(&reason, error);
    print_message("unzip: cannot open " + shown + ": " + zip_error_strerror(&reason));
    zip_error_fini(&reason);
    return exit_damaged;
  }
  // -p and -t write no file.
  const bool writes_files = !command.to_standard_output && !command.test_only;
  // What -p and extraction write is bounded (unpack_limit.h).
  UnpackBudget budget;
  std::string budget_error;
  if (!command.test_only && !unpack_budget(command.archive_word, budget, budget_error)) {
    print_message("unzip: " + budget_error);
    return exit_bad_options;
  }
  ExtractionTarget target;
  if (writes_files && !open_destination(command.destination_word, target, "unzip"))
    return exit_warning;
  const ExistingFiles existing = command.replace_existing ? ExistingFiles::replace
                                 : command.keep_existing  ? ExistingFiles::keep
                                                          : ExistingFiles::ask;
  if (!command.quiet && !command.to_standard_output)
    print_text("Archive:  " + shown_name(command.archive_word) + "\n");
  int exit_code = 0;
  std::vector<bool> pattern_used(command.selection.size(), false);
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const zip_uint64_t index = static_cast<zip_uint64_t>(i);
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), index, ZIP_FL_ENC_RAW, &stat) != 0 || !stat.name)
      continue;
    MemberToWrite member;
    member.stored_name = stat.name;
    if (!command_selects(command, member.stored_name))
      continue;
    for (size_t p = 0; p < command.selection.size(); ++p)
      pattern_used[p] =
          pattern_used[p] || member_pattern_matches(command.selection[p], member.stored_name);
    member.without_directories = command.without_directories;
    member.modified = (stat.valid & ZIP_STAT_MTIME) ? static_cast<long long>(stat.mtime) : -1;
    take_attributes(archive.get(), index, member);
    int failure_code = exit_damaged;
    MemberProducer produce = [&](const MemberSink& sink, std::string& why) {
      if (stat.encryption_method != ZIP_EM_NONE) {
        failure_code = exit_encrypted;
        why = "skipped: encrypted, and no password is asked for";
        return false;
      }
      if (zip_compression_method_supported(static_cast<zip_int32_t>(stat.comp_method), 0))
        return read_with_libzip(archive.get(), index, sink, why);
      failure_code = exit_unsupported;
      return read_with_info_zip(archive.get(), index, sink, why);
    };
    MemberOutcome outcome = writes_files
                                ? write_member(target, member, existing, produce, budget, "unzip")
                                : pass_member(command, member, produce, budget);
    if (outcome == MemberOutcome::written && !command.quiet && member.kind == MemberKind::file &&
        !command.to_standard_output)
      print_text((command.test_only ? "    testing: " : "  extracting: ") +
                 shown_name(member.stored_name) + (command.test_only ? "   OK\n" : "\n"));
    if (outcome == MemberOutcome::failed)
      exit_code = std::max(exit_code, failure_code);
    else if (outcome == MemberOutcome::skipped)
      exit_code = std::max(exit_code, exit_warning);
    else if (outcome == MemberOutcome::limit_reached)
      return exit_warning; // the run stops here: one line has said why
  }
  for (size_t p = 0; p < command.selection.size(); ++p) {
    if (!pattern_used[p]) {
      print_message("unzip: caution: filename not matched:  " + command.selection[p]);
      exit_code = std::max(exit_code, exit_nothing_matched);
    }
  }
  if (command.test_only && exit_code == 0 && !command.quiet)
    print_text("No errors detected in compressed data of " + shown_name(command.archive_word) +
               ".\n");
  return exit_code;
}

std::optional<std::string> zip_member_start(const std::string& dos_path, const std::string& name,
                                            size_t limit) {
  HostPath path = translate_file_path(dos_path);
  int error = 0;
  Archive archive(path.valid ? open_archive(dos_path, path.path, error) : nullptr);
  if (!archive)
    return std::nullopt;
  zip_int64_t index = zip_name_locate(archive.get(), name.c_str(), ZIP_FL_ENC_RAW);
  ArchiveFile file(index >= 0 ? zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(index), 0)
                              : nullptr);
  if (!file)
    return std::nullopt;
  std::string bytes(limit, '\0');
  zip_int64_t got = zip_fread(file.get(), bytes.data(), limit);
  if (got < 0)
    return std::nullopt;
  bytes.resize(static_cast<size_t>(got));
  return bytes;
}
