#pragma once
// Shared pieces of the DEF tests: a DEF file in a temporary directory, opened as the
// run's DEF file, with the batch file kept in memory.
#include <string>
#include <vector>

#include "core/run_state.h"
#include "support/test_support.h"

struct DefFixture {
  TempDir dir;
  RunState state;
  explicit DefFixture(const std::string& def_text);
  ~DefFixture();
  DefFixture(const DefFixture&) = delete;
  DefFixture& operator=(const DefFixture&) = delete;
};

// The lines as a batch file holds them: each one ended by CR LF.
std::string batch_lines(const std::vector<std::string>& lines);

// Declares the entries and gives the member list, as the header reader and the list
// readers would, and classifies the members.
void set_table_and_members(RunState& state, const std::vector<std::string>& entries,
                           const std::vector<std::string>& members);
