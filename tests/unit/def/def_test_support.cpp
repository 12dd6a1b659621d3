#include "def_test_support.h"

#include "def/def_reader.h"
#include "def/section_selection.h"

DefFixture::DefFixture(const std::string& def_text) {
  write_file(dir / "test.def", def_text);
  open_def_file(state.def_file, dir / "test.def");
  state.batch_file.to_memory = true;
}

DefFixture::~DefFixture() {
  close_def_file(state.def_file);
}

std::string batch_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  return text;
}

void set_table_and_members(RunState& state, const std::vector<std::string>& entries,
                           const std::vector<std::string>& members) {
  state.extensions.entries = entries;
  state.extensions.entry_count = static_cast<int>(entries.size());
  state.extensions.capacity = static_cast<int>(entries.size());
  state.members.names = members;
  state.members.member_count = static_cast<int>(members.size());
  classify_members(state.extensions, state.members);
}
