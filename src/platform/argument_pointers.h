#pragma once
// The argument and environment vectors that posix_spawn and execv take.
#include <string>
#include <vector>

// A pointer to each text's bytes, then a null pointer. The texts must outlive the vector.
std::vector<char*> pointers_to(std::vector<std::string>& texts);
