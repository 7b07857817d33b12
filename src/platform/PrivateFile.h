#pragma once

#include <filesystem>

namespace wr::platform {

// Makes `file` readable and writable by the user alone (mode 0600), whatever the folder's
// mode and the process umask: creates it empty when missing (with `create`), and takes
// group and other rights from one that exists. A symbolic link is refused. Returns false
// with errno set on failure; a missing file without `create` is no failure.
bool MakeUserOnly(const std::filesystem::path& file, bool create);

}  // namespace wr::platform
