// Walks a large LZH archive and prints members per second and the bytes read.
//   lzh_walk_bench [MEMBERS [DATA_BYTES]]   (defaults: 20000 members, 64 KiB each)
// The archive is written sparsely in a temporary directory: headers only, the data left
// as holes, so a large archive costs little disk. The walk's running position is signed
// 32-bit: members that start 2 GiB or more into the archive are not reached.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/lzh_walker.h"

namespace {

void append_le32(std::string& bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// A stored level-0 header; the walk reads neither checksum nor CRC.
std::string level_0_header(const std::string& name, uint32_t data_size) {
  std::string header;
  header.push_back(static_cast<char>(name.size() + 22));
  header.push_back(0);
  header += "-lh0-";
  append_le32(header, data_size);
  append_le32(header, data_size);
  append_le32(header, 0x3C210000);
  header.push_back(0x20);
  header.push_back(0);
  header.push_back(static_cast<char>(name.size()));
  header += name;
  header += std::string(2, '\0');
  return header;
}

// Bytes this process has read from files so far, as the kernel counts them.
long long bytes_read_so_far() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "rchar:")
      return value;
  }
  return -1;
}

} // namespace

int main(int argc, char** argv) {
  const long members = argc > 1 ? std::atol(argv[1]) : 20000;
  const long data_size = argc > 2 ? std::atol(argv[2]) : 64 * 1024;
  if (members < 0 || data_size < 0 || data_size > 0x7FFFFFFF) {
    std::fprintf(stderr, "usage: lzh_walk_bench [MEMBERS [DATA_BYTES]]\n");
    return 2;
  }

  std::string pattern = (std::filesystem::temp_directory_path() / "lzh-bench-XXXXXX").string();
  std::vector<char> dir_name(pattern.begin(), pattern.end());
  dir_name.push_back('\0');
  if (!mkdtemp(dir_name.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string dir = dir_name.data();
  const std::string archive = dir + "/bench.lzh";

  std::FILE* out = std::fopen(archive.c_str(), "wb");
  if (!out) {
    std::perror(archive.c_str());
    return 1;
  }
  long long offset = 0;
  for (long i = 0; i < members; ++i) {
    std::string header =
        level_0_header("member" + std::to_string(i) + ".dat", static_cast<uint32_t>(data_size));
    fseeko(out, static_cast<off_t>(offset), SEEK_SET);
    std::fwrite(header.data(), 1, header.size(), out);
    offset += static_cast<long long>(header.size()) + data_size;
  }
  fseeko(out, static_cast<off_t>(offset), SEEK_SET);
  std::fputc(0, out);
  std::fclose(out);

  std::vector<std::string> names;
  const long long read_before = bytes_read_so_far();
  const auto start = std::chrono::steady_clock::now();
  const int count = read_lzh_members(archive, names);
  const auto end = std::chrono::steady_clock::now();
  const long long read_after = bytes_read_so_far();
  const double seconds = std::chrono::duration<double>(end - start).count();

  std::printf("archive:      %lld bytes, %ld members of %ld data bytes\n", offset + 1, members,
              data_size);
  std::printf("walked:       %d members in %.4f s\n", count, seconds);
  std::printf("members/s:    %.0f\n", seconds > 0 ? count / seconds : 0.0);
  std::printf("bytes read:   %lld\n", read_after - read_before);

  std::filesystem::remove_all(dir);
  return 0;
}
