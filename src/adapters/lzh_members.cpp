#include "adapters/lzh_members.h"

#include <lhasa.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "adapters/lzh_header.h"
#include "cycle/archive_kinds.h"
#include "platform/binary_reader.h"

namespace {

// The archive as liblhasa's input stream, counting how far liblhasa has come in it.
struct ArchiveStream {
  BinaryReader file;
  uint64_t consumed = 0;
};

int read_from(void* handle, void* bytes, size_t count) {
  ArchiveStream& stream = *static_cast<ArchiveStream*>(handle);
  size_t got = read_binary_bytes(stream.file, bytes, count);
  stream.consumed += got;
  return static_cast<int>(got);
}

int skip_in(void* handle, size_t count) {
  ArchiveStream& stream = *static_cast<ArchiveStream*>(handle);
  skip_binary_bytes(stream.file, count);
  stream.consumed += count;
  return 1;
}

void close_nothing(void*) {}

const LHAInputStreamType reader_stream = {read_from, skip_in, close_nothing};

struct StreamCloser {
  void operator()(LHAInputStream* stream) const { lha_input_stream_free(stream); }
};
struct ReaderCloser {
  void operator()(LHAReader* reader) const { lha_reader_free(reader); }
};

// The CRC-16 of LZH (polynomial 0xA001, reflected), a table a byte.
constexpr std::array<uint16_t, 256> crc16_table() {
  std::array<uint16_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    unsigned crc = byte;
    for (int bit = 0; bit < 8; ++bit)
      crc = crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1;
    table[byte] = static_cast<uint16_t>(crc);
  }
  return table;
}

uint16_t crc16_update(uint16_t crc, const uint8_t* bytes, size_t count) {
  static constexpr std::array<uint16_t, 256> table = crc16_table();
  for (size_t i = 0; i < count; ++i)
    crc = static_cast<uint16_t>((crc >> 8) ^ table[(crc ^ bytes[i]) & 0xFF]);
  return crc;
}

LzhMember member_of(const LHAFileHeader& header, const LzhHeaderFields& fields) {
  LzhMember member;
  member.name = fields.name;
  member.method = header.compress_method;
  member.length = header.length;
  member.compressed_length = header.compressed_length;
  member.crc = header.crc;
  member.modified = header.timestamp ? static_cast<long long>(header.timestamp) : -1;
  if (member.method == LHA_COMPRESS_TYPE_DIR)
    member.kind = header.symlink_target ? MemberKind::link : MemberKind::directory;
  if (LHA_FILE_HAVE_EXTRA(&header, LHA_FILE_UNIX_PERMS)) {
    UnixModeMeaning meaning = unix_mode_meaning(header.unix_perms);
    if (meaning.kind != MemberKind::file)
      member.kind = meaning.kind;
    member.read_only = meaning.read_only;
  } else if (fields.has_dos_attribute) {
    member.read_only = (fields.dos_attribute & dos_attribute_read_only) != 0;
  }
  return member;
}

// The current member's data through `sink`, checked against its length and CRC-16.
bool decompress(LHAReader* reader, const LzhMember& member, const MemberSink& sink,
                std::string& reason) {
  if (!lha_decoder_for_name(const_cast<char*>(member.method.c_str()))) {
    reason = "skipped: method " + member.method + " is not known";
    return false;
  }
  std::vector<uint8_t> buffer(64 * 1024);
  uint16_t crc = 0;
  uint64_t total = 0;
  for (;;) {
    size_t got = lha_reader_read(reader, buffer.data(), buffer.size());
    if (got == 0)
      break;
    crc = crc16_update(crc, buffer.data(), got);
    total += got;
    if (!sink(reinterpret_cast<const char*>(buffer.data()), got)) {
      reason = "not written whole";
      return false;
    }
  }
  if (total != member.length) {
    reason = "damaged: the data is cut short";
    return false;
  }
  if (crc != member.crc) {
    reason = "damaged: CRC error";
    return false;
  }
  return true;
}

