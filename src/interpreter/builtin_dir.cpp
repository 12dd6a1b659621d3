#include "interpreter/builtin_files.h"

#include <algorithm>

#include "cycle/reach.h"
#include "dos_command/dos_words.h"
#include "dos_command/interpreter_output.h"
#include "interpreter/file_patterns.h"
#include "platform/ascii_case.h"
#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/dos_wildcards.h"
#include "platform/drives.h"
#include "platform/file_search.h"
#include "platform/host_files.h"
#include "platform/path_text.h"
#include "platform/tree_walk.h"

namespace {

struct DirOptions {
  bool wide = false;           // /W: five names to a line
  bool bare = false;           // /B: the names alone
  bool subdirectories = false; // /S: the subdirectories too, each its own block
  std::string order;           // /O: sort keys N E S D G, '-' reversing the next; empty: names
  bool all = false;            // /A: hidden names too
  std::string attributes;      // /A:...: D R H A S that each entry must have, '-' lacks
};

// A word that DIR reads as a switch: '/', a letter, then letters, digits, ':' and '-'
// ("/W", "/O:-D", "/A-D"), that names no existing path.
bool is_dir_switch(const std::string& word) {
  static const char switch_characters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789:-";
  if (word.size() < 2 || word[0] != '/' || ascii_upper(word[1]) < 'A' ||
      ascii_upper(word[1]) > 'Z' ||
      word.find_first_not_of(switch_characters, 1) != std::string::npos)
    return false;
  HostPath host = translate_path(word);
  return !host.valid || !host_file_status(host.path, false).exists;
}

// Takes one switch into the options; false after "Invalid switch" for one DIR does not take.
bool take_dir_switch(const std::string& word, DirOptions& options) {
  std::string upper = upper_ascii(word);
  char letter = upper[1];
  std::string value = upper.substr(upper.size() > 2 && upper[2] == ':' ? 3 : 2);
  bool plain = upper.size() == 2;
  if (plain && letter == 'W')
    options.wide = true;
  else if (plain && letter == 'B')
    options.bare = true;
  else if (plain && letter == 'S')
    options.subdirectories = true;
  else if (plain && letter == 'P')
    ; // the listing is shown whole: nobody is asked to press a key
  else if (letter == 'O' && value.find_first_not_of("NESDG-") == std::string::npos)
    options.order = value.empty() ? "GN" : value;
  else if (letter == 'A' && value.find_first_not_of("DRHAS-") == std::string::npos) {
    options.all = true;
    options.attributes = value;
  } else {
    print_message("Invalid switch - " + shown_name(word));
    return false;
  }
  return true;
}

struct ListedEntry {
  std::string name;
  HostFileStatus status;
};

bool is_hidden(const ListedEntry& entry) {
  return entry.name[0] == '.';
}

// The attributes as the host has them: no archive attribute is kept, so every file counts
// as changed since its last backup; a hidden name starts with '.'; nothing is a system file.
bool has_attribute(const ListedEntry& entry, char attribute) {
  switch (attribute) {
  case 'D':
    return entry.status.is_directory;
  case 'R':
    return !entry.status.is_directory && entry.status.is_read_only;
  case 'H':
    return is_hidden(entry);
  case 'A':
    return !entry.status.is_directory;
  default:
    return false;
  }
}

bool is_listed(const ListedEntry& entry, const DirOptions& options) {
  if (!options.all)
    return !is_hidden(entry);
  bool lacks = false;
  for (char c : options.attributes) {
    if (c == '-') {
      lacks = true;
      continue;
    }
    if (has_attribute(entry, c) == lacks)
      return false;
    lacks = false;
  }
  return true;
}

// A name's part before its last '.' and the part after it, upper case, as /ON and /OE sort.
std::string base_of(const std::string& name) {
  return upper_ascii(name.substr(0, name.rfind('.')));
}

std::string extension_of(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : upper_ascii(name.substr(dot + 1));
}

// The size a listing counts: nothing for a directory.
uint64_t size_of(const ListedEntry& entry) {
  return entry.status.is_directory ? 0 : entry.status.size;
}

// How two entries compare by one sort key: below 0 when `a` comes first.
int compare_by(char key, const ListedEntry& a, const ListedEntry& b) {
  switch (key) {
  case 'N':
    return base_of(a.name).compare(base_of(b.name));
  case 'E':
    return extension_of(a.name).compare(extension_of(b.name));
  case 'S':
    return size_of(a) < size_of(b) ? -1 : size_of(a) > size_of(b);
  case 'D':
    return a.status.modified < b.status.modified ? -1 : a.status.modified > b.status.modified;
  default: // 'G': directories first
    return static_cast<int>(b.status.is_directory) - static_cast<int>(a.status.is_directory);
  }
}

void sort_entries(std::vector<ListedEntry>& entries, const std::string& order) {
  std::sort(entries.begin(), entries.end(),
            [](const ListedEntry& a, const ListedEntry& b) { return a.name < b.name; });
  std::stable_sort(entries.begin(), entries.end(), [&](const ListedEntry& a, const ListedEntry& b) {
    bool reverse = false;
    for (char key : order) {
      if (key == '-') {
        reverse = true;
        continue;
      }
      int compared = compare_by(key, a, b);
      if (compared != 0)
        return reverse ? compared > 0 : compared < 0;
      reverse = false;
    }
    return false;
  });
}

// The entries of the directory the walk holds that the pattern and the options list.
std::vector<ListedEntry> listed_entries(const TreeWalk& walk, const std::string& name_pattern,
                                        const DirOptions& options) {
  std::vector<ListedEntry> entries;
  for (const TreeEntry& found : walk.levels.back().entries) {
    if (!wildcard_matches(name_pattern, found.name))
      continue;
    ListedEntry entry{found.name, directory_entry_status(walk.chain.directory, found.name)};
    if (entry.status.exists && is_listed(entry, options))
      entries.push_back(entry);
  }
  sort_entries(entries, options.order);
  return entries;
}

std::string padded(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string count_line(size_t count, uint64_t bytes) {
  return right_aligned(std::to_string(count), 9) + " file(s)" +
         right_aligned(std::to_string(bytes), 15) + " bytes\n";
}

// The directory a block's title shows, from its full path ending in a separator: the
// path without that separator, as MS-DOS shows it ("C:\WORK\SUB"), except at a root
// ("D:\", "/").
std::string shown_directory(const std::string& full) {
  if (full.size() <= 1 || (full.size() == 3 && full[1] == ':'))
    return full;
  return full.substr(0, full.size() - 1);
}

// What a listing has gathered so far.
struct Listing {
  std::string text;
  size_t blocks = 0; // directories with entries listed
  size_t count = 0;
  uint64_t bytes = 0;
};

// Adds one directory's entries: `directory` is its DOS name as the block's title shows it,
// `prefix` what comes before a name in a bare listing with /S.
void add_block(Listing& listing, const std::vector<ListedEntry>& entries,
               const std::string& directory, const std::string& prefix, const DirOptions& options) {
  if (entries.empty())
    return;
  std::string text;
  uint64_t bytes = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const HostFileStatus& status = entries[i].status;
    bytes += size_of(entries[i]);
    // A name found on disk may come from an archive: never a raw control byte on screen.
    std::string name = shown_name(entries[i].name);
    if (options.bare) {
      text += shown_name(prefix) + name + "\n";
    } else if (options.wide) {
      std::string entry = status.is_directory ? "[" + name + "]" : name;
      text += (i + 1) % 5 == 0 || i + 1 == entries.size() ? entry + "\n" : padded(entry, 15) + " ";
    } else {
      std::string size = status.is_directory ? "<DIR>" : std::to_string(status.size);
      text += right_aligned(size, 14) + "  " + name + "\n";
    }
  }
  if (!options.bare)
    text = (listing.blocks > 0 ? "\n" : "") + std::string(" Directory of ") +
           shown_name(directory) + "\n\n" + text + count_line(entries.size(), bytes);
  listing.text += text;
  ++listing.blocks;
  listing.count += entries.size();
  listing.bytes += bytes;
}

// `directory` and the path `below` it joined with the separator its kind takes: '/' below
// a host path, else '\'.
std::string joined(const std::string& directory, const std::string& below) {
  if (below.empty())
    return directory;
  std::string separator = !directory.empty() && directory[0] == '/' ? "/" : "\\";
  if (!directory.empty() && (directory.back() == '\\' || directory.back() == '/'))
    separator.clear();
  return directory + separator + below;
}

} // namespace

