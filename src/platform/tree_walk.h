#pragma once
// Directory trees of any depth, with one directory held open whatever the depth. An
// archive, an MS-DOS program or MD can make thousands of nested directories: a walk that
// held a handle a level would run out of handles, and one that joined the names it found
// into paths would pass the length the host takes, and leave such a tree behind.
// Going down opens a subdirectory as an entry of the directory held, never through a link;
// going up opens ".." and checks that it is the directory the walk came down from, so a
// directory moved meanwhile ends the walk rather than leading it elsewhere.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_files.h"

// Which file or directory an open handle holds.
struct EntryIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
};

// One directory held open, and the directories above it on the way down from the top.
struct DirectoryChain {
  FileHandle directory;
  std::vector<EntryIdentity> above; // the top first
};

// A chain that starts at the open directory `top`. False when it holds no directory.
bool start_directory_chain(DirectoryChain& chain, FileHandle top);

// Goes down into the subdirectory `name` of the directory held, never through a link.
// False when it is none or cannot be entered and left again; the chain stays where it was.
bool go_down(DirectoryChain& chain, const std::string& name);

// Goes back up to the directory it came down from. False at the top, or when the directory
// above is no longer that one (the chain then stays where it was).
bool go_up(DirectoryChain& chain);

struct TreeEntry {
  std::string name;
  EntryType type = EntryType::none; // as it was when its directory was entered
};

// A depth-first walk of the tree below one directory. Each directory's entries come in
// byte order of their names, its subdirectories after its other entries; a subdirectory's
// own entries come only when the caller enters it.
struct TreeWalk {
  struct Level {
    std::string name; // the directory's name in the one above (empty for the top)
    std::vector<TreeEntry> entries;
    size_t next = 0;
  };
  DirectoryChain chain;      // the directory whose entries come now
  std::vector<Level> levels; // the top, then each directory entered
  bool make_writable = false;
  bool failed = false; // the way up was no longer the way down: the walk ended early
};

enum class TreeStepKind { entry, left_directory, end };

// entry: an entry of the directory the chain holds. left_directory: the walk has come back
// out of the directory `entry.name`, an entry of the directory the chain now holds.
struct TreeStep {
  TreeStepKind kind = TreeStepKind::end;
  TreeEntry entry;
};

// Starts at the open directory `top`. With `make_writable`, every directory is given read,
// write and search permission for its owner before its entries are read (a walk that
// removes what it finds). False when `top` holds no directory.
bool start_tree_walk(TreeWalk& walk, FileHandle top, bool make_writable);
TreeStep next_tree_step(TreeWalk& walk);
// Enters the subdirectory `name` that the last step gave: its entries come next, then the
// step that leaves it. False when it cannot be entered (the walk goes on beside it).
bool enter_tree_directory(TreeWalk& walk, const std::string& name);
// Passes over the entries of the current directory not yet given: the next step leaves it.
void skip_rest_of_directory(TreeWalk& walk);
// How many directories below the top the walk is.
size_t tree_depth(const TreeWalk& walk);

// Removes everything below the open directory: files of every kind and subdirectories,
// links unlinked and never followed. False when anything stays.
bool empty_directory_tree(FileHandle directory);

// The first symbolic link in the tree below the host directory `host_path` (the directory
// itself not followed when it is a link): its host path, for a message. Nothing when there
// is none; directories that cannot be entered are passed over.
std::optional<std::string> first_link_in_tree(const std::string& host_path);
