#pragma once
// Host lists and host paths cut at one separator byte.
#include <string>
#include <vector>

// The pieces of `text` between `separator` bytes, in order, empty pieces left out.
std::vector<std::string> split_text(const std::string& text, char separator);
