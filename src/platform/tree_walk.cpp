#include "platform/tree_walk.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

namespace {

std::optional<EntryIdentity> identity_of(const FileHandle& handle) {
  struct stat info;
  if (!handle.is_open() || fstat(handle.descriptor(), &info) != 0)
    return std::nullopt;
  return EntryIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

bool same_identity(const std::optional<EntryIdentity>& one, const EntryIdentity& other) {
  return one && one->device == other.device && one->inode == other.inode;
}

// The directory above `directory`, when it is the one `expected` names.
FileHandle parent_if(const FileHandle& directory, const EntryIdentity& expected) {
  FileHandle parent = open_directory_entry(directory, "..");
  return same_identity(identity_of(parent), expected) ? std::move(parent) : FileHandle();
}

// The directory's entries in the walk's order: byte order, subdirectories last.
std::vector<TreeEntry> listed_entries(const FileHandle& directory) {
  std::vector<TreeEntry> entries;
  for (std::string& name : directory_entry_names(directory)) {
    EntryType type = directory_entry_type(directory, name);
    entries.push_back({std::move(name), type});
  }
  std::sort(entries.begin(), entries.end(), [](const TreeEntry& one, const TreeEntry& other) {
    bool one_directory = one.type == EntryType::directory;
    bool other_directory = other.type == EntryType::directory;
    return one_directory != other_directory ? other_directory : one.name < other.name;
  });
  return entries;
}

// Makes `below`, a subdirectory of the directory held, the directory held. Going down is
// only worth it where the way back up is open (a directory without search permission is
// listed but never left through ".."): tried now, before the directory above is closed.
bool go_down_into(DirectoryChain& chain, FileHandle below) {
  std::optional<EntryIdentity> here = identity_of(chain.directory);
  if (!here || !below.is_open() || !parent_if(below, *here).is_open())
    return false;
  chain.above.push_back(*here);
  chain.directory = std::move(below);
  return true;
}

void add_level(TreeWalk& walk, const std::string& name) {
  walk.levels.push_back({name, listed_entries(walk.chain.directory), 0});
}

} // namespace

bool start_directory_chain(DirectoryChain& chain, FileHandle top) {
  chain = DirectoryChain();
  if (!identity_of(top))
    return false;
  chain.directory = std::move(top);
  return true;
}

bool go_down(DirectoryChain& chain, const std::string& name) {
  return go_down_into(chain, open_directory_entry(chain.directory, name));
}

bool go_up(DirectoryChain& chain) {
  if (chain.above.empty())
    return false;
  FileHandle parent = parent_if(chain.directory, chain.above.back());
  if (!parent.is_open())
    return false;
  chain.directory = std::move(parent);
  chain.above.pop_back();
  return true;
}

bool start_tree_walk(TreeWalk& walk, FileHandle top, bool make_writable) {
  walk = TreeWalk();
  walk.make_writable = make_writable;
  if (make_writable)
    make_directory_writable(top);
  if (!start_directory_chain(walk.chain, std::move(top)))
    return false;
  add_level(walk, "");
  return true;
}

TreeStep next_tree_step(TreeWalk& walk) {
  TreeStep step;
  if (walk.levels.empty() || walk.failed)
    return step;
  TreeWalk::Level& level = walk.levels.back();
  if (level.next < level.entries.size()) {
    step.kind = TreeStepKind::entry;
    step.entry = level.entries[level.next++];
    return step;
  }
  if (walk.levels.size() == 1)
    return step;
  step.entry = {level.name, EntryType::directory};
  walk.levels.pop_back();
  if (!go_up(walk.chain)) {
    walk.failed = true;
    return step;
  }
  step.kind = TreeStepKind::left_directory;
  return step;
}

bool enter_tree_directory(TreeWalk& walk, const std::string& name) {
  if (walk.failed || walk.levels.empty())
    return false;
  FileHandle below = open_directory_entry(walk.chain.directory, name);
  if (walk.make_writable)
    make_directory_writable(below);
  if (!go_down_into(walk.chain, std::move(below)))
    return false;
  add_level(walk, name);
  return true;
}

void skip_rest_of_directory(TreeWalk& walk) {
  if (!walk.levels.empty())
    walk.levels.back().next = walk.levels.back().entries.size();
}

size_t tree_depth(const TreeWalk& walk) {
  return walk.chain.above.size();
}

bool empty_directory_tree(FileHandle directory) {
  TreeWalk walk;
  if (!start_tree_walk(walk, std::move(directory), true))
    return false;
  bool all_removed = true;
  for (TreeStep step = next_tree_step(walk); step.kind != TreeStepKind::end;
       step = next_tree_step(walk)) {
    const std::string& name = step.entry.name;
    bool removed = true;
    if (step.kind == TreeStepKind::left_directory)
      removed = remove_directory_entry(walk.chain.directory, name);
    else if (step.entry.type == EntryType::directory)
      removed = enter_tree_directory(walk, name);
    else
      removed = step.entry.type != EntryType::none && remove_file_entry(walk.chain.directory, name);
    all_removed = removed && all_removed;
  }
  return all_removed && !walk.failed;
}

std::optional<std::string> first_link_in_tree(const std::string& host_path) {
  TreeWalk walk;
  if (!start_tree_walk(walk, open_host_directory(host_path), false))
    return std::nullopt;
  for (TreeStep step = next_tree_step(walk); step.kind != TreeStepKind::end;
       step = next_tree_step(walk)) {
    if (step.kind != TreeStepKind::entry)
      continue;
    if (step.entry.type == EntryType::directory) {
      enter_tree_directory(walk, step.entry.name);
    } else if (step.entry.type == EntryType::link) {
      // Joined for the message only: nothing is opened through this path.
      std::string path = host_path;
      for (size_t level = 1; level < walk.levels.size(); ++level)
        path = host_path_inside(path, walk.levels[level].name);
      return host_path_inside(path, step.entry.name);
    }
  }
  return std::nullopt;
}
