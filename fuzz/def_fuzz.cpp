// libFuzzer target: any DEF file goes through the header reader, the section selection and
// the batch writer (into memory) without a crash, a hang or unbounded output.
#include <cstdint>
#include <string>

#include "core/run_state.h"
#include "def/def_header.h"
#include "def/def_reader.h"
#include "def/section_selection.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = write_fuzz_input(data, size, ".def");
  if (path.empty())
    return 0;
  RunState state;
  state.archive_path = "c:\\dl\\game";
  state.work_dir = "c:\\temp\\$mvtmp1$";
  state.saved_cwd = "C:\\WORK";
  state.archiver = "lha.exe";
  state.batch_file.to_memory = true;
  state.members.names = {"GAME.EXE", "READ.ME", "A.B.C", "NOEXT", "X|Y.TXT"};
  state.members.member_count = static_cast<int>(state.members.names.size());
  if (!open_def_file(state.def_file, path))
    return 0;
  FatalError error = FatalError::none;
  state.extensions.entry_count = parse_def_header(state, error);
  if (error == FatalError::none)
    process_sections(state);
  close_def_file(state.def_file);
  return 0;
}
