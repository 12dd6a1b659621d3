#include "core/fatal_error.h"

#include "platform/console.h"

std::string fatal_error_message(FatalError error) {
  switch (error) {
  case FatalError::none:
    return "";
  case FatalError::def_not_openable: // ERROR:DEFﾌｧｲﾙをｵｰﾌﾟﾝできません
    return "ERROR:DEF\xcc\xa7\xb2\xd9\x82\xf0\xb5\xb0\xcc\xdf\xdd\x82\xc5\x82\xab\x82\xdc\x82\xb9"
           "\x82\xf1\n";
  case FatalError::def_format: // ERROR:DEFﾌｧｲﾙの書式が不正です
    return "ERROR:DEF\xcc\xa7\xb2\xd9\x82\xcc\x8f\x91\x8e\xae\x82\xaa\x95s\x90\xb3\x82\xc5\x82"
           "\xb7\n";
  case FatalError::undeclared_extension: // ERROR:宣言されていない拡張子が指定されました
    return "ERROR:\x90\xe9\x8c\xbe\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xc8\x82\xa2\x8ag\x92\xa3"
           "\x8eq\x82\xaa\x8ew\x92\xe8\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd\n";
  case FatalError::temporary_file: // ERROR:ﾃﾝﾎﾟﾗﾘﾌｧｲﾙを作成できません
    return "ERROR:\xc3\xdd\xce\xdf\xd7\xd8\xcc\xa7\xb2\xd9\x82\xf0\x8d\xec\x90\xac\x82\xc5\x82"
           "\xab\x82\xdc\x82\xb9\x82\xf1\n";
  }
  return "";
}

FatalError fail(RunState& state, FatalError error, const std::string& cause) {
  state.fatal_cause = cause;
  return error;
}

std::string named(const std::string& text) {
  return "'" + shown_name(text) + "'";
}
