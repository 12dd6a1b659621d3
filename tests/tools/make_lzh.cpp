// make_lzh ARCHIVE LEVEL FILE...: writes an LZH archive of stored members, each named as
// its file's last path component, for examples and whole-cycle tests.
#include <fstream>
#include <iostream>
#include <sstream>

#include "support/lzh_builder.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: make_lzh ARCHIVE LEVEL FILE...\n";
    return 2;
  }
  std::vector<LzhMember> members;
  for (int i = 3; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::cerr << "make_lzh: cannot read " << argv[i] << "\n";
      return 1;
    }
    std::ostringstream data;
    data << in.rdbuf();
    std::string path = argv[i];
    LzhMember member;
    member.name = path.substr(path.find_last_of('/') + 1);
    member.data = data.str();
    member.level = std::stoi(argv[2]);
    members.push_back(member);
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << lzh_archive(members);
  return out ? 0 : 1;
}
