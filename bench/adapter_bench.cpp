// Times whole generation runs and the adapters' extraction on large archives that it makes
// itself, and prints the figures beside those of the host's own tools.
//   adapter_bench [MEMBERS [EXTRACT_MEMBERS]]   (defaults: 100000 and 20000)
// A generation run goes up to the hand-over: this program stands in as the interpreter
// (COMSPEC), runs the lister's command line through the real mvcommand and ends at once
// for the batch file. The ZIP run is set beside "unzip -l", the LZH run beside "lhasa l",
// on the same file, when those programs are installed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

const char* const interpreter_variable = "MORVIDE_BENCH_INTERPRETER";
constexpr int repeats = 5;

void le16(std::string& bytes, uint32_t value) {
  bytes.push_back(static_cast<char>(value & 0xFF));
  bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
}
void le32(std::string& bytes, uint32_t value) {
  le16(bytes, value & 0xFFFF);
  le16(bytes, value >> 16);
}
void le64(std::string& bytes, uint64_t value) {
  le32(bytes, static_cast<uint32_t>(value));
  le32(bytes, static_cast<uint32_t>(value >> 32));
}

uint32_t crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFF;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int bit = 0; bit < 8; ++bit)
      crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
  }
  return ~crc;
}

uint16_t crc16(const std::string& bytes) {
  uint16_t crc = 0;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<uint16_t>(crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1);
  }
  return crc;
}

std::string member_name(long i) {
  char name[64];
  std::snprintf(name, sizeof name, "DIR%03ld/FILE%05ld.TXT", i / 1000, i);
  return name;
}

// The fields that a local header and a directory entry share, for a stored member.
void append_member_fields(std::string& record, const std::string& name, const std::string& data,
                          uint32_t crc) {
  le16(record, 10);     // version needed
  le16(record, 0);      // flags
  le16(record, 0);      // stored
  le16(record, 0);      // 00:00
  le16(record, 0x5021); // 2020-01-01
  le32(record, crc);
  le32(record, static_cast<uint32_t>(data.size()));
  le32(record, static_cast<uint32_t>(data.size()));
  le16(record, static_cast<uint32_t>(name.size()));
  le16(record, 0); // extra field
}

// Stored members, and a ZIP64 end record where the count does not fit 16 bits.
void write_zip(const std::string& path, long members, const std::string& data) {
  std::string archive;
  std::string directory;
  const uint32_t crc = crc32(data);
  for (long i = 0; i < members; ++i) {
    const std::string name = member_name(i);
    const uint32_t offset = static_cast<uint32_t>(archive.size());
    le32(archive, 0x04034b50);
    append_member_fields(archive, name, data, crc);
    archive += name + data;
    le32(directory, 0x02014b50);
    le16(directory, 0x0014); // made by MS-DOS
    append_member_fields(directory, name, data, crc);
    le16(directory, 0); // comment
    le16(directory, 0); // disk
    le16(directory, 0); // internal attributes
    le32(directory, 0); // external attributes
    le32(directory, offset);
    directory += name;
  }
  const uint64_t directory_offset = archive.size();
  archive += directory;
  const bool zip64 = members >= 0xFFFF;
  if (zip64) {
    const uint64_t record_offset = archive.size();
    le32(archive, 0x06064b50);
    le64(archive, 44);
    le16(archive, 45);
    le16(archive, 45);
    le32(archive, 0);
    le32(archive, 0);
    le64(archive, static_cast<uint64_t>(members));
    le64(archive, static_cast<uint64_t>(members));
    le64(archive, directory.size());
    le64(archive, directory_offset);
    le32(archive, 0x07064b50);
    le32(archive, 0);
    le64(archive, record_offset);
    le32(archive, 1);
  }
  le32(archive, 0x06054b50);
  le32(archive, 0);
  le16(archive, zip64 ? 0xFFFF : static_cast<uint32_t>(members));
  le16(archive, zip64 ? 0xFFFF : static_cast<uint32_t>(members));
  le32(archive, static_cast<uint32_t>(directory.size()));
  le32(archive, static_cast<uint32_t>(directory_offset));
  le16(archive, 0);
  std::ofstream(path, std::ios::binary) << archive;
}

// Stored members in level-1 headers.
void write_lzh(const std::string& path, long members, const std::string& data) {
  std::string archive;
  const uint16_t crc = crc16(data);
  for (long i = 0; i < members; ++i) {
    const std::string name = member_name(i);
    std::string header;
    header.push_back(static_cast<char>(name.size() + 25));
    header.push_back(0);
    header += "-lh0-";
    le32(header, static_cast<uint32_t>(data.size()));
    le32(header, static_cast<uint32_t>(data.size()));
    le32(header, 0x50210000);
    header.push_back(0x20);
    header.push_back(1);
    header.push_back(static_cast<char>(name.size()));
    header += name;
    le16(header, crc);
    header.push_back('M');
    le16(header, 0);
    unsigned checksum = 0;
    for (size_t b = 2; b < header.size(); ++b)
      checksum += static_cast<unsigned char>(header[b]);
    header[1] = static_cast<char>(checksum & 0xFF);
    archive += header + data;
  }
  archive.push_back(0);
  std::ofstream(path, std::ios::binary) << archive;
}

