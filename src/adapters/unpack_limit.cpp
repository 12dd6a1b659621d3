#include "adapters/unpack_limit.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/dos_path.h"
#include "platform/environment.h"
#include "platform/host_files.h"

namespace {

constexpr uint64_t least_default_limit = uint64_t{1} << 30;
constexpr uint64_t default_ratio = 100;

// A decimal number of bytes; nothing for anything else, or one too large to count.
std::optional<uint64_t> byte_count(const std::string& text) {
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10)
      return std::nullopt;
    value = value * 10 + digit;
  }
  if (text.empty())
    return std::nullopt;
  return value;
}

uint64_t archive_size(const std::string& archive_dos_path) {
  HostPath host = translate_file_path(archive_dos_path);
  return host.valid ? host_file_status(host.path, true).size : 0;
}

} // namespace

bool unpack_budget(const std::string& archive_dos_path, UnpackBudget& budget, std::string& error) {
  budget = UnpackBudget();
  std::string text = environment_value(unpack_limit_variable);
  if (text.empty()) {
    const uint64_t size = archive_size(archive_dos_path);
    const uint64_t most = std::numeric_limits<uint64_t>::max() / default_ratio;
    budget.limit = std::max(least_default_limit, size > most ? most : size * default_ratio);
    return true;
  }
  std::optional<uint64_t> limit = byte_count(text);
  if (!limit) {
    error = std::string(unpack_limit_variable) + " must be a number of bytes";
    return false;
  }
  budget.limit = *limit;
  return true;
}

bool take_from_budget(UnpackBudget& budget, size_t count) {
  if (budget.limit != 0 && count > budget.limit - budget.written) {
    budget.reached = true;
    return false;
  }
  budget.written += count;
  return true;
}

std::string limit_reached_text(const UnpackBudget& budget) {
  return "not written: the run would pass its unpack limit of " + std::to_string(budget.limit) +
         " bytes (" + unpack_limit_variable + ")";
}
