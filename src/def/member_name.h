#pragma once
// Member names come from the archive, which is not trusted: "$C" puts one into a command
// line only when the interpreter reads it back as a plain name that stays inside the
// directory the archive is unpacked into.
#include <string>

// True when the name is valid UTF-8 or well-formed Shift-JIS, and holds no control byte
// (below 0x20, 0x7F) and no single-byte '<', '>', '|' or '"'. A valid UTF-8 name is
// judged by UTF-8, any other by Shift-JIS, where the second byte of a double-byte
// character is no character of its own. The name must also be relative and stay below
// where it is unpacked: no leading '\' or '/', no drive ("X:"), and no ".." component
// (separators found by the DOS path rule), so that "type $C" or "del $C" cannot reach a
// host file outside the work directory. A relative directory part is kept.
bool member_name_is_usable(const std::string& name);
