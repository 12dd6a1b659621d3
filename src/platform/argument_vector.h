#pragma once
// The argument or environment vector that posix_spawn and the exec calls take.
#include <string>
#include <vector>

// A pointer to each text's bytes, then a null pointer. The texts must outlive the vector.
std::vector<char*> pointers_to(std::vector<std::string>& texts);
