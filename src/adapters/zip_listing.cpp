#include "adapters/zip_listing.h"

#include "adapters/member_path.h"
#include "cycle/zip_listing_layout.h"
#include "dos_command/interpreter_output.h"

namespace {

void append_digits(std::string& text, unsigned value, int width) {
  char digits[8];
  for (int i = width - 1; i >= 0; --i, value /= 10)
    digits[i] = static_cast<char>('0' + value % 10);
  text.append(digits, static_cast<size_t>(width));
}

// The columns before a member's name: size, date and time of its DOS time stamp.
void append_member_columns(std::string& listing, const ZipEntry& entry) {
  const size_t start = listing.size();
  std::string size = std::to_string(entry.size);
  listing.append(size.size() < 9 ? 9 - size.size() : 0, ' ');
  listing += size;
  listing += ' ';
  append_digits(listing, 1980u + (entry.dos_date >> 9), 4);
  listing += '-';
  append_digits(listing, (entry.dos_date >> 5) & 0x0Fu, 2);
  listing += '-';
  append_digits(listing, entry.dos_date & 0x1Fu, 2);
  listing += ' ';
  append_digits(listing, entry.dos_time >> 11, 2);
  listing += ':';
  append_digits(listing, (entry.dos_time >> 5) & 0x3Fu, 2);
  // A size of more than nine digits takes room from the time, never from the name column.
  listing.resize(start + zip_near_name_column - 1);
  listing += ' ';
}

} // namespace

std::string zip_listing_head(const std::string& archive_word, ListingTarget target) {
  return "Archive:  " + listed_name(archive_word, target) + "\n" +
         "   Length Date       Time  Name\n" + std::string(zip_separator_line);
}

void append_zip_listing_line(std::string& listing, const ZipEntry& entry, ListingTarget target) {
  append_member_columns(listing, entry);
  listing += listed_name(entry.name, target);
  listing += '\n';
}

std::string zip_listing_foot(uint64_t total_size, uint64_t members) {
  return std::string(zip_separator_line) + right_aligned(std::to_string(total_size), 9) +
         std::string(zip_near_name_column - 9, ' ') + std::to_string(members) + " file(s)\n";
}