int run_dir(CommandState&, const CommandName& command) {
  DirOptions options;
  std::vector<std::string> paths;
  for (const std::string& word : command_words(command.argument, "ABOPSW")) {
    if (!is_dir_switch(word))
      paths.push_back(word);
    else if (!take_dir_switch(word, options))
      return 1;
  }
  if (outside_reach(paths.empty() ? "" : paths[0]))
    return 1;
  std::string pattern = pattern_for_path(paths.empty() ? "" : paths[0]);
  DosName parts = split_dos_name(pattern);
  // DIR, unlike the other commands, lists "NAME.*" for a name without '.': "DIR *" shows
  // every file, as on MS-DOS.
  if (parts.name.find('.') == std::string::npos)
    parts.name += ".*";
  // The directories are walked as entries of the one above, never through a link.
  TreeWalk walk;
  Listing listing;
  std::string full = full_directory_prefix(parts.directory);
  std::string title = shown_directory(full);
  char separator = !full.empty() && full[0] == '/' ? '/' : '\\';
  if (start_tree_walk(walk, open_dos_directory(parts.directory.empty() ? "." : parts.directory),
                      false)) {
    std::vector<std::string> below; // the walk's directory below the top
    add_block(listing, listed_entries(walk, parts.name, options), title,
              options.subdirectories ? full : "", options);
    for (TreeStep step = next_tree_step(walk);
         options.subdirectories && step.kind != TreeStepKind::end; step = next_tree_step(walk)) {
      const std::string& name = step.entry.name;
      if (step.kind == TreeStepKind::left_directory) {
        below.pop_back();
        continue;
      }
      if (step.entry.type != EntryType::directory || (!options.all && name[0] == '.') ||
          !enter_tree_directory(walk, name))
        continue;
      below.push_back(name);
      std::string relative = joined_dos_components(below, separator);
      add_block(listing, listed_entries(walk, parts.name, options), joined(title, relative),
                full + relative + separator, options);
    }
  }
  if (listing.blocks == 0) {
    print_message("File not found");
    return 1;
  }
  if (options.subdirectories && !options.bare)
    listing.text += "\nTotal files listed:\n" + count_line(listing.count, listing.bytes);
  print_lines(listing.text);
  return 0;
}
