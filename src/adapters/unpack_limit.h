#pragma once
// How much one adapter run may write in all. An archive is outside input, and a few bytes
// of it can unpack to any size: a bomb of any ratio would fill the disk. MORVIDE_UNPACK_LIMIT
// sets the bytes (0: no limit); unset or empty, the larger of 1 GiB and 100 times the
// archive's size, which no real archive comes near. What is written counts: unpacked files
// and the data "p" prints, not what a test only checks.
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr const char* unpack_limit_variable = "MORVIDE_UNPACK_LIMIT";

struct UnpackBudget {
  uint64_t limit = 0; // 0: none
  uint64_t written = 0;
  bool reached = false; // a piece was refused: the run stops there
};

// The budget for a run over the archive that the DOS path names. False, with the text of a
// message, when MORVIDE_UNPACK_LIMIT is no number.
bool unpack_budget(const std::string& archive_dos_path, UnpackBudget& budget, std::string& error);

// Takes `count` bytes: false, with `reached` set, when they would pass the limit (nothing
// of them is then to be written).
bool take_from_budget(UnpackBudget& budget, size_t count);

// What the message line that ends the run says after the member's name.
std::string limit_reached_text(const UnpackBudget& budget);
