#include "support/wildcard_cases.h"

#include <algorithm>

namespace {

const std::string sjis_a = "\x83\x41";     // a Shift-JIS character whose second byte is 'A'
const std::string sjis_lower = "\x83\x61"; // another character, second byte 'a'

} // namespace

const std::vector<std::string>& wildcard_file_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list = {
        ".profile",  "a.t",      "a.tx",   "a.txt",         "ab.txt",
        "axb.txt",   "q.dat",    "q1.dat", "q12.dat",       "readme",
        "x.bak.old", "y.tar.gz", sjis_a,   sjis_a + ".TXT", sjis_lower + ".txt"};
    std::sort(list.begin(), list.end());
    return list;
  }();
  return names;
}

const std::vector<WildcardCase>& wildcard_cases() {
  static const std::vector<WildcardCase> cases = [] {
    std::vector<WildcardCase> list = {
        {"*", {"readme", sjis_a}},
        {"*.", {"readme", sjis_a}},
        {"q?.dat", {"q.dat", "q1.dat"}},
        {"a*b.txt", {"a.txt", "ab.txt", "axb.txt"}},
        {"*.t?", {"a.t", "a.tx"}},
        {"*.OLD", {"x.bak.old"}},
        {"x.*", {}},
        {"y.tar.*", {"y.tar.gz"}},
        {".profile", {}},
        {"?.txt", {"a.txt", sjis_a + ".TXT", sjis_lower + ".txt"}},
        {sjis_a + ".*", {sjis_a, sjis_a + ".TXT"}},
    };
    std::vector<std::string> every_found;
    for (const std::string& name : wildcard_file_names()) {
      if (name[0] != '.')
        every_found.push_back(name);
    }
    list.push_back({"*.*", every_found});
    for (WildcardCase& c : list)
      std::sort(c.deleted.begin(), c.deleted.end());
    return list;
  }();
  return cases;
}

std::vector<std::string> names_left(const std::vector<std::string>& deleted) {
  std::vector<std::string> left;
  for (const std::string& name : wildcard_file_names()) {
    if (std::find(deleted.begin(), deleted.end(), name) == deleted.end())
      left.push_back(name);
  }
  return left;
}
