// CHOICE [/C[:]KEYS] [/N] [/S] [/T[:]C,NN] [TEXT]: shows the text and the keys, waits for
// one of them and exits with its place (1 for the first). /N hides the keys, /S tells
// upper from lower case, /T takes key C after NN seconds. Without a terminal it takes the
// default of /T or else the first key, and says so on standard error. 255 for an error.
#include <optional>
#include <string>
#include <vector>

#include "dos_command/interpreter_output.h"
#include "platform/ascii_case.h"
#include "platform/terminal.h"
#include "toolbox/programs.h"
#include "toolbox/toolbox.h"

namespace {

constexpr int choice_error = 255;

struct ChoiceRequest {
  std::string keys = "YN";
  bool show_keys = true;
  bool case_sensitive = false;
  std::optional<char> default_key;
  int timeout_seconds = -1;
  std::string text;
};

// The place of `key` among the keys (from 1), or 0.
int key_place(const ChoiceRequest& request, char key) {
  for (size_t i = 0; i < request.keys.size(); ++i) {
    char wanted = request.keys[i];
    if (wanted == key || (!request.case_sensitive && ascii_lower(wanted) == ascii_lower(key)))
      return static_cast<int>(i) + 1;
  }
  return 0;
}

// "/T:c,nn": the default key and the seconds (0 to 99).
bool parse_timeout(const std::string& value, ChoiceRequest& request) {
  if (value.size() < 3 || value[1] != ',' || value.size() > 4 ||
      value.find_first_not_of("0123456789", 2) != std::string::npos)
    return false;
  request.default_key = value[0];
  request.timeout_seconds = std::stoi(value.substr(2));
  return true;
}

} // namespace

int run_choice(const std::vector<std::string>& words) {
  if (is_host_style(words))
    return hand_over_to_host("choice", words);
  ChoiceRequest request;
  for (const std::string& word : words) {
    ToolSwitch option = tool_switch(word);
    if (option.letter == 'C' && !option.value.empty()) {
      request.keys = option.value;
    } else if (option.letter == 'N' && option.value.empty()) {
      request.show_keys = false;
    } else if (option.letter == 'S' && option.value.empty()) {
      request.case_sensitive = true;
    } else if (option.letter == 'T') {
      if (!parse_timeout(option.value, request)) {
        print_message("CHOICE: Timeout default not in specified (or default) choices");
        return choice_error;
      }
    } else if (option.letter != 0) {
      print_message("CHOICE: invalid switch - " + word);
      return choice_error;
    } else {
      request.text += (request.text.empty() ? "" : " ") + word;
    }
  }
  // Without /S the keys are shown, and the key taken is told, in upper case.
  if (!request.case_sensitive) {
    request.keys = upper_ascii(request.keys);
    if (request.default_key)
      request.default_key = upper_ascii(std::string(1, *request.default_key))[0];
  }
  if (request.default_key && key_place(request, *request.default_key) == 0) {
    print_message("CHOICE: Timeout default not in specified (or default) choices");
    return choice_error;
  }
  std::string prompt = request.text;
  if (request.show_keys) {
    std::string list;
    for (char key : request.keys)
      list += std::string(list.empty() ? "" : ",") + key;
    prompt += (prompt.empty() ? "" : " ") + std::string("[") + list + "]?";
  }
  print_lines(prompt);
  if (!key_source_available(KeySource::standard_input)) {
    char key = request.default_key.value_or(request.keys[0]);
    print_lines(std::string(1, key) + "\n");
    print_message("CHOICE: no terminal to read a key from; taking " + std::string(1, key));
    return key_place(request, key);
  }
  for (;;) {
    std::optional<char> key = read_terminal_key(KeySource::standard_input, request.timeout_seconds);
    if (!key) {
      if (!request.default_key)
        return choice_error; // the terminal went away
      key = request.default_key;
    }
    if (int place = key_place(request, *key)) {
      print_lines(std::string(1, request.keys[static_cast<size_t>(place - 1)]) + "\n");
      return place;
    }
    print_lines("\a");
  }
}
