#pragma once
// A fixture for interpreter tests: drive C: is a temporary directory (D: another one),
// mvcommand runs as a real process in C:\WORK with the test's environment isolated.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_root_test.h"
#include "support/test_support.h"

// A file in C:\WORK: its name and content (no content: it must not exist afterwards).
struct WorkFile {
  std::string name;
  std::optional<std::string> content;
};

class CommandTest : public TempRootTest {
protected:
  std::string c_root;
  std::string d_root;
  std::string work; // C:\WORK, the working directory of every run
  EnvChanges env;

  void SetUp() override {
    c_root = make_dir("c");
    d_root = make_dir("d");
    make_dir("d/Games");
    work = make_dir("c/work");
    env = isolated_env(temp);
    env["MORVIDE_DRIVES"] = "C=" + c_root + ";D=" + d_root;
  }

  // A row of a table of batch files: C:\WORK holds there.txt ("x"), the directory Sub and
  // the files `before`, and the batch file runs there.
  ProcessResult run_table_batch(const std::vector<std::string>& lines,
                                const std::vector<std::string>& arguments,
                                const std::vector<WorkFile>& before) const {
    make_file("c/work/there.txt");
    make_dir("c/work/Sub");
    for (const WorkFile& file : before)
      make_file("c/work/" + file.name, file.content.value_or(""));
    return run_batch(lines, arguments);
  }

  // The end of such a row: the exit code, standard error when `err` is given, and each
  // file of `after` with its content byte for byte, or gone.
  void expect_table_end(const ProcessResult& result, int exit_code,
                        const std::optional<std::string>& err,
                        const std::vector<WorkFile>& after) const {
    EXPECT_EQ(result.exit_code, exit_code) << result.err;
    if (err) {
      EXPECT_EQ(result.err, *err);
    }
    for (const WorkFile& file : after) {
      if (file.content)
        EXPECT_EQ(read_file(work + "/" + file.name), *file.content) << file.name;
      else
        EXPECT_FALSE(path_exists(work + "/" + file.name)) << file.name;
    }
  }

  // A copy of a test tool (record_args) as an executable file at `relative`.
  std::string plant_program(const std::string& relative) const {
    std::string path = path_with_parents(relative);
    std::filesystem::copy_file(test_tool_path("record_args"), path,
                               std::filesystem::copy_options::overwrite_existing);
    chmod(path.c_str(), 0755);
    return path;
  }

  // Runs "mvcommand /C WORDS..." in C:\WORK.
  ProcessResult run_command(const std::vector<std::string>& words) const {
    std::vector<std::string> argv = {program_path("mvcommand"), "/C"};
    argv.insert(argv.end(), words.begin(), words.end());
    return run_program(argv, env, work);
  }

  // Writes the lines as a batch file (CR LF line ends) in C:\WORK.
  void write_batch(const std::vector<std::string>& lines, const std::string& name) const {
    std::string text;
    for (const std::string& line : lines)
      text += line + "\r\n";
    write_file(work + "/" + name, text);
  }

  // Writes the lines as a batch file in C:\WORK and runs it.
  ProcessResult run_batch(const std::vector<std::string>& lines,
                          const std::vector<std::string>& arguments = {},
                          const std::string& name = "MVTEST.BAT") const {
    write_batch(lines, name);
    std::vector<std::string> words = {name};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return run_command(words);
  }

  // The lines that record_args wrote to the file RECORD_ARGS_FILE names.
  static std::vector<std::string> recorded_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::string text = read_file(path);
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }
};
