#pragma once
// Writing one member beneath the destination, the same way for both adapters: the name
// checked (member_path.h), links, devices and FIFOs never made, an existing file replaced
// only where the command form says so, and one message line for every member that is not
// written.
#include <cstdint>
#include <functional>
#include <string>

#include "adapters/unpack_limit.h"
#include "platform/extraction_target.h"

// What happens to a file that already has a member's place.
enum class ExistingFiles { replace, keep, ask };

enum class MemberKind { file, directory, link, device };

// What a Unix mode stored in an archive (its type bits included) makes of a member.
struct UnixModeMeaning {
  MemberKind kind = MemberKind::file;
  bool read_only = false; // no write bit
};
UnixModeMeaning unix_mode_meaning(unsigned mode);

// The DOS attribute bits that archives store beside a member.
constexpr uint32_t dos_attribute_read_only = 0x01;
constexpr uint32_t dos_attribute_directory = 0x10;

struct MemberToWrite {
  std::string stored_name; // the archive's own bytes
  MemberKind kind = MemberKind::file;
  bool without_directories = false; // only the last name (lha e, unzip -j)
  bool read_only = false;
  long long modified = -1; // seconds since 1970, or -1
};

// kept: an existing file stayed as the command form asked; skipped: the member was left
// out with a message (a refused name, a link, an existing file not confirmed);
// limit_reached: it was not written, with a message, because it would pass the run's
// unpack limit, and the run stops.
enum class MemberOutcome { written, kept, skipped, failed, limit_reached };

// Writes the data that `produce` hands to its sink; `produce` returns false with a reason
// when the data is bad (CRC error, truncated). `program` starts the message lines.
using MemberSink = std::function<bool(const char* bytes, size_t count)>;
using MemberProducer = std::function<bool(const MemberSink& sink, std::string& reason)>;

// Opens the destination that a DOS path word names (empty: the current directory); a
// message that `program` starts when it cannot be made, "Access denied" when it lies
// outside a confined reach (reach.h).
bool open_destination(const std::string& destination_word, ExtractionTarget& target,
                      const std::string& program);

// Every byte written is taken from `budget` first.
MemberOutcome write_member(const ExtractionTarget& target, const MemberToWrite& member,
                           ExistingFiles existing, const MemberProducer& produce,
                           UnpackBudget& budget, const std::string& program);
