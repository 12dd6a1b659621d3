#pragma once
// The heads that a run examined, explained from the condition trace: each with its result
// and why.
#include <string>
#include <vector>

#include "core/run_state.h"

// One head as the run examined it, with the steps its trace reported.
struct ExaminedHead {
  int line_number = 0;
  std::string text;
  std::vector<ConditionTrace> steps;
};

// One line a head, in the order the run examined them: "line 6: #exe=1: exe has 2
// members, needs 1: not chosen".
std::string heads_text(const RunState& state, const std::vector<ExaminedHead>& heads);
