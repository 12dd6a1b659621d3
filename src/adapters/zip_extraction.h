#pragma once
// "unzip ARCHIVE ..." extraction for the unzip adapter: through libzip, each member by its
// raw stored name (ZIP_FL_ENC_RAW) and written by the shared member writer. A member of a
// method that libzip cannot read (shrink, reduce, implode, ...) is copied, still
// compressed, into a one-member archive of our own under a plain name, and Info-ZIP
// `unzip -p` writes its data into our writer.
#include <optional>
#include <string>

#include "adapters/unzip_command.h"

// The exit code: 0 when every selected member was handled; otherwise one message line a
// member and the code of the worst failure.
int extract_zip_members(const UnzipCommand& command);

// The first `limit` bytes of the member stored under exactly `name` (raw bytes); nothing
// when the archive or the member cannot be read by libzip.
std::optional<std::string> zip_member_start(const std::string& dos_path, const std::string& name,
                                            size_t limit);
