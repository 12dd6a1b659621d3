#pragma once
// What the lha adapter takes from an LZH member header's own bytes, not from liblhasa's
// decoded fields: liblhasa lower-cases names, takes every 0x5C byte (the second byte of
// many Shift-JIS characters) as a separator and collapses ".." components, so that a
// name is neither the archive's bytes nor anything left to refuse.
#include <cstddef>
#include <cstdint>
#include <string>

struct LzhHeaderFields {
  bool valid = false;
  // The stored name: the directory-name extended header (its 0xFF separators as '/')
  // followed by the file name, each as its bytes. A '\' in a level-0 or level-1 name stays;
  // whether it separates is the Shift-JIS rule's to say. 0xFF, never a Shift-JIS byte,
  // separates in every level.
  std::string name;
  bool has_dos_attribute = false;
  uint8_t dos_attribute = 0; // bit 0: read-only, bit 4: directory
};

// Reads the header of level 0, 1, 2 or 3 in `raw` (the header's bytes, extended headers
// included). Never reads outside `raw`.
LzhHeaderFields read_lzh_header_fields(const uint8_t* raw, size_t length);
