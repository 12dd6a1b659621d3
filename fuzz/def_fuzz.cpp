// libFuzzer target: any DEF file goes through the header reader, the section selection and
// the batch writer (into memory) without a crash, a hang or unbounded output. The input's
// first byte chooses the archive's kind (bit 0: LZH, bit 1: ZIP) and whether ZIPARC is
// "on" (bit 2); the rest is the DEF file, whose keys (silent, lzharc, ziparc), block
// markers and heads the seeds vary. No lister runs: the interpreter named is missing, so a
// ZIP condition head ends with the run's temporary-file error, as it would.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/run_state.h"
#include "def/def_header.h"
#include "def/def_reader.h"
#include "def/section_selection.h"
#include "driver/preparation.h"
#include "fuzz_input.h"

namespace {

void append_le32(std::string& bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A stored level-0 LZH member with three bytes of data.
std::string lzh_member(const std::string& name) {
  std::string header = "-lh0-";
  append_le32(header, 3);
  append_le32(header, 3);
  append_le32(header, 0);
  header += std::string("\x20\x00", 2) + static_cast<char>(name.size()) + name;
  header += std::string("\0\0", 2);
  return static_cast<char>(header.size()) + std::string(1, '\0') + header + "xyz";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  const bool lzh = data[0] & 1;
  const bool zip = data[0] & 2;
  std::string path = write_fuzz_input(data + 1, size - 1, ".def");
  if (path.empty())
    return 0;
  const char* names[] = {"GAME.EXE", "READ.ME", "A.B.C", "NOEXT", "X|Y.TXT", "SUB\\RUN.BAT"};
  // The archive, the same for every input, under a name that tells its kinds.
  const std::string archive_path = fuzz_scratch_directory() + (zip && lzh ? "/game.zip.lzh"
                                                               : zip      ? "/game.zip"
                                                               : lzh      ? "/game.lzh"
                                                                          : "/game");
  if (!std::filesystem::exists(archive_path)) {
    std::string archive;
    for (const char* name : names)
      archive += lzh_member(name);
    archive += '\0';
    std::ofstream(archive_path, std::ios::binary) << archive;
  }
  setenv("COMSPEC", "/nonexistent/mvcommand", 1);
  setenv("ZIPARC", data[0] & 4 ? "on" : "", 1);

  RunState state;
  state.archive_path = archive_path;
  state.archive_kinds.set(ArchiveKind::lzh, lzh);
  state.archive_kinds.set(ArchiveKind::zip, zip);
  state.work_dir = "c:\\temp\\$mvtmp1$";
  // The run makes it before the lister would run.
  state.list_path = fuzz_scratch_directory() + "/listing.tmp";
  state.saved_cwd = "C:\\WORK";
  state.batch_file.to_memory = true;
  for (const char* name : names)
    state.members.names.push_back(name);
  state.members.member_count = static_cast<int>(state.members.names.size());
  if (!open_def_file(state.def_file, path))
    return 0;
  FatalError error = FatalError::none;
  state.extensions.entry_count = parse_def_header(state, error);
  if (error == FatalError::none) {
    complete_settings(state);
    process_sections(state);
  }
  close_def_file(state.def_file);
  return 0;
}