// True when the file begins as a member header does (a method "-l..-" after the two
// size bytes). liblhasa finding no member there means the header is damaged; a file that
// begins otherwise and holds nothing liblhasa finds (an empty archive, a self-extractor
// of an unknown kind) is read as an archive without members, as the lhasa program reads it.
// The first seven bytes of the file, fewer when it is shorter.
std::string archive_start(BinaryReader& file) {
  seek_binary_reader(file, 0);
  std::string start;
  for (int byte = 0; start.size() < 7 && (byte = read_byte(file)) >= 0;)
    start += static_cast<char>(byte);
  return start;
}

} // namespace

LzhArchiveStatus for_each_lzh_member(
    const std::string& dos_path,
    const std::function<bool(const LzhMember& member, const MemberProducer& produce)>& visit) {
  ArchiveStream archive;
  if (!open_binary_reader(archive.file, dos_path))
    return LzhArchiveStatus::not_found;
  LzhArchiveStatus status = LzhArchiveStatus::read;
  bool any_header = false;
  uint64_t next_header = 0; // where the header after the last one read begins
  {
    std::unique_ptr<LHAInputStream, StreamCloser> stream(
        lha_input_stream_new(&reader_stream, &archive));
    std::unique_ptr<LHAReader, ReaderCloser> reader(stream ? lha_reader_new(stream.get())
                                                           : nullptr);
    if (!reader) {
      close_binary_reader(archive.file);
      return LzhArchiveStatus::damaged;
    }
    lha_reader_set_dir_policy(reader.get(), LHA_READER_DIR_PLAIN);
    while (LHAFileHeader* header = lha_reader_next_file(reader.get())) {
      any_header = true;
      next_header = archive.consumed + header->compressed_length;
      LzhHeaderFields fields = read_lzh_header_fields(header->raw_data, header->raw_data_len);
      if (!fields.valid) {
        status = LzhArchiveStatus::damaged;
        break;
      }
      const LzhMember member = member_of(*header, fields);
      if (!visit(member, [&reader, &member](const MemberSink& sink, std::string& reason) {
            return decompress(reader.get(), member, sink, reason);
          }))
        return status;
    }
  }
  // liblhasa ends the same way at the archive's closing zero byte and at a header it
  // cannot read (damaged, or cut short by the end of the file): past the last member
  // there must be the end of the file or that zero byte.
  if (any_header && status == LzhArchiveStatus::read &&
      next_header < binary_file_size(archive.file)) {
    seek_binary_reader(archive.file, next_header);
    if (read_byte(archive.file) != 0)
      status = LzhArchiveStatus::damaged;
  }
  // Without a member: a header liblhasa could not read is damage; anything else but an
  // empty file or an empty archive's zero byte is no LZH archive at all.
  if (!any_header && status == LzhArchiveStatus::read) {
    std::string start = archive_start(archive.file);
    if (begins_with_lzh_header(start))
      status = LzhArchiveStatus::damaged;
    else if (!start.empty() && start[0] != '\0')
      status = LzhArchiveStatus::not_lzh;
  }
  close_binary_reader(archive.file);
  return status;
}

std::optional<std::string> lzh_member_start(const std::string& dos_path, const std::string& name,
                                            size_t limit) {
  std::optional<std::string> start;
  for_each_lzh_member(dos_path, [&](const LzhMember& member, const MemberProducer& produce) {
    if (member.name != name || member.kind != MemberKind::file)
      return true;
    std::string bytes;
    std::string reason;
    // The sink stops the data once it holds enough; what came before counts.
    bool whole = produce(
        [&bytes, limit](const char* data, size_t count) {
          bytes.append(data, std::min(count, limit - bytes.size()));
          return bytes.size() < limit;
        },
        reason);
    if (whole || bytes.size() == limit)
      start = bytes;
    return !start; // the first that can be read
  });
  return start;
}
