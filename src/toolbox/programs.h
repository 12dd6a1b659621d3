#pragma once
// The DOS toolbox programs, each from its words (the arguments after its name) to its exit
// code: the programs' mains hand their arguments over, and a fuzz target runs them in one
// process. What each does, its first comment in its own file says.
#include <string>
#include <vector>

int run_find(const std::vector<std::string>& words);
int run_sort(const std::vector<std::string>& words);
int run_more(const std::vector<std::string>& words);
int run_choice(const std::vector<std::string>& words);
