#pragma once
// The members of an LZH archive for the lha adapter: liblhasa finds the headers and
// decompresses the data; each member's name and attributes come from its header's own
// bytes (lzh_header.h), and its data is checked against the stored length and CRC-16.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "adapters/member_writer.h"

struct LzhMember {
  std::string name; // the stored bytes
  MemberKind kind = MemberKind::file;
  bool read_only = false;
  long long modified = -1; // seconds since 1970
  std::string method;      // "-lh5-" and so on
  uint64_t length = 0;
  uint64_t compressed_length = 0;
  uint16_t crc = 0;
};

// What a walk over an archive came to: read whole, not found (or not readable), a file
// that holds no LZH archive (neither a member header nor an empty archive's zero byte at
// its start), or damaged.
enum class LzhArchiveStatus { read, not_found, not_lzh, damaged };

// Hands each member to `visit` in archive order, with a producer that decompresses its
// data into a sink (it fails with a reason for an unknown method, a CRC error or data cut
// short), until `visit` returns false. A header that cannot be read ends the walk as
// damaged.
LzhArchiveStatus for_each_lzh_member(
    const std::string& dos_path,
    const std::function<bool(const LzhMember& member, const MemberProducer& produce)>& visit);

// The first `limit` bytes of the member stored under exactly `name`; nothing when the
// archive or the member cannot be read.
std::optional<std::string> lzh_member_start(const std::string& dos_path, const std::string& name,
                                            size_t limit);
