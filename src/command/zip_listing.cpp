#include "command/zip_listing.h"

#include <cstdint>

namespace {

constexpr size_t name_column = 27;

std::vector<std::string> output_lines(const std::string& output) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos)
      end = output.size();
    lines.push_back(output.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The blank-separated fields of a line, at most `count`.
std::vector<std::string> leading_fields(const std::string& line, size_t count) {
  std::vector<std::string> fields;
  size_t position = 0;
  while (fields.size() < count) {
    size_t start = line.find_first_not_of(' ', position);
    if (start == std::string::npos)
      break;
    size_t end = line.find(' ', start);
    if (end == std::string::npos)
      end = line.size();
    fields.push_back(line.substr(start, end - start));
    position = end;
  }
  return fields;
}

bool all_digits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// A "-ZsT" line: permissions, version, system, size, type, method, "YYYYMMDD.HHMMSS".
void take_details(const std::string& line, ZipListingEntry& entry) {
  std::vector<std::string> fields = leading_fields(line, 7);
  if (fields.size() < 7)
    return;
  if (all_digits(fields[3]))
    entry.size = fields[3];
  const std::string& stamp = fields[6];
  if (stamp.size() == 15 && stamp[8] == '.' && all_digits(stamp.substr(0, 8)) &&
      all_digits(stamp.substr(9))) {
    entry.date = stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2);
    entry.time = stamp.substr(9, 2) + ":" + stamp.substr(11, 2);
  }
}

std::string right_aligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string left_aligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// The 27 characters before a member's name.
std::string member_columns(const ZipListingEntry& entry) {
  std::string columns = right_aligned(entry.size, 9) + " " + left_aligned(entry.date, 10) + " " +
                        left_aligned(entry.time, 5);
  columns.resize(name_column - 1, ' ');
  return columns + " ";
}

} // namespace

std::vector<ZipListingEntry> zip_listing_entries(const std::string& names_output,
                                                 const std::string& details_output) {
  std::vector<ZipListingEntry> entries;
  for (const std::string& name : output_lines(names_output))
    entries.push_back({name, "", "", ""});
  std::vector<std::string> details = output_lines(details_output);
  if (details.size() == entries.size()) {
    for (size_t i = 0; i < entries.size(); ++i)
      take_details(details[i], entries[i]);
  }
  return entries;
}

std::string format_zip_listing(const std::string& archive_word,
                               const std::vector<ZipListingEntry>& entries) {
  const std::string separator = "--------- ---------- ----- ----\n";
  std::string listing = "Archive:  " + archive_word + "\n";
  listing += "   Length Date       Time  Name\n";
  listing += separator;
  uint64_t total = 0;
  for (const ZipListingEntry& entry : entries) {
    listing += member_columns(entry) + entry.name + "\n";
    if (!entry.size.empty() && entry.size.size() < 19)
      total += std::stoull(entry.size);
  }
  listing += separator;
  listing += right_aligned(std::to_string(total), 9) + std::string(name_column - 9, ' ') +
             std::to_string(entries.size()) + " file(s)\n";
  return listing;
}
