#pragma once
// The '%' forms of a batch line: "%%" is '%', "%0" to "%9" the batch arguments (empty
// when missing), "%NAME%" the DOS environment's variable (empty when unset). A '%' without a
// closing one is dropped. A '%' that is the second byte of a Shift-JIS character
// (in a line that is not valid UTF-8) is no '%'.
#include <string>
#include <vector>

#include "interpreter/dos_environment.h"

std::string expand_batch_line(const std::string& line, const std::vector<std::string>& arguments,
                              const DosEnvironment& environment);