// Runs the program and waits; its output goes to the null device. Seconds it took.
double timed_run(const std::vector<std::string>& argv, const std::string& cwd) {
  std::vector<char*> pointers;
  for (const std::string& word : argv)
    pointers.push_back(const_cast<char*>(word.c_str()));
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (!cwd.empty())
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  int status = 0;
  if (posix_spawn(&child, pointers[0], &actions, nullptr, pointers.data(), environ) == 0)
    waitpid(child, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  return std::chrono::duration<double>(end - start).count();
}

// The fastest of a few runs; `prepare` runs untimed before each.
template <typename Prepare>
double best_of(const std::vector<std::string>& argv, const std::string& cwd, Prepare prepare) {
  double best = 1e9;
  for (int i = 0; i < repeats; ++i) {
    prepare();
    best = std::min(best, timed_run(argv, cwd));
  }
  return best;
}

std::string found_program(const std::string& name) {
  for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"}) {
    std::string path = std::string(dir) + "/" + name;
    if (access(path.c_str(), X_OK) == 0)
      return path;
  }
  return "";
}

// As the interpreter: the batch file of the hand-over ends the run; anything else (the
// lister's command line) goes to the real mvcommand.
int act_as_interpreter(int argc, char** argv, const char* mvcommand) {
  if (argc >= 3 && std::string(argv[2]).ends_with(".bat"))
    return 0;
  argv[0] = const_cast<char*>(mvcommand);
  execv(mvcommand, argv);
  return 127;
}

void print_beside(const char* what, double seconds, long members, const std::string& tool,
                  double tool_seconds) {
  std::printf("%-28s %8.1f ms  %10.0f members/s", what, seconds * 1000, members / seconds);
  if (tool_seconds > 0)
    std::printf("   %s %.1f ms, ratio %.3f", tool.c_str(), tool_seconds * 1000,
                seconds / tool_seconds);
  std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
  if (const char* mvcommand = std::getenv(interpreter_variable))
    return act_as_interpreter(argc, argv, mvcommand);
  const long members = argc > 1 ? std::atol(argv[1]) : 100000;
  const long extract_members = argc > 2 ? std::atol(argv[2]) : 20000;
  if (members <= 0 || extract_members <= 0) {
    std::fprintf(stderr, "usage: adapter_bench [MEMBERS [EXTRACT_MEMBERS]]\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const std::string bin = MORVIDE_BIN_DIR;
  const std::string adapters = MORVIDE_ADAPTER_DIR;
  std::string pattern = (fs::temp_directory_path() / "adapter-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string dir = pattern;
  const std::string area = dir + "/tmp";
  fs::create_directory(area);
  std::ofstream(dir + "/bench.def") << "*txt\n\n#txt=1\nrem one\n#***\nrem many\n";
  setenv("TMP", area.c_str(), 1);
  setenv("COMSPEC", fs::canonical("/proc/self/exe").c_str(), 1);
  setenv(interpreter_variable, (bin + "/mvcommand").c_str(), 1);
  auto clear_area = [&area] {
    for (const auto& entry : fs::directory_iterator(area))
      fs::remove_all(entry.path());
  };

  write_zip(dir + "/big.zip", members, "x");
  write_lzh(dir + "/big.lzh", members, "x");
  std::printf("%ld stored members, best of %d runs\n", members, repeats);
  const std::string unzip = found_program("unzip");
  const std::string lhasa = found_program("lhasa");
  double zip_run =
      best_of({bin + "/morvide", dir + "/big.zip", dir + "/bench.def"}, dir, clear_area);
  double unzip_l = unzip.empty() ? 0 : best_of({unzip, "-l", dir + "/big.zip"}, dir, [] {});
  print_beside("generation run, ZIP", zip_run, members, "unzip -l", unzip_l);
  double lzh_run =
      best_of({bin + "/morvide", dir + "/big.lzh", dir + "/bench.def"}, dir, clear_area);
  double lhasa_l = lhasa.empty() ? 0 : best_of({lhasa, "l", dir + "/big.lzh"}, dir, [] {});
  print_beside("generation run, LZH", lzh_run, members, "lhasa l", lhasa_l);

  // Extraction: members of 4 KiB each into a fresh directory.
  const std::string data(4096, 'd');
  write_zip(dir + "/extract.zip", extract_members, data);
  write_lzh(dir + "/extract.lzh", extract_members, data);
  const std::string out = dir + "/out";
  auto clear_out = [&out] { fs::remove_all(out); };
  const double bytes = static_cast<double>(extract_members) * data.size();
  std::printf("%ld members of %zu bytes extracted, best of %d runs\n", extract_members, data.size(),
              repeats);
  double unzip_x =
      best_of({adapters + "/unzip", "-q", dir + "/extract.zip", "-d", out}, dir, clear_out);
  std::printf("%-28s %8.1f ms  %10.0f members/s  %8.1f MB/s\n", "unzip adapter", unzip_x * 1000,
              extract_members / unzip_x, bytes / unzip_x / 1e6);
  double lha_x = best_of({adapters + "/lha", "x", dir + "/extract.lzh", out + "/"}, dir, clear_out);
  std::printf("%-28s %8.1f ms  %10.0f members/s  %8.1f MB/s\n", "lha adapter", lha_x * 1000,
              extract_members / lha_x, bytes / lha_x / 1e6);
  fs::remove_all(dir);
  return 0;
}
