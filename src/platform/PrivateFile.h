#pragma once

#include <filesystem>

namespace wr::platform {

// Makes `file` readable and writable by the user alone (mode 0600), whatever the folder's
// mode and the process umask: creates it empty when missing (with `create`), and takes
// group and other rights from one that exists. A symbolic link is refused. Returns false
// with errno set on failure; a missing file without `create` is no failure.
bool MakeUserOnly(const std::filesystem::path& file, bool create);

// A folder the user alone may enter (mode 0700), made with that mode when missing (its
// missing parents get the usual rights). An existing folder keeps its mode: the user chose
// it. Returns false with errno set on failure.
bool EnsurePrivateFolder(const std::filesystem::path& folder);

// As EnsurePrivateFolder, and an existing folder (not a symbolic link) is restricted to
// mode 0700 too: for folders that are the program's own.
bool MakeUserOnlyFolder(const std::filesystem::path& folder);

}  // namespace wr::platform
